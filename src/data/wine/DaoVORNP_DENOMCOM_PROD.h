#pragma once

#include "data/wine/entVORNP_DENOMCOM_PROD.h"
#include "platform/db/Recordset.h"

#include <optional>

// Commercial designations of products (catalogue).
class DaoVORNP_DENOMCOM_PROD {
public:
    std::optional<entVORNP_DENOMCOM_PROD> Leer(int32_t ID_CODPROD);
    db::Recordset LeerLista();
    // Denominacion, Codigo by code.
    db::Recordset LeerListaBusqueda();
};
