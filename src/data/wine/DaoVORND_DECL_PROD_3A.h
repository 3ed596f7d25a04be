#pragma once

#include "data/wine/entVORND_DECL_PROD_3A.h"
#include "platform/db/Recordset.h"

#include <optional>

// Products of a production declaration that carry Anexo IIIA lines, keyed by ROWID.
class DaoVORND_DECL_PROD_3A {
public:
    std::optional<entVORND_DECL_PROD_3A> Leer(int32_t ROWID);
    // Gives the row the next ROWID (also set on `e`).
    bool Insertar(entVORND_DECL_PROD_3A& e);
    bool Actualizar(const entVORND_DECL_PROD_3A& e);

    // Master grid of a new declaration: the campaign's annex products with amounts "0,00".
    db::Recordset LeerListaInicial(int32_t campana);
    // ID_TIPO_PRODUCTO, TX_DESCRIPCION of the campaign's annex products.
    db::Recordset LeerListaTipoProducto(int32_t campana);
    // The annex products of a declaration; with totals the amounts come as "0,00".
    db::Recordset LeerListaProduccion(int32_t ID_SECPRODUCCION, bool totales);
    // The annex products of a declaration that have lines, for the printed form.
    db::Recordset LeerListaProduccionInforme(int32_t ID_SECPRODUCCION, bool totales);
};
