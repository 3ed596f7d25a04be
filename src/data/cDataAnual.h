#pragma once

#include "platform/db/Recordset.h"

#include <cstdint>
#include <memory>

namespace db {
class Connection;
}

// Queries of the annual activity declaration.
class cDataAnual {
public:
    db::Recordset ObtenerAnual(double expediente);

    // Sections of the annual declaration's submission file, run on the file's own connection.
    db::Recordset ObtenerCabeceraXML(int32_t expediente, db::Connection& cx);
    db::Recordset ObtenerNotificacionXML(int32_t expediente, db::Connection& cx);
    db::Recordset ObtenerConsumoAnualXML(int32_t expediente, int16_t agno, db::Connection& cx);
    db::Recordset ObtenerProdMarcaEnvXML(int32_t expediente, int16_t agno, db::Connection& cx);
};

inline std::unique_ptr<cDataAnual> gDataAnual;
