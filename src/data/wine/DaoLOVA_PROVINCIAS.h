#pragma once

#include "data/wine/entLOVA_PROVINCIAS.h"
#include "platform/db/Recordset.h"

// Provinces for the wine-sector forms.
class DaoLOVA_PROVINCIAS {
public:
    // Fails (9005) when the province does not exist.
    entLOVA_PROVINCIAS Leer(int32_t C_PROVINCIA);
    // 0 every province, 1 only those of the region; ordered by name.
    db::Recordset LeerLista(int32_t c);
};
