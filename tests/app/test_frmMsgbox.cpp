/*
 * Tests the message window that MostrarMensaje opens. After InstalarInteraccion, MostrarMensaje
 * shows a modal frmMsgbox, and a ui::ModalDriver set up beforehand inspects and closes that window
 * from inside the modal loop. One test builds frmMsgbox directly to measure how its size follows
 * the text. Another installs the fake interaction to check that the message is only recorded. The
 * fixture clears the installed interaction after each test, so no test inherits one from another.
 */
#include "app/InstalarInteraccion.h"
#include "common/MostrarMensaje.h"
#include "app/frmMsgbox.h"
#include "platform/ui/testing/FakeUserInteraction.h"
#include "platform/ui/testing/GTestPrinters.h"
#include "platform/ui/testing/ModalDriver.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using ui::ModalDriver;

namespace {

class MensajeTest : public ::testing::Test {
protected:
    // Removes the interaction installed by InstalarInteraccion, so the next test starts from none.
    void TearDown() override { ui::setInteraction(nullptr); }
};

} // namespace

TEST_F(MensajeTest, MostrarMensajeShowsTheMessageWindowUntilAceptarIsPressed) {
    InstalarInteraccion();
    const QString texto = "La Ficha de Declaración no tiene productos, marcas o envases asociados";
    // Each field starts at the opposite of the value checked below, so if the step never runs
    // every check fails instead of passing on defaults.
    struct {
        QString mensaje, pie, boton;
        bool negrita = false, ajuste = false, maximizar = true, cerrar = false, fijo = false,
             centrado = false;
        qreal puntos = 0;
    } visto;
    ModalDriver driver;
    driver.expect(
        [&](QWidget* dialog) {
            const auto* mensaje = ModalDriver::find<QLabel>(dialog, "lblMensaje");
            visto.mensaje = mensaje->text();
            visto.negrita = mensaje->font().bold();
            visto.puntos = mensaje->font().pointSizeF();
            visto.ajuste = mensaje->wordWrap();
            visto.pie = ModalDriver::find<QLabel>(dialog, "lblPie")->text();
            visto.boton = ModalDriver::find<QPushButton>(dialog, "btnAceptar")->text();
            visto.maximizar = dialog->windowFlags().testFlag(Qt::WindowMaximizeButtonHint);
            visto.cerrar = dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint);
            // Equal minimum and maximum sizes mean the window cannot be resized.
            visto.fijo = dialog->minimumSize() == dialog->maximumSize();
            const QPoint desvio =
                dialog->frameGeometry().center() - dialog->screen()->availableGeometry().center();
            // Allows up to two pixels between the frame's centre and the available screen's
            // centre; an offset of (1, 1) has Manhattan length 2 and still counts as centred.
            visto.centrado = desvio.manhattanLength() <= 2;
            ModalDriver::click("btnAceptar")(dialog);
        },
        ModalDriver::Finish::Leave); // only the button may close it

    MostrarMensaje(texto);

    // The driver's failure text is shown first, then exactly one window must have been seen.
    EXPECT_FALSE(driver.failed()) << driver.failureText();
    ASSERT_EQ(driver.seen().size(), 1u);
    EXPECT_EQ(driver.seen()[0].className, "frmMsgbox");
    EXPECT_EQ(driver.seen()[0].windowTitle, "Tesmora.");
    EXPECT_EQ(visto.mensaje, texto);
    EXPECT_TRUE(visto.negrita);
    EXPECT_EQ(visto.puntos, 12.0);
    EXPECT_TRUE(visto.ajuste);
    EXPECT_EQ(visto.pie, "Tesmora.");
    EXPECT_EQ(visto.boton, "&Aceptar");
    EXPECT_FALSE(visto.maximizar);
    EXPECT_TRUE(visto.cerrar);
    EXPECT_TRUE(visto.fijo);
    EXPECT_TRUE(visto.centrado);
}

TEST_F(MensajeTest, EscapeAndTheCloseBoxCloseTheMessageWindow) {
    InstalarInteraccion();
    // Each entry pairs a trace name with the action that ends the window; each pass gets a fresh
    // driver, so each expects exactly one window.
    const std::pair<const char*, ModalDriver::Action> formas[] = {
        {"Escape", [](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); }},
        {"close box", [](QWidget* d) { d->close(); }},
    };
    for (const auto& [nombre, accion] : formas) {
        SCOPED_TRACE(nombre);
        ModalDriver driver;
        driver.expect(accion, ModalDriver::Finish::Leave);
        MostrarMensaje("Debe seleccionar alguna solicitud para imprimir");
        EXPECT_FALSE(driver.failed()) << driver.failureText();
        EXPECT_EQ(driver.seen().size(), 1u);
    }
}

// Long error texts (description, source and number on several lines) make the window taller,
// never wider, and never taller than the screen; markup in a text is shown as it is.
TEST_F(MensajeTest, TheWindowKeepsItsWidthAndGrowsToShowALongMessage) {
    // Built directly, without MostrarMensaje, so its size can be read after each EstablecerMensaje
    // call.
    frmMsgbox ventana;
    auto* mensaje = ventana.findChild<QLabel*>("lblMensaje");
    ASSERT_NE(mensaje, nullptr);
    const int alturaPantalla = ventana.screen()->availableGeometry().height();

    ventana.EstablecerMensaje("Correcto");
    const QSize corta = ventana.size();
    ventana.EstablecerMensaje(QString("Descripción: el fichero <b>no</b> existe.\n").repeated(10));
    const QSize larga = ventana.size();
    // Showing the window and handling pending events gives the label its laid-out width before
    // heightForWidth is asked how tall the text needs to be.
    ventana.show();
    QCoreApplication::processEvents();
    const int necesita = mensaje->heightForWidth(mensaje->width());
    const int tiene = mensaje->height();
    ventana.EstablecerMensaje(QString("Error al guardar registros.\n").repeated(200));
    const QSize enorme = ventana.size();

    EXPECT_EQ(larga.width(), corta.width());
    EXPECT_GT(larga.height(), corta.height());
    EXPECT_GE(tiene, necesita) << "the message label is cut off";
    // Two hundred lines are more than the screen holds, so the height stops at the available
    // screen height.
    EXPECT_EQ(enorme.height(), alturaPantalla);
    EXPECT_EQ(ventana.minimumSize(), ventana.maximumSize());
    EXPECT_EQ(mensaje->textFormat(), Qt::PlainText);
    EXPECT_EQ(mensaje->text(), QString("Error al guardar registros.\n").repeated(200));
}

TEST_F(MensajeTest, WithTheFakeInstalledMostrarMensajeIsRecordedAndNothingIsShown) {
    ui::ScopedFakeInteraction fake;
    ModalDriver driver; // no step: any window shown would be reported
    MostrarMensaje("No existen entradas para borrar");
    // Gives any queued window time to appear, so the driver can report it.
    QTest::qWait(20);
    EXPECT_FALSE(driver.failed()) << driver.failureText();
    EXPECT_EQ(fake->programMessages(), QStringList{"No existen entradas para borrar"});
}
