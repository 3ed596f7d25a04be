#pragma once

#include "platform/report/Report.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class subreportProdEnv;

// The ponds of the declaration with the descriptions of their codes.
class subreportBalsasVertidos : public report::Report {
public:
    subreportBalsasVertidos();
    int32_t ci_expediente = 0;
};

// What the installation sheets of one print share: the installations in their numeric order
// and how many sheets they take.
struct InstalacionesDeclaracion {
    std::vector<QStringList> filas; // description, year, origin, motors, power, output
    std::vector<QString> potencias; // power as stored, for the sheets that print it so
    int hojas = 1;
};

// The continuation sheets of sheet 4 ("Hoja 4.2 de 5", "Hoja 4.3 de 5", ...), 8 installations each.
class report756_3 : public report::Report {
public:
    report756_3();
    std::shared_ptr<InstalacionesDeclaracion> instalaciones;

private:
    int hoja_ = 1; // the continuation sheet being laid out (2, 3, ...)
};

// The printed declaration ("ANEXO 2", five sheets). Without an office it is a draft: every sheet
// but the last says BORRADOR and the form cannot be printed.
class report756 : public report::Report {
public:
    report756();

    int32_t ci_expediente = 0;
    QString dia, mes, agno, ciudad, provincia;
    // Told 25, 50, 75 and 100 as the four filling steps end.
    std::function<void(int)> progreso;

    static constexpr int kInstalacionesPorHoja = 8;

private:
    void Rellenar();
    void RellenarGenerales(int32_t solicitud, double registro);
    void RellenarInstalaciones();
    void RellenarUbicacion(double registro);
    std::shared_ptr<subreportProdEnv> prodEnv_;
    std::shared_ptr<subreportBalsasVertidos> balsas_;
    std::shared_ptr<report756_3> continuacion_;
    std::shared_ptr<InstalacionesDeclaracion> instalaciones_;
    bool envasador_ = false;
};
