// A data file opened with the engine's own shell, as someone checking or repairing it without the
// program does: its indexes use the Spanish collation, which the shell gets from the extension
// the program installs.
#include "platform/db/Connection.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Salida {
    QString salida, errores;
};

Salida consola(const QString& shell, const QString& fichero, const QString& guion) {
    QProcess p;
    p.start(shell, {fichero});
    EXPECT_TRUE(p.waitForStarted());
    p.write(guion.toUtf8());
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(60000));
    return {QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

TEST(ColacionEnLaConsola, TheShellReadsAFileWithSpanishIndexesOnceTheExtensionIsLoaded) {
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
    if (shell.isEmpty()) GTEST_SKIP() << "the sqlcipher shell is not installed";
    QTemporaryDir dir;
    const QString fichero = dir.filePath("Vorn.mdb");
    db::Connection::open(fichero, QStringLiteral("clave 'de' prueba"), true)
        ->executeScript("CREATE TABLE T (N TEXT(20) COLLATE ESPANOL); CREATE INDEX I ON T (N);"
                        "INSERT INTO T VALUES ('oso'); INSERT INTO T VALUES ('ñu'); INSERT INTO T VALUES ('Ávila');"
                        "INSERT INTO T VALUES ('nube'); INSERT INTO T VALUES ('avila');");
    const QString clave = QStringLiteral("PRAGMA key = 'clave ''de'' prueba';\n");

    // Without it the shell can neither sort nor check the file.
    const Salida sin = consola(shell, fichero, clave + "SELECT N FROM T ORDER BY N;\nPRAGMA integrity_check;\n");
    EXPECT_TRUE(sin.errores.contains("no such collation sequence: ESPANOL")) << sin.errores.toStdString();

    const Salida con = consola(shell, fichero,
                               clave + ".load " + QStringLiteral(VORN_EXTENSION_ESPANOL) +
                                   "\nSELECT count(*) FROM T;\nSELECT N FROM T ORDER BY N;\n"
                                   "SELECT count(*) FROM T WHERE N = 'AVILA';\nPRAGMA integrity_check;\n");
    EXPECT_EQ(con.errores, "");
    EXPECT_TRUE(con.salida.endsWith("5\navila\nÁvila\nnube\nñu\noso\n1\nok\n")) << con.salida.toStdString();
}

} // namespace
