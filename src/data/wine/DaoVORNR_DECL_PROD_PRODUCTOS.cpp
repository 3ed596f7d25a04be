/*
 * Reads and writes the must and wine quantities stored per product of a production declaration.
 * Writes go through the shared gDatos accessor: Insertar and Actualizar stage column values on
 * kTabla with gDatos->campo, then hand them to gDatos->Nuevo or to vino::Actualizar. Both share
 * Cantidades, so they write the same six quantity columns. The list readers build SQL text and run
 * it through gDatos->LeerLista: LeerListaProductos lists a campaign's catalogue with zero
 * quantities, and LeerListaProductosProd joins the catalogue with the stored rows. The Cuadro E
 * readers reuse those two with a fixed filter, while the export reader runs on the caller's
 * connection instead.
 */
#include "DaoVORNR_DECL_PROD_PRODUCTOS.h"

#include "data/cClaseDatosDAO.h"
#include "data/wine/AccesoTablaVino.h"

namespace {

const QString kTabla = QStringLiteral("VORNR_DECL_PROD_PRODUCTOS");

// Condition text that picks one row by its ROWID; Actualizar passes it to vino::Actualizar as the
// row to rewrite.
QString Clave(int32_t n) {
    return QStringLiteral("ROWID = ") + vino::Num(n);
}

// Stages the three must columns, then the three wine columns, each as red, rosé and white. It only
// calls campo, so saving is left to the caller.
void Cantidades(const entVORNR_DECL_PROD_PRODUCTOS& e) {
    gDatos->campo(kTabla, QStringLiteral("NU_MHLTINTO"), Valor(e.fld_NU_MHLTINTO));
    gDatos->campo(kTabla, QStringLiteral("NU_MHLROSADO"), Valor(e.fld_NU_MHLROSADO));
    gDatos->campo(kTabla, QStringLiteral("NU_MHLBLANCO"), Valor(e.fld_NU_MHLBLANCO));
    gDatos->campo(kTabla, QStringLiteral("NU_VHLTINTO"), Valor(e.fld_NU_VHLTINTO));
    gDatos->campo(kTabla, QStringLiteral("NU_VHLROSADO"), Valor(e.fld_NU_VHLROSADO));
    gDatos->campo(kTabla, QStringLiteral("NU_VHLBLANCO"), Valor(e.fld_NU_VHLBLANCO));
}

} // namespace

bool DaoVORNR_DECL_PROD_PRODUCTOS::Insertar(entVORNR_DECL_PROD_PRODUCTOS& e) {
    // The new number is written back to e before any column is staged, so the caller keeps the key
    // of the row it inserted.
    e.fld_ROWID = vino::SiguienteNumero(kTabla, QStringLiteral("ROWID"), QStringLiteral("maxROWID"),
                                        QStringLiteral("DaoVORNR_DECL_PROD_PRODUCTOS: Insertar"));
    gDatos->campo(kTabla, QStringLiteral("ROWID"), Valor::largo(e.fld_ROWID));
    gDatos->campo(kTabla, QStringLiteral("ID_SECPRODUCCION"), Valor::largo(e.fld_ID_SECPRODUCCION));
    gDatos->campo(kTabla, QStringLiteral("ID_TIPO_PRODUCTO"), Valor::largo(e.fld_ID_TIPO_PRODUCTO));
    Cantidades(e);
    // The staged values reach the table only through this call, and its result is returned as the
    // insert's success.
    return gDatos->Nuevo(kTabla, true);
}

bool DaoVORNR_DECL_PROD_PRODUCTOS::Actualizar(const entVORNR_DECL_PROD_PRODUCTOS& e) {
    // Only the six quantities are rewritten, so the declaration and product type of an existing
    // row are never changed here. The lambda stages them for vino::Actualizar.
    return vino::Actualizar(kTabla, Clave(e.fld_ROWID), [&] { Cantidades(e); });
}

db::Recordset DaoVORNR_DECL_PROD_PRODUCTOS::LeerListaProductos(int32_t campana, bool b3A, bool bCuadroE,
                                                               bool b3B, const QString& filtro) {
    // Every quantity comes back as format(0,'0.00') and ROWID as an empty string. The grid
    // therefore has the same columns as LeerListaProductosProd, but every row has an empty ROWID.
    QString sql =
        QStringLiteral(
            "SELECT VORNP_DECL_PROD_PRODUCTOS.*, format(0,'0.00') as NU_MHLTINTO, format(0,'0.00') as "
            "NU_MHLROSADO, format(0,'0.00') as NU_MHLBLANCO, format(0,'0.00') as NU_VHLTINTO, "
            "format(0,'0.00') as NU_VHLROSADO, format(0,'0.00') as NU_VHLBLANCO, '' as ROWID FROM "
            "VORNP_DECL_PROD_PRODUCTOS WHERE VORNP_DECL_PROD_PRODUCTOS.NU_CAMP = ") +
        vino::Num(campana);
    // filtro is pasted in as SQL inside parentheses, so it must be valid over
    // VORNP_DECL_PROD_PRODUCTOS. An empty string adds nothing.
    if (!filtro.isEmpty())
        sql += QStringLiteral(" AND (") + filtro + QLatin1Char(')');
    // Only the first true flag of b3A, bCuadroE and b3B applies: it keeps products whose position
    // in that list is above 0 and orders them by it. With all three false, no order is added here,
    // unlike LeerListaProductosProd.
    if (b3A)
        sql += QStringLiteral(" AND LG_3A > 0 order by LG_3A");
    else if (bCuadroE)
        sql += QStringLiteral(" AND LG_3_CUADROE > 0 order by LG_3_CUADROE");
    else if (b3B)
        sql += QStringLiteral(" AND LG_3B > 0 order by LG_3B");
    return gDatos->LeerLista(sql);
}

db::Recordset DaoVORNR_DECL_PROD_PRODUCTOS::LeerListaProductosProd(int32_t ID_SECPRODUCCION, bool b3A,
                                                                   bool bCuadroE, bool b3B,
                                                                   const QString& filtro) {
    // The inner join returns only catalogue products that have a stored row for this declaration.
    // Their stored quantities are formatted with two decimals.
    QString sql =
        QStringLiteral(
            "SELECT VORNP_DECL_PROD_PRODUCTOS.*,  format(VORNR_DECL_PROD_PRODUCTOS.NU_MHLTINTO,'0.00') as "
            "NU_MHLTINTO, "
            "format(VORNR_DECL_PROD_PRODUCTOS.NU_MHLROSADO,'0.00') as NU_MHLROSADO, "
            "format(VORNR_DECL_PROD_PRODUCTOS.NU_MHLBLANCO,'0.00') as NU_MHLBLANCO, "
            "format(VORNR_DECL_PROD_PRODUCTOS.NU_VHLTINTO,'0.00') as NU_VHLTINTO, "
            "format(VORNR_DECL_PROD_PRODUCTOS.NU_VHLROSADO,'0.00') as NU_VHLROSADO, "
            "format(VORNR_DECL_PROD_PRODUCTOS.NU_VHLBLANCO,'0.00') as NU_VHLBLANCO, "
            "VORNR_DECL_PROD_PRODUCTOS.ROWID"
            " FROM VORNP_DECL_PROD_PRODUCTOS INNER JOIN VORNR_DECL_PROD_PRODUCTOS ON "
            "VORNP_DECL_PROD_PRODUCTOS.ID_TIPO_PRODUCTO = VORNR_DECL_PROD_PRODUCTOS.ID_TIPO_PRODUCTO WHERE "
            "VORNR_DECL_PROD_PRODUCTOS.ID_SECPRODUCCION= ") +
        vino::Num(ID_SECPRODUCCION);
    if (!filtro.isEmpty())
        sql += QStringLiteral(" AND (") + filtro + QLatin1Char(')');
    // Same flag rule as LeerListaProductos, with columns qualified because of the join. With no
    // flag set, the rows are still ordered by LG_3_CUADROE.
    if (b3A)
        sql += QStringLiteral(
            " AND VORNP_DECL_PROD_PRODUCTOS.LG_3A > 0 order by VORNP_DECL_PROD_PRODUCTOS.LG_3A");
    else if (bCuadroE)
        sql += QStringLiteral(" AND VORNP_DECL_PROD_PRODUCTOS.LG_3_CUADROE > 0 order by "
                              "VORNP_DECL_PROD_PRODUCTOS.LG_3_CUADROE");
    else if (b3B)
        sql += QStringLiteral(
            " AND VORNP_DECL_PROD_PRODUCTOS.LG_3B > 0 order by VORNP_DECL_PROD_PRODUCTOS.LG_3B");
    else
        sql += QStringLiteral(" ORDER BY VORNP_DECL_PROD_PRODUCTOS.LG_3_CUADROE");
    return gDatos->LeerLista(sql);
}

namespace {

// Splits Cuadro E by position: true keeps LG_3_CUADROE 6, 7 and 8, false keeps every other
// position. For example, a product at position 7 appears only when otrosProductos is true.
QString FiltroOtros(bool otrosProductos) {
    return QStringLiteral("VORNP_DECL_PROD_PRODUCTOS.LG_3_CUADROE ") +
           (otrosProductos ? QStringLiteral("IN (6, 7, 8)") : QStringLiteral("NOT IN (6, 7, 8)"));
}

} // namespace

db::Recordset DaoVORNR_DECL_PROD_PRODUCTOS::LeerListaCuadroE(int32_t campana, bool otrosProductos) {
    // Only bCuadroE is set, so besides the filter the rows need LG_3_CUADROE > 0 and come ordered
    // by it. A product at position 0 never appears in either half.
    return LeerListaProductos(campana, false, true, false, FiltroOtros(otrosProductos));
}

db::Recordset DaoVORNR_DECL_PROD_PRODUCTOS::LeerListaCuadroEProd(int32_t ID_SECPRODUCCION, bool otrosProductos) {
    return LeerListaProductosProd(ID_SECPRODUCCION, false, true, false, FiltroOtros(otrosProductos));
}

db::Recordset DaoVORNR_DECL_PROD_PRODUCTOS::LeerListaExportacionOracle(int32_t ID_SECPRODUCCION,
                                                                       db::Connection& conexion) {
    // Quantity columns are renamed to the export file's names and rows are ordered by ID_ORACLE.
    // Rows whose ID_ORACLE is not numeric are left out by the IsNumeric condition, even though the
    // left join would otherwise keep them.
    return conexion.query(
        QStringLiteral("SELECT VORNP_DECL_PROD_PRODUCTOS.ID_ORACLE AS ID_TIPO_PRODUCCION, "
                       "VORNR_DECL_PROD_PRODUCTOS.ID_SECPRODUCCION, "
                       "VORNR_DECL_PROD_PRODUCTOS.NU_MHLTINTO AS NU_MOSTOTINTOS, "
                       "VORNR_DECL_PROD_PRODUCTOS.NU_MHLROSADO AS "
                       "NU_MOSTOROSADO, VORNR_DECL_PROD_PRODUCTOS.NU_MHLBLANCO AS NU_MOSTOBLANCO, "
                       "VORNR_DECL_PROD_PRODUCTOS.NU_VHLTINTO "
                       "AS NU_VINOTINTOS, VORNR_DECL_PROD_PRODUCTOS.NU_VHLROSADO AS NU_VINOROSADO, "
                       "VORNR_DECL_PROD_PRODUCTOS.NU_VHLBLANCO AS NU_VINOBLANCO FROM "
                       "VORNR_DECL_PROD_PRODUCTOS LEFT JOIN "
                       "VORNP_DECL_PROD_PRODUCTOS ON (VORNP_DECL_PROD_PRODUCTOS.ID_TIPO_PRODUCTO = "
                       "VORNR_DECL_PROD_PRODUCTOS.ID_TIPO_PRODUCTO) WHERE "
                       "VORNR_DECL_PROD_PRODUCTOS.ID_SECPRODUCCION = ") +
        vino::Num(ID_SECPRODUCCION) +
        QStringLiteral(" AND IsNumeric(VORNP_DECL_PROD_PRODUCTOS.ID_ORACLE ) ORDER BY "
                       "VORNP_DECL_PROD_PRODUCTOS.ID_ORACLE"));
}
