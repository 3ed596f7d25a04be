#pragma once

#include "data/wine/entVORNR_DECL_PROD_PRODUCTOS.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

// Must and wine obtained per product of a production declaration (Cuadro E), keyed by ROWID.
class DaoVORNR_DECL_PROD_PRODUCTOS {
public:
    // Gives the row the next ROWID (also set on `e`).
    bool Insertar(entVORNR_DECL_PROD_PRODUCTOS& e);
    // Writes the six quantities of the row ROWID.
    bool Actualizar(const entVORNR_DECL_PROD_PRODUCTOS& e);

    // Grid of a new declaration: the campaign's products with quantities "0,00". `filtro` is SQL
    // written by the program; the first true flag limits and orders the products.
    db::Recordset LeerListaProductos(int32_t campana, bool b3A, bool bCuadroE, bool b3B,
                                     const QString& filtro);
    // Stored quantities of a declaration, formatted "0,00".
    db::Recordset LeerListaProductosProd(int32_t ID_SECPRODUCCION, bool b3A, bool bCuadroE, bool b3B,
                                         const QString& filtro);
    // Cuadro E split as the form shows it: the main types, or with `otrosProductos` the other
    // products (LG_3_CUADROE 6, 7 and 8); of a campaign for a new declaration, or stored.
    db::Recordset LeerListaCuadroE(int32_t campana, bool otrosProductos);
    db::Recordset LeerListaCuadroEProd(int32_t ID_SECPRODUCCION, bool otrosProductos);
    // Production file: the quantities of the products with a numeric ID_ORACLE.
    db::Recordset LeerListaExportacionOracle(int32_t ID_SECPRODUCCION, db::Connection& conexion);
};
