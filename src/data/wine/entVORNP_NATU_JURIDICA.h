#pragma once

#include <QString>
#include <cstdint>

// Legal nature of owners (catalogue).
class entVORNP_NATU_JURIDICA {
public:
    QString fld_ID_TIPOJURIDICO;
    QString fld_TX_DESCRIPCION;
};
