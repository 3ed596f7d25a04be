/*
 * Implements the chaining setters of a report control: each stores one property and returns the
 * item, so one statement can set a whole control. The constructor starts every item with the
 * shared default font and a hairline pen, and lets sub-reports grow. The font and pen setters
 * below change those defaults in place, so a later setFont or setPen throws away any size, weight
 * or line width set before it.
 */
#include "platform/report/Item.h"

#include "platform/report/Report.h"

#include <utility>

namespace report {

// Nine points at the platform's default weight; setFontSize and setBold start from this font.
QFont defaultFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(9);
    return font;
}

namespace {

// 0.25 is a width in millimetres, as the item's pen widths are.
QPen defaultPen() {
    // Square caps and mitred joins close the corners where the rules of a form meet.
    return QPen(QBrush(Qt::black), 0.25, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
}

} // namespace

Item::Item(ItemKind kind, QString name, const QRectF& rect)
    : kind_(kind), name_(std::move(name)), rect_(rect), font_(defaultFont()), pen_(defaultPen()) {
    // Sub-reports grow by default so their content is not cut at the designed height;
    // setCanGrow(false) after construction turns this off.
    if (kind == ItemKind::SubReport)
        canGrow_ = true;
}

Item& Item::setRect(const QRectF& rect) {
    rect_ = rect;
    return *this;
}

// Only the height changes; the top-left corner and the width stay as they were.
Item& Item::setHeight(double height) {
    rect_.setHeight(height);
    return *this;
}

Item& Item::setVisible(bool visible) {
    visible_ = visible;
    return *this;
}

Item& Item::setCanShrink(bool canShrink) {
    canShrink_ = canShrink;
    return *this;
}

Item& Item::setStretch(bool stretch) {
    stretch_ = stretch;
    return *this;
}

Item& Item::setText(const QString& text) {
    text_ = text;
    return *this;
}

Item& Item::setDataField(const QString& field) {
    dataField_ = field;
    return *this;
}

// Replaces the whole font, including any size or bold set earlier, so call it before setFontSize
// and setBold.
Item& Item::setFont(const QFont& font) {
    font_ = font;
    return *this;
}

Item& Item::setFontSize(double points) {
    font_.setPointSizeF(points);
    return *this;
}

Item& Item::setBold(bool bold) {
    font_.setBold(bold);
    return *this;
}

Item& Item::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    return *this;
}

Item& Item::setFit(TextFit fit) {
    fit_ = fit;
    return *this;
}

Item& Item::setCanGrow(bool canGrow) {
    canGrow_ = canGrow;
    return *this;
}

Item& Item::setTextColor(const QColor& color) {
    textColor_ = color;
    return *this;
}

// A negative padding is stored as 0, so text never spills past its rectangle because of padding.
Item& Item::setPadding(double padding) {
    padding_ = padding < 0 ? 0 : padding;
    return *this;
}

Item& Item::setPageNumberFormat(const QString& format) {
    pageFormat_ = format;
    return *this;
}

Item& Item::setBorders(Qt::Edges borders) {
    borders_ = borders;
    return *this;
}

Item& Item::setPen(const QPen& pen) {
    pen_ = pen;
    return *this;
}

// Changes only the current pen's width; a later setPen replaces it.
Item& Item::setLineWidth(double width) {
    pen_.setWidthF(width);
    return *this;
}

Item& Item::setFill(const QBrush& fill) {
    fill_ = fill;
    return *this;
}

Item& Item::setImage(const QImage& image) {
    image_ = image;
    return *this;
}

Item& Item::setVectorArt(VectorArtPtr art) {
    art_ = std::move(art);
    return *this;
}

Item& Item::setCaption(const QString& caption) {
    caption_ = caption;
    return *this;
}

Item& Item::setImageFit(ImageFit fit) {
    imageFit_ = fit;
    return *this;
}

Item& Item::setSubReport(std::shared_ptr<Report> report) {
    subReport_ = std::move(report);
    return *this;
}

} // namespace report
