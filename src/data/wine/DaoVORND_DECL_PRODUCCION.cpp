/*
 * Reads, writes, validates and lists production declarations in VORND_DECL_PRODUCCION and builds
 * the rows of its export file. Single rows pass through the table's field buffer: LeerFila fills
 * it and Leido copies it out, while AlBuffer fills it before Nuevo or vino::Actualizar.
 * LeerBodegaPropietario finds a declaration by winery, owner and campaign given as text,
 * converting the two numbers with Entero first. LeerListaExportacion gathers figures from the
 * products, the 3A summary and the 3B list and turns them into constant columns of one query on
 * the caller's connection. The producer and supplier queries run on that connection too.
 */
#include "DaoVORND_DECL_PRODUCCION.h"

#include "data/cClaseDatosDAO.h"
#include "data/wine/AccesoTablaVino.h"
#include "data/wine/DaoVORND_DECL_PROD_3A_DETALLE.h"
#include "data/wine/DaoVORND_DECL_PROD_3B.h"
#include "data/wine/DaoVORNR_DECL_PROD_PRODUCTOS.h"
#include "platform/db/Conversion.h"
#include "platform/db/EngineErrors.h"

namespace {

const QString kTabla = QStringLiteral("VORND_DECL_PRODUCCION");

// WHERE clause on the key, shared by Leer, Actualizar and Borrar.
QString Clave(int32_t n) {
    return QStringLiteral("ID_SECPRODUCCION = ") + vino::Num(n);
}

// A whole number the form holds as text; never pasted into SQL as it stands.
int32_t Entero(const QString& texto, const QString& que) {
    bool ok = false;
    // Spaces at either end are dropped before toInt. Empty text, "12.5" and "12a" all fail and
    // throw ErrorPrograma with db::kTypeMismatch, naming the text and que. The source label names
    // LeerBodegaPropietario, the only caller.
    const int32_t n = texto.trimmed().toInt(&ok);
    if (!ok)
        throw ErrorPrograma(db::kTypeMismatch,
                            QStringLiteral("DaoVORND_DECL_PRODUCCION: LeerBodegaPropietario"),
                            QStringLiteral("El valor «") + texto + QStringLiteral("» de ") + que +
                                QStringLiteral(" no es un número entero."));
    return n;
}

// Cuadro E box: the must of red of the product named exactly so (the last such row), as "0.00"
// with a point, whatever the regional decimal separator.
QString Casilla(db::Recordset r, const QString& producto) {
    // Without a matching row valor stays 0, so the box reads "0.00".
    double valor = 0;
    // MoveFirst rewinds first, so each of the three calls scans the whole shared recordset; each
    // later match overwrites the value taken from an earlier one.
    for (r.MoveFirst(); !r.isEOF(); r.MoveNext()) {
        // An exact, case-sensitive comparison: a product named in any other way does not count.
        if (r[QStringLiteral("TX_DESCRIPCION")].str() != producto)
            continue;
        const Valor& v = r[QStringLiteral("NU_MHLTINTO")];
        // A Null or empty amount counts as 0, so a matching row whose NU_MHLTINTO is Null still
        // gives "0.00".
        valor = v.isNullOrEmpty() || v.str().isEmpty() ? 0 : v.toDouble();
    }
    // Example: 12.5 formats as "12,50" where the separator is a comma and becomes "12.50"; where
    // the separator is already a point, nothing changes.
    return db::formatValue(Valor(valor), QStringLiteral("0.00")).replace(QLatin1Char(','), QLatin1Char('.'));
}

// The buffered row of the table as an entity; Null fails except where read as 0.
entVORND_DECL_PRODUCCION Leido() {
    entVORND_DECL_PRODUCCION e;
    e.fld_ID_SECPRODUCCION = vino::Largo(kTabla, QStringLiteral("ID_SECPRODUCCION"));
    e.fld_ID_NIDPB = vino::Largo(kTabla, QStringLiteral("ID_NIDPB"));
    e.fld_TX_CIFNIF = vino::Texto(kTabla, QStringLiteral("TX_CIFNIF"));
    e.fld_NU_CAMP = vino::Largo(kTabla, QStringLiteral("NU_CAMP"));
    // The signature date is the only column read with the tolerant flag.
    e.fld_FH_FIRMA = vino::Fecha(kTabla, QStringLiteral("FH_FIRMA"), true);
    e.fld_TX_LUGAR = vino::Texto(kTabla, QStringLiteral("TX_LUGAR"));
    e.fld_TX_DENOMORIGEN = vino::Texto(kTabla, QStringLiteral("TX_DENOMORIGEN"));
    e.fld_TX_REGISTRO = vino::Texto(kTabla, QStringLiteral("TX_REGISTRO"));
    return e;
}

// Every column of the entity into the field buffer.
void AlBuffer(const entVORND_DECL_PRODUCCION& e) {
    gDatos->campo(kTabla, QStringLiteral("ID_SECPRODUCCION"), Valor::largo(e.fld_ID_SECPRODUCCION));
    gDatos->campo(kTabla, QStringLiteral("ID_NIDPB"), Valor::largo(e.fld_ID_NIDPB));
    gDatos->campo(kTabla, QStringLiteral("TX_CIFNIF"), Valor(e.fld_TX_CIFNIF));
    gDatos->campo(kTabla, QStringLiteral("NU_CAMP"), Valor::largo(e.fld_NU_CAMP));
    gDatos->campo(kTabla, QStringLiteral("FH_FIRMA"), Valor(e.fld_FH_FIRMA));
    gDatos->campo(kTabla, QStringLiteral("TX_LUGAR"), Valor(e.fld_TX_LUGAR));
    gDatos->campo(kTabla, QStringLiteral("TX_DENOMORIGEN"), Valor(e.fld_TX_DENOMORIGEN));
    gDatos->campo(kTabla, QStringLiteral("TX_REGISTRO"), Valor(e.fld_TX_REGISTRO));
}

} // namespace

std::optional<entVORND_DECL_PRODUCCION> DaoVORND_DECL_PRODUCCION::Leer(int32_t ID_SECPRODUCCION) {
    if (!gDatos->LeerFila(kTabla, Clave(ID_SECPRODUCCION)))
        return std::nullopt;
    return Leido();
}

std::optional<entVORND_DECL_PRODUCCION>
DaoVORND_DECL_PRODUCCION::LeerBodegaPropietario(const QString& bodega, const QString& nif,
                                                const QString& campana) {
    // Non-numeric text in either number throws from Entero before any SQL is built, and the
    // identifier goes through vino::Txt. Example: bodega " 15 " and campana "2021" filter on
    // winery 15 and campaign 2021.
    const QString condicion =
        QStringLiteral("ID_NIDPB = ") + vino::Num(Entero(bodega, QStringLiteral("la bodega"))) +
        QStringLiteral(" AND TX_CIFNIF = ") + vino::Txt(nif) + QStringLiteral(" AND NU_CAMP =") +
        vino::Num(Entero(campana, QStringLiteral("la campaña")));
    if (!gDatos->LeerFila(kTabla, condicion))
        return std::nullopt;
    return Leido();
}

bool DaoVORND_DECL_PRODUCCION::Insertar(const entVORND_DECL_PRODUCCION& e) {
    // Unlike the stock declarations' Insertar, no other declaration of the same winery, owner and
    // campaign is looked for.
    AlBuffer(e);
    return gDatos->Nuevo(kTabla, true);
}

bool DaoVORND_DECL_PRODUCCION::Actualizar(const entVORND_DECL_PRODUCCION& e) {
    return vino::Actualizar(kTabla, Clave(e.fld_ID_SECPRODUCCION), [&] { AlBuffer(e); });
}

bool DaoVORND_DECL_PRODUCCION::Borrar(int32_t ID_SECPRODUCCION) {
    return vino::Borrar(kTabla, Clave(ID_SECPRODUCCION), QStringLiteral("ID_SECPRODUCCION"));
}

QString DaoVORND_DECL_PRODUCCION::Validar(const entVORND_DECL_PRODUCCION& e) {
    QString f;
    // Unlike the stock declaration, the place is required as well as limited to 50 characters;
    // designation and register may be empty and hold up to 150.
    vino::FaltasDeclaracion(f, e.fld_ID_SECPRODUCCION, e.fld_ID_NIDPB, e.fld_TX_CIFNIF, e.fld_NU_CAMP);
    if (e.fld_TX_LUGAR.trimmed().isEmpty())
        vino::Falta(f, QStringLiteral(
                           "El campo Lugar de la Firma debe estar relleno. Debe introducir Lugar de Firma."));
    if (e.fld_TX_LUGAR.length() > 50)
        vino::Falta(f, QStringLiteral("El campo Lugar de la Firma no puede tener longitud superior a 50."));
    if (e.fld_TX_DENOMORIGEN.length() > 150)
        vino::Falta(
            f, QStringLiteral("El campo Denominación de Origen no puede tener longitud superior a 150."));
    if (e.fld_TX_REGISTRO.length() > 150)
        vino::Falta(f, QStringLiteral("El campo Registro no puede tener longitud superior a 150."));
    return f;
}

int32_t DaoVORND_DECL_PRODUCCION::GetSiguienteIdSecProduccion() {
    // The next declaration number comes from vino::SiguienteNumero over the key column; the last
    // argument is the caller label it receives.
    return vino::SiguienteNumero(kTabla, QStringLiteral("ID_SECPRODUCCION"), QStringLiteral("maxID"),
                                 QStringLiteral("DaoVORND_DECL_PRODUCCION: GetSiguienteIdSecProduccion"));
}

db::Recordset DaoVORND_DECL_PRODUCCION::LeerListaCampanasExistentes() {
    return gDatos->LeerLista(
        QStringLiteral("SELECT DISTINCT NU_CAMP FROM VORND_DECL_PRODUCCION ORDER BY NU_CAMP"));
}

db::Recordset DaoVORND_DECL_PRODUCCION::LeerListaPrincipal(int32_t campana, bool descripciones,
                                                           const QString& nif) {
    QString sql;
    if (descripciones) {
        // The owner and winery are LEFT JOINed, so a declaration whose owner or winery row is
        // missing still lists, with those columns Null; matricula reads like 09/00123.
        sql = QStringLiteral(
            "SELECT VORND_DECL_PRODUCCION.ID_SECPRODUCCION, "
            "format(VORND_DECL_EXIST_BODEGAS.CD_PROVINCIA,'00') & '/' & "
            "format(VORND_DECL_EXIST_BODEGAS.CD_NUMERO_KEV,'00000') as matricula, "
            "VORND_DECL_EXIST_BODEGAS.TX_NOMBRE_RS, "
            "VORND_DECL_EXIST_PROPIETARIOS.TX_CIFNIF, VORND_DECL_EXIST_PROPIETARIOS.TX_NOMBRE_RS, "
            "VORND_DECL_PRODUCCION.NU_CAMP, VORND_DECL_PRODUCCION.FH_FIRMA, VORND_DECL_PRODUCCION.TX_LUGAR, "
            "VORND_DECL_PRODUCCION.TX_DENOMORIGEN, VORND_DECL_PRODUCCION.TX_REGISTRO"
            " FROM (VORND_DECL_PRODUCCION  LEFT JOIN VORND_DECL_EXIST_PROPIETARIOS ON  "
            "(VORND_DECL_EXIST_PROPIETARIOS.TX_CIFNIF = VORND_DECL_PRODUCCION.TX_CIFNIF))  LEFT JOIN "
            "VORND_DECL_EXIST_BODEGAS ON (VORND_DECL_EXIST_BODEGAS.ID_NIDPB =  "
            "VORND_DECL_PRODUCCION.ID_NIDPB)");
    } else {
        sql = QStringLiteral("SELECT VORND_DECL_PRODUCCION.ID_SECPRODUCCION, VORND_DECL_PRODUCCION.ID_NIDPB, "
                             "VORND_DECL_PRODUCCION.TX_CIFNIF, VORND_DECL_PRODUCCION.NU_CAMP, "
                             "VORND_DECL_PRODUCCION.FH_FIRMA, VORND_DECL_PRODUCCION.TX_LUGAR, "
                             "VORND_DECL_PRODUCCION.TX_DENOMORIGEN, VORND_DECL_PRODUCCION.TX_REGISTRO FROM "
                             "VORND_DECL_PRODUCCION");
    }
    // WHERE 1=1 lets each optional filter begin with AND. Only a negative campaign drops the
    // campaign condition, and the NIF condition needs the owners join, which only the descriptions
    // query has.
    sql += QStringLiteral(" WHERE 1=1 ");
    if (campana >= 0)
        sql += QStringLiteral(" AND VORND_DECL_PRODUCCION.NU_CAMP = ") + vino::Num(campana);
    if (descripciones && !nif.isEmpty())
        sql += QStringLiteral(" AND VORND_DECL_EXIST_PROPIETARIOS.TX_CIFNIF  = ") + vino::Txt(nif);
    sql += QStringLiteral(" ORDER BY VORND_DECL_PRODUCCION.ID_SECPRODUCCION");
    return gDatos->LeerLista(sql);
}

db::Recordset DaoVORND_DECL_PRODUCCION::LeerListaExportacion(int32_t ID_SECPRODUCCION, int32_t campana,
                                                             db::Connection& conexion) {
    // The declaration's product list feeds all three Cuadro E boxes.
    const db::Recordset cuadroE =
        DaoVORNR_DECL_PROD_PRODUCTOS().LeerListaProductosProd(ID_SECPRODUCCION, false, false, false, {});
    const QString a = Casilla(cuadroE, QStringLiteral("Mosto Concentrado"));
    const QString b = Casilla(cuadroE, QStringLiteral("Zumo de Uva"));
    const QString c = Casilla(cuadroE, QStringLiteral("Mosto Concentrado Rectificado"));

    // One annex sheet holds 11 lines; each product starts its own sheets.
    int64_t hojas = 0;
    db::Recordset resumen =
        DaoVORND_DECL_PROD_3A_DETALLE().LeerListaResumenProduccion3A(ID_SECPRODUCCION, campana);
    for (resumen.MoveFirst(); !resumen.isEOF(); resumen.MoveNext()) {
        const int64_t lineas = resumen[QStringLiteral("CUENTA_DETALLES")].toInt32();
        // Rounds up to whole sheets: 0 lines give 0 sheets, 11 give 1 and 12 give 2. Products with
        // 23 and 5 lines give 3 + 1 = 4 sheets in all.
        hojas += (lineas + 10) / 11;
    }
    // Each row of the 3B product list counts as one document. Both counts go into the query as
    // constant columns next to the boxes. The WHERE on the key limits the result to one
    // declaration, and the LEFT JOIN keeps that row when the winery is missing.
    const int justificantes =
        DaoVORND_DECL_PROD_3B().LeerListaProduccion3BProducto(ID_SECPRODUCCION).RecordCount();

    // The boxes go in as text so that the file keeps the point and both decimals.
    return conexion.query(
        QStringLiteral("SELECT VORND_DECL_PRODUCCION.ID_SECPRODUCCION, "
                       "(Format(VORND_DECL_EXIST_BODEGAS.CD_PROVINCIA,'00') "
                       "& Format(VORND_DECL_EXIST_BODEGAS.CD_NUMERO_KEV,'00000')) AS CI_REGISTRO, "
                       "VORND_DECL_PRODUCCION.TX_CIFNIF, VORND_DECL_PRODUCCION.NU_CAMP, "
                       "VORND_DECL_PRODUCCION.TX_DENOMORIGEN "
                       "AS TX_DO, Format(VORND_DECL_PRODUCCION.FH_FIRMA,'dd/mm/yyyy') AS FH_FIRMA, "
                       "VORND_DECL_PRODUCCION.TX_LUGAR, VORND_DECL_PRODUCCION.TX_REGISTRO as NU_DO, ") +
        vino::Num(hojas) + QStringLiteral(" AS NU_DOCS3A, ") + vino::Num(justificantes) +
        QStringLiteral(" AS NU_DOCS3B, ") + vino::Txt(a) + QStringLiteral(" AS NU_CUADRO_E_CASILLA_A, ") +
        vino::Txt(b) + QStringLiteral(" AS NU_CUADRO_E_CASILLA_B, ") + vino::Txt(c) +
        QStringLiteral(
            " AS NU_CUADRO_E_CASILLA_C, VORND_DECL_EXIST_BODEGAS.NU_INDUSTRIAS FROM VORND_DECL_PRODUCCION "
            "LEFT JOIN VORND_DECL_EXIST_BODEGAS ON (VORND_DECL_EXIST_BODEGAS.ID_NIDPB = "
            "VORND_DECL_PRODUCCION.ID_NIDPB) WHERE ID_SECPRODUCCION= ") +
        vino::Num(ID_SECPRODUCCION));
}

db::Recordset DaoVORND_DECL_PRODUCCION::LeerListaProductoresExportacion(int32_t ID_SECPRODUCCION,
                                                                        db::Connection& conexion) {
    // The LG_PRODUCTOR condition is on the LEFT JOINed owners table. When the owner is missing or
    // is not a producer, that condition fails and the result is empty instead of holding Null
    // columns.
    return conexion.query(
        QStringLiteral(
            "SELECT VORND_DECL_PRODUCCION.ID_SECPRODUCCION, VORND_DECL_EXIST_PROPIETARIOS.TX_CIFNIF as "
            "TX_CIFNIF_PRODUCTOR, VORND_DECL_EXIST_PROPIETARIOS.TX_NOMBRE_RS, "
            "VORND_DECL_EXIST_PROPIETARIOS.CD_PROVINCIA, "
            "VORND_DECL_EXIST_PROPIETARIOS.CD_MUNICIPIO, VORND_DECL_EXIST_PROPIETARIOS.TX_NVIAC, "
            "VORND_DECL_EXIST_PROPIETARIOS.TX_TVIA, VORND_DECL_EXIST_PROPIETARIOS.TX_NUMER, "
            "VORND_DECL_EXIST_PROPIETARIOS.TX_CNUMER, VORND_DECL_EXIST_PROPIETARIOS.TX_KMT, "
            "VORND_DECL_EXIST_PROPIETARIOS.TX_BLOQ, VORND_DECL_EXIST_PROPIETARIOS.TX_PORT, "
            "VORND_DECL_EXIST_PROPIETARIOS.TX_ESCA, VORND_DECL_EXIST_PROPIETARIOS.TX_PLAN, "
            "VORND_DECL_EXIST_PROPIETARIOS.TX_PUER, VORND_DECL_EXIST_PROPIETARIOS.NU_POSTAL, "
            "VORND_DECL_EXIST_PROPIETARIOS.TX_TELEFONO, VORND_DECL_EXIST_PROPIETARIOS.ID_TIPOJURIDICO AS "
            "CD_NATU_JURIDICA FROM VORND_DECL_PRODUCCION LEFT JOIN VORND_DECL_EXIST_PROPIETARIOS ON "
            "(VORND_DECL_EXIST_PROPIETARIOS.TX_CIFNIF = VORND_DECL_PRODUCCION.TX_CIFNIF) WHERE "
            "VORND_DECL_PRODUCCION.ID_SECPRODUCCION = ") +
        vino::Num(ID_SECPRODUCCION) +
        QStringLiteral(" AND VORND_DECL_EXIST_PROPIETARIOS.LG_PRODUCTOR = True"));
}

db::Recordset DaoVORND_DECL_PRODUCCION::LeerListaProveedoresExportacion(int32_t ID_SECPRODUCCION,
                                                                        db::Connection& conexion) {
    // Inner joins throughout: a row needs a temp_3A_DETALLE line of the declaration, an owner with
    // that line's identifier who is a supplier, and a VORND_DECL_PROD_3B row with the same
    // reference. A line matching several 3B rows yields one row for each match.
    return conexion.query(
        QStringLiteral(
            " SELECT temp_3A_DETALLE.ID_TIPO_PRODUCCION, temp_3A_DETALLE.ID_SECPRODUCCION, "
            "  temp_3A_DETALLE.NU_IMPRESO, VORND_DECL_PROD_3B.NU_REFERENCIA, "
            "  VORND_DECL_EXIST_PROPIETARIOS.TX_CIFNIF, "
            "  VORND_DECL_EXIST_PROPIETARIOS.TX_NOMBRE_RS AS TX_NOMBRE,"
            " VORND_DECL_EXIST_PROPIETARIOS.CD_PROVINCIA, VORND_DECL_EXIST_PROPIETARIOS.CD_MUNICIPIO, "
            "VORND_DECL_EXIST_PROPIETARIOS.TX_NVIAC, VORND_DECL_EXIST_PROPIETARIOS.TX_TVIA, "
            "VORND_DECL_EXIST_PROPIETARIOS.TX_NUMER, VORND_DECL_EXIST_PROPIETARIOS.TX_CNUMER, "
            "VORND_DECL_EXIST_PROPIETARIOS.TX_KMT, VORND_DECL_EXIST_PROPIETARIOS.TX_BLOQ, "
            "VORND_DECL_EXIST_PROPIETARIOS.TX_PORT, VORND_DECL_EXIST_PROPIETARIOS.TX_ESCA, "
            "VORND_DECL_EXIST_PROPIETARIOS.TX_PLAN, VORND_DECL_EXIST_PROPIETARIOS.TX_PUER, "
            "VORND_DECL_EXIST_PROPIETARIOS.NU_POSTAL, VORND_DECL_EXIST_PROPIETARIOS.TX_TELEFONO, "
            "VORND_DECL_EXIST_PROPIETARIOS.ID_TIPOJURIDICO AS CD_NATU_JURIDICA"
            "  FROM VORND_DECL_PROD_3B INNER JOIN (VORND_DECL_EXIST_PROPIETARIOS INNER JOIN temp_3A_DETALLE "
            "  ON VORND_DECL_EXIST_PROPIETARIOS.TX_CIFNIF = temp_3A_DETALLE.TX_CIFNIF)   ON "
            "VORND_DECL_PROD_3B.NU_REFERENCIA = temp_3A_DETALLE.NU_REFERENCIA  WHERE "
            "(((temp_3A_DETALLE.ID_SECPRODUCCION)= ") +
        vino::Num(ID_SECPRODUCCION) +
        QStringLiteral(" ) AND ((VORND_DECL_EXIST_PROPIETARIOS.LG_PROVEEDOR)=True));"));
}
