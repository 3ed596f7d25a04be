/*
 * Shows the wine forms in the preview. Each entry point creates a report, sets its keys and passes
 * it to Mostrar. Mostrar runs the report under the wait cursor and opens the preview modally,
 * unless the report cancelled itself or produced no pages. MostrarProduccion shows its three
 * reports one after another, and each preview opens only after the previous one is closed.
 */
#include "reports/vino/ImpresosVino.h"

#include "app/frmVistaPrevia.h"
#include "platform/report/PreviewWidget.h"
#include "reports/vino/reportExistencias.h"
#include "reports/vino/reportProduccion.h"
#include "reports/vino/reportProduccion3A.h"
#include "reports/vino/reportProduccion3B.h"

#include <QApplication>

#include <memory>

namespace {

// Runs the report under the hourglass and shows it. A report that cancelled itself has already
// told the user why ("No hay productos ..."): no empty preview follows.
void Mostrar(const std::shared_ptr<report::Report>& informe, QWidget* padre) {
    frmVistaPrevia vista(padre);
    vista.oInforme = informe;
    vista.setWindowTitle(informe->title());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        vista.RunReport(); // restores the cursor
    } catch (...) {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        throw;
    }
    const report::Document* d = vista.arvInforme()->document();
    // A missing, cancelled or empty document gets no modal window.
    if (!d || d->cancelled || d->pages.empty()) return;
    // Pending events are handled before the modal loop starts.
    QApplication::processEvents();
    vista.exec();
}

} // namespace

void MostrarExistencias(int32_t idSecExistencias, QWidget* padre) {
    auto r = std::make_shared<reportExistencias>();
    r->ID_SECEXISTENCIAS = idSecExistencias;
    Mostrar(r, padre);
}

void MostrarProduccion(int32_t idSecProduccion, int32_t campana, QWidget* padre) {
    auto r = std::make_shared<reportProduccion>();
    r->ID_SECPRODUCCION = idSecProduccion;
    r->NU_CAMP = campana;
    Mostrar(r, padre);
    // Mostrar blocks in exec, so the annexes run only after the main form's preview has been
    // closed.
    auto a = std::make_shared<reportProduccion3A>();
    a->ID_SECPRODUCCION = idSecProduccion;
    Mostrar(a, padre);
    auto b = std::make_shared<reportProduccion3B>();
    b->ID_SECPRODUCCION = idSecProduccion;
    Mostrar(b, padre);
}

void MostrarJustificante(int32_t idSecReferencia, QWidget* padre) {
    auto r = std::make_shared<reportProduccion3B>();
    r->ID_SECREFERENCIA = idSecReferencia;
    Mostrar(r, padre);
}
