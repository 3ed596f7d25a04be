#include "ServerKeys.h"

#include "Connection.h"
#include "EngineErrors.h"

namespace db {

namespace {

std::string quotedUpper(const QString& name) {
    QString n = name.toUpper();
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return (QLatin1Char('"') + n + QLatin1Char('"')).toStdString();
}

} // namespace

int64_t nextServerNumber(Connection& server, const QString& table, const QString& column) {
    const std::vector<Valor> key = {Valor(table.toUpper()), Valor(column.toUpper())};
    server.executeServer("INSERT INTO \"VORN_CONTADORES\" (\"TABLA\", \"COLUMNA\", \"ULTIMO\") VALUES ($1, $2, 0) "
                         "ON CONFLICT DO NOTHING",
                         key);
    // First the lock, then, in a statement of its own that sees what the desk before committed,
    // the highest number + 1, as on the file (a number freed at the top is given again).
    server.queryServer("SELECT 1 FROM \"VORN_CONTADORES\" WHERE \"TABLA\" = $1 AND \"COLUMNA\" = $2 FOR UPDATE", key);
    const Recordset r = server.queryServer("UPDATE \"VORN_CONTADORES\" SET \"ULTIMO\" = (SELECT coalesce(max(" +
                                               quotedUpper(column) + "), 0) FROM " + quotedUpper(table) +
                                               ") + 1 WHERE \"TABLA\" = $1 AND \"COLUMNA\" = $2 RETURNING \"ULTIMO\"",
                                           key);
    if (r.RecordCount() != 1) throw engineError(kGeneric, QStringLiteral("contador de ") + table);
    return static_cast<int64_t>(r.at(0, 0).toDouble());
}

} // namespace db
