/*
 * Rebuilds a report document page by page as device-space text, shapes and images, then paints
 * them into an A4 PDF with plain QPainter calls. The constructor does all unit conversion once:
 * millimetre rectangles and pen widths are multiplied by dpi / 25.4, so at 1200 dpi 1 mm becomes
 * about 47.24 device units and a 210 mm width becomes about 9921. pintar then only sets the pen,
 * brush or font and draws. Because the conversion happens at construction, dpi must not change
 * between construction and pintar, or coordinates and writer resolution disagree.
 */
#pragma once

// A page model painted by a hand-written loop, the floor the report engine's PDF output is
// measured against: device coordinates, fonts and pens resolved once, then one QPainter call per
// primitive.

#include "platform/report/Page.h"
#include "platform/report/VectorArt.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <vector>

struct PinturaDirecta {
    struct Texto {
        QRectF rect;
        QString text;
        QFont font;
        int flags;
    };
    struct Figura {
        report::Shape::Kind kind;
        QRectF rect;
        QPen pen;
        QBrush brush;
    };
    struct Imagen {
        QRectF rect;
        QImage image;
        report::VectorArtPtr art;
    };
    struct Hoja {
        std::vector<Imagen> imagenes;
        std::vector<Figura> figuras;
        std::vector<Texto> textos;
    };
    std::vector<Hoja> hojas;
    double dpi = 1200;

    explicit PinturaDirecta(const report::Document& doc) {
        const double px = dpi / 25.4;
        // Same factor for position and size, so a rect of 10 x 5 mm at 1200 dpi becomes about 472
        // x 236 device units.
        auto rect = [px](const report::RectF& r) { return QRectF(r.x * px, r.y * px, r.w * px, r.h * px); };
        for (const report::Page& p : doc.pages) {
            Hoja h;
            for (const report::ImageRun& i : p.images) h.imagenes.push_back({rect(i.rect), i.image, i.art});
            for (const report::Shape& s : p.shapes) {
                QPen pen(s.pen);
                // Pen widths are in millimetres too; without this a 0.5 mm line would be drawn 0.5
                // device units wide.
                pen.setWidthF(s.pen.widthF() * px);
                h.figuras.push_back({s.kind, rect(s.rect), pen, s.brush});
            }
            // Alignment and line mode share one int: wrapped runs get Qt::TextWordWrap, all others
            // Qt::TextSingleLine.
            for (const report::TextRun& t : p.texts)
                h.textos.push_back({rect(t.rect), t.text, t.font,
                                    int(t.alignment) | ((t.flags & report::TextRun::Wrap) ? Qt::TextWordWrap
                                                                                           : Qt::TextSingleLine)});
            hojas.push_back(std::move(h));
        }
    }

    void pintar(const QString& path) const {
        QPdfWriter writer(path);
        // Must match the dpi used for the conversion above, or everything is scaled wrongly.
        writer.setResolution(int(dpi));
        // Zero margins put the painter origin at the page corner, where the document's coordinates
        // start.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        for (std::size_t i = 0; i < hojas.size(); ++i) {
            // The writer already holds one page when painting starts, so a new page is only needed
            // from the second sheet on.
            if (i > 0) writer.newPage();
            for (const Imagen& im : hojas[i].imagenes) {
                // Vector art, when present, is painted instead of the raster image.
                if (im.art)
                    im.art->paint(painter, im.rect);
                else
                    painter.drawImage(im.rect, im.image);
            }
            for (const Figura& f : hojas[i].figuras) {
                painter.setPen(f.pen);
                painter.setBrush(f.brush);
                switch (f.kind) {
                // A line runs from the rect's top-left to its bottom-right corner.
                case report::Shape::Kind::Line: painter.drawLine(f.rect.topLeft(), f.rect.bottomRight()); break;
                case report::Shape::Kind::Rect: painter.drawRect(f.rect); break;
                case report::Shape::Kind::Ellipse: painter.drawEllipse(f.rect); break;
                }
            }
            // Text is drawn after images and shapes, so it lies on top; the pen is reset so text
            // is black whatever colour the last shape used.
            painter.setPen(Qt::black);
            for (const Texto& t : hojas[i].textos) {
                painter.setFont(t.font);
                painter.drawText(t.rect, t.flags, t.text);
            }
        }
    }
};
