#pragma once

#include "platform/db/Recordset.h"

#include <cstdint>

// Stock products of each campaign (catalogue).
class DaoVORNP_DECL_EXIST_PRODUCTOS {
public:
    // The products of a campaign by code; every campaign's for a negative one.
    db::Recordset LeerListaCampana(int32_t campana);
};
