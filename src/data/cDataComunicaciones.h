#pragma once

#include "platform/db/Recordset.h"

#include <memory>

namespace db {
class Connection;
}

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

    // Sections of the communication's submission file, run on the file's own connection; a key
    // of 0 selects every communication.
    db::Recordset ObtenerComunicacionXML(int32_t comunicacion, db::Connection& cx);
    db::Recordset ObtenerMateriasProductosComXML(int32_t comunicacion, db::Connection& cx);
    db::Recordset ObtenerDeclarativasComXML(int32_t comunicacion, db::Connection& cx);
};

inline std::unique_ptr<cDataComunicaciones> gDataComunicaciones;
