/*
 * Each main-window wine command key is run through the menu dispatcher after the program's
 * commands are registered. A modal driver expects exactly one window per command and rejects it at
 * once, so only the window's object name and title are checked, and no form is filled in.
 */
#include "BaseFormVino.h"

#include "app/ComandosMenu.h"
#include "app/shell/ComandosPrograma.h"
#include "platform/ui/testing/ModalDriver.h"

using ui::ModalDriver;

namespace {

using ComandosTest = FormVinoTest;

TEST_F(ComandosTest, MainWindowCommandsOpenTheWineFormsOfTheirKind) {
    RegistrarComandosPrograma();
    const struct {
        const char* clave;
        const char* formulario;
        const char* titulo;
    } casos[] = {
        {"ID_Proveedores", "frmPropietario", "Proveedores"},
        {"ID_Productores", "frmPropietario", "Productores"},
        {"ID_Propietarios_Almacenistas", "frmPropietario", "Propietarios Almacenistas"},
        {"ID_Propietarios_Productores", "frmPropietario", "Propietarios Productores"},
        {"ID_Bodegas", "frmBodega", "Bodegas"},
        {"ID_Bodegas_Pro", "frmBodega", "Bodegas"},
        {"ID_justificante", "frmJustificantes", "Justificantes de Compra-Venta (Anexo IV)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.clave);
        ModalDriver driver;
        // An empty action: the window is closed by rejecting it as soon as it is shown.
        driver.expect({}, ModalDriver::Finish::Reject);
        EXPECT_TRUE(ComandosMenu::Ejecutar(c.clave));
        ASSERT_FALSE(driver.failed()) << driver.failureText();
        ASSERT_EQ(driver.seen().size(), 1u);
        EXPECT_EQ(driver.seen()[0].objectName, c.formulario);
        EXPECT_EQ(driver.seen()[0].windowTitle, c.titulo);
    }
}

} // namespace
