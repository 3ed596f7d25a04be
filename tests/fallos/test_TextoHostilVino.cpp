#include "TextoHostil.h"

#include "../forms/wine/BaseFormVino.h"

#include "export/GeneraExistencias.h"
#include "export/GeneraProduccion.h"
#include "forms/wine/frmBodega.h"
#include "forms/wine/frmDeclaracionExistencias.h"
#include "forms/wine/frmDeclaracionProduccion.h"
#include "forms/wine/frmJustificantes.h"
#include "forms/wine/frmPropietario.h"
#include "reports/vino/DocumentosVino.h"

#include <QTabWidget>

using hostil::Campo;
using hostil::Regla;

namespace {

using hostil::Impreso;

class TextoHostilVino : public FormVinoTest {
protected:
    // The wine forms show a stored text without its outer blanks.
    static constexpr Regla kRegla = Regla::Recortado;
    // The stored entry of the current list row on the detail tab, read from the file again.
    static std::function<void()> Mostrar(QWidget* f) {
        return [f] {
            auto* tabs = f->findChild<QTabWidget*>(QStringLiteral("vsIndexTab1"));
            tabs->setCurrentIndex(0);
            tabs->setCurrentIndex(1);
        };
    }
    QString Fichero(const std::function<QString(const QString&)>& generar, const QString& texto) {
        return hostil::Fichero(generar, salida.path(), texto);
    }
    static std::vector<Campo> Domicilio() {
        std::vector<Campo> r;
        for (const char* c : {"TX_NVIAC", "TX_NUMER", "TX_CNUMER", "TX_KMT", "TX_BLOQ", "TX_PORT", "TX_ESCA", "TX_PLAN", "TX_PUER"})
            r.push_back({c, kRegla});
        return r;
    }
    QTemporaryDir salida;
};

TEST_F(TextoHostilVino, OwnersAndWineries) {
    {
        frmPropietario f(0);
        f.show();
        std::vector<Campo> campos = {{"TX_NOMBRE_RS", kRegla}};
        for (const Campo& c : Domicilio()) campos.push_back(c);
        hostil::Recorrer("frmPropietario", &f, campos, *cx, fake.fake(), Mostrar(&f));
    }
    {
        frmBodega f;
        f.show();
        std::vector<Campo> campos = {{"TX_NOMBRE_RS", kRegla}, {"TX_ROTULO", kRegla}};
        for (const Campo& c : Domicilio()) campos.push_back(c);
        hostil::Recorrer("frmBodega", &f, campos, *cx, fake.fake(), Mostrar(&f));
    }
}

TEST_F(TextoHostilVino, Declarations) {
    {
        frmDeclaracionExistencias f;
        f.show();
        const std::vector<Campo> campos = {
            {"TX_LUGAR", kRegla, 0, [&](const QString& t) {
                 QString mal = Fichero([](const QString& c) { return GenerarFicheroExistencias(1, c); }, t);
                 return mal.isEmpty() ? Impreso(DocumentoExistencias(1), t) : mal;
             }}};
        hostil::Recorrer("frmDeclaracionExistencias", &f, campos, *cx, fake.fake(), Mostrar(&f));
    }
    {
        // The one annex line without a designation would stop every save.
        sql("UPDATE VORND_DECL_PROD_3A_DETALLE SET ID_CODPROD = 2 WHERE ID_CODPROD IS NULL");
        frmDeclaracionProduccion f;
        f.show();
        const std::function<QString(const QString&)> salidas = [&](const QString& t) {
            QString mal = Fichero([](const QString& c) { return GenerarFicheroProduccion(1, c); }, t);
            return mal.isEmpty() ? Impreso(DocumentoProduccion(1), t) : mal;
        };
        // Writing and printing once per text: the three boxes hold it at once but one at a time.
        const bool largo = qEnvironmentVariableIsSet("VORN_FALLOS_LARGO");
        const std::vector<Campo> campos = {{"TX_LUGAR", kRegla, 0, salidas},
                                           {"TX_DENOMORIGEN", kRegla, 0, largo ? salidas : decltype(salidas){}},
                                           {"TX_REGISTRO", kRegla, 0, largo ? salidas : decltype(salidas){}}};
        hostil::Recorrer("frmDeclaracionProduccion", &f, campos, *cx, fake.fake(), Mostrar(&f));
    }
    {
        frmJustificantes f;
        f.show();
        auto impreso = [](const QString& t) { return Impreso(DocumentoJustificante(1), t); };
        const std::vector<Campo> campos = {{"TX_LUGAR", kRegla, 0, impreso}};
        hostil::Recorrer("frmJustificantes", &f, campos, *cx, fake.fake(), Mostrar(&f));
    }
}

} // namespace
