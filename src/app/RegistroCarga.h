#pragma once

#include <QDateTime>
#include <QString>

namespace db {
class Connection;
}

// The load record VERSIONES: one row, the last master-data load (when, and from which archive).

// Creates VERSIONES as the program has always created it, and notes when, since the engine keeps
// no creation date of its own.
void CrearTablaVersiones(db::Connection& cx);

// When VERSIONES was created: the date noted by CrearTablaVersiones; for a table that came with the
// database, when the database file was created (its last change where the file system keeps no
// creation time).
QDateTime FechaCreacionVersiones(db::Connection& cx);

// Replaces the record by one row, creating the table when it is missing; all or nothing.
void RegistrarCarga(db::Connection& cx, const QString& ultimaCarga, const QString& nombreZIP);
