#pragma once

#include "platform/report/Report.h"

#include <cstdint>
#include <memory>

// Cuadro C: per Anexo III product of the campaign, the hectolitres, surface and yield of the
// declaration's lines.
class subreportResumen3AProd : public report::Report {
public:
    subreportResumen3AProd();
    int32_t ID_SECPRODUCCION = 0;
    int32_t NU_CAMP = 0;
};

// Cuadro E: must and wine per product; concentrated must, grape juice and rectified
// concentrated must go to boxes A, B and C below the table.
class subreportProdProd : public report::Report {
public:
    subreportProdProd();
    int32_t ID_SECPRODUCCION = 0;
};

// The printed production declaration (Anexo II).
class reportProduccion : public report::Report {
public:
    reportProduccion();
    int32_t ID_SECPRODUCCION = 0;
    int32_t NU_CAMP = 0;

private:
    void Rellenar();
    std::shared_ptr<subreportResumen3AProd> resumen_;
    std::shared_ptr<subreportProdProd> productos_;
};
