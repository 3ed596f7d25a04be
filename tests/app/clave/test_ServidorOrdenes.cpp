/*
 * Drives the command-line entry point in process: each test builds an argument list, parses it
 * with LeerLineaOrdenes, runs it with EjecutarPeticion and keeps standard output and error as
 * strings. Requests that cannot be parsed return 2 with a Spanish message. A backup of a server
 * database returns 1 and only names the pg_dump command. An import into a live schema is checked
 * row by row and refused the second time. The environment variables the commands read are cleared
 * after each test so no test inherits another's server or password.
 */
#include "../../support/ServidorPrueba.h"
#include "app/clave/Servidor.h"
#include "data/Configuracion.h"
#include "ordenes/Ordenes.h"
#include "platform/keyring/Keyring.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

class ServidorOrdenesTest : public ::testing::Test {
protected:
    // Tests set these with qputenv; clearing them here keeps a later test from inheriting a server
    // string or password.
    void TearDown() override {
        qunsetenv("VORN_SERVIDOR");
        qunsetenv("VORN_CLAVE");
        qunsetenv("VORN_CLAVE_SERVIDOR");
    }
    // Runs "vorn ARGS..." and keeps what it printed.
    int vorn(QStringList args) {
        // Both buffers are emptied on each call, so assertions see only the latest command's
        // output.
        salida.clear();
        errores.clear();
        QTextStream s(&salida), e(&errores);
        // The program name goes first, as in a real argv, so the parsed arguments start after it.
        args.prepend(QStringLiteral("vorn"));
        return EjecutarPeticion(LeerLineaOrdenes(args), s, e);
    }
    QTemporaryDir dir;
    QString salida, errores;
    keyring::ScopedMemoryKeyring llavero;
};

TEST_F(ServidorOrdenesTest, UnreadableRequestsAreRefusedInSpanishWithStatus2) {
    // Cleared first so the case without --servidor really has no server and must fail with "Falta
    // el servidor".
    qunsetenv("VORN_SERVIDOR");
    const struct {
        QStringList args;
        const char* mensaje;
    } casos[] = {
        {{"servidor"}, "Falta la acción"},
        {{"servidor", "borrar", "--servidor", "host=localhost"}, "Acción desconocida: «borrar»"},
        {{"servidor", "importar", "--servidor", "host=localhost"}, "Falta el fichero"},
        {{"servidor", "crear"}, "Falta el servidor"},
        {{"servidor", "crear", "--servidor", "host=localhost", "--clave=x"}, "no se admite como argumento"},
        {{"servidor", "crear", "--servidor"}, "Falta la cadena de --servidor"},
    };
    // Each case must be refused with status 2; the joined arguments tell the failing case apart.
    for (const auto& c : casos) {
        EXPECT_EQ(vorn(c.args), 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(errores.contains(QString::fromUtf8(c.mensaje))) << errores.toStdString();
    }
}

TEST_F(ServidorOrdenesTest, ABackupOfAServerNamesThePgDumpCommandAndCopiesNothing) {
    qputenv("VORN_SERVIDOR", "host=localhost dbname=vorn user=ana");
    // Status 1: the request was understood but nothing is copied; the message names the pg_dump
    // call, with the connection string quoted as one argument.
    EXPECT_EQ(vorn({"copia-seguridad", dir.path()}), 1);
    EXPECT_TRUE(errores.contains(QStringLiteral("pg_dump --format=custom --file=vorn.dump 'host=localhost dbname=vorn "
                                                "user=ana'")))
        << errores.toStdString();
    // Not even a partial file may be left in the target folder.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// A desk's file onto the server: every table and row, checked; then the schema is up to date and a
// second import changes nothing.
TEST_F(ServidorOrdenesTest, ADeskFileGoesOntoTheServerCheckedAndMigrationsRunOnce) {
    VORN_SIN_SERVIDOR_SALTA();
    prueba::EsquemaServidor esquema;
    const QString bd = QDir(dir.path()).filePath(QStringLiteral("Vorn.mdb"));
    {
        // The scope closes the connection so the file is shut before the import opens it.
        auto cx = db::Connection::open(bd, ClavePorDefecto(), true);
        // A non-ASCII text, a NULL and both boolean values, so the checked copy must carry each
        // kind.
        cx->executeScript("CREATE TABLE PRUEBA (ID INTEGER PRIMARY KEY, NOMBRE TEXT(20), SI BOOLEAN);"
                          "INSERT INTO PRUEBA VALUES (1, 'Ñandú', 1), (2, NULL, 0);");
    }
    qputenv("VORN_CLAVE_SERVIDOR", qgetenv("VORN_PRUEBA_CLAVE"));
    ASSERT_EQ(vorn({"servidor", "importar", bd, "--servidor", esquema.cadena()}), 0) << errores.toStdString();
    // Each table is listed with its row count, tab-separated, then the check's totals.
    EXPECT_TRUE(salida.contains(QStringLiteral("PRUEBA\t2"))) << salida.toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("Comprobado: 1 tablas y 2 filas"))) << salida.toStdString();
    EXPECT_EQ(esquema.cx().query("SELECT NOMBRE FROM PRUEBA WHERE SI = True").at(0, 0).str(), QStringLiteral("Ñandú"));

    // Importing again is refused with status 1 because the table already exists on the server.
    EXPECT_EQ(vorn({"servidor", "importar", bd, "--servidor", esquema.cadena()}), 1);
    EXPECT_TRUE(errores.contains(QStringLiteral("ya existe en el servidor"))) << errores.toStdString();

    qputenv("VORN_CLAVE", qgetenv("VORN_PRUEBA_CLAVE"));
    ASSERT_EQ(vorn({"servidor", "migrar", "--servidor", esquema.cadena()}), 0) << errores.toStdString();
    // The import already left the schema at version 1, so migration has nothing to do.
    EXPECT_TRUE(salida.contains(QStringLiteral("ya está al día (versión 1)"))) << salida.toStdString();
}

} // namespace
