/*
 * Window for the annual declaration's submission file, built on cFormularioFichero by overriding
 * its hooks. The constructor hands the base its captions and a step count of 5. Entradas lists
 * annual declarations by CI_EXPEDIENTE and T_NOMBRE, and Confirmar can stop a run. Generar writes
 * the file into the chosen folder, and Terminar shows report757 for the same key.
 */
#include "export/ventanas/frmGeneraAnual.h"

#include "data/cDataAnual.h"
#include "export/GeneraAnual.h"
#include "reports/report757.h"
#include "platform/ui/UserInteraction.h"

frmGeneraAnual::frmGeneraAnual(QWidget* parent)
    : cFormularioFichero({.objeto = QStringLiteral("frmGeneraAnual"),
                          .llamador = QStringLiteral("GeneraAnual"),
                          .titulo = QStringLiteral("Generación de fichero anual"),
                          .etiqueta = QStringLiteral("Nº entrada solicitud"),
                          .sinSeleccion = QStringLiteral("Debe seleccionar un número de entrada"),
                          .pasos = 5},
                         parent) {}

void frmGeneraAnual::Abrir(QWidget* parent) {
    // The window is a local, so it exists only until AbrirTrasDelegacion returns.
    frmGeneraAnual ventana(parent);
    AbrirTrasDelegacion(ventana, parent);
}

QStringList frmGeneraAnual::Entradas() {
    return Items(gDataAnual->ObtenerAnual(0), QStringLiteral("CI_EXPEDIENTE"),
                 QStringLiteral("T_NOMBRE"));
}

QString frmGeneraAnual::NombreFichero(double clave) { return NombreFicheroAnual(ClaveEntera(clave)); }

// There is no question when the declaration has products; otherwise only a Yes answer lets the run
// go on, and No returns false.
bool frmGeneraAnual::Confirmar(double clave) {
    if (AnualTieneProductos(ClaveEntera(clave))) return true;
    return ui::interaction().question(PreguntaAnualSinProductos(), QStringLiteral("Tesmora"), ui::Buttons::YesNo,
                                      ui::Icon::Question) == ui::Answer::Yes;
}

void frmGeneraAnual::Generar(double clave, const QString& carpeta, const AvisoAvance& avance) {
    GenerarFicheroAnual(ClaveEntera(clave), carpeta, avance);
}

void frmGeneraAnual::Terminar(double clave) {
    ci_expediente = clave;
    auto informe = std::make_shared<report757>();
    informe->ci_expediente = ClaveEntera(clave);
    Firmar(*informe);
    informe->provincia = strProvincia;
    // Shown from here, the form cannot be printed.
    MostrarInforme(informe, QStringLiteral("Declaración Anual en el Tesmora de Valdorien"), false);
}
