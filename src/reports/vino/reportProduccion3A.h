#pragma once

#include "platform/report/Report.h"

#include <QMap>
#include <QString>

#include <cstdint>
#include <memory>

// The lines of one Anexo III product in sheets of 11, one page each: the sheet number, the
// totals carried forward from the sheets before, the lines and the totals so far.
class subreportProd3AProd : public report::Report {
public:
    static constexpr int kLineasPorHoja = 11;

    subreportProd3AProd();
    int32_t ID_SECPRODUCCION = 0;
    int32_t ID_TIPO_PRODUCTO = 0;
    int32_t LG_3A = 0;                // which product box is marked
    QMap<int, QString> productos3A;   // captions of the product boxes, by LG_3A
    QMap<int, QString> tiposVinedo;   // captions of the vineyard-type boxes, by LG_3B
};

// The printed Anexo III (grapes and must obtained), landscape, one page set per product.
class reportProduccion3A : public report::Report {
public:
    reportProduccion3A();
    int32_t ID_SECPRODUCCION = 0;
    // Whether "No hay productos en el Anexo 3A." is shown when there is nothing to print; the
    // command line reports it instead.
    bool avisarSinProductos = true;

private:
    void Rellenar();
    std::shared_ptr<subreportProd3AProd> lineas_;
};
