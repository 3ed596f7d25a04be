/*
 * Tests the database password, backup and restore features against a real encrypted file in a
 * temporary application folder. The fixture creates that file on the default password with three
 * rows in PRUEBA; conClavePropia re-keys it, and the fake interaction and ModalDriver stand in for
 * every message and modal dialog. Opening goes through AbrirBaseDatos, which takes the password
 * from the in-memory keyring or prompts for it up to three times. Results are checked by counting
 * rows with the expected password and with the default one, and TearDown resets the globals the
 * code under test shares.
 */
#include "app/BaseDatos.h"
#include "app/Globales.h"
#include "app/clave/ClaveUsuario.h"
#include "app/clave/frmClaveBaseDatos.h"
#include "app/clave/CopiaSeguridad.h"
#include "data/Configuracion.h"
#include "export/GeneracionFicheros.h"
#include "platform/db/DatabaseFiles.h"
#include "platform/db/EngineErrors.h"
#include "platform/keyring/Keyring.h"
#include "platform/ui/testing/FakeUserInteraction.h"
#include "platform/ui/testing/GTestPrinters.h"
#include "platform/ui/testing/ModalDriver.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Kind = ui::FakeUserInteraction::Kind;
using ui::ModalDriver;

namespace {

// Twenty characters with no leading or trailing spaces, so it passes every rule of the change
// dialog.
const QString kPropia = QStringLiteral("propia de la empresa");
// The only message expected when the third wrong password ends the program.
const QString kFinPrograma = QStringLiteral("La contraseña de la base de datos no es correcta. El programa se cerrará.");

// SHA-256 of the whole file, to prove a refused restore left it byte for byte; a file that cannot
// be opened hashes as empty content.
QByteArray huella(const QString& ruta) {
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

int filas(db::Connection& cx) { return cx.queryNative("SELECT count(*) FROM PRUEBA").value(0).toInt32(); }

// Rows of the file with the password; -1 when the password does not open it.
int filas(const QString& ruta, const QString& clave) {
    // Any ErrorPrograma other than the wrong-password number fails the test but still yields -1.
    try {
        auto cx = db::Connection::open(ruta, clave);
        return filas(*cx);
    } catch (const ErrorPrograma& e) {
        EXPECT_EQ(e.numero, db::kWrongPassword);
        return -1;
    }
}

class ClaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The code under test may change the current folder, so the previous one is saved and
        // restored in TearDown.
        directorioPrevio = QDir::currentPath();
        EstablecerDirectorioAplicacion(app.path());
        // Starts true; the failed-password paths set it false, which some tests check.
        gMostrarPrincipal = true;
        bd = QDir(app.path()).filePath(QStringLiteral("Vorn.mdb"));
        auto cx = db::Connection::open(bd, ClavePorDefecto(), true);
        cx->executeNative("CREATE TABLE PRUEBA (ID INTEGER)");
        cx->executeNative("INSERT INTO PRUEBA VALUES (1), (2), (3)");
    }
    void TearDown() override {
        // The database is closed before the password and path globals are cleared, and before the
        // temporary folder is removed with the fixture.
        CerrarBaseDatos();
        EstablecerClaveBaseDatos({});
        gRutaBD.clear();
        gMostrarPrincipal = true;
        EstablecerDirectorioAplicacion({});
        QDir::setCurrent(directorioPrevio);
    }
    // Re-keys the file on disk, before any opening, so AbrirBaseDatos meets a file the default
    // password no longer opens.
    void conClavePropia() { db::changeKey(bd, ClavePorDefecto(), kPropia); }
    void abrirSinDialogos() {
        // A driver with no expected dialogs fails if any modal appears, so the open must succeed
        // silently.
        ModalDriver driver(3000);
        AbrirBaseDatos();
        ASSERT_FALSE(driver.failed()) << driver.failureText();
        ASSERT_TRUE(gBD);
    }

    QTemporaryDir app;
    QString bd, directorioPrevio;
    ui::ScopedFakeInteraction fake;
    keyring::ScopedMemoryKeyring llavero;
};

// Types a password into the start-up prompt and accepts it.
ModalDriver::Action teclear(const QString& clave) { return ModalDriver::setText(QStringLiteral("txtClave"), clave); }

} // namespace

TEST_F(ClaveTest, FileOnTheDefaultPasswordOpensAsAlwaysWithoutTheKeyring) {
    // With the keyring off, a file on the default password must still open without a prompt.
    llavero.store().available = false;
    abrirSinDialogos();
    EXPECT_EQ(ClaveBaseDatos(), ClavePorDefecto());
    EXPECT_TRUE(BaseDatosConClavePorDefecto());
}

TEST_F(ClaveTest, FileWithItsOwnPasswordOpensWithTheKeyringsWithoutAsking) {
    conClavePropia();
    // Stored under the account the program derives from the file path.
    llavero.store().secrets.insert(CuentaLlavero(bd), kPropia);
    abrirSinDialogos();
    EXPECT_EQ(ClaveBaseDatos(), kPropia);
    EXPECT_EQ(filas(*gBD), 3);
}

TEST_F(ClaveTest, WithoutKeyringThePasswordIsAskedAndThreeWrongOnesEndTheProgram) {
    conClavePropia();
    llavero.store().available = false;
    // One prompt per attempt; a fourth prompt would fail the driver.
    ModalDriver driver;
    driver.expect(teclear("mala 1")).expect(teclear("mala 2")).expect(teclear("mala 3"));
    AbrirBaseDatos();
    ASSERT_FALSE(driver.failed()) << driver.failureText();
    EXPECT_FALSE(gBD);
    EXPECT_FALSE(gMostrarPrincipal);
    EXPECT_EQ(fake->programMessages(), QStringList{kFinPrograma});
    ASSERT_EQ(driver.seen().size(), 3u);
    // The third prompt says in the singular that one attempt is left.
    EXPECT_TRUE(driver.seen()[2].labels.contains(QStringLiteral("La contraseña no es correcta. Queda 1 intento.")));
}

TEST_F(ClaveTest, ATypedPasswordOpensTheFileAndIsRememberedInTheKeyring) {
    conClavePropia();
    ModalDriver driver;
    // One wrong password, then the right one; the second prompt shows two attempts left.
    driver.expect(teclear("mala")).expect(teclear(kPropia));
    AbrirBaseDatos();
    ASSERT_FALSE(driver.failed()) << driver.failureText();
    ASSERT_TRUE(gBD);
    EXPECT_TRUE(gMostrarPrincipal);
    EXPECT_TRUE(driver.seen()[1].labels.contains(QStringLiteral("La contraseña no es correcta. Quedan 2 intentos.")));
    // A typed password that opens the file is saved in the keyring under the file's account.
    EXPECT_EQ(llavero.store().secrets.value(CuentaLlavero(bd)), kPropia);
    EXPECT_TRUE(fake->programMessages().isEmpty());
}

TEST_F(ClaveTest, CancellingThePromptAtStartUpEndsWithoutAMessage) {
    conClavePropia();
    ModalDriver driver;
    // An empty action with Reject closes the prompt as cancelled; ComprobarClaveInicio returns
    // false and shows nothing.
    driver.expect({}, ModalDriver::Finish::Reject);
    EXPECT_FALSE(ComprobarClaveInicio());
    ASSERT_FALSE(driver.failed()) << driver.failureText();
    EXPECT_TRUE(fake->programMessages().isEmpty());
}

TEST_F(ClaveTest, TheDialogRefusesEachUnfitPasswordWithItsMessage) {
    conClavePropia();
    llavero.store().secrets.insert(CuentaLlavero(bd), kPropia);
    abrirSinDialogos();
    // Each row breaks one rule and expects exactly that rule's message.
    const struct {
        const char* actual;
        const char* nueva;
        const char* repetida;
        const char* mensaje;
    } casos[] = {
        {"propia de la empresa", "corta", "corta", "La contraseña nueva debe tener al menos 8 caracteres."},
        {"propia de la empresa", "larga y buena", "larga y bueno", "Las dos contraseñas nuevas no coinciden."},
        {"propia de la empresa", " con espacio ", " con espacio ", "La contraseña nueva no puede empezar ni terminar con espacios."},
        {"propia de la empresa", "tornado42", "tornado42", "La contraseña nueva no puede ser la que traen todas las instalaciones del programa."},
        {"otra cosa", "larga y buena", "larga y buena", "La contraseña actual no es correcta."},
        {"propia de la empresa", "propia de la empresa", "propia de la empresa", "La contraseña nueva es igual a la actual."},
    };
    // One dialog serves all the cases: each refusal must leave it open and show exactly one
    // message.
    frmClaveBaseDatos f;
    f.show();
    for (const auto& c : casos) {
        // Cleared per case so each case sees only its own message.
        fake->clearRecords();
        f.findChild<QLineEdit*>("txtClaveActual")->setText(QString::fromUtf8(c.actual));
        f.findChild<QLineEdit*>("txtClaveNueva")->setText(QString::fromUtf8(c.nueva));
        f.findChild<QLineEdit*>("txtClaveRepetida")->setText(QString::fromUtf8(c.repetida));
        f.findChild<QPushButton*>("btnAceptar")->click();
        EXPECT_EQ(fake->programMessages(), QStringList{QString::fromUtf8(c.mensaje)}) << c.nueva;
        EXPECT_TRUE(f.isVisible()) << c.nueva;
    }
    // After all the refusals the file and the program's password are unchanged.
    EXPECT_EQ(filas(bd, kPropia), 3);
    EXPECT_EQ(ClaveBaseDatos(), kPropia);
}

// From the default password to one of its own: the file opens only with it, the keyring keeps
// it, and the program goes on with the file open, its file windows included.
TEST_F(ClaveTest, SettingAPasswordReencryptsTheOpenFileAndKeepsItOpen) {
    // Runs with a working keyring and without one; without it the confirmation also warns that the
    // password will be asked at start-up.
    for (const bool conLlavero : {true, false}) {
        SCOPED_TRACE(conLlavero);
        llavero.store().secrets.clear();
        llavero.store().available = conLlavero;
        abrirSinDialogos();
        frmClaveBaseDatos f;
        f.show();
        // On the default password the current-password field is not shown.
        EXPECT_FALSE(f.findChild<QLineEdit*>("txtClaveActual")->isVisible());
        f.findChild<QLineEdit*>("txtClaveNueva")->setText(kPropia);
        f.findChild<QLineEdit*>("txtClaveRepetida")->setText(kPropia);
        f.findChild<QPushButton*>("btnAceptar")->click();
        ASSERT_EQ(fake->programMessages().size(), 1);
        EXPECT_EQ(fake->programMessages()[0].contains(QStringLiteral("el programa la pedirá al arrancar")), !conLlavero);
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(filas(bd, kPropia), 3);
        // The default password must now be refused, so the file was re-encrypted and not only
        // remembered.
        EXPECT_EQ(filas(bd, ClavePorDefecto()), -1);
        EXPECT_EQ(llavero.store().secrets.contains(CuentaLlavero(bd)), conLlavero);
        ASSERT_TRUE(gBD);
        EXPECT_EQ(filas(*gBD), 3);
        // A separate connection from AbrirConexionFichero must also open, so the program's stored
        // password was updated.
        EXPECT_EQ(filas(*AbrirConexionFichero()), 3);

        // Back to the default for the next round.
        CerrarBaseDatos();
        // File and globals go back to the default so the next round starts like the first.
        db::changeKey(bd, kPropia, ClavePorDefecto());
        EstablecerClaveBaseDatos({});
        fake->clearRecords();
    }
}

TEST_F(ClaveTest, BackupIsADatedEncryptedCopyThatRestoresTheDatabase) {
    conClavePropia();
    llavero.store().secrets.insert(CuentaLlavero(bd), kPropia);
    abrirSinDialogos();
    QTemporaryDir copias;
    // With no automatic backup made yet, the menu asks before choosing the folder; Yes goes on.
    fake->expectQuestion(QStringLiteral("Todavía no se ha hecho ninguna copia de seguridad automática."), ui::Answer::Yes);
    fake->expectFolder(QStringLiteral("copia de seguridad"), copias.path());
    HacerCopiaSeguridadMenu();
    const QStringList hechas = QDir(copias.path()).entryList(QDir::Files);
    ASSERT_EQ(hechas.size(), 1);
    // Vorn_, the date as eight digits and the time as six, for example Vorn_20261214_093005.mdb.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Vorn_\\d{8}_\\d{6}\\.mdb$")).match(hechas[0]).hasMatch()) << hechas[0].toStdString();
    const QString copia = QDir(copias.path()).filePath(hechas[0]);
    // The copy keeps the file's own password and does not open with the default one.
    EXPECT_EQ(filas(copia, kPropia), 3);
    EXPECT_EQ(filas(copia, ClavePorDefecto()), -1);

    // A fourth row exists only in the live file, so its absence later shows the restore replaced
    // it.
    gBD->executeNative("INSERT INTO PRUEBA VALUES (4)");
    fake->clearRecords();
    fake->expectOpenFile(QStringLiteral("Copia de seguridad"), copia);
    fake->expectQuestion(QStringLiteral("¿Desea continuar?"), ui::Answer::Yes);
    RestaurarCopiaMenu();
    ASSERT_EQ(fake->programMessages().size(), 1);
    EXPECT_TRUE(fake->programMessages()[0].startsWith(QStringLiteral("Se ha restaurado la copia de seguridad.")));
    ASSERT_TRUE(gBD);
    EXPECT_EQ(filas(*gBD), 3);
    // The replaced file was kept first, with the row the backup did not have.
    const QStringList guardadas = QDir(app.path()).entryList({QStringLiteral("Vorn_*.mdb")}, QDir::Files);
    ASSERT_EQ(guardadas.size(), 1);
    // Four rows, so this is the file as it was before the restore, not the backup.
    EXPECT_EQ(filas(QDir(app.path()).filePath(guardadas[0]), kPropia), 4);
}

TEST_F(ClaveTest, RestoringADamagedOrUnreadableBackupChangesNothing) {
    abrirSinDialogos();
    QTemporaryDir copias;
    // A backup made by the program, then spoiled in a copy; the good copy itself is never restored
    // here.
    const QString buena = CopiaSeguridadBaseDatos(copias.path());
    const QString danada = QDir(copias.path()).filePath(QStringLiteral("danada.mdb"));
    ASSERT_TRUE(QFile::copy(buena, danada));
    {
        QFile f(danada);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Overwrites 200 bytes inside the copy, keeping its size, so its content no longer checks
        // out.
        f.seek(1024 + 40);
        f.write(QByteArray(200, '\x33'));
    }
    const QString texto = QDir(copias.path()).filePath(QStringLiteral("texto.mdb"));
    {
        QFile f(texto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A second case: a file that is not a database at all.
        f.write("no es una base de datos");
    }
    gBD->executeNative("INSERT INTO PRUEBA VALUES (4)");
    // Hashed after the extra row, so any restore that touched the file would change the hash.
    const QByteArray antes = huella(bd);
    for (const QString& copia : {danada, texto}) {
        fake->clearRecords();
        fake->expectOpenFile(QStringLiteral("Copia de seguridad"), copia);
        fake->expectQuestion(QStringLiteral("¿Desea continuar?"), ui::Answer::Yes);
        // Fails if an unexpected modal appears during a refused restore.
        ModalDriver driver(3000);
        RestaurarCopiaMenu();
        EXPECT_FALSE(driver.failed()) << driver.failureText();
        ASSERT_EQ(fake->programMessages().size(), 1) << copia.toStdString();
        EXPECT_TRUE(fake->programMessages()[0].contains(QStringLiteral("No se ha cambiado nada."))) << fake->programMessages()[0].toStdString();
        EXPECT_EQ(huella(bd), antes);
        ASSERT_TRUE(gBD);
        EXPECT_EQ(filas(*gBD), 4);
        // Neither a set-aside copy nor a *.restaurando file may remain after a refusal.
        EXPECT_TRUE(QDir(app.path()).entryList({QStringLiteral("Vorn_*"), QStringLiteral("*.restaurando")}).isEmpty());
    }
}

TEST_F(ClaveTest, AnsweringNoToTheRestoreQuestionChangesNothing) {
    abrirSinDialogos();
    QTemporaryDir copias;
    const QString copia = CopiaSeguridadBaseDatos(copias.path());
    gBD->executeNative("INSERT INTO PRUEBA VALUES (4)");
    fake->expectOpenFile(QStringLiteral("Copia de seguridad"), copia);
    // Answering No stops before any change and shows no further message.
    fake->expectQuestion(QStringLiteral("¿Desea continuar?"), ui::Answer::No);
    RestaurarCopiaMenu();
    EXPECT_EQ(filas(*gBD), 4);
    EXPECT_TRUE(fake->programMessages().isEmpty());
}

TEST_F(ClaveTest, TheBackupToolSaysWhenTheLastAutomaticBackupWasMade) {
    abrirSinDialogos();
    ASSERT_TRUE(QDir(app.path()).mkpath(QStringLiteral("copias")));
    // Empty files named like automatic backups; the newer name, 20261214_093005, appears in the
    // question as 14/12/2026 a las 9:30, with the hour unpadded and the seconds dropped.
    for (const char* nombre : {"copias/Vorn_20261213_180000.mdb", "copias/Vorn_20261214_093005.mdb"})
        QFile(QDir(app.path()).filePath(QString::fromLatin1(nombre))).open(QIODevice::WriteOnly);
    fake->expectQuestion(QStringLiteral("La última copia de seguridad automática se hizo el 14/12/2026 a las 9:30."),
                         ui::Answer::No);
    HacerCopiaSeguridadMenu();
    // Answering No makes no backup and shows nothing else.
    EXPECT_TRUE(fake->programMessages().isEmpty());
}

TEST_F(ClaveTest, RestoringWorksWithNoDatabaseOpen) {
    QTemporaryDir copias;
    QString copia;
    {
        auto cx = db::Connection::open(bd, ClavePorDefecto());
        // The backup comes from a direct connection while the program has no database open.
        copia = HacerCopiaSeguridad(*cx, ClavePorDefecto(), copias.path());
    }
    {
        QFile f(bd);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The live file is replaced with bytes that are not a database.
        f.write("dañada");
    }
    // The restore menu must work while gBD is null.
    ASSERT_FALSE(gBD);
    fake->expectOpenFile(QStringLiteral("Copia de seguridad"), copia);
    fake->expectQuestion(QStringLiteral("¿Desea continuar?"), ui::Answer::Yes);
    ModalDriver driver(3000);
    RestaurarCopiaMenu();
    EXPECT_FALSE(driver.failed()) << driver.failureText();
    ASSERT_EQ(fake->programMessages().size(), 1);
    EXPECT_TRUE(fake->programMessages()[0].startsWith(QStringLiteral("Se ha restaurado la copia de seguridad.")))
        << fake->programMessages()[0].toStdString();
    ASSERT_TRUE(gBD);
    EXPECT_EQ(filas(*gBD), 3);
    // The damaged file is set aside as Vorn_dañada_*.mdb with its bytes unchanged.
    const QStringList apartadas = QDir(app.path()).entryList({QStringLiteral("Vorn_dañada_*.mdb")}, QDir::Files);
    ASSERT_EQ(apartadas.size(), 1);
    QFile f(QDir(app.path()).filePath(apartadas[0]));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("dañada"));
}
