#pragma once

#include "platform/report/Report.h"

#include <cstdint>

// The packer's products, brands and containers, one row each, then empty rows until numLineas
// rows have been printed. Printed by the declaration and the annual declaration.
class subreportProdEnv : public report::Report {
public:
    subreportProdEnv();

    int32_t ci_expediente = 0;
    int numLineas = 0; // minimum rows; 0 when not set
};
