#pragma once

#include <QString>
#include <cstdint>

// Production product of a campaign (catalogue). LG_3A, LG_3B and LG_3_CUADROE are positions, 0 when not part
// of it.
class entVORNP_DECL_PROD_PRODUCTOS {
public:
    int32_t fld_ID_TIPO_PRODUCTO = 0;
    QString fld_TX_DESCRIPCION;
    int32_t fld_NU_CAMP = 0;
    int32_t fld_LG_3A = 0;
    int32_t fld_LG_3B = 0;
    int32_t fld_LG_3_CUADROE = 0;
    QString fld_ID_ORACLE;
};
