// "vorn imprimir existencias|produccion|justificante": the same forms as the preview, as PDF.

#include "../BaseInformes.h"
#include "DatosVino.h"

#include "reports/ImprimirLineaOrdenes.h"

namespace {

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

TEST_F(ImprimirVinoTest, TheThreeWineFormsAreWrittenAsPdf) {
    struct Caso {
        const char* tipo;
        const char* numero;
        QStringList textos;
    } casos[] = {
        {"existencias", "7", {"CAMPAÑA 2023", "Bodega Sur", "1,011.5", "agosto"}},
        {"produccion", "12", {"ANEXO II", "CAMPAÑA 2023/2024", "1,234.50", "ANEXO III", "IMPRESO Nº 3", "ANEXO IV", "600"}},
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
    EXPECT_EQ(texto(dir.filePath("justificante.pdf")).count(QStringLiteral("JUSTIFICANTE DE COMPRA-VENTA")), 1);
}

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
        auto c = db::Connection::open(dir.filePath("Vorn.mdb"), ClaveBaseDatos());
        c->executeScript("UPDATE VORND_DECL_PROD_3A_DETALLE SET ID_SECREFERENCIA = NULL");
    }
    const QString pdf = dir.filePath("p.pdf");
    const Resultado r = ejecutar({"produccion", "12", "--pdf", pdf});
    EXPECT_EQ(r.codigo, 0) << r.errores.toStdString();
    EXPECT_TRUE(r.errores.contains("Aviso: No hay productos en el Anexo 3B.")) << r.errores.toStdString();
    EXPECT_TRUE(QFile::exists(pdf));
}

} // namespace
