#pragma once

// The generated office the form benchmarks run on: made once per build (kept at
// VORN_BENCH_OFICINA), copied to a folder of its own and opened as the program opens its database,
// with the forms that list and show its entries.

#include "GeneradorOficina.h"

#include "app/BaseDatos.h"
#include "data/cClaseDatosDAO.h"
#include "forms/register/frmAnual.h"
#include "forms/register/frmComunicaciones.h"
#include "forms/register/frmDeclaracion.h"
#include "forms/register/frmInscripcion.h"
#include "forms/wine/frmBodega.h"
#include "forms/wine/frmDeclaracionExistencias.h"
#include "forms/wine/frmDeclaracionProduccion.h"
#include "forms/wine/frmJustificantes.h"
#include "forms/wine/frmPropietario.h"
#include "platform/ui/testing/FakeUserInteraction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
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

class BancoOficina {
public:
    static BancoOficina& get() {
        static BancoOficina b;
        return b;
    }
    const TamanoOficina tamano{};
    // What the program would have told the user; a benchmark that sees a message is not valid.
    ui::FakeUserInteraction& interaccion() { return fake_.fake(); }
    QString ruta() const { return dir_.filePath(QStringLiteral("Vorn.mdb")); }

private:
    BancoOficina() {
        const QString cache = OficinaEnCache(QStringLiteral(VORN_APP_DIR "/VORN_NEW.MDB"),
                                             QStringLiteral(VORN_BENCH_OFICINA), tamano);
        QFile::copy(cache, ruta());
        QFile::setPermissions(ruta(), QFile::ReadOwner | QFile::WriteOwner);
        AbrirBaseDatos(dir_.path());
        if (!gDatos) {
            std::fprintf(stderr, "No se puede abrir la oficina generada.\n");
            std::exit(1);
        }
    }
    ~BancoOficina() { CerrarBaseDatos(); }
    QTemporaryDir dir_;
    ui::ScopedFakeInteraction fake_;
};
