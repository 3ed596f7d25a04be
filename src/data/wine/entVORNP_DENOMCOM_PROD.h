#pragma once

#include <QString>
#include <cstdint>

// Commercial designation of products (catalogue).
class entVORNP_DENOMCOM_PROD {
public:
    int32_t fld_ID_CODPROD = 0;
    QString fld_TX_DESCRIPCION;
};
