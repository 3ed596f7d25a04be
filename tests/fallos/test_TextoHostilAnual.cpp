/*
 * Fuzzes the annual declaration form: a new entry is saved, then each hostile text goes through
 * its name, contact and address fields by way of Recorrer, with a tab switch to show the stored
 * entry again. For fpText1 each stored text is also checked against the annual file and the
 * printed declaration.
 */
#include "TextoHostil.h"

#include "../forms/register/AnualTest.h"

#include "export/GeneraAnual.h"
#include "reports/report757.h"

#include <QTabWidget>
#include <QTemporaryDir>

using hostil::Campo;
using hostil::Regla;

namespace {

class TextoHostilAnual : public AnualTest {};

TEST_F(TextoHostilAnual, AnnualDeclaration) {
    gDatos->setDirectorio(dir.path());
    frmAnual f;
    f.show();
    ASSERT_TRUE(guardarNueva(f));
    const auto n = static_cast<int32_t>(f.ci_expediente);
    QTemporaryDir salida;
    // The name is not part of the annual file, which stays well-formed whatever is stored; the
    // printed declaration shows it in capitals.
    auto fichero = [&](const QString& t) {
        // The empty text list means only the XML declaration and well-formedness are checked, and
        // a failure here skips the printed check.
        const QString mal = hostil::Fichero([&](const QString& c) { return GenerarFicheroAnual(n, c); }, salida.path(), {});
        if (!mal.isEmpty()) return mal;
        report757 informe;
        informe.ci_expediente = n;
        // Impreso trims, so for "   Cortijo   " the print must show "CORTIJO".
        return hostil::Impreso(hostil::Imprimir(informe, QStringLiteral("2024-03-05")), t.toUpper());
    };
    std::vector<Campo> campos = {{"fpText1", Regla::Exacto, 0, fichero}, {"fpText5"}, {"fpText6"}, {"fpText7"},
                                 {"fpText8"}, {"fpText18"}, {"fpText11"}, {"fpText25", Regla::Recortado}};
    for (const char* c : {"TX_NVIAC", "TX_NUMER", "TX_CNUMER", "TX_KMT", "TX_BLOQ", "TX_PORT", "TX_ESCA", "TX_PLAN",
                          "TX_PUER", "TX_NVIAC_NOT", "TX_NUMER_NOT", "TX_CNUMER_NOT", "TX_KMT_NOT", "TX_BLOQ_NOT",
                          "TX_PORT_NOT", "TX_ESCA_NOT", "TX_PLAN_NOT", "TX_PUER_NOT"})
        campos.push_back({c, Regla::Recortado});
    hostil::Recorrer("frmAnual", &f, campos, *cx, fake.fake(), [&f] {
        auto* tabs = f.findChild<QTabWidget*>(QStringLiteral("vsIndexTab1"));
        // Leaving for the first tab and coming back to the second makes the form show the entry
        // again.
        tabs->setCurrentIndex(0);
        tabs->setCurrentIndex(1);
    });
}

} // namespace
