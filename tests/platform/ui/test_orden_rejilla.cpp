/*
 * Checks that a list grid sorted by a text column shows names in Spanish collation order. Accented
 * and unaccented letters sort together, "Ch" files under "C" between "Castrelo" and "Córvega", and
 * "Nuño" follows "Nuno".
 */
#include "platform/db/Collation.h"
#include "platform/ui/ListGrid.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A list grid sorted by a text column shows the names in the order the database gives them.
TEST(OrdenRejilla, TextColumnsSortInSpanishAlphabeticalOrder) {
    const QStringList esperado = {"Ávila", "ávila de arriba", "Cañada Honda", "Castrelo", "Chozas",
                                  "Córvega",  "Cuevarroja",     "Nuno",         "Nuño",     "Zamora"};
    QStringList barajado = esperado;
    std::reverse(barajado.begin(), barajado.end());
    // The swap makes the input more than just reversed, so a grid that merely reverses its rows
    // would fail.
    std::swap(barajado[0], barajado[4]);

    ui::ListGrid grid;
    grid.setColumns({{.key = "nombre", .caption = "Nombre"}});
    ui::ValueArray a(1, int(barajado.size()));
    for (int r = 0; r < barajado.size(); ++r) a.set(0, r, Valor(barajado[r]));
    grid.setValues(a);
    grid.addSortKey(0, Qt::AscendingOrder);
    grid.refetch();

    QStringList mostrado;
    // sourceRowsInOrder() maps each displayed position back to a row of the input, which is how
    // the displayed names are rebuilt.
    for (int fuente : grid.rowsModel()->sourceRowsInOrder()) mostrado << barajado[fuente];
    EXPECT_EQ(mostrado, esperado);
    // Also checks that the expected list agrees, pair by pair, with the database's own Spanish
    // comparison.
    for (int i = 1; i < esperado.size(); ++i)
        EXPECT_LT(db::compareSpanish(esperado[i - 1], esperado[i]), 0) << esperado[i].toStdString();
}

} // namespace
