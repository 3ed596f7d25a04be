/*
 * Edits one row of the caller's grid in one of two modes: must and wine hectolitres by colour for
 * the main grid, or a single hectolitre figure for other products. Editar must run before the
 * dialog is shown. It records the mode, which RejillaDestino uses to pick the grid, copies the
 * row's non-empty cells into the fields and hides the wine block and the rosé and white rows in
 * other-products mode. Totales keeps both read-only totals equal to the sum of their three inputs
 * on every edit. Aceptar writes every value back to the edited row as Cifra parsed it and
 * DosDecimales formatted it, then closes with accept.
 */
#include "forms/wine/frmDetalleCuadroE.h"

#include "forms/register/cFormularioRegistro.h"
#include "forms/register/cRejillaEditable.h"
#include "forms/wine/frmDeclaracionProduccionRejillas.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace rejillasProduccion;
using cifrasProduccion::Cifra;
using cifrasProduccion::DosDecimales;

namespace {

// Right-aligned field with the given object name; only the totals pass lectura to make it
// read-only.
QLineEdit* campo(QWidget* padre, const char* nombre, bool lectura = false) {
    auto* l = new QLineEdit(padre);
    l->setObjectName(QString::fromUtf8(nombre));
    l->setAlignment(Qt::AlignRight);
    l->setReadOnly(lectura);
    return l;
}

} // namespace

frmDetalleCuadroE::frmDetalleCuadroE(LlamadorDetalle& llamador, QWidget* parent) : cDialogoDetalle(llamador, parent) {
    setObjectName(QStringLiteral("frmDetalleCuadroE"));
    setWindowTitle(QStringLiteral("Detalle Cuadro E"));
    auto* capa = new QVBoxLayout(this);

    auto* producto = new QHBoxLayout;
    txtProducto = new QLineEdit(this);
    txtProducto->setObjectName(QStringLiteral("txtProducto"));
    txtProducto->setReadOnly(true);
    producto->addWidget(new QLabel(QStringLiteral("Producto"), this));
    producto->addWidget(txtProducto, 1);
    capa->addLayout(producto);

    // Builds one frame of four rows (tinto, rosado, blanco, total) and assigns the created widgets
    // through the reference parameters to the members. Everything except the tinto label and field
    // goes into soloCuadroE_, so other-products mode keeps only the first row visible.
    const auto bloque = [&](QGroupBox*& marco, const QString& titulo, const QString& tinto, QLineEdit*& t,
                            QLineEdit*& r, QLineEdit*& b, QLineEdit*& total, const char* nombres[4],
                            QLabel** etiquetaTinto) {
        marco = new QGroupBox(titulo, this);
        auto* g = new QGridLayout(marco);
        t = campo(marco, nombres[0]);
        r = campo(marco, nombres[1]);
        b = campo(marco, nombres[2]);
        total = campo(marco, nombres[3], true);
        auto* lt = new QLabel(tinto, marco);
        auto* lr = new QLabel(QStringLiteral("Rosado (hectólitros)"), marco);
        auto* lb = new QLabel(QStringLiteral("Blancos (hectólitros)"), marco);
        auto* ltot = new QLabel(QStringLiteral("Total"), marco);
        g->addWidget(lt, 0, 0);
        g->addWidget(t, 0, 1);
        g->addWidget(lr, 1, 0);
        g->addWidget(r, 1, 1);
        g->addWidget(lb, 2, 0);
        g->addWidget(b, 2, 1);
        g->addWidget(ltot, 3, 0);
        g->addWidget(total, 3, 1);
        // The tinto label is handed back only for the must frame, so that Editar can relabel it in
        // other-products mode; the wine frame passes null.
        if (etiquetaTinto) *etiquetaTinto = lt;
        soloCuadroE_ << lr << r << lb << b << ltot << total;
        // Only the three inputs get the quantity validator and recompute both totals on each
        // change; the total field is read-only and has no handler.
        for (QLineEdit* l : {t, r, b}) {
            l->setValidator(ValidadorCantidad(l));
            connect(l, &QLineEdit::textChanged, this, [this] { Totales(); });
        }
        cFormularioRegistro::PintarFondo(total, cFormularioRegistro::kColorDeshabilitado);
        capa->addWidget(marco);
    };
    const char* mostos[4] = {"txtMostoTinto", "txtMostoRosado", "txtMostoBlanco", "txtMostoTotal"};
    const char* vinos[4] = {"txtVinoTinto", "txtVinoRosado", "txtVinoBlanco", "txtVinoTotal"};
    bloque(fraMostos_, QStringLiteral("Mostos sin Concentrar"), QStringLiteral("Tinto (hectólitros)"), txtMostoTinto,
           txtMostoRosado, txtMostoBlanco, txtMostoTotal, mostos, &lblMostoTinto_);
    bloque(fraVinos_, QStringLiteral("Vinos"), QStringLiteral("Tinto y/o Rosado (hectólitros)"), txtVinoTinto,
           txtVinoRosado, txtVinoBlanco, txtVinoTotal, vinos, nullptr);
    // The whole wine frame is also hidden in other-products mode, on top of its rows.
    soloCuadroE_ << fraVinos_;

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
}

// Editar sets otros_ before any grid is looked up, so every later call resolves to the grid of the
// chosen mode.
cRejillaEditable* frmDetalleCuadroE::RejillaDestino() {
    return llamador_.RejillaDetalle(otros_ ? kOtrosProductos : kCuadroE);
}

bool frmDetalleCuadroE::Editar(bool otros, int fila) {
    otros_ = otros;
    // A row that is no entry leaves every field and label untouched.
    if (!editado(fila)) return false;
    const cRejillaEditable& r = Destino();
    txtProducto->setText(r.TextMatrix(fila, colE::Descripcion));
    // Empty cells leave the fields as they are.
    const auto poner = [&](QLineEdit* l, int col) {
        const QString t = r.TextMatrix(fila, col);
        if (!t.isEmpty()) l->setText(t);
    };
    if (otros) {
        // An other product keeps its single figure in colO::Hectolitros; it is shown in the must
        // tinto field, which is relabelled below.
        poner(txtMostoTinto, colO::Hectolitros);
    } else {
        poner(txtMostoTinto, colE::MTinto);
        poner(txtMostoRosado, colE::MRosado);
        poner(txtMostoBlanco, colE::MBlanco);
        poner(txtVinoTinto, colE::VTinto);
        poner(txtVinoRosado, colE::VRosado);
        poner(txtVinoBlanco, colE::VBlanco);
    }
    fraMostos_->setTitle(otros ? QStringLiteral("Otros Productos") : QStringLiteral("Mostos sin Concentrar"));
    lblMostoTinto_->setText(otros ? QStringLiteral("Hectolitros obtenidos") : QStringLiteral("Tinto (hectólitros)"));
    for (QWidget* w : soloCuadroE_) w->setVisible(!otros);
    // After hiding, the height is taken from sizeHint, so the dialog shrinks to the visible field
    // instead of keeping the room of the hidden block.
    adjustSize();
    if (otros) resize(width(), sizeHint().height());
    // Empty cells left some fields as they were, so the totals are recomputed from what the fields
    // now hold.
    Totales();
    return true;
}

void frmDetalleCuadroE::Totales() {
    txtMostoTotal->setText(DosDecimales(Cifra(txtMostoTinto->text()) + Cifra(txtMostoRosado->text()) +
                                        Cifra(txtMostoBlanco->text())));
    txtVinoTotal->setText(
        DosDecimales(Cifra(txtVinoTinto->text()) + Cifra(txtVinoRosado->text()) + Cifra(txtVinoBlanco->text())));
}

void frmDetalleCuadroE::Aceptar() {
    cRejillaEditable& r = Destino();
    const int fila = FilaEditada();
    // When the remembered row is not a data row, the dialog closes as rejected and the grid is not
    // written.
    if (!r.EsFilaDatos(fila)) return reject();
    const auto f = [](QLineEdit* l) { return DosDecimales(Cifra(l->text())); };
    if (otros_) {
        // Other products write only their hectolitre cell; the main grid's total cells are not
        // touched.
        r.setTextMatrix(fila, colO::Hectolitros, f(txtMostoTinto));
    } else {
        // Recomputed here so that the total cells always match the three values written beside
        // them.
        Totales();
        const std::pair<int, QLineEdit*> celdas[] = {
            {colE::MTinto, txtMostoTinto}, {colE::MRosado, txtMostoRosado}, {colE::MBlanco, txtMostoBlanco},
            {colE::MTotal, txtMostoTotal}, {colE::VTinto, txtVinoTinto},     {colE::VRosado, txtVinoRosado},
            {colE::VBlanco, txtVinoBlanco}, {colE::VTotal, txtVinoTotal}};
        // Each cell gets the value in its normalised two-decimal form rather than the text as
        // typed.
        for (const auto& [col, l] : celdas) r.setTextMatrix(fila, col, f(l));
    }
    accept();
}
