/*
 * Presents a ValueTableModel's rows as a tree. rebuild sorts the source row numbers by the group
 * columns and then the sort keys. It splits the sorted rows into nested header nodes, one for each
 * run of equal values at each group level, with the source rows as leaves. Each index carries a
 * raw Node pointer, so indexes last only until the next rebuild, which runs inside a model reset.
 * leafOfRow_ maps a source row back to its leaf, and group or sort changes show only after
 * rebuild() or a source reset.
 */
#include "platform/ui/GroupedRowsModel.h"

#include "platform/db/Collation.h"
#include "platform/db/ErrorPrograma.h"

#include <QFont>

#include <algorithm>
#include <numeric>

namespace ui {

// A header has sourceRow -1 and a text; a leaf has a sourceRow and no children; the root is
// neither and is never indexed.
struct GroupedRowsModel::Node {
    Node* parent = nullptr;
    int row = 0;        // position under the parent
    int sourceRow = -1; // leaves only
    QString text;       // group headers only
    std::vector<std::unique_ptr<Node>> children;
};

namespace {

// Null, empty and whitespace-only text all count as blank, so they sort together and share one
// header.
bool blank(const Valor& v) { return v.isNullOrEmpty() || (v.isText() && v.textRef().trimmed().isEmpty()); }

bool numeric(const Valor& v) { return v.isNumber() || v.tipo() == Valor::Tipo::Boolean; }

// Empty values first, then numbers by value, dates by time, anything else by its text.
int compareValues(const Valor& a, const Valor& b) {
    const bool ea = blank(a), eb = blank(b);
    // Two blanks are equal and a blank comes before any other value, e.g. (null, 5) gives -1; in
    // descending order blanks therefore come last.
    if (ea || eb) return ea == eb ? 0 : (ea ? -1 : 1);
    // A number against a date or a text falls through to the text comparison.
    if (numeric(a) && numeric(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.isDate() && b.isDate()) {
        const QDateTime x = a.toDate(), y = b.toDate();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // The database's own order, so a grid sorted here agrees with the list as it was read.
    const int c = db::compareSpanish(a.str(), b.str());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

GroupedRowsModel::GroupedRowsModel(ValueTableModel* source, QObject* parent)
    : QAbstractItemModel(parent), source_(source), root_(std::make_unique<Node>()) {
    // Only a source reset rebuilds; other source changes leave the tree as it is until rebuild()
    // is called.
    connect(source, &QAbstractItemModel::modelReset, this, &GroupedRowsModel::rebuild);
    rebuild();
}

GroupedRowsModel::~GroupedRowsModel() = default;

void GroupedRowsModel::checkColumn(int column) const {
    // The message shows the column counted from 1.
    if (!source_ || column < 0 || column >= source_->columnCount())
        throw ErrorPrograma(9, QStringLiteral("GroupedRowsModel"),
                            QStringLiteral("La columna %1 no existe en la rejilla.").arg(column + 1));
}

void GroupedRowsModel::addGroup(int column) {
    checkColumn(column);
    if (groups_.size() >= kMaxGroups)
        throw ErrorPrograma(9, QStringLiteral("GroupedRowsModel"),
                            QStringLiteral("La rejilla no admite más de %1 agrupaciones.").arg(kMaxGroups));
    // A column added twice nests a second, identical header level.
    groups_.push_back(column);
}

void GroupedRowsModel::addSortKey(int column, Qt::SortOrder order) {
    checkColumn(column);
    if (sortKeys_.size() >= kMaxSortKeys)
        throw ErrorPrograma(9, QStringLiteral("GroupedRowsModel"),
                            QStringLiteral("La rejilla no admite más de %1 criterios de orden.").arg(kMaxSortKeys));
    sortKeys_.push_back({column, order});
}

int GroupedRowsModel::compareRows(int a, int b, int column) const {
    return compareValues(source_->value(a, column), source_->value(b, column));
}

void GroupedRowsModel::rebuild() {
    beginResetModel();
    // The old tree is freed inside the reset, after views have dropped the indexes that point into
    // it.
    root_ = std::make_unique<Node>();
    const int n = source_ ? source_->rows() : 0;
    const int columns = source_ ? source_->columnCount() : 0;
    leafOfRow_.assign(static_cast<size_t>(n), nullptr);

    // Columns that went away with a new column list are left out.
    std::vector<int> groups;
    // Only these local copies drop out-of-range columns; the stored lists keep them for a later,
    // wider column list.
    for (int g : groups_)
        if (g < columns) groups.push_back(g);
    std::vector<SortKey> keys;
    for (const SortKey& k : sortKeys_)
        if (k.column < columns) keys.push_back(k);
    // Groups follow the order of a sort key on their column, ascending otherwise.
    std::vector<SortKey> order;
    // Group columns lead the order so that equal group values end up next to each other; grouping
    // by 2 with keys (5 desc, 2 desc) sorts by 2 desc, 5 desc, 2 desc.
    for (int g : groups) {
        const auto k = std::find_if(keys.begin(), keys.end(), [g](const SortKey& s) { return s.column == g; });
        order.push_back({g, k == keys.end() ? Qt::AscendingOrder : k->order});
    }
    order.insert(order.end(), keys.begin(), keys.end());

    std::vector<int> rows(static_cast<size_t>(n));
    std::iota(rows.begin(), rows.end(), 0);
    // Rows equal on every key stay in source order.
    if (!order.empty())
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
            for (const SortKey& k : order) {
                const int c = compareRows(a, b, k.column);
                if (c != 0) return k.order == Qt::AscendingOrder ? c < 0 : c > 0;
            }
            return false;
        });

    // Consecutive rows that compare equal on a group column share its header.
    const auto build = [&](auto& self, Node* parent, size_t begin, size_t end, size_t level) -> void {
        if (level == groups.size()) {
            for (size_t i = begin; i < end; ++i) {
                auto leaf = std::make_unique<Node>();
                leaf->parent = parent;
                leaf->row = static_cast<int>(parent->children.size());
                leaf->sourceRow = rows[i];
                leafOfRow_[static_cast<size_t>(rows[i])] = leaf.get();
                parent->children.push_back(std::move(leaf));
            }
            return;
        }
        const int column = groups[level];
        const GridColumn& col = source_->column(column);
        for (size_t i = begin; i < end;) {
            size_t j = i + 1;
            while (j < end && compareRows(rows[i], rows[j], column) == 0) ++j;
            auto group = std::make_unique<Node>();
            group->parent = parent;
            group->row = static_cast<int>(parent->children.size());
            // With caption "Zona" and value "Norte" the header reads "Zona: Norte"; a blank value
            // shows the column's emptyGroupText.
            const QString value = blank(source_->value(rows[i], column)) ? col.emptyGroupText
                                                                           : source_->text(rows[i], column);
            group->text = col.caption.isEmpty() ? value : col.caption + QStringLiteral(": ") + value;
            // group->row was taken before the push, so it equals the group's position once pushed.
            self(self, group.get(), i, j, level + 1);
            parent->children.push_back(std::move(group));
            i = j;
        }
    };
    // With no groups, level 0 already equals groups.size() and every row becomes a leaf directly
    // under the root, giving a flat list.
    build(build, root_.get(), 0, rows.size(), 0);
    endResetModel();
}

GroupedRowsModel::Node* GroupedRowsModel::nodeOf(const QModelIndex& index) const {
    // An invalid index or one from another model gives null.
    return index.isValid() && index.model() == this ? static_cast<Node*>(index.internalPointer()) : nullptr;
}

int GroupedRowsModel::sourceRow(const QModelIndex& index) const {
    const Node* n = nodeOf(index);
    return n ? n->sourceRow : -1;
}

bool GroupedRowsModel::isGroupRow(const QModelIndex& index) const {
    const Node* n = nodeOf(index);
    return n && n->sourceRow < 0;
}

QModelIndex GroupedRowsModel::indexOfSourceRow(int row) const {
    if (row < 0 || row >= static_cast<int>(leafOfRow_.size())) return {};
    Node* leaf = leafOfRow_[static_cast<size_t>(row)];
    return leaf ? createIndex(leaf->row, 0, leaf) : QModelIndex();
}

std::vector<int> GroupedRowsModel::sourceRowsInOrder() const {
    std::vector<int> out;
    const auto walk = [&out](auto& self, const Node* n) -> void {
        if (n->sourceRow >= 0) out.push_back(n->sourceRow);
        for (const auto& c : n->children) self(self, c.get());
    };
    walk(walk, root_.get());
    return out;
}

QModelIndex GroupedRowsModel::index(int row, int column, const QModelIndex& parent) const {
    const Node* p = parent.isValid() ? nodeOf(parent) : root_.get();
    if (!p || row < 0 || row >= static_cast<int>(p->children.size()) || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column, p->children[static_cast<size_t>(row)].get());
}

QModelIndex GroupedRowsModel::parent(const QModelIndex& child) const {
    const Node* n = nodeOf(child);
    // Top-level items have the root as parent, which the model reports as an invalid index.
    if (!n || !n->parent || n->parent == root_.get()) return {};
    return createIndex(n->parent->row, 0, n->parent);
}

int GroupedRowsModel::rowCount(const QModelIndex& parent) const {
    // Only column 0 has children, as tree views expect.
    if (parent.column() > 0) return 0;
    const Node* p = parent.isValid() ? nodeOf(parent) : root_.get();
    return p ? static_cast<int>(p->children.size()) : 0;
}

int GroupedRowsModel::columnCount(const QModelIndex&) const { return source_ ? source_->columnCount() : 0; }

QVariant GroupedRowsModel::data(const QModelIndex& index, int role) const {
    const Node* n = nodeOf(index);
    if (!n || !source_) return {};
    // A leaf forwards every role to the source cell of the same column.
    if (n->sourceRow >= 0) return source_->data(source_->index(n->sourceRow, index.column()), role);
    // Header rows span the grid: every column answers with the group's text.
    switch (role) {
    case Qt::DisplayRole: return n->text;
    case Qt::FontRole: {
        QFont f;
        f.setBold(true);
        return f;
    }
    default: return {};
    }
}

QVariant GroupedRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return source_ ? source_->headerData(section, orientation, role) : QVariant();
}

Qt::ItemFlags GroupedRowsModel::flags(const QModelIndex& index) const {
    // Headers and leaves are both enabled and selectable; nothing is editable.
    return nodeOf(index) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace ui
