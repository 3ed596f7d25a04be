/*
 * Reads and writes rows of VORND_DECL_PROD_3A through the shared gDatos field buffer, and builds
 * the product lists that join those rows to the catalogue VORNP_DECL_PROD_PRODUCTOS. A single row
 * is found by the condition from Clave. Reading loads the row into the buffer with LeerFila, then
 * copies it out with Leido. Writing copies the entity in with AlBuffer, either before Nuevo or
 * inside the callback that vino::Actualizar runs. The list methods join whole numbers formatted by
 * vino::Num into the SQL and order by LG_3A.
 */
#include "DaoVORND_DECL_PROD_3A.h"

#include "data/cClaseDatosDAO.h"
#include "data/wine/AccesoTablaVino.h"

namespace {

// The key for every gDatos buffer call. The list queries spell the table name out in their SQL, so
// renaming the table means changing both places.
const QString kTabla = QStringLiteral("VORND_DECL_PROD_3A");

// The row condition used by Leer and Actualizar: for a ROWID of 17 it is "ROWID = " followed by 17
// as vino::Num writes it.
QString Clave(int32_t n) {
    return QStringLiteral("ROWID = ") + vino::Num(n);
}

// The buffered row of the table as an entity; Null fails except where read as 0.
entVORND_DECL_PROD_3A Leido() {
    entVORND_DECL_PROD_3A e;
    e.fld_ROWID = vino::Largo(kTabla, QStringLiteral("ROWID"));
    e.fld_ID_SECPRODUCCION = vino::Largo(kTabla, QStringLiteral("ID_SECPRODUCCION"));
    e.fld_ID_TIPO_PRODUCTO = vino::Largo(kTabla, QStringLiteral("ID_TIPO_PRODUCTO"));
    return e;
}

// Every column of the entity into the field buffer.
void AlBuffer(const entVORND_DECL_PROD_3A& e) {
    gDatos->campo(kTabla, QStringLiteral("ROWID"), Valor::largo(e.fld_ROWID));
    gDatos->campo(kTabla, QStringLiteral("ID_SECPRODUCCION"), Valor::largo(e.fld_ID_SECPRODUCCION));
    gDatos->campo(kTabla, QStringLiteral("ID_TIPO_PRODUCTO"), Valor::largo(e.fld_ID_TIPO_PRODUCTO));
}

} // namespace

// Leido reads the buffer, so it is valid only after LeerFila has loaded the row. A missing row
// gives nullopt.
std::optional<entVORND_DECL_PROD_3A> DaoVORND_DECL_PROD_3A::Leer(int32_t ROWID) {
    if (!gDatos->LeerFila(kTabla, Clave(ROWID)))
        return std::nullopt;
    return Leido();
}

bool DaoVORND_DECL_PROD_3A::Insertar(entVORND_DECL_PROD_3A& e) {
    // The new ROWID goes into the entity before AlBuffer, so the buffer and the caller's copy both
    // carry the key.
    e.fld_ROWID = vino::SiguienteNumero(kTabla, QStringLiteral("ROWID"), QStringLiteral("maxROWID"),
                                        QStringLiteral("DaoVORND_DECL_PROD_3A: Insertar"));
    AlBuffer(e);
    return gDatos->Nuevo(kTabla, true);
}

bool DaoVORND_DECL_PROD_3A::Actualizar(const entVORND_DECL_PROD_3A& e) {
    // The row is located by the entity's own ROWID. AlBuffer writes that same value back, so this
    // call cannot change a row's ROWID.
    return vino::Actualizar(kTabla, Clave(e.fld_ROWID), [&] { AlBuffer(e); });
}

// Same column names and order as LeerListaProduccion with totales, except that LG_3A is not
// selected. ID_SECPRODUCCION and ROWID are empty text.
db::Recordset DaoVORND_DECL_PROD_3A::LeerListaInicial(int32_t campana) {
    return gDatos->LeerLista(
        QStringLiteral(
            " SELECT '' as ID_SECPRODUCCION,  ID_TIPO_PRODUCTO, TX_DESCRIPCION, format(0,'0.00') as "
            "NU_HLTINTO, "
            "format(0,'0.00') as NU_HLROSADO, format(0,'0.00') as NU_HLBLANCO, format(0,'0.00') as "
            "NU_RENDIMIENTO, format(0,'0.00') as NU_SUPERFICIE, '' as ROWID FROM VORNP_DECL_PROD_PRODUCTOS "
            "WHERE "
            "VORNP_DECL_PROD_PRODUCTOS.NU_CAMP = ") +
        vino::Num(campana) + QStringLiteral(" AND LG_3A > 0 order by LG_3A"));
}

db::Recordset DaoVORND_DECL_PROD_3A::LeerListaTipoProducto(int32_t campana) {
    return gDatos->LeerLista(
        QStringLiteral(" SELECT ID_TIPO_PRODUCTO, TX_DESCRIPCION FROM VORNP_DECL_PROD_PRODUCTOS WHERE "
                       "VORNP_DECL_PROD_PRODUCTOS.NU_CAMP = ") +
        vino::Num(campana) + QStringLiteral(" AND LG_3A > 0 order by LG_3A"));
}

// The left join keeps a declared product even if it is missing from the catalogue; its
// TX_DESCRIPCION and LG_3A then come back Null.
db::Recordset DaoVORND_DECL_PROD_3A::LeerListaProduccion(int32_t ID_SECPRODUCCION, bool totales) {
    QString sql =
        QStringLiteral("SELECT VORND_DECL_PROD_3A.ID_SECPRODUCCION, VORND_DECL_PROD_3A.ID_TIPO_PRODUCTO, "
                       "VORNP_DECL_PROD_PRODUCTOS.TX_DESCRIPCION");
    // Without totals the result has only five columns: ID_SECPRODUCCION, ID_TIPO_PRODUCTO,
    // TX_DESCRIPCION, ROWID and LG_3A.
    if (totales)
        sql += QStringLiteral(
            " , format(0,'0.00') as NU_HLTINTO, format(0,'0.00') as NU_HLROSADO, format(0,'0.00') as "
            "NU_HLBLANCO, format(0,'0.00') as NU_RENDIMIENTO, format(0,'0.00') as NU_SUPERFICIE");
    // The leading comma lets this piece follow either form of the select list.
    sql +=
        QStringLiteral(
            ", VORND_DECL_PROD_3A.ROWID, VORNP_DECL_PROD_PRODUCTOS.LG_3A FROM VORND_DECL_PROD_3A LEFT JOIN "
            "VORNP_DECL_PROD_PRODUCTOS ON VORNP_DECL_PROD_PRODUCTOS.ID_TIPO_PRODUCTO = "
            "VORND_DECL_PROD_3A.ID_TIPO_PRODUCTO WHERE VORND_DECL_PROD_3A.ID_SECPRODUCCION = ") +
        vino::Num(ID_SECPRODUCCION) + QStringLiteral(" ORDER BY VORNP_DECL_PROD_PRODUCTOS.LG_3A");
    return gDatos->LeerLista(sql);
}

// The totals flag is ignored. The inner join to the detail table yields one row per line, so
// DISTINCT reduces it back to one row per product. Products with no lines drop out.
db::Recordset DaoVORND_DECL_PROD_3A::LeerListaProduccionInforme(int32_t ID_SECPRODUCCION, bool /*totales*/) {
    return gDatos->LeerLista(
        QStringLiteral(
            "SELECT DISTINCT VORND_DECL_PROD_3A.ID_SECPRODUCCION, VORND_DECL_PROD_3A.ID_TIPO_PRODUCTO, "
            "VORNP_DECL_PROD_PRODUCTOS.TX_DESCRIPCION, VORND_DECL_PROD_3A.ROWID, "
            "VORNP_DECL_PROD_PRODUCTOS.LG_3A FROM "
            "(VORND_DECL_PROD_3A LEFT JOIN VORNP_DECL_PROD_PRODUCTOS ON "
            "VORNP_DECL_PROD_PRODUCTOS.ID_TIPO_PRODUCTO = "
            "VORND_DECL_PROD_3A.ID_TIPO_PRODUCTO) INNER JOIN VORND_DECL_PROD_3A_DETALLE ON "
            "VORND_DECL_PROD_3A_DETALLE.ID_SECPRODUCCION = VORND_DECL_PROD_3A.ID_SECPRODUCCION AND "
            "VORND_DECL_PROD_3A_DETALLE.ID_TIPO_PRODUCTO = VORND_DECL_PROD_3A.ID_TIPO_PRODUCTO WHERE "
            "VORND_DECL_PROD_3A.ID_SECPRODUCCION = ") +
        vino::Num(ID_SECPRODUCCION) + QStringLiteral(" ORDER BY VORNP_DECL_PROD_PRODUCTOS.LG_3A"));
}
