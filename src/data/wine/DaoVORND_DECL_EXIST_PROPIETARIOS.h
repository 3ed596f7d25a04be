#pragma once

#include "data/wine/entVORND_DECL_EXIST_PROPIETARIOS.h"
#include "platform/db/Recordset.h"

#include <optional>

// Owners and third parties (producers, warehouse keepers, suppliers), keyed by tax identifier.
class DaoVORND_DECL_EXIST_PROPIETARIOS {
public:
    std::optional<entVORND_DECL_EXIST_PROPIETARIOS> Leer(const QString& nif);
    bool Insertar(const entVORND_DECL_EXIST_PROPIETARIOS& e);
    bool Actualizar(const entVORND_DECL_EXIST_PROPIETARIOS& e);
    bool Borrar(const QString& nif);
    // Empty when the owner may be stored; otherwise its faults, each followed by "\r\n".
    QString Validar(const entVORND_DECL_EXIST_PROPIETARIOS& e);
    // Stock declarations of the owner; 0 for an empty identifier.
    int32_t GetNumDeclaracionesAsoc(const QString& nif);

    db::Recordset LeerLista();             // producers or warehouse keepers
    db::Recordset LeerListaPropietarios(); // the same
    db::Recordset LeerListaProveedores();
    db::Recordset LeerListaProductores();
    db::Recordset LeerListaAlmacenistas();
    // Propietario, CIFNIF by name: producers or warehouse keepers, producers, suppliers.
    db::Recordset LeerListaBusqueda();
    db::Recordset LeerListaBusquedaProductores();
    db::Recordset LeerListaBusquedaProveedores();
    // TX_CIFNIF, TX_NOMBRE_RS only, by tax identifier: what a combo of owners shows.
    db::Recordset LeerNombresPropietarios();
    db::Recordset LeerNombresProductores();

private:
    db::Recordset Lista(const QString& columnas, const QString& filtro, const QString& orden = {});
};
