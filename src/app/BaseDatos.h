#pragma once

#include "app/clave/ClaveUsuario.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace db {
class Connection;
}

// Opens "Vorn.mdb" of the directory (the application folder when none is given), makes that
// directory the current one and creates the shared data objects. A missing file or an invalid
// path asks the user for the location; any other failure beeps and leaves nothing open.
void AbrirBaseDatos(const std::optional<QString>& directorio = std::nullopt);

// Closes the database and releases the shared data objects. Safe when nothing is open.
void CerrarBaseDatos();

// The path without its last component and without the separator before it; both "\" and "/"
// separate ("C:\Datos\Vorn.mdb" gives "C:\Datos", "/datos/Vorn.mdb" gives "/datos").
QString DirectorioDeRuta(const QString& ruta);

// How many times the user may type a password before the program gives up.
constexpr int kIntentosClave = 3;

// Opens a database file with the user's password: this run's, the default one, the keyring's, and
// then asking the user up to three times. The password that opens it becomes this run's; a typed
// one is remembered in the keyring. When the user cancels or fails three times, 3031 is thrown
// (after three failures the user has been told the program ends).
std::unique_ptr<db::Connection> AbrirConClaveUsuario(const QString& ruta);

// At start-up, before the upgrade works on it: finds the password of "VORN.MDB" of the
// application folder. False when the user could not give it; the program must end. The
// connection it opened is kept for AbrirBaseDatos, since every opening derives the key from the
// password again, unless DescartarConexionInicio is called first.
bool ComprobarClaveInicio();
// Closes the connection ComprobarClaveInicio kept (before anything replaces the file).
void DescartarConexionInicio();

// Re-encrypts the open database with a new password (`actual` is what the user typed as the
// current one; ignored while the file has the default password). The database is closed meanwhile
// and open again afterwards, with the new password or, on a failure, the old one. Throws
// ErrorPrograma with the message for the user; `guardadaEnLlavero` says whether the keyring took it.
void CambiarClaveBaseDatos(const QString& actual, const QString& nueva, bool& guardadaEnLlavero);

// Whether the open database still has the installation's default password.
bool BaseDatosConClavePorDefecto();

// A consistent copy of the open database into the folder; returns its path.
QString CopiaSeguridadBaseDatos(const QString& carpeta);

// Replaces the open database by a backup (checked first; see RestaurarCopiaSeguridad) and opens
// it again. With no database open (a damaged file), the file of the database folder is replaced
// and opened. Returns the path of the dated copy of the replaced file.
QString RestaurarBaseDatos(const QString& rutaCopia);

// Whether an opening failed because the file is damaged (not a database, cut, fails the check).
bool EsBaseDatosDanada(long numero);

// Where the password of a backup restored over `rutaBD` is looked for: the working file's known
// ones, the backup's, then asking the user up to three times.
std::vector<FuenteClave> FuentesRecuperacion(const QString& rutaCopia, const QString& rutaBD);

// The first start of each day backs the open database up into the folder of the settings
// (see LeerAjustesCopias); a failure is told and start-up goes on.
void CopiaAutomaticaInicio();
// When the newest automatic backup was taken; nothing when there is none.
std::optional<QDateTime> UltimaCopiaAutomatica();
