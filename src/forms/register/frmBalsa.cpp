/*
 * Edits one row of a ponds grid through a detail dialog. The constructor attaches validators,
 * fills the fixed domain combos and links the time-zone combo so that choosing a zone reloads the
 * reference systems for that zone. Nueva proposes the next pond number and Editar copies an
 * existing row into the fields. Aceptar checks the fields one by one and writes a ten-column row
 * back to the grid returned by RejillaDestino. Column 1 holds the reference system's description
 * and column 9 holds its numeric value, which is what Editar reads back to select it.
 */
#include "forms/register/frmBalsa.h"

#include "ui_frmBalsa.h"

#include "common/MostrarMensaje.h"
#include "data/cDataComun.h"
#include "forms/register/cRejillaEditable.h"
#include "platform/db/ErrorPrograma.h"

#include <QRegularExpressionValidator>

namespace {

// The domain's code of a time-zone item, beside its numeric value.
constexpr int kCodigo = Qt::UserRole + 1;

// A pond number as typed, converted to a number and back: "007" gives "7"; empty when none.
QString numeroBalsa(const QString& texto) {
    // Anything that is not a whole number, such as "abc" or an empty field, leaves ok false. Zero
    // is rejected as well, so "0" yields an empty string.
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    return ok && n > 0 ? QString::number(n) : QString();
}

// Empty when NumeroConPunto yields nothing; otherwise the value is parsed as a double and
// re-rendered with TextoCelda in the requested cell format.
QString numeroCelda(const QString& tecleado, FormatoCelda formato) {
    const QString n = NumeroConPunto(tecleado);
    return n.isEmpty() ? QString() : TextoCelda(Valor(n.toDouble()), formato);
}

// findText returns -1 when the text is absent, which leaves the combo with no selection, so
// Aceptar will ask for that field again.
void elegirTexto(QComboBox* c, const QString& texto) { c->setCurrentIndex(c->findText(texto)); }

} // namespace

frmBalsa::frmBalsa(LlamadorDetalle& llamador, QWidget* parent)
    : cDialogoDetalle(llamador, parent), ui_(std::make_unique<Ui::frmBalsa>()) {
    ui_->setupUi(this);
    // From zero to six digits, so an empty field passes here and is rejected later by numeroBalsa
    // in Aceptar.
    ui_->txtNumeroBalsa->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d{0,6}$")), this));
    ui_->txtCoordenadaX->setValidator(ValidadorCantidad(this, 4));
    ui_->txtCoordenadaY->setValidator(ValidadorCantidad(this, 4));
    ui_->txtVolumenMaximo->setValidator(ValidadorCantidad(this));
    // The combos are filled before cboHuso is connected, and CargarDominio also blocks signals, so
    // loading never triggers cboHuso_Click.
    Proteger(QStringLiteral("Form_Load"), [this] { CargarCombos(); });
    connect(ui_->cboHuso, &QComboBox::currentIndexChanged, this,
            [this] { Proteger(QStringLiteral("cboHuso_Click"), [this] { cboHuso_Click(); }); });
    ConectarBotones(ui_->btnAceptar, ui_->btnSalir);
}

frmBalsa::~frmBalsa() = default;

cRejillaEditable* frmBalsa::RejillaDestino() { return llamador_.RejillaDetalle(QStringLiteral("grdBalsas")); }

// Rebuilds the combo from a domain recordset. Column 2 is the shown text, column 0 the numeric
// item data and column 1 the code stored under kCodigo. A non-empty codigo is passed on to the
// lookup as its filter.
void frmBalsa::CargarDominio(QComboBox* combo, const QString& dominio, const QString& codigo) {
    // Without this block, clearing and refilling cboHuso would fire cboHuso_Click on a half-built
    // list.
    const QSignalBlocker bloqueo(combo);
    combo->clear();
    db::Recordset rs = gDataComun->ObtenerValoresDominio(dominio, -1, codigo, QString());
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
        combo->addItem(rs[2].str(), rs[0].toInt32());
        combo->setItemData(combo->count() - 1, rs[1].str(), kCodigo);
    }
    // Leaves the combo with no selection, so Aceptar's currentIndex() < 0 checks make the user
    // choose explicitly.
    combo->setCurrentIndex(-1);
}

void frmBalsa::CargarCombos() {
    CargarDominio(ui_->cboHuso, QStringLiteral("LOVA_HUSOS"));
    CargarDominio(ui_->cboObjeto, QStringLiteral("VORN_BALSA_OBJETO"));
    CargarDominio(ui_->cboDimension, QStringLiteral("VORN_BALSA_DIMENSION"));
    CargarDominio(ui_->cboRiesgo, QStringLiteral("VORN_BALSA_RIESGO"));
}

void frmBalsa::CargaCboSistReferencia(const QString& huso) {
    try {
        CargarDominio(ui_->cboSistReferencia, QStringLiteral("LOVA_SISTEMAS_REFERENCIA"), huso);
    } catch (const ErrorPrograma& e) {
        const QString rutina = QStringLiteral("CargaCboSistReferencia");
        throw ErrorPrograma(e.numero, rutina,
                            QStringLiteral("Error al cargar sistema de referencia. Procedimento: ") + rutina +
                                QStringLiteral("\r\n") + e.descripcion);
    }
}

void frmBalsa::cboHuso_Click() {
    // With no zone selected, currentData returns an invalid variant and the code is empty, so the
    // reference systems are cleared rather than reloaded.
    const QString huso = ui_->cboHuso->currentData(kCodigo).toString();
    if (huso.isEmpty()) {
        ui_->cboSistReferencia->clear();
        return;
    }
    CargaCboSistReferencia(huso);
}

void frmBalsa::Nueva() {
    const cRejillaEditable* r = RejillaDestino();
    // With no target grid, n is 0 and 1 is proposed. If the last data row's column 0 holds "12",
    // the proposal is "13".
    const int n = r ? r->FilasDatos() : 0;
    ui_->txtNumeroBalsa->setText(n == 0 ? QStringLiteral("1")
                                        : QString::number(r->TextMatrix(n, 0).trimmed().toLongLong() + 1));
}

bool frmBalsa::Editar(int fila) {
    cRejillaEditable* r = RejillaDestino();
    // Returns false when there is no grid, when the row is not a data row, or when its first cell
    // is empty.
    if (!r || !r->EsFilaDatos(fila) || r->TextMatrix(fila, 0).isEmpty()) return false;
    const QStringList f = r->Fila(fila);
    ui_->txtNumeroBalsa->setText(f.value(0));
    // The zone must be chosen first: the selection change reloads cboSistReferencia for that zone,
    // and only then can findData locate the stored reference system.
    elegirTexto(ui_->cboHuso, f.value(2));
    ui_->cboSistReferencia->setCurrentIndex(ui_->cboSistReferencia->findData(f.value(9).toInt()));
    ui_->txtCoordenadaX->setText(f.value(3));
    ui_->txtCoordenadaY->setText(f.value(4));
    elegirTexto(ui_->cboObjeto, f.value(5));
    elegirTexto(ui_->cboDimension, f.value(6));
    elegirTexto(ui_->cboRiesgo, f.value(7));
    ui_->txtVolumenMaximo->setText(f.value(8));
    // The dialog's outcome is whatever editado returns for this row.
    return editado(fila);
}

void frmBalsa::Aceptar() {
    // All four values are normalised before any check, so "007" is stored and compared as "7".
    const QString numero = numeroBalsa(ui_->txtNumeroBalsa->text());
    const QString x = numeroCelda(ui_->txtCoordenadaX->text(), FormatoCelda::DecimalComa);
    const QString y = numeroCelda(ui_->txtCoordenadaY->text(), FormatoCelda::DecimalComa);
    const QString volumen = NumeroConPunto(ui_->txtVolumenMaximo->text());
    // Each check shows one message and returns at the first failure, so nothing is written until
    // every field is valid.
    if (numero.isEmpty()) return MostrarMensaje(QStringLiteral("Debe introducir el Nº de Balsa"));
    if (ui_->cboSistReferencia->currentIndex() < 0)
        return MostrarMensaje(QStringLiteral("Debe introducir el sistema de referencia"));
    if (ui_->cboHuso->currentIndex() < 0) return MostrarMensaje(QStringLiteral("Debe introducir el huso"));
    if (x.isEmpty()) return MostrarMensaje(QStringLiteral("Debe introducir la coordenada X"));
    if (y.isEmpty()) return MostrarMensaje(QStringLiteral("Debe introducir la coordenada Y"));
    if (ui_->cboObjeto->currentIndex() < 0) return MostrarMensaje(QStringLiteral("Debe introducir el objeto"));
    if (ui_->cboDimension->currentIndex() < 0) return MostrarMensaje(QStringLiteral("Debe introducir la dimensión"));
    if (ui_->cboRiesgo->currentIndex() < 0) return MostrarMensaje(QStringLiteral("Debe introducir el riesgo"));
    // The volume must parse to a number strictly greater than zero.
    if (volumen.isEmpty() || volumen.toDouble() <= 0)
        return MostrarMensaje(QStringLiteral("Debe introducir el volumen máximo en metros cúbicos"));
    // Column 0 is compared with the normalised number, so "7" and "007" count as the same pond.
    if (Duplicado({0}, {numero}, QStringLiteral("Existe ya una entrada para esa balsa"))) return;
    // Column order: number, reference system text, zone text, X, Y, object, dimension, risk,
    // volume with two decimals, and the reference system's numeric value.
    Escribir({numero, ui_->cboSistReferencia->currentText(), ui_->cboHuso->currentText(), x, y,
              ui_->cboObjeto->currentText(), ui_->cboDimension->currentText(), ui_->cboRiesgo->currentText(),
              TextoCelda(Valor(volumen.toDouble()), FormatoCelda::DosDecimales),
              ui_->cboSistReferencia->currentData().toString()});
    accept();
}
