#include "app/shell/ComandosPrograma.h"

#include "app/ComandosMenu.h"
#include "app/frmAcercaDe.h"
#include "app/shell/Main.h"
#include "app/shell/mdiPrincipal.h"
#include "export/ventanas/frmGeneraAnual.h"
#include "export/ventanas/frmGeneraComunicacion.h"
#include "export/ventanas/frmGeneraDeclaracion.h"
#include "forms/register/frmAnual.h"
#include "forms/register/frmComunicaciones.h"
#include "forms/register/frmDeclaracion.h"
#include "forms/register/frmInscripcion.h"
#include "forms/wine/frmBodega.h"
#include "forms/wine/frmPropietario.h"
#include "upgrade/frmImportacion.h"

namespace {

QString Asignar(const char* miembro, const QString& valor) { return QString::fromUtf8(miembro) + " = " + valor; }

// Opening a form is the form's name; a file command goes through the provincial office first.
QStringList PorDelegacion(const char* llamador, const char* formulario) {
    return {Asignar("frmDelegacion.formularioLLamador", QString::fromUtf8(llamador)), "frmDelegacion",
            QString::fromUtf8(formulario)};
}

QStringList Propietarios(int tipo) {
    return {Asignar("frmPropietario.TipoFormulario", QString::number(tipo)), "frmPropietario"};
}

} // namespace

void RegistrarComandosPrograma() {
    ComandosMenu::Registrar("ID_Salir", [] {
        if (mdiPrincipal* principal = mdiPrincipal::actual()) principal->close();
    });
    ComandosMenu::Registrar("ID_Contenido", [] { MostrarAyuda(); });

    // Each library of forms replaces its entries below with the real command when it is built.
    ComandosMenu::RegistrarPendiente("ID_Comunicacion", {"frmComunicaciones"});
    ComandosMenu::Registrar("ID_Comunicacion", [] { frmComunicaciones::Abrir(mdiPrincipal::actual()); });
    ComandosMenu::Registrar("ID_Inscripcion", [] { frmInscripcion::Abrir(mdiPrincipal::actual()); });
    ComandosMenu::RegistrarPendiente("ID_DeclaracionAnual", {"frmAnual"});
    ComandosMenu::Registrar("ID_DeclaracionAnual", [] { frmAnual::Abrir(mdiPrincipal::actual()); });
    ComandosMenu::RegistrarPendiente("ID_Declaracion", {"frmDeclaracion"});
    ComandosMenu::Registrar("ID_Declaracion", [] { frmDeclaracion::Abrir(mdiPrincipal::actual()); });
    ComandosMenu::RegistrarPendiente("ID_DeclaraciónAnual", PorDelegacion("GeneraAnual", "frmGeneraAnual"));
    ComandosMenu::RegistrarPendiente("ID_FicheroDeclaracion", PorDelegacion("GeneraDeclaracion", "frmGeneraDeclaracion"));
    ComandosMenu::RegistrarPendiente("ID_FicheroComunicacion",
                                     PorDelegacion("GeneraComunicacion", "frmGeneraComunicacion"));
    ComandosMenu::Registrar("ID_Importardatosmaestros", [] { frmImportacion::Abrir(mdiPrincipal::actual()); });
    ComandosMenu::Registrar("ID_Acercade", [] { frmAcercaDe::Abrir(mdiPrincipal::actual()); });
    ComandosMenu::RegistrarPendiente("ID_Bodegas", {"frmBodega"});
    ComandosMenu::RegistrarPendiente("ID_Bodegas_Pro", {"frmBodega"});
    ComandosMenu::RegistrarPendiente("ID_Propietarios_Productores", Propietarios(4));
    ComandosMenu::RegistrarPendiente("ID_Propietarios_Almacenistas", Propietarios(3));
    ComandosMenu::RegistrarPendiente("ID_Productores", Propietarios(2));
    ComandosMenu::RegistrarPendiente("ID_Proveedores", Propietarios(1));
    ComandosMenu::RegistrarPendiente("ID_Declaraciones", {"frmDeclaracionExistencias"});
    ComandosMenu::RegistrarPendiente("ID_FicheroExistencias", {"frmGeneraExistencias"});
    ComandosMenu::RegistrarPendiente("ID_Declaracion_Pro", {"frmDeclaracionProduccion"});
    ComandosMenu::RegistrarPendiente("ID_justificante",
                                     {"frmJustificantes.setTipoJustificanteMostrar(2)",
                                      "frmJustificantes.VisualizarDiponibles(False)", "frmJustificantes.setCampana(0)",
                                      "frmJustificantes.setFiltroJustificante(\"\")", "frmJustificantes"});
    ComandosMenu::RegistrarPendiente("ID_FicheroProduccion", {"frmGeneraProduccion"});

    // The wine-sector forms built so far.
    ComandosMenu::Registrar("ID_Bodegas", [] { frmBodega::Abrir(mdiPrincipal::actual()); });
    ComandosMenu::Registrar("ID_Bodegas_Pro", [] { frmBodega::Abrir(mdiPrincipal::actual()); });
    ComandosMenu::Registrar("ID_Propietarios_Productores", [] { frmPropietario::Abrir(4, mdiPrincipal::actual()); });
    ComandosMenu::Registrar("ID_Propietarios_Almacenistas", [] { frmPropietario::Abrir(3, mdiPrincipal::actual()); });
    ComandosMenu::Registrar("ID_Productores", [] { frmPropietario::Abrir(2, mdiPrincipal::actual()); });
    ComandosMenu::Registrar("ID_Proveedores", [] { frmPropietario::Abrir(1, mdiPrincipal::actual()); });

    // The register's submission files: the provincial office, then the file window.
    ComandosMenu::Registrar("ID_FicheroDeclaracion", [] { frmGeneraDeclaracion::Abrir(mdiPrincipal::actual()); });
    ComandosMenu::Registrar("ID_FicheroComunicacion", [] { frmGeneraComunicacion::Abrir(mdiPrincipal::actual()); });
    ComandosMenu::Registrar("ID_DeclaraciónAnual", [] { frmGeneraAnual::Abrir(mdiPrincipal::actual()); });
}
