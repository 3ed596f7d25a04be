/*
 * Checks the form helpers against Qt widgets and a fake user-interaction layer. The helpers
 * covered restore a window's geometry from per-user settings, load a recordset into a list grid
 * and read its current row, and reapply a grid's saved column layout, grouping and sort. Others
 * unload registered windows and drive the save-file dialog for XML files. Each test first stores
 * the settings it wants read with QSettings, then calls the helper and inspects the widget. Grid
 * tests share a fixture rebuilt per test that also resets the global error record. Dialog tests
 * queue expected answers on the fake before calling, and the working folder is restored after each
 * one.
 */
#include "common/FuncionesFormularios.h"
#include "common/RegistroError.h"
#include "platform/db/ErrorPrograma.h"
#include "platform/ui/testing/FakeUserInteraction.h"
#include "platform/ui/testing/GTestPrinters.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using Kind = ui::FakeUserInteraction::Kind;

// Writes the settings a workstation would hold; the test main points them at a temporary folder.
void guardarAjustes(const QString& aplicacion, const QString& seccion, const QMap<QString, QVariant>& valores) {
    // Each call clears the whole application store first, so a test sees only the values of its
    // latest call; sync writes them out before the code under test opens its own QSettings.
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tesmora"), aplicacion);
    s.clear();
    s.beginGroup(seccion);
    for (auto it = valores.begin(); it != valores.end(); ++it) s.setValue(it.key(), it.value());
    s.endGroup();
    s.sync();
}

TEST(RestaurarPosicionFormulario, AppliesTheStoredGeometryAndKeepsWhatIsAbsentOrUnreadable) {
    QWidget w;
    w.setObjectName("frmUbicacionBD");
    w.move(10, 20);
    w.resize(300, 200);
    // Left is plain text, Top holds a comma decimal and Width is not a number: the expectations
    // show Top read as 60 and the unreadable Width leaving the width at 300, while the absent
    // Height keeps 200.
    guardarAjustes("Tesmora", "frmUbicacionBD", {{"Left", "50"}, {"Top", "60,4"}, {"Width", "abc"}});
    RestaurarPosicionFormulario(&w);
    EXPECT_EQ(w.pos(), QPoint(50, 60));
    EXPECT_EQ(w.size(), QSize(300, 200));

    // Left and Top are absent here, so the position from the previous call stays, and a numeric
    // Width and a textual Height are both applied.
    guardarAjustes("Tesmora", "frmUbicacionBD", {{"Width", 420}, {"Height", "310"}});
    RestaurarPosicionFormulario(&w);
    EXPECT_EQ(w.pos(), QPoint(50, 60));
    EXPECT_EQ(w.size(), QSize(420, 310));

    // Another window's section is not read.
    guardarAjustes("Tesmora", "frmOtro", {{"Left", "5"}});
    RestaurarPosicionFormulario(&w);
    EXPECT_EQ(w.pos(), QPoint(50, 60));

    // Nothing stored: the window is not pinned where it happens to be, so it opens where the
    // program places it.
    QWidget nueva;
    nueva.setObjectName("frmSinAjustes");
    RestaurarPosicionFormulario(&nueva);
    // Qt sets these attributes once move or resize is called, so their absence proves the routine
    // touched neither when the section is missing.
    EXPECT_FALSE(nueva.testAttribute(Qt::WA_Moved));
    EXPECT_FALSE(nueva.testAttribute(Qt::WA_Resized));
}

// A form holding a list grid of four columns and six rows.
class RejillaTest : public ::testing::Test {
protected:
    void SetUp() override {
        form.setObjectName("frmInscripcion");
        // The grid is parented to the form and deleted with it; its object name is the settings
        // section ConfiguraJanusGridEx reads, and the form's name is what the error record
        // reports.
        grid = new ui::ListGrid(&form);
        grid->setObjectName("GridEX1");
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(grid);
        grid->setColumns({{.key = "expediente", .caption = "Expediente", .width = 80},
                          {.key = "cif", .caption = "CIF", .width = 90},
                          {.key = "nombre", .caption = "Nombre", .width = 200},
                          {.key = "provincia", .caption = "Provincia", .width = 120}});
        // Cleared so one test's error record cannot satisfy another's checks.
        gRegistroError = {};
    }
    // Six records of four fields; the second has a Null province and the fifth an empty one, which
    // the grouping tests expect to fall into one group.
    static db::Recordset lista() {
        std::vector<db::Field> campos{{"CI_EXPEDIENTE", db::dbDouble}, {"T_CIFNIF", db::dbText},
                                      {"T_NOMBRE", db::dbText}, {"D_PROVINCIA", db::dbText}};
        std::vector<Valor> celdas;
        const struct {
            double expediente;
            const char *cif, *nombre;
            Valor provincia;
        } filas[] = {{1, "B12345674", "Bodegas Uno", Valor("Sevérez")},
                     {2, "12345678Z", "Almazara Dos", Valor::nulo()},
                     {3, "X1234567L", "Conservas Tres", Valor("Almérida")},
                     {4, "A00000190", "Dulces Cuatro", Valor("Sevérez")},
                     {5, "Y1234567X", "Envases Cinco", Valor("")},
                     {6, "B1234567D", "Frutas Seis", Valor("Almérida")}};
        for (const auto& f : filas) {
            celdas.push_back(Valor(f.expediente));
            celdas.push_back(Valor(f.cif));
            celdas.push_back(Valor(f.nombre));
            celdas.push_back(f.provincia);
        }
        // Cells are pushed record by record, four per record, in the order of campos.
        return db::Recordset(std::move(campos), std::move(celdas));
    }
    void cargar() {
        db::Recordset rs = lista();
        // Loads through the fixture's members, so reloads within a test overwrite the same counts
        // and value array.
        CargarRejilla(grid, rs, filas, columnas, valores);
    }
    // The grid as shown: group headers as "[text]", data rows by their name, nested by indent.
    QStringList pantalla(const QModelIndex& padre = {}, const QString& sangria = {}) const {
        QStringList out;
        auto* m = grid->rowsModel();
        for (int r = 0; r < m->rowCount(padre); ++r) {
            const QModelIndex i = m->index(r, 0, padre);
            if (m->isGroupRow(i)) {
                out << sangria + "[" + i.data().toString() + "]";
                out << pantalla(i, sangria + "  ");
            } else {
                out << sangria + m->index(r, 2, padre).data().toString();
            }
        }
        return out;
    }
    QWidget form;
    ui::ListGrid* grid = nullptr;
    int filas = -1, columnas = -1;
    ui::ValueArray valores;
};

TEST_F(RejillaTest, CargarRejillaCopiesTheRecordsetFieldMajorAndReleasesIt) {
    db::Recordset rs = lista();
    CargarRejilla(grid, rs, filas, columnas, valores);
    EXPECT_EQ(filas, 6);
    EXPECT_EQ(columnas, 4);
    ASSERT_EQ(valores.fieldCount(), 4);
    ASSERT_EQ(valores.rowCount(), 6);
    EXPECT_EQ(valores.at(1, 2).str(), "X1234567L"); // field 1 (CIF) of row 2
    // Field 3 (province) of row 1 is the Null cell from lista, kept as Null rather than turned
    // into empty text.
    EXPECT_TRUE(valores.at(3, 1).isNull());
    // Once copied, the recordset is left with no records and no fields.
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_EQ(rs.fieldCount(), 0);
    EXPECT_EQ(grid->rowCount(), 6);
    // Loading selects the first row.
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(ValorColumnaRejilla(grid, "cif").str(), "B12345674");
    grid->setCurrentRow(3);
    // The key is matched without regard to case, and the value comes from the current row, here
    // index 3.
    EXPECT_EQ(ValorColumnaRejilla(grid, "NOMBRE").str(), "Dulces Cuatro");
    EXPECT_EQ(ValorColumnaRejilla(grid, "expediente").toDouble(), 4.0);
    try {
        ValorColumnaRejilla(grid, "telefono");
        ADD_FAILURE() << "an unknown key must raise an error";
    } catch (const ErrorPrograma& e) {
        // An unknown key raises ErrorPrograma rather than returning an empty value.
        EXPECT_EQ(e.numero, 3265);
    }

    // Same fields, no records: the column count comes from the grid, the current row becomes -1,
    // and a lookup with no current row yields an empty value instead of throwing.
    db::Recordset vacio(lista().fields(), {});
    CargarRejilla(grid, vacio, filas, columnas, valores);
    EXPECT_EQ(filas, 0);
    EXPECT_EQ(columnas, 4); // the grid's columns
    EXPECT_TRUE(valores.isEmpty());
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(grid->currentRow(), -1);
    EXPECT_TRUE(ValorColumnaRejilla(grid, "cif").isEmpty());
}

TEST_F(RejillaTest, ConfiguraJanusGridExRestoresLayoutGroupingAndSort) {
    cargar();
    // Stored numbers count from 1: ColPos 4,1,2,3 puts column 0 at index 3 and the others at 0 to
    // 2; 1Grupo 4 groups by column 3, the province; 1ColSort 3 with SortOrder -1 sorts column 2,
    // the name, descending. A width stored as text is accepted.
    guardarAjustes("Vorn", "GridEX1",
                   {{"1ColPos", 4}, {"2ColPos", 1}, {"3ColPos", 2}, {"4ColPos", 3},
                    {"1ColWidth", 150}, {"3ColWidth", "240"},
                    {"1Grupo", 4},
                    {"1ColSort", 3}, {"1SortOrder", -1}});
    ConfiguraJanusGridEx(grid);
    // An empty routine in the error record means the settings were applied without fault.
    EXPECT_EQ(gRegistroError.rutina, "");

    EXPECT_EQ((std::vector<int>{grid->columnPosition(0), grid->columnPosition(1), grid->columnPosition(2),
                                grid->columnPosition(3)}),
              (std::vector<int>{3, 0, 1, 2}));
    EXPECT_EQ(grid->columnWidth(0), 150);
    EXPECT_EQ(grid->columnWidth(1), 90); // no key: the width stays
    EXPECT_EQ(grid->columnWidth(2), 240);
    EXPECT_EQ(grid->groups(), std::vector<int>{3});
    ASSERT_EQ(grid->sortKeys().size(), 1u);
    EXPECT_EQ(grid->sortKeys()[0].column, 2);
    EXPECT_EQ(grid->sortKeys()[0].order, Qt::DescendingOrder);
    // Empty provinces (Null and empty text) share one group; names descend inside each group.
    EXPECT_EQ(pantalla(), (QStringList{QString::fromUtf8("[Provincia: (vacío)]"), "  Envases Cinco", "  Almazara Dos",
                                       QString::fromUtf8("[Provincia: Almérida]"), "  Frutas Seis", "  Conservas Tres",
                                       QString::fromUtf8("[Provincia: Sevérez]"), "  Dulces Cuatro", "  Bodegas Uno"}));
    // currentRow counts source records, not display order: Envases Cinco is record 4 of lista,
    // though it heads the grouped view.
    EXPECT_EQ(grid->currentRow(), 4); // the first row of data shown
    EXPECT_EQ(ValorColumnaRejilla(grid, "cif").str(), "Y1234567X");

    // Reloading the list keeps the layout.
    cargar();
    // Reloading does not reset positions or widths.
    EXPECT_EQ(grid->columnPosition(0), 3);
    EXPECT_EQ(grid->columnWidth(0), 150);
    EXPECT_EQ(pantalla().size(), 9);

    // With nothing stored: default positions, no groups, no sort keys, widths as they are.
    guardarAjustes("Vorn", "GridEX1", {});
    ConfiguraJanusGridEx(grid);
    EXPECT_EQ(grid->columnPosition(0), 0);
    EXPECT_EQ(grid->columnPosition(3), 3);
    // Widths have no default to return to, so column 0 keeps the 150 set earlier, while positions,
    // groups and sort keys are reset.
    EXPECT_EQ(grid->columnWidth(0), 150);
    EXPECT_TRUE(grid->groups().empty());
    EXPECT_TRUE(grid->sortKeys().empty());
    // With no groups or sort keys, rows appear in recordset order.
    EXPECT_EQ(pantalla(), (QStringList{"Bodegas Uno", "Almazara Dos", "Conservas Tres", "Dulces Cuatro",
                                       "Envases Cinco", "Frutas Seis"}));
}

TEST_F(RejillaTest, TwoGroupsAndSortKeysNest) {
    cargar();
    // Province is grouped, then CIF within it; the sort keys are province descending, then
    // expediente ascending. Every CIF is unique, so the view holds six rows, three province
    // headers and six CIF headers.
    guardarAjustes("Vorn", "GridEX1",
                   {{"1Grupo", 4}, {"2Grupo", 2}, {"1ColSort", 4}, {"1SortOrder", -1}, {"2ColSort", 1}});
    ConfiguraJanusGridEx(grid);
    const QStringList p = pantalla();
    ASSERT_EQ(p.size(), 6 + 3 + 6) << p.join('\n').toStdString();
    // Provinces descend (their column has a descending key); the empty group comes last then.
    EXPECT_EQ(p[0], QString::fromUtf8("[Provincia: Sevérez]"));
    // Inside a province CIFs ascend, so A00000190 comes before B12345674.
    EXPECT_EQ(p[1], "  [CIF: A00000190]");
    EXPECT_EQ(p[2], "    Dulces Cuatro");
    EXPECT_EQ(p.last(), "    Envases Cinco");
    // In the last, empty-province group, 12345678Z sorts before Y1234567X, which leaves Envases
    // Cinco at the very end.
    EXPECT_EQ(p[p.size() - 2], "  [CIF: Y1234567X]");
}

TEST_F(RejillaTest, BadSettingsEndTheRoutineQuietlyAndFillTheErrorRecord) {
    cargar();
    struct Case {
        const char* motivo;
        QMap<QString, QVariant> ajustes;
        int posicionColumna1; // where the first column was left
        std::vector<int> grupos;
    };
    // Later columns at their default positions move the first one back.
    const Case cases[] = {
        {"text as a position", {{"1ColPos", 2}, {"2ColPos", "abc"}, {"1Grupo", 4}}, 1, {}},
        {"position beyond the columns", {{"1ColPos", 2}, {"2ColPos", 9}, {"1Grupo", 4}}, 1, {}},
        {"negative width", {{"1ColPos", 2}, {"1ColWidth", -5}, {"1Grupo", 4}}, 1, {}},
        {"group on a missing column", {{"1ColPos", 2}, {"1Grupo", 7}}, 0, {}},
        {"sort on a missing column", {{"1Grupo", 4}, {"1ColSort", 5}}, 0, {3}},
    };
    // Each case starts from no groups and default positions. In the first three, column 0 is left
    // at index 1 and no group is set; in the fourth every position is applied before the group
    // fails; in the fifth the group is applied before the sort fails.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.motivo);
        grid->clearGroups();
        for (int col = 0; col < 4; ++col) grid->setColumnPosition(col, col);
        gRegistroError = {};
        guardarAjustes("Vorn", "GridEX1", c.ajustes);
        ConfiguraJanusGridEx(grid);
        // The record names the form holding the grid, and the routine together with the grid's
        // name.
        EXPECT_EQ(gRegistroError.formulario, "frmInscripcion");
        EXPECT_EQ(gRegistroError.rutina, "ConfiguraJanusGridEx GridEX1");
        EXPECT_FALSE(gRegistroError.descripcion.isEmpty());
        EXPECT_EQ(grid->columnPosition(0), c.posicionColumna1);
        EXPECT_EQ(grid->groups(), c.grupos);
    }
}

TEST(DescargarFormulario, UnloadsOneWindowUnlessItRefuses) {
    struct Terco : QWidget {
        bool cerrar = false;
        // Accepts the close event only when cerrar is set, so the window can refuse to close.
        void closeEvent(QCloseEvent* e) override { cerrar ? e->accept() : e->ignore(); }
    };
    QWidget a;
    Terco b;
    RegistrarFormulario(&a);
    RegistrarFormulario(&b);
    // A window is unregistered only when its close is accepted; a refused close returns false and
    // leaves it registered.
    EXPECT_TRUE(DescargarFormulario(&a));
    EXPECT_FALSE(FormularioCargado(&a));
    EXPECT_FALSE(DescargarFormulario(&b));
    EXPECT_TRUE(FormularioCargado(&b));
    b.cerrar = true;
    EXPECT_TRUE(DescargarFormulario(&b));
    EXPECT_FALSE(FormularioCargado(&b));
    // With both unloaded, no window remains registered.
    EXPECT_TRUE(FormulariosCargados().isEmpty());
}

class GuardarXMLTest : public ::testing::Test {
protected:
    void SetUp() override { anterior = QDir::currentPath(); }
    // DialogoGuardarXML changes the working folder, so it is put back after each test.
    void TearDown() override { QDir::setCurrent(anterior); }
    QString anterior;
    QTemporaryDir dir;
    const QString nombre = QStringLiteral("KEV4100123_2024.xml");
    const QString titulo = QString::fromUtf8("Ficheros de Declaración");
};

TEST_F(GuardarXMLTest, ANewFileInTheChosenFolder) {
    ui::ScopedFakeInteraction fake;
    // The fake returns this path when the save dialog with this title is shown.
    fake->expectSaveFile(titulo, dir.filePath(nombre));
    EXPECT_TRUE(DialogoGuardarXML(nombre));
    // A successful choice makes the chosen folder current; canonicalPath removes differences such
    // as symbolic links in the temporary path.
    EXPECT_EQ(QDir::currentPath(), QDir(dir.path()).canonicalPath());
    const auto pedidos = fake->recordsOf(Kind::SaveFile);
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].proposedName, nombre);
    EXPECT_EQ(pedidos[0].filters, QStringList{"Archivos tipo XML (*.xml)"});
    // The first dialog opens in the working folder as it was before the call.
    EXPECT_EQ(pedidos[0].startDir, anterior);
    EXPECT_TRUE(fake->programMessages().isEmpty());
}

TEST_F(GuardarXMLTest, ARenamedFileIsRefused) {
    ui::ScopedFakeInteraction fake;
    // A name other than the proposed one is refused with a message, without asking about
    // replacement.
    fake->expectSaveFile(titulo, dir.filePath("otro.xml"));
    EXPECT_FALSE(DialogoGuardarXML(nombre));
    EXPECT_EQ(fake->programMessages(), QStringList{"No cambie el nombre del fichero"});
    EXPECT_EQ(fake->count(Kind::Question), 0);
    // The folder was chosen all the same.
    EXPECT_EQ(QDir::currentPath(), QDir(dir.path()).canonicalPath());
}

TEST_F(GuardarXMLTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysYes) {
    QFile f(dir.filePath(nombre));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("antiguo");
    f.close();

    ui::ScopedFakeInteraction fake;
    const QString pregunta = nombre + QString::fromUtf8(" ya existe ¿Desea reemplazarlo?");
    fake->expectSaveFile(titulo, dir.filePath(nombre));
    // Answering No opens the dialog again, this time starting in the folder just chosen, as
    // checked below.
    fake->expectQuestion(pregunta, ui::Answer::No);
    fake->expectSaveFile(titulo, dir.filePath(nombre)); // No asks again
    fake->expectQuestion(pregunta, ui::Answer::Yes);
    EXPECT_TRUE(DialogoGuardarXML(nombre));
    // Kept until the new file is complete: a failed run must not leave the user without one.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "antiguo");
    const auto preguntas = fake->recordsOf(Kind::Question);
    ASSERT_EQ(preguntas.size(), 2u);
    EXPECT_EQ(preguntas[0].text, pregunta);
    EXPECT_EQ(preguntas[0].title, "Tesmora");
    EXPECT_EQ(preguntas[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(fake->recordsOf(Kind::SaveFile)[1].startDir, QDir(dir.path()).canonicalPath());
    EXPECT_TRUE(fake->programMessages().isEmpty());
}

TEST_F(GuardarXMLTest, CancelIsQuietAndOtherFailuresAreReported) {
    {
        ui::ScopedFakeInteraction fake;
        // An empty path is a cancelled dialog: false, with no message shown.
        fake->expectSaveFile(titulo, "");
        EXPECT_FALSE(DialogoGuardarXML(nombre));
        EXPECT_TRUE(fake->programMessages().isEmpty());
    }
    // Something that is not a file stands where the file would go.
    ASSERT_TRUE(QDir(dir.path()).mkpath(nombre + "/dentro"));
    ui::ScopedFakeInteraction fake;
    fake->expectSaveFile(titulo, dir.filePath(nombre));
    // Even with replacement confirmed, a directory at the target makes the call fail with a
    // reported message.
    fake->expectQuestion("ya existe", ui::Answer::Yes);
    EXPECT_FALSE(DialogoGuardarXML(nombre));
    EXPECT_EQ(fake->programMessages(), QStringList{QString::fromUtf8("Ha ocurrido un error en la generación del fichero")});
}

} // namespace
