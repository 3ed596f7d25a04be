// An installed program's users each work in a folder of their own, prepared from the
// installation on the first start and again when another version is installed.

#include "app/CarpetaUsuario.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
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

// As an ordinary user: a folder of one's own made read-only is refused, and accepted again once
// writable (so the refusal is about the permission, not the folder). 0 when both hold.
int ComprobarSoloLectura() {
    QTemporaryDir propia(QStringLiteral("/tmp/vorn-carpeta-XXXXXX"));
    if (!propia.isValid()) return 2;
    QFile::setPermissions(propia.path(), QFile::ReadOwner | QFile::ExeOwner);
    const bool soloLectura = CarpetaEscribible(propia.path());
    QFile::setPermissions(propia.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const bool escribible = CarpetaEscribible(propia.path());
    return !soloLectura && escribible ? 0 : 1;
}

TEST_F(CarpetaUsuarioTest, AReadOnlyFolderIsNotWritable) {
    EXPECT_TRUE(CarpetaEscribible(instalacion.path()));
    EXPECT_FALSE(CarpetaEscribible(QDir(casa.path()).filePath("no-existe")));
    if (geteuid() != 0) {
        EXPECT_EQ(ComprobarSoloLectura(), 0);
        return;
    }
    // Root writes into read-only folders: the check runs in a child that has become "nobody".
    const passwd* nadie = getpwnam("nobody");
    ASSERT_NE(nadie, nullptr) << "no user \"nobody\" to run the check as";
    const uid_t uid = nadie->pw_uid;
    const gid_t gid = nadie->pw_gid;
    const pid_t hijo = fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0 || geteuid() == 0) _exit(3);
        _exit(ComprobarSoloLectura());
    }
    int estado = 0;
    ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 0) << "1: the read-only folder passed or the writable one failed; "
                                         "2: no folder could be made; 3: the user could not be changed";
}

} // namespace
