/*
 * Tests how the program finds and opens its database at start and closes it again, and how
 * DirectorioDeRuta cuts a path down to its folder. AbrirBaseDatos looks in the application folder.
 * A good file sets gBD, gDatos, gRutaBD and the current directory to that folder. A damaged file
 * leads to a recovery window, a file no known password opens leads to a password dialog, and a
 * missing file leads to a location dialog. Cancelling or leaving any of these clears
 * gMostrarPrincipal. Each test uses an empty temporary application folder, fakes user interaction
 * and the keyring, and drives the dialogs through ModalDriver steps.
 */
#include "app/BaseDatos.h"
#include "app/Globales.h"
#include "data/Configuracion.h"
#include "data/cClaseDatosDAO.h"
#include "platform/keyring/Keyring.h"
#include "platform/ui/testing/FakeUserInteraction.h"
#include "platform/ui/testing/GTestPrinters.h"
#include "platform/ui/testing/ModalDriver.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using Kind = ui::FakeUserInteraction::Kind;
using ui::ModalDriver;

namespace {

// Title of the file dialog opened by the location dialog's browse button; tests both answer it in
// the fake and check the recorded title.
const QString kTituloBuscar = QStringLiteral("Localizar ubicación de Base de Datos de Kev ");

// Paths are compared after resolving links, so the same folder reached by two spellings still
// counts as equal.
QString canonica(const QString& ruta) { return QFileInfo(ruta).canonicalFilePath(); }

// Creates a database at ruta holding one table, PRUEBA, so a test can check that the right file
// was opened. clave defaults to ClaveBaseDatos(), with which the file opens without any dialog.
void crearBD(const QString& ruta, const QString& clave = ClaveBaseDatos()) {
    auto cx = db::Connection::open(ruta, clave, true);
    cx->executeNative("CREATE TABLE PRUEBA (ID INTEGER)");
}

// Writes raw bytes, for files that are not databases; an ASSERT here ends only this helper, not
// the test.
void escribir(const QString& ruta, const QByteArray& contenido) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenido);
}

class BaseDatosTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved because opening a database changes the current directory.
        directorioPrevio = QDir::currentPath();
        EstablecerDirectorioAplicacion(app.path());
        // Starts true so a test can see a cancel turn it false.
        gMostrarPrincipal = true;
    }
    // Undoes every global a test may have set, so no test sees another's database, folder or
    // working directory.
    void TearDown() override {
        CerrarBaseDatos();
        gRutaBD.clear();
        gMostrarPrincipal = true;
        EstablecerDirectorioAplicacion({});
        QDir::setCurrent(directorioPrevio);
    }
    QString enApp(const char* nombre) const { return QDir(app.path()).filePath(QString::fromUtf8(nombre)); }

    QTemporaryDir app;
    QString directorioPrevio;
    ui::ScopedFakeInteraction fake;
    keyring::ScopedMemoryKeyring llavero;
};

} // namespace

// The path is cut at its last backslash or slash, whichever comes later. A trailing separator is
// removed alone ("C:\\Datos\\" gives "C:\\Datos"). No separator, or an empty path, gives "". A
// file at the root keeps the root: "/Vorn.mdb" gives "/".
TEST(DirectorioDeRuta, DropsTheLastComponentAtEitherSeparator) {
    const struct {
        const char* ruta;
        const char* esperado;
    } casos[] = {
        {"C:\\Datos\\Vorn.mdb", "C:\\Datos"},
        {"/home/ana/datos/Vorn.mdb", "/home/ana/datos"},
        {"C:\\Datos/sub\\copia.mdb", "C:\\Datos/sub"},
        {"C:\\Datos\\", "C:\\Datos"},
        {"\\\\servidor\\kev\\Vorn.mdb", "\\\\servidor\\kev"},
        {"Vorn.mdb", ""},
        {"", ""},
        {"/Vorn.mdb", "/"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(DirectorioDeRuta(QString::fromUtf8(c.ruta)), QString::fromUtf8(c.esperado)) << c.ruta;
}

TEST_F(BaseDatosTest, DatabaseBesideTheExecutableOpensWithoutAnyDialog) {
    crearBD(enApp("VORN.MDB")); // what the installation writes; the name matches in any case
    ModalDriver driver;         // no step: any dialog is a failure

    AbrirBaseDatos();

    EXPECT_FALSE(driver.failed()) << driver.failureText();
    ASSERT_TRUE(gBD);
    // The path keeps the case the file has on disk, VORN.MDB.
    EXPECT_EQ(gBD->path(), enApp("VORN.MDB"));
    EXPECT_TRUE(gBD->tableExists("PRUEBA"));
    // gRutaBD holds the folder, not the file.
    EXPECT_EQ(gRutaBD, app.path());
    EXPECT_EQ(canonica(QDir::currentPath()), canonica(app.path()));
    ASSERT_TRUE(gDatos);
    // gDatos uses the one connection in gBD rather than opening its own.
    EXPECT_EQ(gDatos->conexionCompartida(), gBD);
    EXPECT_EQ(gDatos->Directorio(), app.path());
    EXPECT_TRUE(fake->records().empty()) << "no beep, message or question";

    CerrarBaseDatos();
    EXPECT_FALSE(gBD);
    EXPECT_FALSE(gDatos);
    CerrarBaseDatos(); // nothing open: still fine
}

TEST_F(BaseDatosTest, ADamagedFileBeepsAndLeavingTheRecoveryWindowOpensNothing) {
    escribir(enApp("Vorn.mdb"), "Esto no es una base de datos.\n");
    ModalDriver driver;
    // The step clicks &Salir; with Leave, the window must close itself through that button.
    driver.expect(ModalDriver::click(QStringLiteral("&Salir")), ModalDriver::Finish::Leave);

    AbrirBaseDatos();

    EXPECT_FALSE(driver.failed()) << driver.failureText();
    ASSERT_EQ(driver.seen().size(), 1u);
    EXPECT_EQ(driver.seen()[0].windowTitle, "Base de datos dañada");
    EXPECT_FALSE(gBD);
    EXPECT_FALSE(gDatos);
    // A text file that is not a database gets one beep and the recovery window, with no message.
    EXPECT_EQ(fake->count(Kind::Beep), 1);
    EXPECT_EQ(fake->records().size(), 1u) << "nothing but the beep";
    EXPECT_FALSE(gMostrarPrincipal) << "the program ends";
}

// An encrypted file looks like noise: another password and a damaged file cannot be told apart,
// so both ask for the password. Cancelling leaves nothing open and no main window.
TEST_F(BaseDatosTest, FileNoKnownPasswordOpensIsAskedForAndCancellingOpensNothing) {
    const struct {
        const char* caso;
        std::function<void(const QString&)> preparar;
    } casos[] = {
        {"contraseña distinta", [](const QString& r) { crearBD(r, QStringLiteral("otra-clave")); }},
        {"fichero dañado", [](const QString& r) { escribir(r, QByteArray(4096, '\x5a')); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case starts from an absent file and a reset flag, because the previous case left
        // its own file and cleared gMostrarPrincipal.
        QFile::remove(enApp("Vorn.mdb"));
        c.preparar(enApp("Vorn.mdb"));
        gMostrarPrincipal = true;
        fake->clearRecords();
        ModalDriver driver;
        // An empty step with Reject: the driver just rejects the first dialog it sees.
        driver.expect({}, ModalDriver::Finish::Reject);

        AbrirBaseDatos();

        EXPECT_FALSE(driver.failed()) << driver.failureText();
        ASSERT_EQ(driver.seen().size(), 1u);
        EXPECT_EQ(driver.seen()[0].windowTitle, "Contraseña de la base de datos");
        EXPECT_FALSE(gBD);
        EXPECT_FALSE(gDatos);
        // Unlike the text file above, these cases get no beep and no recovery window.
        EXPECT_TRUE(fake->records().empty());
        EXPECT_FALSE(gMostrarPrincipal);
    }
}

TEST_F(BaseDatosTest, MissingDatabaseAsksWhereAndOpensVornMdbOfTheChosenFolder) {
    QTemporaryDir otra;
    crearBD(QDir(otra.path()).filePath("Vorn.mdb"));
    crearBD(QDir(otra.path()).filePath("copia.mdb"));
    const QString elegido = QDir(otra.path()).filePath("copia.mdb");
    // The fake file dialog answers with copia.mdb, not Vorn.mdb, to show that only the folder of
    // the choice counts.
    fake->expectOpenFile(kTituloBuscar, elegido);

    struct {
        QString titulo, marco, textoInicial, textoElegido;
        // The defaults are the opposite of the expected results, so if the step never runs the
        // checks below fail instead of passing.
        bool minimizar = true, maximizar = true, fijo = false;
    } visto;
    auto driver = std::make_unique<ModalDriver>();
    driver->expect(
        [&](QWidget* d) {
            visto.titulo = d->windowTitle();
            visto.marco = ModalDriver::find<QGroupBox>(d, "fraBaseDatos")->title();
            visto.minimizar = d->windowFlags().testFlag(Qt::WindowMinimizeButtonHint);
            visto.maximizar = d->windowFlags().testFlag(Qt::WindowMaximizeButtonHint);
            // Equal minimum and maximum sizes mean the window cannot be resized.
            visto.fijo = d->minimumSize() == d->maximumSize();
            auto* texto = ModalDriver::find<QLineEdit>(d, "txtBaseDatos");
            visto.textoInicial = texto->text();
            ModalDriver::click("btnExaminar")(d);
            visto.textoElegido = texto->text();
            ModalDriver::click("&Aceptar")(d);
        },
        ModalDriver::Finish::Leave); // only its own buttons may close it

    AbrirBaseDatos();

    ASSERT_FALSE(driver->failed()) << driver->failureText();
    // Released once its step has run, so only siguiente is alive for the second start below.
    driver.reset();
    EXPECT_EQ(visto.titulo, "Ubicación de la Base de Datos");
    EXPECT_EQ(visto.marco, "Base de Datos:");
    EXPECT_FALSE(visto.minimizar);
    EXPECT_FALSE(visto.maximizar);
    EXPECT_TRUE(visto.fijo);
    EXPECT_EQ(visto.textoInicial, app.path()) << "the folder that failed";
    EXPECT_EQ(visto.textoElegido, elegido);

    const auto elecciones = fake->recordsOf(Kind::OpenFile);
    ASSERT_EQ(elecciones.size(), 1u);
    EXPECT_EQ(elecciones[0].title, kTituloBuscar);
    // The file dialog opens in the folder the text box held.
    EXPECT_EQ(elecciones[0].startDir, app.path());
    ASSERT_EQ(elecciones[0].filters.size(), 1);
    EXPECT_TRUE(elecciones[0].filters[0].endsWith("(Vorn.mdb)")) << elecciones[0].filters[0].toStdString();
    // One beep, for the database missing from the application folder.
    EXPECT_EQ(fake->count(Kind::Beep), 1);
    EXPECT_TRUE(fake->programMessages().isEmpty());

    ASSERT_TRUE(gBD);
    EXPECT_EQ(gBD->path(), QDir(otra.path()).filePath("Vorn.mdb")) << "never the chosen copia.mdb";
    EXPECT_EQ(gRutaBD, otra.path());
    EXPECT_EQ(canonica(QDir::currentPath()), canonica(otra.path()));
    ASSERT_TRUE(gDatos);
    EXPECT_EQ(gDatos->conexionCompartida(), gBD);
    EXPECT_EQ(gDatos->Directorio(), otra.path());
    EXPECT_TRUE(gMostrarPrincipal);

    // The choice is not kept: the next start looks in the application folder again.
    CerrarBaseDatos();
    fake->clearRecords();
    QString textoSiguiente;
    ModalDriver siguiente;
    siguiente.expect(
        [&](QWidget* d) {
            textoSiguiente = ModalDriver::find<QLineEdit>(d, "txtBaseDatos")->text();
            ModalDriver::click("btnCancelar")(d);
        },
        ModalDriver::Finish::Leave);
    AbrirBaseDatos();
    EXPECT_FALSE(siguiente.failed()) << siguiente.failureText();
    EXPECT_EQ(textoSiguiente, app.path());
}

TEST_F(BaseDatosTest, AcceptingWhatIsNotAFileSaysSoAndStaysInTheDialog) {
    QTemporaryDir otra;
    crearBD(QDir(otra.path()).filePath("Vorn.mdb"));
    const struct {
        QString texto;
        QString mensaje;
    } casos[] = {
        {otra.path(), "No existe ese fichero"}, // a folder, even one that holds the database
        {QDir(otra.path()).filePath("nada.mdb"), "No existe ese fichero"},
        {"", "No existe ese fichero"},
        {"E:\\Datos\\Vorn.mdb", "La unidad E no está disponible"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        fake->clearRecords();
        gMostrarPrincipal = true;
        bool abiertoTrasAceptar = false;
        QString mensajeAlAceptar;
        ModalDriver driver;
        driver.expect(
            [&](QWidget* d) {
                // Accepting leaves the dialog visible and shows one message; Cancel then closes it
                // so that AbrirBaseDatos returns.
                ModalDriver::setText("txtBaseDatos", c.texto)(d);
                ModalDriver::click("btnAceptar")(d);
                abiertoTrasAceptar = d->isVisible();
                mensajeAlAceptar = fake->programMessages().join('|');
                ModalDriver::click("btnCancelar")(d);
            },
            ModalDriver::Finish::Leave);

        AbrirBaseDatos();

        EXPECT_FALSE(driver.failed()) << driver.failureText();
        EXPECT_TRUE(abiertoTrasAceptar);
        EXPECT_EQ(mensajeAlAceptar, c.mensaje);
        EXPECT_FALSE(gBD);
        EXPECT_FALSE(gMostrarPrincipal) << "then cancelled";
    }
}

TEST_F(BaseDatosTest, CancellingTheDialogMeansNoMainWindow) {
    for (const bool porTeclado : {false, true}) {
        SCOPED_TRACE(porTeclado ? "Escape" : "&Cancelar");
        gMostrarPrincipal = true;
        ModalDriver driver;
        driver.expect(
            [&](QWidget* d) {
                // Escape and the Cancel button must end the same way.
                if (porTeclado) QTest::keyClick(d, Qt::Key_Escape);
                else ModalDriver::click("&Cancelar")(d);
            },
            ModalDriver::Finish::Leave);

        AbrirBaseDatos();

        EXPECT_FALSE(driver.failed()) << driver.failureText();
        EXPECT_FALSE(gMostrarPrincipal);
        EXPECT_FALSE(gBD);
        // After a cancel, gDatos exists again with no connection behind it, and asking it for a
        // connection throws ErrorPrograma.
        ASSERT_TRUE(gDatos) << "recreated over the unopened database";
        EXPECT_THROW(gDatos->Conexion(), ErrorPrograma);
    }
}

TEST_F(BaseDatosTest, F4BrowsesButAltF4DoesNot) {
    fake->expectOpenFile(kTituloBuscar, QString()); // the user cancels the file dialog
    QString textoFinal;
    ModalDriver driver;
    driver.expect(
        [&](QWidget* d) {
            auto* texto = ModalDriver::find<QLineEdit>(d, "txtBaseDatos");
            // Alt+F4 is sent first: had it opened the file dialog, two OpenFile records would be
            // counted instead of one.
            QTest::keyClick(texto, Qt::Key_F4, Qt::AltModifier);
            QTest::keyClick(texto, Qt::Key_F4);
            textoFinal = texto->text();
            ModalDriver::click("btnCancelar")(d);
        },
        ModalDriver::Finish::Leave);

    AbrirBaseDatos();

    EXPECT_FALSE(driver.failed()) << driver.failureText();
    EXPECT_EQ(fake->count(Kind::OpenFile), 1);
    EXPECT_EQ(textoFinal, app.path()) << "a cancelled choice leaves the text as it was";
}

// A chosen file whose folder has no "Vorn.mdb" asks again; the folder chosen the second time is
// the one the shared objects point at.
TEST_F(BaseDatosTest, AskingAgainKeepsTheFolderFinallyChosen) {
    QTemporaryDir sinBase, conBase;
    // One byte is enough: the file exists, so Aceptar passes the existence check, but its folder
    // has no Vorn.mdb.
    escribir(QDir(sinBase.path()).filePath("copia.mdb"), "x");
    crearBD(QDir(conBase.path()).filePath("Vorn.mdb"));
    QString textoSegundo;
    ModalDriver driver;
    // The first dialog accepts copia.mdb in the folder without a database; the dialog closes and
    // the program asks again.
    driver.expect(ModalDriver::sequence({ModalDriver::setText("txtBaseDatos", QDir(sinBase.path()).filePath("copia.mdb")),
                                         ModalDriver::click("btnAceptar")}),
                  ModalDriver::Finish::Leave);
    driver.expect(
        [&](QWidget* d) {
            // The second dialog starts from the folder that just failed, sinBase.
            textoSegundo = ModalDriver::find<QLineEdit>(d, "txtBaseDatos")->text();
            ModalDriver::setText("txtBaseDatos", QDir(conBase.path()).filePath("Vorn.mdb"))(d);
            ModalDriver::click("btnAceptar")(d);
        },
        ModalDriver::Finish::Leave);

    AbrirBaseDatos();

    EXPECT_FALSE(driver.failed()) << driver.failureText();
    EXPECT_EQ(textoSegundo, sinBase.path());
    // Two beeps: one for the application folder and one for sinBase.
    EXPECT_EQ(fake->count(Kind::Beep), 2);
    ASSERT_TRUE(gBD);
    EXPECT_EQ(gBD->path(), QDir(conBase.path()).filePath("Vorn.mdb"));
    EXPECT_EQ(gRutaBD, conBase.path());
    ASSERT_TRUE(gDatos);
    EXPECT_EQ(gDatos->Directorio(), conBase.path());
    EXPECT_EQ(gDatos->conexionCompartida(), gBD);
    EXPECT_TRUE(gMostrarPrincipal);
}
