/*
 * Drives the shared submission-file dialog. The constructor sets up the window from Textos, and
 * Cargar fills the sorted list from the subclass's Entradas. The accept button runs a fixed
 * sequence: signature check, key, EntradaElegida, NombreFichero, Confirmar, save dialog, Generar
 * with progress, then Terminar. The sequence stops at the first error. Keys are parsed as doubles
 * from the text before ".-." and narrowed by ClaveEntera for routines taking 32-bit keys.
 * AbrirTrasDelegacion runs the provincial-office dialog before showing the window.
 */
#include "export/ventanas/cFormularioFichero.h"

#include "ui_cFormularioFichero.h"

#include "app/frmDelegacion.h"
#include "app/frmVistaPrevia.h"
#include "common/FormulariosCargados.h"
#include "common/FuncionesFormularios.h"
#include "common/MostrarMensaje.h"
#include "common/RegistroError.h"
#include "platform/db/ErrorPrograma.h"
#include "platform/report/Report.h"
#include "platform/ui/UserInteraction.h"

#include <QApplication>
#include <QDir>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Sits between key and name in every item. ClaveSeleccionada splits on its first occurrence.
const QString kSeparador = QStringLiteral(".-.");

} // namespace

void MostrarErrorFichero(const QString& descripcion) {
    ui::interaction().message(QStringLiteral("Error: ") + descripcion, QStringLiteral("Tesmora"),
                              ui::Icon::Information);
}

// The caller name is registered only when the window has one; windows without one skip the office
// dialog.
cFormularioFichero::cFormularioFichero(const Textos& textos, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::cFormularioFichero>()), llamador_(textos.llamador),
      sinSeleccion_(textos.sinSeleccion), pasos_(textos.pasos) {
    ui_->setupUi(this);
    setObjectName(textos.objeto);
    setWindowTitle(textos.titulo);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui_->Label1->setText(textos.etiqueta);
    // Range 0..pasos. The bar stays hidden until a run starts.
    ui_->ProgressBar1->setRange(0, pasos_);
    ui_->ProgressBar1->setValue(0);
    ui_->ProgressBar1->setVisible(false);
    if (!llamador_.isEmpty()) RegistrarLlamador(llamador_);
    RegistrarFormulario(this);
    connect(ui_->SSCommand1, &QPushButton::clicked, this, [this] { SSCommand1_Click(); });
    connect(ui_->SSCommand2, &QPushButton::clicked, this, [this] { reject(); });
}

cFormularioFichero::~cFormularioFichero() = default;

void cFormularioFichero::Cargar() {
    ui_->Combo2->clear();
    try {
        QStringList items = Entradas();
        // Stable and case-insensitive: items equal apart from case keep Entradas' order. The sort
        // is textual, so "10.-." comes before "9.-.".
        std::stable_sort(items.begin(), items.end(), [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        ui_->Combo2->addItems(items);
    } catch (const ErrorPrograma& e) {
        RegistrarError(objectName(), QStringLiteral("Form_Load"), e.descripcion);
        MostrarErrorFichero(e.descripcion);
    }
    // Nothing is preselected, so ClaveSeleccionada returns false until the user picks an entry.
    ui_->Combo2->setCurrentIndex(-1);
}

int cFormularioFichero::Mostrar() {
    Cargar();
    return exec();
}

QStringList cFormularioFichero::Items(db::Recordset filas, const QString& clave, const QString& nombre) {
    QStringList items;
    // Moves the recordset to its first row before reading, then adds one item per row until EOF.
    for (filas.MoveFirst(); !filas.isEOF(); filas.MoveNext()) items << filas[clave].str() + kSeparador + filas[nombre].str();
    return items;
}

bool cFormularioFichero::Confirmar(double) { return true; }

void cFormularioFichero::NombrarEtiqueta(const QString& nombre) { ui_->Label1->setObjectName(nombre); }

void cFormularioFichero::EntradaElegida(double) {}

// Example: "42.-.Bodega 3" gives 42.0. Text without a separator is parsed whole. Non-numeric,
// infinite or NaN text raises error 13 instead of returning false.
bool cFormularioFichero::ClaveSeleccionada(double& clave) const {
    if (ui_->Combo2->currentIndex() < 0) return false;
    const QString texto = ui_->Combo2->currentText();
    const qsizetype fin = texto.indexOf(kSeparador);
    bool ok = false;
    clave = texto.left(fin < 0 ? texto.size() : fin).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(clave))
        throw ErrorPrograma(13, objectName(), QStringLiteral("No se reconoce el número de la entrada «%1».").arg(texto));
    return true;
}

int32_t cFormularioFichero::ClaveEntera(double clave) const {
    // 42.0 becomes 42. Values such as 42.5, 0, negatives or anything above 2147483647 raise error
    // 6 before the cast could overflow.
    if (clave != std::floor(clave) || clave < 1 || clave > std::numeric_limits<int32_t>::max())
        throw ErrorPrograma(6, objectName(), QStringLiteral("El número de entrada %1 no es válido.").arg(clave, 0, 'f', 0));
    return static_cast<int32_t>(clave);
}

void cFormularioFichero::Avanzar() { FijarProgreso(ui_->ProgressBar1->value() + 1); }

void cFormularioFichero::FijarProgreso(int valor) {
    // Clamped, so calls to Avanzar beyond pasos leave the bar full instead of overrunning it.
    ui_->ProgressBar1->setValue(std::clamp(valor, 0, pasos_));
    // Long runs let the window repaint between steps.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void cFormularioFichero::MostrarInforme(const std::shared_ptr<report::Report>& informe, const QString& titulo,
                                        bool imprimible) {
    frmVistaPrevia vista(this);
    vista.oInforme = informe;
    vista.setWindowTitle(titulo);
    if (!imprimible) vista.DeshabilitarImpresion();
    vista.RunReport();
    QApplication::processEvents();
    vista.exec();
}

void cFormularioFichero::SSCommand1_Click() {
    // A window with a caller name needs bImprimir set by an accepted office dialog.
    if (!llamador_.isEmpty() && !bImprimir) {
        MostrarMensaje(QStringLiteral("No ha elegido lugar y fecha de firma, no se puede continuar."));
        return;
    }
    double clave = 0;
    QString nombre;
    // Errors before the save dialog are logged and shown, and the window stays open.
    try {
        if (!ClaveSeleccionada(clave)) {
            MostrarMensaje(sinSeleccion_);
            return;
        }
        EntradaElegida(clave);
        nombre = NombreFichero(clave);
        if (!Confirmar(clave)) return;
    } catch (const ErrorPrograma& e) {
        RegistrarError(objectName(), QStringLiteral("SSCommand1_Click"), e.descripcion);
        MostrarErrorFichero(e.descripcion);
        return;
    }
    // Cancelling the save dialog leaves the window open with nothing written.
    if (!DialogoGuardarXML(nombre)) return;

    // The dialog made the chosen folder the current one.
    const QString carpeta = QDir::currentPath();
    // Disabled while the run lasts, so a second click cannot start another one.
    ui_->SSCommand1->setEnabled(false);
    ui_->ProgressBar1->setValue(0);
    ui_->ProgressBar1->setVisible(true);
    bool escrito = false;
    try {
        Generar(clave, carpeta, [this] { Avanzar(); });
        escrito = true;
    } catch (const ErrorPrograma& e) {
        // The routines word the whole message; nothing was written.
        RegistrarError(objectName(), QStringLiteral("SSCommand1_Click"), e.descripcion);
        ui::interaction().message(e.descripcion, QStringLiteral("Tesmora"), ui::Icon::Information);
    }
    // Terminar runs only after a written file. Its failure is shown, but the file stays and the
    // window still closes.
    if (escrito) {
        try {
            Terminar(clave);
        } catch (const ErrorPrograma& e) {
            RegistrarError(objectName(), QStringLiteral("SSCommand1_Click"), e.descripcion);
            MostrarErrorFichero(e.descripcion);
        } catch (const std::exception& e) {
            MostrarErrorFichero(QString::fromLocal8Bit(e.what()));
        }
    }
    ui_->SSCommand1->setEnabled(true);
    // Closes after success, or after a failure when the subclass does not keep the window open.
    // Otherwise the bar is hidden for another try.
    if (escrito || !SigueAbiertaTrasFallo()) {
        accept();
        return;
    }
    ui_->ProgressBar1->setVisible(false);
}

// Clearing bImprimir first means only an accepted office dialog can enable the run.
void cFormularioFichero::AbrirTrasDelegacion(cFormularioFichero& ventana, QWidget* padre) {
    if (!ComprobarBaseDatosAbierta()) return;
    // Nothing from an earlier choice may print or write: only an accepted dialog sets it again.
    ventana.bImprimir = false;
    try {
        frmDelegacion::Abrir(ventana.Llamador(), padre);
    } catch (const ErrorPrograma& e) {
        RegistrarError(QStringLiteral("frmDelegacion"), QStringLiteral("Form_Load"), e.descripcion);
        MostrarErrorFichero(e.descripcion);
        return;
    }
    // Shown even after a cancelled office dialog; SSCommand1_Click then refuses to run.
    ventana.Mostrar();
}
