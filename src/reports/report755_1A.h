#pragma once

#include "platform/report/Report.h"

#include <QString>

#include <memory>

// The communication's raw materials (L_CONSUMO true) or products, one row per record.
class subreportMateriasComunicacion : public report::Report {
public:
    explicit subreportMateriasComunicacion(bool materiasPrimas);
    double Id_Comunicacion = 0;

private:
    bool materiasPrimas_;
};

class subreportMaterias : public subreportMateriasComunicacion {
public:
    subreportMaterias() : subreportMateriasComunicacion(true) {}
};

class subreportProductos : public subreportMateriasComunicacion {
public:
    subreportProductos() : subreportMateriasComunicacion(false) {}
};

// Section 2 of the communication: the date and activity of the start or end, the materials and
// products, the staff and the turnover.
class subreportDeclaracion : public report::Report {
public:
    subreportDeclaracion();
    double Id_Comunicacion = 0;

private:
    std::shared_ptr<subreportMaterias> materias_;
    std::shared_ptr<subreportProductos> productos_;
};

// The printed communication of the start or end of an activity ("ANEXO 1-A").
class report755_1A : public report::Report {
public:
    report755_1A();

    double Id_Comunicacion = 0;
    QString dia, mes, agno, ciudad, provincia;

private:
    void Rellenar();
    std::shared_ptr<subreportDeclaracion> declaracion_;
    std::function<void(const QString&, const QString&)> solicitante_;
};
