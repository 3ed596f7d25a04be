/*
 * Plain record of one province row, with its code and name.
 */
#pragma once

#include <QString>
#include <cstdint>

// Province (master table).
class entLOVA_PROVINCIAS {
public:
    int16_t fld_C_PROVINCIA = 0;
    QString fld_D_PROVINCIA;
    QString fld_L_PERT_VALDORIEN;
};
