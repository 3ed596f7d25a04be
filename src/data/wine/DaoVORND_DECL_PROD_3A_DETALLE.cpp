/*
 * Keeps the Anexo IIIA lines in VORND_DECL_PROD_3A_DETALLE. Single lines are read and written
 * through the gDatos field buffer, keyed by ROWID. Other calls delete a line, a whole
 * declaration's rows, or count receipts still free through DaoVORND_DECL_PROD_3B. The list queries
 * feed the entry grid, the per-product line lists and a per-product summary, all on gDatos, plus
 * two export queries on a connection the caller passes in. The two summaries build a UNION from
 * the shared pieces kJuntaLineas, kSumaHl, kSumaSuperficie, ConLineas and SinLineas. Its first
 * half covers the products with lines in the declaration, and its second half gives zero rows for
 * the rest.
 */
#include "DaoVORND_DECL_PROD_3A_DETALLE.h"

#include "data/cClaseDatosDAO.h"
#include "data/wine/AccesoTablaVino.h"
#include "data/wine/DaoVORND_DECL_PROD_3B.h"

namespace {

const QString kTabla = QStringLiteral("VORND_DECL_PROD_3A_DETALLE");

// The row condition used by Leer, Actualizar, Borrar and BorrarDeDeclaracion.
QString Clave(int32_t n) {
    return QStringLiteral("ROWID = ") + vino::Num(n);
}

// This order names VORNP_DENOMCOM_PROD, so it only works in a query that joins that table. Both
// per-product line lists do.
const QString kOrdenLineas = QStringLiteral(
    " ORDER BY VORND_DECL_PROD_3A_DETALLE.ID_TIPO_PRODUCTO, VORND_DECL_PROD_3A_DETALLE.ID_SECPRODUCCION,  "
    "VORND_DECL_PROD_3A_DETALLE.TX_CIFNIF, VORNP_DENOMCOM_PROD.TX_DESCRIPCION, "
    "VORND_DECL_PROD_3A_DETALLE.NU_SECUENCIAL ");

// The catalogue is on the left, so every catalogue product appears even without lines. Lines of
// every declaration join here, and the WHERE from ConLineas or SinLineas picks which ones count.
const QString kJuntaLineas =
    QStringLiteral(" FROM VORNP_DECL_PROD_PRODUCTOS LEFT JOIN VORND_DECL_PROD_3A_DETALLE ON "
                   "VORNP_DECL_PROD_PRODUCTOS.ID_TIPO_PRODUCTO = "
                   "VORND_DECL_PROD_3A_DETALLE.ID_TIPO_PRODUCTO");

// Each colour is turned from Null to 0 before adding, because one Null would make the whole line
// Null. For example, 10 red, Null rosé and 5 white add up to 15.
const QString kSumaHl = QStringLiteral(
    "Sum(IIf(IsNull(VORND_DECL_PROD_3A_DETALLE.NU_HLTINTO),0,VORND_DECL_PROD_3A_DETALLE.NU_HLTINTO) + "
    "IIf(IsNull(VORND_DECL_PROD_3A_DETALLE.NU_HLROSADO),0,VORND_DECL_PROD_3A_DETALLE.NU_HLROSADO) + "
    "IIf(IsNull(VORND_DECL_PROD_3A_DETALLE.NU_HLBLANCO),0,VORND_DECL_PROD_3A_DETALLE.NU_HLBLANCO))");

// Same Null-to-0 rule for the area, so a line with no area adds 0 to the sum.
const QString kSumaSuperficie = QStringLiteral(
    "Sum(IIf(IsNull(VORND_DECL_PROD_3A_DETALLE.NU_SUPERFICIE),0,VORND_DECL_PROD_3A_DETALLE.NU_SUPERFICIE))");

// Annex products of campaign c with lines of declaration d.
QString ConLineas(int32_t d, int32_t c) {
    // The test on the detail's ID_SECPRODUCCION drops the Null rows of the left join, so only
    // products with at least one line in declaration d remain.
    return QStringLiteral(
               " Where ((VORNP_DECL_PROD_PRODUCTOS.LG_3A) > 0) And (VORNP_DECL_PROD_PRODUCTOS.NU_CAMP = ") +
           vino::Num(c) + QStringLiteral(") and  (VORND_DECL_PROD_3A_DETALLE.ID_SECPRODUCCION = ") +
           vino::Num(d) + QStringLiteral(" )");
}

// The other annex products of campaign c: no lines at all, or lines of other declarations only.
QString SinLineas(int32_t d, int32_t c) {
    // The NOT IN subquery removes products that already have a line in d, matched by ID_ORACLE.
    // Suppose product P has lines in d and in declaration 9. P's row from declaration 9 passes the
    // "<> d" test, but the subquery still excludes P, so P is not listed twice. Any other product
    // of the campaign with the same ID_ORACLE is also excluded.
    const QString dd = vino::Num(d), cc = vino::Num(c);
    return QStringLiteral(
               " Where (VORNP_DECL_PROD_PRODUCTOS.LG_3A) > 0 And (VORNP_DECL_PROD_PRODUCTOS.NU_CAMP = ") +
           cc +
           QStringLiteral(") And (IsNull(VORND_DECL_PROD_3A_DETALLE.ID_SECPRODUCCION) Or "
                          "(VORND_DECL_PROD_3A_DETALLE.ID_SECPRODUCCION <> ") +
           dd +
           QStringLiteral(")) And VORNP_DECL_PROD_PRODUCTOS.ID_ORACLE NOT IN (SELECT "
                          "VORNP_DECL_PROD_PRODUCTOS.ID_ORACLE "
                          "FROM VORNP_DECL_PROD_PRODUCTOS INNER JOIN VORND_DECL_PROD_3A_DETALLE ON "
                          "VORNP_DECL_PROD_PRODUCTOS.ID_TIPO_PRODUCTO = "
                          "VORND_DECL_PROD_3A_DETALLE.ID_TIPO_PRODUCTO WHERE "
                          "VORND_DECL_PROD_3A_DETALLE.ID_SECPRODUCCION = ") +
           dd + QStringLiteral(" AND VORNP_DECL_PROD_PRODUCTOS.NU_CAMP = ") + cc + QLatin1Char(')');
}

// The buffered row of the table as an entity; Null fails except where read as 0.
entVORND_DECL_PROD_3A_DETALLE Leido() {
    // The column order matches AlBuffer. Only the amounts are read as doubles, and only the
    // provider, NIF and province as text.
    entVORND_DECL_PROD_3A_DETALLE e;
    e.fld_ROWID = vino::Largo(kTabla, QStringLiteral("ROWID"));
    e.fld_ID_SECPRODUCCION = vino::Largo(kTabla, QStringLiteral("ID_SECPRODUCCION"));
    e.fld_ID_TIPO_PRODUCTO = vino::Largo(kTabla, QStringLiteral("ID_TIPO_PRODUCTO"));
    e.fld_NU_SECUENCIAL = vino::Largo(kTabla, QStringLiteral("NU_SECUENCIAL"));
    e.fld_ID_CODPROD = vino::Largo(kTabla, QStringLiteral("ID_CODPROD"));
    e.fld_NU_HLTINTO = vino::Doble(kTabla, QStringLiteral("NU_HLTINTO"));
    e.fld_NU_HLROSADO = vino::Doble(kTabla, QStringLiteral("NU_HLROSADO"));
    e.fld_NU_HLBLANCO = vino::Doble(kTabla, QStringLiteral("NU_HLBLANCO"));
    e.fld_NU_RENDIMIENTO = vino::Doble(kTabla, QStringLiteral("NU_RENDIMIENTO"));
    e.fld_NU_SUPERFICIE = vino::Doble(kTabla, QStringLiteral("NU_SUPERFICIE"));
    e.fld_ID_TIPO_PRODUCTO_B = vino::Largo(kTabla, QStringLiteral("ID_TIPO_PRODUCTO_B"));
    e.fld_TX_PROVEEDOR = vino::Texto(kTabla, QStringLiteral("TX_PROVEEDOR"));
    e.fld_TX_CIFNIF = vino::Texto(kTabla, QStringLiteral("TX_CIFNIF"));
    // This is the one column read as 0 when Null. Together with AlBufferConJustificante, a line
    // with no receipt makes a Null-to-0-to-Null round trip.
    e.fld_ID_SECREFERENCIA = vino::Largo(kTabla, QStringLiteral("ID_SECREFERENCIA"), true);
    e.fld_CD_PROVINCIA = vino::Texto(kTabla, QStringLiteral("CD_PROVINCIA"));
    return e;
}

// Every column of the entity into the field buffer.
void AlBuffer(const entVORND_DECL_PROD_3A_DETALLE& e) {
    // Writes ID_SECREFERENCIA as it is, 0 included. Insertar and Actualizar therefore go through
    // AlBufferConJustificante instead.
    gDatos->campo(kTabla, QStringLiteral("ROWID"), Valor::largo(e.fld_ROWID));
    gDatos->campo(kTabla, QStringLiteral("ID_SECPRODUCCION"), Valor::largo(e.fld_ID_SECPRODUCCION));
    gDatos->campo(kTabla, QStringLiteral("ID_TIPO_PRODUCTO"), Valor::largo(e.fld_ID_TIPO_PRODUCTO));
    gDatos->campo(kTabla, QStringLiteral("NU_SECUENCIAL"), Valor::largo(e.fld_NU_SECUENCIAL));
    gDatos->campo(kTabla, QStringLiteral("ID_CODPROD"), Valor::largo(e.fld_ID_CODPROD));
    gDatos->campo(kTabla, QStringLiteral("NU_HLTINTO"), Valor(e.fld_NU_HLTINTO));
    gDatos->campo(kTabla, QStringLiteral("NU_HLROSADO"), Valor(e.fld_NU_HLROSADO));
    gDatos->campo(kTabla, QStringLiteral("NU_HLBLANCO"), Valor(e.fld_NU_HLBLANCO));
    gDatos->campo(kTabla, QStringLiteral("NU_RENDIMIENTO"), Valor(e.fld_NU_RENDIMIENTO));
    gDatos->campo(kTabla, QStringLiteral("NU_SUPERFICIE"), Valor(e.fld_NU_SUPERFICIE));
    gDatos->campo(kTabla, QStringLiteral("ID_TIPO_PRODUCTO_B"), Valor::largo(e.fld_ID_TIPO_PRODUCTO_B));
    gDatos->campo(kTabla, QStringLiteral("TX_PROVEEDOR"), Valor(e.fld_TX_PROVEEDOR));
    gDatos->campo(kTabla, QStringLiteral("TX_CIFNIF"), Valor(e.fld_TX_CIFNIF));
    gDatos->campo(kTabla, QStringLiteral("ID_SECREFERENCIA"), Valor::largo(e.fld_ID_SECREFERENCIA));
    gDatos->campo(kTabla, QStringLiteral("CD_PROVINCIA"), Valor(e.fld_CD_PROVINCIA));
}

// A line without a receipt stores Null, never 0.
void AlBufferConJustificante(const entVORND_DECL_PROD_3A_DETALLE& e) {
    AlBuffer(e);
    // This runs after AlBuffer so that it overwrites the value AlBuffer wrote. It also covers
    // negative values.
    if (e.fld_ID_SECREFERENCIA <= 0)
        gDatos->campo(kTabla, QStringLiteral("ID_SECREFERENCIA"), Valor::nulo());
}

} // namespace

std::optional<entVORND_DECL_PROD_3A_DETALLE> DaoVORND_DECL_PROD_3A_DETALLE::Leer(int32_t ROWID) {
    if (!gDatos->LeerFila(kTabla, Clave(ROWID)))
        return std::nullopt;
    return Leido();
}

bool DaoVORND_DECL_PROD_3A_DETALLE::Insertar(entVORND_DECL_PROD_3A_DETALLE& e) {
    // As in the header table, the new ROWID is set on the caller's entity before the buffer is
    // filled.
    e.fld_ROWID = vino::SiguienteNumero(kTabla, QStringLiteral("ROWID"), QStringLiteral("maxROWID"),
                                        QStringLiteral("DaoVORND_DECL_PROD_3A_DETALLE: Insertar"));
    AlBufferConJustificante(e);
    return gDatos->Nuevo(kTabla, true);
}

bool DaoVORND_DECL_PROD_3A_DETALLE::Actualizar(const entVORND_DECL_PROD_3A_DETALLE& e) {
    return vino::Actualizar(kTabla, Clave(e.fld_ROWID), [&] { AlBufferConJustificante(e); });
}

bool DaoVORND_DECL_PROD_3A_DETALLE::Borrar(int32_t ROWID) {
    return vino::Borrar(kTabla, Clave(ROWID), QStringLiteral("ROWID"));
}

// Deletes only when the row belongs to that declaration; a ROWID from another declaration deletes
// nothing. No result is returned.
void DaoVORND_DECL_PROD_3A_DETALLE::BorrarDeDeclaracion(int32_t ROWID, int32_t ID_SECPRODUCCION) {
    gDatos->Ejecutar(QStringLiteral("DELETE FROM ") + kTabla + QStringLiteral(" WHERE ") + Clave(ROWID) +
                         QStringLiteral(" AND ID_SECPRODUCCION = ") + vino::Num(ID_SECPRODUCCION),
                     false);
}

// Neither a declaration nor a product is passed, so the number is taken over the whole table's
// NU_SECUENCIAL column.
int32_t DaoVORND_DECL_PROD_3A_DETALLE::GetSiguienteIdSecDetalle() {
    return vino::SiguienteNumero(kTabla, QStringLiteral("NU_SECUENCIAL"), QStringLiteral("maxID"),
                                 QStringLiteral("DaoVORND_DECL_PROD_3A_DETALLE: GetSiguienteIdSecDetalle"));
}

// For excluded IDs 4 and 7 the filter reads "( NOT VORND_DECL_PROD_3B.ID_SECREFERENCIA = 4 AND
// NOT VORND_DECL_PROD_3B.ID_SECREFERENCIA = 7)". An empty list leaves the filter empty. The result
// is the row count of the unused-receipt list for the campaign.
int32_t DaoVORND_DECL_PROD_3A_DETALLE::ContarJustificantesDisponibles(int32_t campana,
                                                                    const std::vector<int32_t>& excluidos) {
    // Built from whole numbers only: nothing typed reaches the statement.
    QString filtro;
    for (int32_t id : excluidos) {
        if (!filtro.isEmpty())
            filtro += QStringLiteral(" AND ");
        filtro += QStringLiteral(" NOT VORND_DECL_PROD_3B.ID_SECREFERENCIA = ") + vino::Num(id);
    }
    if (!filtro.isEmpty())
        filtro = QLatin1Char('(') + filtro + QLatin1Char(')');
    return DaoVORND_DECL_PROD_3B()
        .LeerListaPrincipal(campana, true, DaoVORND_DECL_PROD_3B::NoUsados, filtro, {})
        .RecordCount();
}

// Deletes the lines first, then the product rows, then VORNR_DECL_PROD_PRODUCTOS, each filtered by
// the declaration. No result is checked between the statements.
void DaoVORND_DECL_PROD_3A_DETALLE::BorrarDeclaracion(int32_t ID_SECPRODUCCION) {
    const QString d = vino::Num(ID_SECPRODUCCION);
    for (const char* tabla : {"VORND_DECL_PROD_3A_DETALLE", "VORND_DECL_PROD_3A", "VORNR_DECL_PROD_PRODUCTOS"})
        gDatos->Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromUtf8(tabla) +
                             QStringLiteral(" WHERE ID_SECPRODUCCION = ") + d,
                         false);
}

// Same column names and order as LeerListaProductosProd, so one grid can show either result.
// ROWID_DETALLE and ROWID_3A are 0 here.
db::Recordset DaoVORND_DECL_PROD_3A_DETALLE::LeerListaInicial(int32_t campana) {
    return gDatos->LeerLista(
        QStringLiteral(
            " SELECT '' as ID_SECPRODUCCION, ID_TIPO_PRODUCTO, TX_DESCRIPCION, '' as NU_SECUENCIAL, '' as "
            "ID_CODPROD, format(0,'0.00') as NU_HLTINTO, format(0,'0.00') as NU_HLROSADO, format(0,'0.00') "
            "as "
            "NU_HLBLANCO, '' as NU_RENDIMIENTO, format(0,'0.0') as NU_SUPERFICIE, '' as ID_TIPO_PRODUCTO_B, "
            "'' "
            "As TX_PROVEEDOR, '' As TX_CIFNIF, '' as NU_REFERENCIA, '' AS TX_PROVINCIA, '' as CD_PROVINCIA, "
            "0 "
            "as ROWID_DETALLE, 0 as ROWID_3A, '' As ID_SECREFERENCIA FROM VORNP_DECL_PROD_PRODUCTOS WHERE "
            "VORNP_DECL_PROD_PRODUCTOS.NU_CAMP = ") +
        vino::Num(campana) + QStringLiteral(" AND LG_3A > 0 order by LG_3A"));
}

// The lines are joined to the 3A rows by product type only, so the WHERE pins both tables to the
// same declaration. Without that, lines of other declarations would pair with these rows. The
// province code is compared as text through cstr, and NU_REFERENCIA comes from the linked receipt,
// Null when there is none.
db::Recordset DaoVORND_DECL_PROD_3A_DETALLE::LeerListaProductosProd(int32_t ID_SECPRODUCCION,
                                                                    int32_t ID_TIPO_PRODUCTO) {
    const QString d = vino::Num(ID_SECPRODUCCION);
    return gDatos->LeerLista(
        QStringLiteral(
            "SELECT VORND_DECL_PROD_3A_DETALLE.ID_SECPRODUCCION, "
            "VORND_DECL_PROD_3A_DETALLE.ID_TIPO_PRODUCTO, "
            "VORNP_DENOMCOM_PROD.TX_DESCRIPCION, VORND_DECL_PROD_3A_DETALLE.NU_SECUENCIAL, "
            "VORND_DECL_PROD_3A_DETALLE.ID_CODPROD, format(VORND_DECL_PROD_3A_DETALLE.NU_HLTINTO,'0.00') as "
            "NU_HLTINTO, "
            "format(VORND_DECL_PROD_3A_DETALLE.NU_HLROSADO,'0.00') as NU_HLROSADO, "
            "format(VORND_DECL_PROD_3A_DETALLE.NU_HLBLANCO,'0.00') as NU_HLBLANCO, "
            "VORND_DECL_PROD_3A_DETALLE.NU_RENDIMIENTO, "
            "format(VORND_DECL_PROD_3A_DETALLE.NU_SUPERFICIE,'0.00') as NU_SUPERFICIE, "
            "VORND_DECL_PROD_3A_DETALLE.ID_TIPO_PRODUCTO_B, VORND_DECL_PROD_3A_DETALLE.TX_PROVEEDOR, "
            "VORND_DECL_PROD_3A_DETALLE.TX_CIFNIF, VORND_DECL_PROD_3B.NU_REFERENCIA, "
            "LOVA_PROVINCIAS.D_PROVINCIA AS "
            "TX_PROVINCIA, VORND_DECL_PROD_3A_DETALLE.CD_PROVINCIA, VORND_DECL_PROD_3A_DETALLE.ROWID AS "
            "ROWID_DETALLE, "
            "VORND_DECL_PROD_3A.ROWID AS ROWID_3A, VORND_DECL_PROD_3A_DETALLE.ID_SECREFERENCIA FROM "
            "((((VORND_DECL_PROD_3A "
            "LEFT JOIN VORNP_DECL_PROD_PRODUCTOS ON VORNP_DECL_PROD_PRODUCTOS.ID_TIPO_PRODUCTO = "
            "VORND_DECL_PROD_3A.ID_TIPO_PRODUCTO) LEFT JOIN VORND_DECL_PROD_3A_DETALLE ON "
            "VORND_DECL_PROD_3A_DETALLE.ID_TIPO_PRODUCTO = VORND_DECL_PROD_3A.ID_TIPO_PRODUCTO) LEFT JOIN "
            "VORNP_DENOMCOM_PROD ON VORNP_DENOMCOM_PROD.ID_CODPROD = VORND_DECL_PROD_3A_DETALLE.ID_CODPROD) "
            "LEFT JOIN "
            "LOVA_PROVINCIAS ON cstr(LOVA_PROVINCIAS.C_PROVINCIA) = VORND_DECL_PROD_3A_DETALLE.CD_PROVINCIA) "
            "LEFT JOIN "
            "VORND_DECL_PROD_3B ON VORND_DECL_PROD_3B.ID_SECREFERENCIA = "
            "VORND_DECL_PROD_3A_DETALLE.ID_SECREFERENCIA"
            " WHERE VORNP_DECL_PROD_PRODUCTOS.LG_3A > 0  And VORND_DECL_PROD_3A_DETALLE.ID_SECPRODUCCION "
            "= ") +
        d + QStringLiteral(" And VORND_DECL_PROD_3A.ID_SECPRODUCCION = ") + d +
        QStringLiteral(" AND  VORND_DECL_PROD_3A_DETALLE.ID_TIPO_PRODUCTO =  ") +
        vino::Num(ID_TIPO_PRODUCTO) + kOrdenLineas);
}

db::Recordset DaoVORND_DECL_PROD_3A_DETALLE::LeerListaProduccion3AProducto(int32_t ID_SECPRODUCCION,
                                                                           int32_t ID_TIPO_PRODUCTO) {
    // Amounts come unformatted. LG_3B belongs to the catalogue row of ID_TIPO_PRODUCTO_B, not of
    // the line's own product. Every lookup is a left join, so a line is kept even when a lookup
    // misses.
    return gDatos->LeerLista(
        QStringLiteral(
            "SELECT VORND_DECL_PROD_3A_DETALLE.ID_TIPO_PRODUCTO, VORND_DECL_PROD_3A_DETALLE.NU_SECUENCIAL, "
            "VORND_DECL_PROD_3A_DETALLE.ID_CODPROD, VORNP_DENOMCOM_PROD.TX_DESCRIPCION, "
            "VORND_DECL_PROD_3A_DETALLE.NU_HLTINTO, "
            "VORND_DECL_PROD_3A_DETALLE.NU_HLROSADO, VORND_DECL_PROD_3A_DETALLE.NU_HLBLANCO, "
            "VORND_DECL_PROD_3A_DETALLE.NU_RENDIMIENTO, VORND_DECL_PROD_3A_DETALLE.NU_SUPERFICIE, "
            "VORND_DECL_PROD_3A_DETALLE.ID_TIPO_PRODUCTO_B, VORNP_DECL_PROD_PRODUCTOS.LG_3B, "
            "VORND_DECL_PROD_3A_DETALLE.TX_PROVEEDOR, VORND_DECL_PROD_3A_DETALLE.TX_CIFNIF, "
            "VORND_DECL_PROD_3A_DETALLE.ID_SECREFERENCIA, VORND_DECL_PROD_3B.NU_REFERENCIA, "
            "VORND_DECL_PROD_3A_DETALLE.CD_PROVINCIA, LOVA_PROVINCIAS.D_PROVINCIA FROM "
            "(((VORND_DECL_PROD_3A_DETALLE LEFT "
            "JOIN VORNP_DENOMCOM_PROD ON VORNP_DENOMCOM_PROD.ID_CODPROD = "
            "VORND_DECL_PROD_3A_DETALLE.ID_CODPROD) LEFT JOIN "
            "LOVA_PROVINCIAS ON VORND_DECL_PROD_3A_DETALLE.CD_PROVINCIA = CStr(LOVA_PROVINCIAS.C_PROVINCIA)) "
            "LEFT JOIN "
            "VORND_DECL_PROD_3B ON VORND_DECL_PROD_3B.ID_SECREFERENCIA = "
            "VORND_DECL_PROD_3A_DETALLE.ID_SECREFERENCIA) LEFT "
            "JOIN VORNP_DECL_PROD_PRODUCTOS ON VORNP_DECL_PROD_PRODUCTOS.ID_TIPO_PRODUCTO = "
            "VORND_DECL_PROD_3A_DETALLE.ID_TIPO_PRODUCTO_B WHERE "
            "VORND_DECL_PROD_3A_DETALLE.ID_SECPRODUCCION= ") +
        vino::Num(ID_SECPRODUCCION) + QStringLiteral(" AND VORND_DECL_PROD_3A_DETALLE.ID_TIPO_PRODUCTO = ") +
        vino::Num(ID_TIPO_PRODUCTO) + kOrdenLineas);
}

db::Recordset DaoVORND_DECL_PROD_3A_DETALLE::LeerListaProduccion3AVinculadoA3B(int32_t ID_SECREFERENCIA) {
    // There is no declaration filter, so lines of every declaration that use the receipt are
    // returned.
    return gDatos->LeerLista(
        QStringLiteral("SELECT VORND_DECL_PROD_3A_DETALLE.* FROM VORND_DECL_PROD_3A_DETALLE WHERE "
                       "VORND_DECL_PROD_3A_DETALLE.ID_SECREFERENCIA= ") +
        vino::Num(ID_SECREFERENCIA) + QStringLiteral(" ORDER BY VORND_DECL_PROD_3A_DETALLE.NU_SECUENCIAL"));
}

// The products without lines in the declaration count 0 lines: lines of other declarations are
// not this declaration's sheets.
db::Recordset DaoVORND_DECL_PROD_3A_DETALLE::LeerListaResumenProduccion3A(int32_t ID_SECPRODUCCION,
                                                                          int32_t campana) {
    // These catalogue columns are selected without aggregation, so both halves of the UNION must
    // also group by them.
    const QString grupo =
        QStringLiteral(", VORNP_DECL_PROD_PRODUCTOS.LG_3A, VORNP_DECL_PROD_PRODUCTOS.TX_DESCRIPCION");
    // For a product with two lines of 10 and 5 hl in total, the first half gives NU_HLTOTAL 15 and
    // CUENTA_DETALLES 2. The ORDER BY applies to the whole UNION.
    return gDatos->LeerLista(
        QStringLiteral("SELECT VORND_DECL_PROD_3A_DETALLE.ID_TIPO_PRODUCTO, VORNP_DECL_PROD_PRODUCTOS.LG_3A, "
                       "VORNP_DECL_PROD_PRODUCTOS.TX_DESCRIPCION, ") +
        kSumaHl + QStringLiteral(" AS NU_HLTOTAL, ") + kSumaSuperficie +
        QStringLiteral(" AS NU_TOTALSUPERFICIE, COUNT(VORND_DECL_PROD_3A_DETALLE.ROWID) As CUENTA_DETALLES") +
        kJuntaLineas + ConLineas(ID_SECPRODUCCION, campana) +
        QStringLiteral(" GROUP BY VORND_DECL_PROD_3A_DETALLE.ID_TIPO_PRODUCTO") + grupo +
        QStringLiteral(
            " Union SELECT VORNP_DECL_PROD_PRODUCTOS.ID_TIPO_PRODUCTO, VORNP_DECL_PROD_PRODUCTOS.LG_3A, "
            "VORNP_DECL_PROD_PRODUCTOS.TX_DESCRIPCION, 0 AS NU_HLTOTAL ,0 AS NU_TOTALSUPERFICIE, 0 As "
            "CUENTA_DETALLES") +
        kJuntaLineas + SinLineas(ID_SECPRODUCCION, campana) +
        QStringLiteral(" GROUP BY VORNP_DECL_PROD_PRODUCTOS.ID_TIPO_PRODUCTO") + grupo +
        QStringLiteral(" ORDER BY LG_3A"));
}

db::Recordset DaoVORND_DECL_PROD_3A_DETALLE::LeerListaExportacionOracle(int32_t ID_SECPRODUCCION,
                                                                        db::Connection& conexion) {
    // Runs on the connection passed in, not on gDatos. The catalogue is joined twice: the alias _1
    // gives the line's own product (ID_ORACLE, LG_3A), and the plain name gives product B (LG_3B
    // as NU_TIPO_ORIGEN). The inner join on ID_TIPO_PRODUCTO_B drops lines whose B type is missing
    // from the catalogue. NU_REFERENCIA is 0 without a receipt, and TX_CODIGO is always empty.
    return conexion.query(
        QStringLiteral(
            "SELECT VORNP_DECL_PROD_PRODUCTOS_1.ID_ORACLE AS ID_TIPO_PRODUCCION, "
            "VORND_DECL_PROD_3A_DETALLE.ID_SECPRODUCCION, "
            "VORNP_DECL_PROD_PRODUCTOS_1.LG_3A AS NU_IMPRESO, VORNP_DENOMCOM_PROD.TX_DESCRIPCION AS "
            "CD_DENOMIPROD, "
            "VORND_DECL_PROD_3A_DETALLE.NU_HLTINTO AS NU_CANTINTOS, VORND_DECL_PROD_3A_DETALLE.NU_HLROSADO "
            "AS "
            "NU_CANROSADO, VORND_DECL_PROD_3A_DETALLE.NU_HLBLANCO AS NU_CANBLANCO, "
            "VORND_DECL_PROD_3A_DETALLE.NU_SUPERFICIE, "
            "VORND_DECL_PROD_3A_DETALLE.TX_PROVEEDOR AS TX_NOMBRE, VORND_DECL_PROD_3A_DETALLE.TX_CIFNIF, "
            "IIf(VORND_DECL_PROD_3B.NU_REFERENCIA Is Null,0, VORND_DECL_PROD_3B.NU_REFERENCIA) AS "
            "NU_REFERENCIA, "
            "VORND_DECL_PROD_3A_DETALLE.CD_PROVINCIA AS CD_PROVINCIA_PROV, '' AS TX_CODIGO, "
            "VORNP_DECL_PROD_PRODUCTOS.LG_3B AS NU_TIPO_ORIGEN, VORND_DECL_PROD_3A_DETALLE.NU_SECUENCIAL "
            "FROM "
            "(((VORND_DECL_PROD_3A_DETALLE LEFT JOIN VORNP_DENOMCOM_PROD ON VORNP_DENOMCOM_PROD.ID_CODPROD = "
            "VORND_DECL_PROD_3A_DETALLE.ID_CODPROD) INNER JOIN VORNP_DECL_PROD_PRODUCTOS ON "
            "VORNP_DECL_PROD_PRODUCTOS.ID_TIPO_PRODUCTO = VORND_DECL_PROD_3A_DETALLE.ID_TIPO_PRODUCTO_B) "
            "LEFT JOIN "
            "VORND_DECL_PROD_3B ON VORND_DECL_PROD_3B.ID_SECREFERENCIA = "
            "VORND_DECL_PROD_3A_DETALLE.ID_SECREFERENCIA) INNER "
            "JOIN VORNP_DECL_PROD_PRODUCTOS AS VORNP_DECL_PROD_PRODUCTOS_1 ON "
            "VORNP_DECL_PROD_PRODUCTOS_1.ID_TIPO_PRODUCTO = "
            "VORND_DECL_PROD_3A_DETALLE.ID_TIPO_PRODUCTO Where VORND_DECL_PROD_3A_DETALLE.ID_SECPRODUCCION "
            "= ") +
        vino::Num(ID_SECPRODUCCION) +
        QStringLiteral(
            " ORDER BY VORNP_DECL_PROD_PRODUCTOS_1.ID_ORACLE asc,VORND_DECL_PROD_3A_DETALLE.TX_CIFNIF, "
            "VORNP_DENOMCOM_PROD.TX_DESCRIPCION, VORND_DECL_PROD_3A_DETALLE.NU_SECUENCIAL asc"));
}

db::Recordset DaoVORND_DECL_PROD_3A_DETALLE::LeerListaResumen3AExportacionOracle(int32_t ID_SECPRODUCCION,
                                                                                 int32_t campana,
                                                                                 db::Connection& conexion) {
    const QString d = vino::Num(ID_SECPRODUCCION);
    // Grouping also by the detail's ID_SECPRODUCCION can split a product in the second half into
    // one group per other declaration. Those rows select identical constants, so the UNION
    // collapses them into one.
    const QString grupo =
        QStringLiteral(" GROUP BY VORNP_DECL_PROD_PRODUCTOS.LG_3A, VORNP_DECL_PROD_PRODUCTOS.TX_DESCRIPCION, "
                       "VORNP_DECL_PROD_PRODUCTOS.ID_ORACLE, VORND_DECL_PROD_3A_DETALLE.ID_SECPRODUCCION");
    // The second key only makes the row order stable; the first is the same in every row.
    return conexion.query(
        QStringLiteral(" SELECT  VORNP_DECL_PROD_PRODUCTOS.ID_ORACLE AS ID_TIPO_PRODUCCION, ") + d +
        QStringLiteral("  AS ID_SECPRODUCCION, ") + kSumaHl + QStringLiteral(" AS NU_CANTIDAD, ") +
        kSumaSuperficie + QStringLiteral(" AS NU_SUPERFICIE") + kJuntaLineas +
        ConLineas(ID_SECPRODUCCION, campana) + grupo +
        QStringLiteral(" Union  SELECT  VORNP_DECL_PROD_PRODUCTOS.ID_ORACLE AS ID_TIPO_PRODUCCION, ") + d +
        QStringLiteral(" AS ID_SECPRODUCCION, 0 AS NU_CANTIDAD,0 AS NU_SUPERFICIE") + kJuntaLineas +
        SinLineas(ID_SECPRODUCCION, campana) + grupo + QStringLiteral(" ORDER BY 2, 1"));
}
