#pragma once

// The shared routines of the program (module Funciones): tax identifiers, formatting, closed-list
// look-ups, code tables, and loading tables from text files. Routines that touch forms and grids
// live in FuncionesFormularios.h.

#include "platform/db/Connection.h"

#include <QString>

// --- Tables from text files -------------------------------------------------------------------

// True for the numeric DAO field types: byte, integer, long, currency, single, double, big
// integer, numeric, decimal, float.
bool EsTipoNumerico(int tipoCampo);

// Replaces every row of a table by the lines of a Latin-1, tab-separated text file, in one
// transaction. Returns "Correcto", or "Ocurrió el error nº " + number + line break + description
// with the table left as it was.
QString CargarTablaDesdeFichero(const QString& tabla, const QString& ruta);
QString CargarTablaDesdeFichero(db::Connection& cx, const QString& tabla, const QString& ruta);

// The value list of an INSERT for one line of such a file: numeric fields as they stand (NULL when
// empty), other fields between double quotes.
QString ValoresInsert(const QString& linea, const QString& tabla);
QString ValoresInsert(db::Connection& cx, const QString& linea, const QString& tabla);
