#pragma once

#include "platform/report/Report.h"

#include <QString>

#include <cstdint>
#include <memory>

class subreportProdEnv;

// The printed annual activity declaration ("ANEXO 3") and, on its back, the packer's products.
// The caller sets the file number and the place, date and office, then runs or previews it.
class report757 : public report::Report {
public:
    report757();

    int32_t ci_expediente = 0;
    QString dia, mes, agno, ciudad, provincia;

private:
    void Rellenar();
    std::shared_ptr<subreportProdEnv> prodEnv_;
    QString envasadora_; // packer number as read when the run starts; empty for a non-packer
};
