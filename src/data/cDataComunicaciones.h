#pragma once

#include "platform/db/Recordset.h"

#include <memory>

// Queries of the communications of changes.
class cDataComunicaciones {
public:
    db::Recordset ObtenerComunicacion(bool porFecha, double comunicacion);
    db::Recordset ObtenerComunicacionCompleta(double comunicacion);
    db::Recordset ObtenerIdComunicacion();
    db::Recordset ObtenerDeclarativas(double comunicacion);
    db::Recordset ObtenerDeclarativasDesc(double comunicacion);
    db::Recordset ObtenerMateriasProductosComunicacion(bool materiaPrima, double comunicacion);
    db::Recordset ObtenerConsumoAnual(bool materiaPrima, double comunicacion);
    bool EliminarComunicaciones(double comunicacion);
};

inline std::unique_ptr<cDataComunicaciones> gDataComunicaciones;
