/*
 * Reads and stores the place and date printed for a file, and runs the dialog that edits them.
 * LeerLugarFecha turns the stored row into LugarFechaGuardados for both this dialog and
 * frmDelegacion, and the three helpers format the day, the whole date and the year the way the
 * callers hand them on. Cargar resets the outcome flags, finds the caller's file and shows what is
 * stored for it; it must run before exec because accepting writes under that file. Accepting
 * stores the place and date before closing, and a failed store keeps the dialog open.
 */
#include "app/frmLugarYfecha.h"

#include "ui_frmLugarYfecha.h"

#include "app/LlamadorDelegacion.h"
#include "app/frmDelegacion.h"
#include "common/FormulariosCargados.h"
#include "common/MostrarMensaje.h"
#include "common/RegistroError.h"
#include "data/cDataComun.h"
#include "platform/db/Conversion.h"
#include "platform/db/ErrorPrograma.h"

#include <algorithm>

LugarFechaGuardados LeerLugarFecha(const QString& expediente) {
    LugarFechaGuardados guardados;
    db::Recordset fila = gDataComun->ObtenerLugarFecha(expediente);
    // No row leaves the defaults: hayFila false, an empty place and an invalid date.
    if (fila.RecordCount() == 0) return guardados;
    fila.MoveFirst();
    guardados.hayFila = true;
    guardados.lugar = fila[QStringLiteral("LUGAR")].str().trimmed();
    const QString fecha = fila[QStringLiteral("FECHA")].str().trimmed();
    QDateTime leida;
    // Only this dialog writes the date; anything unreadable is taken as no date.
    if (!fecha.isEmpty() && parseDate(fecha, leida) && leida.date().isValid()) {
        guardados.fecha = leida.date();
        guardados.textoFecha = fecha;
    }
    return guardados;
}

QString DiaDeFecha(const QDate& fecha) { return db::formatValue(Valor(fecha), QStringLiteral("d")); }
// Midnight is added only to build the date-time that the formatter takes.
QString TextoDeFecha(const QDate& fecha) { return db::defaultDateText(QDateTime(fecha, QTime(0, 0))); }
QString AgnoDeFecha(const QDate& fecha) { return db::formatValue(Valor(fecha), QStringLiteral("yyyy")); }

frmLugarYfecha::frmLugarYfecha(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::frmLugarYfecha>()) {
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Today is shown until Cargar puts in the stored date.
    ui_->fpHora->setDate(QDate::currentDate());
    RegistrarFormulario(this);
    connect(ui_->btnAceptar, &QPushButton::clicked, this, [this] { btnAceptar_Click(); });
    connect(ui_->btnCerrar, &QPushButton::clicked, this, [this] { reject(); });
}

frmLugarYfecha::~frmLugarYfecha() = default;

void frmLugarYfecha::Cargar(const QString& formularioLLamador) {
    aceptar = false;
    cancelar = false;
    lugar_.clear();
    expediente_ = ExpedienteDelLlamador(formularioLLamador);

    ui_->cboProvincias->clear();
    // The empty first item is index 0, which MostrarLugar falls back to.
    ui_->cboProvincias->addItem(QString());
    ui_->cboProvincias->addItems(frmDelegacion::ProvinciasRegion());

    const LugarFechaGuardados guardados = LeerLugarFecha(expediente_);
    MostrarLugar(guardados.lugar);
    ui_->fpHora->setDate(guardados.fecha.isValid() ? guardados.fecha : QDate::currentDate());
}

QString frmLugarYfecha::LugarMostrado() const { return ui_->cboProvincias->currentText(); }

// findText gives -1 when nothing matches, and std::max turns that into 0.
void frmLugarYfecha::MostrarLugar(const QString& lugar) {
    // A place that is not one of the region's provinces leaves the empty item.
    ui_->cboProvincias->setCurrentIndex(std::max(0, ui_->cboProvincias->findText(lugar, Qt::MatchFixedString)));
}

QDate frmLugarYfecha::FechaElegida() const { return ui_->fpHora->date(); }

void frmLugarYfecha::btnAceptar_Click() {
    const QString lugar = ui_->cboProvincias->currentText();
    try {
        // An empty place is stored as it is; the date is stored in the text form that
        // LeerLugarFecha reads back.
        gDataComun->ModificarLugarFecha(lugar, TextoDeFecha(FechaElegida()), expediente_);
    } catch (const ErrorPrograma& e) {
        // Not stored: the dialog stays open so the user can try again or cancel.
        RegistrarError(QStringLiteral("frmLugarYfecha"), QStringLiteral("btnAceptar_Click"), e.descripcion);
        MostrarMensaje(e.descripcion);
        return;
    }
    // The chosen place and the outcome flags are set only after the store succeeds.
    lugar_ = lugar;
    aceptar = true;
    cancelar = false;
    accept();
}

// Cerrar, Esc and the close box all come here, so aceptar is false whenever the dialog ends
// without a store.
void frmLugarYfecha::reject() {
    aceptar = false;
    cancelar = true;
    QDialog::reject();
}
