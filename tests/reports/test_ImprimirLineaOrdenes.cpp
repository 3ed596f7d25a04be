// "vorn imprimir ...": the entry routine for every form and failure, and the built program run
// without any display.

#include "BaseInformes.h"

#include "reports/ImprimirLineaOrdenes.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

namespace {

// Fixture for the command-line routine. On top of the shared base it seeds one register entry and
// three industries with the same tax number: 10 and 11 point at each other through COD_EXP_DECLA,
// and 20 is of type 'A'. It also seeds a request row for each industry and communication 5.
class ImprimirTest : public BaseInformes {
protected:
    void SetUp() override {
        BaseInformes::SetUp();
        cx->executeScript(
            "INSERT INTO VORN_REGISTROS (CI_REGISTRO, C_PROVINCIA, C_SECTOR, T_NOMBRE, L_INVALIDO) VALUES (1, 17, 1, 'R', 'N');"
            "INSERT INTO VORN_INDUSTRIAS (CI_EXPEDIENTE, T_TIPO_DOCUMENTO, COD_EXP_DECLA, T_NOMBRE, T_CIFNIF) VALUES "
            "(10, 'I', 11, 'Conservas Ribera S.L.', 'B12345674'), (11, 'D', 10, 'Conservas Ribera S.L.', 'B12345674'),"
            "(20, 'A', 0, 'Bodegas Peñíscola S.L.', 'B12345674');"
            "INSERT INTO VORN_SOLICITUDES (CI_EXPEDIENTE, CI_REGISTRO, T_NOMBRE_REP) VALUES (10, 1, 'Ana Ruiz'), "
            "(11, 1, 'Ana Ruiz'), (20, 1, 'Ana Ruiz');"
            "INSERT INTO VORND_COMUNICACIONES (ID_COMUNICACION, TX_NOMBRE, TX_NOMBRE_REP) VALUES (5, 'Almazara Úbeda', "
            "'Ana Ruiz');");
        cx.reset(); // the routine opens the file itself
        // The global data object is cleared as well, so none of the fixture's state is left when
        // ejecutar runs the routine.
        gDatos.reset();
    }
};

// Runs each of the four form types for the entry it fits and checks exit code 0, the echoed path
// and fragments of the written text. The office is passed in lower case, and the 'solicitud' case
// expects it back as 'CÓRVEGA'.
TEST_F(ImprimirTest, EveryFormIsWrittenAsAPdfWhoseTextReadsBack) {
    struct Caso {
        const char* tipo;
        const char* numero;
        QStringList textos;
    } casos[] = {
        {"solicitud", "10", {"ANEXO 1-B", "Conservas Ribera S.L.", "En Lucenilla a 5 de marzo de 2024", "CÓRVEGA"}},
        {"declaracion", "11", {"ANEXO 2", "CONSERVAS RIBERA S.L.", "Hoja 1 de 5", "Fdo: Ana Ruiz"}},
        {"comunicacion", "5", {"ANEXO 1-A", "Almazara Úbeda", "Fdo.: Ana Ruiz"}},
        {"anual", "20", {"ANEXO 3", "BODEGAS PEÑÍSCOLA S.L.", "REVERSO"}},
    };
    for (const Caso& c : casos) {
        const QString pdf = dir.filePath(QString::fromLatin1(c.tipo) + ".pdf");
        const Resultado r = ejecutar({c.tipo, c.numero, "--pdf", pdf, "--delegacion", "córvega", "--lugar", "Lucenilla",
                                      "--fecha", "05/03/2024"});
        EXPECT_EQ(r.codigo, 0) << c.tipo << ": " << r.errores.toStdString();
        // Standard output carries only the written path, with native separators.
        EXPECT_EQ(r.salida.trimmed(), QDir::toNativeSeparators(pdf)) << c.tipo;
        const QString leido = texto(pdf);
        // Only the presence of each fragment is checked, not its order or position. The
        // declaration and annual cases expect the stored name upper-cased.
        for (const QString& t : c.textos) EXPECT_TRUE(leido.contains(t)) << c.tipo << ": " << t.toStdString();
    }
}

// Code 1 means the input names data or places that are missing: entry, folder, database or office.
// Code 2 means a malformed command line. In every case nothing reaches standard output and no PDF
// appears.
TEST_F(ImprimirTest, FailuresWriteNothingAndSayWhy) {
    const QString pdf = dir.filePath("salida.pdf");
    struct Caso {
        QStringList argumentos;
        int codigo;
        const char* mensaje;
    };
    // Entry 11 has a request row, but its industry is of type 'D', and it is still reported as no
    // request numbered 11. 4294967297 is 2^32 + 1, two past 4294967295, so it is refused rather
    // than read as 1. 31/02/2024 names a day that does not exist.
    const std::vector<Caso> casos = {
        {{"solicitud", "99", "--pdf", pdf}, 1, "No existe la solicitud número 99."},
        {{"solicitud", "11", "--pdf", pdf}, 1, "No existe la solicitud número 11."},
        {{"comunicacion", "6", "--pdf", pdf}, 1, "No existe la comunicación número 6."},
        {{"anual", "20", "--pdf", dir.filePath("no/existe/salida.pdf")}, 1, "no existe"},
        {{"anual", "20", "--pdf", pdf, "--base-datos", dir.filePath("otra")}, 1, "no existe"},
        {{"anual", "20", "--pdf", pdf, "--delegacion", "Atlántida"}, 1, "No hay ninguna delegación provincial «Atlántida»"},
        {{"anual", "20"}, 2, "Falta el fichero PDF"},
        {{"factura", "20", "--pdf", pdf}, 2, "Tipo de formulario desconocido"},
        {{"anual", "abc", "--pdf", pdf}, 2, "no es válido"},
        {{"anual", "4294967297", "--pdf", pdf}, 2, "no es válido"},
        {{"anual", "20", "--pdf", pdf, "--fecha", "31/02/2024"}, 2, "no es válida"},
        {{"anual", "20", "--pdf", pdf, "--color"}, 2, "Opción desconocida"},
    };
    for (const Caso& c : casos) {
        const Resultado r = ejecutar(c.argumentos);
        EXPECT_EQ(r.codigo, c.codigo) << c.argumentos.join(" ").toStdString();
        EXPECT_TRUE(r.errores.contains(QString::fromUtf8(c.mensaje))) << r.errores.toStdString();
        EXPECT_TRUE(r.salida.isEmpty());
        // The nested-path case writes elsewhere, but this check watches the shared path that every
        // other case names.
        EXPECT_FALSE(QFileInfo::exists(pdf)) << c.argumentos.join(" ").toStdString();
    }
}

// Removes a table the request form reads. The routine must then stop with code 1 and an 'Error: '
// line instead of leaving a half-filled PDF.
TEST_F(ImprimirTest, AnEngineErrorWhileFillingFailsInsteadOfPrintingAPartialForm) {
    {
        // Opened in its own scope, so this connection is closed again before the routine opens the
        // same file.
        auto c = db::Connection::open(dir.filePath("Vorn.mdb"), ClaveBaseDatos());
        c->executeScript("DROP TABLE VORN_ACTIVIDADES_INDUSTRIA");
    }
    const QString pdf = dir.filePath("solicitud.pdf");
    const Resultado r = ejecutar({"solicitud", "10", "--pdf", pdf});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(r.errores.startsWith("Error: ")) << r.errores.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

TEST_F(ImprimirTest, TheProgramPrintsWithoutADisplay) {
    const QString programa = QStringLiteral(VORN_APP_DIR "/vorn");
    // A missing binary fails the test instead of skipping it; GTEST_FAIL returns from the test at
    // once.
    if (!QFileInfo::exists(programa)) GTEST_FAIL() << "build the vorn target first: " << programa.toStdString();
    QProcess proceso;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // With no display variable and no platform override left, the child has no window system named
    // for it and must print without one.
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) entorno.remove(v);
    proceso.setProcessEnvironment(entorno);
    const QString pdf = dir.filePath("anual.pdf");
    proceso.start(programa, {"imprimir", "anual", "20", "--pdf", pdf, "--base-datos", dir.path()});
    // 60000 ms is one minute. A child still running then stops the test here, before its exit code
    // is read.
    ASSERT_TRUE(proceso.waitForFinished(60000));
    EXPECT_EQ(proceso.exitCode(), 0) << proceso.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromLocal8Bit(proceso.readAllStandardOutput()).trimmed(), QDir::toNativeSeparators(pdf));
    EXPECT_TRUE(texto(pdf).contains("DECLARACIÓN ANUAL DE ACTIVIDAD"));
}

// Batch mode writes each form as <type>-<number>.pdf into an existing folder and goes on past
// failures. Any failure ends the run with code 1.
TEST_F(ImprimirTest, BatchesWriteEachFormIntoTheFolder) {
    const QString carpeta = dir.filePath("impresos");
    ASSERT_TRUE(QDir().mkpath(carpeta));
    auto ruta = [&](const char* nombre) { return QDir::toNativeSeparators(QDir(carpeta).filePath(nombre)); };

    // One that fails does not stop the others; its line names it.
    Resultado r = ejecutar({"solicitud", "11", "10", "--carpeta", carpeta, "--delegacion", "córvega"});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(r.salida, ruta("solicitud-10.pdf") + "\n");
    // In a batch of several, a failing entry gets one error line prefixed with its type and
    // number.
    EXPECT_EQ(r.errores, QString::fromUtf8("solicitud 11: No existe la solicitud número 11.\n"));
    EXPECT_TRUE(texto(ruta("solicitud-10.pdf")).contains("CÓRVEGA"));

    // Only industry 20 is of type 'A' in the fixture, so --todas yields the single file
    // anual-20.pdf.
    r = ejecutar({"anual", "--todas", "--carpeta", carpeta});
    EXPECT_EQ(r.codigo, 0) << r.errores.toStdString();
    EXPECT_EQ(r.salida, ruta("anual-20.pdf") + "\n");
    EXPECT_TRUE(texto(ruta("anual-20.pdf")).contains("ANEXO 3"));

    // One number with --carpeta is a batch of one, told as a single form is.
    r = ejecutar({"comunicacion", "6", "--carpeta", carpeta});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(r.errores, QString::fromUtf8("No existe la comunicación número 6.\n"));

    // With no entries of the type, the run ends with code 0, writes nothing and says so on
    // standard error.
    r = ejecutar({"justificante", "--todas", "--carpeta", carpeta});
    EXPECT_EQ(r.codigo, 0);
    EXPECT_TRUE(r.salida.isEmpty());
    EXPECT_EQ(r.errores, QString::fromUtf8("No hay ninguna entrada de tipo «justificante» en la base de datos.\n"));
    // entryList sorts by name by default. Only the two files written above are present, so no
    // failing entry left a file.
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files), QStringList({"anual-20.pdf", "solicitud-10.pdf"}));
}

// Each case is rejected while the command line or the destination is checked, before any form is
// written.
TEST_F(ImprimirTest, UnreadableBatchesAreRefusedBeforeWritingAnything) {
    const QString carpeta = dir.filePath("impresos");
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString pdf = dir.filePath("salida.pdf");
    struct Caso {
        QStringList argumentos;
        int codigo;
        const char* mensaje;
    };
    const std::vector<Caso> casos = {
        {{"anual", "20", "20", "--carpeta", carpeta}, 2, "El número de entrada «20» está repetido."},
        {{"anual", "20", "cero", "--carpeta", carpeta}, 2, "El número de entrada «cero» no es válido."},
        {{"anual", "20", "--todas", "--carpeta", carpeta}, 2, "no las dos cosas"},
        {{"anual", "20", "10", "--pdf", pdf}, 2, "indique la carpeta de destino (--carpeta CARPETA) en lugar de --pdf"},
        {{"anual", "--todas", "--pdf", pdf}, 2, "indique la carpeta de destino (--carpeta CARPETA) en lugar de --pdf"},
        {{"anual", "20", "--pdf", pdf, "--carpeta", carpeta}, 2, "Indique --pdf FICHERO o --carpeta CARPETA, no las dos."},
        {{"anual", "--todas"}, 2, "Falta la carpeta de destino (--carpeta CARPETA)."},
        {{"anual", "20", "10", "--carpeta", dir.filePath("falta")}, 1, "no existe"},
        // A wrong office is said once for the whole batch.
        {{"anual", "--todas", "--carpeta", carpeta, "--delegacion", "Atlántida"}, 1, "No hay ninguna delegación"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.argumentos.join(" ").toStdString());
        const Resultado r = ejecutar(c.argumentos);
        EXPECT_EQ(r.codigo, c.codigo);
        EXPECT_TRUE(r.errores.contains(QString::fromUtf8(c.mensaje))) << r.errores.toStdString();
        // Code 2 errors add the usage text after the one-line message. If UsoImprimir() held 12
        // line breaks, standard error must hold 13. Code 1 errors are exactly one line, which is
        // how the wrong office is told once for a whole batch.
        EXPECT_EQ(r.errores.count('\n'), c.codigo == 2 ? 1 + UsoImprimir().count('\n') : 1);
        EXPECT_TRUE(r.salida.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(pdf));
        // Nothing empties the folder between cases, so it stays empty only if no case ever wrote
        // into it.
        EXPECT_TRUE(QDir(carpeta).isEmpty());
    }
}

} // namespace
