#pragma once

#include "GeneracionFicheros.h"

#include <QString>

// The declaration's submission file: one document from a registration request and the
// declaration that completes it.

// The four keys of a run, worked out from either file of the pair.
struct ClavesDeclaracion {
    double solicitud = 0;          // CI_EXPEDIENTE of the registration request
    double declaracion = 0;        // CI_EXPEDIENTE of the declaration
    double registroSolicitud = 0;  // its register entry, 0 when none
    double registroDeclaracion = 0;
};

// Fails with a message when the file does not exist or is not one of a request-declaration pair.
ClavesDeclaracion ObtenerClavesDeclaracion(double expediente);

// "FSD" + KEV number (2 + 5 digits) + ".XML", or "FID" + the tax identifier + ".XML" for a new
// installation (project type 10); always from the request, whichever file of the pair is given.
// Fails when the request has no project type.
QString NombreFicheroDeclaracion(double expediente);

// Writes the file under its fixed name into the folder (replacing a file of that name) and returns
// its path. Any failure raises ErrorGeneracion with the message to show, and no file is written.
QString GenerarFicheroDeclaracion(double expediente, const QString& carpeta, const AvisoAvance& avance = {},
                                 EscrituraLote* lote = nullptr);
