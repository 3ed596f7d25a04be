/*
 * Reads the province master table. Leer buffers the row for one code through gDatos->LeerFila and
 * builds the entity from that buffer, throwing 9005 when the code is missing. LeerLista returns
 * provinces ordered by name.
 */
#include "DaoLOVA_PROVINCIAS.h"

#include "data/cClaseDatosDAO.h"
#include "data/wine/AccesoTablaVino.h"

namespace {

const QString kTabla = QStringLiteral("LOVA_PROVINCIAS");

// The buffered row of the table as an entity; Null fails except where read as 0.
entLOVA_PROVINCIAS Leido() {
    entLOVA_PROVINCIAS e;
    e.fld_C_PROVINCIA = vino::Entero(kTabla, QStringLiteral("C_PROVINCIA"));
    e.fld_D_PROVINCIA = vino::Texto(kTabla, QStringLiteral("D_PROVINCIA"));
    e.fld_L_PERT_VALDORIEN = vino::Texto(kTabla, QStringLiteral("L_PERT_VALDORIEN"));
    return e;
}

} // namespace

entLOVA_PROVINCIAS DaoLOVA_PROVINCIAS::Leer(int32_t C_PROVINCIA) {
    const QString condicion = QStringLiteral("C_PROVINCIA = ") + vino::Num(C_PROVINCIA);
    if (!gDatos->LeerFila(kTabla, condicion))
        throw ErrorPrograma(9005, QStringLiteral("DaoLOVA_PROVINCIAS: Leer"),
                            QStringLiteral("No existe la provincia ") + vino::Num(C_PROVINCIA) +
                                QStringLiteral(" en la tabla LOVA_PROVINCIAS."));
    return Leido();
}

db::Recordset DaoLOVA_PROVINCIAS::LeerLista(int32_t c) {
    QString sql = QStringLiteral("SELECT LOVA_PROVINCIAS.* FROM LOVA_PROVINCIAS");
    // Only 1 restricts the list to rows whose L_PERT_VALDORIEN is 'S'; every other value of c
    // lists all provinces.
    if (c == 1)
        sql += QStringLiteral(" WHERE LOVA_PROVINCIAS.L_PERT_VALDORIEN = 'S'");
    sql += QStringLiteral(" ORDER BY LOVA_PROVINCIAS.D_PROVINCIA");
    return gDatos->LeerLista(sql);
}
