// The "Productos, marcas y envases" tab of the annual declaration: a packer's products with brand
// and container, edited through frmDetalle in its packed-products mode.
#include "forms/register/frmAnual.h"

#include "ui_frmAnual.h"

#include "data/cClaseDatosDAO.h"
#include "data/cDataComun.h"
#include "data/cDataDeclaracion.h"
#include "forms/register/cRejillaEditable.h"
#include "forms/register/frmDetalle.h"
#include "platform/db/Conversion.h"

#include <cmath>

void frmAnual::PrepararEnvases() {
    Ui::frmAnual* u = ui_.get();
    const auto derecha = Qt::AlignRight | Qt::AlignVCenter;
    const auto izquierda = Qt::AlignLeft | Qt::AlignVCenter;
    // Seven columns. GuardarEnvases reads the decimal columns Capacidad and Cantidad by index 4
    // and 6.
    envases_ = std::make_unique<cRejillaEditable>(QList<ColumnaRejilla>{
        {QStringLiteral("Producto"), FormatoCelda::Texto, izquierda, 180},
        {QStringLiteral("Subproducto"), FormatoCelda::Texto, izquierda, 160},
        {QStringLiteral("Marca"), FormatoCelda::Texto, izquierda, 140},
        {QStringLiteral("Envase"), FormatoCelda::Texto, izquierda, 120},
        {QStringLiteral("Capacidad"), FormatoCelda::DecimalComa, derecha, 80},
        {QStringLiteral("Unidad"), FormatoCelda::Texto, izquierda, 70},
        {QStringLiteral("Cantidad"), FormatoCelda::DecimalComa, derecha, 90},
    });
    u->grdProdEnv->setRejilla(envases_.get());
    // Adding opens the dialog with row 0; a chosen row opens it on that row.
    connect(u->btnAnadirProdEnv, &QPushButton::clicked, this,
            [this] { Proteger(QStringLiteral("btnAnadirProdEnv_Click"), [&] { AbrirEnvase(0); }); });
    connect(u->btnEliminarProdEnv, &QPushButton::clicked, this,
            [this] { Proteger(QStringLiteral("btnEliminarProdEnv_Click"), [&] { EliminarFilaEnvase(); }); });
    connect(u->grdProdEnv, &::RejillaDetalle::FilaElegida, this,
            [this](int fila) { Proteger(QStringLiteral("grdProdEnv_DblClick"), [&] { AbrirEnvase(fila); }); });
}

void frmAnual::LimpiarEnvases() { envases_->Limpiar(); }

void frmAnual::CargarEnvases(double n) {
    LimpiarEnvases();
    // One grid row for each stored product, in the column order of PrepararEnvases.
    for (db::Recordset rs = gDataComun->ObtenerProductoEnvDescripProd(n, true); !rs.isEOF(); rs.MoveNext())
        envases_->AgregarValores({rs["TX_PRODUCTO"], rs["TX_SUBPRODUCTO"], rs["TX_MARCA"], rs["TX_ENVASE"],
                                  rs["NU_CAPACIDAD"], rs["TX_MEDIDA"], rs["NU_CANTIDAD"]});
}

void frmAnual::AbrirEnvase(int fila) {
    frmDetalle dialogo(*this, this);
    // These settings put frmDetalle in its packed-products mode for an annual declaration.
    dialogo.declaracionAnual = true;
    dialogo.comunicacion = false;
    dialogo.tipoGrid = 5;
    dialogo.setWindowTitle(QStringLiteral("Productos/Marcas/Envases"));
    // Nothing opens if the dialog cannot take the given row.
    if (fila > 0 && !dialogo.Editar(fila)) return;
    const QList<QStringList> antes = FilasDe(*envases_);
    dialogo.Mostrar();
    // Only a dialog that changed the grid's rows marks the form as modified.
    if (FilasDe(*envases_) != antes) MarcarModificado();
}

void frmAnual::EliminarFilaEnvase() {
    // If no row was removed, no change is marked.
    if (envases_->EliminarFila(ui_->grdProdEnv->FilaActual())) MarcarModificado();
}

void frmAnual::GuardarEnvases(double expediente) {
    const QString t = QStringLiteral("VORND_PROD_MARCA_ENV");
    // Stored rows are removed first and the grid is written anew.
    gDataDeclaracion->EliminarProdMarcaEnv(static_cast<int32_t>(expediente));
    // Only a packer declares packed products; clearing the number drops them.
    if (!HayEnvasadora()) return;
    // Two decimals: 0.756 becomes 75.6, rounded to 76, stored as 0.76. An empty cell stays Null.
    auto redondeado = [](const Valor& v) {
        return v.isNullOrEmpty() ? Valor::nulo() : Valor(std::round(v.toDouble() * 100) / 100);
    };
    for (int fila = 1; fila <= envases_->FilasDatos(); ++fila) {
        const QString producto = envases_->TextMatrix(fila, 0);
        // The grid holds the product's name, but the row needs its ID_PRODUCTO.
        db::Recordset p = gDatos->LeerLista(QStringLiteral("SELECT ID_PRODUCTO FROM VORND_PRODUCTOS_ENV WHERE TX_PRODUCTO = ") +
                                            db::quoteText(producto));
        // An unknown product throws, which ends the whole save.
        if (p.RecordCount() == 0)
            throw ErrorPrograma(3265, QStringLiteral("GuardarEnvases"),
                                QStringLiteral("El producto \"%1\" no figura en la lista de productos envasados.").arg(producto));
        const Valor idProducto = p["ID_PRODUCTO"];
        Valor idSubproducto = Valor::nulo();
        const QString subproducto = envases_->TextMatrix(fila, 1);
        // An empty subproduct, or one not found under this product, is stored as Null without
        // error.
        if (!subproducto.isEmpty()) {
            db::Recordset s = gDatos->LeerLista(
                QStringLiteral("SELECT ID_SUBPRODUCTO FROM VORND_SUBPRODUCTOS_ENV WHERE TX_PRODUCTO = ") +
                db::quoteText(subproducto) + QStringLiteral(" AND ID_PRODUCTO = ") + QString::number(idProducto.toInt32()));
            if (s.RecordCount() > 0) idSubproducto = s["ID_SUBPRODUCTO"];
        }
        // Matches no row, giving a fresh row for each grid line.
        gDatos->LeerFila(t, QStringLiteral("1 = 0"));
        gDatos->campo(t, "CI_EXPEDIENTE", Valor(expediente));
        gDatos->campo(t, "ID_PRODUCTO", idProducto);
        gDatos->campo(t, "ID_SUBPRODUCTO", idSubproducto);
        gDatos->campo(t, "TX_MARCA", Valor(envases_->TextMatrix(fila, 2)));
        gDatos->campo(t, "TX_ENVASE", Valor(envases_->TextMatrix(fila, 3)));
        gDatos->campo(t, "NU_CAPACIDAD", redondeado(envases_->ValorCelda(fila, 4)));
        gDatos->campo(t, "TX_MEDIDA", Valor(envases_->TextMatrix(fila, 5)));
        gDatos->campo(t, "NU_CANTIDAD", redondeado(envases_->ValorCelda(fila, 6)));
        gDatos->Nuevo(t, false);
    }
}
