/*
 * Binds each menu key to a lambda in ComandosMenu. Most lambdas open a form and pass
 * mdiPrincipal::actual() as its parent; that window is looked up each time the command runs, not
 * when it is registered. The copy and restore commands call their menu functions with no window at
 * all.
 */
#include "app/shell/ComandosPrograma.h"

#include "app/ComandosMenu.h"
#include "app/clave/frmClaveBaseDatos.h"
#include "app/frmAcercaDe.h"
#include "app/shell/Main.h"
#include "app/shell/mdiPrincipal.h"
#include "export/ventanas/cFormularioFicheroVino.h"
#include "export/ventanas/frmGeneraAnual.h"
#include "export/ventanas/frmGeneraComunicacion.h"
#include "export/ventanas/frmGeneraDeclaracion.h"
#include "forms/register/frmAnual.h"
#include "forms/register/frmComunicaciones.h"
#include "forms/register/frmDeclaracion.h"
#include "forms/register/frmInscripcion.h"
#include "forms/wine/frmBodega.h"
#include "forms/wine/frmDeclaracionExistencias.h"
#include "forms/wine/frmDeclaracionProduccion.h"
#include "forms/wine/frmJustificantes.h"
#include "forms/wine/frmPropietario.h"
#include "upgrade/frmImportacion.h"

void RegistrarComandosPrograma() {
    // Closes the main window when there is one; otherwise does nothing.
    ComandosMenu::Registrar("ID_Salir", [] {
        if (mdiPrincipal* principal = mdiPrincipal::actual()) principal->close();
    });
    // Opens the guide without naming a view.
    ComandosMenu::Registrar("ID_Contenido", [] { MostrarAyuda(); });

    // Register forms.
    ComandosMenu::Registrar("ID_Inscripcion", [] { frmInscripcion::Abrir(mdiPrincipal::actual()); });
    ComandosMenu::Registrar("ID_Declaracion", [] { frmDeclaracion::Abrir(mdiPrincipal::actual()); });
    ComandosMenu::Registrar("ID_Comunicacion", [] { frmComunicaciones::Abrir(mdiPrincipal::actual()); });
    ComandosMenu::Registrar("ID_DeclaracionAnual", [] { frmAnual::Abrir(mdiPrincipal::actual()); });

    // The register's submission files: the provincial office, then the file window.
    ComandosMenu::Registrar("ID_FicheroDeclaracion", [] { frmGeneraDeclaracion::Abrir(mdiPrincipal::actual()); });
    ComandosMenu::Registrar("ID_FicheroComunicacion", [] { frmGeneraComunicacion::Abrir(mdiPrincipal::actual()); });
    // The accented key "ID_DeclaraciónAnual" is a separate key from "ID_DeclaracionAnual", which
    // opens frmAnual; this one opens the annual file window.
    ComandosMenu::Registrar("ID_DeclaraciónAnual", [] { frmGeneraAnual::Abrir(mdiPrincipal::actual()); });

    ComandosMenu::Registrar("ID_Importardatosmaestros", [] { frmImportacion::Abrir(mdiPrincipal::actual()); });
    ComandosMenu::Registrar("ID_ClaveBaseDatos", [] { frmClaveBaseDatos::Abrir(mdiPrincipal::actual()); });
    ComandosMenu::Registrar("ID_CopiaSeguridad", [] { HacerCopiaSeguridadMenu(); });
    ComandosMenu::Registrar("ID_RestaurarCopia", [] { RestaurarCopiaMenu(); });
    ComandosMenu::Registrar("ID_Acercade", [] { frmAcercaDe::Abrir(mdiPrincipal::actual()); });

    // The wine-sector forms built so far.
    ComandosMenu::Registrar("ID_Bodegas", [] { frmBodega::Abrir(mdiPrincipal::actual()); });
    // Both bodega keys open the same form.
    ComandosMenu::Registrar("ID_Bodegas_Pro", [] { frmBodega::Abrir(mdiPrincipal::actual()); });
    // The four owner and supplier keys open the same frmPropietario form, each passing a different
    // number (4, 3, 2 or 1).
    ComandosMenu::Registrar("ID_Propietarios_Productores", [] { frmPropietario::Abrir(4, mdiPrincipal::actual()); });
    ComandosMenu::Registrar("ID_Propietarios_Almacenistas", [] { frmPropietario::Abrir(3, mdiPrincipal::actual()); });
    ComandosMenu::Registrar("ID_Productores", [] { frmPropietario::Abrir(2, mdiPrincipal::actual()); });
    ComandosMenu::Registrar("ID_Proveedores", [] { frmPropietario::Abrir(1, mdiPrincipal::actual()); });
    ComandosMenu::Registrar("ID_Declaraciones", [] { frmDeclaracionExistencias::Abrir(mdiPrincipal::actual()); });
    ComandosMenu::Registrar("ID_justificante", [] { frmJustificantes::Abrir(mdiPrincipal::actual()); });
    // The Anexo III lines choose their receipts from the receipts list.
    ComandosMenu::Registrar("ID_Declaracion_Pro",
                            [] { frmDeclaracionProduccion::Abrir(mdiPrincipal::actual(), &frmJustificantes::Elegir); });
    // The stock and production file windows come from the same class through two separate entry
    // points.
    ComandosMenu::Registrar("ID_FicheroExistencias",
                            [] { cFormularioFicheroVino::AbrirExistencias(mdiPrincipal::actual()); });
    ComandosMenu::Registrar("ID_FicheroProduccion",
                            [] { cFormularioFicheroVino::AbrirProduccion(mdiPrincipal::actual()); });
}
