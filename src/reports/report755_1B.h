#pragma once

#include "platform/report/Report.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

// The declaratives of the request, grouped under their affected sections.
class subreportDeclarativas1B : public report::Report {
public:
    subreportDeclarativas1B();
    int32_t ci_expediente = 0;
};

// The documents the request lists, and the statement on documents already submitted.
class subreportDocumentos1B : public report::Report {
public:
    subreportDocumentos1B();
    int32_t ci_expediente = 0;
    QString letras, fecha_letras, procedimiento;
};

// The printed registration request, filled from the database when it runs.
class report755_1B : public report::Report {
public:
    report755_1B();

    QString ci_expediente; // the file number as text; read as 32 bits
    double ci_registro = 0;
    QString dia, mes, agno, ciudad, provincia;
    QString letras, fecha_letras, procedimiento;

private:
    void Rellenar();
    std::shared_ptr<subreportDeclarativas1B> declarativas_;
    std::shared_ptr<subreportDocumentos1B> documentos_;
    std::function<void(const QString&, const QString&)> solicitante_;
};
