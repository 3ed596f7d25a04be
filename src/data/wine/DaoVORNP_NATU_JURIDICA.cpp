/*
 * Reads the legal natures of owners, keyed by a text code. Unlike the catalogue readers here that
 * return an optional, Leer throws when the code does not exist.
 */
#include "DaoVORNP_NATU_JURIDICA.h"

#include "data/cClaseDatosDAO.h"
#include "data/wine/AccesoTablaVino.h"

namespace {

const QString kTabla = QStringLiteral("VORNP_NATU_JURIDICA");

// The buffered row of the table as an entity; Null fails except where read as 0.
entVORNP_NATU_JURIDICA Leido() {
    entVORNP_NATU_JURIDICA e;
    // Both columns are text, the key included, which is why Leer quotes it with vino::Txt.
    e.fld_ID_TIPOJURIDICO = vino::Texto(kTabla, QStringLiteral("ID_TIPOJURIDICO"));
    e.fld_TX_DESCRIPCION = vino::Texto(kTabla, QStringLiteral("TX_DESCRIPCION"));
    return e;
}

} // namespace

entVORNP_NATU_JURIDICA DaoVORNP_NATU_JURIDICA::Leer(const QString& ID_TIPOJURIDICO) {
    // A missing code throws ErrorPrograma 9005 with the code in the message, so callers get no
    // empty result to check but must handle the exception.
    if (!gDatos->LeerFila(kTabla, QStringLiteral("ID_TIPOJURIDICO = ") + vino::Txt(ID_TIPOJURIDICO)))
        throw ErrorPrograma(9005, QStringLiteral("DaoVORNP_NATU_JURIDICA: Leer"),
                            QStringLiteral("No existe el tipo jurídico «") + ID_TIPOJURIDICO +
                                QStringLiteral("» en la tabla VORNP_NATU_JURIDICA."));
    return Leido();
}

db::Recordset DaoVORNP_NATU_JURIDICA::LeerListaPrincipal() {
    return gDatos->LeerLista(
        QStringLiteral("SELECT VORNP_NATU_JURIDICA.ID_TIPOJURIDICO, VORNP_NATU_JURIDICA.TX_DESCRIPCION "
                       "FROM VORNP_NATU_JURIDICA ORDER BY VORNP_NATU_JURIDICA.ID_TIPOJURIDICO"));
}
