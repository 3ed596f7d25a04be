#pragma once

// The generated office the form benchmarks run on: made once per build (kept at
// VORN_BENCH_OFICINA), copied to a folder of its own and opened as the program opens its database,
// with the forms that list and show its entries.

#include "GeneradorOficina.h"
#include "../tests/support/FormulariosOficina.h"

#include "app/BaseDatos.h"
#include "data/cClaseDatosDAO.h"
#include "platform/ui/testing/FakeUserInteraction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
        // VORN_BENCH_OFICINA_FICHERO runs the same benchmarks on another office (e.g. a small one made
        // by generar_oficina --escala), to tell what a window costs whatever the data.
        const QString otra = qEnvironmentVariable("VORN_BENCH_OFICINA_FICHERO");
        const QString cache = !otra.isEmpty() ? otra
                                              : OficinaEnCache(QStringLiteral(VORN_APP_DIR "/VORN_NEW.MDB"),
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
