/*
 * Builds Jet LIKE patterns for the pick lists and filters a recordset's rows in memory against
 * them. Matching rows are copied whole into a new recordset with the same fields.
 */
#include "forms/lookup/FiltroLista.h"

#include "platform/db/EngineErrors.h"
#include "platform/db/JetPattern.h"

#include <vector>

QStringList PatronesIniciales(const QString& caracteres) {
    QStringList patrones;
    for (const QChar c : caracteres)
        patrones << PatronContiene(QString(c)).mid(1);
    return patrones;
}

QString PatronContiene(const QString& texto) {
    QString patron = QStringLiteral("*");
    for (const QChar c : texto) {
        // A one-character list stands for the character itself.
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#') || c == QLatin1Char('['))
            patron += QLatin1Char('[') + c + QLatin1Char(']');
        else
            patron += c;
    }
    return patron + QLatin1Char('*');
}

db::Recordset FiltrarPrimerCampo(const db::Recordset& base, const QStringList& patrones) {
    if (base.fieldCount() == 0)
        throw db::engineError(db::kItemNotFound, {}, QStringLiteral("FiltrarPrimerCampo"));
    if (patrones.isEmpty())
        return base;

    // The patterns are compiled once, before the row loop.
    std::vector<db::jet::LikePattern> compilados;
    for (const QString& p : patrones)
        compilados.emplace_back(p);
    const int campos = base.fieldCount();
    std::vector<Valor> celdas;
    for (int fila = 0; fila < base.RecordCount(); ++fila) {
        const Valor& primero = base.at(fila, 0);
        if (primero.isNull())
            continue;
        const QString texto = primero.str();
        bool coincide = false;
        for (const auto& p : compilados)
            coincide = coincide || p.matches(texto);
        if (!coincide)
            continue;
        // The flat cell vector holds whole rows one after another, campos cells each, in field
        // order.
        for (int c = 0; c < campos; ++c)
            celdas.push_back(base.at(fila, c));
    }
    return db::Recordset(base.fields(), std::move(celdas));
}
