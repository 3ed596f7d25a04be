/*
 * Tests ListGrid, which shows a ValueArray through column definitions. Each column names a key, a
 * caption, an optional field of the array and a display format. Sort keys and groups are added,
 * and refetch rebuilds the view's row order and group headers. The current row is reported as a
 * source row, so it keeps its meaning after a re-sort. Misuse, such as an unknown key, a fifth
 * sort key or group, or an out-of-range column, throws ErrorPrograma. SettingsStore reads
 * QSettings values as text.
 */
#include "platform/db/ErrorPrograma.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/SettingsStore.h"

#include <QHeaderView>
#include <QSettings>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// Columns: number, text, date, amount (shown with a format).
class ListGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Four columns over a four-field array; the amount column uses a format with grouping and
        // two decimals.
        grid.setColumns({{.key = "n", .caption = "Número"},
                         {.key = "nombre", .caption = "Nombre"},
                         {.key = "alta", .caption = "Alta"},
                         {.key = "importe", .caption = "Importe", .format = "#,##0.00"}});
        // The rows include ties (two 9s, two betas, two equal dates), one Alfa and one alfa, and
        // empty values, so sorts and groups show how ties and empties are ordered.
        const struct {
            Valor n, nombre, alta, importe;
        } filas[] = {
            {Valor(10), Valor("beta"), Valor(QDate(2024, 3, 1)), Valor(1234.5)},
            {Valor(9), Valor("Alfa"), Valor(QDate(2023, 12, 31)), Valor::nulo()},
            {Valor(100), Valor("alfa"), Valor(QDate(2024, 1, 15)), Valor(2.0)},
            {Valor::nulo(), Valor("Gamma"), Valor(), Valor(7.25)},
            {Valor(9), Valor("beta"), Valor(QDate(2024, 3, 1)), Valor(0.5)},
        };
        // The array is indexed by field first, then row: 4 fields by 5 rows.
        ValueArray a(4, 5);
        for (int r = 0; r < 5; ++r) {
            a.set(0, r, filas[r].n);
            a.set(1, r, filas[r].nombre);
            a.set(2, r, filas[r].alta);
            a.set(3, r, filas[r].importe);
        }
        grid.setValues(a);
        // Nothing is ordered or shown until refetch.
        grid.refetch();
    }
    // Source row indices in the order they are displayed.
    std::vector<int> orden() const { return grid.rowsModel()->sourceRowsInOrder(); }
    // The first column of each top-level row, which are the group headers once groups exist.
    QStringList cabeceras() const {
        QStringList out;
        auto* m = grid.rowsModel();
        for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, 0).data().toString();
        return out;
    }
    ListGrid grid;
};

TEST_F(ListGridTest, ShowsTheArrayThroughColumnFieldsAndFormats) {
    auto* t = grid.tableModel();
    // The format is shown the Spanish way: 1234.5 becomes "1.234,50".
    EXPECT_EQ(t->text(0, 3), "1.234,50");
    // A null amount is shown empty, not as 0,00.
    EXPECT_EQ(t->text(1, 3), "");
    EXPECT_EQ(t->text(1, 2), "31/12/2023");
    EXPECT_EQ(grid.rowsModel()->headerData(1, Qt::Horizontal).toString(), "Nombre");
    // Keys are found without regard to case.
    EXPECT_EQ(grid.value(2, "NOMBRE").str(), "alfa");
    EXPECT_THROW(grid.value(2, "otra"), ErrorPrograma);

    // A column may show another field of the array; rows past the array read as empty.
    QList<GridColumn> cols{{.key = "importe", .field = 3}, {.key = "n", .field = 0}};
    grid.setColumns(cols);
    EXPECT_EQ(grid.value(4, "importe").toDouble(), 0.5);
    // Rows 5 and 6 lie past the array's five rows, so their values are empty.
    grid.setRowCount(7);
    EXPECT_EQ(grid.rowsModel()->rowCount(), 7);
    EXPECT_TRUE(grid.value(6, "n").isEmpty());
}

TEST_F(ListGridTest, SortKeysCompareByKindOfValue) {
    struct Case {
        const char* motivo;
        std::vector<GroupedRowsModel::SortKey> claves;
        std::vector<int> esperado;
    };
    // Traced from the data: ascending numbers put row 3's empty value first, then the two 9s (rows
    // 1 and 4) in array order, then 10 and 100. Descending moves the empty value last. With names
    // ascending and numbers descending, Alfa and alfa tie, so 100 (row 2) comes before 9 (row 1).
    const Case cases[] = {
        {"none: array order", {}, {0, 1, 2, 3, 4}},
        {"numbers by value, empty first", {{0, Qt::AscendingOrder}}, {3, 1, 4, 0, 2}},
        {"numbers descending", {{0, Qt::DescendingOrder}}, {2, 0, 1, 4, 3}},
        {"text without regard to case; ties keep array order", {{1, Qt::AscendingOrder}}, {1, 2, 0, 4, 3}},
        {"dates", {{2, Qt::AscendingOrder}}, {3, 1, 2, 0, 4}},
        {"second key breaks ties", {{1, Qt::AscendingOrder}, {0, Qt::DescendingOrder}}, {2, 1, 0, 4, 3}},
        {"date then amount", {{2, Qt::DescendingOrder}, {3, Qt::AscendingOrder}}, {4, 0, 2, 1, 3}},
    };
    for (const Case& c : cases) {
        grid.clearSortKeys();
        for (const auto& k : c.claves) grid.addSortKey(k.column, k.order);
        grid.refetch();
        EXPECT_EQ(orden(), c.esperado) << c.motivo;
        // After refetch the current row is the first row shown.
        EXPECT_EQ(grid.currentRow(), c.esperado.front()) << c.motivo;
    }
    grid.clearSortKeys();
    // Four keys, even on the same column, are the most allowed.
    for (int k = 0; k < 4; ++k) grid.addSortKey(0, Qt::AscendingOrder);
    EXPECT_THROW(grid.addSortKey(1, Qt::AscendingOrder), ErrorPrograma); // a fifth key
    // Column 4 does not exist in a four-column grid.
    EXPECT_THROW(grid.addSortKey(4, Qt::AscendingOrder), ErrorPrograma);
}

TEST_F(ListGridTest, GroupsHaveOneHeaderPerValueAndNameTheEmptyOnes) {
    grid.addGroup(1, QString::fromUtf8("(vacío)"));
    grid.refetch();
    // Alfa and alfa share one header, because group values compare without regard to case.
    EXPECT_EQ(cabeceras(), (QStringList{"Nombre: Alfa", "Nombre: beta", "Nombre: Gamma"}));
    auto* m = grid.rowsModel();
    const QModelIndex alfa = m->index(0, 0);
    EXPECT_TRUE(m->isGroupRow(alfa));
    // Alfa's group holds rows 1 and 2; the second child maps back to source row 2.
    EXPECT_EQ(m->rowCount(alfa), 2);
    EXPECT_EQ(m->sourceRow(m->index(1, 0, alfa)), 2);
    EXPECT_EQ(m->parent(m->index(1, 0, alfa)), alfa);
    // Header rows span the whole width from the first column.
    EXPECT_TRUE(grid.isFirstColumnSpanned(0, {}));
    EXPECT_TRUE(grid.isExpanded(alfa));
    // The current row lands on the first data row, not on the header.
    EXPECT_EQ(grid.currentRow(), 1);

    // On a group header there is no current row of data.
    grid.setCurrentIndex(alfa);
    EXPECT_EQ(grid.currentRow(), -1);
    // Asking for row -1 gives an empty value rather than throwing.
    EXPECT_TRUE(grid.value(grid.currentRow(), "nombre").isEmpty());

    grid.clearGroups();
    grid.addGroup(0, QString::fromUtf8("(vacío)"));
    grid.addGroup(2, QString::fromUtf8("(vacío)"));
    grid.refetch();
    // Grouping numbers orders the empty value first, then 9, 10, 100, and names the empty group
    // with the given text.
    EXPECT_EQ(cabeceras(), (QStringList{QString::fromUtf8("Número: (vacío)"), QString::fromUtf8("Número: 9"),
                                        QString::fromUtf8("Número: 10"), QString::fromUtf8("Número: 100")}));
    const QModelIndex nueve = m->index(1, 0);
    // Under 9, rows 1 and 4 have different dates, so there are two date subgroups.
    ASSERT_EQ(m->rowCount(nueve), 2); // two dates under 9
    EXPECT_EQ(m->index(0, 0, nueve).data().toString(), "Alta: 31/12/2023");
    EXPECT_EQ(m->index(1, 0, nueve).data().toString(), "Alta: 01/03/2024");
    EXPECT_EQ(m->index(0, 0, m->index(0, 0)).data().toString(), QString::fromUtf8("Alta: (vacío)"));

    grid.addGroup(1);
    grid.addGroup(3);
    // Two more groups make four, so a fifth is refused.
    EXPECT_THROW(grid.addGroup(1), ErrorPrograma); // a fifth group
    EXPECT_THROW(grid.addGroup(-1), ErrorPrograma);
}

TEST_F(ListGridTest, HeaderClicksSortAndToggleKeepingTheCurrentRow) {
    grid.setCurrentRow(3);
    // The first click sorts that column ascending.
    emit grid.header()->sectionClicked(0);
    EXPECT_EQ(orden(), (std::vector<int>{3, 1, 4, 0, 2}));
    // Source row 3 stays current although it moved from fourth place to first.
    EXPECT_EQ(grid.currentRow(), 3);
    // A second click on the same column toggles to descending.
    emit grid.header()->sectionClicked(0);
    EXPECT_EQ(orden(), (std::vector<int>{2, 0, 1, 4, 3}));
    EXPECT_EQ(grid.header()->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(grid.currentRow(), 3);
}

TEST_F(ListGridTest, PositionsAndWidthsSurviveARefetch) {
    // Moves column 3 to the front, so column 0 shifts to position 1.
    grid.setColumnPosition(3, 0);
    grid.setColumnWidth(1, 222);
    // Positions run 0 to 3 with four columns.
    EXPECT_THROW(grid.setColumnPosition(0, 4), ErrorPrograma);
    grid.addGroup(1);
    // Grouping, refetch and a new row count each rebuild the view, yet the moved position and the
    // width remain.
    grid.refetch();
    grid.setRowCount(3);
    EXPECT_EQ(grid.columnPosition(3), 0);
    EXPECT_EQ(grid.columnPosition(0), 1);
    EXPECT_EQ(grid.columnWidth(1), 222);
    // A new column list starts from its own widths.
    grid.setColumns({{.key = "a", .width = 40}, {.key = "b", .width = 50}, {.key = "c"}, {.key = "d"}});
    EXPECT_EQ(grid.columnWidth(1), 50);
    EXPECT_EQ(grid.columnPosition(3), 3);
}

TEST(SettingsStore, ReadsTextUnderApplicationSectionAndKey) {
    {
        // Written with organization "Tesmora" and application "Vorn", the layout SettingsStore
        // reads.
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Tesmora", "Vorn");
        s.setValue("GridEX1/1ColPos", 3);
        s.sync();
    }
    // The stored integer is returned as text, and the default is ignored when the key exists.
    EXPECT_EQ(SettingsStore::value("Vorn", "GridEX1", "1ColPos", "1"), "3");
    EXPECT_TRUE(SettingsStore::contains("Vorn", "GridEX1", "1ColPos"));
    EXPECT_EQ(SettingsStore::value("Vorn", "GridEX1", "2ColPos", "2"), "2");
    // The same section and key under another application are absent, so the default comes back.
    EXPECT_EQ(SettingsStore::value("Tesmora", "GridEX1", "1ColPos", "1"), "1");
    // With no default given, a missing key reads as an empty string.
    EXPECT_EQ(SettingsStore::value("Vorn", "GridEX2", "1ColPos"), "");
    EXPECT_FALSE(SettingsStore::contains("Vorn", "GridEX2", "1ColPos"));
}

} // namespace
