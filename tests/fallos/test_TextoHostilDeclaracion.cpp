#include "TextoHostil.h"

#include "../forms/register/DeclaracionTest.h"

#include "export/GeneraDeclaracion.h"

#include <QTabWidget>
#include <QTemporaryDir>

using hostil::Campo;
using hostil::Regla;

namespace {

class TextoHostilDeclaracion : public DeclaracionTest {};

TEST_F(TextoHostilDeclaracion, Declaration) {
    gDatos->setDirectorio(dir.path());
    solicitud(1, "Bodegas Ribera", 10);
    // The entry under test comes from a whole request, so its file can be written.
    const int segunda = solicitudDesdeFormulario();
    ASSERT_NE(segunda, 0);
    frmDeclaracion f;
    f.show();
    nueva(f, 1);
    completa(f, true);
    f.Herramienta("ID_Guardar")->trigger();
    const int otra = static_cast<int>(f.ci_expediente);
    nueva(f, segunda);
    completa(f, false);
    texto(f, "fpText59", "IND-0002");
    guardar(f);
    const int n = static_cast<int>(f.ci_expediente);
    ASSERT_TRUE(otra != 0 && n != 0 && otra != n) << otra << " " << n << " " << fake->programMessages().join("\n").toStdString()
                                                  << fake->texts(Kind::Message).join("\n").toStdString();
    const QString antes = volcadoDeclaracion(otra);
    QTemporaryDir salida;
    // Every stored text leaves the declaration's file well-formed.
    auto fichero = [&](const QString&) {
        return hostil::Fichero([&](const QString& c) { return GenerarFicheroDeclaracion(n, c); }, salida.path(), {});
    };
    std::vector<Campo> campos;
    for (const char* c : {"fpText12", "fpText20", "fpText25", "fpText1", "fpText59"})
        campos.push_back({c, Regla::Exacto, 0, fichero});
    // The remarks box takes 2000 characters; VORN_INDUSTRIAS.T_OBSERVACIONES keeps 255.
    campos.push_back({"Text1", Regla::Exacto, 255, fichero});
    hostil::Recorrer(
        "frmDeclaracion", &f, campos, *cx, fake.fake(),
        [&f] {
            auto* tabs = f.findChild<QTabWidget*>(QStringLiteral("vsIndexTab1"));
            tabs->setCurrentIndex(0);
            tabs->setCurrentIndex(1);
        },
        // A refused save never gets to the question: the answer waits for the next one.
        [this] {
            if (fake->pendingExpectations().isEmpty()) fake->expectQuestion("no tiene productos", Answer::Yes);
        });
    EXPECT_EQ(volcadoDeclaracion(otra), antes) << "the other declaration changed";
}

} // namespace
