#pragma once

// The register and wine forms that list and show an office's entries, as the generated office's
// test and benchmarks open them.

#include "forms/register/frmAnual.h"
#include "forms/register/frmComunicaciones.h"
#include "forms/register/frmDeclaracion.h"
#include "forms/register/frmInscripcion.h"
#include "forms/wine/frmBodega.h"
#include "forms/wine/frmDeclaracionExistencias.h"
#include "forms/wine/frmDeclaracionProduccion.h"
#include "forms/wine/frmJustificantes.h"
#include "forms/wine/frmPropietario.h"

#include <functional>
#include <memory>
#include <vector>

struct FormularioOficina {
    const char* nombre;
    std::function<std::unique_ptr<cFormularioRegistro>()> crear;
    // The question saving its first entry asks, answered Yes; none when empty.
    const char* preguntaAlGuardar = "";
};

inline const std::vector<FormularioOficina>& FormulariosOficina() {
    static const std::vector<FormularioOficina> f = {
        {"frmInscripcion", [] { return std::make_unique<frmInscripcion>(); }},
        // The first declaration is not a packer's: saving it without packed products is confirmed.
        {"frmDeclaracion", [] { return std::make_unique<frmDeclaracion>(); }, "productos, marcas o envases"},
        {"frmComunicaciones", [] { return std::make_unique<frmComunicaciones>(); }},
        {"frmAnual", [] { return std::make_unique<frmAnual>(); }},
        {"frmPropietario", [] { return std::make_unique<frmPropietario>(4); }},
        {"frmBodega", [] { return std::make_unique<frmBodega>(); }},
        {"frmDeclaracionExistencias", [] { return std::make_unique<frmDeclaracionExistencias>(); }},
        {"frmDeclaracionProduccion", [] { return std::make_unique<frmDeclaracionProduccion>(); }},
        {"frmJustificantes", [] { return std::make_unique<frmJustificantes>(); }},
    };
    return f;
}
