/*
 * Builds the preview toolbar and keeps it in step with a PreviewWidget. Actions and the two boxes
 * call the preview directly. The preview's document, page and zoom signals all lead to refresh,
 * which recomputes every enabled state and rewrites both boxes from the preview's own state.
 * refresh blocks the boxes' signals while writing them, so its updates do not loop back into
 * setCurrentPage or applyZoomText. The zoom box lists the numbered steps, then the two fitted-view
 * texts, and typed text goes through applyZoomText.
 */
#include "platform/report/PreviewToolBar.h"

#include "platform/report/PreviewWidget.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>

#include <cmath>

namespace report {

namespace {

// A magnifier with a sign in it; the platform style has no zoom icons.
QIcon magnifier(bool plus) {
    // Draws at 32 by 32 pixels: a lens from (4,4) to (22,22), a handle to the lower right, and a
    // bar through the lens centre (13,13); the plus adds an upright bar across it.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 3));
    p.drawEllipse(QRectF(4, 4, 18, 18));
    p.setPen(QPen(QColor(40, 40, 40), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 20), QPointF(28, 28));
    p.setPen(QPen(QColor(40, 40, 40), 2.5));
    p.drawLine(QPointF(8.5, 13), QPointF(17.5, 13));
    if (plus)
        p.drawLine(QPointF(13, 8.5), QPointF(13, 17.5));
    return QIcon(pixmap);
}

QString percent(double zoom) {
    // Rounds to a whole percent, e.g. 1.25 gives "125%" and 0.333 gives "33%".
    return QStringLiteral("%1%").arg(std::lround(zoom * 100));
}

} // namespace

// applyZoomText and refresh compare against and write these same strings, so the box items and the
// checks cannot drift apart.
QString PreviewToolBar::pageWidthText() {
    return QStringLiteral("Ancho de página");
}
QString PreviewToolBar::wholePageText() {
    return QStringLiteral("Página completa");
}

PreviewToolBar::PreviewToolBar(PreviewWidget& preview, QWidget* parent)
    : QToolBar(parent), preview_(preview) {
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QStyle* st = style();

    print_ = addAction(QStringLiteral("&Imprimir"));
    savePdf_ = addAction(QStringLiteral("Guardar como &PDF"));
    savePdf_->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
    addSeparator();

    zoomOut_ = addAction(magnifier(false), QStringLiteral("Disminuir zoom"));
    zoomIn_ = addAction(magnifier(true), QStringLiteral("Aumentar zoom"));
    zoomBox_ = new QComboBox(this);
    zoomBox_->setEditable(true);
    zoomBox_->setInsertPolicy(QComboBox::NoInsert);
    // Each step item carries its zoom as item data, but applyZoomText reads the text, not the
    // data.
    for (double step : PreviewWidget::zoomSteps())
        zoomBox_->addItem(percent(step), step);
    zoomBox_->addItem(pageWidthText());
    zoomBox_->addItem(wholePageText());
    zoomBox_->setMinimumContentsLength(14);
    zoom_ = addWidget(zoomBox_);
    zoom_->setText(QStringLiteral("Zoom"));
    addSeparator();

    first_ = addAction(st->standardIcon(QStyle::SP_MediaSkipBackward), QStringLiteral("Primera página"));
    previous_ = addAction(st->standardIcon(QStyle::SP_ArrowLeft), QStringLiteral("Página anterior"));
    next_ = addAction(st->standardIcon(QStyle::SP_ArrowRight), QStringLiteral("Página siguiente"));
    last_ = addAction(st->standardIcon(QStyle::SP_MediaSkipForward), QStringLiteral("Última página"));
    pageBox_ = new QSpinBox(this);
    // With keyboard tracking off, valueChanged fires only when editing ends, so typing "12" does
    // not first jump to page 1.
    pageBox_->setKeyboardTracking(false);
    pageBox_->setAlignment(Qt::AlignRight);
    pageBox_->setMinimumWidth(90);
    page_ = addWidget(pageBox_);
    page_->setText(QStringLiteral("Número de página"));
    wholePage_ = addAction(st->standardIcon(QStyle::SP_TitleBarMaxButton), wholePageText());

    // Icons speak for the zoom and page tools; their names stay as tool tips.
    for (QAction* a : {zoomOut_, zoomIn_, first_, previous_, next_, last_, wholePage_})
        if (auto* button = qobject_cast<QToolButton*>(widgetForAction(a)))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);

    // savePdf_ is left unconnected here; its owner wires it.
    connect(print_, &QAction::triggered, &preview_, [this] { preview_.printWithDialog(); });
    connect(zoomOut_, &QAction::triggered, &preview_, &PreviewWidget::zoomOut);
    connect(zoomIn_, &QAction::triggered, &preview_, &PreviewWidget::zoomIn);
    connect(first_, &QAction::triggered, &preview_, &PreviewWidget::firstPage);
    connect(previous_, &QAction::triggered, &preview_, &PreviewWidget::previousPage);
    connect(next_, &QAction::triggered, &preview_, &PreviewWidget::nextPage);
    connect(last_, &QAction::triggered, &preview_, &PreviewWidget::lastPage);
    connect(wholePage_, &QAction::triggered, &preview_,
            [this] { preview_.setZoomMode(PreviewWidget::ZoomMode::FitPage); });
    // The box is 1-based and the preview 0-based; the preview clamps any value out of range.
    connect(pageBox_, &QSpinBox::valueChanged, &preview_,
            [this](int value) { preview_.setCurrentPage(value - 1); });
    // activated covers a pick from the list, editingFinished covers typed text.
    connect(zoomBox_, &QComboBox::activated, this, [this] { applyZoomText(); });
    connect(zoomBox_->lineEdit(), &QLineEdit::editingFinished, this, [this] { applyZoomText(); });

    connect(&preview_, &PreviewWidget::documentChanged, this, &PreviewToolBar::refresh);
    connect(&preview_, &PreviewWidget::currentPageChanged, this, &PreviewToolBar::refresh);
    connect(&preview_, &PreviewWidget::zoomChanged, this, &PreviewToolBar::refresh);
    // Sets the enabled states and box texts before the preview sends any signal.
    refresh();
}

void PreviewToolBar::setPrintingLocked(bool locked) {
    locked_ = locked;
    refresh();
}

void PreviewToolBar::applyZoomText() {
    const QString text = zoomBox_->currentText().trimmed();
    if (text == pageWidthText()) {
        preview_.setZoomMode(PreviewWidget::ZoomMode::FitWidth);
    } else if (text == wholePageText()) {
        preview_.setZoomMode(PreviewWidget::ZoomMode::FitPage);
    } else {
        QString number = text;
        number.remove(QLatin1Char('%'));
        bool ok = false;
        // "150 %" becomes "150" and zoom 1.5; "87,5" becomes "87.5" and zoom 0.875; text that is
        // not a positive number leaves the zoom as it was.
        const double value = number.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (ok && value > 0)
            preview_.setZoom(value / 100.0);
    }
    refresh(); // shows the zoom in force, also after text that was not a zoom
}

void PreviewToolBar::refresh() {
    const int count = preview_.pageCount();
    const int current = preview_.currentPage();
    const bool pages = count > 0;

    print_->setEnabled(preview_.canPrint() && !locked_);
    savePdf_->setEnabled(preview_.canPrint() && !locked_);
    zoomOut_->setEnabled(pages);
    zoomIn_->setEnabled(pages);
    zoomBox_->setEnabled(pages);
    // With no pages the current page is -1, so these stay disabled either way.
    first_->setEnabled(pages && current > 0);
    previous_->setEnabled(pages && current > 0);
    next_->setEnabled(pages && current < count - 1);
    last_->setEnabled(pages && current < count - 1);
    wholePage_->setEnabled(pages);

    // The blocker restores the box's signals when refresh returns.
    const QSignalBlocker blockPage(pageBox_);
    pageBox_->setEnabled(pages);
    // With no pages the range is 0..0 and the value current + 1 is 0, which fits; with 3 pages on
    // the second, the range is 1..3, the value 2 and the suffix " de 3".
    pageBox_->setRange(pages ? 1 : 0, pages ? count : 0);
    pageBox_->setSuffix(QStringLiteral(" de %1").arg(count));
    pageBox_->setValue(current + 1);

    const QSignalBlocker blockZoom(zoomBox_);
    switch (preview_.zoomMode()) {
    case PreviewWidget::ZoomMode::FitWidth:
        // setEditText shows the text in the box without choosing a list item.
        zoomBox_->setEditText(pageWidthText());
        break;
    case PreviewWidget::ZoomMode::FitPage:
        zoomBox_->setEditText(wholePageText());
        break;
    case PreviewWidget::ZoomMode::Fixed:
        zoomBox_->setEditText(percent(preview_.zoom()));
        break;
    }
}

} // namespace report
