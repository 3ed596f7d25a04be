#pragma once

#include "platform/db/Connection.h"

#include <QString>

#include <memory>

// Application-wide state, one instance each for the life of the process. gDatos lives with the
// data layer (data/cClaseDatosDAO.h).

// The open application database; empty while none is open.
inline std::shared_ptr<db::Connection> gBD;
// Directory of the database file.
inline QString gRutaBD;
// Whether start-up shows the main window once the database is open.
inline bool gMostrarPrincipal = true;

// The application folder: the executable's folder, unless another was set (an installed,
// read-only program folder keeps its working files elsewhere).
QString DirectorioAplicacion();
// An empty text goes back to the executable's folder or, when that folder cannot be written (an
// installed program), to the user's own application folder, prepared from the installation.
void EstablecerDirectorioAplicacion(const QString& directorio);
