#pragma once

#include "GeneracionFicheros.h"

#include <QString>

// The annual declaration's submission file.

// The question asked before writing a file without packed products.
QString PreguntaAnualSinProductos();

// "DA" + KEV number (2 + 5 digits) + "_" + year (4 digits) + ".XML"; fails when the file is not an
// annual declaration.
QString NombreFicheroAnual(int32_t expediente);

// Whether the annual declaration has packed products; without any, the caller asks
// PreguntaAnualSinProductos() before generating.
bool AnualTieneProductos(int32_t expediente);

// Writes the file under its fixed name into the folder (replacing a file of that name) and returns
// its path. Any failure raises ErrorGeneracion with the message to show, and no file is written.
QString GenerarFicheroAnual(int32_t expediente, const QString& carpeta, const AvisoAvance& avance = {},
                           EscrituraLote* lote = nullptr);
