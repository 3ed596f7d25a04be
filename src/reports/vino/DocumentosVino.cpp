/*
 * Builds the wine forms as report::Document values with no window. Each function first checks
 * through a DAO that its record exists and throws ErrorPrograma when it does not; it then sets the
 * report's keys, runs it and returns the pages. The production document runs the main form and
 * then each annex, and appends each annex through Anadir.
 */
#include "reports/vino/DocumentosVino.h"

#include "data/wine/DaoVORND_DECL_EXISTENCIAS.h"
#include "data/wine/DaoVORND_DECL_PRODUCCION.h"
#include "data/wine/DaoVORND_DECL_PROD_3A_DETALLE.h"
#include "data/wine/DaoVORND_DECL_PROD_3B.h"
#include "platform/db/ErrorPrograma.h"
#include "reports/vino/reportExistencias.h"
#include "reports/vino/reportProduccion.h"
#include "reports/vino/reportProduccion3A.h"
#include "reports/vino/reportProduccion3B.h"

namespace {

const QString kOrigen = QStringLiteral("imprimir");

void Anadir(report::Document& todo, report::Document&& parte, const QString& siVacio) {
    if (parte.cancelled || parte.pages.empty()) {
        todo.notices << siVacio;
        return;
    }
    // The count is read before any page is moved, so the offset covers only the earlier parts.
    const int antes = todo.pageCount();
    for (report::CutField c : parte.cutFields) {
        c.page += antes;
        todo.cutFields.push_back(c);
    }
    todo.notices << parte.notices;
    // The whole document can be printed only if every appended part allows printing.
    todo.printingAllowed = todo.printingAllowed && parte.printingAllowed;
    for (report::Page& p : parte.pages) todo.pages.push_back(std::move(p));
}

} // namespace

report::Document DocumentoExistencias(int32_t id) {
    if (!DaoVORND_DECL_EXISTENCIAS().Leer(id))
        throw ErrorPrograma(3021, kOrigen, QStringLiteral("No existe la declaración de existencias número %1.").arg(id));
    reportExistencias r;
    r.ID_SECEXISTENCIAS = id;
    return r.run();
}

report::Document DocumentoProduccion(int32_t id) {
    // The declaration is read once, both to check that it exists and to pass its campaign to the
    // main form.
    const auto d = DaoVORND_DECL_PRODUCCION().Leer(id);
    if (!d)
        throw ErrorPrograma(3021, kOrigen, QStringLiteral("No existe la declaración de producción número %1.").arg(id));
    report::Document todo;
    {
        reportProduccion r;
        r.ID_SECPRODUCCION = id;
        r.NU_CAMP = d->fld_NU_CAMP;
        // The main form's document replaces the empty one, and the title is taken from the report
        // after it has run.
        todo = r.run();
        todo.title = r.title();
    }
    {
        reportProduccion3A r;
        r.ID_SECPRODUCCION = id;
        // The annexes run with the product warning off, so an empty annex cancels without a
        // message box, and Anadir records the notice instead.
        r.avisarSinProductos = false;
        Anadir(todo, r.run(), QStringLiteral("No hay productos en el Anexo 3A."));
    }
    {
        reportProduccion3B r;
        r.ID_SECPRODUCCION = id;
        r.avisarSinProductos = false;
        Anadir(todo, r.run(), QStringLiteral("No hay productos en el Anexo 3B."));
    }
    return todo;
}

report::Document DocumentoJustificante(int32_t id) {
    // A receipt counts as existing only when the Anexo 3B list for that reference has rows.
    if (DaoVORND_DECL_PROD_3B().LeerListaProduccion3BPorReferencia(id).RecordCount() == 0)
        throw ErrorPrograma(3021, kOrigen, QStringLiteral("No existe el justificante número %1.").arg(id));
    // A receipt with no linked Anexo 3A line fails with code 0 rather than 3021.
    if (DaoVORND_DECL_PROD_3A_DETALLE().LeerListaProduccion3AVinculadoA3B(id).RecordCount() == 0)
        throw ErrorPrograma(0, kOrigen,
                            QStringLiteral("El justificante número %1 no está vinculado a ninguna declaración de "
                                           "producción: no se puede imprimir.")
                                .arg(id));
    reportProduccion3B r;
    r.ID_SECREFERENCIA = id;
    r.avisarSinProductos = false;
    return r.run();
}
