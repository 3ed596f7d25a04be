#include "app/BaseDatos.h"
#include "common/FormulariosCargados.h"
#include "app/Globales.h"
#include "app/shell/InstanciaUnica.h"
#include "app/shell/Main.h"
#include "app/shell/mdiPrincipal.h"
#include "data/Configuracion.h"
#include "data/cClaseDatosDAO.h"
#include "platform/keyring/Keyring.h"
#include "platform/ui/testing/FakeUserInteraction.h"
#include "platform/ui/testing/GTestPrinters.h"
#include "platform/ui/testing/ModalDriver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Kind = ui::FakeUserInteraction::Kind;
using ui::ModalDriver;

namespace {

const QString kResolucion = QStringLiteral("La resolución mínima de la pantalla debe ser 800 x 600 pixels");

QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

void escribir(const QString& ruta, const QByteArray& contenido) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenido);
}

// Each test is a fresh installation: the application folder holds what the build ships.
class MainTest : public ::testing::Test {
protected:
    void SetUp() override {
        directorioPrevio = QDir::currentPath();
        EstablecerDirectorioAplicacion(app.path());
        fuentePrevia = EstablecerFuentePantalla([this] { return pantalla; });
        ASSERT_TRUE(QFile::copy(QStringLiteral(VORN_APP_DIR "/VORN_NEW.MDB"), ruta("VORN_NEW.MDB")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VORN_APP_DIR "/VERSION.TXT"), ruta("VERSION.TXT")));
        marca = leer(ruta("VERSION.TXT"));
        ASSERT_FALSE(marca.trimmed().isEmpty()) << "the build's marker asks for the first installation";
    }
    void TearDown() override {
        delete mdiPrincipal::actual();
        DescargarFormularios();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CerrarBaseDatos();
        InstanciaUnica::Liberar();
        EstablecerFuentePantalla(fuentePrevia);
        EstablecerDirectorioAplicacion({});
        QDir::setCurrent(directorioPrevio);
        gMostrarPrincipal = true;
    }
    QString ruta(const char* nombre) const { return QDir(app.path()).filePath(QString::fromUtf8(nombre)); }
    bool principalVisible() const { return mdiPrincipal::actual() && mdiPrincipal::actual()->isVisible(); }
    // Nothing of the installation was touched and nothing was opened.
    void esperarNadaHecho() {
        EXPECT_FALSE(principalVisible());
        EXPECT_FALSE(gBD);
        EXPECT_FALSE(QFile::exists(ruta("VORN.MDB")));
        EXPECT_EQ(leer(ruta("VERSION.TXT")), marca);
    }

    QTemporaryDir app;
    QRect pantalla{0, 0, 1024, 768};
    QByteArray marca;
    QString directorioPrevio;
    FuentePantalla fuentePrevia;
    ui::ScopedFakeInteraction fake;
    keyring::ScopedMemoryKeyring llavero;
};

} // namespace

TEST(PantallaSuficiente, AtLeast800By600) {
    const struct {
        QRect pantalla;
        bool cabe;
    } casos[] = {
        {QRect(0, 0, 800, 600), true},   {QRect(0, 0, 799, 600), false}, {QRect(0, 0, 800, 599), false},
        {QRect(0, 0, 1920, 1080), true}, {QRect(1920, 0, 800, 600), true}, {QRect(), false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(PantallaSuficiente(c.pantalla), c.cabe) << c.pantalla.width() << "x" << c.pantalla.height();
}

TEST_F(MainTest, FirstStartOnAn800By600ScreenInstallsTheDatabaseAndShowsTheMainWindow) {
    pantalla = QRect(0, 0, 800, 600);
    ModalDriver driver; // no dialog may appear

    Main();

    EXPECT_FALSE(driver.failed()) << driver.failureText();
    EXPECT_TRUE(fake->records().empty()) << fake->records().front().text.toStdString();
    ASSERT_TRUE(principalVisible());
    EXPECT_TRUE(mdiPrincipal::actual()->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(mdiPrincipal::actual()->windowTitle(), "Tesmora de Valdorien");
    EXPECT_TRUE(QFile::exists(ruta("VORN.MDB")));
    EXPECT_TRUE(leer(ruta("VERSION.TXT")).trimmed().isEmpty()) << "installation done";
    ASSERT_TRUE(gBD);
    EXPECT_EQ(gBD->path(), RutaFichero(app.path(), "Vorn.mdb"));
    EXPECT_TRUE(gBD->tableExists("VORN_REGISTROS"));
    EXPECT_EQ(QFileInfo(QDir::currentPath()).canonicalFilePath(), QFileInfo(app.path()).canonicalFilePath());
    ASSERT_TRUE(gDatos);
    EXPECT_EQ(gDatos->Directorio(), app.path());
}

TEST_F(MainTest, ScreenBelow800By600EndsBeforeAnythingIsOpened) {
    for (const QRect& pequena : {QRect(0, 0, 799, 600), QRect(0, 0, 800, 599)}) {
        SCOPED_TRACE(QString("%1x%2").arg(pequena.width()).arg(pequena.height()).toStdString());
        pantalla = pequena;
        fake->clearRecords();

        Main();

        EXPECT_EQ(fake->programMessages(), QStringList{kResolucion});
        EXPECT_EQ(fake->records().size(), 1u);
        esperarNadaHecho();
    }
}

TEST_F(MainTest, StaleLockIsRemovedFirstButEngineFilesAndOtherFoldersAreKept) {
    QTemporaryDir otra;
    for (const char* nombre : {"Vorn.ldb", "VORN.LDB", "Vorn.mdb-journal", "Vorn.ldb.bak"})
        escribir(ruta(nombre), "x");
    escribir(QDir(otra.path()).filePath("Vorn.ldb"), "x");
    pantalla = QRect(0, 0, 640, 480); // start-up stops at the screen check, after the clean-up

    Main();

    EXPECT_FALSE(QFile::exists(ruta("Vorn.ldb")));
    EXPECT_FALSE(QFile::exists(ruta("VORN.LDB")));
    EXPECT_TRUE(QFile::exists(ruta("Vorn.mdb-journal")));
    EXPECT_TRUE(QFile::exists(ruta("Vorn.ldb.bak")));
    EXPECT_TRUE(QFile::exists(QDir(otra.path()).filePath("Vorn.ldb")));
    EXPECT_EQ(fake->programMessages(), QStringList{kResolucion});
}

TEST_F(MainTest, SecondCopyEndsSilentlyAndLeavesTheFirstUntouched) {
    QProcess primera;
    primera.start(QStringLiteral(AYUDANTE_INSTANCIA), {app.path()});
    ASSERT_TRUE(primera.waitForStarted());
    ASSERT_TRUE(primera.waitForReadyRead(10000));
    ASSERT_EQ(primera.readLine().trimmed(), "tomada");

    Main();

    EXPECT_TRUE(fake->records().empty()) << "no message, no beep";
    esperarNadaHecho();
    EXPECT_EQ(primera.state(), QProcess::Running);
    {
        QProcess otra; // the first copy still holds the instance
        otra.start(QStringLiteral(AYUDANTE_INSTANCIA), {app.path()});
        ASSERT_TRUE(otra.waitForReadyRead(10000));
        EXPECT_EQ(otra.readLine().trimmed(), "ocupada");
        otra.closeWriteChannel();
        otra.waitForFinished();
    }

    // Once the first copy has ended, a new start goes all the way.
    primera.closeWriteChannel();
    ASSERT_TRUE(primera.waitForFinished(10000));
    Main();
    EXPECT_TRUE(principalVisible());
    EXPECT_TRUE(gBD);
}

TEST_F(MainTest, FailedUpgradeEndsAfterItsOwnMessage) {
    QFile::remove(ruta("VERSION.TXT"));
    marca = "<no existe>";

    Main();

    EXPECT_EQ(fake->programMessages(),
              QStringList{"Se ha detectado un posible error en la instalación de la aplicación."});
    esperarNadaHecho();
}

TEST_F(MainTest, UnexpectedErrorsEndStartUpWithTheirNumberExceptUnloadedObject) {
    const struct {
        const char* caso;
        std::function<void()> preparar;
        QString mensaje; // empty: silent
    } casos[] = {
        {"copia imposible",
         [&] {
             QFile::remove(ruta("VORN_NEW.MDB"));
             QDir(app.path()).mkdir("VORN_NEW.MDB");
         },
         "Fallo número: 75, No se puede copiar "},
        {"error de la plataforma",
         [] { EstablecerFuentePantalla([]() -> QRect { throw ErrorPrograma(13, "x", "No coinciden los tipos"); }); },
         "Fallo número: 13, No coinciden los tipos"},
        {"objeto descargado",
         [] { EstablecerFuentePantalla([]() -> QRect { throw ErrorPrograma(364, "x", "Objeto descargado"); }); },
         ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        fake->clearRecords();
        c.preparar();

        Main();

        const QStringList mensajes = fake->programMessages();
        if (c.mensaje.isEmpty()) {
            EXPECT_TRUE(fake->records().empty());
        } else {
            ASSERT_EQ(mensajes.size(), 1);
            EXPECT_TRUE(mensajes[0].startsWith(c.mensaje)) << mensajes[0].toStdString();
        }
        EXPECT_FALSE(principalVisible());
        EXPECT_FALSE(gBD);
    }
}

TEST_F(MainTest, MissingDatabaseThenCancelledDialogEndsWithoutMainWindow) {
    escribir(ruta("VERSION.TXT"), ""); // no upgrade pending, and no database either
    ModalDriver driver;
    driver.expect(ModalDriver::click("&Cancelar"), ModalDriver::Finish::Leave);

    Main();

    EXPECT_FALSE(driver.failed()) << driver.failureText();
    ASSERT_EQ(driver.seen().size(), 1u);
    EXPECT_EQ(driver.seen()[0].windowTitle, "Ubicación de la Base de Datos");
    EXPECT_EQ(fake->count(Kind::Beep), 1);
    EXPECT_FALSE(gMostrarPrincipal);
    EXPECT_FALSE(principalVisible());
    EXPECT_FALSE(gBD);
}

TEST_F(MainTest, UnreadableDatabaseStillShowsTheMainWindowOverNothing) {
    escribir(ruta("VERSION.TXT"), "");
    // Not a database at all; a file no known password opens is asked for instead.
    escribir(ruta("Vorn.mdb"), "Esto no es una base de datos.\n");
    ModalDriver driver;

    Main();

    EXPECT_FALSE(driver.failed()) << driver.failureText();
    EXPECT_EQ(fake->count(Kind::Beep), 1);
    EXPECT_EQ(fake->records().size(), 1u) << "no message";
    EXPECT_FALSE(gBD);
    EXPECT_TRUE(principalVisible());
}
