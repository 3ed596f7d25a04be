/*
 * Fuzzes the communications form on the second of two saved communications, comparing a dump of
 * every other row before and after the run. Four name fields are also printed and their submission
 * file written; the address and contact fields are only stored and shown again trimmed.
 */
#include "TextoHostil.h"

#include "../forms/register/ComunicacionesTest.h"

#include "export/GeneraComunicacion.h"
#include "reports/report755_1A.h"

#include <QTemporaryDir>

using hostil::Campo;
using hostil::Regla;

namespace {

class TextoHostilComunicaciones : public ComunicacionesTest {};

TEST_F(TextoHostilComunicaciones, Communication) {
    gDatos->setDirectorio(dir.path());
    frmComunicaciones f;
    f.show();
    // Saving a first communication under another name gives the other-row dump something to watch.
    ASSERT_TRUE(guardarNueva(f, "Otra S.L.")) << fake->programMessages().join("\n").toStdString();
    ASSERT_TRUE(guardarNueva(f)) << fake->programMessages().join("\n").toStdString();
    const double id = f.Id_Comunicacion;
    // Every column of every row except the one under test, joined with "|", so any change to
    // another communication alters the string.
    auto otra = [this, id] {
        QString r;
        db::Recordset rs = cx->query(QStringLiteral("SELECT * FROM VORND_COMUNICACIONES WHERE ID_COMUNICACION <> %1").arg(id));
        for (; !rs.isEOF(); rs.MoveNext())
            for (int i = 0; i < rs.fieldCount(); ++i) r += rs.value(i).str() + "|";
        return r;
    };
    const QString antes = otra();
    QTemporaryDir salida;
    // The printed communication shows what was kept.
    auto impreso = [id, &salida](const QString& t) {
        report755_1A informe;
        informe.Id_Comunicacion = id;
        // Unlike the annual test, the text is looked for as stored, not in capitals; the file is
        // written only once the print shows it.
        const QString mal = hostil::Impreso(hostil::Imprimir(informe), t);
        if (!mal.isEmpty()) return mal;
        // Its submission file stays well-formed ISO-8859-1 XML.
        return hostil::Fichero([id](const QString& c) { return GenerarFicheroComunicacion(static_cast<int32_t>(id), c); },
                               salida.path(), {});
    };
    std::vector<Campo> campos;
    // The form shows every stored text without its outer blanks.
    for (const char* c : {"TX_NOMBRE", "TX_ROTULO", "TX_NOMBRE_REP", "TX_CARGO_REP"})
        campos.push_back({c, Regla::Recortado, 0, impreso});
    for (const char* c : {"TX_FAX", "TX_MAIL", "TX_TELEFONO_NOT", "TX_FAX_NOT", "TX_EMAIL_NOT", "TX_TELEFONO",
                          "TX_NVIAC", "TX_NUMER", "TX_CNUMER", "TX_KMT", "TX_BLOQ", "TX_PORT", "TX_ESCA", "TX_PLAN",
                          "TX_PUER", "TX_NVIAC_NOT", "TX_NUMER_NOT", "TX_CNUMER_NOT", "TX_KMT_NOT", "TX_BLOQ_NOT",
                          "TX_PORT_NOT", "TX_ESCA_NOT", "TX_PLAN_NOT", "TX_PUER_NOT"})
        campos.push_back({c, Regla::Recortado});
    // Switching to the first tab and back to the second shows the stored entry afresh.
    hostil::Recorrer("frmComunicaciones", &f, campos, *cx, fake.fake(), [&f] {
        f.pestanas()->setCurrentIndex(0);
        f.pestanas()->setCurrentIndex(1);
    });
    EXPECT_EQ(otra(), antes) << "the other communication changed";
}

} // namespace
