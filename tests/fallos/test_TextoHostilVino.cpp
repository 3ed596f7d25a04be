/*
 * Fuzzes the wine forms: owners and wineries, the stock, production and receipt declarations, and
 * the remarks of a stock line's detail dialog. Each form goes through Recorrer with trimmed
 * display, and the declaration fields also check the written file and the printed document. Unlike
 * the other tests, the file check here requires the stored text itself to appear in the XML,
 * through the Fichero member that writes into the fixture's temporary folder.
 */
#include "TextoHostil.h"

#include "../forms/wine/BaseFormVino.h"

#include "export/GeneraExistencias.h"
#include "export/GeneraProduccion.h"
#include "forms/wine/frmBodega.h"
#include "forms/wine/frmDeclaracionExistencias.h"
#include "forms/wine/frmDeclaracionProduccion.h"
#include "forms/wine/frmDetalleProducto.h"
#include "forms/wine/frmJustificantes.h"
#include "forms/wine/frmPropietario.h"
#include "reports/vino/DocumentosVino.h"
#include "forms/register/cRejillaEditable.h"
#include "platform/ui/testing/ModalDriver.h"

#include <QPlainTextEdit>
#include <QPushButton>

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
        // Switching to the first tab and back to the second shows the stored entry afresh.
        return [f] {
            auto* tabs = f->findChild<QTabWidget*>(QStringLiteral("vsIndexTab1"));
            tabs->setCurrentIndex(0);
            tabs->setCurrentIndex(1);
        };
    }
    // The text is passed on, so the file must hold it as one whole character run; an empty text
    // checks only the XML declaration and well-formedness.
    QString Fichero(const std::function<QString(const QString&)>& generar, const QString& texto) {
        return hostil::Fichero(generar, salida.path(), texto);
    }
    // The nine road parts of an address, all shown trimmed.
    static std::vector<Campo> Domicilio() {
        std::vector<Campo> r;
        for (const char* c : {"TX_NVIAC", "TX_NUMER", "TX_CNUMER", "TX_KMT", "TX_BLOQ", "TX_PORT", "TX_ESCA", "TX_PLAN", "TX_PUER"})
            r.push_back({c, kRegla});
        return r;
    }
    // One folder for each test, and every file a test writes goes into it.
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
                 // The file is checked first, and the printed stock declaration only when the file
                 // check passed.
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
        // Without the variable only TX_LUGAR writes and prints, and the other two boxes get an
        // empty std::function.
        const std::vector<Campo> campos = {{"TX_LUGAR", kRegla, 0, salidas},
                                           {"TX_DENOMORIGEN", kRegla, 0, largo ? salidas : decltype(salidas){}},
                                           {"TX_REGISTRO", kRegla, 0, largo ? salidas : decltype(salidas){}}};
        hostil::Recorrer("frmDeclaracionProduccion", &f, campos, *cx, fake.fake(), Mostrar(&f));
    }
    {
        frmJustificantes f;
        f.show();
        // The receipt form is checked on paper only, with no file written.
        auto impreso = [](const QString& t) { return Impreso(DocumentoJustificante(1), t); };
        const std::vector<Campo> campos = {{"TX_LUGAR", kRegla, 0, impreso}};
        hostil::Recorrer("frmJustificantes", &f, campos, *cx, fake.fake(), Mostrar(&f));
    }
}

} // namespace

namespace {

// The remarks typed into a stock line's detail dialog reach the declaration's grid, are saved,
// read back, written to its file and printed, or the dialog refuses them and stays open.
TEST_F(TextoHostilVino, StockProductDialog) {
    frmDeclaracionExistencias f;
    f.show();
    const auto mostrar = Mostrar(&f);
    // Shows the stored declaration once, so its grid is filled before a product line is looked
    // for.
    mostrar();
    cRejillaEditable* grid = f.RejillaDetalle(QStringLiteral("grdProdExt"));
    ASSERT_NE(grid, nullptr);
    constexpr int kObservaciones = 5;
    int fila = 0;
    // Takes the first grid row from 1 whose first column is not blank; fila stays 0 if there is
    // none, and the assert then stops the test.
    for (int i = 1; i < grid->Rows() && !fila; ++i)
        if (!grid->TextMatrix(i, 0).trimmed().isEmpty()) fila = i;
    ASSERT_GT(fila, 0) << "the stored declaration has no product line";
    QAction* guardar = f.findChild<QAction*>(QStringLiteral("ID_Guardar"));
    hostil::Cuenta c;
    c.campos = 1;
    for (const hostil::Texto& texto : hostil::Textos()) {
        ++c.intentos;
        mostrar();
        const QString antes = grid->TextMatrix(fila, kObservaciones);
        QString guardado, mal;
        QStringList mensajes;
        // Whether the dialog was still open after accept, read inside the modal callback while the
        // dialog exists.
        bool abierto = false;
        fake->clearRecords();
        {
            // The driver lives for this block only and handles the modal window the double-click
            // opens; windows that are not frmDetalleProducto are passed over.
            ui::ModalDriver driver;
            driver.expect(
                [&](QWidget* w) {
                    auto* d = qobject_cast<frmDetalleProducto*>(w);
                    if (!d) return;
                    guardado = hostil::Tecleado(d->txtObservaciones, texto.valor);
                    d->btnAceptar->click();
                    mensajes = fake->programMessages();
                    abierto = d->isVisible();
                    // A dialog left open by a refusal is closed with its exit button, so the modal
                    // loop returns to the test.
                    if (abierto) d->btnSalir->click();
                },
                ui::ModalDriver::Finish::Leave);
            // The model row is one less than the grid row, so fila - 1 addresses the chosen
            // product line.
            emit f.grdProdExt->doubleClicked(f.grdProdExt->model()->index(fila - 1, 0));
            if (driver.failed()) mal = "the dialog did not open: " + QString::fromStdString(driver.failureText());
        }
        if (!mal.isEmpty()) {
            // Judged below.
        } else if (hostil::DebeRechazarse(guardado, f.findChild<QPlainTextEdit*>())) {
            ++c.rechazados;
            if (mensajes.size() != 1 || !mensajes[0].startsWith("El campo \"") || mensajes[0].contains("txtObservaciones"))
                mal = "unclear refusal: " + mensajes.join(" / ");
            else if (!abierto) mal = "refused, yet the dialog closed";
            else if (grid->TextMatrix(fila, kObservaciones) != antes) mal = "refused, yet the grid changed";
        } else if (!mensajes.isEmpty() || abierto) {
            // For a text that should pass, a message or a dialog still open both count as a wrong
            // refusal.
            ++c.rechazados;
            mal = "refused: " + mensajes.join(" / ");
        } else {
            ++c.guardados;
            guardar->trigger();
            // Program messages and message boxes together decide whether the save went through.
            mensajes = fake->programMessages() + fake->texts(ui::FakeUserInteraction::Kind::Message);
            mostrar();
            const QString leido = grid->TextMatrix(fila, kObservaciones);
            // Trimmed, as the form shows it; the file and the print must also hold this trimmed
            // text.
            const QString esperado = hostil::Esperado(guardado, kRegla);
            // After a clean read-back, the if-initialiser writes the file first, and the print is
            // checked only when the file check returned nothing.
            if (!mensajes.isEmpty()) mal = "the declaration did not save: " + mensajes.join(" / ");
            else if (leido != esperado)
                mal = QStringLiteral("read back as «%1», typed «%2»").arg(leido.left(60), guardado.left(60));
            else if (mal = Fichero([](const QString& c) { return GenerarFicheroExistencias(1, c); }, esperado); mal.isEmpty())
                mal = Impreso(DocumentoExistencias(1), esperado);
        }
        if (!mal.isEmpty()) {
            ++c.malos;
            ADD_FAILURE() << "frmDetalleProducto.txtObservaciones [" << texto.nombre << "]: " << mal.toStdString();
        }
    }
    hostil::Sumar(c);
}

} // namespace
