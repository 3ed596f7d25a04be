/*
 * Maps declared column types to DAO type codes and gives the Recordset its storage and lookups. A
 * Recordset keeps every cell in one flat row-major vector inside a shared, const Data block, so
 * copies share the rows but each keeps its own cursor. The row count is worked out once, when the
 * recordset is built. Every cell read goes through at(), which checks the column first and then
 * the row.
 */
#include "Recordset.h"

#include "EngineErrors.h"

namespace db {

// Case, outer spaces and any size suffix are dropped before matching, so " varchar(50) " matches
// VARCHAR and gives dbText. An unknown or empty type gives 0.
int daoTypeFromDeclared(const QString& declared) {
    QString t = declared.trimmed().toUpper();
    const int paren = t.indexOf(QLatin1Char('('));
    if (paren >= 0) t = t.left(paren).trimmed();
    if (t == QLatin1String("BOOLEAN") || t == QLatin1String("BIT") || t == QLatin1String("YESNO")) return dbBoolean;
    if (t == QLatin1String("TINYINT") || t == QLatin1String("BYTE")) return dbByte;
    if (t == QLatin1String("SMALLINT") || t == QLatin1String("SHORT")) return dbInteger;
    if (t == QLatin1String("INTEGER") || t == QLatin1String("LONG") || t == QLatin1String("INT")) return dbLong;
    if (t == QLatin1String("CURRENCY") || t == QLatin1String("MONEY")) return dbCurrency;
    if (t == QLatin1String("FLOAT") || t == QLatin1String("SINGLE")) return dbSingle;
    if (t == QLatin1String("DOUBLE") || t == QLatin1String("REAL") || t == QLatin1String("NUMBER") ||
        t == QLatin1String("NUMERIC"))
        return dbDouble;
    if (t == QLatin1String("DATETIME") || t == QLatin1String("DATE")) return dbDate;
    if (t == QLatin1String("TEXT") || t == QLatin1String("VARCHAR") || t == QLatin1String("CHAR")) return dbText;
    if (t == QLatin1String("LONGTEXT") || t == QLatin1String("MEMO")) return dbMemo;
    return 0;
}

Recordset::Recordset() : data_(std::make_shared<Data>()) {}

Recordset::Recordset(std::vector<Field> fields, std::vector<Valor> cells) {
    auto d = std::make_shared<Data>();
    d->fields = std::move(fields);
    d->cells = std::move(cells);
    // The row count is the whole quotient: 7 cells over 3 fields gives 2 rows, and at() never
    // reaches the seventh cell. With no fields there are 0 rows.
    rowCount_ = d->fields.empty() ? 0 : static_cast<int>(d->cells.size() / d->fields.size());
    data_ = std::move(d);
}

// With duplicate names the first match wins.
int Recordset::fieldIndex(const QString& name) const {
    const auto& f = data_->fields;
    for (size_t i = 0; i < f.size(); ++i)
        if (f[i].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

const Valor& Recordset::at(int row, int col) const {
    // The column is checked before the row, so a bad column on an empty recordset reports
    // item-not-found rather than 3021.
    if (col < 0 || col >= fieldCount()) throw engineError(kItemNotFound, {}, QStringLiteral("Recordset"));
    if (row < 0 || row >= rowCount_)
        throw ErrorPrograma(3021, QStringLiteral("Recordset"), QStringLiteral("No hay registro activo."));
    // Row-major: with 3 fields, row 2 column 1 is cell 7.
    return data_->cells[static_cast<size_t>(row) * data_->fields.size() + static_cast<size_t>(col)];
}

// After MoveNext past the last row, pos_ equals rowCount_, so this throws 3021.
const Valor& Recordset::value(int col) const { return at(pos_, col); }

const Valor& Recordset::value(const QString& name) const {
    const int col = fieldIndex(name);
    if (col < 0) throw engineError(kItemNotFound, name, QStringLiteral("Recordset"));
    return at(pos_, col);
}

} // namespace db
