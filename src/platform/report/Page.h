#pragma once

#include "platform/report/VectorArt.h"

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QRgb>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace report {

// Positions in the page model are millimetres from the paper's top-left corner. Floats keep a
// page of a few hundred primitives small; a thousandth of a millimetre is far below what any
// printer resolves.
struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
    float right() const { return x + w; }
    float bottom() const { return y + h; }
};

struct TextRun {
    enum Flag : std::uint16_t {
        Wrap = 1,       // break lines at word boundaries inside the rectangle
        Clip = 2,       // cut what does not fit the rectangle
        PageNumber = 4, // text holds %1, replaced by the page number when placed
        PageCount = 8,  // text holds %2, replaced by the page count at the end of the run
        Cut = 16,       // the text did not fit its box and part of it is not printed
    };

    RectF rect;
    QString text;
    QString name; // the field's name; shares its data with the report item
    QFont font;   // as designed (point size); the renderer converts it
    QRgb color = 0xff000000;
    std::uint16_t alignment = 0; // Qt::Alignment
    std::uint16_t flags = 0;
};

struct Shape {
    enum class Kind : std::uint8_t { Line, Rect, Ellipse };

    Kind kind = Kind::Rect;
    RectF rect; // a line runs from (x, y) to (x + w, y + h)
    QPen pen;   // width in millimetres; Qt::NoPen for a fill only
    QBrush brush;
    QString name;
};

struct ImageRun {
    RectF rect;
    QImage image; // shared with the report item: a logo on every page is stored once
    QString name;
    VectorArtPtr art; // vector artwork, painted instead of the image when set
};

// One sheet of paper. Painted in this order: images, shapes, texts, so rules and shading never
// hide the writing.
struct Page {
    QSizeF size; // millimetres, orientation applied
    std::vector<ImageRun> images;
    std::vector<Shape> shapes;
    std::vector<TextRun> texts;

    // The first text of the field `name`, or nullptr.
    const TextRun* findText(QStringView name) const;
    // Its text, or an empty string when the page has no such field.
    QString text(QStringView name) const;
    // Every text of the field `name` on this page, top to bottom as laid out.
    QStringList textsOf(QStringView name) const;
    const Shape* findShape(QStringView name) const;
    const ImageRun* findImage(QStringView name) const;
};

// A field whose text was cut on a page (1-based), with what the user calls it.
struct CutField {
    int page = 0;
    QString name;
    QString caption;
};

// What running a report produces.
struct Document {
    QString title;
    std::vector<Page> pages;
    bool cancelled = false;      // the run was cancelled: no pages
    bool printingAllowed = true; // the report may forbid printing (drafts)
    std::vector<CutField> cutFields; // in page order; the preview tells the user
    QStringList notices;             // what the report itself asks to tell the user (rows left out)

    int pageCount() const { return static_cast<int>(pages.size()); }
    // "Hoja 2: RAZÓN SOCIAL", one line per cut field; empty when nothing was cut.
    QStringList cutFieldsDescribed() const;
};

} // namespace report
