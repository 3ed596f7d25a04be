#pragma once

#include "data/wine/entVORND_DECL_EXISTENCIAS.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <optional>

// Stock declaration headers, keyed by ID_SECEXISTENCIAS.
class DaoVORND_DECL_EXISTENCIAS {
public:
    std::optional<entVORND_DECL_EXISTENCIAS> Leer(int32_t ID_SECEXISTENCIAS);
    // False, and nothing stored, when the winery, owner and campaign already have a declaration.
    bool Insertar(const entVORND_DECL_EXISTENCIAS& e);
    // Whether a declaration other than e's own number has e's winery, owner and campaign.
    bool ExisteOtra(const entVORND_DECL_EXISTENCIAS& e);
    bool Actualizar(const entVORND_DECL_EXISTENCIAS& e);
    bool Borrar(int32_t ID_SECEXISTENCIAS);
    QString Validar(const entVORND_DECL_EXISTENCIAS& e);
    int32_t GetSiguienteIdSecExistencias();

    db::Recordset LeerListaCampanasExistentes();
    // A negative campaign lists every campaign; the NIF filter applies only with descriptions.
    db::Recordset LeerListaPrincipal(int32_t campana, bool descripciones, const QString& nif);

    // Stock file: the header row and the declaring owner, on the file's own connection.
    db::Recordset LeerListaExportacion(int32_t ID_SECEXISTENCIAS, db::Connection& conexion);
    db::Recordset LeerListaPropietarioExportacion(int32_t ID_SECEXISTENCIAS, db::Connection& conexion);
};
