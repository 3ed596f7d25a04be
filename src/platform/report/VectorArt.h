#pragma once

#include <QBrush>
#include <QByteArray>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

class QPainter;

namespace report {

// Vector artwork (emblems, logos): filled and stroked outlines in a frame of its own units,
// painted scaled into any rectangle, so it stays sharp in a PDF file and on paper.
class VectorArt {
public:
    struct Part {
        QPainterPath path;
        QBrush brush;
        QPen pen;
    };

    QRectF frame;
    std::vector<Part> parts;

    bool isNull() const { return parts.empty() || frame.isEmpty(); }
    // Paints the frame stretched to `target`.
    void paint(QPainter& painter, const QRectF& target) const;
};

using VectorArtPtr = std::shared_ptr<const VectorArt>;

// Reads the small subset of SVG our own artwork is drawn in: the root's viewBox; <path> with
// absolute M, L, H, V, C, Q and Z; <circle>, <ellipse>, <rect> and <polygon>; fill, stroke and
// stroke-width attributes (colours by name or #rrggbb, or "none"), in document order. Anything
// else gives nullptr and a message in `error`, so a broken resource is noticed instead of
// printing half an emblem.
VectorArtPtr vectorArtFromSvg(const QByteArray& svg, QString* error = nullptr);

// The same, read from a file or a resource (":/...").
VectorArtPtr vectorArtFromSvgFile(const QString& path, QString* error = nullptr);

} // namespace report
