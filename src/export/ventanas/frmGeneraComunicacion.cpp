/*
 * Window for a communication's submission file on cFormularioFichero. The constructor passes its
 * captions and 5 steps, and Entradas lists communications by ID_COMUNICACION and TX_NOMBRE.
 * EntradaElegida keeps the picked key in Id_Comunicacion, Generar writes the file, and Terminar
 * shows report755_1A for that communication.
 */
#include "export/ventanas/frmGeneraComunicacion.h"

#include "data/cDataComunicaciones.h"
#include "export/GeneraComunicacion.h"
#include "reports/report755_1A.h"

frmGeneraComunicacion::frmGeneraComunicacion(QWidget* parent)
    : cFormularioFichero({.objeto = QStringLiteral("frmGeneraComunicacion"),
                          .llamador = QStringLiteral("GeneraComunicacion"),
                          .titulo = QStringLiteral("Generación de fichero de declaración"),
                          .etiqueta = QStringLiteral("Seleccione la Comunicación."),
                          .sinSeleccion = QStringLiteral("Debe seleccionar una entrada de declaración"),
                          .pasos = 5},
                         parent) {}

void frmGeneraComunicacion::Abrir(QWidget* parent) {
    // The window is a local, so it lives only until AbrirTrasDelegacion returns.
    frmGeneraComunicacion ventana(parent);
    AbrirTrasDelegacion(ventana, parent);
}

QStringList frmGeneraComunicacion::Entradas() {
    return Items(gDataComunicaciones->ObtenerComunicacion(false, 0), QStringLiteral("ID_COMUNICACION"),
                 QStringLiteral("TX_NOMBRE"));
}

// The key is stored as soon as an entry is chosen, before any file is written.
void frmGeneraComunicacion::EntradaElegida(double clave) { Id_Comunicacion = clave; }

QString frmGeneraComunicacion::NombreFichero(double clave) { return NombreFicheroComunicacion(ClaveEntera(clave)); }

void frmGeneraComunicacion::Generar(double clave, const QString& carpeta, const AvisoAvance& avance) {
    GenerarFicheroComunicacion(ClaveEntera(clave), carpeta, avance);
}

void frmGeneraComunicacion::Terminar(double clave) {
    auto informe = std::make_shared<report755_1A>();
    // The report takes the key as the double it arrived as, while the file name and the file
    // itself use ClaveEntera(clave).
    informe->Id_Comunicacion = clave;
    Firmar(*informe);
    informe->provincia = strProvincia;
    Avanzar();
    MostrarInforme(informe, QStringLiteral("Comunicación de una inscripción en el Tesmora de Valdorien"), true);
}
