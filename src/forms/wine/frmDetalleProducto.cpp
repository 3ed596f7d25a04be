/*
 * Edits the stock of one concept of a stock declaration and writes it to the caller's grid
 * "grdProdExt". It has three hectolitre amounts in formatted fields, a read-only total and remarks
 * of at most kLongitudObservaciones characters. The caller sets Editar, which makes the amounts
 * editable or not, and Nuevo; asignarValores then loads an existing row. SumarTotal runs on every
 * change to an amount. LimitarObservaciones undoes any remarks edit past the limit and keeps
 * observaciones_ as the last accepted text. Aceptar checks every amount, then either updates
 * columns of the edited row or writes a whole new row, and closes with accept.
 */
#include "forms/wine/frmDetalleProducto.h"

#include "common/FormulariosCargados.h"
#include "common/MostrarMensaje.h"
#include "forms/register/cRejillaEditable.h"
#include "platform/db/Conversion.h"
#include "platform/ui/FormattedLineEdit.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// Hectolitres: whole digits the grid shows and one decimal, as the grid keeps them.
constexpr int kDigitosCantidad = 10;
// Matches the one-decimal pattern of TextoCantidad, so the fields and the computed total show the
// same precision.
constexpr int kDecimalesCantidad = 1;

// Formats a number with the pattern "0.0"; used for the total and for each amount written to the
// grid.
QString TextoCantidad(double d) { return db::formatValue(Valor(d), QStringLiteral("0.0")); }

} // namespace

frmDetalleProducto::frmDetalleProducto(LlamadorDetalle& llamador, QWidget* parent)
    : cDialogoDetalle(llamador, parent) {
    setObjectName(QStringLiteral("frmDetalleProducto"));
    setWindowTitle(QStringLiteral("Detalle de productos"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    RegistrarFormulario(this);

    auto* capa = new QVBoxLayout(this);
    auto* rejilla = new QGridLayout;
    txtProducto = new QLineEdit(this);
    txtProducto->setObjectName(QStringLiteral("txtProducto"));
    txtProducto->setReadOnly(true);
    txtProducto->setMinimumWidth(360);
    rejilla->addWidget(new QLabel(QStringLiteral("Producto"), this), 0, 0);
    rejilla->addWidget(txtProducto, 0, 1, 1, 2);

    // Each amount field takes kDigitosCantidad whole digits and one decimal. Its caption is the
    // label passed through simplified, so "Tinto  (hectólitros)" becomes "Tinto (hectólitros)"
    // without the doubled space.
    const auto cantidad = [this, rejilla](const char* nombre, const QString& etiqueta, int fila) {
        auto* campo = new ui::FormattedLineEdit(this);
        campo->setObjectName(QString::fromUtf8(nombre));
        campo->setDecimal(kDigitosCantidad, kDecimalesCantidad);
        campo->setCaption(etiqueta.simplified());
        campo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        campo->setMaximumWidth(140);
        rejilla->addWidget(new QLabel(etiqueta, this), fila, 0);
        rejilla->addWidget(campo, fila, 1);
        connect(campo, &QLineEdit::textChanged, this, [this] { SumarTotal(); });
        return campo;
    };
    txtTinto = cantidad("txtTinto", QStringLiteral("Tinto  (hectólitros)"), 1);
    txtRosado = cantidad("txtRosado", QStringLiteral("Rosado  (hectólitros)"), 2);
    txtBlanco = cantidad("txtBlanco", QStringLiteral("Blancos (hectólitros)"), 3);
    txtTotal = new QLineEdit(this);
    txtTotal->setObjectName(QStringLiteral("txtTotal"));
    txtTotal->setReadOnly(true);
    txtTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtTotal->setMaximumWidth(140);
    // The total is computed, so Tab skips it.
    txtTotal->setFocusPolicy(Qt::NoFocus);
    rejilla->addWidget(new QLabel(QStringLiteral("Existencias Totales (hectólitros)"), this), 4, 0);
    rejilla->addWidget(txtTotal, 4, 1);

    txtObservaciones = new QPlainTextEdit(this);
    txtObservaciones->setObjectName(QStringLiteral("txtObservaciones"));
    // Tab moves to the next control instead of inserting a tab character into the remarks.
    txtObservaciones->setTabChangesFocus(true);
    txtObservaciones->setFixedHeight(70);
    rejilla->addWidget(new QLabel(QStringLiteral("Observaciones"), this), 5, 0, Qt::AlignTop);
    rejilla->addWidget(txtObservaciones, 5, 1, 1, 2);
    rejilla->setColumnStretch(2, 1);
    capa->addLayout(rejilla);
    // Every change to the remarks is checked against the length limit.
    connect(txtObservaciones, &QPlainTextEdit::textChanged, this, [this] { LimitarObservaciones(); });

    auto* botones = new QHBoxLayout;
    btnAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    btnSalir = new QPushButton(QStringLiteral("Salir"), this);
    btnSalir->setObjectName(QStringLiteral("btnSalir"));
    botones->addStretch();
    botones->addWidget(btnAceptar);
    botones->addWidget(btnSalir);
    capa->addLayout(botones);
    ConectarBotones(btnAceptar, btnSalir);

    for (QWidget* w : std::initializer_list<QWidget*>{txtProducto, txtTotal})
        w->setStyleSheet(QStringLiteral("background-color: rgb(255,255,192);"));
    // Starts the total as the sum of the still-empty amounts.
    SumarTotal();
}

frmDetalleProducto::~frmDetalleProducto() = default;

void frmDetalleProducto::Editar(bool editarNumericos) { bEditarNumericos = editarNumericos; }

void frmDetalleProducto::Nuevo(bool nuevo) { bNuevo = nuevo; }

void frmDetalleProducto::NU_CAMP(int32_t campana) { campana_ = campana; }

void frmDetalleProducto::asignarValores(const QString& descripcion, const QString& total, const QString& tinto,
                                        const QString& rosado, const QString& blanco,
                                        const QString& observaciones) {
    // A new row loads nothing; the fields keep what the constructor left.
    if (bNuevo) return;
    txtProducto->setText(descripcion.trimmed());
    txtProducto->setReadOnly(true);
    txtTinto->setText(tinto);
    txtRosado->setText(rosado);
    txtBlanco->setText(blanco);
    // A total row keeps the total it was given; the sum is what product lines show.
    txtTotal->setText(total);
    // When the amounts are editable, the total that was passed in is replaced by their sum.
    if (bEditarNumericos) SumarTotal();
    // Cut to the limit before it is shown, so the first accepted text already satisfies
    // LimitarObservaciones.
    observaciones_ = observaciones.left(kLongitudObservaciones);
    txtObservaciones->setPlainText(observaciones_);
    // Locked amounts are disabled and given the same yellow background as the read-only
    // description and total.
    for (ui::FormattedLineEdit* c : {txtTinto, txtRosado, txtBlanco}) {
        c->setEnabled(bEditarNumericos);
        c->setStyleSheet(bEditarNumericos ? QString() : QStringLiteral("background-color: rgb(255,255,192);"));
    }
}

cRejillaEditable* frmDetalleProducto::RejillaDestino() { return llamador_.RejillaDetalle(QStringLiteral("grdProdExt")); }

// Each amount is parsed by its own field's format; an empty or unreadable amount counts as 0. For
// example 10.5, empty and 2 sum to 12.5, shown through the "0.0" pattern.
void frmDetalleProducto::SumarTotal() {
    double suma = 0;
    for (const ui::FormattedLineEdit* c : {txtTinto, txtRosado, txtBlanco}) {
        if (!c) return; // still being built
        suma += ui::FormattedLineEdit::number(c->format(), c->text()).value_or(0);
    }
    txtTotal->setText(TextoCantidad(suma));
}

void frmDetalleProducto::LimitarObservaciones() {
    const QString texto = txtObservaciones->toPlainText();
    if (texto.size() <= kLongitudObservaciones) {
        observaciones_ = texto;
        return;
    }
    // The whole edit is undone, so nothing is cut without the user seeing it.
    const int cursor = std::min(static_cast<int>(observaciones_.size()),
                                txtObservaciones->textCursor().position() -
                                    static_cast<int>(texto.size() - observaciones_.size()));
    {
        // Blocked so that restoring the text does not run this handler again.
        const QSignalBlocker bloqueo(txtObservaciones);
        txtObservaciones->setPlainText(observaciones_);
    }
    QTextCursor c = txtObservaciones->textCursor();
    c.setPosition(std::max(0, cursor));
    txtObservaciones->setTextCursor(c);
    QApplication::beep();
}

// An amount that is not empty but that its format cannot read stops the save and shows the field's
// own message with the focus on it. An empty amount is written as 0 formatted through "0.0".
void frmDetalleProducto::Aceptar() {
    QStringList cantidades;
    for (ui::FormattedLineEdit* c : {txtTinto, txtRosado, txtBlanco}) {
        const std::optional<double> n = ui::FormattedLineEdit::number(c->format(), c->text());
        if (!c->text().trimmed().isEmpty() && !n) {
            MostrarMensaje(c->unreadableMessage());
            c->setFocus(Qt::OtherFocusReason);
            return;
        }
        cantidades << TextoCantidad(n.value_or(0));
    }
    // Refreshes the total so the value written matches the amounts just checked.
    SumarTotal();
    const QString observaciones = txtObservaciones->toPlainText();
    if (Editando()) {
        cRejillaEditable& r = Destino();
        // Short rows are padded to six cells below, so indexes 1 to 5 can always be assigned.
        QStringList fila = r.Fila(FilaEditada());
        while (fila.size() < 6) fila << QString();
        // Totals keep their amounts: the form computes them from the product lines.
        if (bEditarNumericos) {
            fila[1] = txtTotal->text();
            fila[2] = cantidades[0];
            fila[3] = cantidades[1];
            fila[4] = cantidades[2];
        }
        // The remarks are written whether or not the amounts were editable.
        fila[5] = observaciones;
        Escribir(fila);
    } else {
        // A new row holds columns 0 to 5 in order: description, total, tinto, rosado, blanco,
        // remarks.
        Escribir({txtProducto->text(), txtTotal->text(), cantidades[0], cantidades[1], cantidades[2], observaciones});
    }
    accept();
}
