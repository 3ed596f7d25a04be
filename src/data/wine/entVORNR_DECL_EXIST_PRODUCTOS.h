/*
 * Plain record of one stored stock line: its ID_PRODS key, declaration, product type, three
 * quantities and remarks.
 */
#pragma once

#include <QString>
#include <cstdint>

// Stock line of a declaration.
class entVORNR_DECL_EXIST_PRODUCTOS {
public:
    int32_t fld_ID_PRODS = 0;
    int32_t fld_ID_SECEXISTENCIAS = 0;
    int32_t fld_ID_TIPO_PRODUCTO = 0;
    double fld_NU_HLTINTO = 0;
    double fld_NU_HLROSADO = 0;
    double fld_NU_HLBLANCO = 0;
    QString fld_TX_OBSERVACIONES;
};
