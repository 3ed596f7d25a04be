#pragma once

#include "data/wine/entVORNP_NATU_JURIDICA.h"
#include "platform/db/Recordset.h"

// Legal natures of owners (catalogue).
class DaoVORNP_NATU_JURIDICA {
public:
    // Fails (9005) when the code does not exist.
    entVORNP_NATU_JURIDICA Leer(const QString& ID_TIPOJURIDICO);
    db::Recordset LeerListaPrincipal();
};
