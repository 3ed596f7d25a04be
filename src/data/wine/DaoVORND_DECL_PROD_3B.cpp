/*
 * Stores and lists the purchase-sale receipts of VORND_DECL_PROD_3B through the shared gDatos
 * field buffer. Leido turns the row that the preceding LeerFila left buffered into an entity, and
 * AlBuffer fills the buffer from an entity right before Nuevo or vino::Actualizar writes it, so
 * both depend on what gDatos holds at that moment. Validar checks an entity before it is saved.
 * The lists join each receipt to the catalogues and, through Anexo III lines, to the declaration
 * that uses it. A receipt counts as used exactly when some VORND_DECL_PROD_3A_DETALLE line names
 * its ID_SECREFERENCIA, both in LeerVinculo and in LeerListaPrincipal.
 */
#include "DaoVORND_DECL_PROD_3B.h"

#include "data/cClaseDatosDAO.h"
#include "data/wine/AccesoTablaVino.h"

#include <QStringList>

namespace {

const QString kTabla = QStringLiteral("VORND_DECL_PROD_3B");

// The WHERE condition on the key, e.g. Clave(12) gives "ID_SECREFERENCIA = " followed by 12 as
// vino::Num renders it.
QString Clave(int32_t n) {
    return QStringLiteral("ID_SECREFERENCIA = ") + vino::Num(n);
}

// Descriptive column set for the list: the provider name from the owners table, the designation,
// the province and the product type, with the yield as text formatted to one decimal. The last two
// columns are the declaration and buyer NIF reached through the Anexo III line, so they are Null
// for a receipt that no line names.
const QString kColumnasDescripcion = QStringLiteral(
    " VORND_DECL_PROD_3B.ID_SECREFERENCIA,  VORND_DECL_PROD_3B.NU_REFERENCIA,  VORND_DECL_PROD_3B.NU_CAMP, "
    "VORND_DECL_EXIST_PROPIETARIOS.TX_CIFNIF, VORND_DECL_EXIST_PROPIETARIOS.TX_NOMBRE_RS AS Proveedor,    "
    " VORNP_DENOMCOM_PROD.ID_CODPROD,VORNP_DENOMCOM_PROD.TX_DESCRIPCION  AS Naturaleza,  "
    " VORND_DECL_PROD_3B.NU_CANTIDAD, "
    " LOVA_PROVINCIAS.C_PROVINCIA as CD_PROVINCIA, LOVA_PROVINCIAS.D_PROVINCIA as Provincia,  "
    " VORNP_DECL_PROD_PRODUCTOS.ID_TIPO_PRODUCTO, VORNP_DECL_PROD_PRODUCTOS.TX_DESCRIPCION as Tipo_Producto, "
    " format(VORND_DECL_PROD_3B.NU_RENDIMIENTO,'0.0') as NU_RENDIMIENTO,  VORND_DECL_PROD_3B.FH_FIRMA,  "
    "VORND_DECL_PROD_3B.TX_LUGAR,  VORND_DECL_PROD_3B.NU_DOCUMENTO, VORND_DECL_PRODUCCION.ID_SECPRODUCCION "
    "AS "
    "ID_SECPRODUCCION_DECL, VORND_DECL_PRODUCCION.TX_CIFNIF AS CifNifComprador  ");

// Every join is a LEFT JOIN, so a receipt with no owner, catalogue row or line still appears, with
// Null in those columns. The VORND_DECL_PROD_3A row must match the line on both ID_SECPRODUCCION
// and ID_TIPO_PRODUCTO, and the declaration is reached only through that row, so a line without
// its 3A row yields Null declaration columns.
const QString kJuntaDescripcion = QStringLiteral(
    " FROM ((((((( VORND_DECL_PROD_3B LEFT JOIN VORND_DECL_EXIST_PROPIETARIOS ON  "
    "(VORND_DECL_EXIST_PROPIETARIOS.TX_CIFNIF "
    "= VORND_DECL_PROD_3B.TX_CIFNIF)) LEFT JOIN VORNP_DENOMCOM_PROD  ON (VORNP_DENOMCOM_PROD.ID_CODPROD =  "
    "VORND_DECL_PROD_3B.ID_CODPROD) ) LEFT JOIN LOVA_PROVINCIAS  ON (LOVA_PROVINCIAS.C_PROVINCIA =  "
    "VORND_DECL_PROD_3B.CD_PROVINCIA) ) LEFT JOIN VORNP_DECL_PROD_PRODUCTOS  ON "
    "(VORNP_DECL_PROD_PRODUCTOS.ID_TIPO_PRODUCTO =  VORND_DECL_PROD_3B.ID_TIPO_PRODUCTO)) LEFT JOIN "
    "VORND_DECL_PROD_3A_DETALLE ON VORND_DECL_PROD_3B.ID_SECREFERENCIA = "
    "VORND_DECL_PROD_3A_DETALLE.ID_SECREFERENCIA) "
    "LEFT JOIN VORND_DECL_PROD_3A ON VORND_DECL_PROD_3A.ID_SECPRODUCCION = "
    "VORND_DECL_PROD_3A_DETALLE.ID_SECPRODUCCION "
    "AND VORND_DECL_PROD_3A.ID_TIPO_PRODUCTO = VORND_DECL_PROD_3A_DETALLE.ID_TIPO_PRODUCTO ) LEFT JOIN "
    "VORND_DECL_PRODUCCION ON VORND_DECL_PRODUCCION.ID_SECPRODUCCION = VORND_DECL_PROD_3A.ID_SECPRODUCCION)");

// The buffered row of the table as an entity; Null fails except where read as 0.
entVORND_DECL_PROD_3B Leido() {
    entVORND_DECL_PROD_3B e;
    // The key, campaign and reference are read without the Null-as-0 flag, so a Null in any of
    // them fails. The columns passed true read Null as 0, which Validar then refuses.
    e.fld_ID_SECREFERENCIA = vino::Largo(kTabla, QStringLiteral("ID_SECREFERENCIA"));
    e.fld_NU_CAMP = vino::Largo(kTabla, QStringLiteral("NU_CAMP"));
    e.fld_NU_REFERENCIA = vino::Largo(kTabla, QStringLiteral("NU_REFERENCIA"));
    e.fld_TX_CIFNIF = vino::Texto(kTabla, QStringLiteral("TX_CIFNIF"));
    e.fld_ID_CODPROD = vino::Largo(kTabla, QStringLiteral("ID_CODPROD"), true);
    // The quantity is kept as text; Validar only checks that it is not blank after trimming.
    e.fld_NU_CANTIDAD = vino::Texto(kTabla, QStringLiteral("NU_CANTIDAD"));
    e.fld_CD_PROVINCIA = vino::Largo(kTabla, QStringLiteral("CD_PROVINCIA"), true);
    e.fld_ID_TIPO_PRODUCTO = vino::Largo(kTabla, QStringLiteral("ID_TIPO_PRODUCTO"), true);
    e.fld_NU_RENDIMIENTO = vino::Doble(kTabla, QStringLiteral("NU_RENDIMIENTO"), true);
    // A receipt stored without its date must still open: it reads as the zero date, which
    // Validar refuses, so the user is asked for the date instead of losing the receipt.
    e.fld_FH_FIRMA = vino::Fecha(kTabla, QStringLiteral("FH_FIRMA"), true);
    e.fld_TX_LUGAR = vino::Texto(kTabla, QStringLiteral("TX_LUGAR"));
    e.fld_NU_DOCUMENTO = vino::Largo(kTabla, QStringLiteral("NU_DOCUMENTO"), true);
    return e;
}

// Every column of the entity into the field buffer.
void AlBuffer(const entVORND_DECL_PROD_3B& e) {
    // The key is written too, so Insertar stores whatever fld_ID_SECREFERENCIA holds; it must be
    // set beforehand, e.g. from GetSiguienteIdSecReferencia.
    gDatos->campo(kTabla, QStringLiteral("ID_SECREFERENCIA"), Valor::largo(e.fld_ID_SECREFERENCIA));
    gDatos->campo(kTabla, QStringLiteral("NU_CAMP"), Valor::largo(e.fld_NU_CAMP));
    gDatos->campo(kTabla, QStringLiteral("NU_REFERENCIA"), Valor::largo(e.fld_NU_REFERENCIA));
    gDatos->campo(kTabla, QStringLiteral("TX_CIFNIF"), Valor(e.fld_TX_CIFNIF));
    gDatos->campo(kTabla, QStringLiteral("ID_CODPROD"), Valor::largo(e.fld_ID_CODPROD));
    gDatos->campo(kTabla, QStringLiteral("NU_CANTIDAD"), Valor(e.fld_NU_CANTIDAD));
    gDatos->campo(kTabla, QStringLiteral("CD_PROVINCIA"), Valor::largo(e.fld_CD_PROVINCIA));
    gDatos->campo(kTabla, QStringLiteral("ID_TIPO_PRODUCTO"), Valor::largo(e.fld_ID_TIPO_PRODUCTO));
    gDatos->campo(kTabla, QStringLiteral("NU_RENDIMIENTO"), Valor(e.fld_NU_RENDIMIENTO));
    gDatos->campo(kTabla, QStringLiteral("FH_FIRMA"), Valor(e.fld_FH_FIRMA));
    gDatos->campo(kTabla, QStringLiteral("TX_LUGAR"), Valor(e.fld_TX_LUGAR));
    gDatos->campo(kTabla, QStringLiteral("NU_DOCUMENTO"), Valor::largo(e.fld_NU_DOCUMENTO));
}

} // namespace

std::optional<entVORND_DECL_PROD_3B> DaoVORND_DECL_PROD_3B::Leer(int32_t ID_SECREFERENCIA) {
    // No matching row gives nullopt; otherwise the row LeerFila buffered is converted.
    if (!gDatos->LeerFila(kTabla, Clave(ID_SECREFERENCIA)))
        return std::nullopt;
    return Leido();
}

std::optional<entVORND_DECL_PROD_3B> DaoVORND_DECL_PROD_3B::LeerNReferencia(int32_t NU_REFERENCIA) {
    // The condition is on NU_REFERENCIA alone, with no campaign, so receipts of several campaigns
    // can match it.
    if (!gDatos->LeerFila(kTabla, QStringLiteral("NU_REFERENCIA = ") + vino::Num(NU_REFERENCIA)))
        return std::nullopt;
    return Leido();
}

bool DaoVORND_DECL_PROD_3B::Insertar(const entVORND_DECL_PROD_3B& e) {
    // No key is generated here: the entity must arrive with its ID_SECREFERENCIA already set.
    AlBuffer(e);
    return gDatos->Nuevo(kTabla, true);
}

bool DaoVORND_DECL_PROD_3B::Actualizar(const entVORND_DECL_PROD_3B& e) {
    // vino::Actualizar runs the lambda to fill the buffer for the keyed row; the key column is
    // rewritten with the same value.
    return vino::Actualizar(kTabla, Clave(e.fld_ID_SECREFERENCIA), [&] { AlBuffer(e); });
}

bool DaoVORND_DECL_PROD_3B::Borrar(int32_t ID_SECREFERENCIA) {
    return vino::Borrar(kTabla, Clave(ID_SECREFERENCIA), QStringLiteral("ID_SECREFERENCIA"));
}

QString DaoVORND_DECL_PROD_3B::Validar(const entVORND_DECL_PROD_3B& e) {
    // Each failed check adds its message to f through vino::Falta, so all problems are reported
    // together; an empty result means the entity passes.
    QString f;
    if (e.fld_ID_SECREFERENCIA <= 0)
        vino::Falta(f, QStringLiteral("Error al generar el valor del campo ID_SECREFERENCIA."));
    if (e.fld_NU_CAMP <= 0)
        vino::Falta(f, QStringLiteral("Debe introducir el año de campaña."));
    if (e.fld_NU_REFERENCIA <= 0)
        vino::Falta(f, QStringLiteral("Debe introducir el Nº de Referencia del justificante."));
    if (e.fld_TX_CIFNIF.trimmed().isEmpty())
        vino::Falta(
            f, QStringLiteral("Los datos del proveedor deben estar rellenos. Debe introducir el Cif/Nif del "
                              "Proveedor y su nombre."));
    if (e.fld_ID_CODPROD <= 0)
        vino::Falta(f, QStringLiteral("Debe introducir Naturaleza del justificante."));
    if (e.fld_NU_CANTIDAD.trimmed().isEmpty())
        vino::Falta(f, QStringLiteral("Debe introducir Cantidad para el justificante."));
    if (e.fld_CD_PROVINCIA <= 0)
        vino::Falta(f, QStringLiteral("Debe introducir la Provincia donde se ha obtenido el justificante"));
    if (e.fld_ID_TIPO_PRODUCTO <= 0)
        vino::Falta(f, QStringLiteral("Debe introducir Tipo de Viñedo."));
    if (e.fld_NU_RENDIMIENTO <= 0)
        vino::Falta(f, QStringLiteral("Debe introducir Rendimiento del justificante."));
    if (e.fld_TX_LUGAR.trimmed().isEmpty())
        vino::Falta(f, QStringLiteral("Debe introducir Lugar."));
    // The length is taken on the untrimmed text, so trailing spaces count; a TX_LUGAR of 51 spaces
    // gets both this message and the blank one.
    if (e.fld_TX_LUGAR.length() > 50)
        vino::Falta(f, QStringLiteral("El campo Lugar de la Firma no puede tener longitud superior a 50."));
    // By calendar date: the zero date means "no date" whatever the time zone it was built in.
    if (!e.fld_FH_FIRMA.isValid() || e.fld_FH_FIRMA.date() == vino::FechaCero().date())
        vino::Falta(f, QStringLiteral("Debe introducir Fecha de firma del justificante."));
    return f;
}

int32_t DaoVORND_DECL_PROD_3B::GetSiguienteIdSecReferencia() {
    // The last argument names this method for the error vino::SiguienteNumero may raise; the
    // number is not reserved, so it only becomes taken once Insertar stores it.
    return vino::SiguienteNumero(kTabla, QStringLiteral("ID_SECREFERENCIA"), QStringLiteral("maxID"),
                                 QStringLiteral("DaoVORND_DECL_PROD_3B: GetSiguienteIdSecReferencia"));
}

std::optional<DaoVORND_DECL_PROD_3B::Vinculo> DaoVORND_DECL_PROD_3B::LeerVinculo(int32_t ID_SECREFERENCIA) {
    // The LEFT JOIN keeps a line whose declaration row is gone, with a Null buyer NIF. The
    // ordering by ID_SECPRODUCCION, then ROWID, makes "first" the line of the lowest declaration
    // number.
    db::Recordset r = gDatos->LeerLista(
        QStringLiteral("SELECT VORND_DECL_PROD_3A_DETALLE.ID_SECPRODUCCION, VORND_DECL_PRODUCCION.TX_CIFNIF FROM "
                       "VORND_DECL_PROD_3A_DETALLE LEFT JOIN VORND_DECL_PRODUCCION ON "
                       "VORND_DECL_PRODUCCION.ID_SECPRODUCCION = VORND_DECL_PROD_3A_DETALLE.ID_SECPRODUCCION "
                       "WHERE VORND_DECL_PROD_3A_DETALLE.ID_SECREFERENCIA = ") +
        vino::Num(ID_SECREFERENCIA) +
        QStringLiteral(" ORDER BY VORND_DECL_PROD_3A_DETALLE.ID_SECPRODUCCION, VORND_DECL_PROD_3A_DETALLE.ROWID"));
    if (r.RecordCount() == 0)
        return std::nullopt;
    Vinculo v;
    const Valor d = r.at(0, 0);
    const Valor nif = r.at(0, 1);
    // A Null declaration reads as 0 and a Null or empty NIF as an empty string, so a Vinculo is
    // still returned for them.
    v.ID_SECPRODUCCION = d.isNullOrEmpty() ? 0 : d.toInt32();
    v.TX_CIFNIF_COMPRADOR = nif.isNullOrEmpty() ? QString() : nif.str().trimmed();
    return v;
}

QString DaoVORND_DECL_PROD_3B::FiltroExcluidos(const std::vector<int32_t>& ID_SECREFERENCIA) {
    // An empty list gives an empty string, which LeerListaPrincipal skips, so no "NOT IN ()" is
    // ever built.
    if (ID_SECREFERENCIA.empty())
        return {};
    QStringList claves;
    for (int32_t n : ID_SECREFERENCIA)
        claves << vino::Num(n);
    // E.g. keys {4, 9} give "(VORND_DECL_PROD_3B.ID_SECREFERENCIA NOT IN (4, 9))", with the
    // numbers as vino::Num renders them. The table is named in full, so the filter works with and
    // without descriptions.
    return QStringLiteral("(VORND_DECL_PROD_3B.ID_SECREFERENCIA NOT IN (") + claves.join(QStringLiteral(", ")) +
           QStringLiteral("))");
}

db::Recordset DaoVORND_DECL_PROD_3B::LeerListaPrincipal(int32_t campana, bool descripciones, int estado,
                                                        const QString& filtro, const QString& nif) {
    // Without descriptions only the receipt table is queried. The owner and campaign filters below
    // are therefore applied only when the joined columns exist.
    QString sql = QStringLiteral("SELECT ") +
                  (descripciones ? kColumnasDescripcion : QStringLiteral("VORND_DECL_PROD_3B.*")) +
                  (descripciones ? kJuntaDescripcion : QStringLiteral(" FROM VORND_DECL_PROD_3B"));
    // Used means named by an Anexo III line, as LeerVinculo decides for deleting and printing, so
    // the list never offers a receipt that cannot be deleted or that another line already holds.
    const QString nombrado = QStringLiteral(
        "EXISTS (SELECT 1 FROM VORND_DECL_PROD_3A_DETALLE AS LINEA WHERE LINEA.ID_SECREFERENCIA = "
        "VORND_DECL_PROD_3B.ID_SECREFERENCIA) ");
    if (estado == NoUsados)
        sql += QStringLiteral(" WHERE NOT ") + nombrado;
    else if (estado == Usados)
        sql += QStringLiteral(" WHERE ") + nombrado;
    else
        sql += QStringLiteral(" WHERE 1 = 1 ");
    if (descripciones && campana > 0)
        sql += QStringLiteral(" AND VORND_DECL_PROD_3B.NU_CAMP = ") + vino::Num(campana);
    if (!filtro.isEmpty())
        sql += QStringLiteral(" AND ") + filtro;
    // The NIF is compared with the owners table's TX_CIFNIF, reached through the receipt's own
    // NIF, so a receipt without an owner row never matches.
    if (descripciones && !nif.isEmpty())
        sql += QStringLiteral(" AND VORND_DECL_EXIST_PROPIETARIOS.TX_CIFNIF  = ") + vino::Txt(nif);
    sql += QStringLiteral(" ORDER BY VORND_DECL_PROD_3B.ID_SECREFERENCIA");
    return gDatos->LeerLista(sql);
}

db::Recordset DaoVORND_DECL_PROD_3B::Produccion3B(const QString& donde) {
    // donde must start with " WHERE"; it goes after the joins and before the ordering by LG_3B.
    // The province code is converted with CLng before it is compared with the numeric
    // CD_PROVINCIA. The yield comes raw, unlike in LeerListaPrincipal.
    return gDatos->LeerLista(
        QStringLiteral(
            "SELECT VORND_DECL_PROD_3B.ID_TIPO_PRODUCTO, VORNP_DECL_PROD_PRODUCTOS.LG_3B, "
            "VORND_DECL_PROD_3B.ID_SECREFERENCIA, "
            "VORND_DECL_PROD_3B.NU_CAMP, VORND_DECL_PROD_3B.NU_REFERENCIA, VORND_DECL_PROD_3B.TX_CIFNIF, "
            "VORND_DECL_PROD_3B.ID_CODPROD, VORNP_DENOMCOM_PROD.TX_DESCRIPCION, "
            "VORND_DECL_PROD_3B.NU_CANTIDAD, "
            "VORND_DECL_PROD_3B.CD_PROVINCIA, LOVA_PROVINCIAS.D_PROVINCIA, "
            "VORND_DECL_PROD_3B.NU_RENDIMIENTO, "
            "VORND_DECL_PROD_3B.FH_FIRMA, VORND_DECL_PROD_3B.TX_LUGAR, VORND_DECL_PROD_3B.NU_DOCUMENTO FROM "
            "((VORND_DECL_PROD_3B  LEFT JOIN VORNP_DECL_PROD_PRODUCTOS ON "
            "VORNP_DECL_PROD_PRODUCTOS.ID_TIPO_PRODUCTO = "
            "VORND_DECL_PROD_3B.ID_TIPO_PRODUCTO) LEFT JOIN VORNP_DENOMCOM_PROD ON "
            "VORNP_DENOMCOM_PROD.ID_CODPROD = "
            "VORND_DECL_PROD_3B.ID_CODPROD) LEFT JOIN LOVA_PROVINCIAS ON CLng(LOVA_PROVINCIAS.C_PROVINCIA) = "
            "VORND_DECL_PROD_3B.CD_PROVINCIA") +
        donde + QStringLiteral(" ORDER BY VORNP_DECL_PROD_PRODUCTOS.LG_3B"));
}

db::Recordset DaoVORND_DECL_PROD_3B::LeerListaProduccion3BProducto(int32_t ID_SECPRODUCCION) {
    // The IN subquery lists each receipt once, however many lines of the declaration name it.
    return Produccion3B(
        QStringLiteral(" WHERE VORND_DECL_PROD_3B.ID_SECREFERENCIA IN  (SELECT ID_SECREFERENCIA FROM "
                       "VORND_DECL_PROD_3A_DETALLE WHERE VORND_DECL_PROD_3A_DETALLE.ID_SECPRODUCCION= ") +
        vino::Num(ID_SECPRODUCCION) + QLatin1Char(')'));
}

db::Recordset DaoVORND_DECL_PROD_3B::LeerListaProduccion3BPorReferencia(int32_t ID_SECREFERENCIA) {
    return Produccion3B(QStringLiteral(" WHERE VORND_DECL_PROD_3B.ID_SECREFERENCIA = ") +
                        vino::Num(ID_SECREFERENCIA));
}

db::Recordset DaoVORND_DECL_PROD_3B::LeerListaExportacionOracle(int32_t ID_SECPRODUCCION,
                                                                db::Connection& conexion) {
    // The query runs on the given connection, where temp_3A_DETALLE must exist. Receipts are
    // matched to work-table lines by NU_REFERENCIA, not by key, and the INNER JOIN drops any
    // receipt without a work-table line. The product type is exported as its ID_ORACLE.
    return conexion.query(
        QStringLiteral(
            " SELECT temp_3A_DETALLE.ID_TIPO_PRODUCCION, temp_3A_DETALLE.ID_SECPRODUCCION, "
            "temp_3A_DETALLE.NU_IMPRESO, "
            "VORND_DECL_PROD_3B.TX_CIFNIF, VORND_DECL_PROD_3B.NU_REFERENCIA, "
            "VORNP_DENOMCOM_PROD.TX_DESCRIPCION AS "
            "CD_DENOMIPROD, VORND_DECL_PROD_3B.NU_CANTIDAD, VORNP_DECL_PROD_PRODUCTOS_1.ID_ORACLE AS "
            "ID_TIPO_PRODUCCION_3B, VORND_DECL_PROD_3B.NU_DOCUMENTO AS NU_DOC_PRODUCTO, "
            "VORND_DECL_PROD_3B.CD_PROVINCIA AS "
            "CD_PROVINCIA_PROD, VORND_DECL_PROD_3B.FH_FIRMA, VORND_DECL_PROD_3B.TX_LUGAR, "
            "VORND_DECL_PROD_3B.NU_RENDIMIENTO "
            "AS NU_RENDIMIENTO_MEDIO From ( (VORND_DECL_PROD_3B LEFT JOIN VORNP_DENOMCOM_PROD ON "
            "VORND_DECL_PROD_3B.ID_CODPROD = VORNP_DENOMCOM_PROD.ID_CODPROD) LEFT JOIN "
            "VORNP_DECL_PROD_PRODUCTOS AS "
            "VORNP_DECL_PROD_PRODUCTOS_1 ON VORND_DECL_PROD_3B.ID_TIPO_PRODUCTO = "
            "VORNP_DECL_PROD_PRODUCTOS_1.ID_TIPO_PRODUCTO) "
            "INNER JOIN temp_3A_DETALLE ON VORND_DECL_PROD_3B.nu_REFERENCIA = temp_3A_DETALLE.NU_REFERENCIA "
            "WHERE "
            "(((temp_3A_DETALLE.ID_SECPRODUCCION)=") +
        vino::Num(ID_SECPRODUCCION) + QStringLiteral("));"));
}
