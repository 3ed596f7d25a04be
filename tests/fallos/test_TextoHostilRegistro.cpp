#include "TextoHostil.h"

#include "../forms/register/InscripcionTest.h"

#include "reports/report755_1B.h"

#include <QTabWidget>

using hostil::Campo;
using hostil::Regla;

namespace {

class TextoHostilRegistro : public InscripcionTest {
protected:
    // The stored entry of the current list row on the first data tab, read from the file again.
    static std::function<void()> Mostrar(QWidget* f) {
        return [f] {
            auto* tabs = f->findChild<QTabWidget*>(QStringLiteral("vsIndexTab1"));
            tabs->setCurrentIndex(0);
            tabs->setCurrentIndex(1);
        };
    }
    // The address block of a request: the road's parts.
    static void Domicilio(std::vector<Campo>& campos, const char* const (&nombres)[9]) {
        for (const char* n : nombres) campos.push_back({n, Regla::Recortado});
    }
};

TEST_F(TextoHostilRegistro, Request) {
    frmInscripcion f;
    f.show();
    ASSERT_TRUE(guardarDos(f));
    // The printed request shows the name as stored.
    auto impreso = [&f](const QString& t) {
        report755_1B informe;
        informe.ci_expediente = QString::number(f.ci_expediente, 'f', 0);
        informe.ci_registro = f.registroActual();
        return hostil::Impreso(hostil::Imprimir(informe), t);
    };
    std::vector<Campo> campos = {{"fpText1", Regla::Exacto, 0, impreso}, {"fpText5"}, {"fpText6"}, {"fpText7"}, {"fpText8"},
                                 {"fpText18"}, {"fpText11"}, {"fpText14"}, {"fpText13"}, {"fpText12"}};
    Domicilio(campos, {"TX_NVIAC", "TX_NUMER", "TX_CNUMER", "TX_KMT", "TX_BLOQ", "TX_PORT", "TX_ESCA", "TX_PLAN", "TX_PUER"});
    Domicilio(campos, {"TX_NVIAC_REP", "TX_NUMER_REP", "TX_CNUMER_REP", "TX_KMT_REP", "TX_BLOQ_REP", "TX_PORT_REP",
                       "TX_ESCA_REP", "TX_PLAN_REP", "TX_PUER_REP"});
    const QString otra = volcado(1);
    hostil::Recorrer("frmInscripcion", &f, campos, *cx, fake.fake(), Mostrar(&f));
    EXPECT_EQ(volcado(1), otra) << "the other request changed";
}

} // namespace
