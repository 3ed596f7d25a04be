/*
 * Reads the municipality master table for the wine forms. Leer builds the two-part key and has
 * gDatos->LeerFila buffer the matching row. Only then does it turn that buffer into an entity
 * through Leido, so Leido must follow a successful LeerFila of this table. A missing key throws
 * error 9005 instead.
 */
#include "DaoLOVA_MUNICIPIOS.h"

#include "data/cClaseDatosDAO.h"
#include "data/wine/AccesoTablaVino.h"

namespace {

const QString kTabla = QStringLiteral("LOVA_MUNICIPIOS");

// The buffered row of the table as an entity; Null fails except where read as 0.
entLOVA_MUNICIPIOS Leido() {
    entLOVA_MUNICIPIOS e;
    // The province and municipality codes are read as 16-bit values, and no column here uses
    // nuloEsCero, so a Null anywhere is left to Valor's conversion.
    e.fld_C_PROVINCIA = vino::Entero(kTabla, QStringLiteral("C_PROVINCIA"));
    e.fld_C_MUNICIPIO = vino::Entero(kTabla, QStringLiteral("C_MUNICIPIO"));
    e.fld_D_MUNICIPIO = vino::Texto(kTabla, QStringLiteral("D_MUNICIPIO"));
    e.fld_C_CATASTRAL = vino::Doble(kTabla, QStringLiteral("C_CATASTRAL"));
    e.fld_C_POSTAL = vino::Doble(kTabla, QStringLiteral("C_POSTAL"));
    return e;
}

} // namespace

entLOVA_MUNICIPIOS DaoLOVA_MUNICIPIOS::Leer(int32_t C_PROVINCIA, int32_t C_MUNICIPIO) {
    const QString condicion = QStringLiteral("C_PROVINCIA = ") + vino::Num(C_PROVINCIA) +
                              QStringLiteral(" AND C_MUNICIPIO = ") + vino::Num(C_MUNICIPIO);
    if (!gDatos->LeerFila(kTabla, condicion))
        throw ErrorPrograma(9005, QStringLiteral("DaoLOVA_MUNICIPIOS: Leer"),
                            QStringLiteral("No existe el municipio ") + vino::Num(C_MUNICIPIO) +
                                QStringLiteral(" de la provincia ") + vino::Num(C_PROVINCIA) +
                                QStringLiteral(" en la tabla LOVA_MUNICIPIOS."));
    return Leido();
}

db::Recordset DaoLOVA_MUNICIPIOS::LeerListaProvincia(int32_t p) {
    // Any negative province lists every municipality ordered by province and then name; zero or
    // above filters on that single province.
    if (p < 0)
        return gDatos->LeerLista(QStringLiteral("SELECT LOVA_MUNICIPIOS.* FROM LOVA_MUNICIPIOS ORDER BY "
                                                "LOVA_MUNICIPIOS.C_PROVINCIA, LOVA_MUNICIPIOS.D_MUNICIPIO"));
    return gDatos->LeerLista(
        QStringLiteral("SELECT LOVA_MUNICIPIOS.* FROM LOVA_MUNICIPIOS WHERE LOVA_MUNICIPIOS.C_PROVINCIA = ") +
        vino::Num(p) + QStringLiteral(" ORDER BY LOVA_MUNICIPIOS.D_MUNICIPIO"));
}
