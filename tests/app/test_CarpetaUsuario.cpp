// An installed program's users each work in a folder of their own, prepared from the
// installation on the first start and again when another version is installed.

#include "app/CarpetaUsuario.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

void escribir(const QString& ruta, const QByteArray& contenido) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenido);
}

QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

class CarpetaUsuarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        escribir(inst("VORN_NEW.MDB"), "base 3.6");
        escribir(inst("VERSION.TXT"), "3.6.0\n");
        escribir(inst("Vorn.html"), "<html>ayuda</html>");
    }
    QString inst(const char* n) const { return QDir(instalacion.path()).filePath(n); }
    QString usr(const char* n) const { return QDir(usuario).filePath(n); }

    QTemporaryDir instalacion, casa;
    QString usuario = QDir(casa.path()).filePath("datos/Tesmora/Vorn");
};

TEST_F(CarpetaUsuarioTest, FirstStartCopiesTheInstallationAndLaterStartsKeepTheUsersFiles) {
    ASSERT_TRUE(PrepararCarpetaUsuario(instalacion.path(), usuario));
    EXPECT_EQ(leer(usr("VORN_NEW.MDB")), "base 3.6");
    EXPECT_EQ(leer(usr("VERSION.TXT")), "3.6.0\n") << "a full marker: the usual first start follows";
    EXPECT_EQ(leer(usr("Vorn.html")), "<html>ayuda</html>");
    EXPECT_FALSE(QFile::exists(usr("Vorn.mdb")));

    // As the first start leaves it: a working database and an emptied marker.
    escribir(usr("Vorn.mdb"), "datos de la empresa");
    escribir(usr("VERSION.TXT"), "");
    ASSERT_TRUE(PrepararCarpetaUsuario(instalacion.path(), usuario));
    EXPECT_EQ(leer(usr("VERSION.TXT")), "") << "the same installation must not upgrade again";
    EXPECT_EQ(leer(usr("Vorn.mdb")), "datos de la empresa");

    // Another version installed: its files come over, the marker asks for the upgrade, the
    // user's data stay for the upgrade to carry over.
    escribir(inst("VORN_NEW.MDB"), "base 3.7");
    escribir(inst("VERSION.TXT"), "3.7.0\n");
    ASSERT_TRUE(PrepararCarpetaUsuario(instalacion.path(), usuario));
    EXPECT_EQ(leer(usr("VORN_NEW.MDB")), "base 3.7");
    EXPECT_EQ(leer(usr("VERSION.TXT")), "3.7.0\n");
    EXPECT_EQ(leer(usr("Vorn.mdb")), "datos de la empresa");
}

TEST_F(CarpetaUsuarioTest, TheUsersFolderAndItsFilesAreTheUsersAloneWhateverTheUmask) {
    const mode_t previa = ::umask(022);
    const bool preparada = PrepararCarpetaUsuario(instalacion.path(), usuario);
    ::umask(previa);
    ASSERT_TRUE(preparada);
    const auto modo = [](const QString& ruta) {
        struct stat st {};
        return ::stat(QFile::encodeName(ruta).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    EXPECT_EQ(modo(usuario), 0700);
    for (const char* n : {"VORN_NEW.MDB", "VERSION.TXT", "Vorn.html"}) EXPECT_EQ(modo(usr(n)), 0600) << n;
}

TEST_F(CarpetaUsuarioTest, AFolderThatCannotBeMadeIsRefusedWithItsReason) {
    escribir(QDir(casa.path()).filePath("ocupado"), "un fichero, no una carpeta");
    QString error;
    EXPECT_FALSE(PrepararCarpetaUsuario(instalacion.path(), QDir(casa.path()).filePath("ocupado/Vorn"), &error));
    EXPECT_TRUE(error.startsWith("No se puede crear la carpeta de la aplicación")) << error.toStdString();
}

TEST_F(CarpetaUsuarioTest, AReadOnlyFolderIsNotWritable) {
    EXPECT_TRUE(CarpetaEscribible(instalacion.path()));
    EXPECT_FALSE(CarpetaEscribible(QDir(casa.path()).filePath("no-existe")));
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    QFile::setPermissions(instalacion.path(), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(CarpetaEscribible(instalacion.path()));
    QFile::setPermissions(instalacion.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace
