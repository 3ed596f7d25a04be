#pragma once

#include <QString>

#include <optional>

// Opens "Vorn.mdb" of the directory (the application folder when none is given), makes that
// directory the current one and creates the shared data objects. A missing file or an invalid
// path asks the user for the location; any other failure beeps and leaves nothing open.
void AbrirBaseDatos(const std::optional<QString>& directorio = std::nullopt);

// Closes the database and releases the shared data objects. Safe when nothing is open.
void CerrarBaseDatos();

// The path without its last component and without the separator before it; both "\" and "/"
// separate ("C:\Datos\Vorn.mdb" gives "C:\Datos", "/datos/Vorn.mdb" gives "/datos").
QString DirectorioDeRuta(const QString& ruta);
