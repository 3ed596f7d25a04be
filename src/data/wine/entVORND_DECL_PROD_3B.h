/*
 * Plain record of one purchase-sale receipt. Its quantity is held as text, and its signing date
 * starts as vino::FechaCero() rather than a null QDateTime.
 */
#pragma once

#include "data/wine/AccesoTablaVino.h"

#include <QDateTime>
#include <QString>
#include <cstdint>

// Purchase-sale receipt.
class entVORND_DECL_PROD_3B {
public:
    int32_t fld_ID_SECREFERENCIA = 0;
    int32_t fld_NU_CAMP = 0;
    int32_t fld_NU_REFERENCIA = 0;
    QString fld_TX_CIFNIF;
    int32_t fld_ID_CODPROD = 0;
    QString fld_NU_CANTIDAD;
    int32_t fld_CD_PROVINCIA = 0;
    int32_t fld_ID_TIPO_PRODUCTO = 0;
    double fld_NU_RENDIMIENTO = 0;
    QDateTime fld_FH_FIRMA = vino::FechaCero();
    QString fld_TX_LUGAR;
    int32_t fld_NU_DOCUMENTO = 0;
};
