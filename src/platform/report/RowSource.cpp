/*
 * Gives a row source case-insensitive field lookup, and gives the current-row view a value or
 * printed text per field. RowView turns a field name into a column through its source, then asks
 * the source for that cell. FunctionRowSource passes each cell to the functions it was given.
 */
#include "platform/report/RowSource.h"

#include <stdexcept>
#include <utility>

namespace report {

RowSource::~RowSource() = default;

// Linear scan where the first match wins, so of "Name" and "NAME" the lower column is returned.
int RowSource::columnOf(const QString& field) const {
    const QStringList names = fieldNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// A negative row count is stored as 0, so such a source has no valid rows.
FunctionRowSource::FunctionRowSource(QStringList fieldNames, int rowCount, ValueFunction value,
                                     TextFunction toText)
    : names_(std::move(fieldNames)), rows_(rowCount < 0 ? 0 : rowCount), value_(std::move(value)),
      toText_(std::move(toText)) {}

QVariant FunctionRowSource::value(int row, int column) const {
    return value_ ? value_(row, column) : QVariant();
}

QString FunctionRowSource::text(int row, int column) const {
    const QVariant v = value(row, column);
    return toText_ ? toText_(v) : v.toString();
}

int RowView::column(const QString& field) const {
    const int c = source_->columnOf(field);
    if (c < 0)
        throw std::invalid_argument("report: the data has no field '" + field.toStdString() + "'");
    return c;
}

QVariant RowView::value(const QString& field) const {
    // Validity is checked before the column is looked up, so without a row even an unknown field
    // gives an empty result instead of throwing.
    if (!isValid())
        return {};
    return source_->value(row_, column(field));
}

QString RowView::text(const QString& field) const {
    if (!isValid())
        return {};
    return source_->text(row_, column(field));
}

} // namespace report
