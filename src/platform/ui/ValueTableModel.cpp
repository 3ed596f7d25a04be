/*
 * Adapts a GridColumn list and a ValueArray to a flat Qt table model. Every setter wraps its
 * change in begin/endResetModel, so attached views and wrapping models rebuild. value() resolves a
 * column to its array field, text() formats it, and data() serves that text for both display and
 * tooltip.
 */
#include "platform/ui/ValueTableModel.h"

#include "platform/db/Conversion.h"
#include "platform/db/ErrorPrograma.h"

namespace ui {

ValueTableModel::ValueTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void ValueTableModel::setColumns(const QList<GridColumn>& columns) {
    beginResetModel();
    columns_ = columns;
    endResetModel();
}

int ValueTableModel::columnIndex(const QString& key) const {
    for (int c = 0; c < columns_.size(); ++c)
        if (columns_[c].key.compare(key, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

void ValueTableModel::setValues(ValueArray values, int rowCount) {
    beginResetModel();
    values_ = std::move(values);
    // A count above the array's is allowed; the extra rows read as Empty through ValueArray::at.
    rows_ = rowCount < 0 ? values_.rowCount() : rowCount;
    endResetModel();
}

void ValueTableModel::setRows(int rowCount) {
    beginResetModel();
    rows_ = std::max(rowCount, 0);
    endResetModel();
}

const Valor& ValueTableModel::value(int row, int column) const {
    static const Valor kVacio;
    if (column < 0 || column >= columns_.size() || row < 0 || row >= rows_) return kVacio;
    // Example: a column with field 5 reads field 5; with field -1, column 2 reads field 2.
    const int field = columns_[column].field < 0 ? column : columns_[column].field;
    return values_.at(field, row);
}

QString ValueTableModel::text(int row, int column) const {
    const Valor& v = value(row, column);
    // Without a format, the value's own text is shown.
    if (column < 0 || column >= columns_.size() || columns_[column].format.isEmpty()) return v.str();
    try {
        return db::formatValue(v, columns_[column].format);
    } catch (const ErrorPrograma&) {
        // A value the format cannot take is still shown.
        return v.str();
    }
}

// A valid parent means a cell, which has no children; the table is flat.
int ValueTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int ValueTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant ValueTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return text(index.row(), index.column());
    // Each column's alignment applies to all of its cells.
    case Qt::TextAlignmentRole: return QVariant::fromValue(columns_.at(index.column()).alignment);
    default: return {};
    }
}

QVariant ValueTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columns_.size())
        return columns_[section].caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ValueTableModel::flags(const QModelIndex& index) const {
    // Cells can be selected but never edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace ui
