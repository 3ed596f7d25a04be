/*
 * Two tests on the declaration form. The first saves one complete declaration and a second built
 * from a whole request, types each hostile text into five text fields and the remarks box of the
 * second, and checks after each save that its file is well-formed and that the first declaration
 * is unchanged. The second drives the products, brands and packaging dialog by hand, one try per
 * text and field, and follows each accepted text through the grid, the save, the file and the
 * print.
 */
#include "TextoHostil.h"

#include "../forms/register/DeclaracionTest.h"

#include "export/GeneraDeclaracion.h"
#include "forms/register/frmDetalle.h"
#include "reports/report756.h"

#include "ui_frmDetalle.h"

#include <QTabWidget>
#include <QTemporaryDir>

using hostil::Campo;
using hostil::Regla;

namespace {

class TextoHostilDeclaracion : public DeclaracionTest {};

TEST_F(TextoHostilDeclaracion, Declaration) {
    gDatos->setDirectorio(dir.path());
    // The first request, on which the declaration watched as otra is built.
    solicitud(1, "Bodegas Ribera", 10);
    // The entry under test comes from a whole request, so its file can be written.
    const int segunda = solicitudDesdeFormulario();
    ASSERT_NE(segunda, 0);
    frmDeclaracion f;
    f.show();
    nueva(f, 1);
    completa(f, true);
    // The first declaration is saved through the toolbar action, and its number is read before
    // nueva starts the second.
    f.Herramienta("ID_Guardar")->trigger();
    const int otra = static_cast<int>(f.ci_expediente);
    nueva(f, segunda);
    completa(f, false);
    texto(f, "fpText59", "IND-0002");
    guardar(f);
    const int n = static_cast<int>(f.ci_expediente);
    // Both numbers must be set and differ, or the dump of otra would be watching the entry under
    // test.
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

// The products, brands and packaging dialog: the text typed into it reaches the declaration's grid,
// is saved with the declaration, read back, written to its file and printed (in capitals), or the
// dialog refuses it and stays open with the grid as it was.
TEST_F(TextoHostilDeclaracion, ProductDialog) {
    gDatos->setDirectorio(dir.path());
    solicitud(1, "Bodegas Ribera", 10);
    // A whole request, so the declaration's file can be written.
    const int segunda = solicitudDesdeFormulario();
    ASSERT_NE(segunda, 0);
    // A packer's industry, whose declaration lists products, brands and packaging.
    cx->execute(QStringLiteral("UPDATE VORN_INDUSTRIAS SET C_SECTOR = 10 WHERE CI_EXPEDIENTE = %1").arg(segunda));
    cx->execute(QStringLiteral("UPDATE VORN_REGISTROS SET C_SECTOR = 10 WHERE CI_REGISTRO IN (SELECT CI_REGISTRO FROM "
                               "VORN_SOLICITUDES WHERE CI_EXPEDIENTE = %1)")
                    .arg(segunda));
    frmDeclaracion f;
    f.show();
    nueva(f, segunda);
    completa(f, true);
    guardar(f, false);
    const int n = static_cast<int>(f.ci_expediente);
    ASSERT_NE(n, 0) << fake->programMessages().join("\n").toStdString();
    auto mostrar = [&f] {
        auto* tabs = f.findChild<QTabWidget*>(QStringLiteral("vsIndexTab1"));
        tabs->setCurrentIndex(0);
        tabs->setCurrentIndex(1);
    };
    QTemporaryDir salida;
    // Each dialog field under test, with the grid column its text is read back from.
    struct Fila {
        const char* campo;
        int columna;
    };
    const Fila filas[] = {{"fpText3", 2}, {"fpText4", 3}, {"fpText2", 5}};
    hostil::Cuenta c;
    c.campos = static_cast<int>(std::size(filas));
    // Counts every try across all texts and fields, giving each one a distinct brand and
    // packaging.
    int unico = 0;
    for (const hostil::Texto& texto : hostil::Textos()) {
        for (const Fila& k : filas) {
            ++c.intentos;
            ++unico;
            mostrar();
            cRejillaEditable& grid = rejilla(f, "grdProdEnv");
            // Row count before the try, to tell whether the grid grew.
            const int antes = grid.Rows();
            frmDetalle d(f);
            d.tipoGrid = 5;
            d.show();
            Ui::frmDetalle* u = d.formulario();
            u->Combo1->setCurrentIndex(0);
            // setCurrentIndex does not emit activated, so it is emitted by hand to run the
            // dialog's reaction to a user's choice; the second combo is touched only when the
            // first left it enabled and filled.
            emit u->Combo1->activated(0);
            if (u->Combo2->isEnabled() && u->Combo2->count() > 0) {
                u->Combo2->setCurrentIndex(0);
                emit u->Combo2->activated(0);
            }
            // Brand and packaging together are the row's key: each try gets its own.
            u->fpText3->setText(QStringLiteral("Marca %1").arg(unico));
            u->fpText4->setText(QStringLiteral("Envase %1").arg(unico));
            // These fill the dialog's other values. The field under test is overwritten below by
            // Tecleado, while whichever of brand and packaging is not under test keeps its
            // numbered key.
            u->fpText2->setText("l");
            u->fpText1->setText("0,75");
            u->txtProduccion->setText("1");
            QWidget* campo = d.findChild<QWidget*>(QString::fromLatin1(k.campo));
            const QString guardado = hostil::Tecleado(campo, texto.valor);
            // Clears earlier messages so only those raised by this accept are judged.
            fake->clearRecords();
            d.findChild<QAbstractButton*>(QStringLiteral("btnAceptar"))->click();
            QStringList mensajes = fake->programMessages();
            QString mal;
            if (hostil::DebeRechazarse(guardado, campo)) {
                ++c.rechazados;
                // A refusal must be a single message starting with El campo that does not quote
                // the widget's own name, and it must leave the dialog open and the grid unchanged.
                if (mensajes.size() != 1 || !mensajes[0].startsWith("El campo \"") || mensajes[0].contains(k.campo))
                    mal = "unclear refusal: " + mensajes.join(" / ");
                else if (!d.isVisible()) mal = "refused, yet the dialog closed";
                else if (grid.Rows() != antes) mal = "refused, yet the grid changed";
            } else if (!mensajes.isEmpty()) {
                // Any message for a text that should pass counts as a wrong refusal.
                ++c.rechazados;
                mal = "refused: " + mensajes.join(" / ");
            } else {
                ++c.guardados;
                guardar(f, false);
                // A save counts only if neither program messages nor message boxes appeared.
                mensajes = fake->programMessages() + fake->texts(Kind::Message);
                mostrar();
                const cRejillaEditable& leida = rejilla(f, "grdProdEnv");
                QStringList columna;
                for (int i = 1; i < leida.Rows(); ++i) columna << leida.TextMatrix(i, k.columna);
                // After a clean save, the reloaded column must contain the typed text and the grid
                // must have exactly one row more than before.
                if (!mensajes.isEmpty()) mal = "the declaration did not save: " + mensajes.join(" / ");
                else if (!columna.contains(guardado))
                    mal = QStringLiteral("the saved grid does not read «%1»: %2").arg(guardado.left(40), columna.join(" | ").left(200));
                else if (leida.Rows() != antes + 1) mal = "the saved grid has " + QString::number(leida.Rows()) + " rows";
                else {
                    mal = hostil::Fichero([n](const QString& c) { return GenerarFicheroDeclaracion(n, c); }, salida.path(), {});
                    // The column-5 text, from fpText2, is checked only in the file, not on the
                    // printed form.
                    if (mal.isEmpty() && k.columna != 5) {
                        report756 informe;
                        informe.ci_expediente = n;
                        mal = hostil::Impreso(hostil::Imprimir(informe), guardado.toUpper());
                    }
                }
            }
            if (!mal.isEmpty()) {
                ++c.malos;
                ADD_FAILURE() << "frmDetalle." << k.campo << " [" << texto.nombre << "]: " << mal.toStdString();
            }
        }
    }
    hostil::Sumar(c);
}

} // namespace
