#pragma once

#include "platform/report/Report.h"

#include <cstdint>

// The printed purchase-sale receipts (Anexo IV), one page per receipt: those of a declaration,
// or one receipt alone by its ID_SECREFERENCIA (printed only while a declaration line uses it).
class reportProduccion3B : public report::Report {
public:
    reportProduccion3B();
    int32_t ID_SECPRODUCCION = 0;
    int32_t ID_SECREFERENCIA = 0;
    // Whether "No hay productos en el Anexo 3B." is shown when there is nothing to print; the
    // command line reports it instead.
    bool avisarSinProductos = true;
};
