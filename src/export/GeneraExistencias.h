#pragma once

#include "GeneracionFicheros.h"

#include <QString>
#include <cstdint>

// The stock declaration's submission file.

// "EB" + owner's tax identifier + "_" + winery's register number (2 + 5 digits) + "_" + campaign
// (4 digits) + ".XML"; fails when the declaration or its winery does not exist.
QString NombreFicheroExistencias(int32_t declaracion);

// Writes the file under its fixed name into the folder (replacing a file of that name) and returns
// its path. Any failure raises ErrorGeneracion with the message to show, and no file is written.
QString GenerarFicheroExistencias(int32_t declaracion, const QString& carpeta, const AvisoAvance& avance = {});
