#pragma once

#include "platform/ui/GroupedRowsModel.h"
#include "platform/ui/ValueTableModel.h"

#include <QByteArray>
#include <QTreeView>

namespace ui {

// Read-only list grid over a field-major value array: columns with keys, captions, formats,
// positions and widths; grouping by up to four columns under header rows; up to four sort keys.
// Changes to grouping and sorting show after refetch(). Clicking a column header sorts by it.
class ListGrid : public QTreeView {
    Q_OBJECT
public:
    explicit ListGrid(QWidget* parent = nullptr);

    void setColumns(const QList<GridColumn>& columns);
    int columnCount() const;
    const GridColumn& column(int c) const;
    // -1 when no column has the key.
    int columnIndex(const QString& key) const;

    // Positions are visual, from 0; throws ErrorPrograma for a column or position out of range.
    void setColumnPosition(int column, int position);
    int columnPosition(int column) const;

    // A negative row count takes the array's.
    void setValues(ValueArray values, int rowCount = -1);
    const ValueArray& values() const;
    void setRowCount(int rows);
    int rowCount() const;

    void clearGroups();
    // Groups by the column; empty values fall in a group named `emptyText`.
    void addGroup(int column, const QString& emptyText = {});
    const std::vector<int>& groups() const;
    void clearSortKeys();
    void addSortKey(int column, Qt::SortOrder order);
    const std::vector<GroupedRowsModel::SortKey>& sortKeys() const;

    // Rebuilds the display, widens the columns whose caption or rows in view do not fit, makes the
    // first row of data in display order current and emits refetched().
    void refetch();

    // The array row under the cursor; -1 on a group header or when there is none.
    int currentRow() const;
    void setCurrentRow(int row);
    // The value in an array row of the column with that key; error 3265 for an unknown key.
    Valor value(int row, const QString& key) const;

    ValueTableModel* tableModel() const { return table_; }
    GroupedRowsModel* rowsModel() const { return rows_; }

signals:
    // After refetch() has rebuilt the display and made its first row current.
    void refetched();

private:
    void saveHeader();
    void restoreHeader();
    void applyWidths();
    void fitColumns();
    void sortByHeader(int section);

    ValueTableModel* table_;
    GroupedRowsModel* rows_;
    QByteArray headerState_;
    int headerColumns_ = -1;
    bool changingColumns_ = false;
};

} // namespace ui
