/*
 * Builds the Jet SQL for the annual activity declaration and returns its rows. ObtenerAnual goes
 * through the shared gDatos gateway, while the four submission-file sections call cx.query
 * directly on the connection the caller passes. A zero expediente drops the expediente filter in
 * ObtenerAnual and in the consumption and packaged-product sections, so they cover every file; the
 * header and notification sections always filter by it. In the header, MATRICULA pads the province
 * to two digits and the number to five, so province 3 and number 42 give "0300042".
 */
#include "cDataAnual.h"

#include "ConsultaSQL.h"
#include "cClaseDatosDAO.h"
#include "platform/db/Connection.h"

// The comma join with T1.CI_EXPEDIENTE = T2.CI_EXPEDIENTE keeps only industries that also have a
// VORN_SOLICITUDES row. Passing 0 lists every such industry, and any other value narrows the list
// to that one file. Rows come ordered by expediente.
db::Recordset cDataAnual::ObtenerAnual(double n) {
    return gDatos->LeerLista(
        QStringLiteral("SELECT T2.CI_EXPEDIENTE AS CI_EXPEDIENTE, T2.T_CIFNIF AS T_CIFNIF, T2.T_NOMBRE AS T_NOMBRE FROM "
                       "VORN_SOLICITUDES T1, VORN_INDUSTRIAS T2 WHERE T2.T_TIPO_DOCUMENTO = 'A' AND T1.CI_EXPEDIENTE = "
                       "T2.CI_EXPEDIENTE") +
        (n != 0 ? QStringLiteral(" AND T2.CI_EXPEDIENTE = ") + consulta::num(n) : QString()) +
        QStringLiteral(" ORDER BY T2.CI_EXPEDIENTE"));
}

// --- Submission file -----------------------------------------------------------------------------

db::Recordset cDataAnual::ObtenerCabeceraXML(int32_t n, db::Connection& cx) {
    // Joined from the industry side, so a file without materials still has its header (0 and 0).
    return cx.query(
        QStringLiteral("SELECT VORN_INDUSTRIAS.CI_EXPEDIENTE, VORN_INDUSTRIAS.T_EJERCICIO AS N_AGNO, "
                       "Format([C_PROV_KEV],'00') & Format([C_NUM_KEV],'00000') AS MATRICULA, NU_REGISTRO_ENV, "
                       "Sum(IIf([L_CONSUMO]=True,1,0)) AS ENTRADA_CONSUMO, Sum(IIf([L_CONSUMO]=False,1,0)) AS "
                       "ENTRADA_PRODUCTO FROM VORN_MATERIAS_PRODUCTO RIGHT JOIN VORN_INDUSTRIAS ON "
                       "VORN_MATERIAS_PRODUCTO.CI_EXPEDIENTE = VORN_INDUSTRIAS.CI_EXPEDIENTE GROUP BY "
                       "VORN_INDUSTRIAS.T_EJERCICIO, Format([C_PROV_KEV],'00') & Format([C_NUM_KEV],'00000'), "
                       "NU_REGISTRO_ENV, VORN_INDUSTRIAS.CI_EXPEDIENTE HAVING VORN_INDUSTRIAS.CI_EXPEDIENTE = ") +
        consulta::num(n));
}

// A stored province or municipality code of 0 comes back as Null, so an unset code reads as empty
// rather than as code 0. The address columns are the ones consulta::grupoDireccion builds for the
// "_NOT" suffix.
db::Recordset cDataAnual::ObtenerNotificacionXML(int32_t n, db::Connection& cx) {
    return cx.query(
        QStringLiteral("SELECT CI_EXPEDIENTE, IIf(C_PROVINCIA_NOTIF = 0, Null, C_PROVINCIA_NOTIF) AS "
                       "C_PROVINCIA_NOT, IIf(C_MUNICIPIO_NOTIF = 0, Null, C_MUNICIPIO_NOTIF) AS "
                       "C_MUNICIPIO_NOT, N_POSTAL_NOTIF AS N_POSTAL_NOT, T_TELEFONO_NOTIF AS T_TELEFONO_NOT, "
                       "T_FAX_NOTIF AS T_FAX_NOT, ") +
        consulta::grupoDireccion(QStringLiteral("_NOT")) +
        QStringLiteral(" FROM VORN_INDUSTRIAS WHERE CI_EXPEDIENTE = ") + consulta::num(n));
}

// N_AGNO is the caller's agno written into the SELECT as a constant, not a value read from the
// rows. L_CONSUMO is turned into the letter 'M' when true and 'P' otherwise.
db::Recordset cDataAnual::ObtenerConsumoAnualXML(int32_t n, int16_t agno, db::Connection& cx) {
    return cx.query(
        QStringLiteral("SELECT VORN_MATERIAS_PRODUCTO.CI_EXPEDIENTE, ") + consulta::num(agno) +
        QStringLiteral(
            " AS N_AGNO, C_MATERIA, N_CANTIDAD, IIf(VORN_MATERIAS_PRODUCTO.L_CONSUMO=True,'M','P') "
            "AS L_CONSUMO FROM VORN_MATERIAS_PRODUCTO") +
        (n != 0 ? QStringLiteral(" WHERE VORN_MATERIAS_PRODUCTO.CI_EXPEDIENTE = ") + consulta::num(n)
                : QString()));
}

// As with consumption, NU_AGNO is the caller's agno as a constant column, and NU_CANTIDAD is
// renamed NU_PRODUCCION for the submission file.
db::Recordset cDataAnual::ObtenerProdMarcaEnvXML(int32_t n, int16_t agno, db::Connection& cx) {
    return cx.query(QStringLiteral("SELECT VORND_PROD_MARCA_ENV.CI_EXPEDIENTE, ") + consulta::num(agno) +
                    QStringLiteral(" AS NU_AGNO, ID_PRODUCTO, TX_MARCA, TX_ENVASE, NU_CAPACIDAD, TX_MEDIDA, "
                                   "ID_SUBPRODUCTO, VORND_PROD_MARCA_ENV.NU_CANTIDAD AS NU_PRODUCCION FROM "
                                   "VORND_PROD_MARCA_ENV") +
                    (n != 0 ? QStringLiteral(" WHERE VORND_PROD_MARCA_ENV.CI_EXPEDIENTE = ") + consulta::num(n)
                            : QString()));
}
