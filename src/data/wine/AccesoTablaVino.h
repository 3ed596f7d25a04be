#pragma once

// Routines shared by the wine-sector table-access classes: typed reads of the row that
// gDatos->LeerFila buffered, the "maximum plus one" numbering, SQL literals and the list builder.

#include "platform/db/Recordset.h"
#include "platform/db/Valor.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <utility>

namespace vino {

// The classic zero date, 30/12/1899 00:00:00, which a Null date reads as where allowed.
QDateTime FechaCero();

// Typed reads of the buffered row of `tabla`. A Null value fails with error 94 unless
// `nuloEsCero` is set, in which case it reads as 0 (or the zero date).
QString Texto(const QString& tabla, const QString& columna); // trimmed; Null gives ""
int32_t Largo(const QString& tabla, const QString& columna, bool nuloEsCero = false);
int16_t Entero(const QString& tabla, const QString& columna, bool nuloEsCero = false);
double Doble(const QString& tabla, const QString& columna, bool nuloEsCero = false);
// `nuloEsFalso`: a Null Yes/No column reads as False instead of failing.
bool Logico(const QString& tabla, const QString& columna, bool nuloEsFalso = false);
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

// One value into the field buffer of `tabla`.
void Poner(const QString& tabla, const QString& columna, const Valor& valor);

// The street and phone text columns the owner and winery tables share, with their properties.
template <class E> std::array<std::pair<const char*, QString E::*>, 11> ColumnasDomicilio() {
    return {{{"TX_TVIA", &E::fld_TX_TVIA},
             {"TX_NVIAC", &E::fld_TX_NVIAC},
             {"TX_NUMER", &E::fld_TX_NUMER},
             {"TX_CNUMER", &E::fld_TX_CNUMER},
             {"TX_KMT", &E::fld_TX_KMT},
             {"TX_BLOQ", &E::fld_TX_BLOQ},
             {"TX_PORT", &E::fld_TX_PORT},
             {"TX_ESCA", &E::fld_TX_ESCA},
             {"TX_PLAN", &E::fld_TX_PLAN},
             {"TX_PUER", &E::fld_TX_PUER},
             {"TX_TELEFONO", &E::fld_TX_TELEFONO}}};
}
// Reads those columns and the postal code (Null read as 0) from the buffered row.
template <class E> void LeerDomicilio(const QString& tabla, E& e) {
    for (const auto& [columna, campo] : ColumnasDomicilio<E>()) e.*campo = Texto(tabla, QString::fromLatin1(columna));
    e.fld_NU_POSTAL = Largo(tabla, QStringLiteral("NU_POSTAL"), true);
}
// Puts those columns and the postal code into the field buffer.
template <class E> void DomicilioAlBuffer(const QString& tabla, const E& e) {
    for (const auto& [columna, campo] : ColumnasDomicilio<E>()) Poner(tabla, QString::fromLatin1(columna), Valor(e.*campo));
    Poner(tabla, QStringLiteral("NU_POSTAL"), Valor::largo(e.fld_NU_POSTAL));
}

// Descriptions from the master tables; empty when the row is missing.
QString DescripcionProvincia(int32_t provincia);
QString DescripcionMunicipio(int32_t provincia, int32_t municipio);

// The common Actualizar: false when no row has the key `clave`; otherwise `alBuffer` puts the
// entity into the field buffer and the row is written.
bool Actualizar(const QString& tabla, const QString& clave, const std::function<void()>& alBuffer);
// The common Borrar: false when no row has the key; otherwise the row is deleted.
bool Borrar(const QString& tabla, const QString& clave, const QString& columnaClave);

// The faults every declaration header shares, in their order: number, winery, owner, campaign.
void FaltasDeclaracion(QString& faltas, int32_t numero, int32_t bodega, const QString& nif, int32_t campana);

// Fault list of Validar: each fault followed by a carriage return and line feed.
inline void Falta(QString& faltas, const QString& texto) {
    faltas += texto + QStringLiteral("\r\n");
}

} // namespace vino
