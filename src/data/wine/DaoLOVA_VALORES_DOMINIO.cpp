/*
 * Lists the values of a closed list from LOVA_VALORES_DOMINIO, filtered on N_DOM when a domain is
 * given and otherwise for every domain, always ordered by N_VALOR.
 */
#include "DaoLOVA_VALORES_DOMINIO.h"

#include "data/cClaseDatosDAO.h"
#include "data/wine/AccesoTablaVino.h"

db::Recordset DaoLOVA_VALORES_DOMINIO::LeerLista(const QString& dominio) {
    QString sql = QStringLiteral(
        "SELECT LOVA_VALORES_DOMINIO.D_VALOR, LOVA_VALORES_DOMINIO.N_VALOR, "
        "LOVA_VALORES_DOMINIO.D_DESC, LOVA_VALORES_DOMINIO.T_DESCRIPCION FROM LOVA_VALORES_DOMINIO");
    if (!dominio.isEmpty())
        sql += QStringLiteral(" WHERE N_DOM = ") + vino::Txt(dominio);
    sql += QStringLiteral(" ORDER BY LOVA_VALORES_DOMINIO.N_VALOR");
    return gDatos->LeerLista(sql);
}
