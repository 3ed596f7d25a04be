/*
 * Stores the per-product lines of a stock declaration, keyed by ID_PRODS and grouped by
 * ID_SECEXISTENCIAS, and builds the grid and export rows for them. Writes go through the gDatos
 * field buffer: Insertar fills it and calls Nuevo, while Actualizar first loads the row with
 * LeerFila and then overwrites the buffered columns before ActualizarRegistro. The grid queries
 * take their descriptions and order from the VORNP_DECL_EXIST_PRODUCTOS catalogue, either with
 * zeros for a new declaration or with the stored hectolitres.
 */
#include "DaoVORNR_DECL_EXIST_PRODUCTOS.h"

#include "data/cClaseDatosDAO.h"
#include "data/wine/AccesoTablaVino.h"

namespace {

const QString kTabla = QStringLiteral("VORNR_DECL_EXIST_PRODUCTOS");

QString Clave(int32_t n) {
    return QStringLiteral("ID_PRODS = ") + vino::Num(n);
}

} // namespace

bool DaoVORNR_DECL_EXIST_PRODUCTOS::Insertar(entVORNR_DECL_EXIST_PRODUCTOS& e) {
    // A fresh ID_PRODS is taken and written back into e, so the caller learns the new key. The
    // observations are trimmed in e itself as well as in what is stored.
    e.fld_ID_PRODS = vino::SiguienteNumero(kTabla, QStringLiteral("ID_PRODS"), QStringLiteral("maxID"),
                                           QStringLiteral("DaoVORNR_DECL_EXIST_PRODUCTOS: Insertar"));
    e.fld_TX_OBSERVACIONES = e.fld_TX_OBSERVACIONES.trimmed();
    gDatos->campo(kTabla, QStringLiteral("ID_PRODS"), Valor::largo(e.fld_ID_PRODS));
    gDatos->campo(kTabla, QStringLiteral("ID_SECEXISTENCIAS"), Valor::largo(e.fld_ID_SECEXISTENCIAS));
    gDatos->campo(kTabla, QStringLiteral("ID_TIPO_PRODUCTO"), Valor::largo(e.fld_ID_TIPO_PRODUCTO));
    gDatos->campo(kTabla, QStringLiteral("NU_HLTINTO"), Valor(e.fld_NU_HLTINTO));
    gDatos->campo(kTabla, QStringLiteral("NU_HLROSADO"), Valor(e.fld_NU_HLROSADO));
    gDatos->campo(kTabla, QStringLiteral("NU_HLBLANCO"), Valor(e.fld_NU_HLBLANCO));
    gDatos->campo(kTabla, QStringLiteral("TX_OBSERVACIONES"), Valor(e.fld_TX_OBSERVACIONES));
    return gDatos->Nuevo(kTabla, true);
}

bool DaoVORNR_DECL_EXIST_PRODUCTOS::Actualizar(const entVORNR_DECL_EXIST_PRODUCTOS& e) {
    // No row with that ID_PRODS returns false without writing anything. The key column itself is
    // not rewritten.
    if (!gDatos->LeerFila(kTabla, Clave(e.fld_ID_PRODS)))
        return false;
    gDatos->campo(kTabla, QStringLiteral("ID_SECEXISTENCIAS"), Valor::largo(e.fld_ID_SECEXISTENCIAS));
    gDatos->campo(kTabla, QStringLiteral("ID_TIPO_PRODUCTO"), Valor::largo(e.fld_ID_TIPO_PRODUCTO));
    gDatos->campo(kTabla, QStringLiteral("NU_HLTINTO"), Valor(e.fld_NU_HLTINTO));
    gDatos->campo(kTabla, QStringLiteral("NU_HLROSADO"), Valor(e.fld_NU_HLROSADO));
    gDatos->campo(kTabla, QStringLiteral("NU_HLBLANCO"), Valor(e.fld_NU_HLBLANCO));
    // Here the observations are trimmed only in what is stored; e keeps its spaces.
    gDatos->campo(kTabla, QStringLiteral("TX_OBSERVACIONES"), Valor(e.fld_TX_OBSERVACIONES.trimmed()));
    return gDatos->ActualizarRegistro(kTabla, Clave(e.fld_ID_PRODS), false);
}

void DaoVORNR_DECL_EXIST_PRODUCTOS::BorrarDeclaracion(int32_t ID_SECEXISTENCIAS) {
    // One statement removes every line of the declaration; nothing is returned, so a failure is
    // not reported to the caller here.
    gDatos->Ejecutar(QStringLiteral("DELETE FROM VORNR_DECL_EXIST_PRODUCTOS WHERE ID_SECEXISTENCIAS = ") +
                         vino::Num(ID_SECEXISTENCIAS),
                     false);
}

db::Recordset DaoVORNR_DECL_EXIST_PRODUCTOS::LeerListaProductos(int32_t campana) {
    // Blank grid: every catalogue product of the campaign with amounts of 0 formatted as '0.0',
    // empty observations and an empty ID_PRODS, ordered by NU_ORDEN.
    return gDatos->LeerLista(
        QStringLiteral(
            "SELECT VORNP_DECL_EXIST_PRODUCTOS.*, format(0,'0.0') as NU_HLTINTO, format(0,'0.0') as "
            "NU_HLROSADO, format(0,'0.0') as NU_HLBLANCO, '' AS TX_OBSERVACIONES, '' as ID_PRODS FROM "
            "VORNP_DECL_EXIST_PRODUCTOS WHERE VORNP_DECL_EXIST_PRODUCTOS.NU_CAMP = ") +
        vino::Num(campana) + QStringLiteral(" ORDER BY VORNP_DECL_EXIST_PRODUCTOS.NU_ORDEN"));
}

db::Recordset DaoVORNR_DECL_EXIST_PRODUCTOS::LeerListaProductosExist(int32_t ID_SECEXISTENCIAS) {
    // The INNER JOIN keeps only the catalogue products that have a stored line in the declaration.
    // Amounts come as text with one decimal, and ID_PRODS comes along for later updates.
    return gDatos->LeerLista(
        QStringLiteral(
            "SELECT VORNP_DECL_EXIST_PRODUCTOS.*,  format(VORNR_DECL_EXIST_PRODUCTOS.NU_HLTINTO,'0.0') as "
            "NU_HLTINTO, format(VORNR_DECL_EXIST_PRODUCTOS.NU_HLROSADO,'0.0') as NU_HLROSADO, "
            "format(VORNR_DECL_EXIST_PRODUCTOS.NU_HLBLANCO,'0.0') as NU_HLBLANCO, "
            "VORNR_DECL_EXIST_PRODUCTOS.TX_OBSERVACIONES, VORNR_DECL_EXIST_PRODUCTOS.ID_PRODS  FROM "
            "VORNP_DECL_EXIST_PRODUCTOS INNER JOIN VORNR_DECL_EXIST_PRODUCTOS ON "
            "VORNP_DECL_EXIST_PRODUCTOS.ID_TIPO_PRODUCTO = VORNR_DECL_EXIST_PRODUCTOS.ID_TIPO_PRODUCTO WHERE "
            "VORNR_DECL_EXIST_PRODUCTOS.ID_SECEXISTENCIAS= ") +
        vino::Num(ID_SECEXISTENCIAS) + QStringLiteral(" ORDER BY VORNP_DECL_EXIST_PRODUCTOS.NU_ORDEN"));
}

db::Recordset DaoVORNR_DECL_EXIST_PRODUCTOS::LeerListaExportacion(int32_t ID_SECEXISTENCIAS,
                                                                  db::Connection& conexion) {
    // Runs on the export's own connection. The amounts come raw rather than formatted, and the
    // rows are ordered by product type rather than by NU_ORDEN.
    return conexion.query(
        QStringLiteral(
            "SELECT VORNR_DECL_EXIST_PRODUCTOS.ID_SECEXISTENCIAS, "
            "VORNR_DECL_EXIST_PRODUCTOS.ID_TIPO_PRODUCTO, "
            "VORNR_DECL_EXIST_PRODUCTOS.NU_HLTINTO,VORNR_DECL_EXIST_PRODUCTOS.NU_HLROSADO, "
            "VORNR_DECL_EXIST_PRODUCTOS.NU_HLBLANCO, VORNR_DECL_EXIST_PRODUCTOS.TX_OBSERVACIONES FROM "
            "VORNR_DECL_EXIST_PRODUCTOS LEFT JOIN VORNP_DECL_EXIST_PRODUCTOS ON "
            "(VORNP_DECL_EXIST_PRODUCTOS.ID_TIPO_PRODUCTO = VORNR_DECL_EXIST_PRODUCTOS.ID_TIPO_PRODUCTO) "
            "WHERE "
            "VORNR_DECL_EXIST_PRODUCTOS.ID_SECEXISTENCIAS = ") +
        vino::Num(ID_SECEXISTENCIAS) +
        QStringLiteral(" ORDER BY VORNR_DECL_EXIST_PRODUCTOS.ID_TIPO_PRODUCTO"));
}
