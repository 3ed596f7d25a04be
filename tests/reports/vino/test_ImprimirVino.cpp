// "vorn imprimir existencias|produccion|justificante": the same forms as the preview, as PDF.

#include "../BaseInformes.h"
#include "DatosVino.h"

#include "../../support/VistaPreviaLeida.h"

#include "export/GeneraProduccion.h"
#include "reports/ImprimirLineaOrdenes.h"
#include "reports/vino/ImpresosVino.h"

#include <QAction>
#include <QRegularExpression>

namespace {

// Seeds the database with the wine declarations and their 25 detail lines, then drops both the
// connection and gDatos so each test decides what opens the file.
class ImprimirVinoTest : public BaseInformes {
protected:
    void SetUp() override {
        BaseInformes::SetUp();
        cx->executeScript(QString::fromUtf8(datos_vino::kBase));
        datos_vino::Lineas(*cx);
        cx.reset(); // the routine opens the file itself
        gDatos.reset();
    }
};

// Runs each form type through ejecutar and expects exit code 0, the native path of the written PDF
// as the only output, no errors, and the listed texts in the PDF. justificante 1 is receipt 500,
// referenced by the 3rd line of product 41; 600 is the receipt of its 5th line.
TEST_F(ImprimirVinoTest, TheThreeWineFormsAreWrittenAsPdf) {
    struct Caso {
        const char* tipo;
        const char* numero;
        QStringList textos;
    } casos[] = {
        {"existencias", "7", {"CAMPAÑA 2023", "Bodega Sur", "1.011,5", "agosto"}},
        {"produccion", "12", {"ANEXO II", "CAMPAÑA 2023/2024", "1.234,50", "ANEXO III", "IMPRESO Nº 3", "ANEXO IV", "600"}},
        {"justificante", "1", {"ANEXO IV", "500", "Proveedor A"}},
    };
    for (const Caso& c : casos) {
        const QString pdf = dir.filePath(QString::fromLatin1(c.tipo) + ".pdf");
        const Resultado r = ejecutar({c.tipo, c.numero, "--pdf", pdf});
        EXPECT_EQ(r.codigo, 0) << c.tipo << ": " << r.errores.toStdString();
        EXPECT_EQ(r.salida.trimmed(), QDir::toNativeSeparators(pdf)) << c.tipo;
        EXPECT_TRUE(r.errores.isEmpty()) << c.tipo << ": " << r.errores.toStdString();
        const QString leido = texto(pdf);
        for (const QString& t : c.textos) EXPECT_TRUE(leido.contains(t)) << c.tipo << ": " << t.toStdString();
    }
    // The receipt PDF must hold its heading exactly once, so one receipt prints one form.
    EXPECT_EQ(texto(dir.filePath("justificante.pdf")).count(QStringLiteral("JUSTIFICANTE DE COMPRA-VENTA")), 1);
}

// The Anexo II summary (Cuadro C) reads the same Spanish figures in the preview, in the PDF saved
// from it and in "vorn imprimir", before and after a submission file is written.
TEST_F(ImprimirVinoTest, PreviewItsPdfAndTheCommandLineShowTheSameFigures) {
    // MostrarProduccion runs in this process, so the test reopens the file and installs a fresh
    // gDatos with that connection and the test directory.
    cx = db::Connection::open(dir.filePath("Vorn.mdb"), ClaveBaseDatos());
    gDatos = std::make_unique<cClaseDatosDAO>();
    gDatos->setConexion(cx);
    gDatos->setDirectorio(dir.path());
    const QStringList campos = {"fldNU_HLTOTAL", "fldNU_TOTALSUPERFICIE"};
    // The three production previews; the first is read and saved as PDF from its own tool.
    auto verYGuardar = [&](const QString& pdf) {
        VistaPreviaLeida anexoII;
        ui::ModalDriver driver;
        fake->expectSaveFile("PDF", pdf);
        driver.expect(
            [&](QWidget* d) {
                anexoII.Leer(campos)(d);
                d->findChild<QAction*>("ID_GuardarPDF")->trigger();
            },
            ui::ModalDriver::Finish::Reject);
        for (int i = 0; i < 2; ++i) driver.expect([](QWidget*) {}, ui::ModalDriver::Finish::Reject);
        MostrarProduccion(12, 2023, nullptr);
        EXPECT_FALSE(driver.failed()) << driver.failureText();
        QStringList cifras;
        for (const QString& c : campos)
            for (const QString& t : anexoII[c])
                if (!t.isEmpty()) cifras << t;
        return cifras;
    };

    const QStringList antes = verYGuardar(dir.filePath("vista1.pdf"));
    ASSERT_FALSE(antes.isEmpty());
    // A figure must look like 1.234,50: groups of three after points and exactly two decimals
    // after a comma.
    static const QRegularExpression kEspanol(QStringLiteral("^\\d{1,3}(\\.\\d{3})*,\\d{2}$"));
    for (const QString& c : antes) EXPECT_TRUE(kEspanol.match(c).hasMatch()) << c.toStdString();
    const QString pdf1 = texto(dir.filePath("vista1.pdf"));
    for (const QString& c : antes) EXPECT_TRUE(pdf1.contains(c)) << c.toStdString();

    // Writing the submission file for declaration 12 between two previews must leave the figures
    // unchanged.
    GenerarFicheroProduccion(12, dir.path());
    EXPECT_EQ(verYGuardar(dir.filePath("vista2.pdf")), antes) << "writing a file changes nothing shown";
    const QString pdf2 = texto(dir.filePath("vista2.pdf"));
    for (const QString& c : antes) EXPECT_TRUE(pdf2.contains(c)) << c.toStdString();

    // Dropped again so the command runs as in SetUp, with nothing open in this process.
    cx.reset();
    gDatos.reset();
    const Resultado r = ejecutar({"produccion", "12", "--pdf", dir.filePath("orden.pdf")});
    ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
    const QString orden = texto(dir.filePath("orden.pdf"));
    for (const QString& c : antes) EXPECT_TRUE(orden.contains(c)) << c.toStdString();
}

// Every failing case must leave no PDF: stock declaration 99 and production 7 do not exist and
// receipt 3 (number 700) is used by no line, so these exit with 1; an invalid number and an
// unknown form type exit with 2.
TEST_F(ImprimirVinoTest, MissingEntriesAndUnusedReceiptsWriteNothing) {
    const QString pdf = dir.filePath("salida.pdf");
    struct Caso {
        QStringList argumentos;
        int codigo;
        const char* mensaje;
    } casos[] = {
        {{"existencias", "99", "--pdf", pdf}, 1, "No existe la declaración de existencias número 99."},
        {{"produccion", "7", "--pdf", pdf}, 1, "No existe la declaración de producción número 7."},
        {{"justificante", "3", "--pdf", pdf}, 1, "no está vinculado a ninguna declaración de producción"},
        {{"justificante", "-1", "--pdf", pdf}, 2, "no es válido"},
        {{"vino", "1", "--pdf", pdf}, 2, "existencias, produccion o justificante"},
    };
    for (const Caso& c : casos) {
        const Resultado r = ejecutar(c.argumentos);
        EXPECT_EQ(r.codigo, c.codigo) << c.argumentos.join(' ').toStdString();
        EXPECT_TRUE(r.errores.contains(QString::fromUtf8(c.mensaje))) << r.errores.toStdString();
        EXPECT_FALSE(QFile::exists(pdf)) << c.argumentos.join(' ').toStdString();
    }
}

TEST_F(ImprimirVinoTest, AProductionWithoutReceiptsStillPrintsAndSaysSo) {
    {
        // The block closes this connection before ejecutar opens the file.
        auto c = db::Connection::open(dir.filePath("Vorn.mdb"), ClaveBaseDatos());
        c->executeScript("UPDATE VORND_DECL_PROD_3A_DETALLE SET ID_SECREFERENCIA = NULL");
    }
    const QString pdf = dir.filePath("p.pdf");
    // With every line's receipt cleared the production still prints with code 0 and writes the
    // PDF, while errores carries the warning that the Anexo 3B is empty.
    const Resultado r = ejecutar({"produccion", "12", "--pdf", pdf});
    EXPECT_EQ(r.codigo, 0) << r.errores.toStdString();
    EXPECT_TRUE(r.errores.contains("Aviso: No hay productos en el Anexo 3B.")) << r.errores.toStdString();
    EXPECT_TRUE(QFile::exists(pdf));
}

} // namespace
