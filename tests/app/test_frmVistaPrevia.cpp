/*
 * Tests frmVistaPrevia, the window that previews a report::Report and offers printing, PDF saving
 * and page tools on its toolbar. informe builds a three-page report, and Vista puts it on a
 * window, runs it and shows it; most tests start from that. Herramienta looks up a toolbar action
 * by key. Answers to questions come from ui::ScopedFakeInteraction, whose records show what the
 * user was asked or told. ui::ModalDriver reports or drives modal dialogs such as the print
 * dialog, and the PDF test checks files on disk with paginasPdf.
 */
#include "app/frmVistaPrevia.h"
#include "platform/report/PreviewWidget.h"
#include "platform/report/Report.h"
#include "platform/ui/testing/FakeUserInteraction.h"
#include "platform/ui/testing/ModalDriver.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

using ui::Answer;
using ui::ModalDriver;

namespace {

// Three pages of one field each.
std::shared_ptr<report::Report> informe() {
    auto r = std::make_shared<report::Report>();
    r->setTitle("Declaración Anual en el Tesmora de Valdorien");
    int n = 0;
    // n is copied into the lambda, and mutable lets each fetch increment that copy: the first
    // three calls return true and the fourth false, giving three detail records.
    r->onFetch([n]() mutable { return ++n <= 3; });
    // NewPage::After breaks the page after every detail, so each record lands on its own page.
    r->detail().setHeight(10).setNewPage(report::NewPage::After).addField("fldHoja", QRectF(0, 0, 50, 10));
    r->detail().onFormat([](report::FormatContext& c) {
        // Writes the page number into the field, so a test can tell which page is shown from its
        // text.
        c.item("fldHoja").setText(QStringLiteral("Hoja %1").arg(c.pageNumber()));
    });
    return r;
}

// Counts page objects in a PDF. The regex matches "/Type /Page" but not "/Type /Pages", because
// the character after Page may not be s. Returns -1 when the file cannot be opened, which the PDF
// test reads as absent.
int paginasPdf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // Latin-1 maps each byte to one character, so binary bytes in the PDF do not disturb the
    // search.
    return int(QString::fromLatin1(f.readAll()).count(QRegularExpression(R"(/Type\s*/Page\b[^s])")));
}

// Puts a report (informe by default) on a preview window, runs it and shows it, as most tests here
// begin.
struct Vista {
    frmVistaPrevia ventana;
    explicit Vista(std::shared_ptr<report::Report> r = informe()) {
        ventana.oInforme = std::move(r);
        // This title is the one the PDF test expects in the proposed file name.
        ventana.setWindowTitle("Declaración Anual en el Tesmora de Valdorien");
        ventana.RunReport();
        QCoreApplication::processEvents();
        ventana.show();
    }
    QAction* herramienta(const char* clave) {
        QAction* a = ventana.Herramienta(clave);
        // Records a failure naming the key when no action has it, and still returns the pointer.
        EXPECT_NE(a, nullptr) << clave;
        return a;
    }
};

} // namespace

TEST(frmVistaPrevia, ShowsItsToolsCaptionsAndTips) {
    ui::ScopedFakeInteraction fake;
    frmVistaPrevia ventana;
    EXPECT_EQ(ventana.windowTitle(), "Vista Previa");
    EXPECT_TRUE(ventana.windowState() & Qt::WindowMaximized);
    EXPECT_NE(ventana.findChild<report::PreviewWidget*>("arvInforme"), nullptr);

    // rotulo and ayuda are nullptr where a caption or tip is not checked; visible false marks
    // tools that exist but stay hidden.
    const struct {
        const char* clave;
        const char* rotulo; // nullptr: not checked
        const char* ayuda;
        bool visible;
    } herramientas[] = {
        {"ID_Imprimir", "&Imprimir", "Imprimir el listado", true},
        {"ID_GuardarPDF", "Guardar como &PDF", "Guardar el listado como PDF", true},
        {"ID_DisminuirZoom", nullptr, "Disminuir zoom", true},
        {"ID_AumentarZoom", nullptr, "Aumentar zoom", true},
        {"ID_Zoom", nullptr, "Zoom", true},
        {"ID_PaginaAnterior", nullptr, "Página anterior", true},
        {"ID_PaginaSiguiente", nullptr, "Página siguiente", true},
        {"ID_NumeroPagina", nullptr, "Número de página", true},
        {"ID_Cancelar", "Ca&ncelar", nullptr, true},
        {"ID_Salir", "&Salir", "Salir", true},
        {"ID_PrimeraPagina", nullptr, nullptr, false},
        {"ID_UltimaPagina", nullptr, nullptr, false},
        {"ID_PaginaCompleta", nullptr, nullptr, false},
    };
    for (const auto& h : herramientas) {
        SCOPED_TRACE(h.clave);
        QAction* a = ventana.Herramienta(h.clave);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->isVisible(), h.visible);
        if (h.rotulo) {
            EXPECT_EQ(a->text().toStdString(), h.rotulo);
        }
    }
    // Cancelar and Salir must be the last two toolbar actions, in that order.
    const QList<QAction*> barra = ventana.findChild<QToolBar*>()->actions();
    EXPECT_EQ(barra.at(barra.size() - 2)->objectName(), "ID_Cancelar");
    EXPECT_EQ(barra.last()->objectName(), "ID_Salir");

    // Tips come with the report, and the busy pointer goes away.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Running a report sets the tips and must clear the wait cursor set just above, so the check
    // below catches a busy pointer left behind.
    ventana.oInforme = informe();
    ventana.RunReport();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    for (const auto& h : herramientas) {
        if (h.ayuda) {
            EXPECT_EQ(ventana.Herramienta(h.clave)->toolTip().toStdString(), h.ayuda) << h.clave;
        }
    }
    // Three fetches at one record per page give three pages.
    EXPECT_EQ(ventana.arvInforme()->pageCount(), 3);
}

TEST(frmVistaPrevia, PageToolsChangeTheShownPage) {
    ui::ScopedFakeInteraction fake;
    Vista v;
    auto* numero = v.ventana.findChild<QSpinBox*>("txtNumeroPagina");
    ASSERT_NE(numero, nullptr);
    const report::PreviewWidget& visor = *v.ventana.arvInforme();
    // Reads fldHoja from the page the viewer currently shows, which informe fills as "Hoja N".
    auto hojaMostrada = [&] {
        return visor.document()->pages[std::size_t(visor.currentPage())].text(u"fldHoja").toStdString();
    };

    EXPECT_EQ(hojaMostrada(), "Hoja 1");
    v.herramienta("ID_PaginaSiguiente")->trigger();
    EXPECT_EQ(hojaMostrada(), "Hoja 2");
    EXPECT_EQ(numero->value(), 2);
    // Setting the spin box moves the viewer too; on the last page the next-page tool is disabled.
    numero->setValue(3);
    EXPECT_EQ(hojaMostrada(), "Hoja 3");
    EXPECT_FALSE(v.herramienta("ID_PaginaSiguiente")->isEnabled());
    v.herramienta("ID_PaginaAnterior")->trigger();
    EXPECT_EQ(hojaMostrada(), "Hoja 2");
}

TEST(frmVistaPrevia, EscapeClosesWithoutPrintingWhereverTheFocusIs) {
    // Escape is sent in turn to the window itself (empty name), the page spin box and the zoom
    // box.
    for (const char* foco : {"", "txtNumeroPagina", "cboZoom"}) {
        SCOPED_TRACE(foco);
        ui::ScopedFakeInteraction fake;
        ModalDriver driver; // no step: a print dialog would be a failure
        Vista v;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&v.ventana));
        // *foco is false only for the empty name.
        QWidget* destino = *foco ? v.ventana.findChild<QWidget*>(foco) : &v.ventana;
        ASSERT_NE(destino, nullptr);
        destino->setFocus();
        QTest::keyClick(destino, Qt::Key_Escape);
        EXPECT_FALSE(v.ventana.isVisible());
        // Escape rejects the dialog, and neither a message nor a question reaches the fake.
        EXPECT_EQ(v.ventana.result(), QDialog::Rejected);
        EXPECT_TRUE(fake->records().empty());
        EXPECT_FALSE(driver.failed()) << driver.failureText();
    }
}

TEST(frmVistaPrevia, CancelarTellsTheUserAndCloses) {
    ui::ScopedFakeInteraction fake;
    Vista v;
    // Cancelling tells the user through the fake, hides the window and asks the report to cancel.
    v.herramienta("ID_Cancelar")->trigger();
    EXPECT_EQ(fake->programMessages(), QStringList{"Informe cancelado por el usuario"});
    EXPECT_FALSE(v.ventana.isVisible());
    EXPECT_TRUE(v.ventana.oInforme->cancelRequested());

    // A new fake starts with no records, so its empty list below shows that Salir told the user
    // nothing.
    ui::ScopedFakeInteraction otro;
    Vista w;
    w.herramienta("ID_Salir")->trigger();
    EXPECT_FALSE(w.ventana.isVisible());
    EXPECT_TRUE(otro->records().empty());
}

TEST(frmVistaPrevia, SavingAsPdfAsksForTheFileAndNeverLosesOne) {
    QTemporaryDir dir;
    const QString existente = dir.filePath("existente.pdf");
    const QString nuevo = dir.filePath("nuevo.pdf");
    const QString imposible = dir.filePath("no/existe/informe.pdf");
    auto escribirExistente = [&] {
        QFile f(existente);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("anterior");
    };
    const struct {
        const char* caso;
        QString ruta;
        // Answer the fake gives to the overwrite question; left empty when no question is
        // expected.
        std::optional<Answer> reemplazar;
        QString fichero; // file to look at afterwards
        int paginas;     // -2: still the old content; -1: absent
        QStringList mensajes;
    } casos[] = {
        {"new file", nuevo, {}, nuevo, 3, {}},
        {"chose nothing", "", {}, nuevo, -1, {}},
        {"keep existing", existente, Answer::No, existente, -2, {}},
        {"replace existing", existente, Answer::Yes, existente, 3, {}},
        {"cannot write",
         imposible,
         {},
         imposible,
         -1,
         {QStringLiteral("No se puede escribir el fichero \"%1\".").arg(imposible)}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case starts with no new file and the existing one holding "anterior", so keep and
        // replace are judged against the same content and earlier cases leave nothing behind.
        QFile::remove(nuevo);
        escribirExistente();
        ui::ScopedFakeInteraction fake;
        // The fake returns c.ruta as the chosen file; an empty path means nothing was chosen.
        fake->expectSaveFile("Guardar como PDF", c.ruta);
        if (c.reemplazar)
            fake->expectQuestion("ya existe", *c.reemplazar);
        Vista v;
        v.herramienta("ID_GuardarPDF")->trigger();

        const auto eleccion = fake->recordsOf(ui::FakeUserInteraction::Kind::SaveFile);
        ASSERT_EQ(eleccion.size(), 1u);
        // The proposed name is the title plus .pdf, and the only filter offered is PDF documents.
        EXPECT_EQ(eleccion[0].proposedName.toStdString(), "Declaración Anual en el Tesmora de Valdorien.pdf");
        EXPECT_EQ(eleccion[0].filters, QStringList{"Documentos PDF (*.pdf)"});
        EXPECT_EQ(fake->programMessages(), c.mensajes);
        // With -2 the replace was refused, so the old bytes must remain; otherwise the page count
        // must match: 3 written, or -1 when no file exists.
        if (c.paginas == -2) {
            QFile f(c.fichero);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), "anterior");
        } else {
            EXPECT_EQ(paginasPdf(c.fichero), c.paginas);
        }
    }
}

TEST(frmVistaPrevia, DraftsAndLockedFormsCannotBePrintedOrSaved) {
    ui::ScopedFakeInteraction fake;
    auto borrador = informe();
    // The format handler forbids printing while the report runs, which makes this report a draft.
    borrador->detail().onFormat([](report::FormatContext& c) { c.report().setPrintingAllowed(false); });
    const struct {
        const char* caso;
        std::shared_ptr<report::Report> informe;
        bool bloquear, imprimible;
    } casos[] = {{"final", informe(), false, true},
                 {"draft", borrador, false, false},
                 {"locked by the caller", informe(), true, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        frmVistaPrevia ventana;
        ventana.oInforme = c.informe;
        // DeshabilitarImpresion is called before RunReport, and the lock must last through the
        // run.
        if (c.bloquear)
            ventana.DeshabilitarImpresion();
        ventana.RunReport();
        EXPECT_EQ(ventana.Herramienta("ID_Imprimir")->isEnabled(), c.imprimible);
        EXPECT_EQ(ventana.Herramienta("ID_GuardarPDF")->isEnabled(), c.imprimible);
        // Page navigation stays enabled in all three cases; only printing and saving are withheld.
        EXPECT_TRUE(ventana.Herramienta("ID_PaginaSiguiente")->isEnabled());
    }
}

TEST(frmVistaPrevia, ThePrintToolOpensThePrintDialog) {
    ui::ScopedFakeInteraction fake;
    Vista v;
    ModalDriver driver;
    // An empty step with Finish::Reject makes the driver reject the dialog without touching it.
    driver.expect({}, ModalDriver::Finish::Reject);
    v.herramienta("ID_Imprimir")->trigger();
    EXPECT_FALSE(driver.failed()) << driver.failureText();
    ASSERT_EQ(driver.seen().size(), 1u);
    EXPECT_EQ(driver.seen()[0].className, "QPrintDialog");
    EXPECT_TRUE(v.ventana.isVisible()) << "printing leaves the preview open";
}

TEST(frmVistaPrevia, SaysWhichFieldsWereCutAndWhichRowsWereLeftOut) {
    {
        // The inner scope destroys this window before the next one is built.
        Vista v;
        const auto* avisos = v.ventana.findChild<QLabel*>("lblAvisos");
        ASSERT_NE(avisos, nullptr);
        EXPECT_FALSE(avisos->isVisible()) << "nothing to tell";
    }
    auto r = std::make_shared<report::Report>();
    r->detail().setHeight(10);
    // A box 20 units wide with Fit cannot hold the text repeated ten times, so the field is listed
    // as cut under its caption.
    r->detail()
        .addField("fldNombre", QRectF(0, 0, 20, 4))
        .setText(QString("Conservas Ribera ").repeated(10))
        .setFit(report::TextFit::Fit)
        .setCaption("RAZÓN SOCIAL");
    // Notices added at start come first in the label, followed by the line listing cut fields by
    // page and caption.
    r->onStart([](report::Report& rep) { rep.addNotice("Hay 30 actividades; el formulario imprime las 13 primeras."); });
    Vista v(r);
    const auto* avisos = v.ventana.findChild<QLabel*>("lblAvisos");
    ASSERT_NE(avisos, nullptr);
    EXPECT_TRUE(avisos->isVisible());
    EXPECT_EQ(avisos->text(), "Hay 30 actividades; el formulario imprime las 13 primeras.\n"
                              "Estos datos no caben en su casilla y se imprimen cortados: Hoja 1: RAZÓN SOCIAL.");
}
