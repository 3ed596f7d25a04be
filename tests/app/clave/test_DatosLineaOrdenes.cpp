/*
 * Tests the command-line entry of vorn. Each run passes the arguments through LeerLineaOrdenes and
 * EjecutarPeticion and captures the output and error streams. The runs work on a temporary folder
 * holding Vorn.mdb, which has the default password and two rows in PRUEBA. A ScopedMemoryKeyring
 * held by the fixture supplies the keyring. The cases cover where the password is looked up, its
 * refusal as an argument, the backup and restore commands, the first installation from
 * VORN_NEW.MDB, and the result codes 0, 1 and 2 and the file modes each command leaves.
 */
#include "app/clave/ClaveUsuario.h"
#include "app/clave/DatosLineaOrdenes.h"
#include "data/Configuracion.h"
#include "data/cClaseDatosDAO.h"
#include "ordenes/Ordenes.h"
#include "platform/db/DatabaseFiles.h"
#include "platform/keyring/Keyring.h"
#include "app/shell/InstanciaUnica.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const QString kPropia = QStringLiteral("propia de la empresa");

class DatosLineaOrdenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clearing VORN_CLAVE keeps the runner's own environment from supplying a password.
        qunsetenv("VORN_CLAVE");
        bd = QDir(dir.path()).filePath(QStringLiteral("Vorn.mdb"));
        auto cx = db::Connection::open(bd, ClavePorDefecto(), true);
        cx->executeNative("CREATE TABLE PRUEBA (ID INTEGER)");
        cx->executeNative("INSERT INTO PRUEBA VALUES (1), (2)");
    }
    void TearDown() override { qunsetenv("VORN_CLAVE"); }

    // Runs "vorn ARGS..." and keeps what it printed.
    int vorn(QStringList args) { return vornSin(args << QStringLiteral("--base-datos") << dir.path()); }
    // The same, without naming the database folder.
    int vornSin(QStringList args) {
        // The streams are emptied for each run, so checks see only the last command's text. "vorn"
        // is put in front as the program's name.
        salida.clear();
        errores.clear();
        QTextStream s(&salida), e(&errores);
        args.prepend(QStringLiteral("vorn"));
        return EjecutarPeticion(LeerLineaOrdenes(args), s, e);
    }

    QTemporaryDir dir, copias;
    QString bd, salida, errores;
    keyring::ScopedMemoryKeyring llavero;
};

} // namespace

// Where the commands find the password of a file with its own: the keyring, VORN_CLAVE, or the
// first line of standard input with --clave-stdin; the default one still opens an unchanged file.
TEST_F(DatosLineaOrdenesTest, PasswordIsFoundInEachPlaceOrTheOpenIsRefused) {
    // Each row sets whether the file has its own password and what the keyring, VORN_CLAVE and
    // standard input hold. It also sets whether --clave-stdin is given and whether the open must
    // succeed. In the "entrada" row the keyring and environment are wrong, yet standard input
    // still opens the file.
    const struct {
        const char* caso;
        bool propia;
        const char* llavero;
        const char* entorno;
        bool desdeEntrada;
        const char* entrada;
        bool abre;
    } casos[] = {
        {"por defecto, nada más", false, nullptr, nullptr, false, nullptr, true},
        {"llavero", true, "propia de la empresa", nullptr, false, nullptr, true},
        {"VORN_CLAVE", true, nullptr, "propia de la empresa", false, nullptr, true},
        {"entrada", true, "vieja", "errónea", true, "propia de la empresa", true},
        {"entrada sin --clave-stdin", true, nullptr, nullptr, false, "propia de la empresa", false},
        {"todas erróneas", true, "vieja", "errónea", true, "otra", false},
        {"ninguna", true, nullptr, nullptr, false, nullptr, false},
    };
    // Every row starts with the file keyed with kPropia. A row with propia false switches back to
    // the default key, and the last line of the loop puts kPropia back.
    db::changeKey(bd, ClavePorDefecto(), kPropia);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (!c.propia) db::changeKey(bd, kPropia, ClavePorDefecto());
        llavero.store().secrets.clear();
        // The keyring entry is stored under the account that CuentaLlavero gives for the file.
        if (c.llavero) llavero.store().secrets.insert(CuentaLlavero(bd), QString::fromUtf8(c.llavero));
        if (c.entorno) qputenv("VORN_CLAVE", c.entorno);
        else qunsetenv("VORN_CLAVE");
        ClaveOrden clave;
        clave.desdeEntrada = c.desdeEntrada;
        int lecturas = 0;
        // Reads are counted so the check after the try can require standard input to be read
        // exactly once when --clave-stdin is given and the file has its own password, and never
        // otherwise.
        clave.leerEntrada = [&] {
            ++lecturas;
            return QString::fromUtf8(c.entrada ? c.entrada : "");
        };
        try {
            // While datos lives, gDatos is open. After the scope, gDatos must be null and
            // ClaveBaseDatos back to the default.
            DatosLineaOrdenes datos(dir.path(), clave);
            EXPECT_TRUE(c.abre);
            EXPECT_EQ(gDatos->LeerLista(QStringLiteral("SELECT * FROM PRUEBA")).RecordCount(), 2);
            EXPECT_EQ(ClaveBaseDatos(), c.propia ? kPropia : ClavePorDefecto());
        } catch (const ErrorPrograma& e) {
            EXPECT_FALSE(c.abre) << e.descripcion.toStdString();
            EXPECT_TRUE(e.descripcion.contains(QStringLiteral("VORN_CLAVE"))) << e.descripcion.toStdString();
        }
        EXPECT_EQ(lecturas, c.desdeEntrada && c.propia ? 1 : 0);
        EXPECT_FALSE(gDatos);
        EXPECT_EQ(ClaveBaseDatos(), ClavePorDefecto());
        if (!c.propia) db::changeKey(bd, ClavePorDefecto(), kPropia);
    }
}

// Both the "--clave X" and "--clave=X" forms give code 2 for every command listed, with the
// refusal at the start of the errors and nothing on the output.
TEST_F(DatosLineaOrdenesTest, APasswordAsAnArgumentIsRefusedByEveryCommand) {
    for (const char* orden : {"generar", "imprimir", "copia-seguridad", "restaurar"}) {
        for (const QStringList& clave : {QStringList{"--clave", "secreta"}, QStringList{"--clave=secreta"}}) {
            EXPECT_EQ(vorn(QStringList{QString::fromLatin1(orden)} + clave), 2) << orden;
            EXPECT_TRUE(errores.startsWith(QStringLiteral("La contraseña no se admite como argumento"))) << errores.toStdString();
            EXPECT_TRUE(salida.isEmpty());
        }
    }
}

// With no password source, the file with its own password cannot be opened: the result is 1 and
// the target folder stays empty. With VORN_CLAVE set, the output is the copy's path, and the copy
// opens with kPropia and not with the default.
TEST_F(DatosLineaOrdenesTest, CopiaSeguridadWritesADatedCopyWithTheSamePassword) {
    db::changeKey(bd, ClavePorDefecto(), kPropia);
    EXPECT_EQ(vorn({"copia-seguridad", copias.path()}), 1);
    EXPECT_TRUE(errores.contains(QStringLiteral("no es correcta o no se ha indicado")));
    EXPECT_TRUE(QDir(copias.path()).isEmpty());

    qputenv("VORN_CLAVE", kPropia.toUtf8());
    ASSERT_EQ(vorn({"copia-seguridad", copias.path()}), 0) << errores.toStdString();
    const QString copia = salida.trimmed();
    EXPECT_TRUE(copia.startsWith(QDir::toNativeSeparators(copias.path())));
    EXPECT_NO_THROW(db::checkDatabase(copia, kPropia));
    EXPECT_THROW(db::checkDatabase(copia, ClavePorDefecto()), ErrorPrograma);

    // A missing target folder gives 1; no folder argument gives 2.
    EXPECT_EQ(vorn({"copia-seguridad", QDir(copias.path()).filePath("no-existe")}), 1);
    EXPECT_TRUE(errores.startsWith(QStringLiteral("No se encuentra la carpeta"))) << errores.toStdString();
    EXPECT_EQ(vorn({"copia-seguridad"}), 2);
}

namespace {

// Returns the permission bits, for example 0600, or -1 when stat fails.
int modo(const QString& ruta) {
    struct stat st {};
    return ::stat(QFile::encodeName(ruta).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

QByteArray contenido(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An ASSERT failing inside this void helper ends only the helper, not the calling test.
void escribir(const QString& ruta, const QByteArray& texto) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto);
}

} // namespace

TEST_F(DatosLineaOrdenesTest, RestaurarPutsASoundBackupInPlaceOfADamagedFileAndKeepsItAside) {
    db::changeKey(bd, ClavePorDefecto(), kPropia);
    qputenv("VORN_CLAVE", kPropia.toUtf8());
    ASSERT_EQ(vorn({"copia-seguridad", copias.path()}), 0) << errores.toStdString();
    const QString copia = salida.trimmed();
    const QString noSana = QDir(copias.path()).filePath(QStringLiteral("texto.mdb"));
    escribir(noSana, "no es una base de datos");
    // Plain text written over the working file stands for a damaged database.
    escribir(bd, "tampoco");

    // A backup that is not sound, or is not there, changes nothing.
    for (const QString& mala : {noSana, QDir(copias.path()).filePath(QStringLiteral("no-existe.mdb"))}) {
        // A backup that is not sound, or is missing, gives 1 with "No se ha cambiado nada." at the
        // end, and the working file keeps its bytes.
        EXPECT_EQ(vorn({"restaurar", mala}), 1);
        EXPECT_TRUE(errores.trimmed().endsWith(QStringLiteral("No se ha cambiado nada."))) << errores.toStdString();
        EXPECT_EQ(contenido(bd), QByteArray("tampoco"));
        EXPECT_TRUE(salida.isEmpty());
    }
    // The program open on the folder would go on writing into the replaced file.
    ASSERT_TRUE(InstanciaUnica::Adquirir(dir.path()));
    EXPECT_EQ(vorn({"restaurar", copia}), 1);
    EXPECT_TRUE(errores.contains(QStringLiteral("ciérrelo"))) << errores.toStdString();
    InstanciaUnica::Liberar();

    // Success prints two lines: the restored file's path, then the path where the damaged file was
    // set aside, whose name begins "Vorn_dañada_". Both files are left with mode 0600.
    ASSERT_EQ(vorn({"restaurar", copia}), 0) << errores.toStdString();
    const QStringList lineas = salida.trimmed().split(QLatin1Char('\n'));
    ASSERT_EQ(lineas.size(), 2);
    EXPECT_EQ(lineas[0], QDir::toNativeSeparators(bd));
    EXPECT_TRUE(QFileInfo(lineas[1]).fileName().startsWith(QStringLiteral("Vorn_dañada_"))) << lineas[1].toStdString();
    EXPECT_EQ(contenido(lineas[1]), QByteArray("tampoco")) << "the damaged file, byte for byte";
    // Restored whole, with the backup's password, the user's alone.
    auto cx = db::Connection::open(bd, kPropia);
    EXPECT_EQ(cx->queryNative("SELECT count(*) FROM PRUEBA").value(0).toInt32(), 2);
    EXPECT_EQ(modo(bd), 0600);
    EXPECT_EQ(modo(lineas[1]), 0600);

    // No backup argument gives 2.
    EXPECT_EQ(vorn({"restaurar"}), 2);
    EXPECT_TRUE(errores.startsWith(QStringLiteral("Indique la copia de seguridad que se restaura.")));
}

TEST_F(DatosLineaOrdenesTest, TheFirstCommandInstallsTheWorkingDatabaseOrSaysWhatToDo) {
    // nueva receives VORN_NEW.MDB and VERSION.TXT from the folder named by VORN_APP_DIR, and vacia
    // receives nothing.
    QTemporaryDir nueva, vacia;
    for (const char* nombre : {"VORN_NEW.MDB", "VERSION.TXT"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(VORN_APP_DIR "/") + QString::fromLatin1(nombre),
                                QDir(nueva.path()).filePath(QString::fromLatin1(nombre))));
    // The first command on nueva installs VORN.MDB with the default password and mode 0600, and
    // empties VERSION.TXT.
    ASSERT_EQ(vornSin({"--carpeta-aplicacion", nueva.path(), "copia-seguridad", copias.path()}), 0)
        << errores.toStdString();
    const QString instalada = QDir(nueva.path()).filePath(QStringLiteral("VORN.MDB"));
    EXPECT_NO_THROW(db::checkDatabase(instalada, ClavePorDefecto()));
    EXPECT_EQ(modo(instalada), 0600);
    EXPECT_TRUE(contenido(QDir(nueva.path()).filePath(QStringLiteral("VERSION.TXT"))).trimmed().isEmpty())
        << "the desktop program's next start finds the installation done";

    // An empty folder has nothing to install: the result is 1, with a single error line telling
    // the user to open the desktop program once.
    EXPECT_EQ(vornSin({"--carpeta-aplicacion", vacia.path(), "copia-seguridad", copias.path()}), 1);
    EXPECT_EQ(errores.count(QLatin1Char('\n')), 1) << errores.toStdString();
    EXPECT_TRUE(errores.contains(QStringLiteral("abra una vez el programa de escritorio"))) << errores.toStdString();
}
