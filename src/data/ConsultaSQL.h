#pragma once

#include <QDate>
#include <QString>

// Small helpers the query services build their statements with.
namespace consulta {

// A number in the plain decimal form SQL reads ("12", "12.5").
QString num(double n);
// A text as an SQL literal: quoted, inner apostrophes doubled.
QString txt(const QString& s);
// A file number given as text, checked to be a number before it reaches SQL (error 13 otherwise).
QString numDeTexto(const QString& s);
// Today as the DATEVALUE literal of the validity conditions.
QString hoyDateValue();

// Optional filters: the first one present is introduced by " WHERE ", each further one by " AND ".
class Filtros {
public:
    Filtros& add(const QString& condicion) {
        sql_ += (primero_ ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + condicion;
        primero_ = false;
        return *this;
    }
    Filtros& addIf(bool presente, const QString& condicion) { return presente ? add(condicion) : *this; }
    const QString& sql() const { return sql_; }

private:
    QString sql_;
    bool primero_ = true;
};

// "a.X, a.Y, ..." for the ten street columns of an address group with a suffix ("", "_NOT", ...).
QString grupoDireccion(const QString& sufijo, const QString& prefijo = {});

} // namespace consulta
