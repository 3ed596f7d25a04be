/*
 * Lists the stock-product catalogue of VORNP_DECL_EXIST_PRODUCTOS through vino::Consulta and
 * gDatos, ordered by product type.
 */
#include "DaoVORNP_DECL_EXIST_PRODUCTOS.h"

#include "data/cClaseDatosDAO.h"
#include "data/wine/AccesoTablaVino.h"

db::Recordset DaoVORNP_DECL_EXIST_PRODUCTOS::LeerListaCampana(int32_t campana) {
    // Zero counts as a campaign; only a negative value drops the WHERE clause and lists every
    // campaign.
    const QString filtro =
        campana < 0 ? QString()
                    : QStringLiteral(" WHERE VORNP_DECL_EXIST_PRODUCTOS.NU_CAMP = ") + vino::Num(campana);
    return gDatos->LeerLista(vino::Consulta(QStringLiteral("VORNP_DECL_EXIST_PRODUCTOS"), {}, filtro,
                                            QStringLiteral("VORNP_DECL_EXIST_PRODUCTOS.ID_TIPO_PRODUCTO")));
}
