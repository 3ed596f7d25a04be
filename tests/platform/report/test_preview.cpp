/*
 * Exercises the report preview by showing a window that stacks a PreviewToolBar over the
 * PreviewWidget it drives and loading a three-page document into it. The tests use the toolbar's
 * actions, page box, zoom box and keys, then check the current page, the zoom, which actions are
 * enabled and what printing and PDF saving write. The page really on screen is found from pixels:
 * each page carries a black square at its own x, and paginaVisible grabs the sheet and looks for
 * it. Each test builds its own Vista and calls setDocument before reading page or zoom state.
 */
#include "ReportTestData.h"

#include "platform/report/PreviewToolBar.h"
#include "platform/report/PreviewWidget.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPrinter>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace report;

namespace {

// Page count of the sample document; paginaVisible probes one square position per page, and the
// page box reads "1 de 3" from it.
constexpr int kPaginas = 3;

// Page i carries a black square at x = 20 + 60 i millimetres, so the sheet on screen tells which
// page is shown.
std::shared_ptr<Document> documento(bool imprimible = true) {
    auto doc = std::make_shared<Document>();
    doc->title = "Prueba";
    doc->printingAllowed = imprimible;
    for (int i = 0; i < kPaginas; ++i) {
        Page p;
        p.size = QSizeF(210, 297);
        // A 40 mm square with no pen, so its centre lies at x = 40 + 60 i mm and y = 120 mm: 40,
        // 100 and 160 mm across for pages 0 to 2.
        p.shapes.push_back(Shape{
            Shape::Kind::Rect, RectF{20.0f + 60 * i, 100, 40, 40}, QPen(Qt::NoPen), QBrush(Qt::black), {}});
        doc->pages.push_back(std::move(p));
    }
    return doc;
}

struct Vista {
    QWidget ventana;
    PreviewWidget* preview;
    PreviewToolBar* barra;

    Vista() {
        auto* layout = new QVBoxLayout(&ventana);
        preview = new PreviewWidget(&ventana);
        // The toolbar is bound to the preview by reference, so the preview must exist first.
        barra = new PreviewToolBar(*preview, &ventana);
        layout->addWidget(barra);
        layout->addWidget(preview);
        ventana.resize(800, 900);
        ventana.show();
        // Waits until the window is on screen so that grab() in paginaVisible paints real content.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    }

    QWidget* hoja() const { return preview->findChild<QScrollArea*>()->widget(); }

    // Which page's square the sheet on screen shows.
    int paginaVisible() const {
        const QImage imagen = hoja()->grab().toImage();
        // Assumes a 12 px margin on each side of the 210 mm page: a 654 px wide grab gives (654 -
        // 24) / 210 = 3 px per mm.
        const double pxPorMm = (imagen.width() - 24) / 210.0;
        int vista = -1;
        for (int i = 0; i < kPaginas; ++i) {
            // At 3 px per mm, page 1's centre is (12 + 100·3, 12 + 120·3) = (312, 372).
            const QPoint centro(int(12 + (40 + 60 * i) * pxPorMm), int(12 + 120 * pxPorMm));
            if (qGray(imagen.pixel(centro)) < 60) {
                EXPECT_EQ(vista, -1) << "two pages on the sheet";
                vista = i;
            }
        }
        return vista;
    }
};

} // namespace

TEST(ReportPreview, NavigationToolsChangeTheShownPage) {
    Vista v;
    v.preview->setDocument(documento());
    EXPECT_EQ(v.preview->currentPage(), 0);
    EXPECT_EQ(v.paginaVisible(), 0);
    EXPECT_FALSE(v.barra->previousPageAction()->isEnabled());
    // currentPage is 0-based, while the page box shows the 1-based number followed by the page
    // count.
    EXPECT_EQ(v.barra->pageBox()->text().toStdString(), "1 de 3");

    v.barra->nextPageAction()->trigger();
    EXPECT_EQ(v.preview->currentPage(), 1);
    EXPECT_EQ(v.paginaVisible(), 1);
    EXPECT_EQ(v.barra->pageBox()->value(), 2);
    EXPECT_TRUE(v.barra->previousPageAction()->isEnabled());

    v.barra->pageBox()->setValue(3);
    EXPECT_EQ(v.preview->currentPage(), 2);
    EXPECT_EQ(v.paginaVisible(), 2);
    EXPECT_FALSE(v.barra->nextPageAction()->isEnabled());
    EXPECT_FALSE(v.barra->lastPageAction()->isEnabled());

    QTest::keyClick(v.preview, Qt::Key_PageUp);
    EXPECT_EQ(v.preview->currentPage(), 1);
    v.barra->firstPageAction()->trigger();
    EXPECT_EQ(v.paginaVisible(), 0);

    // A null document leaves no current page, and every navigation, zoom and print action checked
    // here turns off.
    v.preview->setDocument(nullptr);
    EXPECT_EQ(v.preview->currentPage(), -1);
    for (QAction* a : {v.barra->nextPageAction(), v.barra->previousPageAction(), v.barra->zoomInAction(),
                       v.barra->printAction()})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
}

TEST(ReportPreview, ZoomToolsStepAndTheZoomBoxTakesTypedValues) {
    Vista v;
    v.preview->setDocument(documento());
    EXPECT_EQ(v.preview->zoomMode(), PreviewWidget::ZoomMode::FitWidth);
    EXPECT_EQ(v.barra->zoomBox()->currentText(), PreviewToolBar::pageWidthText());
    EXPECT_LE(v.hoja()->width(), v.preview->width()) << "the whole width is in view";

    v.preview->setZoom(1.0);
    const int ancho = v.hoja()->width();
    v.barra->zoomInAction()->trigger();
    EXPECT_DOUBLE_EQ(v.preview->zoom(), 1.25);
    EXPECT_EQ(v.barra->zoomBox()->currentText(), "125%");
    // Zoom steps here are 0.25: 1.0 to 1.25, then back through 1.0 to 0.75.
    v.barra->zoomOutAction()->trigger();
    v.barra->zoomOutAction()->trigger();
    EXPECT_DOUBLE_EQ(v.preview->zoom(), 0.75);
    // Only the page part scales, so the 24 px of margins is taken off first: a 600 px page at 100
    // % should be 450 px at 75 %, within 2 px.
    EXPECT_NEAR(v.hoja()->width() - 24, (ancho - 24) * 0.75, 2);

    // The cases run in order: text that is not a number, or is negative, is refused, which keeps
    // the 1.5 set by "150 %" and restores its text.
    const struct {
        const char* escrito;
        double zoom;
        const char* mostrado;
    } casos[] = {{"80", 0.8, "80%"}, {"150 %", 1.5, "150%"}, {"nada", 1.5, "150%"}, {"-20", 1.5, "150%"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.escrito);
        QLineEdit* edit = v.barra->zoomBox()->lineEdit();
        edit->setText(c.escrito);
        emit edit->editingFinished();
        EXPECT_DOUBLE_EQ(v.preview->zoom(), c.zoom);
        EXPECT_EQ(v.barra->zoomBox()->currentText().toStdString(), c.mostrado);
    }

    v.barra->zoomBox()->setCurrentText(PreviewToolBar::wholePageText());
    // The whole-page entry is taken to be the last item in the box, and activated is what applies
    // the choice.
    emit v.barra->zoomBox()->activated(v.barra->zoomBox()->count() - 1);
    EXPECT_EQ(v.preview->zoomMode(), PreviewWidget::ZoomMode::FitPage);
    EXPECT_LE(v.hoja()->height(), v.preview->height()) << "the whole sheet is in view";
}

TEST(ReportPreview, PrintingFollowsTheDocumentAndTheOwnersLock) {
    Vista v;
    const struct {
        bool imprimible, bloqueado, activo;
    } casos[] = {{true, false, true}, {false, false, false}, {true, true, false}};
    for (const auto& c : casos) {
        v.preview->setDocument(documento(c.imprimible));
        v.barra->setPrintingLocked(c.bloqueado);
        EXPECT_EQ(v.barra->printAction()->isEnabled(), c.activo);
        EXPECT_EQ(v.barra->savePdfAction()->isEnabled(), c.activo);
    }
}

TEST(ReportPreview, PrintAndSaveGoThroughTheRenderer) {
    QTemporaryDir dir;
    Vista v;
    v.preview->setDocument(documento());

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("impreso.pdf"));
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    ASSERT_TRUE(v.preview->print(printer));
    EXPECT_EQ(cajasDePagina(leer(dir.filePath("impreso.pdf"))).size(), 2);

    QString error;
    EXPECT_TRUE(v.preview->savePdf([&] { return dir.filePath("guardado.pdf"); }, &error))
        << error.toStdString();
    EXPECT_EQ(cajasDePagina(leer(dir.filePath("guardado.pdf"))).size(), kPaginas);

    EXPECT_TRUE(v.preview->savePdf([] { return QString(); }, &error)) << "choosing no file is no failure";

    v.preview->setDocument(documento(false));
    // With printing not allowed, savePdf fails with the Spanish message and creates no file.
    EXPECT_FALSE(v.preview->savePdf([&] { return dir.filePath("borrador.pdf"); }, &error));
    EXPECT_EQ(error.toStdString(), "Este informe no se puede guardar.");
    EXPECT_FALSE(QFile::exists(dir.filePath("borrador.pdf")));
}
