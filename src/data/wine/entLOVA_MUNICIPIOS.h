/*
 * Plain record of one municipality row: province and municipality codes, name, cadastral and
 * postal codes.
 */
#pragma once

#include <QString>
#include <cstdint>

// Municipality (master table).
class entLOVA_MUNICIPIOS {
public:
    int16_t fld_C_PROVINCIA = 0;
    int16_t fld_C_MUNICIPIO = 0;
    QString fld_D_MUNICIPIO;
    double fld_C_CATASTRAL = 0;
    double fld_C_POSTAL = 0;
};
