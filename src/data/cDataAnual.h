#pragma once

#include "platform/db/Recordset.h"

#include <memory>

// Queries of the annual activity declaration.
class cDataAnual {
public:
    db::Recordset ObtenerAnual(double expediente);
};

inline std::unique_ptr<cDataAnual> gDataAnual;
