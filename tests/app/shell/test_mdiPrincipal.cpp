/*
 * Tests the main frame window: its caption, icon, menu bar and central background, which command
 * each menu entry runs, what those commands open, how exiting unloads the program's windows, and
 * the order in which help files are tried. Each test gets a new frame shown over an empty
 * temporary application folder. A fake interaction layer records beeps, messages, file choices and
 * external opens instead of showing them. Commands are looked up in the ComandosMenu table by each
 * action's object name, so a test can swap table entries to watch dispatch. ModalDriver scripts
 * answer the modal windows that some commands show.
 */
#include "app/BaseDatos.h"
#include "data/cClaseDatosDAO.h"
#include "app/ComandosMenu.h"
#include "common/FormulariosCargados.h"
#include "app/Globales.h"
#include "app/shell/FondoPrincipal.h"
#include "app/shell/mdiPrincipal.h"
#include "platform/ui/testing/FakeUserInteraction.h"
#include "platform/ui/testing/GTestPrinters.h"
#include "platform/ui/testing/ModalDriver.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>
#include <QApplication>

#include <gtest/gtest.h>

using Kind = ui::FakeUserInteraction::Kind;

namespace {

class PrincipalTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the frame is built, so commands that look for files in the application
        // folder, such as the help, look in this empty temporary one.
        EstablecerDirectorioAplicacion(app.path());
        principal = new mdiPrincipal();
        principal->show();
    }
    void TearDown() override {
        // principal is a QPointer, so if a test let the frame delete itself it reads null here and
        // the delete does nothing; loaded forms are then unloaded and the folder cleared, so the
        // next test starts with nothing registered.
        delete principal.data();
        DescargarFormularios();
        EstablecerDirectorioAplicacion({});
    }

    // Every tool of the menu bar, in menu order.
    QList<QAction*> herramientas() const {
        // Flattens the menus depth first: a submenu entry is descended into and not listed itself,
        // so the result holds only the entries a user can click, in the order they appear.
        QList<QAction*> lista;
        // Declared as std::function rather than auto so the lambda can call itself by name.
        std::function<void(QMenu*)> recorrer = [&](QMenu* menu) {
            for (QAction* a : menu->actions()) {
                if (a->menu()) recorrer(a->menu());
                else lista << a;
            }
        };
        for (QAction* titulo : principal->menuBar()->actions()) recorrer(titulo->menu());
        return lista;
    }

    QTemporaryDir app;
    QPointer<mdiPrincipal> principal;
    ui::ScopedFakeInteraction fake;
};

// A program window that notes when it is unloaded and whether the frame was still there.
class Ventana : public QWidget {
public:
    // descargas is borrowed, so the list must outlive the window; the tests get this by declaring
    // the list first.
    Ventana(QString nombre, QStringList* descargas) : nombre_(std::move(nombre)), descargas_(descargas) {}

protected:
    void closeEvent(QCloseEvent* e) override {
        // The frame is looked up when the close arrives, so the note records whether the frame was
        // still visible at the moment this window was unloaded.
        const mdiPrincipal* marco = mdiPrincipal::actual();
        descargas_->append(nombre_ + (marco && marco->isVisible() ? " (marco abierto)" : " (marco cerrado)"));
        e->accept();
    }

private:
    QString nombre_;
    QStringList* descargas_;
};

} // namespace

TEST_F(PrincipalTest, FrameHasItsCaptionIconAndOnlyTheMenuBar) {
    EXPECT_EQ(principal->windowTitle(), "Tesmora de Valdorien");
    EXPECT_FALSE(principal->windowIcon().isNull());
    EXPECT_EQ(principal->menuBar()->objectName(), "Menu");
    EXPECT_NE(qobject_cast<FondoPrincipal*>(principal->centralWidget()), nullptr);
    // The frame itself counts as a loaded form.
    EXPECT_TRUE(FormularioCargado(principal));
}

TEST_F(PrincipalTest, MenuBarHasEveryCaptionAndKeyInOrder) {
    QStringList visto;
    // Builds a transcript with top titles flush left, each submenu title in brackets with its
    // entries indented two more spaces, and each leaf as "caption = object name". One comparison
    // then checks captions, access keys, nesting, order and command keys together.
    std::function<void(QMenu*, const QString&)> recorrer = [&](QMenu* menu, const QString& sangria) {
        for (QAction* a : menu->actions()) {
            if (a->menu()) {
                visto << sangria + "[" + a->text() + "]";
                recorrer(a->menu(), sangria + "  ");
            } else {
                visto << sangria + a->text() + " = " + a->objectName();
            }
        }
    };
    for (QAction* titulo : principal->menuBar()->actions()) {
        visto << titulo->text();
        recorrer(titulo->menu(), "  ");
    }

    // Compared as exact text, with spaces and accents included.
    const QStringList esperado = {
        "&Gestión",
        "  &Comunicación = ID_Comunicacion",
        "  &Solicitud = ID_Inscripcion",
        "  &Ficha Declaración = ID_Declaracion",
        "  Declaración &Anual = ID_DeclaracionAnual",
        "  [Declaracion Existencias Bodegas ]",
        "    Propietarios Productores = ID_Propietarios_Productores",
        "    Propietarios Almacenistas = ID_Propietarios_Almacenistas",
        "    Bodegas = ID_Bodegas",
        "    Declaración Existencias = ID_Declaraciones",
        "  [Declaración Producción de Mosto y Vino]",
        "    Productores = ID_Productores",
        "    Proveedores = ID_Proveedores",
        "    Bodegas = ID_Bodegas_Pro",
        "    Justificantes de Compra-Venta (Anexos IV) = ID_justificante",
        "    Declaración de Producción (Anexos II y III) = ID_Declaracion_Pro",
        "Generar &Fichero",
        "  Comunicación = ID_FicheroComunicacion",
        "  &Declaración = ID_FicheroDeclaracion",
        "  Declaración &Anual = ID_DeclaraciónAnual",
        "  Declaración Existencias Bodegas = ID_FicheroExistencias",
        "  Declaración Producción de Mosto y Vino = ID_FicheroProduccion",
        "&Herramientas",
        "  &Importar actualización de datos básicos = ID_Importardatosmaestros",
        "  Contraseña de la base de datos… = ID_ClaveBaseDatos",
        "  Copia de seguridad… = ID_CopiaSeguridad",
        "  Restaurar copia… = ID_RestaurarCopia",
        "&Ayuda",
        "  &Contenido = ID_Contenido",
        "  &Acerca de ... = ID_Acercade",
        "&Salir",
        "  &Salir = ID_Salir",
    };
    EXPECT_EQ(visto, esperado);
}

TEST_F(PrincipalTest, EveryToolRunsTheCommandOfItsOwnKey) {
    const QList<QAction*> lista = herramientas();
    // 25 is the leaf count of the transcript above: 13 under the first title, then 5, 4, 2 and 1
    // under the others.
    ASSERT_EQ(lista.size(), 25);
    QStringList ejecutados, claves;
    std::vector<std::pair<QString, ComandosMenu::Accion>> previas;
    for (QAction* a : lista) {
        const QString clave = a->objectName();
        claves << clave;
        // Registrar installs a recorder for the key and returns the command it replaced, which is
        // kept so it can be put back.
        previas.emplace_back(clave, ComandosMenu::Registrar(clave, [&ejecutados, clave] { ejecutados << clave; }));
    }
    // Triggering in menu order means ejecutados must equal claves exactly, so a key run by the
    // wrong action, twice or not at all shows up as a difference.
    for (QAction* a : lista) a->trigger();
    for (auto& [clave, accion] : previas) {
        EXPECT_TRUE(accion) << "no command under " << clave.toStdString();
        // The originals must be restored before the test ends, because each recorder holds a
        // reference to the local list ejecutados.
        ComandosMenu::Registrar(clave, accion);
    }
    EXPECT_EQ(ejecutados, claves);

    // Titles and keys that are not in the table do nothing.
    principal->Menu_ToolClick("&Gestión");
    // A key that differs only in case from one in the table counts as absent: no message, dialog
    // or other interaction is recorded.
    principal->Menu_ToolClick("ID_DECLARACIONANUAL");
    EXPECT_TRUE(fake->records().empty());
}

TEST_F(PrincipalTest, CommandsOpenTheirFormsWithTheDocumentedSettings) {
    // The owners and wineries forms are built: over an unopened database they say so instead of
    // opening (tests/forms/wine checks each opens with its kind).
    for (const char* clave : {"ID_Propietarios_Productores", "ID_Propietarios_Almacenistas", "ID_Productores",
                              "ID_Proveedores", "ID_Bodegas", "ID_Bodegas_Pro", "ID_justificante"}) {
        // Cleared for each key, so each check sees only what that one trigger produced.
        fake->clearRecords();
        principal->Herramienta(clave)->trigger();
        EXPECT_EQ(fake->programMessages(),
                  QStringList{"No hay ninguna base de datos abierta. Cierre el programa y vuelva a abrirlo indicando "
                              "la ubicación de la base de datos."})
            << clave;
    }
    fake->clearRecords();

    // A data form over an unopened database says so instead of opening.
    principal->Herramienta("ID_Inscripcion")->trigger();
    EXPECT_EQ(fake->programMessages(), QStringList{"No hay ninguna base de datos abierta. Cierre el programa y "
                                                   "vuelva a abrirlo indicando la ubicación de la base de datos."});
}

TEST_F(PrincipalTest, BuiltCommandsOpenTheirWindowOverTheOpenDatabase) {
    // Saved because opening the database moves the current directory to its folder; it is restored
    // at the end.
    const QString directorioPrevio = QDir::currentPath();
    // This fixture opens no database, so the template database is copied into the temporary folder
    // under the name the program looks for.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VORN_APP_DIR "/VORN_NEW.MDB"), QDir(app.path()).filePath("Vorn.mdb")));
    // Makes the copy writable by its owner, whatever permissions it took from the source.
    QFile::setPermissions(QDir(app.path()).filePath("Vorn.mdb"), QFile::ReadOwner | QFile::WriteOwner);
    AbrirBaseDatos(app.path());
    ASSERT_TRUE(gDatos);
    const struct {
        const char* clave;
        const char* ventana;
        const char* titulo;
    } comandos[] = {
        {"ID_Inscripcion", "frmInscripcion", "Solicitud"},
        {"ID_Comunicacion", "frmComunicaciones", "Comunicaciones"},
        {"ID_Declaracion", "frmDeclaracion", "Declaración"},
        {"ID_DeclaracionAnual", "frmAnual", "Declaración Anual de Actividad"},
        {"ID_Acercade", "frmAcercaDe", "Vorn.-  Tesmora."},
    };
    for (const auto& c : comandos) {
        // Each command gets a fresh driver with one step that rejects the first modal window it
        // sees, so each command must show exactly one window, recorded with its object name and
        // title.
        ui::ModalDriver driver;
        driver.expect({}, ui::ModalDriver::Finish::Reject);
        principal->Herramienta(c.clave)->trigger();
        ASSERT_FALSE(driver.failed()) << c.clave << ": " << driver.failureText();
        ASSERT_EQ(driver.seen().size(), 1u) << c.clave;
        EXPECT_EQ(driver.seen()[0].objectName, c.ventana) << c.clave;
        EXPECT_EQ(driver.seen()[0].windowTitle, c.titulo) << c.clave;
    }
    // With no update archive beside the program, the import window starts by asking for one;
    // cancelled, it closes by itself.
    fake->expectOpenFile("Seleccione el fichero de actualización.", {});
    principal->Herramienta("ID_Importardatosmaestros")->trigger();
    EXPECT_EQ(fake->count(Kind::OpenFile), 1);
    // No modal window is left open, so the import window closed itself after the cancelled choice.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(fake->programMessages().isEmpty()) << fake->programMessages().join("\n").toStdString();
    CerrarBaseDatos();
    QDir::setCurrent(directorioPrevio);
}

TEST_F(PrincipalTest, SalirUnloadsTheLoadedWindowsNewestFirstThenTheFrame) {
    QStringList descargas;
    Ventana a("A", &descargas), b("B", &descargas);
    // Registered A then B, so B is the newer window.
    RegistrarFormulario(&a);
    RegistrarFormulario(&b);
    // With this set, the check on principal below shows that the frame object still exists right
    // after Salir and has only been hidden.
    principal->setAttribute(Qt::WA_DeleteOnClose);

    principal->Herramienta("ID_Salir")->trigger();

    // Both notes say the frame was still open: windows are unloaded newest first while the frame
    // is visible, and only then is the frame hidden.
    EXPECT_EQ(descargas, (QStringList{"B (marco abierto)", "A (marco abierto)"}));
    EXPECT_FALSE(FormularioCargado(&a));
    EXPECT_FALSE(FormularioCargado(&b));
    ASSERT_TRUE(principal);
    EXPECT_FALSE(principal->isVisible());
}

TEST_F(PrincipalTest, ContenidoOpensTheHelpOfTheApplicationFolder) {
    // Creates an empty file, since only its existence matters to the help lookup.
    auto crear = [&](const char* nombre) {
        QFile f(QDir(app.path()).filePath(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    const QString html = QDir(app.path()).filePath("Vorn.html");
    const QString chm = QDir(app.path()).filePath("Vorn.chm");
    crear("Vorn.html");

    principal->Herramienta("ID_Contenido")->trigger();
    ASSERT_EQ(fake->recordsOf(Kind::OpenWithProgram).size(), 1u);
    EXPECT_EQ(fake->recordsOf(Kind::OpenWithProgram)[0].path, html);

    // The compiled help comes first when there is one; if nothing opens it, the page is tried.
    crear("Vorn.chm");
    fake->clearRecords();
    principal->Herramienta("ID_Contenido")->trigger();
    ASSERT_EQ(fake->recordsOf(Kind::OpenWithProgram).size(), 1u);
    EXPECT_EQ(fake->recordsOf(Kind::OpenWithProgram)[0].path, chm);

    fake->clearRecords();
    // From here every open attempt reports failure, so each candidate is tried in turn, the
    // compiled help and then the page, followed by one message.
    fake->setOpenWithProgramResult(false);
    principal->Herramienta("ID_Contenido")->trigger();
    const auto intentos = fake->recordsOf(Kind::OpenWithProgram);
    ASSERT_EQ(intentos.size(), 2u);
    EXPECT_EQ(intentos[0].path, chm);
    EXPECT_EQ(intentos[1].path, html);
    ASSERT_EQ(fake->programMessages().size(), 1);
    EXPECT_TRUE(fake->programMessages()[0].startsWith("No se ha podido abrir la ayuda"));
    // The guide, when installed, comes before the single page.
    QFile::remove(chm);
    ASSERT_TRUE(QDir(app.path()).mkpath("ayuda"));
    crear("ayuda/index.html");
    fake->clearRecords();
    // Success is restored, so only the first candidate of the new set is tried.
    fake->setOpenWithProgramResult(true);
    principal->Herramienta("ID_Contenido")->trigger();
    ASSERT_EQ(fake->recordsOf(Kind::OpenWithProgram).size(), 1u);
    EXPECT_EQ(fake->recordsOf(Kind::OpenWithProgram)[0].path, QDir(app.path()).filePath("ayuda/index.html"));
}
