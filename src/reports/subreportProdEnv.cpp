/*
 * Prints a packer's products as a ruled table: a shaded heading row and a five-column detail row.
 * Its rows come from an in-memory list loaded at start. The start handler clears the list, fills
 * it from the recordset and resets the cursor. Each fetch advances the cursor. Each detail format
 * writes the current row's five texts, or blanks once the cursor passes the data. The list and
 * cursor are held by shared_ptr so that all three handlers share them for as long as the report
 * keeps the handlers.
 */
#include "reports/subreportProdEnv.h"

#include "data/cDataComun.h"
#include "reports/FormularioImpreso.h"

#include <memory>
#include <vector>

using namespace impreso;

subreportProdEnv::subreportProdEnv() {
    ProtegerSubinforme(*this);
    // Each column's x is the sum of the widths before it, so the five columns fill 0 to 190 mm.
    const struct {
        const char* titulo;
        const char* campo;
        double x, w;
    } columnas[] = {{"PRODUCTO", "fldPEProducto", 0, 50},
                    {"MARCA COMERCIAL", "fldPEMarca", 50, 45},
                    {"ENVASE", "fldPEEnvase", 95, 30},
                    {"CAPACIDAD DEL ENVASE", "fldPECapacidad", 125, 30},
                    {"PRODUCCIÓN (en hectolitros)", "fldPEProduccion", 155, 35}};
    report::Section& cab = reportHeader();
    cab.setHeight(6);
    report::Section& d = detail();
    d.setHeight(5);
    for (const auto& c : columnas) {
        cab.addLabel({}, {c.x, 0, c.w, 6}, QString::fromUtf8(c.titulo)).setFontSize(6).setBold(true)
            .setAlignment(Qt::AlignCenter).setFill(QColor(235, 235, 235)).setFit(report::TextFit::Shrink)
            .setBorders(Qt::TopEdge | Qt::BottomEdge | Qt::LeftEdge | Qt::RightEdge);
        d.addField(QString::fromLatin1(c.campo), {c.x, 0, c.w, 5}).setFontSize(7).setPadding(0.6)
            .setFit(report::TextFit::Fit).setCaption(QString::fromUtf8(c.titulo))
            .setBorders(Qt::BottomEdge | Qt::LeftEdge | Qt::RightEdge);
    }
    auto filas = std::make_shared<std::vector<QStringList>>();
    // Starts at -1 so the first fetch moves to row 0.
    auto actual = std::make_shared<int>(-1);
    onStart([this, filas, actual](report::Report&) {
        filas->clear();
        *actual = -1;
        for (db::Recordset r = gDataComun->ObtenerProductoEnvDescripProd(ci_expediente, false); !r.isEOF(); r.MoveNext())
            filas->push_back({Mayus(r["TX_PRODUCTO"]), Mayus(r["TX_MARCA"]), Mayus(r["TX_ENVASE"]),
                              (Texto(r["NU_CAPACIDAD"]) + QStringLiteral(" ") + Mayus(r["TX_MEDIDA"])).trimmed(),
                              Texto(r["NU_CANTIDAD"])});
    });
    onFetch([this, filas, actual]() {
        ++*actual;
        // Example: with 3 rows and numLineas 11, the report prints 11 detail rows, the last 8
        // blank. With numLineas 0 it prints only the 3 rows.
        return *actual < std::max<int>(int(filas->size()), numLineas);
    });
    d.onFormat([filas, actual, columnas](report::FormatContext& ctx) {
        const bool conDatos = *actual < int(filas->size());
        for (int c = 0; c < 5; ++c)
            ctx.item(QString::fromLatin1(columnas[c].campo))
                .setText(conDatos ? (*filas)[std::size_t(*actual)].value(c) : QString());
    });
}
