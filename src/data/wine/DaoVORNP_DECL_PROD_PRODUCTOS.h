#pragma once

#include "data/wine/entVORNP_DECL_PROD_PRODUCTOS.h"
#include "platform/db/Recordset.h"

#include <optional>

// Production products of each campaign (catalogue).
class DaoVORNP_DECL_PROD_PRODUCTOS {
public:
    std::optional<entVORNP_DECL_PROD_PRODUCTOS> Leer(int32_t ID_TIPO_PRODUCTO);
    // The types of vineyard offered on a receipt of the campaign, by LG_3B.
    db::Recordset LeerListaProductos3b(int32_t campana);
};
