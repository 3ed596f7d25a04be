// The frame every register form inherits, driven through the request form.

#include "InscripcionTest.h"

#include "common/FormulariosCargados.h"
#include "common/FuncionesFormularios.h"
#include "platform/ui/QtUserInteraction.h"

#include "../../support/Usuario.h"

#include <QApplication>
#include <QTabBar>

namespace {

using MarcoTest = InscripcionTest;

const QString kGuardarCambios = QStringLiteral("¿Desea guardar los cambios?");

// Types into a field as the user does, so the form sees an edit.
void teclear(QLineEdit* campo, const QString& texto) {
    campo->clear();
    QTest::keyClicks(campo, texto);
}

// The user clicks a tab of the strip.
void pulsarPestana(frmInscripcion& f, int indice) {
    QTabBar* barra = f.formulario()->vsIndexTab1->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(indice).center());
}

TEST_F(MarcoTest, ANewEntryOrCopyStartedFromTheListIsNotDroppedOnTheWayBack) {
    frmInscripcion f;
    f.show();
    ASSERT_TRUE(guardarNueva(f));
    Ui::frmInscripcion* u = f.formulario();
    for (const char* orden : {"ID_InsertarNuevo", "id_copia"}) {
        pulsarPestana(f, 0);
        ASSERT_EQ(u->vsIndexTab1->currentIndex(), 0) << orden;
        f.Herramienta(orden)->trigger();
        ASSERT_EQ(u->vsIndexTab1->currentIndex(), 1) << orden;
        for (const char* k : {"ID_Borrar", "ID_Buscar", "ID_Imprimir"})
            EXPECT_FALSE(f.Herramienta(k)->isEnabled()) << orden << " " << k;
        teclear(u->fpText1, "Sin guardar");
        ASSERT_TRUE(f.Modificado()) << orden;

        // Refusing the save on the way back keeps the user where the unsaved work is.
        fake->expectQuestion(kGuardarCambios, Answer::Yes);
        u->fpText2->clear();
        pulsarPestana(f, 0);
        EXPECT_NE(u->vsIndexTab1->currentIndex(), 0) << orden;
        EXPECT_EQ(u->fpText1->text(), "Sin guardar") << orden;

        // "No" drops the work and shows the entry of the list again, with its tools.
        fake->expectQuestion(kGuardarCambios, Answer::No);
        pulsarPestana(f, 0);
        EXPECT_EQ(u->vsIndexTab1->currentIndex(), 0) << orden;
        EXPECT_EQ(u->fpText1->text(), "Conservas Ribera S.L.") << orden;
        EXPECT_EQ(f.ci_expediente, 1) << orden;
        EXPECT_FALSE(f.Modificado()) << orden;
        for (const char* k : {"ID_Borrar", "ID_Buscar", "ID_Imprimir"})
            EXPECT_TRUE(f.Herramienta(k)->isEnabled()) << orden << " " << k;
    }
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORN_INDUSTRIAS"), 1);
}

TEST_F(MarcoTest, EveryWayOfClosingAsksAndARefusedSaveKeepsTheFormOpen) {
    struct Caso {
        const char* nombre;
        std::function<void(frmInscripcion&)> cerrar;
    };
    const std::vector<Caso> casos = {
        {"close box", [](frmInscripcion& f) { f.close(); }},
        {"ID_Salir", [](frmInscripcion& f) { f.Herramienta("ID_Salir")->trigger(); }},
        {"Escape", [](frmInscripcion& f) { QTest::keyClick(&f, Qt::Key_Escape); }},
        {"main window closing", [](frmInscripcion&) { DescargarFormularios(); }},
    };
    for (const Caso& c : casos) {
        frmInscripcion f;
        f.show();
        f.Herramienta("ID_InsertarNuevo")->trigger();
        teclear(f.formulario()->fpText1, "A");
        fake->clearRecords();
        // Yes with a request the checks refuse: the form stays open and dirty.
        fake->expectQuestion(kGuardarCambios, Answer::Yes);
        c.cerrar(f);
        EXPECT_TRUE(f.isVisible()) << c.nombre;
        EXPECT_TRUE(f.Modificado()) << c.nombre;
        EXPECT_EQ(fake->programMessages(), QStringList{"Debe introducir el N.I.F./C.I.F. de la Industria"}) << c.nombre;
        // No closes without saving.
        fake->expectQuestion(kGuardarCambios, Answer::No);
        c.cerrar(f);
        EXPECT_FALSE(f.isVisible()) << c.nombre;
        EXPECT_EQ(fake->count(Kind::Question), 2) << c.nombre << ": asked once each time";
    }
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORN_INDUSTRIAS"), 0);

    // Yes with a request the checks accept saves it and closes.
    frmInscripcion f;
    f.show();
    f.Herramienta("ID_InsertarNuevo")->trigger();
    rellenar(f);
    fake->expectQuestion(kGuardarCambios, Answer::Yes);
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORN_INDUSTRIAS"), 1);
}

TEST_F(MarcoTest, AfterSavingTheListKeepsTheSavedEntryCurrent) {
    frmInscripcion f;
    f.show();
    ASSERT_TRUE(guardarDos(f));
    Ui::frmInscripcion* u = f.formulario();
    auto actual = [&] { return ValorColumnaRejilla(f.ListaEntradas(), "expediente").toDouble(); };
    EXPECT_EQ(u->vsIndexTab1->currentIndex(), 0);
    EXPECT_EQ(f.ci_expediente, 2);
    EXPECT_EQ(actual(), 2) << "the row shown is the entry just saved";
    EXPECT_EQ(f.iRow, 2);
    EXPECT_EQ(u->fpText1->text(), "Bodegas del Llano");
    for (const char* k : {"ID_Borrar", "ID_Buscar", "ID_Imprimir"}) EXPECT_TRUE(f.Herramienta(k)->isEnabled()) << k;

    // Saving an edit of the first entry keeps that one.
    f.ListaEntradas()->setCurrentRow(0);
    ASSERT_EQ(f.ci_expediente, 1);
    pulsarPestana(f, 1);
    teclear(u->fpText8, "Rotulo nuevo");
    f.Herramienta("ID_Guardar")->trigger();
    EXPECT_EQ(actual(), 1);
    EXPECT_EQ(f.iRow, 1);
    EXPECT_EQ(f.ci_expediente, 1);

    // So the tools act on the entry on screen.
    f.ListaEntradas()->setCurrentRow(1);
    pulsarPestana(f, 1);
    teclear(u->fpText8, "Otro rotulo");
    f.Herramienta("ID_Guardar")->trigger();
    fake->expectQuestion("¿Está seguro que quiere eliminar la entrada?", Answer::Yes);
    f.Herramienta("ID_Borrar")->trigger();
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORN_INDUSTRIAS WHERE CI_EXPEDIENTE = 2"), 0);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORN_INDUSTRIAS WHERE CI_EXPEDIENTE = 1"), 1);
}

TEST_F(MarcoTest, ALoadedPackerRequestKeepsEditableTheNumbersItsChecksAskFor) {
    frmInscripcion f;
    f.show();
    f.Herramienta("ID_InsertarNuevo")->trigger();
    rellenarEnvasador(f);
    f.Herramienta("ID_Guardar")->trigger();
    ASSERT_EQ(f.ci_expediente, 1) << fake->programMessages().join("\n").toStdString();
    Ui::frmInscripcion* u = f.formulario();
    QApplication::setActiveWindow(&f);

    struct Caso {
        const char* nombre;
        const char* perdido; // what a former save left empty
        QLineEdit* campo;
        QString mensaje;
        QString tecleado;
        const char* columna;
        double guardado;
    };
    const std::vector<Caso> casos = {
        {"bottler number", "NU_REGISTRO_ENV = NULL", u->fpRE1, "Debe introducir el RE de la Industria", "77",
         "NU_REGISTRO_ENV", 77},
        {"KEV province", "C_PROV_KEV = NULL", u->fpText10, "Debe introducir el KEV de la Industria", "21", "C_PROV_KEV",
         21},
        {"KEV number", "C_NUM_KEV = NULL", u->fpText21, "Debe introducir el KEV de la Industria", "456", "C_NUM_KEV",
         456},
    };
    for (const Caso& c : casos) {
        cx->executeScript(QStringLiteral("UPDATE VORN_INDUSTRIAS SET %1 WHERE CI_EXPEDIENTE = 1").arg(c.perdido));
        pulsarPestana(f, 0);
        f.ActualizaCampos(1);
        EXPECT_TRUE(c.campo->isEnabled()) << c.nombre;
        EXPECT_TRUE(c.campo->text().isEmpty()) << c.nombre;
        EXPECT_EQ(u->fpRE2->text(), "CO") << "Córvega's letters, in capitals without accents";
        pulsarPestana(f, 2);
        f.MarcarModificado();
        fake->clearRecords();
        f.Herramienta("ID_Guardar")->trigger();
        EXPECT_EQ(fake->programMessages(), QStringList{c.mensaje}) << c.nombre;
        EXPECT_EQ(u->vsIndexTab1->currentIndex(), 1) << c.nombre << ": the field's tab comes up";
        EXPECT_EQ(QApplication::focusWidget(), c.campo) << c.nombre;
        QTest::keyClicks(c.campo, c.tecleado);
        fake->clearRecords();
        f.Herramienta("ID_Guardar")->trigger();
        EXPECT_TRUE(fake->programMessages().isEmpty()) << c.nombre << fake->programMessages().join("\n").toStdString();
        EXPECT_EQ(cuenta(QStringLiteral("SELECT %1 FROM VORN_INDUSTRIAS WHERE CI_EXPEDIENTE = 1").arg(c.columna)),
                  c.guardado)
            << c.nombre;
    }
}

TEST_F(MarcoTest, ARowChangeOverPendingChangesAsksFirst) {
    frmInscripcion f;
    f.show();
    ASSERT_TRUE(guardarDos(f));
    ui::ListGrid* lista = f.ListaEntradas();
    ASSERT_EQ(f.ci_expediente, 2);
    // Pending changes while the list shows (a search dialog moves the row from there).
    f.MarcarModificado();
    fake->expectQuestion(kGuardarCambios, Answer::Yes);
    f.formulario()->fpText2->clear(); // the save is refused: the row stays
    lista->setCurrentRow(0);
    EXPECT_EQ(ValorColumnaRejilla(lista, "expediente").toDouble(), 2);
    EXPECT_EQ(f.ci_expediente, 2);
    fake->expectQuestion(kGuardarCambios, Answer::No);
    lista->setCurrentRow(0);
    EXPECT_EQ(f.ci_expediente, 1);
    EXPECT_EQ(f.formulario()->fpText1->text(), "Conservas Ribera S.L.");
    EXPECT_FALSE(f.Modificado());
}

} // namespace

namespace {

// The tools keep their captions and menus, show an icon, and the usual keys reach them: Ctrl+S
// typed in a field saves like the "Guardar" tool.
TEST_F(MarcoTest, ToolsShowIconsAndAnswerTheUsualKeys) {
    frmInscripcion f;
    f.show();
    QApplication::setActiveWindow(&f);
    const struct {
        const char* clave;
        const char* texto;
        QKeySequence atajo;
    } herramientas[] = {
        {"ID_InsertarNuevo", "Insertar &Nuevo", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"ID_Guardar", "&Guardar", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"ID_Buscar", "Buscar", QKeySequence(Qt::CTRL | Qt::Key_F)},
        {"ID_Imprimir", "Im&primir", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"ID_Borrar", "Borrar", QKeySequence()},
        {"ID_Salir", "&Salir", QKeySequence()},
    };
    for (const auto& h : herramientas) {
        QAction* a = f.Herramienta(h.clave);
        ASSERT_NE(a, nullptr) << h.clave;
        EXPECT_EQ(a->text(), h.texto) << h.clave;
        EXPECT_FALSE(a->icon().isNull()) << h.clave;
        EXPECT_EQ(a->shortcut(), h.atajo) << h.clave;
    }

    f.Herramienta("ID_InsertarNuevo")->trigger();
    rellenar(f);
    ASSERT_TRUE(f.Herramienta("ID_Guardar")->isEnabled());
    f.formulario()->fpText1->setFocus();
    QTest::keyClick(f.formulario()->fpText1, Qt::Key_S, Qt::ControlModifier);
    EXPECT_NE(f.ci_expediente, 0);
    EXPECT_FALSE(f.Herramienta("ID_Guardar")->isEnabled());
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORN_INDUSTRIAS"), 1);
}

// The save question offers a third answer; Escape on it (as its close box) gives "Cancelar",
// which leaves the user where they were with the typed entry, whatever asked.
TEST_F(MarcoTest, EscapeOnTheSaveQuestionLeavesTheUserWhereTheyWere) {
    frmInscripcion f;
    f.show();
    ASSERT_TRUE(guardarNueva(f));
    Ui::frmInscripcion* u = f.formulario();
    usuario::PulsarPestana(u->vsIndexTab1, 1);
    usuario::Teclear(u->fpText1, "Cambio sin guardar");
    ASSERT_TRUE(f.Modificado());
    // The real question box, answered with the Escape key.
    struct Restaurar {
        std::unique_ptr<ui::UserInteraction> previa;
        ~Restaurar() { ui::setInteraction(std::move(previa)); }
    } restaurar{ui::setInteraction(std::make_unique<ui::QtUserInteraction>())};
    const std::vector<std::pair<const char*, std::function<void()>>> casos = {
        {"Escape", [&] { usuario::Escape(&f); }},
        {"close box", [&] { f.close(); }},
        {"list tab", [&] { usuario::PulsarPestana(u->vsIndexTab1, 0); }},
        {"Insertar Nuevo", [&] { usuario::PulsarHerramienta(&f, "ID_InsertarNuevo"); }},
        {"copia", [&] { usuario::PulsarHerramienta(&f, "id_copia"); }},
    };
    for (const auto& [nombre, accion] : casos) {
        ModalDriver driver;
        driver.expect([](QWidget* pregunta) { QTest::keyClick(pregunta, Qt::Key_Escape); }, ModalDriver::Finish::Leave);
        accion();
        ASSERT_FALSE(driver.failed()) << nombre << ": " << driver.failureText();
        ASSERT_EQ(driver.seen().size(), 1u) << nombre;
        EXPECT_TRUE(driver.seen()[0].labels.contains(kGuardarCambios)) << nombre;
        EXPECT_TRUE(driver.seen()[0].buttons.contains("&Cancelar")) << nombre;
        EXPECT_TRUE(f.isVisible()) << nombre;
        EXPECT_TRUE(f.Modificado()) << nombre;
        EXPECT_EQ(u->vsIndexTab1->currentIndex(), 1) << nombre;
        EXPECT_EQ(u->fpText1->text(), "Cambio sin guardar") << nombre;
        EXPECT_EQ(f.ci_expediente, 1) << nombre;
    }
    EXPECT_EQ(cx->query("SELECT T_NOMBRE FROM VORN_INDUSTRIAS").value(0).str(), "Conservas Ribera S.L.");
}

} // namespace
