/*
 * Plain record of one stock catalogue product; its parent concept is held as text, not a number.
 */
#pragma once

#include <QString>
#include <cstdint>

// Stock product of a campaign (catalogue).
class entVORNP_DECL_EXIST_PRODUCTOS {
public:
    int32_t fld_ID_TIPO_PRODUCTO = 0;
    QString fld_TX_DESCRIPCION;
    int32_t fld_NU_CAMP = 0;
    int32_t fld_NU_ORDEN = 0;
    bool fld_LG_EDITABLE = false;
    QString fld_NU_CONCEPTO_PADRE;
};
