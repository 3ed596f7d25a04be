#pragma once

#include "app/clave/ClaveUsuario.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

// How the commands ("vorn generar", "vorn imprimir", "vorn copia-seguridad") open the database:
// "Vorn.mdb" of a folder, with the default password, the keyring's, the variable VORN_CLAVE or,
// with --clave-stdin, the first line of standard input. Never from an argument: it would show in
// the list of running processes.

inline constexpr const char* kOpcionClaveStdin = "--clave-stdin";

struct ClaveOrden {
    bool desdeEntrada = false; // --clave-stdin
    // Reads the first line of standard input unless set (tests).
    std::function<QString()> leerEntrada;
};

// The first line of standard input, without its line end: where --clave-stdin reads a password.
QString LeerLineaEntrada();

// The message that refuses an argument carrying a password ("--clave X", "--clave=X"), or nothing.
std::optional<QString> RechazoClaveEnArgumento(const QString& argumento);

// Where a command looks for the password of the database file `ruta`, in order: this run's, the
// default one, the keyring's, VORN_CLAVE and, with --clave-stdin, the first line of standard input
// (read once, whatever the number of files it is tried on).
std::vector<FuenteClave> FuentesClaveOrden(const QString& ruta, const ClaveOrden& clave);

// What the desktop program's first start does to a folder, for a command that finds no "Vorn.mdb"
// there (the command line sets it; it may throw ErrorPrograma with the message). Returns the one
// it replaces.
using PreparacionCarpeta = std::function<void(const QString& carpeta)>;
PreparacionCarpeta EstablecerPreparacionCarpeta(PreparacionCarpeta preparacion);

// The options' help lines shared by the commands.
QString AyudaOpcionesClave();

// The shared data objects over an open database (gDatos and the four query services), and their
// release; the program and the commands make them the same way.
void CrearObjetosDatos(std::shared_ptr<db::Connection> conexion, const QString& directorio);
void LiberarObjetosDatos();

// The database and the shared data objects over it for the length of one command; its password is
// this run's meanwhile. Throws ErrorPrograma with the message for the user when it cannot open.
class DatosLineaOrdenes {
public:
    DatosLineaOrdenes(const QString& carpeta, const ClaveOrden& clave);
    ~DatosLineaOrdenes();
    DatosLineaOrdenes(const DatosLineaOrdenes&) = delete;
    DatosLineaOrdenes& operator=(const DatosLineaOrdenes&) = delete;

    db::Connection& conexion() const { return *conexion_; }

private:
    std::shared_ptr<db::Connection> conexion_;
};
