#pragma once

// The wine-sector printed forms as documents, without a window: what `vorn imprimir
// existencias|produccion|justificante` writes. The same reports the preview shows.

#include "platform/report/Page.h"

#include <cstdint>

// The stock declaration. ErrorPrograma when it does not exist.
report::Document DocumentoExistencias(int32_t idSecExistencias);

// reportProduccion, reportProduccion3A and reportProduccion3B one after the other in one
// document; an annex with nothing to print is left out and said in the notices. ErrorPrograma
// when the declaration does not exist.
report::Document DocumentoProduccion(int32_t idSecProduccion);

// One receipt. ErrorPrograma when it does not exist or no declaration line uses it.
report::Document DocumentoJustificante(int32_t idSecReferencia);
