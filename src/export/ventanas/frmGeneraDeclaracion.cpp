#include "export/ventanas/frmGeneraDeclaracion.h"

#include "data/cClaseDatosDAO.h"
#include "data/cDataComun.h"
#include "export/GeneraDeclaracion.h"
#include "reports/report756.h"

frmGeneraDeclaracion::frmGeneraDeclaracion(QWidget* parent)
    : cFormularioFichero({.objeto = QStringLiteral("frmGeneraDeclaracion"),
                          .llamador = QStringLiteral("GeneraDeclaracion"),
                          .titulo = QStringLiteral("Generación de fichero de declaración"),
                          .etiqueta = QStringLiteral("Seleccione la Declaración."),
                          .sinSeleccion = QStringLiteral("Debe seleccionar una entrada de declaración"),
                          .pasos = 21},
                         parent) {}

void frmGeneraDeclaracion::Abrir(QWidget* parent) {
    frmGeneraDeclaracion ventana(parent);
    AbrirTrasDelegacion(ventana, parent);
}

QStringList frmGeneraDeclaracion::Entradas() {
    return Items(gDatos->Conexion().storedQuery(QStringLiteral("Consulta Declaracion")), QStringLiteral("ci_expediente"),
                 QStringLiteral("t_nombre"));
}

QString frmGeneraDeclaracion::NombreFichero(double clave) { return NombreFicheroDeclaracion(clave); }

void frmGeneraDeclaracion::Generar(double clave, const QString& carpeta, const AvisoAvance& avance) {
    GenerarFicheroDeclaracion(clave, carpeta, avance);
}

void frmGeneraDeclaracion::Terminar(double clave) {
    ci_expediente = clave;
    // The place and date chosen for this run belong to the file just written; the dialog could not
    // know it when it opened.
    gDataComun->ModificarLugarFecha(ciudad, mes, ExpedienteDelLlamador(Llamador()));

    Avanzar();
    auto informe = std::make_shared<report756>();
    informe->ci_expediente = ClaveEntera(clave);
    Firmar(*informe);
    // No office on this path: the form is a draft that cannot be printed.
    FijarProgreso(20);
    MostrarInforme(informe, QStringLiteral("Declaración de una inscripción en el Tesmora de Valdorien"), true);
}
