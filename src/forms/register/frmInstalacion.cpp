/*
 * Fills one row of the caller's grid VSFlexGrid1 with an installation and keeps the grid's column
 * 7 numbered 1 … n. The constructor fills the year list and the field validators. Nueva() or
 * Editar() then set nOrdenes, nOrden and bOrdenHabilitado, and showEvent rebuilds the order combo
 * from them. Aceptar checks the fields, writes the row with Escribir and then renumbers column 7
 * through Reordenar. done() has the caller refresh its totals after every close.
 */
#include "forms/register/frmInstalacion.h"

#include "ui_frmInstalacion.h"

#include "common/Funciones.h"
#include "common/MostrarMensaje.h"
#include "forms/register/cRejillaEditable.h"

#include <QDate>
#include <QRegularExpressionValidator>

#include <algorithm>

namespace {

QString anioActual() { return QString::number(QDate::currentDate().year()); }

// An order cell read as a number; 0 when empty or unreadable.
int orden(const QString& texto) {
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

void ComboAgno::showPopup() {
    // Nothing chosen yet: select the current year. If that year is not in the list, findText gives
    // -1 and the list stays without a choice.
    if (currentIndex() < 0) setCurrentIndex(findText(anioActual()));
    QComboBox::showPopup();
}

frmInstalacion::frmInstalacion(LlamadorDetalle& llamador, QWidget* parent)
    : cDialogoDetalle(llamador, parent), ui_(std::make_unique<Ui::frmInstalacion>()) {
    ui_->setupUi(this);
    // No close box: the buttons close it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    const int anio = QDate::currentDate().year();
    // In 2024, for example, this lists 2004 … 2024, 21 entries. Index -1 leaves the field empty,
    // and Aceptar refuses an empty year.
    for (int a = anio - 20; a <= anio; ++a) ui_->fptext2->addItem(QString::number(a));
    ui_->fptext2->setCurrentIndex(-1);
    ui_->fpText3->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d{0,6}$")), this));
    // A second "." cannot be typed.
    ui_->fpText4->setValidator(ValidadorCantidad(this));
    // At most one "." anywhere in the text; any other characters are allowed.
    ui_->fpText5->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[^.]*\\.?[^.]*$")), this));
    connect(ui_->fpText6, &QLineEdit::textChanged, this, [this](const QString& t) {
        // Counts down from 254 as the installation text grows; 10 characters show 244.
        ui_->lblCaracRestantes->setText(QStringLiteral("(%1 caracteres restantes)").arg(254 - t.size()));
    });
    ConectarBotones(ui_->btnAceptar, ui_->btnSalir);
}

frmInstalacion::~frmInstalacion() = default;

cRejillaEditable* frmInstalacion::RejillaDestino() { return llamador_.RejillaDetalle(QStringLiteral("VSFlexGrid1")); }

void frmInstalacion::showEvent(QShowEvent* e) {
    // Rebuilt on every show, so the values Nueva() or Editar() set after construction reach the
    // combo.
    CargarOrdenes();
    cDialogoDetalle::showEvent(e);
}

void frmInstalacion::CargarOrdenes() {
    ui_->cboOrdenes->clear();
    for (int n = 1; n <= nOrdenes; ++n) ui_->cboOrdenes->addItem(QString::number(n));
    // An nOrden outside 1 … nOrdenes matches no item and leaves the combo without a choice.
    // Aceptar then reads order 0, which Reordenar puts first.
    ui_->cboOrdenes->setCurrentIndex(ui_->cboOrdenes->findText(QString::number(nOrden)));
    ui_->cboOrdenes->setEnabled(bOrdenHabilitado);
}

void frmInstalacion::Nueva() {
    const cRejillaEditable* r = RejillaDestino();
    // The order equals the row Aceptar writes a new entry to (Rows() - 1), so the new row starts
    // last. Without a grid it is 1.
    nOrdenes = nOrden = r ? r->Rows() - 1 : 1;
    bOrdenHabilitado = false;
    CargarOrdenes();
}

bool frmInstalacion::Editar(int fila) {
    cRejillaEditable* r = RejillaDestino();
    if (!r || !r->EsFilaDatos(fila) || r->TextMatrix(fila, 0).isEmpty()) return false;
    const QStringList f = r->Fila(fila);
    nOrdenes = r->FilasDatos();
    // An unreadable order becomes 0, so no item of the combo is selected.
    nOrden = orden(f.value(7));
    bOrdenHabilitado = true;
    CargarOrdenes();
    ui_->fpText6->setText(f.value(0));
    (f.value(1) == QLatin1String("I") ? ui_->SSOption4 : ui_->SSOption3)->setChecked(true);
    // A stored year outside the 21-year list is added so that it can be shown.
    if (ui_->fptext2->findText(f.value(2)) < 0 && !f.value(2).isEmpty()) ui_->fptext2->addItem(f.value(2));
    ui_->fptext2->setCurrentIndex(ui_->fptext2->findText(f.value(2)));
    ui_->fpText3->setText(CantidadDeCelda(f.value(3), FormatoCelda::Miles));
    ui_->fpText4->setText(CantidadDeCelda(f.value(4), FormatoCelda::Miles));
    ui_->fpText5->setText(f.value(5));
    (f.value(6) == QLatin1String("N") ? ui_->SSOption1 : ui_->SSOption2)->setChecked(true);
    return editado(fila);
}

void frmInstalacion::Aceptar() {
    const QString instalacion = ui_->fpText6->text();
    // The checks run in order: installation, year, then duplicate. The first failure shows its
    // message and returns, leaving the grid untouched.
    if (instalacion.trimmed().isEmpty()) return MostrarMensaje(QStringLiteral("Debe rellenar el campo instalación"));
    if (ui_->fptext2->currentText().isEmpty()) return MostrarMensaje(QStringLiteral("Debe rellenar el campo Año"));
    if (Duplicado({0}, {instalacion}, QStringLiteral("Existe ya una entrada para ese tipo de instalación"))) return;

    // An empty number gives an empty cell rather than 0.
    auto miles = [](const QString& t) {
        const QString n = NumeroConPunto(t);
        return n.isEmpty() ? QString() : TextoCelda(Valor(n.toDouble()), FormatoCelda::Miles);
    };
    QString rendimiento = ui_->fpText5->text();
    rendimiento.replace(QLatin1Char('.'), QLatin1Char(','));
    const int nuevoOrden = orden(ui_->cboOrdenes->currentText());
    // Taken before Escribir: the edited row, or Rows() - 1 for a new entry. Reordenar needs it to
    // know which row was written.
    const int fila = Editando() ? FilaEditada() : Destino().Rows() - 1;
    Escribir({instalacion, ui_->SSOption3->isChecked() ? QStringLiteral("N") : QStringLiteral("I"),
              ui_->fptext2->currentText(), miles(ui_->fpText3->text()), miles(ui_->fpText4->text()), rendimiento,
              ui_->SSOption1->isChecked() ? QStringLiteral("N") : QStringLiteral("E"), QString::number(nuevoOrden)});
    // Must follow Escribir, because Escribir stores the raw chosen order in column 7 and Reordenar
    // replaces it with the final place.
    Reordenar(fila, nuevoOrden);
    accept();
}

void frmInstalacion::Reordenar(int fila, int nuevoOrden) {
    cRejillaEditable& r = Destino();
    // The other rows in their present order (row order breaks ties), the written row put at its
    // chosen place. With orders already 1 … n this moves the rows between the old and the new
    // place by one, and nothing else.
    QList<int> filas;
    for (int f = 1; f <= r.FilasDatos(); ++f)
        if (f != fila) filas << f;
    std::stable_sort(filas.begin(), filas.end(),
                     [&](int a, int b) { return orden(r.TextMatrix(a, 7)) < orden(r.TextMatrix(b, 7)); });
    // Example: orders 1 2 3 4, and the row with order 4 moved to 2. The others sort to [1,2,3],
    // the row is inserted at index 1, and renumbering makes old 2 into 3 and old 3 into 4. Order 0
    // clamps to the front; an order past the end goes last.
    filas.insert(std::clamp(nuevoOrden - 1, 0, static_cast<int>(filas.size())), fila);
    for (int i = 0; i < filas.size(); ++i)
        if (r.TextMatrix(filas[i], 7) != QString::number(i + 1)) r.setTextMatrix(filas[i], 7, QString::number(i + 1));
}

void frmInstalacion::done(int resultado) {
    // Runs on Cancel as well as on OK.
    cDialogoDetalle::done(resultado);
    llamador_.refrescaTotales();
}
