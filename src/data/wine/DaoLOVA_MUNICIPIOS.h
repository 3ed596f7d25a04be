#pragma once

#include "data/wine/entLOVA_MUNICIPIOS.h"
#include "platform/db/Recordset.h"

// Municipalities for the wine-sector forms.
class DaoLOVA_MUNICIPIOS {
public:
    // Fails (9005) when the municipality does not exist.
    entLOVA_MUNICIPIOS Leer(int32_t C_PROVINCIA, int32_t C_MUNICIPIO);
    // The municipalities of a province by name; a negative province lists all of them.
    db::Recordset LeerListaProvincia(int32_t p);
};
