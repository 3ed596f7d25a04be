/*
 * Reads the commercial designations of products: one row by code, converted from the gDatos buffer
 * by Leido, or the whole table in code order for lists and searches.
 */
#include "DaoVORNP_DENOMCOM_PROD.h"

#include "data/cClaseDatosDAO.h"
#include "data/wine/AccesoTablaVino.h"

namespace {

const QString kTabla = QStringLiteral("VORNP_DENOMCOM_PROD");
const QString kOrden = QStringLiteral("VORNP_DENOMCOM_PROD.ID_CODPROD");

// The buffered row of the table as an entity; Null fails except where read as 0.
entVORNP_DENOMCOM_PROD Leido() {
    entVORNP_DENOMCOM_PROD e;
    e.fld_ID_CODPROD = vino::Largo(kTabla, QStringLiteral("ID_CODPROD"));
    e.fld_TX_DESCRIPCION = vino::Texto(kTabla, QStringLiteral("TX_DESCRIPCION"));
    return e;
}

} // namespace

std::optional<entVORNP_DENOMCOM_PROD> DaoVORNP_DENOMCOM_PROD::Leer(int32_t ID_CODPROD) {
    if (!gDatos->LeerFila(kTabla, QStringLiteral("ID_CODPROD = ") + vino::Num(ID_CODPROD)))
        return std::nullopt;
    return Leido();
}

db::Recordset DaoVORNP_DENOMCOM_PROD::LeerLista() {
    // Empty column and filter arguments to vino::Consulta; only the ordering by code is given.
    return gDatos->LeerLista(vino::Consulta(kTabla, {}, {}, kOrden));
}

db::Recordset DaoVORNP_DENOMCOM_PROD::LeerListaBusqueda() {
    // The two columns are renamed for the search grid, with the description first.
    return gDatos->LeerLista(vino::Consulta(
        kTabla, QStringLiteral("TX_DESCRIPCION as Denominacion, ID_CODPROD as Codigo"), {}, kOrden));
}
