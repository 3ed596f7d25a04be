/*
 * Reads, writes and lists stock declaration headers in VORND_DECL_EXISTENCIAS through the shared
 * gDatos object and the vino helpers. Single rows pass through the table's field buffer: LeerFila
 * fills it and Leido copies it into an entity, while AlBuffer fills it from an entity before Nuevo
 * or vino::Actualizar store it. Insertar asks ExisteOtra first, so one winery, owner and campaign
 * keep a single declaration. List SQL is built as text, with numbers passed through vino::Num and
 * text through vino::Txt. The export queries run on the connection the caller passes rather than
 * on gDatos.
 */
#include "DaoVORND_DECL_EXISTENCIAS.h"

#include "data/cClaseDatosDAO.h"
#include "data/wine/AccesoTablaVino.h"

namespace {

const QString kTabla = QStringLiteral("VORND_DECL_EXISTENCIAS");

// WHERE clause for one declaration on its key, shared by Leer, Actualizar and Borrar.
QString Clave(int32_t n) {
    return QStringLiteral("ID_SECEXISTENCIAS = ") + vino::Num(n);
}

// The buffered row of the table as an entity; Null fails except where read as 0.
entVORND_DECL_EXISTENCIAS Leido() {
    entVORND_DECL_EXISTENCIAS e;
    e.fld_ID_SECEXISTENCIAS = vino::Largo(kTabla, QStringLiteral("ID_SECEXISTENCIAS"));
    e.fld_ID_NIDPB = vino::Largo(kTabla, QStringLiteral("ID_NIDPB"));
    e.fld_TX_CIFNIF = vino::Texto(kTabla, QStringLiteral("TX_CIFNIF"));
    e.fld_NU_CAMP = vino::Largo(kTabla, QStringLiteral("NU_CAMP"));
    // The signature date is the only column here read with the tolerant flag, so a declaration not
    // yet signed still loads.
    e.fld_FH_FIRMA = vino::Fecha(kTabla, QStringLiteral("FH_FIRMA"), true);
    e.fld_TX_LUGAR = vino::Texto(kTabla, QStringLiteral("TX_LUGAR"));
    return e;
}

// Every column of the entity into the field buffer.
void AlBuffer(const entVORND_DECL_EXISTENCIAS& e) {
    // All six columns are written, key included, so the update callback rewrites the key with the
    // same value it was selected by.
    gDatos->campo(kTabla, QStringLiteral("ID_SECEXISTENCIAS"), Valor::largo(e.fld_ID_SECEXISTENCIAS));
    gDatos->campo(kTabla, QStringLiteral("ID_NIDPB"), Valor::largo(e.fld_ID_NIDPB));
    gDatos->campo(kTabla, QStringLiteral("TX_CIFNIF"), Valor(e.fld_TX_CIFNIF));
    gDatos->campo(kTabla, QStringLiteral("NU_CAMP"), Valor::largo(e.fld_NU_CAMP));
    gDatos->campo(kTabla, QStringLiteral("FH_FIRMA"), Valor(e.fld_FH_FIRMA));
    gDatos->campo(kTabla, QStringLiteral("TX_LUGAR"), Valor(e.fld_TX_LUGAR));
}

} // namespace

std::optional<entVORND_DECL_EXISTENCIAS> DaoVORND_DECL_EXISTENCIAS::Leer(int32_t ID_SECEXISTENCIAS) {
    // No matching row gives nullopt; otherwise Leido copies out the buffer LeerFila has just
    // filled.
    if (!gDatos->LeerFila(kTabla, Clave(ID_SECEXISTENCIAS)))
        return std::nullopt;
    return Leido();
}

bool DaoVORND_DECL_EXISTENCIAS::Insertar(const entVORND_DECL_EXISTENCIAS& e) {
    // The check runs before AlBuffer, so a refused insert leaves the field buffer untouched. A new
    // declaration's number is not stored yet, so excluding it in ExisteOtra changes nothing here.
    if (ExisteOtra(e))
        return false;
    AlBuffer(e);
    return gDatos->Nuevo(kTabla, true);
}

bool DaoVORND_DECL_EXISTENCIAS::ExisteOtra(const entVORND_DECL_EXISTENCIAS& e) {
    // A list, not LeerFila: the field buffer of the table keeps the row being written.
    const db::Recordset r = gDatos->LeerLista(
        QStringLiteral("SELECT ID_SECEXISTENCIAS FROM VORND_DECL_EXISTENCIAS WHERE ID_NIDPB = ") +
        vino::Num(e.fld_ID_NIDPB) + QStringLiteral(" AND TX_CIFNIF = ") + vino::Txt(e.fld_TX_CIFNIF) +
        QStringLiteral(" AND NU_CAMP = ") + vino::Num(e.fld_NU_CAMP) +
        QStringLiteral(" AND ID_SECEXISTENCIAS <> ") + vino::Num(e.fld_ID_SECEXISTENCIAS));
    // Example: declaration 3 holds winery 7, owner X and campaign 2020. Checking declaration 3
    // itself finds no row, but a new declaration 4 with the same three values finds row 3 and
    // returns true.
    return r.RecordCount() > 0;
}

bool DaoVORND_DECL_EXISTENCIAS::Actualizar(const entVORND_DECL_EXISTENCIAS& e) {
    // The key clause uses e's own number, so the row updated is the one e already names; AlBuffer
    // is handed to vino::Actualizar as a callback.
    return vino::Actualizar(kTabla, Clave(e.fld_ID_SECEXISTENCIAS), [&] { AlBuffer(e); });
}

bool DaoVORND_DECL_EXISTENCIAS::Borrar(int32_t ID_SECEXISTENCIAS) {
    return vino::Borrar(kTabla, Clave(ID_SECEXISTENCIAS), QStringLiteral("ID_SECEXISTENCIAS"));
}

QString DaoVORND_DECL_EXISTENCIAS::Validar(const entVORND_DECL_EXISTENCIAS& e) {
    QString f;
    vino::FaltasDeclaracion(f, e.fld_ID_SECEXISTENCIAS, e.fld_ID_NIDPB, e.fld_TX_CIFNIF, e.fld_NU_CAMP);
    // Only the length of the place is checked: unlike the production declaration, an empty place
    // is not a fault.
    if (e.fld_TX_LUGAR.length() > 50)
        vino::Falta(f, QStringLiteral("El campo Lugar de la Firma no puede tener longitud superior a 50."));
    return f;
}

int32_t DaoVORND_DECL_EXISTENCIAS::GetSiguienteIdSecExistencias() {
    // The next declaration number comes from vino::SiguienteNumero over the key column; the last
    // argument is the caller label it receives.
    return vino::SiguienteNumero(kTabla, QStringLiteral("ID_SECEXISTENCIAS"), QStringLiteral("maxID"),
                                 QStringLiteral("DaoVORND_DECL_EXISTENCIAS: GetSiguienteIdSecExistencias"));
}

db::Recordset DaoVORND_DECL_EXISTENCIAS::LeerListaCampanasExistentes() {
    return gDatos->LeerLista(
        QStringLiteral("SELECT DISTINCT NU_CAMP FROM VORND_DECL_EXISTENCIAS ORDER BY NU_CAMP"));
}

db::Recordset DaoVORND_DECL_EXISTENCIAS::LeerListaPrincipal(int32_t campana, bool descripciones,
                                                            const QString& nif) {
    QString sql;
    // The owner and winery are LEFT JOINed, so a declaration whose owner or winery row is missing
    // still lists, with those columns Null. matricula pads province and KEV number, so 9 and 123
    // give 09/00123.
    if (descripciones) {
        sql = QStringLiteral(
            "SELECT VORND_DECL_EXISTENCIAS.ID_SECEXISTENCIAS, "
            "format(VORND_DECL_EXIST_BODEGAS.CD_PROVINCIA,'00') & '/' & "
            "format(VORND_DECL_EXIST_BODEGAS.CD_NUMERO_KEV,'00000') as matricula, "
            "VORND_DECL_EXIST_BODEGAS.TX_NOMBRE_RS, "
            "VORND_DECL_EXIST_PROPIETARIOS.TX_CIFNIF, VORND_DECL_EXIST_PROPIETARIOS.TX_NOMBRE_RS, "
            "VORND_DECL_EXISTENCIAS.NU_CAMP, VORND_DECL_EXISTENCIAS.FH_FIRMA, VORND_DECL_EXISTENCIAS.TX_LUGAR"
            " FROM (VORND_DECL_EXISTENCIAS  LEFT JOIN VORND_DECL_EXIST_PROPIETARIOS ON  "
            "(VORND_DECL_EXIST_PROPIETARIOS.TX_CIFNIF = VORND_DECL_EXISTENCIAS.TX_CIFNIF))  LEFT JOIN "
            "VORND_DECL_EXIST_BODEGAS ON (VORND_DECL_EXIST_BODEGAS.ID_NIDPB =  "
            "VORND_DECL_EXISTENCIAS.ID_NIDPB)");
    } else {
        sql = QStringLiteral(
            "SELECT VORND_DECL_EXISTENCIAS.ID_SECEXISTENCIAS, VORND_DECL_EXISTENCIAS.ID_NIDPB, "
            "VORND_DECL_EXISTENCIAS.TX_CIFNIF, VORND_DECL_EXISTENCIAS.NU_CAMP, "
            "VORND_DECL_EXISTENCIAS.FH_FIRMA, VORND_DECL_EXISTENCIAS.TX_LUGAR FROM VORND_DECL_EXISTENCIAS");
    }
    // WHERE 1 = 1 lets each optional filter below begin with AND.
    sql += QStringLiteral(" WHERE 1 = 1 ");
    // Campaign 0 is a real filter; only a negative value drops the campaign condition.
    if (campana >= 0)
        sql += QStringLiteral(" AND VORND_DECL_EXISTENCIAS.NU_CAMP = ") + vino::Num(campana);
    // The condition names the joined owners table, which only the descriptions query has, so
    // without descriptions nif is ignored.
    if (descripciones && !nif.isEmpty())
        sql += QStringLiteral(" AND VORND_DECL_EXIST_PROPIETARIOS.TX_CIFNIF  = ") + vino::Txt(nif);
    sql += QStringLiteral(" ORDER BY VORND_DECL_EXISTENCIAS.ID_SECEXISTENCIAS");
    return gDatos->LeerLista(sql);
}

db::Recordset DaoVORND_DECL_EXISTENCIAS::LeerListaExportacion(int32_t ID_SECEXISTENCIAS,
                                                              db::Connection& conexion) {
    // CI_REGISTRO joins province and KEV number without the slash, so 9 and 123 give 0900123. The
    // date is formatted as dd/mm/yyyy, and IIf turns LG_BODEGA into 1 or 0.
    return conexion.query(
        QStringLiteral(
            "SELECT VORND_DECL_EXISTENCIAS.ID_SECEXISTENCIAS, "
            "(Format(VORND_DECL_EXIST_BODEGAS.CD_PROVINCIA,'00') & "
            "Format(VORND_DECL_EXIST_BODEGAS.CD_NUMERO_KEV,'00000')) AS CI_REGISTRO, "
            "VORND_DECL_EXISTENCIAS.TX_CIFNIF, "
            "VORND_DECL_EXISTENCIAS.NU_CAMP, Format(VORND_DECL_EXISTENCIAS.FH_FIRMA,'dd/mm/yyyy') AS "
            "FH_FIRMA, "
            "VORND_DECL_EXISTENCIAS.TX_LUGAR, IIf(VORND_DECL_EXIST_BODEGAS.LG_BODEGA,1,0) AS LG_BODEGA, "
            "VORND_DECL_EXIST_BODEGAS.NU_INDUSTRIAS FROM VORND_DECL_EXISTENCIAS LEFT JOIN "
            "VORND_DECL_EXIST_BODEGAS ON "
            "(VORND_DECL_EXIST_BODEGAS.ID_NIDPB = VORND_DECL_EXISTENCIAS.ID_NIDPB) WHERE ID_SECEXISTENCIAS "
            "= ") +
        vino::Num(ID_SECEXISTENCIAS));
}

db::Recordset DaoVORND_DECL_EXISTENCIAS::LeerListaPropietarioExportacion(int32_t ID_SECEXISTENCIAS,
                                                                         db::Connection& conexion) {
    // The LEFT JOIN on the tax identifier still yields the declaration's row when its owner is not
    // stored, with the owner columns Null. ID_TIPOJURIDICO is renamed CD_NATU_JURIDICA.
    return conexion.query(
        QStringLiteral(
            "SELECT VORND_DECL_EXISTENCIAS.ID_SECEXISTENCIAS, VORND_DECL_EXIST_PROPIETARIOS.TX_CIFNIF, "
            "VORND_DECL_EXIST_PROPIETARIOS.TX_NOMBRE_RS, VORND_DECL_EXIST_PROPIETARIOS.CD_PROVINCIA, "
            "VORND_DECL_EXIST_PROPIETARIOS.CD_MUNICIPIO, VORND_DECL_EXIST_PROPIETARIOS.TX_NVIAC, "
            "VORND_DECL_EXIST_PROPIETARIOS.TX_TVIA, VORND_DECL_EXIST_PROPIETARIOS.TX_NUMER, "
            "VORND_DECL_EXIST_PROPIETARIOS.TX_CNUMER, VORND_DECL_EXIST_PROPIETARIOS.TX_KMT, "
            "VORND_DECL_EXIST_PROPIETARIOS.TX_BLOQ, VORND_DECL_EXIST_PROPIETARIOS.TX_PORT, "
            "VORND_DECL_EXIST_PROPIETARIOS.TX_ESCA, VORND_DECL_EXIST_PROPIETARIOS.TX_PLAN, "
            "VORND_DECL_EXIST_PROPIETARIOS.TX_PUER, VORND_DECL_EXIST_PROPIETARIOS.NU_POSTAL, "
            "VORND_DECL_EXIST_PROPIETARIOS.TX_TELEFONO, VORND_DECL_EXIST_PROPIETARIOS.ID_TIPOJURIDICO AS "
            "CD_NATU_JURIDICA, IIf(VORND_DECL_EXIST_PROPIETARIOS.LG_PRODUCTOR,1,0) AS LG_PRODUCTOR, "
            "IIf(VORND_DECL_EXIST_PROPIETARIOS.LG_ALMACENISTA,1,0) AS LG_ALMACENISTA FROM "
            "VORND_DECL_EXISTENCIAS LEFT "
            "JOIN VORND_DECL_EXIST_PROPIETARIOS ON (VORND_DECL_EXIST_PROPIETARIOS.TX_CIFNIF = "
            "VORND_DECL_EXISTENCIAS.TX_CIFNIF) WHERE VORND_DECL_EXISTENCIAS.ID_SECEXISTENCIAS = ") +
        vino::Num(ID_SECEXISTENCIAS));
}
