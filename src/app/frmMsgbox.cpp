#include "app/frmMsgbox.h"

#include "ui_frmMsgbox.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QScreen>

#include <algorithm>

namespace {

constexpr int kAncho = 440;
constexpr int kAltoMinimo = 190;

} // namespace

frmMsgbox::frmMsgbox(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::frmMsgbox>()) {
    ui_->setupUi(this);
    // Title and close box only: no maximise or minimise, no help button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    AjustarTamano();
    Centrar();
}

frmMsgbox::~frmMsgbox() = default;

void frmMsgbox::EstablecerMensaje(const QString& texto) {
    ui_->lblMensaje->setText(texto);
    AjustarTamano();
    Centrar();
}

void frmMsgbox::Mostrar(const QString& texto) {
    EstablecerMensaje(texto);
    exec();
}

// The width is fixed; the height follows the wrapped message so a long error text is never cut
// off, up to the height of the screen.
void frmMsgbox::AjustarTamano() {
    int alto = kAltoMinimo;
    if (layout()->hasHeightForWidth())
        alto = std::max(alto, layout()->totalHeightForWidth(kAncho));
    if (const QScreen* pantalla = screen())
        alto = std::min(alto, pantalla->availableGeometry().height());
    setFixedSize(kAncho, alto);
}

void frmMsgbox::Centrar() {
    const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!pantalla)
        return;
    QRect marco = frameGeometry();
    marco.moveCenter(pantalla->availableGeometry().center());
    move(marco.topLeft());
}

// Centred once more when shown: only then does the window know the size of its frame.
void frmMsgbox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Centrar();
}

// Decorative background: a pale sky over rolling fields, light enough to read black text on.
void frmMsgbox::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();

    QLinearGradient cielo(r.topLeft(), r.bottomLeft());
    cielo.setColorAt(0.0, QColor(252, 248, 232));
    cielo.setColorAt(0.7, QColor(244, 239, 214));
    cielo.setColorAt(1.0, QColor(226, 236, 205));
    p.fillRect(r, cielo);

    QRadialGradient sol(QPointF(r.right() - 40, r.top() + 30), 90);
    sol.setColorAt(0.0, QColor(255, 214, 120, 150));
    sol.setColorAt(1.0, QColor(255, 214, 120, 0));
    p.fillRect(r, sol);

    const qreal base = r.bottom();
    const qreal alto = std::min<qreal>(70, r.height() * 0.35);
    const struct {
        qreal y0, y1, y2;
        QColor claro, oscuro;
    } colinas[] = {
        {0.75, 0.35, 0.60, QColor(196, 216, 150, 110), QColor(160, 190, 110, 110)},
        {0.50, 0.80, 0.30, QColor(170, 200, 120, 120), QColor(120, 160, 80, 120)},
    };
    for (const auto& c : colinas) {
        QPainterPath camino;
        camino.moveTo(r.left(), base - alto * c.y0);
        camino.cubicTo(r.width() * 0.33, base - alto * c.y1, r.width() * 0.66, base - alto * c.y2, r.right(),
                       base - alto * c.y1);
        camino.lineTo(r.right(), base);
        camino.lineTo(r.left(), base);
        camino.closeSubpath();
        QLinearGradient campo(QPointF(0, base - alto), QPointF(0, base));
        campo.setColorAt(0.0, c.claro);
        campo.setColorAt(1.0, c.oscuro);
        p.fillPath(camino, campo);
    }
}
