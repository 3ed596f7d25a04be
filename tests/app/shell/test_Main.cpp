/*
 * Runs the program's start-up, Main, in a fresh application folder holding the build's
 * VORN_NEW.MDB and VERSION.TXT, with a settable screen rectangle, fake messages and a ModalDriver
 * for each dialog. The tests cover the screen-size check, the removal of stale lock files, the
 * single-instance rule via the helper process, the installation step driven by VERSION.TXT, error
 * reporting, the password prompt and the start-up exit status. RecuperacionTest adds a filled
 * working file and damages it in three ways to drive the recovery window. The last tests check
 * daily automatic backups, their file modes and the settings that turn them off or move them. Main
 * leaves the main window, database and instance lock behind, so tests calling it more than once
 * release them between rounds.
 */
#include "app/BaseDatos.h"
#include "common/FormulariosCargados.h"
#include "app/Globales.h"
#include "app/shell/InstanciaUnica.h"
#include "app/shell/Main.h"
#include "app/shell/mdiPrincipal.h"
#include "app/clave/CopiaSeguridad.h"
#include "app/clave/CopiasAutomaticas.h"
#include "platform/db/DatabaseFiles.h"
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
#include <QLineEdit>
#include <QListWidget>
#include <QSettings>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <gtest/gtest.h>

using Kind = ui::FakeUserInteraction::Kind;
using ui::ModalDriver;

namespace {

// The only message expected when the screen is too small.
const QString kResolucion = QStringLiteral("La resolución mínima de la pantalla debe ser 800 x 600 pixels");

// A missing file reads as a fixed marker rather than failing, so comparisons also cover absence.
QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

// An ASSERT here only returns from this helper; the calling test goes on.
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
        // Main reads the screen through this source; the lambda reads the pantalla member at each
        // call, so a test changes the screen by assigning it.
        fuentePrevia = EstablecerFuentePantalla([this] { return pantalla; });
        // Copies the shipped template database and version marker into the test's folder.
        ASSERT_TRUE(QFile::copy(QStringLiteral(VORN_APP_DIR "/VORN_NEW.MDB"), ruta("VORN_NEW.MDB")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VORN_APP_DIR "/VERSION.TXT"), ruta("VERSION.TXT")));
        marca = leer(ruta("VERSION.TXT"));
        // A non-empty marker means installation is pending; tests that want none write it empty.
        ASSERT_FALSE(marca.trimmed().isEmpty()) << "the build's marker asks for the first installation";
    }
    void TearDown() override {
        // The main window goes first, then forms are unloaded and their deferred deletes run, all
        // before the database they use is closed.
        delete mdiPrincipal::actual();
        DescargarFormularios();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CerrarBaseDatos();
        // Releases the instance so the next Main call can take it.
        InstanciaUnica::Liberar();
        EstablecerFuentePantalla(fuentePrevia);
        EstablecerDirectorioAplicacion({});
        QDir::setCurrent(directorioPrevio);
        gMostrarPrincipal = true;
    }
    QString ruta(const char* nombre) const { return QDir(app.path()).filePath(QString::fromUtf8(nombre)); }
    // actual() is null when start-up stopped before building the main window.
    bool principalVisible() const { return mdiPrincipal::actual() && mdiPrincipal::actual()->isVisible(); }
    // Nothing of the installation was touched and nothing was opened.
    void esperarNadaHecho() {
        EXPECT_FALSE(principalVisible());
        EXPECT_FALSE(gBD);
        // VORN.MDB appears only once installation has run.
        EXPECT_FALSE(QFile::exists(ruta("VORN.MDB")));
        EXPECT_EQ(leer(ruta("VERSION.TXT")), marca);
    }

    QTemporaryDir app;
    // 1024x768 passes the screen check unless a test changes it.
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
    // Only the size decides: an exact 800x600 rectangle offset onto a second screen fits, and a
    // null rectangle does not.
    for (const auto& c : casos)
        EXPECT_EQ(PantallaSuficiente(c.pantalla), c.cabe) << c.pantalla.width() << "x" << c.pantalla.height();
}

TEST_F(MainTest, FirstStartOnAn800By600ScreenInstallsTheDatabaseAndShowsTheMainWindow) {
    pantalla = QRect(0, 0, 800, 600);
    ModalDriver driver; // no dialog may appear

    Main();

    EXPECT_FALSE(driver.failed()) << driver.failureText();
    // Nothing at all may be recorded: no message, question or beep.
    EXPECT_TRUE(fake->records().empty()) << fake->records().front().text.toStdString();
    ASSERT_TRUE(principalVisible());
    EXPECT_TRUE(mdiPrincipal::actual()->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(mdiPrincipal::actual()->windowTitle(), "Tesmora de Valdorien");
    EXPECT_TRUE(QFile::exists(ruta("VORN.MDB")));
    // The marker is emptied once installation has finished.
    EXPECT_TRUE(leer(ruta("VERSION.TXT")).trimmed().isEmpty()) << "installation done";
    ASSERT_TRUE(gBD);
    EXPECT_EQ(gBD->path(), RutaFichero(app.path(), "Vorn.mdb"));
    EXPECT_TRUE(gBD->tableExists("VORN_REGISTROS"));
    // Start-up also makes the application folder the current one.
    EXPECT_EQ(QFileInfo(QDir::currentPath()).canonicalFilePath(), QFileInfo(app.path()).canonicalFilePath());
    ASSERT_TRUE(gDatos);
    EXPECT_EQ(gDatos->Directorio(), app.path());
}

TEST_F(MainTest, ScreenBelow800By600EndsBeforeAnythingIsOpened) {
    // Each dimension one pixel short is enough to stop start-up.
    for (const QRect& pequena : {QRect(0, 0, 799, 600), QRect(0, 0, 800, 599)}) {
        SCOPED_TRACE(QString("%1x%2").arg(pequena.width()).arg(pequena.height()).toStdString());
        pantalla = pequena;
        fake->clearRecords();

        Main();

        EXPECT_EQ(fake->programMessages(), QStringList{kResolucion});
        // Only that message: no beep or other record.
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

    // The lock name is removed in both spellings.
    EXPECT_FALSE(QFile::exists(ruta("Vorn.ldb")));
    EXPECT_FALSE(QFile::exists(ruta("VORN.LDB")));
    // Only exact lock names go: files sharing the stem and a lock in another folder stay.
    EXPECT_TRUE(QFile::exists(ruta("Vorn.mdb-journal")));
    EXPECT_TRUE(QFile::exists(ruta("Vorn.ldb.bak")));
    EXPECT_TRUE(QFile::exists(QDir(otra.path()).filePath("Vorn.ldb")));
    EXPECT_EQ(fake->programMessages(), QStringList{kResolucion});
}

TEST_F(MainTest, SecondCopyEndsSilentlyAndLeavesTheFirstUntouched) {
    QProcess primera;
    // The helper prints tomada once it holds this folder's instance, then waits until its input
    // closes.
    primera.start(QStringLiteral(AYUDANTE_INSTANCIA), {app.path()});
    ASSERT_TRUE(primera.waitForStarted());
    ASSERT_TRUE(primera.waitForReadyRead(10000));
    ASSERT_EQ(primera.readLine().trimmed(), "tomada");

    // With the instance held by the helper, Main must stop without touching anything.
    Main();

    EXPECT_TRUE(fake->records().empty()) << "no message, no beep";
    esperarNadaHecho();
    EXPECT_EQ(primera.state(), QProcess::Running);
    {
        QProcess otra; // the first copy still holds the instance
        otra.start(QStringLiteral(AYUDANTE_INSTANCIA), {app.path()});
        ASSERT_TRUE(otra.waitForReadyRead(10000));
        EXPECT_EQ(otra.readLine().trimmed(), "ocupada");
        // Closing its input ends the helper's read loop, so it exits.
        otra.closeWriteChannel();
        otra.waitForFinished();
    }

    // Once the first copy has ended, a new start goes all the way.
    primera.closeWriteChannel();
    // The helper's exit releases the instance for the next Main.
    ASSERT_TRUE(primera.waitForFinished(10000));
    Main();
    EXPECT_TRUE(principalVisible());
    EXPECT_TRUE(gBD);
}

TEST_F(MainTest, FailedUpgradeEndsAfterItsOwnMessage) {
    // With VERSION.TXT gone, start-up reports a faulty installation; the expected marker is
    // updated so esperarNadaHecho checks the file stays absent.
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
             // A folder in place of the template makes the installation's copy fail.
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
    // The cases run in turn on one fixture; the replaced screen source is put back in TearDown
    // from fuentePrevia.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        fake->clearRecords();
        c.preparar();

        Main();

        const QStringList mensajes = fake->programMessages();
        // An empty expected message means start-up must end with nothing recorded at all.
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
    // The only dialog expected is the database location one, answered with Cancelar.
    driver.expect(ModalDriver::click("&Cancelar"), ModalDriver::Finish::Leave);

    Main();

    EXPECT_FALSE(driver.failed()) << driver.failureText();
    ASSERT_EQ(driver.seen().size(), 1u);
    EXPECT_EQ(driver.seen()[0].windowTitle, "Ubicación de la Base de Datos");
    // Exactly one beep is recorded.
    EXPECT_EQ(fake->count(Kind::Beep), 1);
    EXPECT_FALSE(gMostrarPrincipal);
    EXPECT_FALSE(principalVisible());
    EXPECT_FALSE(gBD);
}

namespace {

// Permission bits of the file, or -1 when stat fails, to compare with octal modes such as 0600.
int modo(const QString& ruta) {
    struct stat st {};
    return ::stat(QFile::encodeName(ruta).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// The path of the only matching file; empty when none or several match, so callers can assert a
// single match.
QString unico(const QString& carpeta, const QString& patron) {
    const QStringList hallados = QDir(carpeta).entryList({patron}, QDir::Files);
    return hallados.size() == 1 ? QDir(carpeta).filePath(hallados[0]) : QString();
}

// The three ways a working file turns out damaged.
enum class Dano { NoEsBaseDatos, Cortada, PaginaEstropeada };

} // namespace

// A working file with `filas` rows in PRUEBA, on the default password, and no upgrade pending.
class RecuperacionTest : public MainTest {
protected:
    void SetUp() override {
        MainTest::SetUp();
        // Empty marker: no installation step, so Main goes straight to the file written here.
        escribir(ruta("VERSION.TXT"), "");
        auto cx = db::Connection::open(ruta("Vorn.mdb"), ClavePorDefecto(), true);
        cx->executeNative("CREATE TABLE PRUEBA (ID INTEGER, TX TEXT)");
        // 400 rows of 200-character text make the file span many pages, so halving it or spoiling
        // a page hits stored rows.
        for (int i = 0; i < 400; ++i)
            cx->executeNative("INSERT INTO PRUEBA VALUES (?, ?)", {Valor(int32_t(i)), Valor(QString(200, QLatin1Char('x')))});
    }
    // A backup of the file as it is now, taken `dias` days ago, in the automatic backups' folder.
    QString copiaDeHaceDias(int dias) {
        const QString carpeta = ruta("copias");
        QDir().mkpath(carpeta);
        auto cx = db::Connection::open(ruta("Vorn.mdb"), ClavePorDefecto());
        // The name is built from the given date, so the copy looks as if made that many days ago.
        const QString copia = RutaCopiaSeguridad(carpeta, QDateTime::currentDateTime().addDays(-dias));
        db::backupDatabase(*cx, copia, ClavePorDefecto());
        return copia;
    }
    void danar(Dano dano) {
        QFile f(ruta("Vorn.mdb"));
        switch (dano) {
        case Dano::NoEsBaseDatos:
            escribir(ruta("Vorn.mdb"), "Esto no es una base de datos.\n");
            break;
        case Dano::Cortada:
            ASSERT_TRUE(f.resize(f.size() / 2 + 300));
            break;
        case Dano::PaginaEstropeada:
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.seek(2 * 1024 + 100); // a page of rows every check reads
            f.write(QByteArray(64, '\x5a'));
            break;
        }
    }
};

TEST_F(RecuperacionTest, ADamagedFileOffersTheRecoveryWindowAndLeavingItEndsWithStatus1) {
    // Two backups; the newer one must be listed first.
    copiaDeHaceDias(3);
    const QString reciente = copiaDeHaceDias(1);
    for (const Dano dano : {Dano::NoEsBaseDatos, Dano::Cortada, Dano::PaginaEstropeada}) {
        SCOPED_TRACE(int(dano));
        danar(dano);
        // Snapshot of the damaged bytes, to prove leaving the window touches nothing.
        const QByteArray danada = leer(ruta("Vorn.mdb"));
        QStringList ofrecidas;
        ModalDriver driver;
        driver.expect(
            [&](QWidget* w) {
                auto* lista = ModalDriver::find<QListWidget>(w, QStringLiteral("lstCopias"));
                // Collects the backup path stored in each list item, then leaves with btnSalir.
                for (int i = 0; i < lista->count(); ++i) ofrecidas << lista->item(i)->data(Qt::UserRole).toString();
                QTest::mouseClick(ModalDriver::find<QPushButton>(w, QStringLiteral("btnSalir")), Qt::LeftButton);
            },
            ModalDriver::Finish::Leave);

        Main();

        EXPECT_FALSE(driver.failed()) << driver.failureText();
        ASSERT_EQ(driver.seen().size(), 1u);
        EXPECT_EQ(driver.seen()[0].windowTitle, "Base de datos dañada");
        EXPECT_TRUE(driver.seen()[0].labels.join('\n').contains(QDir::toNativeSeparators(ruta("Vorn.mdb"))));
        ASSERT_EQ(ofrecidas.size(), 2);
        EXPECT_EQ(ofrecidas[0], reciente) << "the newest first";
        EXPECT_FALSE(principalVisible());
        EXPECT_FALSE(gBD);
        EXPECT_EQ(EstadoSalidaInicio(), 1);
        EXPECT_EQ(leer(ruta("Vorn.mdb")), danada) << "left as it was";
        CerrarBaseDatos();
        InstanciaUnica::Liberar();
        // The database and instance are released first; then a backup makes the file whole again
        // for the next kind of damage.
        escribir(ruta("Vorn.mdb"), leer(reciente)); // whole again for the next kind of damage
    }
}

TEST_F(RecuperacionTest, RestoringTheNewestBackupKeepsTheDamagedFileAsideAndOpensTheMainWindow) {
    const QString copia = copiaDeHaceDias(1);
    {
        auto cx = db::Connection::open(ruta("Vorn.mdb"), ClavePorDefecto());
        cx->executeNative("DELETE FROM PRUEBA WHERE ID >= 100"); // the backup has more rows
    }
    danar(Dano::PaginaEstropeada);
    const QByteArray danada = leer(ruta("Vorn.mdb"));
    ModalDriver driver;
    driver.expect(ModalDriver::click(QStringLiteral("&Restaurar la copia elegida")), ModalDriver::Finish::Leave);

    Main();

    EXPECT_FALSE(driver.failed()) << driver.failureText();
    ASSERT_EQ(fake->programMessages().size(), 1);
    EXPECT_TRUE(fake->programMessages()[0].startsWith(QStringLiteral("Se ha restaurado la copia de seguridad")))
        << fake->programMessages()[0].toStdString();
    ASSERT_TRUE(principalVisible());
    ASSERT_TRUE(gBD);
    // 400 rows: the backup, taken before the delete, replaced the damaged file.
    EXPECT_EQ(gBD->queryNative("SELECT count(*) FROM PRUEBA").value(0).toInt32(), 400);
    EXPECT_EQ(EstadoSalidaInicio(), 0);
    const QString apartada = unico(app.path(), QStringLiteral("Vorn_dañada_*.mdb"));
    ASSERT_FALSE(apartada.isEmpty());
    EXPECT_EQ(leer(apartada), danada) << "kept byte for byte";
    EXPECT_TRUE(fake->programMessages()[0].contains(QDir::toNativeSeparators(apartada)));
    // Both the restored file and the set-aside damaged one are readable by their owner only.
    EXPECT_EQ(modo(ruta("Vorn.mdb")), 0600);
    EXPECT_EQ(modo(apartada), 0600);
}

TEST_F(RecuperacionTest, WithoutBackupsTheUserStartsWithAnEmptyDatabaseOrAnotherFile) {
    const QString otra = QDir(app.path()).filePath(QStringLiteral("otra.mdb"));
    {
        auto cx = db::Connection::open(ruta("Vorn.mdb"), ClavePorDefecto());
        db::backupDatabase(*cx, otra, ClavePorDefecto());
    }
    const QString texto = QDir(app.path()).filePath(QStringLiteral("texto.mdb"));
    escribir(texto, "tampoco es una base de datos");
    danar(Dano::NoEsBaseDatos);
    // The first round picks files, the second starts empty; the file is damaged again after each
    // round.
    for (const bool vacia : {false, true}) {
        SCOPED_TRACE(vacia);
        fake->clearRecords();
        ModalDriver driver;
        driver.expect(
            [&](QWidget* w) {
                if (vacia) {
                    QTest::mouseClick(ModalDriver::find<QPushButton>(w, QStringLiteral("btnVacia")), Qt::LeftButton);
                    return;
                }
                // With no backups in the folder the list offers nothing to restore.
                EXPECT_FALSE(ModalDriver::find<QPushButton>(w, QStringLiteral("btnRestaurar"))->isEnabled());
                // A file that is not sound is refused and the window stays for the next choice.
                fake->expectOpenFile(QStringLiteral("restaura"), texto);
                QTest::mouseClick(ModalDriver::find<QPushButton>(w, QStringLiteral("btnOtroFichero")), Qt::LeftButton);
                if (!w->isVisible()) throw std::runtime_error("the window closed on a file that is not sound");
                fake->expectOpenFile(QStringLiteral("restaura"), otra);
                QTest::mouseClick(ModalDriver::find<QPushButton>(w, QStringLiteral("btnOtroFichero")), Qt::LeftButton);
            },
            ModalDriver::Finish::Leave);

        Main();

        EXPECT_FALSE(driver.failed()) << driver.failureText();
        ASSERT_TRUE(gBD);
        if (vacia) {
            // An empty database has the program's tables but none of the old data.
            EXPECT_TRUE(gBD->tableExists("VORN_REGISTROS"));
            EXPECT_FALSE(gBD->tableExists("PRUEBA"));
        } else {
            const QStringList mensajes = fake->programMessages();
            // Two messages: the refusal of the unsound file, then the restore of the sound one.
            ASSERT_EQ(mensajes.size(), 2);
            EXPECT_TRUE(mensajes[0].contains(QStringLiteral("No se ha cambiado nada."))) << mensajes[0].toStdString();
            EXPECT_EQ(gBD->queryNative("SELECT count(*) FROM PRUEBA").value(0).toInt32(), 400);
        }
        EXPECT_TRUE(principalVisible());
        delete mdiPrincipal::actual();
        CerrarBaseDatos();
        InstanciaUnica::Liberar();
        danar(Dano::NoEsBaseDatos);
    }
    // Each round set its damaged file aside under its own name.
    EXPECT_EQ(QDir(app.path()).entryList({QStringLiteral("Vorn_dañada_*.mdb")}).size(), 2) << "each damaged file kept";
}

TEST_F(MainTest, NoDatabaseOpenedEndsWithStatus1) {
    escribir(ruta("VERSION.TXT"), "");
    ASSERT_TRUE(QFile::copy(ruta("VORN_NEW.MDB"), ruta("Vorn.mdb")));
    // With its own password and an empty keyring the file can only be opened through the prompt.
    db::changeKey(ruta("Vorn.mdb"), ClavePorDefecto(), QStringLiteral("propia de la empresa"));
    const struct {
        const char* como;
        std::function<void(ModalDriver&)> preparar;
    } casos[] = {
        {"cancel at the prompt", [](ModalDriver& d) { d.expect({}, ModalDriver::Finish::Reject); }},
        {"three wrong passwords",
         [](ModalDriver& d) {
             // Each wrong password is typed into the field and accepted, once per prompt.
             for (const char* mala : {"mala 1", "mala 2", "mala 3"})
                 d.expect(ModalDriver::sequence({[mala](QWidget* w) {
                              QTest::keyClicks(ModalDriver::find<QLineEdit>(w, QStringLiteral("txtClave")),
                                               QString::fromLatin1(mala));
                          },
                                                 ModalDriver::click(QStringLiteral("btnAceptar"))}),
                          ModalDriver::Finish::Leave);
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.como);
        ModalDriver driver;
        c.preparar(driver);
        Main();
        EXPECT_FALSE(driver.failed()) << driver.failureText();
        EXPECT_FALSE(principalVisible());
        // Both ways of not opening the database end start-up with status 1.
        EXPECT_EQ(EstadoSalidaInicio(), 1);
        CerrarBaseDatos();
        InstanciaUnica::Liberar();
        // Clears the program's remembered password before the next case.
        EstablecerClaveBaseDatos({});
    }
}

TEST_F(MainTest, TheFirstStartOfEachDayBacksTheDatabaseUpPrivately) {
    QDateTime ahora(QDate(2026, 12, 14), QTime(9, 30, 5));
    // Start-up's backup clock is replaced so copy names are known; the previous clock is restored
    // after the loop.
    const RelojCopias previo = EstablecerRelojCopias([&] { return ahora; });
    // A umask of 022 would leave new files readable by others, so the 0600 and 0700 checks show
    // the modes are set explicitly.
    const mode_t mascara = ::umask(022);
    // Two starts on the same day and one on the next: only the first start of each day copies,
    // giving two files.
    for (const int dia : {0, 0, 1}) {
        ahora = ahora.addDays(dia);
        Main();
        ASSERT_TRUE(principalVisible());
        EXPECT_TRUE(fake->programMessages().isEmpty()) << fake->programMessages().join('\n').toStdString();
        delete mdiPrincipal::actual();
        CerrarBaseDatos();
        InstanciaUnica::Liberar();
    }
    ::umask(mascara);
    EstablecerRelojCopias(previo);
    EXPECT_EQ(QDir(ruta("copias")).entryList(QDir::Files),
              (QStringList{"Vorn_20261214_093005.mdb", "Vorn_20261215_093005.mdb"}));
    EXPECT_EQ(modo(ruta("copias")), 0700);
    EXPECT_EQ(modo(ruta("copias/Vorn_20261215_093005.mdb")), 0600);
    EXPECT_EQ(modo(ruta("VORN.MDB")), 0600) << "installed from the installation's file";
}

TEST_F(MainTest, TheSettingsTurnTheAutomaticBackupOffOrMoveIt) {
    // The settings store read by start-up; cleared before each case and at the end.
    QSettings ajustes(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tesmora"), QStringLiteral("Tesmora"));
    QTemporaryDir otra;
    const struct {
        const char* caso;
        QString automaticas, carpeta, hecha; // where the backup lands; empty: none
    } casos[] = {
        {"desactivadas", "0", {}, {}},
        {"en otra carpeta", {}, otra.path(), otra.path()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ajustes.clear();
        // Automaticas set to 0 turns the copies off; Carpeta sends them elsewhere.
        if (!c.automaticas.isEmpty()) ajustes.setValue(QStringLiteral("CopiasSeguridad/Automaticas"), c.automaticas);
        if (!c.carpeta.isEmpty()) ajustes.setValue(QStringLiteral("CopiasSeguridad/Carpeta"), c.carpeta);
        ajustes.sync();
        Main();
        ASSERT_TRUE(principalVisible());
        // In both cases the default copias folder is not created.
        EXPECT_FALSE(QFileInfo::exists(ruta("copias"))) << "the default folder stays untouched";
        if (!c.hecha.isEmpty()) {
            EXPECT_EQ(QDir(c.hecha).entryList({QStringLiteral("Vorn_*.mdb")}, QDir::Files).size(), 1);
        }
        delete mdiPrincipal::actual();
        CerrarBaseDatos();
        InstanciaUnica::Liberar();
    }
    ajustes.clear();
    ajustes.sync();
}
