#pragma once

// Routines shared by the wine-sector table-access classes: typed reads of the row that
// gDatos->LeerFila buffered, the "maximum plus one" numbering, SQL literals and the list builder.

#include "platform/db/Recordset.h"
#include "platform/db/Valor.h"

#include <QDateTime>
#include <QString>
#include <cstdint>

namespace vino {

// The classic zero date, 30/12/1899 00:00:00, which a Null date reads as where allowed.
QDateTime FechaCero();

// Typed reads of the buffered row of `tabla`. A Null value fails with error 94 unless
// `nuloEsCero` is set, in which case it reads as 0 (or the zero date).
QString Texto(const QString& tabla, const QString& columna); // trimmed; Null gives ""
int32_t Largo(const QString& tabla, const QString& columna, bool nuloEsCero = false);
int16_t Entero(const QString& tabla, const QString& columna, bool nuloEsCero = false);
double Doble(const QString& tabla, const QString& columna, bool nuloEsCero = false);
bool Logico(const QString& tabla, const QString& columna);
QDateTime Fecha(const QString& tabla, const QString& columna, bool nuloEsCero = false);

// Next value of a numbering column: its maximum plus 1, or 1 for an empty table. The numbers are
// 32-bit (16 bits ran out after some hundreds of declarations), so beyond 2147483647 this fails
// with error 6 and the caller writes nothing.
int32_t SiguienteNumero(const QString& tabla, const QString& columna, const QString& alias,
                        const QString& origen);

// SQL literals: numbers in plain digits, texts through the one quoting helper.
inline QString Num(int64_t n) {
    return QString::number(n);
}
QString Txt(const QString& s);

// "SELECT " + columns (T.* when none) + " FROM " + T + filters + " ORDER BY " + order.
QString Consulta(const QString& tabla, const QString& columnas, const QString& filtros, const QString& orden);

// Reads the count column of a "Count(1) ... GROUP BY" statement; 0 when it gives no row.
int32_t Contar(const QString& sql, const QString& columna);

// Fault list of Validar: each fault followed by a carriage return and line feed.
inline void Falta(QString& faltas, const QString& texto) {
    faltas += texto + QStringLiteral("\r\n");
}

} // namespace vino
