#pragma once

#include "GeneracionFicheros.h"

#include <QString>
#include <cstdint>

// The production declaration's submission file (Anexos II y III).

// "EP" + owner's tax identifier + "_" + winery's register number (2 + 5 digits) + "_" + campaign
// (4 digits) + ".XML"; fails when the declaration or its winery does not exist.
QString NombreFicheroProduccion(int32_t declaracion);

// Writes the file under its fixed name into the folder (replacing a file of that name) and returns
// its path. Any failure raises ErrorGeneracion with the message to show, and no file is written.
QString GenerarFicheroProduccion(int32_t declaracion, const QString& carpeta, const AvisoAvance& avance = {});

// Rebuilds the work table temp_3A_DETALLE from the declaration's Anexo III lines: each product's
// lines in sheets of 11, and lines without a receipt numbered -1, -2, ... within each supplier of
// each product. The file's sheets, lines, receipts and suppliers are read from it.
void RehacerTemp3ADetalle(int32_t declaracion, db::Connection& cx);

// Sheets and lines of the file, as read from the work table.
db::Recordset LeerHojas3A(int32_t declaracion, db::Connection& cx);
db::Recordset LeerLineas3A(int32_t declaracion, db::Connection& cx);
