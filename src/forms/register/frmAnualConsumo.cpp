// The "Consumo-Producción Anual" tab of the annual declaration: raw materials consumed and
// products obtained in the year, edited through frmConsumo.
#include "forms/register/frmAnual.h"

#include "ui_frmAnual.h"

#include "data/cClaseDatosDAO.h"
#include "data/cDataComun.h"
#include "forms/register/cRejillaEditable.h"
#include "forms/register/frmConsumo.h"
#include "platform/db/Conversion.h"

#include <cmath>

namespace {

// Window titles for frmConsumo, one per grid.
const QString kMaterias = QStringLiteral("Consumo Anual de Materias Primas");
const QString kProductos = QStringLiteral("Productos Obtenidos en el Ejercicio");

// Three columns for a consumption grid: the given first header, then Cantidad as an amount and
// Unidad.
QList<ColumnaRejilla> columnas(const char* primera) {
    return {{QString::fromUtf8(primera), FormatoCelda::Texto, Qt::AlignLeft | Qt::AlignVCenter, 380},
            {QStringLiteral("Cantidad"), FormatoCelda::Importe, Qt::AlignRight | Qt::AlignVCenter, 120},
            {QStringLiteral("Unidad"), FormatoCelda::Texto, Qt::AlignLeft | Qt::AlignVCenter, 100}};
}

} // namespace

void frmAnual::PrepararConsumo() {
    Ui::frmAnual* u = ui_.get();
    materias_ = std::make_unique<cRejillaEditable>(columnas("Materia"));
    productos_ = std::make_unique<cRejillaEditable>(columnas("Productos"));
    u->VSFlexGrid1->setRejilla(materias_.get());
    u->VSFlexGrid2->setRejilla(productos_.get());
    // Wraps a handler so that Proteger reports any error under the routine name given, such as
    // btnAnadirMateria_Click.
    auto proteger = [this](const char* rutina, std::function<void()> f) {
        return [this, rutina, f] { Proteger(QString::fromUtf8(rutina), f); };
    };
    // The add buttons open the dialog with row 0, which means a new row.
    connect(u->btnAnadirMateria, &QPushButton::clicked, this,
            proteger("btnAnadirMateria_Click", [this] { AbrirConsumo(true, 0); }));
    connect(u->btnAnadirProducto, &QPushButton::clicked, this,
            proteger("btnAnadirProducto_Click", [this] { AbrirConsumo(false, 0); }));
    connect(u->btnEliminarMateria, &QPushButton::clicked, this,
            proteger("btnEliminarMateria_Click", [this] { EliminarFilaConsumo(true); }));
    connect(u->btnEliminarProducto, &QPushButton::clicked, this,
            proteger("btnEliminarProducto_Click", [this] { EliminarFilaConsumo(false); }));
    // A chosen row opens the dialog on that row for editing.
    connect(u->VSFlexGrid1, &::RejillaDetalle::FilaElegida, this,
            [this](int fila) { Proteger(QStringLiteral("VSFlexGrid1_DblClick"), [&] { AbrirConsumo(true, fila); }); });
    connect(u->VSFlexGrid2, &::RejillaDetalle::FilaElegida, this,
            [this](int fila) { Proteger(QStringLiteral("VSFlexGrid2_DblClick"), [&] { AbrirConsumo(false, fila); }); });
}

void frmAnual::LimpiarConsumo() {
    materias_->Limpiar();
    productos_->Limpiar();
    ui_->lblNumMaterias->setText(QStringLiteral("Número de Materias: 0"));
    ui_->lblNumProductos->setText(QStringLiteral("Número de productos: 0"));
}

void frmAnual::ContarConsumo() {
    // Two of the grid's rows are left out of the count: a grid reporting 5 rows shows 3.
    ui_->lblNumMaterias->setText(QStringLiteral("Número de Materias: %1").arg(materias_->Rows() - 2));
    ui_->lblNumProductos->setText(QStringLiteral("Número de Productos: %1").arg(productos_->Rows() - 2));
}

void frmAnual::CargarConsumo(double n) {
    LimpiarConsumo();
    // Type 1 fills the raw materials grid and type 0 the products grid; GuardarConsumo writes the
    // same split as L_CONSUMO true and false.
    for (int tipo : {1, 0}) {
        cRejillaEditable& r = tipo == 1 ? *materias_ : *productos_;
        for (db::Recordset rs = gDataComun->ObtenerMateriasProducto(n, tipo); !rs.isEOF(); rs.MoveNext())
            r.AgregarValores({rs["Descripcion"], rs["Cantidad"], rs["Medida"]});
    }
    ContarConsumo();
}

QList<QStringList> frmAnual::FilasDe(const cRejillaEditable& rejilla) {
    QList<QStringList> filas;
    // Row 0 is skipped, and the cell texts of each later row are taken.
    for (int fila = 1; fila < rejilla.Rows(); ++fila) filas << rejilla.Fila(fila);
    return filas;
}

void frmAnual::AbrirConsumo(bool materias, int fila) {
    frmConsumo dialogo(*this, this);
    dialogo.setWindowTitle(materias ? kMaterias : kProductos);
    // Row 0 adds. A positive row is edited, and nothing opens if the dialog cannot take that row.
    if (fila > 0 && !dialogo.Editar(fila)) return;
    // Only a row the dialog really wrote is a change; a cancelled dialog leaves the form as it was.
    const QList<QStringList> antes = FilasDe(*materias_) + FilasDe(*productos_);
    dialogo.Mostrar();
    // Both grids are compared because the dialog is given the whole form.
    if (FilasDe(*materias_) + FilasDe(*productos_) != antes) MarcarModificado();
    ContarConsumo();
}

void frmAnual::EliminarFilaConsumo(bool materias) {
    ::RejillaDetalle* vista = materias ? ui_->VSFlexGrid1 : ui_->VSFlexGrid2;
    // Nothing is marked when no row was removed.
    if (!vista->Rejilla()->EliminarFila(vista->FilaActual())) return;
    MarcarModificado();
    ContarConsumo();
}

void frmAnual::GuardarConsumo(double expediente) {
    const QString t = QStringLiteral("VORN_MATERIAS_PRODUCTO");
    // Every stored row of the declaration is removed and both grids are written anew, so rows
    // deleted on screen disappear.
    gDataComun->EliminarMateriasProducto(expediente, false);
    for (bool consumo : {true, false}) {
        const cRejillaEditable& r = consumo ? *materias_ : *productos_;
        // Data rows run from 1 to FilasDatos.
        for (int fila = 1; fila <= r.FilasDatos(); ++fila) {
            const QString descripcion = r.TextMatrix(fila, 0);
            // The grid keeps the material's description, but the stored row needs its C_MATERIA
            // code.
            db::Recordset m = gDatos->LeerLista(QStringLiteral("SELECT C_MATERIA FROM VORN_MATERIAS WHERE D_MATERIA = ") +
                                                db::quoteText(descripcion));
            // A row the master list no longer knows could not be read back: the save stops.
            if (m.RecordCount() == 0)
                throw ErrorPrograma(3265, QStringLiteral("GuardarConsumo"),
                                    QStringLiteral("La materia \"%1\" no figura en la lista de materias.").arg(descripcion));
            const Valor cantidad = r.ValorCelda(fila, 1);
            // A condition that matches no row, so each grid line is written as a fresh row.
            gDatos->LeerFila(t, QStringLiteral("1 = 0"));
            gDatos->campo(t, "CI_EXPEDIENTE", Valor(expediente));
            gDatos->campo(t, "C_MATERIA", m["C_MATERIA"]);
            gDatos->campo(t, "L_CONSUMO", Valor(consumo));
            gDatos->campo(t, "N_CANTIDAD",
                          cantidad.isNullOrEmpty() ? Valor::nulo() : Valor(std::round(cantidad.toDouble() * 100) / 100));
            gDatos->Nuevo(t, false);
        }
    }
}
