#pragma once

#include "data/wine/entVORND_DECL_PRODUCCION.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <optional>

// Production declaration headers, keyed by ID_SECPRODUCCION.
class DaoVORND_DECL_PRODUCCION {
public:
    std::optional<entVORND_DECL_PRODUCCION> Leer(int32_t ID_SECPRODUCCION);
    // The declaration of a winery, owner and campaign, or nothing. Winery and campaign come as
    // the forms hold them, as text; a text that is not a whole number fails with error 13.
    std::optional<entVORND_DECL_PRODUCCION> LeerBodegaPropietario(const QString& bodega, const QString& nif,
                                                                  const QString& campana);
    bool Insertar(const entVORND_DECL_PRODUCCION& e);
    bool Actualizar(const entVORND_DECL_PRODUCCION& e);
    bool Borrar(int32_t ID_SECPRODUCCION);
    QString Validar(const entVORND_DECL_PRODUCCION& e);
    int32_t GetSiguienteIdSecProduccion();

    db::Recordset LeerListaCampanasExistentes();
    // A negative campaign lists every campaign; the NIF filter applies only with descriptions.
    db::Recordset LeerListaPrincipal(int32_t campana, bool descripciones, const QString& nif);

    // Production file, on the file's own connection: the header row (with the counts of annex
    // sheets and receipts and the three Cuadro E boxes), the declaring producer and the
    // suppliers of the work table temp_3A_DETALLE.
    db::Recordset LeerListaExportacion(int32_t ID_SECPRODUCCION, int32_t campana, db::Connection& conexion);
    db::Recordset LeerListaProductoresExportacion(int32_t ID_SECPRODUCCION, db::Connection& conexion);
    db::Recordset LeerListaProveedoresExportacion(int32_t ID_SECPRODUCCION, db::Connection& conexion);
};
