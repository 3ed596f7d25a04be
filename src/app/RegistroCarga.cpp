/*
 * Keeps the VERSIONES load record, plus a side table that notes when tables made by the program
 * were created. RegistrarCarga empties VERSIONES and writes one row inside a transaction. When the
 * delete fails because the table is missing, it calls CrearTablaVersiones, which creates the table
 * and records the moment in the side table. FechaCreacionVersiones reads that moment back, or
 * falls back to the database file's own dates.
 */
#include "app/RegistroCarga.h"

#include "platform/db/Connection.h"
#include "platform/db/EngineErrors.h"

#include <QFileInfo>

namespace {

// Creation dates of the tables the program creates itself.
const char* const kCreacion = "VORN_FECHAS_CREACION";

} // namespace

void CrearTablaVersiones(db::Connection& cx) {
    db::Transaction t(cx);
    cx.execute(QStringLiteral("CREATE TABLE VERSIONES (ultima_carga string,nombreZIP string)"));
    // The side table may already exist, and INSERT OR REPLACE keeps a single 'VERSIONES' row even
    // if the table is created again.
    cx.executeNative(std::string("CREATE TABLE IF NOT EXISTS ") + kCreacion +
                     " (TABLA TEXT(64) NOT NULL PRIMARY KEY COLLATE NOCASE, FH_CREACION DATETIME)");
    cx.executeNative(std::string("INSERT OR REPLACE INTO ") + kCreacion + " VALUES ('VERSIONES', ?)",
                     {Valor(QDateTime::currentDateTime())});
    t.commit();
}

QDateTime FechaCreacionVersiones(db::Connection& cx) {
    if (cx.tableExists(QString::fromLatin1(kCreacion))) {
        const db::Recordset r = cx.queryNative(std::string("SELECT FH_CREACION FROM ") + kCreacion +
                                               " WHERE TABLA = 'VERSIONES'");
        // A stored value that is not a date falls through to the file's dates.
        if (r.RecordCount() > 0 && r.at(0, 0).isDate())
            return r.at(0, 0).toDate();
    }
    const QFileInfo fichero(cx.path());
    const QDateTime creado = fichero.birthTime();
    // birthTime is invalid where the file system keeps no creation time, so the last modification
    // date is returned instead.
    return creado.isValid() ? creado : fichero.lastModified();
}

void RegistrarCarga(db::Connection& cx, const QString& ultimaCarga, const QString& nombreZIP) {
    db::Transaction t(cx);
    try {
        cx.execute(QStringLiteral("DELETE * FROM VERSIONES"));
    } catch (const ErrorPrograma& e) {
        // Only a missing table is repaired; any other failure propagates before the commit is
        // reached.
        if (e.numero != db::kTableNotFound)
            throw;
        // A freshly created table is empty, so the insert below still leaves exactly one row.
        CrearTablaVersiones(cx);
    }
    // The archive's name comes from outside: it reaches the statement only as a bound value.
    cx.execute(QStringLiteral("INSERT INTO VERSIONES VALUES (?, ?)"), {Valor(ultimaCarga), Valor(nombreZIP)});
    t.commit();
}
