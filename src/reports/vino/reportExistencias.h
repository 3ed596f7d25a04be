#pragma once

#include "platform/report/Report.h"

#include <cstdint>
#include <memory>

// The stock table of a declaration: product lines, framed totals and headings, in the order of
// the campaign's concepts.
class subreportProdExist : public report::Report {
public:
    subreportProdExist();
    int32_t ID_SECEXISTENCIAS = 0;
};

// The printed stock declaration: owner, winery and the stock table.
class reportExistencias : public report::Report {
public:
    reportExistencias();
    int32_t ID_SECEXISTENCIAS = 0;

private:
    void Rellenar();
    std::shared_ptr<subreportProdExist> productos_;
};
