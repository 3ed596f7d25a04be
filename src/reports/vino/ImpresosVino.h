#pragma once

// The wine-sector printed forms in the preview, as the wine forms and their file windows show
// them: each report is run under the hourglass and shown modally over `padre`.

#include <cstdint>

class QWidget;

// Shows the printed stock declaration in the preview, modally.
void MostrarExistencias(int32_t idSecExistencias, QWidget* padre);
// The three production forms in turn (reportProduccion, reportProduccion3A, reportProduccion3B),
// each in the preview, modally.
void MostrarProduccion(int32_t idSecProduccion, int32_t campana, QWidget* padre);
// One purchase-sale receipt (reportProduccion3B for that receipt, portrait).
void MostrarJustificante(int32_t idSecReferencia, QWidget* padre);
