#pragma once

#include <QString>
#include <cstdint>

// Product of a production declaration that carries Anexo IIIA lines.
class entVORND_DECL_PROD_3A {
public:
    int32_t fld_ROWID = 0;
    int32_t fld_ID_SECPRODUCCION = 0;
    int32_t fld_ID_TIPO_PRODUCTO = 0;
};
