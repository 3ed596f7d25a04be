/*
 * Joins the winery's ten street columns into one address line through the shared
 * FormatearDireccion helper.
 */
#include "entVORND_DECL_EXIST_BODEGAS.h"

#include "common/Funciones.h"

QString entVORND_DECL_EXIST_BODEGAS::Domicilio() const {
    return FormatearDireccion(fld_TX_TVIA, fld_TX_NVIAC, fld_TX_NUMER, fld_TX_CNUMER, fld_TX_KMT, fld_TX_BLOQ,
                              fld_TX_PORT, fld_TX_ESCA, fld_TX_PLAN, fld_TX_PUER);
}
