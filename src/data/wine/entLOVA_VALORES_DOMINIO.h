#pragma once

#include <QString>
#include <cstdint>

// Value of a closed list (master table).
class entLOVA_VALORES_DOMINIO {
public:
    QString fld_N_DOM;
    int16_t fld_N_VALOR = 0;
    QString fld_D_VALOR;
    QString fld_D_DESC;
    QString fld_T_DESCRIPCION;
};
