#pragma once

#include "GeneracionFicheros.h"

#include <QString>

// The communication's submission file.

// "CO" + the firm's tax identifier + ".XML"; fails when the communication does not exist.
QString NombreFicheroComunicacion(int32_t comunicacion);

// Writes the file under its fixed name into the folder (replacing a file of that name) and returns
// its path. Any failure raises ErrorGeneracion with the message to show, and no file is written.
QString GenerarFicheroComunicacion(int32_t comunicacion, const QString& carpeta, const AvisoAvance& avance = {},
                                  EscrituraLote* lote = nullptr);
