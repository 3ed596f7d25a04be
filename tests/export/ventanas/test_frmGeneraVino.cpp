// The wine-sector submission-file window, in its stock and production kinds.

#include "../BaseFicheros.h"
#include "../../reports/vino/DatosVino.h"

#include "app/ComandosMenu.h"
#include "app/frmVistaPrevia.h"
#include "app/shell/ComandosPrograma.h"
#include "export/LineaOrdenes.h"
#include "export/ventanas/cFormularioFicheroVino.h"
#include "platform/report/Page.h"
#include "platform/report/PreviewWidget.h"
#include "platform/ui/testing/FakeUserInteraction.h"
#include "platform/ui/testing/GTestPrinters.h"
#include "platform/ui/testing/ModalDriver.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTextStream>

using Kind = ui::FakeUserInteraction::Kind;
using ui::ModalDriver;
using Tipo = cFormularioFicheroVino::Tipo;

namespace {

const QString kTituloGuardar = QStringLiteral("Ficheros de Declaración");

// Returns the file's bytes, or the marker text when the file cannot be opened, so a missing file
// shows up in a failed comparison instead of passing as empty bytes.
QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

// Fixture that loads the wine data on top of the base file fixture, opens either kind of window,
// and produces the command-line output to compare against.
class VentanaVinoTest : public BaseFicheros {
protected:
    void SetUp() override {
        BaseFicheros::SetUp();
        // The working directory is saved here so that TearDown can put it back whatever the window
        // or the command line did to it.
        previo = QDir::currentPath();
        // The base script runs before the lines are added, so the tables exist when
        // datos_vino::Lineas fills them.
        cx->executeScript(QString::fromUtf8(datos_vino::kBase));
        datos_vino::Lineas(*cx);
    }
    void TearDown() override {
        // The directory is restored before the base teardown, which may remove the temporary
        // folders.
        QDir::setCurrent(previo);
        BaseFicheros::TearDown();
    }
    // Cargar fills the window before it is shown. The caller owns the window, so it lives until
    // the test's scope ends.
    std::unique_ptr<cFormularioFicheroVino> abrir(Tipo tipo) {
        auto v = std::make_unique<cFormularioFicheroVino>(tipo);
        v->Cargar();
        v->show();
        return v;
    }
    // Reads every entry of the declaration combo in order. An empty list means Cargar found no
    // declarations.
    static QStringList items(QWidget& v) {
        auto* combo = v.findChild<QComboBox*>("Combo2");
        QStringList r;
        for (int i = 0; i < combo->count(); ++i) r << combo->itemText(i);
        return r;
    }
    static void elegir(QWidget& v, int i) { v.findChild<QComboBox*>("Combo2")->setCurrentIndex(i); }
    static void generar(QWidget& v) { v.findChild<QPushButton*>("SSCommand1")->click(); }
    // What `vorn generar` writes for the entry, into a folder of its own.
    QByteArray deLineaOrdenes(const char* tipo, const char* numero) {
        QString salida, errores;
        QTextStream s(&salida), e(&errores);
        const int codigo = EjecutarLineaOrdenes({"vorn", "generar", tipo, numero, "--carpeta", otra.path(),
                                                 "--base-datos", dirBD.path()},
                                                QString(), s, e);
        EXPECT_EQ(codigo, 0) << errores.toStdString();
        return leer(salida.trimmed());
    }

    QString previo;
    // Second temporary folder, used only for the command line's output.
    QTemporaryDir otra;
    // Fake user interaction for the fixture's lifetime. It answers the save and question dialogs
    // and records messages, which the tests read back.
    ui::ScopedFakeInteraction fake;
};

// The preview's caption and a field of its first page.
ModalDriver::Action ver(QStringList& titulos, QStringList& campos, const char* campo) {
    // The lambda keeps references, so both lists must outlive the driver's run of generar. A
    // dialog that is not a preview with a loaded document makes it throw instead of recording
    // anything.
    return [&titulos, &campos, campo](QWidget* d) {
        auto* previa = qobject_cast<frmVistaPrevia*>(d);
        if (!previa || !previa->arvInforme()->document()) throw std::runtime_error("not a preview with a form");
        titulos << d->windowTitle();
        campos << previa->arvInforme()->document()->pages.at(0).text(QString::fromLatin1(campo));
    };
}

TEST_F(VentanaVinoTest, ListsTheDeclarationsAndAsksForOneBeforeWriting) {
    auto e = abrir(Tipo::Existencias);
    EXPECT_EQ(e->objectName(), "frmGeneraExistencias");
    EXPECT_EQ(e->windowTitle(), QString::fromUtf8("Generación de fichero de declaración"));
    EXPECT_EQ(e->findChild<QLabel*>("Label2")->text(), "Seleccione la Declaración de Existencias en Bodegas");
    EXPECT_EQ(items(*e), QStringList{QString::fromUtf8("7.-. Bodega 3 Propietario 12345678Z Campaña 2023")});
    // Written to look at when VORN_CAPTURAS names a folder.
    if (const QByteArray destino = qgetenv("VORN_CAPTURAS"); !destino.isEmpty()) {
        elegir(*e, 0);
        e->grab().save(QString::fromLocal8Bit(destino) + "/frmGeneraExistencias.png");
    }
    auto p = abrir(Tipo::Produccion);
    EXPECT_EQ(p->objectName(), "frmGeneraProduccion");
    EXPECT_EQ(p->findChild<QLabel*>("Label2")->text(),
              QString::fromUtf8("Seleccione la Declaración de Producción de Mosto y Vino"));
    EXPECT_EQ(items(*p), QStringList{QString::fromUtf8("12.-. Bodega 3 Propietario 12345678Z Campaña 2023")});

    // With every stock declaration deleted, the list is empty. Pressing the button then gives only
    // the program message: no save dialog opens and the window stays.
    cx->executeScript("DELETE FROM VORND_DECL_EXISTENCIAS");
    auto vacia = abrir(Tipo::Existencias);
    EXPECT_TRUE(items(*vacia).isEmpty());
    generar(*vacia);
    EXPECT_EQ(fake->programMessages(), QStringList{QString::fromUtf8("Debe seleccionar una entrada de declaración")});
    EXPECT_TRUE(vacia->isVisible()) << "the window stays open";
    EXPECT_EQ(fake->count(Kind::SaveFile), 0);
}

TEST_F(VentanaVinoTest, EachKindWritesWhatTheCommandLineWritesThenShowsItsForms) {
    const struct {
        Tipo tipo;
        const char* nombre;
        const char* fichero;
        QStringList titulos;
        QStringList campos; // the title field of each preview's first page
    } casos[] = {
        {Tipo::Existencias, "existencias", "EB12345678Z_1100012_2023.XML", {QString::fromUtf8("Declaración de Existencias")},
         {QString::fromUtf8("DECLARACIÓN DE EXISTENCIAS DE VINOS Y MOSTOS EN BODEGA. CAMPAÑA 2023")}},
        {Tipo::Produccion, "produccion", "EP12345678Z_1100012_2023.XML",
         {QString::fromUtf8("Declaración de Producción (Anexo II)"), "Anexo III",
          QString::fromUtf8("Justificantes de Compra-Venta (Anexo IV)")},
         {QString::fromUtf8("DECLARACIÓN DE PRODUCCIÓN DE MOSTO Y VINO. CAMPAÑA 2023/2024"),
          QString::fromUtf8("DECLARACIÓN DE UVA Y MOSTO OBTENIDOS. CAMPAÑA 2023/2024"),
          QString::fromUtf8("JUSTIFICANTE DE COMPRA-VENTA DE UVA Y MOSTO. CAMPAÑA 2023/2024")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto v = abrir(c.tipo);
        elegir(*v, 0);
        // The save dialog, matched by its title, is answered with this path in dirSalida.
        fake->expectSaveFile(kTituloGuardar, dirSalida.filePath(QString::fromLatin1(c.fichero)));
        QStringList titulos, campos;
        ModalDriver driver;
        // One expectation is added for each expected preview: one for stock, three for production.
        // Each is rejected so that generar goes on to the next form.
        for (qsizetype i = 0; i < c.titulos.size(); ++i)
            driver.expect(ver(titulos, campos, "fldTitulo"), ModalDriver::Finish::Reject);
        generar(*v);
        ASSERT_FALSE(driver.failed()) << driver.failureText();
        EXPECT_EQ(titulos, c.titulos);
        EXPECT_EQ(campos, c.campos);
        EXPECT_FALSE(v->isVisible()) << "the window closes after a file";
        EXPECT_TRUE(fake->programMessages().isEmpty()) << fake->programMessages().join("\n").toStdString();
        EXPECT_TRUE(fake->texts(Kind::Message).isEmpty()) << fake->texts(Kind::Message).join("\n").toStdString();
    }
    // The command line takes the shared objects down when it ends: it runs last.
    for (const auto& c : casos) {
        const QByteArray ventana = leer(dirSalida.filePath(QString::fromLatin1(c.fichero)));
        // Requiring more than 200 bytes keeps two empty or missing outputs from passing the
        // equality check below.
        EXPECT_GT(ventana.size(), 200) << c.nombre;
        // Entries 12 and 7 are the numbers the combo items start with in the first test.
        EXPECT_EQ(ventana, deLineaOrdenes(c.nombre, c.tipo == Tipo::Produccion ? "12" : "7")) << c.nombre;
    }
}

TEST_F(VentanaVinoTest, AFailedRunKeepsTheOldFileAndPrintsNothing) {
    const QString ruta = dirSalida.filePath("EB12345678Z_1100012_2023.XML");
    {
        // A file already sits at the target path with known content, so the test can tell whether
        // a failed run touched it.
        QFile viejo(ruta);
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        viejo.write("antiguo");
    }
    // The product rows go missing after the list was read: the third section cannot be written.
    auto v = abrir(Tipo::Existencias);
    // The table is dropped after Cargar has read the list, so the entry can still be chosen and
    // the failure comes only while the file is written.
    cx->executeScript("DROP TABLE VORNR_DECL_EXIST_PRODUCTOS");
    elegir(*v, 0);
    fake->expectSaveFile(kTituloGuardar, ruta);
    // The question about the existing file is answered Yes, so the run reaches the write that
    // fails.
    fake->expectQuestion("ya existe", ui::Answer::Yes);
    // The driver has no expectations, so any preview that opened would be recorded in seen().
    ModalDriver driver; // no preview may open
    generar(*v);
    EXPECT_FALSE(driver.failed()) << driver.failureText();
    EXPECT_TRUE(driver.seen().empty());
    const QStringList avisos = fake->texts(Kind::Message);
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].startsWith("No se ha podido generar el fichero. Error: ")) << avisos[0].toStdString();
    EXPECT_EQ(leer(ruta), "antiguo");
    // The folder must hold only the old file, with no temporary or partial file left beside it.
    EXPECT_EQ(QDir(dirSalida.path()).entryList(QDir::Files), QStringList{"EB12345678Z_1100012_2023.XML"})
        << "no half-written file beside it";
}

TEST_F(VentanaVinoTest, AnnexesWithNothingToPrintAreSaidAndNoEmptyPreviewFollows) {
    // With the 3A detail rows gone, both annexes 3A and 3B get a message and no preview. Only the
    // Anexo II preview opens, yet the file is still written.
    cx->executeScript("DELETE FROM VORND_DECL_PROD_3A_DETALLE");
    auto v = abrir(Tipo::Produccion);
    elegir(*v, 0);
    fake->expectSaveFile(kTituloGuardar, dirSalida.filePath("EP12345678Z_1100012_2023.XML"));
    QStringList titulos, campos;
    ModalDriver driver;
    driver.expect(ver(titulos, campos, "fldTitulo"), ModalDriver::Finish::Reject);
    generar(*v);
    ASSERT_FALSE(driver.failed()) << driver.failureText();
    EXPECT_EQ(titulos, QStringList{QString::fromUtf8("Declaración de Producción (Anexo II)")});
    EXPECT_EQ(fake->texts(Kind::Message),
              QStringList({"No hay productos en el Anexo 3A.", "No hay productos en el Anexo 3B."}));
    EXPECT_TRUE(QFile::exists(dirSalida.filePath("EP12345678Z_1100012_2023.XML")));
}

TEST_F(VentanaVinoTest, ADeclarationWhoseWineryIsGoneIsRefusedBeforeTheSaveDialog) {
    auto v = abrir(Tipo::Existencias);
    // The winery rows are deleted after the window loaded, so the refusal comes from the check
    // made when generating, before any save dialog.
    cx->executeScript("DELETE FROM VORND_DECL_EXIST_BODEGAS");
    elegir(*v, 0);
    generar(*v);
    const QStringList avisos = fake->texts(Kind::Message);
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].startsWith("Error: No existe la bodega 3")) << avisos[0].toStdString();
    EXPECT_EQ(fake->count(Kind::SaveFile), 0);
    EXPECT_TRUE(v->isVisible()) << "the window stays open for another entry";
}

TEST_F(VentanaVinoTest, TheMainWindowCommandsOpenTheirWindowWithoutTheOfficeDialog) {
    // The program commands are registered first so that ComandosMenu::Ejecutar can find both keys.
    RegistrarComandosPrograma();
    for (const char* clave : {"ID_FicheroExistencias", "ID_FicheroProduccion"}) {
        ModalDriver driver;
        // An empty action accepts whatever dialog opens and rejects it. Exactly one dialog must
        // appear, and its object name tells which window the command opened.
        driver.expect({}, ModalDriver::Finish::Reject);
        EXPECT_TRUE(ComandosMenu::Ejecutar(QString::fromLatin1(clave)));
        ASSERT_FALSE(driver.failed()) << driver.failureText();
        ASSERT_EQ(driver.seen().size(), 1u) << clave;
        EXPECT_EQ(driver.seen()[0].objectName,
                  QString::fromLatin1(clave) == "ID_FicheroExistencias" ? "frmGeneraExistencias" : "frmGeneraProduccion");
    }
}

} // namespace
