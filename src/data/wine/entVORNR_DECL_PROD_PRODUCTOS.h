#pragma once

#include <QString>
#include <cstdint>

// Must and wine obtained per product of a production declaration.
class entVORNR_DECL_PROD_PRODUCTOS {
public:
    int32_t fld_ROWID = 0;
    int32_t fld_ID_SECPRODUCCION = 0;
    int32_t fld_ID_TIPO_PRODUCTO = 0;
    double fld_NU_MHLTINTO = 0;
    double fld_NU_MHLROSADO = 0;
    double fld_NU_MHLBLANCO = 0;
    double fld_NU_VHLTINTO = 0;
    double fld_NU_VHLROSADO = 0;
    double fld_NU_VHLBLANCO = 0;
};
