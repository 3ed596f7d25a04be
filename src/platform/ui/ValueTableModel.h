#pragma once

#include "platform/ui/ValueArray.h"

#include <QAbstractTableModel>
#include <QList>

namespace ui {

// One column of a list grid. Every member has an initializer so callers can name only the ones
// they need.
struct GridColumn {
    QString key{};     // what code looks the column up by ("expediente", "cif")
    QString caption{}; // header text
    QString format{};  // explicit display format, as Format takes it; empty: the default text
    int field = -1;  // field of the value array shown; -1: the column's own index
    int width = 100;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QString emptyGroupText{}; // name of the group of empty values when grouping by this column
};

// Read-only table over a field-major value array: row r, column c shows the array's value at
// (field of c, r). The row count is set apart from the array, as an unbound grid's is.
class ValueTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ValueTableModel(QObject* parent = nullptr);

    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return columns_; }
    const GridColumn& column(int c) const { return columns_.at(c); }
    void setEmptyGroupText(int c, const QString& text) { columns_[c].emptyGroupText = text; }
    // -1 when no column has the key; keys compare without regard to case.
    int columnIndex(const QString& key) const;

    // A negative row count takes the array's.
    void setValues(ValueArray values, int rowCount = -1);
    const ValueArray& values() const { return values_; }
    void setRows(int rowCount);
    int rows() const { return rows_; }

    const Valor& value(int row, int column) const;
    QString text(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QList<GridColumn> columns_;
    ValueArray values_;
    int rows_ = 0;
};

} // namespace ui
