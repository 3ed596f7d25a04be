/*
 * Reads the production-product catalogue. Leer loads one row by ID_TIPO_PRODUCTO into the gDatos
 * buffer and Leido converts it, while LeerListaProductos3b lists the types a receipt may take.
 */
#include "DaoVORNP_DECL_PROD_PRODUCTOS.h"

#include "data/cClaseDatosDAO.h"
#include "data/wine/AccesoTablaVino.h"

namespace {

const QString kTabla = QStringLiteral("VORNP_DECL_PROD_PRODUCTOS");

// The buffered row of the table as an entity; Null fails except where read as 0.
entVORNP_DECL_PROD_PRODUCTOS Leido() {
    entVORNP_DECL_PROD_PRODUCTOS e;
    // Every column is read without the Null-as-0 flag, so a Null in any of them fails the read.
    e.fld_ID_TIPO_PRODUCTO = vino::Largo(kTabla, QStringLiteral("ID_TIPO_PRODUCTO"));
    e.fld_TX_DESCRIPCION = vino::Texto(kTabla, QStringLiteral("TX_DESCRIPCION"));
    e.fld_NU_CAMP = vino::Largo(kTabla, QStringLiteral("NU_CAMP"));
    e.fld_LG_3A = vino::Largo(kTabla, QStringLiteral("LG_3A"));
    e.fld_LG_3B = vino::Largo(kTabla, QStringLiteral("LG_3B"));
    e.fld_LG_3_CUADROE = vino::Largo(kTabla, QStringLiteral("LG_3_CUADROE"));
    e.fld_ID_ORACLE = vino::Texto(kTabla, QStringLiteral("ID_ORACLE"));
    return e;
}

} // namespace

std::optional<entVORNP_DECL_PROD_PRODUCTOS> DaoVORNP_DECL_PROD_PRODUCTOS::Leer(int32_t ID_TIPO_PRODUCTO) {
    if (!gDatos->LeerFila(kTabla, QStringLiteral("ID_TIPO_PRODUCTO = ") + vino::Num(ID_TIPO_PRODUCTO)))
        return std::nullopt;
    return Leido();
}

db::Recordset DaoVORNP_DECL_PROD_PRODUCTOS::LeerListaProductos3b(int32_t campana) {
    // LG_3B both marks a type as offered on receipts, when above 0, and gives its order; a type
    // whose LG_3B is 0 or Null is left out.
    return gDatos->LeerLista(
        QStringLiteral("SELECT ID_TIPO_PRODUCTO, TX_DESCRIPCION FROM VORNP_DECL_PROD_PRODUCTOS WHERE "
                       "VORNP_DECL_PROD_PRODUCTOS.NU_CAMP = ") +
        vino::Num(campana) + QStringLiteral(" AND LG_3B > 0 order by LG_3B"));
}
