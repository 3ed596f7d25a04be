/*
 * Turns laid-out pages, measured in millimetres, into painter calls for the preview, a printer or
 * a PDF file. paintPage maps one page onto a target rectangle and draws its images first, then its
 * shapes, then its texts, so text always lies on top; PainterState skips pen, brush and font
 * changes that repeat the previous primitive's. paintDocument clamps a page range, gives the
 * device each sheet's size and orientation before painting it and calls paintPage once per sheet.
 * exportPdf runs paintDocument into a QPdfWriter over a QSaveFile, so the file on disk is replaced
 * only after a complete write.
 */
#include "platform/report/Renderer.h"

#include "platform/report/TextLayout.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace report {

namespace {

using detail::kUnitsPerMm;

// Converts millimetres into painter units; paintPage's scale divides the same factor out again, so
// kUnitsPerMm sets the precision of the coordinates, not the size on the sheet.
QRectF units(const RectF& r) {
    return QRectF(r.x * kUnitsPerMm, r.y * kUnitsPerMm, r.w * kUnitsPerMm, r.h * kUnitsPerMm);
}

// Pens, fonts and colours come in runs shared by many primitives; convert each only when it
// changes.
class PainterState {
public:
    explicit PainterState(QPainter& painter) : painter_(painter) {}

    // The cache compares the designed pen, before its width is converted, so equal designs cost
    // one setPen; since the painter's pen then no longer holds a text colour, haveColor_ is
    // cleared so the next textColor() sets it again.
    void pen(const QPen& designed) {
        if (havePen_ && designed == designedPen_)
            return;
        designedPen_ = designed;
        havePen_ = true;
        QPen pen(designed);
        pen.setWidthF(designed.widthF() * kUnitsPerMm);
        painter_.setPen(pen);
        textColor_ = 0; // the pen now carries another colour
        haveColor_ = false;
    }

    void brush(const QBrush& brush) {
        if (haveBrush_ && brush == brush_)
            return;
        brush_ = brush;
        haveBrush_ = true;
        painter_.setBrush(brush);
    }

    void font(const QFont& designed) {
        if (haveFont_ && designed == designedFont_)
            return;
        designedFont_ = designed;
        haveFont_ = true;
        // The cache key is the designed font, while the painter gets the font detail::layoutFont
        // derives from it.
        painter_.setFont(detail::layoutFont(designed));
    }

    // Text is drawn with a plain pen of this colour, which replaces any shape pen; clearing
    // havePen_ makes the next pen() call set the shape pen again even when it equals the last one.
    void textColor(QRgb color) {
        if (haveColor_ && color == textColor_)
            return;
        textColor_ = color;
        haveColor_ = true;
        havePen_ = false;
        painter_.setPen(QColor::fromRgba(color));
    }

private:
    QPainter& painter_;
    QPen designedPen_;
    QBrush brush_;
    QFont designedFont_;
    QRgb textColor_ = 0;
    bool havePen_ = false, haveBrush_ = false, haveFont_ = false, haveColor_ = false;
};

// The page size is given in portrait form and the orientation carries landscape, e.g. a 297 × 210
// mm page becomes a 210 × 297 size marked Landscape, with no margins.
QPageLayout layoutFor(const Page& page) {
    const bool landscape = page.size.width() > page.size.height();
    const QSizeF portrait = landscape ? page.size.transposed() : page.size;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

} // namespace

void paintPage(const Page& page, QPainter& painter, const QRectF& target) {
    // An empty size would make the scale below divide by zero, so nothing is drawn.
    if (page.size.isEmpty())
        return;
    painter.save();
    painter.translate(target.topLeft());
    // Maps the page's whole unit space onto target, which is how one routine serves every zoom and
    // device: e.g. a 210 mm page into a 420-pixel target scales by 420 / (210 · kUnitsPerMm).
    painter.scale(target.width() / (page.size.width() * kUnitsPerMm),
                  target.height() / (page.size.height() * kUnitsPerMm));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    // Images come before the shapes and texts, so they lie underneath; vector art paints itself
    // into the rectangle, otherwise the raster image is stretched to it.
    for (const ImageRun& image : page.images) {
        if (image.art) {
            image.art->paint(painter, units(image.rect));
        } else {
            painter.drawImage(units(image.rect), image.image);
        }
    }

    PainterState state(painter);
    for (const Shape& shape : page.shapes) {
        state.pen(shape.pen);
        state.brush(shape.brush);
        const QRectF r = units(shape.rect);
        switch (shape.kind) {
        case Shape::Kind::Line:
            // Rules stay crisp on screen; on paper and in PDF the hint makes no difference.
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        case Shape::Kind::Rect:
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.drawRect(r);
            break;
        case Shape::Kind::Ellipse:
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.drawEllipse(r);
            break;
        }
    }

    for (const TextRun& text : page.texts) {
        state.font(text.font);
        state.textColor(text.color);
        // The run's alignment bits are combined with word wrap or single-line mode, and
        // TextDontClip is added unless the run asks to be clipped to its rectangle.
        int flags = text.alignment;
        flags |= (text.flags & TextRun::Wrap) ? Qt::TextWordWrap : Qt::TextSingleLine;
        if (!(text.flags & TextRun::Clip))
            flags |= Qt::TextDontClip;
        painter.drawText(units(text.rect), flags, text.text);
    }
    painter.restore();
}

// A last below 0 or past the end selects the final page and a first below 0 becomes 0; an empty
// document gives last = -1, so first > last and false comes back before painting starts.
bool paintDocument(const Document& document, QPagedPaintDevice& device, int first, int last) {
    const int count = document.pageCount();
    if (last < 0 || last >= count)
        last = count - 1;
    if (first < 0)
        first = 0;
    if (first > last)
        return false;
    // The first sheet's layout must be set before begin(), since the device opens its first page
    // with it; later sheets change it just before newPage().
    device.setPageLayout(layoutFor(document.pages[std::size_t(first)]));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int i = first; i <= last; ++i) {
        const Page& page = document.pages[std::size_t(i)];
        if (i > first) {
            device.setPageLayout(layoutFor(page));
            device.newPage();
        }
        // The sheet is the page size converted from millimetres to device pixels at the logical
        // DPI, e.g. 210 mm at 600 dpi is about 4961 pixels wide.
        const QRectF sheet(0, 0, page.size.width() / 25.4 * device.logicalDpiX(),
                           page.size.height() / 25.4 * device.logicalDpiY());
        paintPage(page, painter, sheet);
    }
    // end() reports whether the painting could be finished on the device.
    return painter.end();
}

bool exportPdf(const Document& document, const QString& path, QString* error) {
    auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    if (document.pages.empty())
        return fail(QStringLiteral("El informe no tiene páginas que guardar."));
    // QSaveFile writes to a temporary file; a return before commit() discards it and leaves any
    // existing file at path untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("No se puede escribir el fichero \"%1\".").arg(path));
    {
        // The writer lives in its own block so it is destroyed before the file is committed.
        QPdfWriter writer(&file);
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("Vorn"));
        if (!paintDocument(document, writer))
            return fail(QStringLiteral("No se pudo generar el fichero PDF \"%1\".").arg(path));
    }
    if (!file.commit())
        return fail(QStringLiteral("No se pudo guardar el fichero PDF \"%1\".").arg(path));
    return true;
}

} // namespace report
