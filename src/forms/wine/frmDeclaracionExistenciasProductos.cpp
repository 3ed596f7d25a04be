// The products tab of frmDeclaracionExistencias: the grid grdProdExt, its totals and the product
// dialog.
#include "forms/wine/frmDeclaracionExistencias.h"

#include "forms/register/cRejillaEditable.h"
#include "forms/wine/frmDetalleProducto.h"
#include "platform/db/Conversion.h"

#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

// The exact text that marks a product line in the hidden colEditable column; any other text, such
// as "NO" or an empty cell, makes the row a subtotal or total.
const QString kSi = QStringLiteral("SI");
// Indent put before product-line descriptions; CalcularTotales trims it away again on a matched
// subtotal row.
const QString kSangria = QStringLiteral("   ");

// The products grid: totals and subtotals in bold, so the tree reads at a glance.
class RejillaProductosExist : public cRejillaEditable {
public:
    using cRejillaEditable::cRejillaEditable;

    // Model rows count from zero, while TextMatrix data rows count from one (the loops start at
    // 1), hence the +1. Only data rows that are not product lines get the bold font; every other
    // role and row goes to the base grid.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::FontRole && index.isValid()) {
            const int fila = index.row() + 1;
            if (EsFilaDatos(fila) && TextMatrix(fila, frmDeclaracionExistencias::colEditable) != kSi) {
                QFont negrita;
                negrita.setBold(true);
                return negrita;
            }
        }
        return cRejillaEditable::data(index, role);
    }
};

// The cell is read as a comma-decimal value; an empty or Null cell counts as 0, so an unfilled
// product line adds nothing to the sums.
double Cantidad(const cRejillaEditable& r, int fila, int col) {
    const Valor v = ValorCelda(r.TextMatrix(fila, col), FormatoCelda::DecimalComa);
    return v.isNullOrEmpty() ? 0.0 : v.toDouble();
}

// Concept numbers compare as numbers where both are ("05" is concept 5), else as text.
bool MismoConcepto(const QString& a, const QString& b) {
    // Both numeric: "05" and "5" match. Otherwise the texts must be equal and not blank, so an
    // empty padreLinea or padreGrupo never matches anything.
    bool okA = false;
    bool okB = false;
    const qlonglong na = a.trimmed().toLongLong(&okA);
    const qlonglong nb = b.trimmed().toLongLong(&okB);
    if (okA && okB) return na == nb;
    return !a.trimmed().isEmpty() && a.trimmed() == b.trimmed();
}

// Running hectolitres per colour; Total is simply tinto + rosado + blanco.
struct Sumas {
    double tinto = 0, rosado = 0, blanco = 0;
    void Sumar(const Sumas& o) {
        tinto += o.tinto;
        rosado += o.rosado;
        blanco += o.blanco;
    }
    double Total() const { return tinto + rosado + blanco; }
};

} // namespace

QWidget* frmDeclaracionExistencias::CrearProductos() {
    auto* pagina = new QWidget(this);
    auto* capa = new QVBoxLayout(pagina);
    fraProductos_ = new QGroupBox(pagina);
    fraProductos_->setObjectName(QStringLiteral("fraProductos"));
    auto* capaMarco = new QVBoxLayout(fraProductos_);
    const Qt::Alignment derecha = Qt::AlignRight | Qt::AlignVCenter;
    // The columns are listed in ColumnaProducto order. CalcularTotales reads the last four hidden
    // columns by those indices, so adding or moving a column means changing the enum too.
    rejilla_ = new RejillaProductosExist(
        {
            {.titulo = QStringLiteral("Descripción"), .ancho = 250},
            {.titulo = QStringLiteral("Existencias Totales hl"), .alineacion = derecha, .ancho = 135},
            {.titulo = QStringLiteral("Tinto hl"), .alineacion = derecha, .ancho = 90},
            {.titulo = QStringLiteral("Rosado hl"), .alineacion = derecha, .ancho = 90},
            {.titulo = QStringLiteral("Blancos hl"), .alineacion = derecha, .ancho = 90},
            {.titulo = QStringLiteral("Observaciones"), .ancho = 150},
            {.titulo = QStringLiteral("Tipo Producto"), .oculta = true},
            {.titulo = QStringLiteral("Editable"), .oculta = true},
            {.titulo = QStringLiteral("Concepto Padre"), .oculta = true},
            {.titulo = QStringLiteral("ID_PRODS"), .oculta = true},
        },
        this);
    grdProdExt = new ::RejillaDetalle(fraProductos_);
    grdProdExt->setObjectName(QStringLiteral("grdProdExt"));
    grdProdExt->setRejilla(rejilla_);
    grdProdExt->horizontalHeader()->setStretchLastSection(true);
    // Lets eventFilter catch Enter on the grid and open the product dialog.
    grdProdExt->installEventFilter(this);
    capaMarco->addWidget(grdProdExt);
    capa->addWidget(fraProductos_);
    // A double click or chosen row opens the dialog; Proteger wraps the call under the given name.
    connect(grdProdExt, &::RejillaDetalle::FilaElegida, this,
            [this](int fila) { Proteger(QStringLiteral("grdProdExt_DblClick"), [&] { EditarProducto(fila); }); });
    return pagina;
}

bool frmDeclaracionExistencias::eventFilter(QObject* objeto, QEvent* evento) {
    // Return and Enter are consumed here (true), so the grid never handles them itself. Every
    // other event goes on to the base form.
    if (objeto == grdProdExt && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            const int fila = grdProdExt->FilaActual();
            Proteger(QStringLiteral("grdProdExt_KeyPress"), [&] { EditarProducto(fila); });
            return true;
        }
    }
    return cFormularioVino::eventFilter(objeto, evento);
}

// frmDetalleProducto asks for its grid by name; only "grdProdExt" is known, and any other name
// gets nullptr.
cRejillaEditable* frmDeclaracionExistencias::RejillaDetalle(const QString& nombre) {
    return nombre == QLatin1String("grdProdExt") ? rejilla_ : nullptr;
}

void frmDeclaracionExistencias::refrescaTotales() { CalcularTotales(); }

QString frmDeclaracionExistencias::TextoCantidad(double cantidad) {
    return db::formatValue(Valor(cantidad), QStringLiteral("0.0"));
}

// Clears the grid and adds one row per record, in the recordset's order, which CalcularTotales
// relies on. Null fields become empty texts. The total column starts empty until CalcularTotales
// fills it.
void frmDeclaracionExistencias::CargarDatosProductos(db::Recordset& rs) {
    Envolver(QStringLiteral("Error en la carga de productos. Procedimento: "), QStringLiteral("CargarDatosProductos"),
             [&] {
                 rejilla_->Limpiar();
                 const auto t = [](const Valor& v) { return v.isNullOrEmpty() ? QString() : v.str(); };
                 for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
                     // A concept whose kind is stored Null is a total line, as the unmarked ones.
                     const bool editable = !rs["LG_EDITABLE"].isNullOrEmpty() && rs["LG_EDITABLE"].toBool();
                     const QString descripcion = t(rs["TX_DESCRIPCION"]).trimmed();
                     rejilla_->AgregarFila({editable ? kSangria + descripcion : descripcion, QString(),
                                            t(rs["NU_HLTINTO"]), t(rs["NU_HLROSADO"]), t(rs["NU_HLBLANCO"]),
                                            t(rs["TX_OBSERVACIONES"]), t(rs["ID_TIPO_PRODUCTO"]),
                                            editable ? kSi : QStringLiteral("NO"),
                                            t(rs["NU_CONCEPTO_PADRE"]).trimmed(), t(rs["ID_PRODS"])});
                 }
             });
}

// Runs the static calculation on this form's grid, with its errors reported under
// "CalcularTotales".
void frmDeclaracionExistencias::CalcularTotales() {
    Envolver(QStringLiteral("Error en la carga de productos. Procedimento: "), QStringLiteral("CalcularTotales"),
             [&] { CalcularTotales(*rejilla_); });
}

// Worked example. Product A (tinto 10, parent 100), then product B (tinto 5, parent 100), then
// subtotal concept 100 (parent 900), then total concept 900 (no parent). A gives linea 10 and B
// gives linea 15. The subtotal matches padreLinea 100, so it shows 15, grupo becomes 15 and
// padreGrupo becomes 900. The total matches 900, so it shows 15, and both sums reset.
void frmDeclaracionExistencias::CalcularTotales(cRejillaEditable& r) {
    // One pass in NU_ORDEN order: each run of product lines ends at its subtotal, each group of
    // subtotals at its total.
    Sumas linea;
    QString padreLinea;
    Sumas grupo;
    QString padreGrupo;
    const auto escribir = [&r](int fila, const Sumas& s) {
        r.setTextMatrix(fila, colTinto, TextoCantidad(s.tinto));
        r.setTextMatrix(fila, colRosado, TextoCantidad(s.rosado));
        r.setTextMatrix(fila, colBlanco, TextoCantidad(s.blanco));
        r.setTextMatrix(fila, colTotal, TextoCantidad(s.Total()));
    };
    for (int fila = 1; fila <= r.FilasDatos(); ++fila) {
        const QString concepto = r.TextMatrix(fila, colTipoProducto).trimmed();
        const QString padre = r.TextMatrix(fila, colConceptoPadre).trimmed();
        // A product line's own total is its three colours. padreLinea keeps the parent of the last
        // product line seen.
        if (r.TextMatrix(fila, colEditable) == kSi) {
            const Sumas s{Cantidad(r, fila, colTinto), Cantidad(r, fila, colRosado), Cantidad(r, fila, colBlanco)};
            linea.Sumar(s);
            r.setTextMatrix(fila, colTotal, TextoCantidad(s.Total()));
            padreLinea = padre;
        } else if (!padre.isEmpty()) {
            if (MismoConcepto(concepto, padreLinea)) {
                escribir(fila, linea);
                r.setTextMatrix(fila, colDescripcion, r.TextMatrix(fila, colDescripcion).trimmed());
                grupo.Sumar(linea);
                linea = {};
                padreLinea.clear();
                padreGrupo = padre;
            } else {
                // An unmatched subtotal gets zero colours; its total column is left as it was.
                for (int col : {colTinto, colRosado, colBlanco}) r.setTextMatrix(fila, col, QStringLiteral("0,0"));
            }
        } else if (!concepto.isEmpty()) {
            if (MismoConcepto(concepto, padreGrupo)) {
                escribir(fila, grupo);
                grupo = {};
                padreGrupo.clear();
            } else {
                for (int col : {colTotal, colTinto, colRosado, colBlanco}) r.setTextMatrix(fila, col, QString());
            }
        }
    }
}

void frmDeclaracionExistencias::EditarProducto(int fila) {
    // Header rows, a form with no campaign chosen and blank-description rows open nothing.
    if (!rejilla_->EsFilaDatos(fila) || cboNU_CAMP->currentText().trimmed().isEmpty() ||
        rejilla_->TextMatrix(fila, colDescripcion).trimmed().isEmpty())
        return;
    frmDetalleProducto dialogo(*this, this);
    // Only product lines open the dialog for editing; subtotal and total rows are shown as they
    // stand.
    dialogo.Editar(rejilla_->TextMatrix(fila, colEditable) == kSi);
    dialogo.NU_CAMP(cboNU_CAMP->currentText().trimmed().toInt());
    dialogo.setWindowTitle(QStringLiteral("Productos"));
    dialogo.Nuevo(false);
    dialogo.editado(fila);
    dialogo.asignarValores(rejilla_->TextMatrix(fila, colDescripcion), rejilla_->TextMatrix(fila, colTotal),
                           rejilla_->TextMatrix(fila, colTinto), rejilla_->TextMatrix(fila, colRosado),
                           rejilla_->TextMatrix(fila, colBlanco), rejilla_->TextMatrix(fila, colObservaciones));
    // Leaving with "Salir" changed nothing, so nothing is pending.
    if (dialogo.Mostrar() != QDialog::Accepted) return;
    // Recomputes every subtotal and total from the rows as they now stand, marks the declaration
    // as changed and puts the cursor back on the edited row.
    CalcularTotales();
    MarcarModificado();
    grdProdExt->setFilaActual(fila);
}
