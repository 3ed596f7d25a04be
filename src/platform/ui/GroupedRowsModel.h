#pragma once

#include "platform/ui/ValueTableModel.h"

#include <QAbstractItemModel>
#include <QPointer>

#include <memory>
#include <vector>

namespace ui {

// The rows of a ValueTableModel as a list grid shows them: sorted by up to four keys and, when
// grouped by up to four columns, under one header row per distinct value of each group column
// (groups nest in the order given). Leaves are the source rows. Rebuilt by rebuild() and
// whenever the source is reset.
class GroupedRowsModel : public QAbstractItemModel {
    Q_OBJECT
public:
    static constexpr int kMaxGroups = 4;
    static constexpr int kMaxSortKeys = 4;

    struct SortKey {
        int column = 0;
        Qt::SortOrder order = Qt::AscendingOrder;
        bool operator==(const SortKey&) const = default;
    };

    explicit GroupedRowsModel(ValueTableModel* source, QObject* parent = nullptr);
    ~GroupedRowsModel() override;

    // Each throws ErrorPrograma for a column that does not exist or a fifth entry.
    void clearGroups() { groups_.clear(); }
    void addGroup(int column);
    const std::vector<int>& groups() const { return groups_; }
    void clearSortKeys() { sortKeys_.clear(); }
    void addSortKey(int column, Qt::SortOrder order);
    const std::vector<SortKey>& sortKeys() const { return sortKeys_; }

    void rebuild();

    // The source row of an index; -1 for a group header.
    int sourceRow(const QModelIndex& index) const;
    bool isGroupRow(const QModelIndex& index) const;
    // The index of a source row (its first column); invalid when the row is not shown.
    QModelIndex indexOfSourceRow(int row) const;
    // Source rows in display order.
    std::vector<int> sourceRowsInOrder() const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Node;
    Node* nodeOf(const QModelIndex& index) const;
    int compareRows(int a, int b, int column) const;
    void checkColumn(int column) const;

    QPointer<ValueTableModel> source_;
    std::vector<int> groups_;
    std::vector<SortKey> sortKeys_;
    std::unique_ptr<Node> root_;
    std::vector<Node*> leafOfRow_; // source row -> its leaf
};

} // namespace ui
