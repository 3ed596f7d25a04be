/*
 * Shows the about box: the version, the executable's date, the last master-data load, two pictures
 * painted in code and a description that types itself out. The constructor paints the pictures and
 * creates a 100 ms timer; Cargar fills the labels and must run before the window is shown, which
 * Mostrar and Abrir do. Each showEvent clears the description and starts the timer, and each tick
 * shows one more character. escritos_, the number of characters shown, is reset in Cargar, in
 * showEvent and in hideEvent, so every showing starts from the first character.
 */
#include "app/frmAcercaDe.h"

#include "ui_frmAcercaDe.h"

#include "app/RegistroCarga.h"
#include "common/FormulariosCargados.h"
#include "data/cClaseDatosDAO.h"
#include "data/cDataComun.h"
#include "platform/db/Conversion.h"
#include "platform/db/EngineErrors.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#ifndef VORN_VERSION
#error "VORN_VERSION (major.minor.revision) comes from the build"
#endif

namespace {

// Prefix of the last-load label in both the record and the no-record case.
const QString kCarga = QStringLiteral("Carga de datos básicos.- ");

// The two pictures: an ear of wheat and a bunch of grapes, drawn rather than shipped.
QPixmap Espiga(int lado) {
    QPixmap p(lado, lado);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(150, 110, 30), lado / 24.0));
    g.drawLine(QPointF(lado * 0.5, lado * 0.95), QPointF(lado * 0.5, lado * 0.2));
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(214, 170, 60));
    // Five pairs of grains up the stem, 0.13 of the side apart from 0.22: at side 64 the rows sit
    // at y 14.08, 22.4, 30.72, 39.04 and 47.36.
    for (int i = 0; i < 5; ++i) {
        const double y = lado * (0.22 + i * 0.13);
        // lado_ picks the side: it sets the sign of the 35-degree tilt and which end of the grain
        // touches the stem.
        for (int lado_ : {-1, 1}) {
            // save and restore undo the translate and rotate, so each grain is placed from the
            // untransformed painter.
            g.save();
            g.translate(lado * 0.5, y);
            g.rotate(lado_ * 35);
            g.drawEllipse(QRectF(lado_ > 0 ? 0 : -lado * 0.2, -lado * 0.05, lado * 0.2, lado * 0.1));
            g.restore();
        }
    }
    // The single grain at the tip, above the first pair.
    g.drawEllipse(QRectF(lado * 0.44, lado * 0.08, lado * 0.12, lado * 0.16));
    return p;
}

QPixmap Racimo(int lado) {
    QPixmap p(lado, lado);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(70, 130, 50));
    QPainterPath hoja;
    hoja.moveTo(lado * 0.5, lado * 0.2);
    hoja.quadTo(lado * 0.85, lado * 0.0, lado * 0.9, lado * 0.2);
    hoja.quadTo(lado * 0.75, lado * 0.3, lado * 0.5, lado * 0.2);
    g.drawPath(hoja);
    g.setBrush(QColor(110, 40, 110));
    const double r = lado * 0.09;
    // Rows of 4, 3, 2 and 1 grapes, ten in all, narrowing downward.
    const int filas[] = {4, 3, 2, 1};
    for (int f = 0; f < 4; ++f)
        for (int i = 0; i < filas[f]; ++i) {
            // Centres each row on the middle: for a row of 4 the offsets are -1.5, -0.5, 0.5 and
            // 1.5 diameters, so neighbouring grapes just touch.
            const double x = lado * 0.5 + (i - (filas[f] - 1) / 2.0) * r * 2;
            // Rows are 1.8 radii apart, less than a diameter, so each row overlaps the one above.
            g.drawEllipse(QPointF(x, lado * 0.32 + f * r * 1.8), r, r);
        }
    return p;
}

} // namespace

frmAcercaDe::frmAcercaDe(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::frmAcercaDe>()) {
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Vorn.-  Tesmora."));
    ui_->imgEspiga->setPixmap(Espiga(64));
    ui_->imgRacimo->setPixmap(Racimo(64));
    // The timer is a child of the dialog, which deletes it.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    RegistrarFormulario(this);
}

frmAcercaDe::~frmAcercaDe() = default;

QString frmAcercaDe::Descripcion() {
    return QStringLiteral("Alta de solicitudes, declaración de\ninscripciones, generación de ficheros e\n"
                          "importación de datos básicos.");
}

void frmAcercaDe::Cargar() {
    // VORN_VERSION is a string literal from the build; the #error above stops compilation without
    // it.
    ui_->lblVersion->setText(QStringLiteral("Versión ") + QStringLiteral(VORN_VERSION));
    const QFileInfo ejecutable(QCoreApplication::applicationFilePath());
    // When the executable's file is not found the label keeps the text it already has.
    if (ejecutable.exists())
        ui_->lblFechaEjecutable->setText(QStringLiteral("Fecha del ejecutable.- ") +
                                         db::defaultDateText(ejecutable.lastModified()));
    CargarUltimaCarga();
    ui_->lblDescripcion->clear();
    escritos_ = 0;
}

void frmAcercaDe::CargarUltimaCarga() {
    try {
        // With no common data or no database object the label keeps the text it already has.
        if (!gDataComun || !gDatos)
            return;
        db::Recordset versiones;
        try {
            versiones = gDataComun->ObtenerVersiones();
        } catch (const ErrorPrograma& e) {
            // Only a missing table is handled here: it is created and read once more; any other
            // error goes to the outer catch.
            if (e.numero != db::kTableNotFound)
                throw;
            CrearTablaVersiones(gDatos->Conexion());
            versiones = gDataComun->ObtenerVersiones();
        }
        if (versiones.RecordCount() > 0) {
            versiones.MoveFirst();
            ui_->lblFechaUltimaCarga->setText(kCarga + versiones[QStringLiteral("ultima_carga")].str() +
                                              QLatin1Char('\n') +
                                              versiones[QStringLiteral("nombreZIP")].str());
        } else {
            // With no load row the line shows the date the table was created and "Carga Inicial".
            ui_->lblFechaUltimaCarga->setText(
                kCarga + db::defaultDateText(FechaCreacionVersiones(gDatos->Conexion())) +
                QStringLiteral("\nCarga Inicial"));
        }
    } catch (const ErrorPrograma&) {
        // The about box shows what it could read.
    }
}

int frmAcercaDe::Mostrar() {
    Cargar();
    return exec();
}

void frmAcercaDe::Abrir(QWidget* parent) {
    frmAcercaDe f(parent);
    f.Mostrar();
}

void frmAcercaDe::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Cleared here too, so a window shown again types from the first character.
    escritos_ = 0;
    ui_->lblDescripcion->clear();
    Timer1->start();
}

void frmAcercaDe::hideEvent(QHideEvent* e) {
    Timer1->stop();
    escritos_ = 0;
    QDialog::hideEvent(e);
}

void frmAcercaDe::Timer1_Timer() {
    const QString texto = Descripcion();
    // Guards against a tick arriving after the whole text is shown.
    if (escritos_ >= texto.size()) {
        Timer1->stop();
        return;
    }
    ++escritos_;
    ui_->lblDescripcion->setText(texto.left(escritos_));
    // Stops on the tick that shows the last character: for a text of N characters, tick N shows
    // all of it and no idle tick follows.
    if (escritos_ >= texto.size())
        Timer1->stop();
}
