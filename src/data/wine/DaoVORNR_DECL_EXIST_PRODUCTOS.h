#pragma once

#include "data/wine/entVORNR_DECL_EXIST_PRODUCTOS.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

// Stock lines of a declaration, keyed by ID_PRODS.
class DaoVORNR_DECL_EXIST_PRODUCTOS {
public:
    // Gives the line the next ID_PRODS (also set on `e`) and stores the remarks trimmed.
    bool Insertar(entVORNR_DECL_EXIST_PRODUCTOS& e);
    // Writes declaration, product, the three quantities and the remarks of the line ID_PRODS.
    bool Actualizar(const entVORNR_DECL_EXIST_PRODUCTOS& e);
    // Deletes every line of a declaration, inside the caller's transaction.
    void BorrarDeclaracion(int32_t ID_SECEXISTENCIAS);

    // Grid of a new declaration: every product of the campaign with quantities "0,0".
    db::Recordset LeerListaProductos(int32_t campana);
    // Stored lines of a declaration, quantities formatted with one decimal.
    db::Recordset LeerListaProductosExist(int32_t ID_SECEXISTENCIAS);
    // Stock file: the lines of a declaration, on the file's own connection.
    db::Recordset LeerListaExportacion(int32_t ID_SECEXISTENCIAS, db::Connection& conexion);
};
