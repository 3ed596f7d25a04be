/*
 * Reads a small subset of SVG into a list of paths, each with a brush and pen in viewBox
 * coordinates, and paints them stretched into any rectangle. The parser walks the start elements
 * in order. The root supplies the frame, and each supported shape becomes a path with its fill and
 * stroke. Any problem throws a Fallo, which only vectorArtFromSvg catches. That function then
 * returns null and puts the message into the optional error string.
 */
#include "platform/report/VectorArt.h"

#include <QColor>
#include <QFile>
#include <QPainter>
#include <QTransform>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <optional>

namespace report {

namespace {

struct Fallo {
    QString mensaje;
};

// Numbers and single-letter commands of a path or point list.
class Tokens {
public:
    explicit Tokens(const QString& text) {
        // Commas and whitespace never match, so they only separate tokens: "M10,-5.5L3e1 0" gives
        // M, 10, -5.5, L, 3e1, 0.
        static const QRegularExpression token(QStringLiteral("[A-Za-z]|[-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?"));
        auto it = token.globalMatch(text);
        while (it.hasNext())
            list_ << it.next().captured(0);
    }
    bool atEnd() const { return pos_ >= list_.size(); }
    // A number token always starts with a sign, a digit or a dot, so testing the first character
    // is enough.
    bool nextIsNumber() const { return !atEnd() && !list_[pos_][0].isLetter(); }
    QChar command() {
        if (atEnd() || !list_[pos_][0].isLetter())
            throw Fallo{QStringLiteral("se esperaba una orden de trazado")};
        return list_[pos_++][0];
    }
    double number() {
        if (!nextIsNumber())
            throw Fallo{QStringLiteral("faltan coordenadas en un trazado")};
        return list_[pos_++].toDouble();
    }
    QPointF point() {
        // x is read first because the two arguments of a single QPointF(number(), number()) call
        // could be evaluated in either order.
        const double x = number();
        return QPointF(x, number());
    }

private:
    QStringList list_;
    qsizetype pos_ = 0;
};

// Only the absolute uppercase commands in the switch are accepted; any other letter, lowercase
// ones included, throws.
QPainterPath parsePath(const QString& d) {
    QPainterPath path;
    Tokens t(d);
    while (!t.atEnd()) {
        const QChar c = t.command();
        // A command repeats while numbers follow it, so "L 0 0 5 5" draws two segments. Z takes no
        // numbers, so the loop stops after it.
        do {
            switch (c.unicode()) {
            case 'M': path.moveTo(t.point()); break;
            case 'L': path.lineTo(t.point()); break;
            case 'H': path.lineTo(t.number(), path.currentPosition().y()); break;
            case 'V': path.lineTo(path.currentPosition().x(), t.number()); break;
            case 'C': {
                // The declarators are evaluated in order, so a and b are read before the end
                // point.
                const QPointF a = t.point(), b = t.point();
                path.cubicTo(a, b, t.point());
                break;
            }
            case 'Q': {
                const QPointF a = t.point();
                path.quadTo(a, t.point());
                break;
            }
            case 'Z': path.closeSubpath(); break;
            default: throw Fallo{QStringLiteral("orden de trazado no admitida: %1").arg(c)};
            }
        } while (c != QLatin1Char('Z') && t.nextIsNumber());
    }
    return path;
}

std::optional<QColor> colour(const QString& value) {
    // An empty value or "none" means no paint, which the caller turns into NoBrush or NoPen.
    if (value.isEmpty() || value == QLatin1String("none"))
        return std::nullopt;
    const QColor c = QColor::fromString(value);
    if (!c.isValid())
        throw Fallo{QStringLiteral("color no válido: %1").arg(value)};
    return c;
}

double attribute(const QXmlStreamAttributes& a, const char* name) {
    bool ok = false;
    const double v = a.value(QLatin1String(name)).toDouble(&ok);
    // A missing attribute reads as an empty string, which fails the conversion just as a
    // non-numeric one does.
    if (!ok)
        throw Fallo{QStringLiteral("falta el atributo %1").arg(QLatin1String(name))};
    return v;
}

} // namespace

void VectorArt::paint(QPainter& painter, const QRectF& target) const {
    if (isNull())
        return;
    // save and restore leave the caller's transform, pen, brush and hints untouched.
    painter.save();
    // These transforms apply to points in reverse order. With frame (0,0,100,50) and target
    // (10,20,200,100), the point (50,25) scales to (100,50) and moves to (110,70). A different
    // aspect ratio stretches the drawing.
    painter.translate(target.topLeft());
    painter.scale(target.width() / frame.width(), target.height() / frame.height());
    painter.translate(-frame.topLeft());
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const Part& part : parts) {
        painter.setPen(part.pen);
        painter.setBrush(part.brush);
        painter.drawPath(part.path);
    }
    painter.restore();
}

VectorArtPtr vectorArtFromSvg(const QByteArray& svg, QString* error) {
    auto art = std::make_shared<VectorArt>();
    try {
        QXmlStreamReader xml(svg);
        // Only the first start element is treated as the root; every later one must be a shape, g
        // or title.
        bool root = true;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            const QXmlStreamAttributes a = xml.attributes();
            const QStringView name = xml.name();
            if (root) {
                if (name != QLatin1String("svg"))
                    throw Fallo{QStringLiteral("no es un dibujo SVG")};
                // The viewBox needs exactly four whitespace-separated numbers.
                const QStringList box = a.value(QLatin1String("viewBox")).toString().simplified().split(QLatin1Char(' '));
                if (box.size() != 4)
                    throw Fallo{QStringLiteral("falta el viewBox")};
                art->frame = QRectF(box[0].toDouble(), box[1].toDouble(), box[2].toDouble(), box[3].toDouble());
                // An empty frame has a zero or negative width or height, and rejecting it keeps
                // the scale in paint finite.
                if (art->frame.isEmpty())
                    throw Fallo{QStringLiteral("el viewBox está vacío")};
                root = false;
                continue;
            }
            QPainterPath path;
            if (name == QLatin1String("path"))
                path = parsePath(a.value(QLatin1String("d")).toString());
            else if (name == QLatin1String("circle"))
                path.addEllipse(QPointF(attribute(a, "cx"), attribute(a, "cy")), attribute(a, "r"), attribute(a, "r"));
            else if (name == QLatin1String("ellipse"))
                path.addEllipse(QPointF(attribute(a, "cx"), attribute(a, "cy")), attribute(a, "rx"), attribute(a, "ry"));
            else if (name == QLatin1String("rect"))
                path.addRect(attribute(a, "x"), attribute(a, "y"), attribute(a, "width"), attribute(a, "height"));
            else if (name == QLatin1String("polygon")) {
                Tokens t(a.value(QLatin1String("points")).toString());
                QPolygonF polygon;
                // Points are read in pairs, so an odd count throws from number().
                while (!t.atEnd())
                    polygon << t.point();
                path.addPolygon(polygon);
                path.closeSubpath();
            } else if (name == QLatin1String("g") || name == QLatin1String("title"))
                continue;
            else
                throw Fallo{QStringLiteral("elemento no admitido: %1").arg(name)};
            const auto fill = colour(a.value(QLatin1String("fill")).toString());
            const auto stroke = colour(a.value(QLatin1String("stroke")).toString());
            // The stroke width is in viewBox units and scales with the drawing.
            const double width = a.hasAttribute(QLatin1String("stroke-width")) ? attribute(a, "stroke-width") : 1.0;
            art->parts.push_back(VectorArt::Part{
                path, fill ? QBrush(*fill) : QBrush(Qt::NoBrush),
                stroke ? QPen(*stroke, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin) : QPen(Qt::NoPen)});
        }
        if (xml.hasError())
            throw Fallo{xml.errorString()};
        // A document with no root or no drawable shape is reported as empty.
        if (root || art->parts.empty())
            throw Fallo{QStringLiteral("el dibujo está vacío")};
    } catch (const Fallo& f) {
        // The error pointer may be null; the null result alone then signals failure.
        if (error)
            *error = f.mensaje;
        return nullptr;
    }
    return art;
}

VectorArtPtr vectorArtFromSvgFile(const QString& path, QString* error) {
    QFile file(path);
    // An unreadable file reports its path; otherwise parsing is the same as for bytes in memory.
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("No se puede leer el dibujo \"%1\".").arg(path);
        return nullptr;
    }
    return vectorArtFromSvg(file.readAll(), error);
}

} // namespace report
