#include "cDataAnual.h"

#include "ConsultaSQL.h"
#include "cClaseDatosDAO.h"

db::Recordset cDataAnual::ObtenerAnual(double n) {
    return gDatos->LeerLista(
        QStringLiteral("SELECT T2.CI_EXPEDIENTE AS CI_EXPEDIENTE, T2.T_CIFNIF AS T_CIFNIF, T2.T_NOMBRE AS T_NOMBRE FROM "
                       "VORN_SOLICITUDES T1, VORN_INDUSTRIAS T2 WHERE T2.T_TIPO_DOCUMENTO = 'A' AND T1.CI_EXPEDIENTE = "
                       "T2.CI_EXPEDIENTE") +
        (n != 0 ? QStringLiteral(" AND T2.CI_EXPEDIENTE = ") + consulta::num(n) : QString()) +
        QStringLiteral(" ORDER BY T2.CI_EXPEDIENTE"));
}
