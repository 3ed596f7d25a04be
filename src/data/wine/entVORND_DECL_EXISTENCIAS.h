/*
 * Plain record of a stock declaration header. The signing date starts as vino::FechaCero() rather
 * than a null QDateTime.
 */
#pragma once

#include "data/wine/AccesoTablaVino.h"

#include <QDateTime>
#include <QString>
#include <cstdint>

// Stock declaration header.
class entVORND_DECL_EXISTENCIAS {
public:
    int32_t fld_ID_SECEXISTENCIAS = 0;
    int32_t fld_ID_NIDPB = 0;
    QString fld_TX_CIFNIF;
    int32_t fld_NU_CAMP = 0;
    QDateTime fld_FH_FIRMA = vino::FechaCero();
    QString fld_TX_LUGAR;
};
