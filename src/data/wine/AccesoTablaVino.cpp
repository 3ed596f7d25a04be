/*
 * Implements the wine-sector helpers over the shared gDatos object. LeerFila fills a per-table
 * field buffer, the typed readers (Texto, Largo, Fecha and the rest) take single values from it,
 * and Poner writes into it. Actualizar and Borrar buffer the row by key first, so the buffer holds
 * the row being changed before it is written or deleted. SiguienteNumero hands out keys either
 * from the server or as the stored maximum plus one, and the rest build SQL text and fault lists.
 */
#include "AccesoTablaVino.h"

#include "data/cClaseDatosDAO.h"
#include "platform/db/Conversion.h"
#include "platform/db/EngineErrors.h"
#include "platform/db/ServerKeys.h"

#include <limits>
#include <vector>

namespace vino {

namespace {

// Every typed reader goes through this single read, so each sees whatever the last LeerFila of
// that table left in the buffer.
Valor Campo(const QString& tabla, const QString& columna) {
    return gDatos->campo(tabla, columna);
}

} // namespace

// Dates travel as wall-clock values marked UTC, as Valor keeps them.
QDateTime FechaCero() {
    // Marked UTC so the value stays the wall-clock 30/12/1899 midnight, with no local-time shift.
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
}

QString Texto(const QString& tabla, const QString& columna) {
    const Valor v = Campo(tabla, columna);
    // Both Null and an empty value give a null QString; any other value is converted to text and
    // stripped of leading and trailing blanks.
    return v.isNullOrEmpty() ? QString() : v.toText().trimmed();
}

int32_t Largo(const QString& tabla, const QString& columna, bool nuloEsCero) {
    const Valor v = Campo(tabla, columna);
    // Only a Null with the flag set returns early; a Null without it, and every non-Null value, is
    // left to Valor's own conversion.
    if (v.isNull() && nuloEsCero)
        return 0;
    return v.toInt32();
}

int16_t Entero(const QString& tabla, const QString& columna, bool nuloEsCero) {
    const Valor v = Campo(tabla, columna);
    if (v.isNull() && nuloEsCero)
        return 0;
    return v.toInt16();
}

double Doble(const QString& tabla, const QString& columna, bool nuloEsCero) {
    const Valor v = Campo(tabla, columna);
    if (v.isNull() && nuloEsCero)
        return 0;
    return v.toDouble();
}

bool Logico(const QString& tabla, const QString& columna, bool nuloEsFalso) {
    const Valor v = Campo(tabla, columna);
    if (v.isNull() && nuloEsFalso)
        return false;
    return v.toBool();
}

QDateTime Fecha(const QString& tabla, const QString& columna, bool nuloEsCero) {
    const Valor v = Campo(tabla, columna);
    if (v.isNull() && nuloEsCero)
        return FechaCero();
    return v.toDate();
}

int32_t SiguienteNumero(const QString& tabla, const QString& columna, const QString& alias,
                        const QString& origen) {
    int64_t siguiente = 1;
    if (gDatos->Conexion().isServer()) {
        // Several desks save at once: the highest number is not enough there.
        siguiente = db::nextServerNumber(gDatos->Conexion(), tabla, columna);
    } else {
        // The iif turns the Null maximum of an empty table into 0, so the next number comes out as
        // 1.
        const db::Recordset r = gDatos->LeerLista(
            QStringLiteral("SELECT iif(isnull(max(") + columna + QStringLiteral(")), 0, max(") + columna +
            QStringLiteral(")) as ") + alias + QStringLiteral(" from ") + tabla + QLatin1Char(' '));
        if (r.RecordCount() == 0)
            return 1;
        // Widened before adding 1, so a stored maximum of 2147483647 gives 2147483648 here instead
        // of wrapping, and the check below throws.
        siguiente = static_cast<int64_t>(r[alias].toInt32()) + 1;
    }
    if (siguiente > std::numeric_limits<int32_t>::max())
        throw ErrorPrograma(db::kOverflow, origen,
                            QStringLiteral("Desbordamiento: no se puede numerar una fila más en ") + tabla +
                                QStringLiteral(" (") + columna +
                                QStringLiteral(" no puede pasar de 2147483647)."));
    return static_cast<int32_t>(siguiente);
}

QString Txt(const QString& s) {
    return db::quoteText(s);
}

QString Consulta(const QString& tabla, const QString& columnas, const QString& filtros,
                 const QString& orden) {
    // With no columns the list becomes tabla.*; filters are appended as given, so they must bring
    // their own leading space and WHERE.
    return QStringLiteral("SELECT ") + (columnas.isEmpty() ? tabla + QStringLiteral(".*") : columnas) +
           QStringLiteral(" FROM ") + tabla + filtros + QStringLiteral(" ORDER BY ") + orden;
}

void Poner(const QString& tabla, const QString& columna, const Valor& valor) {
    gDatos->campo(tabla, columna, valor);
}

QString DescripcionProvincia(int32_t provincia) {
    const QString t = QStringLiteral("LOVA_PROVINCIAS");
    if (!gDatos->LeerFila(t, QStringLiteral("C_PROVINCIA = ") + Num(provincia)))
        return {};
    return Texto(t, QStringLiteral("D_PROVINCIA"));
}

QString DescripcionMunicipio(int32_t provincia, int32_t municipio) {
    const QString t = QStringLiteral("LOVA_MUNICIPIOS");
    if (!gDatos->LeerFila(t, QStringLiteral("C_PROVINCIA = ") + Num(provincia) + QStringLiteral(" AND C_MUNICIPIO = ") +
                                 Num(municipio)))
        return {};
    return Texto(t, QStringLiteral("D_MUNICIPIO"));
}

// Whether `nuevo`, put back from a form, is the stored value as the form showed it: text read
// trimmed (and Null read as ""), a Null number read as 0, a Null Yes/No read as No.
bool ComoSeMostro(const Valor& guardado, const Valor& nuevo) {
    // Examples: stored Null and the form gives 0, "" or No, so true; stored "ABC  " and the form
    // gives "ABC", so true; stored "ABC" and the form gives "ABD", so false and the new value
    // stands.
    if (guardado.isNull()) {
        if (nuevo.isNullOrEmpty()) return true;
        if (nuevo.isText()) return nuevo.str().isEmpty();
        if (nuevo.tipo() == Valor::Tipo::Boolean) return !nuevo.toBool();
        return nuevo.isNumber() && nuevo.toDouble() == 0;
    }
    return guardado.isText() && nuevo.isText() && guardado.str() != nuevo.str() &&
           guardado.str().trimmed() == nuevo.str();
}

bool Actualizar(const QString& tabla, const QString& clave, const std::function<void()>& alBuffer) {
    if (!gDatos->LeerFila(tabla, clave))
        return false;
    // The stored values are copied after LeerFila has buffered the row and before alBuffer
    // overwrites it; in the other order there would be nothing to compare against.
    std::vector<std::pair<QString, Valor>> leidos;
    for (const db::ColumnInfo& c : gDatos->Conexion().tableSchema(tabla))
        leidos.emplace_back(c.name, gDatos->campo(tabla, c.name));
    alBuffer();
    // A value the form could only show changed (trimmed, Null as empty or 0) and gives back as
    // shown is written back as it was stored.
    for (const auto& [columna, guardado] : leidos)
        if (ComoSeMostro(guardado, gDatos->campo(tabla, columna))) gDatos->campo(tabla, columna, guardado);
    return gDatos->ActualizarRegistro(tabla, clave, false);
}

bool Borrar(const QString& tabla, const QString& clave, const QString& columnaClave) {
    // Buffering the row first is what yields false for a missing key, before gDatos->Borrar is
    // called with the key column.
    if (!gDatos->LeerFila(tabla, clave))
        return false;
    return gDatos->Borrar(tabla, columnaClave, true);
}

void FaltasDeclaracion(QString& f, int32_t numero, int32_t bodega, const QString& nif, int32_t campana) {
    // Zero or negative values count as not filled in, and a NIF of only blanks counts as empty;
    // each fault found is appended to f in this fixed order.
    if (numero <= 0)
        Falta(f, QStringLiteral("El campo NºDeclaración debe estar relleno. Debe introducir el NºDeclaración."));
    if (bodega <= 0)
        Falta(f, QStringLiteral("El campo Bodega debe estar relleno. Debe introducir el Bodega."));
    if (nif.trimmed().isEmpty())
        Falta(f, QStringLiteral("El campo Propietario debe estar relleno. Debe introducir el Propietario."));
    if (campana <= 0)
        Falta(f, QStringLiteral("El campo Campaña debe estar relleno. Debe introducir el Campaña."));
}

int32_t Contar(const QString& sql, const QString& columna) {
    const db::Recordset r = gDatos->LeerLista(sql);
    // An empty result, as when nothing matches, reads as a count of 0.
    return r.RecordCount() == 0 ? 0 : r[columna].toInt32();
}

} // namespace vino
