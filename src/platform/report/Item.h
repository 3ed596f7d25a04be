#pragma once

#include <QBrush>
#include <QColor>
#include "platform/report/VectorArt.h"

#include <QFont>
#include <QImage>
#include <QPen>
#include <QRectF>
#include <QString>

#include <memory>

namespace report {

class Report;

enum class ItemKind { Label, Field, Box, Ellipse, Line, Image, SubReport };

// How a text that does not fit its rectangle is handled.
enum class TextFit {
    Wrap,   // break lines at word boundaries; what still does not fit is cut (unless it can grow)
    Shrink, // make the type smaller, down to 4 points, until the wrapped text fits
    Clip,   // one line, cut at the rectangle
    // The rule for data on printed forms: one line at the designed size; else one line at a
    // smaller size, down to the legible minimum; else wrapped, from the designed size down to
    // that minimum, when the box is tall enough; else cut, and the cut is reported.
    Fit,
};

// Smallest type size, in points, the Fit rule uses: below it a clerk cannot read the form.
inline constexpr double kLegiblePoints = 6.0;

enum class ImageFit { Stretch, KeepAspect };

// The font printed forms use unless told otherwise. DejaVu Sans embeds in PDF files and has
// every Spanish letter.
QFont defaultFont();

// A control of a section: label, field, box, round mark, rule, picture or sub-report.
// Geometry is in millimetres relative to the section's top-left corner; a line runs from the
// rectangle's top-left to its bottom-right corner (width or height may be zero or negative).
// Setters return the item so a layout reads as one statement per control.
class Item {
public:
    Item(ItemKind kind, QString name, const QRectF& rect);

    ItemKind kind() const { return kind_; }
    const QString& name() const { return name_; }
    bool isText() const { return kind_ == ItemKind::Label || kind_ == ItemKind::Field; }

    QRectF rect() const { return rect_; }
    Item& setRect(const QRectF& rect);
    Item& setHeight(double height);

    bool isVisible() const { return visible_; }
    Item& setVisible(bool visible);
    // A hidden item that can shrink gives up its height: what lies below moves up, as long as
    // no visible item occupies the same band. A sub-report that can shrink also ends where its
    // content ends.
    bool canShrink() const { return canShrink_; }
    Item& setCanShrink(bool canShrink);
    // The item's bottom follows the section's bottom when the section grows (framed cells and
    // vertical rules of a table row).
    bool stretches() const { return stretch_; }
    Item& setStretch(bool stretch);

    // Labels and fields.
    const QString& text() const { return text_; }
    Item& setText(const QString& text);
    // The column a field prints from the report's current row, set before each format event.
    const QString& dataField() const { return dataField_; }
    Item& setDataField(const QString& field);
    const QFont& font() const { return font_; }
    Item& setFont(const QFont& font);
    Item& setFontSize(double points);
    Item& setBold(bool bold);
    Qt::Alignment alignment() const { return alignment_; }
    Item& setAlignment(Qt::Alignment alignment);
    TextFit fit() const { return fit_; }
    // What the user calls the field (e.g. its caption on the form), named when its text is cut;
    // the item's name when empty.
    const QString& caption() const { return caption_; }
    Item& setCaption(const QString& caption);
    Item& setFit(TextFit fit);
    // A text that needs more height than designed makes the item, and its section, taller.
    bool canGrow() const { return canGrow_; }
    Item& setCanGrow(bool canGrow);
    QColor textColor() const { return textColor_; }
    Item& setTextColor(const QColor& color);
    // Space in millimetres between the rectangle and the text, on every side.
    double padding() const { return padding_; }
    Item& setPadding(double padding);
    // "%1" is replaced by the page number and "%2" by the page count, e.g. "Página %1 de %2".
    // Meant for page headers and footers; overrides the text.
    const QString& pageNumberFormat() const { return pageFormat_; }
    Item& setPageNumberFormat(const QString& format);
    // Rules drawn on these sides of a label or field, with the item's pen.
    Qt::Edges borders() const { return borders_; }
    Item& setBorders(Qt::Edges borders);

    // Boxes, round marks, rules and borders. Widths are in millimetres.
    const QPen& pen() const { return pen_; }
    Item& setPen(const QPen& pen);
    Item& setLineWidth(double width);
    // Boxes, round marks and the background of labels and fields.
    const QBrush& fill() const { return fill_; }
    Item& setFill(const QBrush& fill);

    const QImage& image() const { return image_; }
    // Vector artwork, painted scaled into the rectangle (its bounding box keeps its aspect);
    // takes the place of the raster image when set.
    const VectorArtPtr& vectorArt() const { return art_; }
    Item& setVectorArt(VectorArtPtr art);
    Item& setImage(const QImage& image);
    ImageFit imageFit() const { return imageFit_; }
    Item& setImageFit(ImageFit fit);

    // The report a sub-report control runs, at the control's width, each time its section is
    // laid out. Its page header and footer are not printed.
    const std::shared_ptr<Report>& subReport() const { return subReport_; }
    Item& setSubReport(std::shared_ptr<Report> report);

private:
    ItemKind kind_;
    QString name_;
    QRectF rect_;
    bool visible_ = true;
    bool canShrink_ = false;
    bool stretch_ = false;
    bool canGrow_ = false;
    TextFit fit_ = TextFit::Wrap;
    ImageFit imageFit_ = ImageFit::KeepAspect;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    Qt::Edges borders_;
    double padding_ = 0;
    QString text_;
    QString dataField_;
    QString caption_;
    QString pageFormat_;
    QFont font_;
    QColor textColor_ = Qt::black;
    QPen pen_;
    QBrush fill_;
    QImage image_;
    VectorArtPtr art_;
    std::shared_ptr<Report> subReport_;
};

} // namespace report
