/*
 * Paints an evening landscape into a pixmap the size of the widget and shows it as the widget's
 * background; it also builds the grape icon at several sizes. Dibujar paints layers from back to
 * front: sky, sun and clouds, far hills, middle hills, a clipped wheat field with furrows, trees,
 * a farmhouse, the vineyard on the front hill, a corner vignette and the title. Each layer paints
 * over the ones before it, so the call order sets the depth. Shapes are placed as fractions of the
 * rectangle, and the clouds use a fixed seed, so a given size always gives the same picture.
 * paintEvent keeps the result in cache_ and redraws only when the size changes.
 */
#include "app/shell/FondoPrincipal.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace {

// A smooth ridge line: a few sines of different lengths, so every size of window gets the same
// landscape scaled rather than a new one.
qreal Cresta(qreal x, qreal fase, qreal amplitud, const QRectF& r) {
    // x is measured from the left edge and divided by the width, so t runs from 0 to 1 across any
    // window. The weights 0.55, 0.30 and 0.15 sum to 1, so the ridge never strays more than
    // amplitud from its base; at t = 0 with fase = 0 it is exactly 0.
    const qreal t = x / r.width();
    return amplitud * (0.55 * std::sin(t * 5.1 + fase) + 0.30 * std::sin(t * 11.7 + fase * 1.7) +
                       0.15 * std::sin(t * 23.3 + fase * 2.3));
}

// The hill starts at the bottom-left corner, follows the ridge to the right edge, then drops to
// the bottom-right corner. Filling it therefore covers everything below the ridge.
QPainterPath Colina(const QRectF& r, qreal base, qreal fase, qreal amplitud) {
    QPainterPath camino;
    camino.moveTo(r.left(), r.bottom());
    // There are 120 straight segments, so on a 1200 px wide window each one spans 10 px.
    const int pasos = 120;
    for (int i = 0; i <= pasos; ++i) {
        const qreal x = r.left() + r.width() * i / pasos;
        // Qt's y grows downwards, so a positive ridge value dips the line below base and a
        // negative one raises it.
        camino.lineTo(x, base + Cresta(x - r.left(), fase, amplitud, r));
    }
    camino.lineTo(r.right(), r.bottom());
    camino.closeSubpath();
    return camino;
}

void Cielo(QPainter& p, const QRectF& r, qreal horizonte) {
    // The gradient runs from the top to the horizon; below the horizon it keeps its last colour,
    // and later layers cover that part.
    QLinearGradient cielo(r.topLeft(), QPointF(r.left(), horizonte));
    cielo.setColorAt(0.0, QColor(38, 74, 120));
    cielo.setColorAt(0.45, QColor(104, 152, 190));
    cielo.setColorAt(0.80, QColor(236, 204, 160));
    cielo.setColorAt(1.0, QColor(250, 222, 170));
    p.fillRect(r, cielo);

    // The sun sits 68% across and 10% of the height above the horizon, which is where the glow is
    // centred.
    const QPointF sol(r.left() + r.width() * 0.68, horizonte - r.height() * 0.10);
    QRadialGradient brillo(sol, r.width() * 0.45);
    brillo.setColorAt(0.0, QColor(255, 236, 190, 210));
    brillo.setColorAt(0.25, QColor(255, 214, 150, 90));
    brillo.setColorAt(1.0, QColor(255, 200, 140, 0));
    p.fillRect(r, brillo);
    // The sun's radius is never below 10 px; at a height of 400 px it is 0.045 × 400 = 18.
    const qreal radio = std::max<qreal>(10.0, r.height() * 0.045);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 246, 222));
    p.drawEllipse(sol, radio, radio);

    // Soft clouds: each a cluster of blurred puffs, lit warm from below.
    QRandomGenerator azar(11);
    for (int i = 0; i < 6; ++i) {
        // Cloud i has its own slice of the width, from 0.06 + 0.16i to 0.12 + 0.16i. The six
        // clouds span 6% to 92% (i = 5 gives 0.86 to 0.92), between 12% and 34% of the height.
        const QPointF centro(r.left() + r.width() * (0.06 + 0.16 * i + 0.06 * azar.generateDouble()),
                             r.top() + r.height() * (0.12 + 0.22 * azar.generateDouble()));
        const qreal escala = r.height() * (0.030 + 0.020 * azar.generateDouble());
        for (int k = 0; k < 7; ++k) {
            // k − 3 runs from −3 to 3, so the seven puffs sit 1.1 escala apart on both sides of
            // centro. The sine lifts some of them, so the top is not flat.
            const QPointF c = centro + QPointF((k - 3) * escala * 1.1, -escala * 0.5 * std::sin(k * 0.9 + i));
            const qreal rx = escala * (1.6 + 0.8 * azar.generateDouble());
            QRadialGradient bola(c, rx);
            bola.setColorAt(0.0, QColor(255, 246, 236, 70));
            bola.setColorAt(0.6, QColor(255, 236, 220, 30));
            bola.setColorAt(1.0, QColor(255, 230, 210, 0));
            p.setBrush(bola);
            // Each puff is drawn at 0.55 of its width in height. No outline appears because the
            // pen was set to NoPen above.
            p.drawEllipse(c, rx, rx * 0.55);
        }
    }
}

// Rows of vines running over the front hill towards a point beyond its crest.
void Vinedo(QPainter& p, const QRectF& r, const QPainterPath& colina, qreal cresta) {
    // save and restore bracket the clip, so the vignette and title drawn later are not confined to
    // the hill.
    p.save();
    p.setClipPath(colina);
    QLinearGradient tierra(QPointF(0, cresta), r.bottomLeft());
    tierra.setColorAt(0.0, QColor(150, 150, 78));
    tierra.setColorAt(0.5, QColor(122, 112, 58));
    tierra.setColorAt(1.0, QColor(86, 72, 40));
    p.fillPath(colina, tierra);

    // The vanishing point lies 42% across and 10% of the height above the crest. Rows rise towards
    // it, and the hill clip cuts them off at the crest.
    const QPointF fuga(r.left() + r.width() * 0.42, cresta - r.height() * 0.10);
    const int filas = 26;
    for (int i = 0; i <= filas; ++i) {
        // Row bases spread from −0.6 to 1.6 of the width in 26 steps (i = 26 gives −0.6 + 2.2).
        // Rows aimed at the vanishing point thus still cross both lower corners. They start 10 px
        // below the bottom, so the round caps there are hidden.
        const qreal xBase = r.left() - r.width() * 0.6 + r.width() * 2.2 * i / filas;
        const QPointF abajo(xBase, r.bottom() + 10);
        // Each row is a band of leaves: dark underneath, lit on top, thicker near the viewer.
        for (int capa = 0; capa < 2; ++capa) {
            QPen pen(capa == 0 ? QColor(44, 74, 30) : QColor(104, 140, 56));
            pen.setCapStyle(Qt::RoundCap);
            const int trozos = 40;
            for (int k = 0; k < trozos; ++k) {
                const qreal a = qreal(k) / trozos, b = qreal(k + 1) / trozos;
                // Each row stops at 92% of the way to the vanishing point, in 40 segments of
                // growing distance.
                const QPointF p1 = abajo + (fuga - abajo) * (a * 0.92);
                const QPointF p2 = abajo + (fuga - abajo) * (b * 0.92);
                // The thickness shrinks along the row. At a height of 500 the first segment is 500
                // × 0.018 + 0.6 = 9.6 px and the last is about 0.8 px; the 0.6 keeps distant parts
                // visible.
                const qreal grosor = (1.0 - a) * r.height() * 0.018 + 0.6;
                // The light layer is 0.45 as wide and raised by 0.3 grosor. It is drawn after the
                // dark one, so it rests on its upper edge.
                pen.setWidthF(capa == 0 ? grosor : grosor * 0.45);
                p.setPen(pen);
                p.drawLine(p1 - QPointF(0, capa * grosor * 0.3), p2 - QPointF(0, capa * grosor * 0.3));
            }
        }
    }
    p.restore();
}

// The trees' feet use the same phase (1.3) and amplitude (0.025 of the height) as the wheat hill
// built in Dibujar, with the same base, so they stand on that ridge line. x and alto are fractions
// of the width and height.
void Cipreses(QPainter& p, const QRectF& r, qreal base) {
    const struct {
        qreal x, alto;
    } arboles[] = {{0.13, 0.13}, {0.155, 0.10}, {0.18, 0.12}, {0.86, 0.11}, {0.885, 0.14}};
    p.setPen(Qt::NoPen);
    for (const auto& a : arboles) {
        const qreal x = r.left() + r.width() * a.x;
        const qreal y = base + Cresta(x - r.left(), 1.3, r.height() * 0.025, r);
        const qreal alto = r.height() * a.alto;
        const qreal ancho = alto * 0.22;
        QPainterPath arbol;
        arbol.moveTo(x, y - alto);
        // Two mirrored cubics, from the tip down to the foot and back up, give a spindle 0.22 ×
        // alto wide whose widest part is above the middle.
        arbol.cubicTo(x + ancho * 0.9, y - alto * 0.6, x + ancho * 0.7, y - alto * 0.1, x, y);
        arbol.cubicTo(x - ancho * 0.7, y - alto * 0.1, x - ancho * 0.9, y - alto * 0.6, x, y - alto);
        // The gradient is horizontal across the trunk's width, so the left side is darker than the
        // right.
        QLinearGradient luz(QPointF(x - ancho, 0), QPointF(x + ancho, 0));
        luz.setColorAt(0.0, QColor(30, 52, 30));
        luz.setColorAt(1.0, QColor(70, 96, 44));
        p.fillPath(arbol, luz);
    }
}

// A small farmhouse on the middle hills: white walls, a tiled roof and a shadowed side.
void Cortijo(QPainter& p, const QRectF& r, qreal horizonte) {
    const qreal x = r.left() + r.width() * 0.72;
    // The ground matches the middle hills' ridge (phase 2.1, amplitude 0.035 of the height, at the
    // horizon), set 1.2% of the height lower so the base sinks into the hill.
    const qreal suelo = horizonte + Cresta(x - r.left(), 2.1, r.height() * 0.035, r) + r.height() * 0.012;
    const qreal alto = r.height() * 0.028, ancho = alto * 2.6;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(246, 236, 214));
    p.drawRect(QRectF(x, suelo - alto, ancho, alto));
    p.setBrush(QColor(214, 200, 176));
    // The side wing starts at the main wall's right edge. It is 35% as wide, 80% as tall and
    // darker.
    p.drawRect(QRectF(x + ancho, suelo - alto * 0.8, ancho * 0.35, alto * 0.8));
    QPainterPath tejado;
    // The roof overhangs each wall by 0.15 alto and peaks above the middle, 1.55 alto above the
    // ground.
    tejado.moveTo(x - alto * 0.15, suelo - alto);
    tejado.lineTo(x + ancho * 0.5, suelo - alto * 1.55);
    tejado.lineTo(x + ancho + alto * 0.15, suelo - alto);
    tejado.closeSubpath();
    p.fillPath(tejado, QColor(178, 84, 52));
    p.setBrush(QColor(160, 74, 46));
    p.drawRect(QRectF(x + ancho, suelo - alto * 0.95, ancho * 0.35, alto * 0.15));
    p.setBrush(QColor(70, 54, 44));
    // The three windows start at 15%, 43% and 71% of the wall's width.
    for (int i = 0; i < 3; ++i) p.drawRect(QRectF(x + ancho * (0.15 + 0.28 * i), suelo - alto * 0.7, alto * 0.22, alto * 0.3));
}

void Rotulo(QPainter& p, const QRectF& r) {
    QFont grande(QStringLiteral("DejaVu Serif"));
    // Font sizes follow the height with floors of 18 and 10 px. At 600 px they are 45 and 19; at
    // 200 px the floors give 18 and 10.
    grande.setPixelSize(std::max(18, int(r.height() * 0.075)));
    grande.setBold(true);
    QFont pequena(QStringLiteral("DejaVu Serif"));
    pequena.setPixelSize(std::max(10, int(r.height() * 0.032)));
    pequena.setItalic(true);

    const qreal margen = r.width() * 0.04;
    // The title box begins 5% down and is right-aligned 4% short of the right edge. The subtitle
    // box starts right at its bottom.
    const QRectF zonaGrande(r.left(), r.top() + r.height() * 0.05, r.width() - margen, grande.pixelSize() * 1.4);
    const QRectF zonaPequena(r.left(), zonaGrande.bottom(), r.width() - margen, pequena.pixelSize() * 1.6);
    // The first pass (sombra = 1) draws a translucent dark copy shifted 2 px right and down. The
    // second draws the real text in place, on top of it.
    for (int sombra = 1; sombra >= 0; --sombra) {
        const QPointF d(sombra * 2.0, sombra * 2.0);
        p.setPen(sombra ? QColor(20, 30, 50, 120) : QColor(255, 250, 236));
        p.setFont(grande);
        p.drawText(zonaGrande.translated(d), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Tesmora"));
        p.setPen(sombra ? QColor(20, 30, 50, 120) : QColor(255, 236, 200));
        p.setFont(pequena);
        p.drawText(zonaPequena.translated(d), Qt::AlignRight | Qt::AlignTop, QStringLiteral("de Valdorien"));
    }
}

} // namespace

FondoPrincipal::FondoPrincipal(QWidget* parent) : QWidget(parent) {
    // Qt skips clearing the background before paintEvent, because paintEvent draws the cached
    // pixmap from the top-left corner at the widget's size.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QPixmap FondoPrincipal::Dibujar(const QSize& tamano) {
    // A zero or negative size is raised to 1×1, so the painter always gets a non-null pixmap to
    // paint on.
    QPixmap lienzo(tamano.expandedTo(QSize(1, 1)));
    QPainter p(&lienzo);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(QPointF(0, 0), QSizeF(lienzo.size()));
    // Every landscape layer below is placed relative to this horizon at 58% of the height.
    const qreal horizonte = r.height() * 0.58;

    Cielo(p, r, horizonte);

    // Far mountains in the haze, then the middle hills, the cypress ridge and the vineyard.
    p.setPen(Qt::NoPen);
    // The far ridge sits 7% of the height above the horizon and varies by up to 6%, so peaks reach
    // 13% above it.
    const QPainterPath montes = Colina(r, horizonte - r.height() * 0.07, 0.4, r.height() * 0.06);
    QLinearGradient bruma(QPointF(0, horizonte - r.height() * 0.15), QPointF(0, horizonte));
    bruma.setColorAt(0.0, QColor(120, 120, 160));
    bruma.setColorAt(1.0, QColor(196, 170, 170));
    p.fillPath(montes, bruma);

    const QPainterPath lomas = Colina(r, horizonte, 2.1, r.height() * 0.035);
    QLinearGradient verde(QPointF(0, horizonte - r.height() * 0.05), QPointF(0, horizonte + r.height() * 0.12));
    verde.setColorAt(0.0, QColor(122, 140, 92));
    verde.setColorAt(1.0, QColor(92, 112, 66));
    p.fillPath(lomas, verde);

    // A field of ripe wheat on the left of the middle ground.
    const qreal baseTrigo = horizonte + r.height() * 0.06;
    QPainterPath trigo = Colina(r, baseTrigo, 1.3, r.height() * 0.025);
    // Its right end runs down into the green instead of stopping at a straight edge.
    QPainterPath mitad;
    mitad.moveTo(r.left(), r.top());
    mitad.lineTo(r.left() + r.width() * 0.40, r.top());
    mitad.lineTo(r.left() + r.width() * 0.40, baseTrigo - r.height() * 0.08);
    mitad.cubicTo(r.left() + r.width() * 0.54, baseTrigo - r.height() * 0.08, r.left() + r.width() * 0.58,
                  baseTrigo + r.height() * 0.10, r.left() + r.width() * 0.74, baseTrigo + r.height() * 0.18);
    mitad.lineTo(r.left() + r.width() * 0.74, r.bottom());
    mitad.lineTo(r.left(), r.bottom());
    mitad.closeSubpath();
    // mitad keeps the left 40% down to 8% above the wheat base. A curve then drops to 74% across
    // at 18% below the base, then to the bottom. Intersecting it with the hill leaves a wheat
    // field whose right edge slopes away.
    trigo = trigo.intersected(mitad);
    QLinearGradient dorado(QPointF(0, baseTrigo - r.height() * 0.04), QPointF(0, baseTrigo + r.height() * 0.2));
    dorado.setColorAt(0.0, QColor(232, 196, 108));
    dorado.setColorAt(1.0, QColor(196, 150, 64));
    p.fillPath(trigo, dorado);
    // Furrows of lighter stalks following the slope.
    p.save();
    p.setClipPath(trigo);
    // The furrow pen is never thinner than 1 px on small windows.
    p.setPen(QPen(QColor(248, 220, 140, 90), std::max<qreal>(1.0, r.height() * 0.002)));
    p.setBrush(Qt::NoBrush);
    // Eight furrows, 1.2% of the height apart, start 2.8% above the wheat base. The clip keeps
    // them inside the field.
    for (int i = 1; i < 9; ++i) {
        QPainterPath surco;
        const qreal y = baseTrigo - r.height() * 0.04 + i * r.height() * 0.012;
        surco.moveTo(r.left(), y);
        surco.cubicTo(r.left() + r.width() * 0.25, y - r.height() * 0.015, r.left() + r.width() * 0.45,
                      y + r.height() * 0.01, r.left() + r.width() * 0.75, y + r.height() * 0.05);
        p.drawPath(surco);
    }
    p.restore();

    Cipreses(p, r, baseTrigo);
    Cortijo(p, r, horizonte);

    // The front hill's crest lies 15% of the height below the horizon. The vineyard uses the same
    // value as its clip top and vanishing reference.
    const qreal cresta = horizonte + r.height() * 0.15;
    Vinedo(p, r, Colina(r, cresta, 3.7, r.height() * 0.03), cresta);

    // Darker corners keep the eye on the middle of the frame.
    QRadialGradient vineta(r.center(), std::hypot(r.width(), r.height()) * 0.62);
    vineta.setColorAt(0.6, QColor(0, 0, 0, 0));
    vineta.setColorAt(1.0, QColor(0, 0, 0, 110));
    p.fillRect(r, vineta);

    // The title is drawn last, so neither the landscape nor the vignette dims it.
    Rotulo(p, r);
    return lienzo;
}

void FondoPrincipal::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    // The size check in paintEvent would already notice the change. Emptying the cache also
    // releases the old picture right away.
    cache_ = QPixmap();
}

void FondoPrincipal::paintEvent(QPaintEvent*) {
    // The whole landscape is painted once per size. Ordinary repaints only copy the pixmap.
    if (cache_.size() != size()) cache_ = Dibujar(size());
    QPainter p(this);
    p.drawPixmap(0, 0, cache_);
}

QIcon IconoAplicacion() {
    QIcon icono;
    // Each size is drawn separately, so QIcon can pick the pixmap closest to the size requested.
    for (int lado : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap imagen(lado, lado);
        // The fill is needed because a new QPixmap's contents are undefined; it leaves everything
        // outside the drawing transparent.
        imagen.fill(Qt::transparent);
        QPainter p(&imagen);
        p.setRenderHint(QPainter::Antialiasing);
        // The shapes below use a 64-unit grid, scaled to the pixmap. At 16 px the factor is 0.25,
        // so a grape's 6.2 radius becomes 1.55 px.
        p.scale(lado / 64.0, lado / 64.0);

        // Leaf behind the bunch, stem on top.
        QPainterPath hoja;
        hoja.moveTo(34, 6);
        hoja.cubicTo(50, 2, 62, 12, 58, 26);
        hoja.cubicTo(50, 24, 40, 22, 34, 6);
        p.fillPath(hoja, QColor(86, 142, 60));
        p.setPen(QPen(QColor(104, 70, 36), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(32, 4), QPointF(30, 14));

        const QPointF uvas[] = {{20, 18}, {31, 17}, {42, 19}, {25, 28}, {36, 28},
                                {20, 38}, {31, 38}, {42, 36}, {26, 48}, {37, 47}, {31, 57}};
        p.setPen(Qt::NoPen);
        for (const QPointF& c : uvas) {
            // The gradient's centre is 2.5 units up and left of each grape, and its radius of 8
            // exceeds the grape's 6.2. The light spot sits upper-left and the edge stops short of
            // the darkest stop.
            QRadialGradient grano(c + QPointF(-2.5, -2.5), 8);
            grano.setColorAt(0.0, QColor(176, 120, 196));
            grano.setColorAt(0.6, QColor(104, 44, 120));
            grano.setColorAt(1.0, QColor(62, 20, 76));
            p.setBrush(grano);
            p.drawEllipse(c, 6.2, 6.2);
        }
        // Painting is ended before the pixmap is handed to the icon, rather than when the painter
        // leaves scope at the end of the iteration.
        p.end();
        icono.addPixmap(imagen);
    }
    return icono;
}
