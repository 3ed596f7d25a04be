/*
 * Shows a read-only grid as a tree view over two models: table_ (ValueTableModel) holds the
 * columns and the field-major values, and rows_ (GroupedRowsModel), the model the view actually
 * shows, wraps it to add grouping and sorting. Each reset of rows_ runs saveHeader before it and
 * restoreHeader after it, so widths and column order survive unless the column count changed.
 * setColumns raises changingColumns_ while table_ takes the new columns, so a reset during that
 * call drops the saved layout. Groups and sort keys take effect only when rows_ rebuilds, in
 * refetch() or on a header click. Rows are given as array rows and mapped through rows_.
 */
#include "platform/ui/ListGrid.h"

#include "platform/db/EngineErrors.h"

#include <QHeaderView>

namespace ui {

// table_ is declared before rows_, so it exists when rows_ is built around it; both have the view
// as parent, which owns them.
ListGrid::ListGrid(QWidget* parent)
    : QTreeView(parent), table_(new ValueTableModel(this)), rows_(new GroupedRowsModel(table_, this)) {
    setModel(rows_);
    // Read-only, one whole row at a time, so there is a single current record for currentRow() to
    // report.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Every row has the same height, so the view can lay out long lists without measuring each
    // row.
    setUniformRowHeights(true);
    setAlternatingRowColors(true);
    // Off until restoreHeader finds groups to expand.
    setRootIsDecorated(false);
    setItemsExpandable(true);
    header()->setSectionsMovable(true);
    header()->setSectionsClickable(true);
    // Widths stay as the columns or the user set them instead of the last column absorbing the
    // slack.
    header()->setStretchLastSection(false);
    // A reset rebuilds the header's sections; the layout the user or the settings gave survives it.
    connect(rows_, &QAbstractItemModel::modelAboutToBeReset, this, &ListGrid::saveHeader);
    connect(rows_, &QAbstractItemModel::modelReset, this, &ListGrid::restoreHeader);
    // The view's built-in sorting is not enabled; header clicks sort through rows_' sort keys
    // instead.
    connect(header(), &QHeaderView::sectionClicked, this, &ListGrid::sortByHeader);
}

void ListGrid::saveHeader() {
    // A new column list starts from its own widths.
    headerState_ = changingColumns_ ? QByteArray() : header()->saveState();
    // -1 never equals a column count, so the next restoreHeader falls back to applyWidths.
    headerColumns_ = changingColumns_ ? -1 : header()->count();
}

void ListGrid::restoreHeader() {
    // Example: with 5 columns before and after a rebuild, the user's dragged widths and order come
    // back; after setColumns, or with 0 columns, the widths come from the GridColumn list instead.
    if (headerColumns_ == table_->columnCount() && headerColumns_ > 0) header()->restoreState(headerState_);
    else applyWidths();
    setRootIsDecorated(!rows_->groups().empty());
    // A flat list has nothing to expand, and expanding still lays out every row of it.
    if (!rows_->groups().empty()) expandAll();
    // Group headers read across the whole row.
    const auto span = [this](auto& self, const QModelIndex& parent) -> void {
        for (int r = 0; r < rows_->rowCount(parent); ++r) {
            const QModelIndex i = rows_->index(r, 0, parent);
            if (!rows_->isGroupRow(i)) continue;
            setFirstColumnSpanned(r, parent, true);
            self(self, i);
        }
    };
    if (!rows_->groups().empty()) span(span, {});
    const auto& keys = rows_->sortKeys();
    header()->setSortIndicatorShown(!keys.empty());
    // Only the first sort key has an indicator.
    if (!keys.empty()) header()->setSortIndicator(keys.front().column, keys.front().order);
}

void ListGrid::applyWidths() {
    // Takes each GridColumn.width, 100 unless the column set another.
    for (int c = 0; c < table_->columnCount(); ++c) QTreeView::setColumnWidth(c, table_->column(c).width);
}

void ListGrid::fitColumns() {
    // Only wider: a column shows its whole caption and the rows in view. Hidden columns
    // (width 0) stay hidden.
    QHeaderView* h = header();
    for (int c = 0; c < table_->columnCount(); ++c) {
        if (h->isSectionHidden(c) || h->sectionSize(c) <= 0) continue;
        // Example: caption needs 120, widest visible cell 80, width 100: the section grows to 120;
        // at width 150 it stays.
        const int needed = std::max(h->sectionSizeHint(c), sizeHintForColumn(c));
        if (needed > h->sectionSize(c)) h->resizeSection(c, needed);
    }
}

void ListGrid::sortByHeader(int section) {
    const auto& keys = rows_->sortKeys();
    // Same column already ascending gives descending; any other click gives ascending, so repeated
    // clicks toggle.
    const Qt::SortOrder order = !keys.empty() && keys.front().column == section && keys.front().order == Qt::AscendingOrder
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    // The array row, so the same record stays current after reordering.
    const int row = currentRow();
    // A header click replaces every sort key with this one.
    rows_->clearSortKeys();
    rows_->addSortKey(section, order);
    rows_->rebuild();
    // -1 (a group header, or nothing current) restores nothing.
    if (row >= 0) setCurrentRow(row);
}

void ListGrid::setColumns(const QList<GridColumn>& columns) {
    changingColumns_ = true;
    table_->setColumns(columns);
    changingColumns_ = false;
    // Left to right, each move puts logical column c at visual position c without disturbing
    // earlier ones, so the order resets to the list's.
    for (int c = 0; c < table_->columnCount(); ++c) header()->moveSection(header()->visualIndex(c), c);
    applyWidths();
}

int ListGrid::columnCount() const { return table_->columnCount(); }

const GridColumn& ListGrid::column(int c) const { return table_->column(c); }

int ListGrid::columnIndex(const QString& key) const { return table_->columnIndex(key); }

void ListGrid::setColumnPosition(int column, int position) {
    const int n = columnCount();
    if (column < 0 || column >= n || position < 0 || position >= n)
        throw ErrorPrograma(380, QStringLiteral("ListGrid"),
                            QStringLiteral("Posición %1 no válida para la columna %2.").arg(position + 1).arg(column + 1));
    // moveSection takes the column's current visual position, not its logical index.
    header()->moveSection(header()->visualIndex(column), position);
}

int ListGrid::columnPosition(int column) const { return header()->visualIndex(column); }

void ListGrid::setValues(ValueArray values, int rowCount) { table_->setValues(std::move(values), rowCount); }

const ValueArray& ListGrid::values() const { return table_->values(); }

void ListGrid::setRowCount(int rows) { table_->setRows(rows); }

int ListGrid::rowCount() const { return table_->rows(); }

void ListGrid::clearGroups() {
    rows_->clearGroups();
}

void ListGrid::addGroup(int column, const QString& emptyText) {
    rows_->addGroup(column);
    // The empty-value label lives on the column in table_, where it is looked up by column.
    table_->setEmptyGroupText(column, emptyText);
}

const std::vector<int>& ListGrid::groups() const { return rows_->groups(); }

void ListGrid::clearSortKeys() { rows_->clearSortKeys(); }

void ListGrid::addSortKey(int column, Qt::SortOrder order) { rows_->addSortKey(column, order); }

const std::vector<GroupedRowsModel::SortKey>& ListGrid::sortKeys() const { return rows_->sortKeys(); }

void ListGrid::refetch() {
    rows_->rebuild();
    fitColumns();
    // Array rows in display order; the first is the top data row under any groups.
    const std::vector<int> orden = rows_->sourceRowsInOrder();
    // With no rows, the current index is left alone.
    if (!orden.empty()) setCurrentRow(orden.front());
    emit refetched();
}

// The view index maps back through rows_ to an array row.
int ListGrid::currentRow() const { return rows_->sourceRow(currentIndex()); }

void ListGrid::setCurrentRow(int row) {
    const QModelIndex i = rows_->indexOfSourceRow(row);
    // A row rows_ cannot show is ignored without error.
    if (!i.isValid()) return;
    setCurrentIndex(i);
    scrollTo(i);
}

Valor ListGrid::value(int row, const QString& key) const {
    const int c = columnIndex(key);
    // Column keys compare without regard to case, as table_ does.
    if (c < 0) throw db::engineError(db::kItemNotFound, key, QStringLiteral("ListGrid"));
    return table_->value(row, c);
}

} // namespace ui
