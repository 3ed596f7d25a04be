/*
 * Shows one page of a laid-out Document at a time inside a scroll area, and prints it or saves it
 * as PDF. PreviewWidget holds the document, the 0-based current page (-1 when there are no pages),
 * the zoom factor and the zoom mode. The inner PageView reads these back from its owner to size
 * and paint the sheet. In the fitted modes refit recomputes the zoom when the document, the page
 * size or the widget size changes. Every zoom change goes through applyZoom, which clamps it,
 * resizes the view and signals only real changes.
 */
#include "platform/report/PreviewWidget.h"

#include "platform/report/Renderer.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

constexpr int kMargin = 12; // pixels of desk around the sheet
// Zoom is kept between 10% and 800%.
constexpr double kMinZoom = 0.1, kMaxZoom = 8.0;

} // namespace

// The sheet on its desk. It paints the current page only, and only when asked to.
class PreviewWidget::PageView : public QWidget {
public:
    // Created without a parent; setWidget in the owner's constructor takes it over. The grey
    // window colour is the desk around the sheet.
    explicit PageView(PreviewWidget& owner) : QWidget(nullptr), owner_(owner) {
        setAutoFillBackground(true);
        QPalette desk = palette();
        desk.setColor(QPalette::Window, QColor(128, 128, 128));
        setPalette(desk);
    }

    const Page* page() const {
        const Document* d = owner_.document();
        const int i = owner_.currentPage();
        // nullptr when there is no document or the index is out of range, so every caller checks
        // it.
        return d && i >= 0 && i < d->pageCount() ? &d->pages[std::size_t(i)] : nullptr;
    }

    // Pixels per millimetre on this screen at zoom 1.
    double pixelsPerMm() const { return logicalDpiX() / 25.4; }

    QSize sheetSize(double zoom) const {
        const Page* p = page();
        if (!p)
            return {};
        // E.g. an A4 sheet 210 mm wide at 96 dpi is 96 / 25.4 ≈ 3.78 pixels per millimetre, about
        // 794 pixels at zoom 1.
        const double scale = pixelsPerMm() * zoom;
        return QSize(int(std::lround(p->size.width() * scale)), int(std::lround(p->size.height() * scale)));
    }

    void updateSize() {
        const QSize sheet = sheetSize(owner_.zoom());
        // With no page the view shrinks to 1 by 1 pixel; otherwise it gets kMargin of desk on
        // every side.
        resize(sheet.isEmpty() ? QSize(1, 1) : sheet + QSize(2 * kMargin, 2 * kMargin));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const Page* p = page();
        if (!p)
            return;
        QPainter painter(this);
        const QRect sheet(QPoint(kMargin, kMargin), sheetSize(owner_.zoom()));
        // The dark copy 3 pixels down and right is painted first, and the sheet then covers all of
        // it but a shadow.
        painter.fillRect(sheet.translated(3, 3), QColor(80, 80, 80));
        painter.fillRect(sheet, Qt::white);
        paintPage(*p, painter, sheet);
    }

private:
    PreviewWidget& owner_;
};

PreviewWidget::PreviewWidget(QWidget* parent)
    : QWidget(parent), scroll_(new QScrollArea(this)), view_(new PageView(*this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setWidget(view_);
    // The view keeps the size updateSize gives it, and the scroll bars appear when it is larger
    // than the viewport.
    scroll_->setWidgetResizable(false);
    layout->addWidget(scroll_);
    // Strong focus lets keyPressEvent receive the page keys.
    setFocusPolicy(Qt::StrongFocus);
}

PreviewWidget::~PreviewWidget() = default;

const QList<double>& PreviewWidget::zoomSteps() {
    static const QList<double> steps{0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
    return steps;
}

void PreviewWidget::setDocument(std::shared_ptr<const Document> document) {
    document_ = std::move(document);
    current_ = pageCount() > 0 ? 0 : -1;
    // refit comes before updateSize so the view takes its size at the new fitted zoom; updateSize
    // still runs for a fixed zoom, where refit does nothing.
    refit();
    view_->updateSize();
    emit documentChanged();
    emit currentPageChanged(current_);
}

bool PreviewWidget::canPrint() const {
    return pageCount() > 0 && document_->printingAllowed;
}

void PreviewWidget::setCurrentPage(int page) {
    if (pageCount() == 0)
        return;
    page = std::clamp(page, 0, pageCount() - 1);
    if (page == current_)
        return;
    // Compared before current_ changes, since the old page is needed; a turn from portrait to
    // landscape, for example, refits.
    const bool sizeChanges =
        document_->pages[std::size_t(page)].size != document_->pages[std::size_t(current_)].size;
    current_ = page;
    if (sizeChanges)
        refit();
    view_->updateSize();
    // A new page opens at its top.
    scroll_->verticalScrollBar()->setValue(0);
    emit currentPageChanged(current_);
}

void PreviewWidget::nextPage() {
    setCurrentPage(current_ + 1);
}
void PreviewWidget::previousPage() {
    setCurrentPage(current_ - 1);
}
void PreviewWidget::firstPage() {
    setCurrentPage(0);
}
void PreviewWidget::lastPage() {
    setCurrentPage(pageCount() - 1);
}

void PreviewWidget::setZoom(double zoom) {
    mode_ = ZoomMode::Fixed;
    applyZoom(zoom);
}

void PreviewWidget::setZoomMode(ZoomMode mode) {
    mode_ = mode;
    if (mode == ZoomMode::Fixed)
        return;
    refit();
}

void PreviewWidget::zoomIn() {
    // The tolerance keeps a zoom a hair below a step, as a fitted zoom can be, from landing on
    // that same step; at 4.0 or more nothing happens.
    for (double step : zoomSteps())
        if (step > zoom_ + 1e-6)
            return setZoom(step);
}

void PreviewWidget::zoomOut() {
    const auto& steps = zoomSteps();
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        if (*it < zoom_ - 1e-6)
            return setZoom(*it);
}

void PreviewWidget::applyZoom(double zoom) {
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    const bool changed = std::abs(zoom - zoom_) > 1e-9;
    zoom_ = zoom;
    view_->updateSize();
    if (changed)
        emit zoomChanged(zoom_);
}

double PreviewWidget::fitZoom(ZoomMode mode) const {
    const QSize sheet = view_->sheetSize(1.0);
    if (sheet.isEmpty())
        return zoom_;
    // Room left after the desk margins and the width of a vertical scroll bar, held back whether
    // one shows or not.
    const QSize room = scroll_->maximumViewportSize() -
                       QSize(2 * kMargin + scroll_->verticalScrollBar()->sizeHint().width(), 2 * kMargin);
    // The 50-pixel floor keeps the zoom positive in a tiny window; e.g. 700 pixels of room for a
    // 794-pixel sheet gives about 0.88.
    const double byWidth = double(std::max(room.width(), 50)) / sheet.width();
    if (mode == ZoomMode::FitWidth)
        return byWidth;
    const double byHeight = double(std::max(room.height(), 50)) / sheet.height();
    // The whole page takes the smaller factor, so both width and height fit.
    return std::min(byWidth, byHeight);
}

void PreviewWidget::refit() {
    if (mode_ != ZoomMode::Fixed)
        applyZoom(fitZoom(mode_));
}

void PreviewWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    refit();
}

void PreviewWidget::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_PageDown:
        nextPage();
        break;
    case Qt::Key_PageUp:
        previousPage();
        break;
    case Qt::Key_Home:
        firstPage();
        break;
    case Qt::Key_End:
        lastPage();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

bool PreviewWidget::print(QPrinter& printer) const {
    if (!canPrint())
        return false;
    int first = 0, last = pageCount() - 1;
    switch (printer.printRange()) {
    case QPrinter::PageRange:
        // The printer's page numbers are 1-based, and 0 means no bound was given.
        if (printer.fromPage() > 0)
            first = printer.fromPage() - 1;
        if (printer.toPage() > 0)
            last = std::min(last, printer.toPage() - 1);
        break;
    case QPrinter::CurrentPage:
        first = last = current_;
        break;
    default:
        break;
    }
    // Full-page mode puts the origin at the paper's corner, where the page model measures from.
    printer.setFullPage(true);
    printer.setDocName(document_->title);
    return paintDocument(*document_, printer, first, last);
}

bool PreviewWidget::printWithDialog() {
    if (!canPrint())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    QPrintDialog dialog(&printer, this);
    // The dialog accepts page numbers from 1 to the page count only.
    dialog.setMinMax(1, pageCount());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return print(printer);
}

bool PreviewWidget::savePdf(const std::function<QString()>& choosePath, QString* error) const {
    if (!canPrint()) {
        if (error)
            *error = QStringLiteral("Este informe no se puede guardar.");
        return false;
    }
    const QString path = choosePath ? choosePath() : QString();
    // An empty path means nothing was chosen; that counts as success, not as an error.
    if (path.isEmpty())
        return true;
    return exportPdf(*document_, path, error);
}

} // namespace report
