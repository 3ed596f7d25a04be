#include "app/shell/Main.h"

#include "app/BaseDatos.h"
#include "common/FormulariosCargados.h"
#include "app/Globales.h"
#include "common/MostrarMensaje.h"
#include "app/shell/InstanciaUnica.h"
#include "app/shell/mdiPrincipal.h"
#include "data/Configuracion.h"
#include "platform/db/ErrorPrograma.h"
#include "platform/ui/UserInteraction.h"
#include "upgrade/cMigracion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>

#include <new>

namespace {

constexpr long kObjetoDescargado = 364;

FuentePantalla& fuentePantalla() {
    static FuentePantalla fuente;
    return fuente;
}

// The screen's full size, as the check has always measured it (not the area left by panels).
QRect TamanoPantalla() {
    if (fuentePantalla()) return fuentePantalla()();
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    return pantalla ? pantalla->geometry() : QRect();
}

void MostrarFallo(long numero, const QString& descripcion) {
    MostrarMensaje(QStringLiteral("Fallo número: ") + QString::number(numero) + QStringLiteral(", ") + descripcion);
}

int& estadoSalida() {
    static int estado = 0;
    return estado;
}

} // namespace

int EstadoSalidaInicio() { return estadoSalida(); }

bool PantallaSuficiente(const QRect& pantalla) { return pantalla.width() >= 800 && pantalla.height() >= 600; }

FuentePantalla EstablecerFuentePantalla(FuentePantalla fuente) {
    FuentePantalla anterior = std::move(fuentePantalla());
    fuentePantalla() = std::move(fuente);
    return anterior;
}

void BorrarFicheroBloqueo() {
    const QDir dir(DirectorioAplicacion());
    // Only that exact name: "Vorn.mdb-journal" and the like belong to the engine.
    for (const QString& nombre : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (nombre.compare(QStringLiteral("Vorn.ldb"), Qt::CaseInsensitive) == 0) QFile::remove(dir.filePath(nombre));
}

void TerminarAplicacion() {
    CerrarBaseDatos();
    DescargarFormularios();
    // Before the event loop has started there is nothing to stop: the program ends when Main
    // returns without a window. Asking to quit then would end the first loop that ever runs.
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}

namespace {

// The guide's folder: in the application folder, else beside the program (where the package
// installs it); empty when neither holds one.
QString CarpetaGuia() {
    for (const QString& dir : {DirectorioAplicacion(), QCoreApplication::applicationDirPath()}) {
        const QString guia = RutaFichero(dir, QStringLiteral("ayuda"));
        if (!dir.isEmpty() && QFileInfo::exists(RutaFichero(guia, QStringLiteral("index.html")))) return guia;
    }
    return {};
}

} // namespace

void MostrarAyuda() { MostrarAyuda(QString()); }

void MostrarAyuda(const QString& vista) {
    const QString dir = DirectorioAplicacion();
    // The compiled help when the desktop can open it; otherwise the guide, or the single page.
    const QString compilada = RutaFichero(dir, QStringLiteral("Vorn.chm"));
    if (QFileInfo::exists(compilada) && ui::interaction().openWithAssociatedProgram(compilada)) return;
    if (const QString guia = CarpetaGuia(); !guia.isEmpty()) {
        // The page that leads to the view's own place in the guide, else its window's chapter
        // ("frmDeclaracion-2-3", then "frmDeclaracion-2", then "frmDeclaracion").
        QString nombre = vista;
        while (!nombre.isEmpty()) {
            const QString pagina = RutaFichero(RutaFichero(guia, QStringLiteral("ir")), nombre + QStringLiteral(".html"));
            if (QFileInfo::exists(pagina) && ui::interaction().openWithAssociatedProgram(pagina)) return;
            const int corte = nombre.lastIndexOf(QLatin1Char('-'));
            nombre = corte > 0 ? nombre.left(corte) : QString();
        }
        if (ui::interaction().openWithAssociatedProgram(RutaFichero(guia, QStringLiteral("index.html")))) return;
    }
    const QString pagina = RutaFichero(dir, QStringLiteral("Vorn.html"));
    if (ui::interaction().openWithAssociatedProgram(pagina)) return;
    MostrarMensaje(QStringLiteral("No se ha podido abrir la ayuda del programa (") + QDir::toNativeSeparators(pagina) +
                   QStringLiteral(")."));
}

void Main() {
    BorrarFicheroBloqueo();
    gMostrarPrincipal = true;
    // Every way out below but the second copy's and the main window's is a failure.
    estadoSalida() = 1;
    try {
        if (!PantallaSuficiente(TamanoPantalla())) {
            MostrarMensaje(QStringLiteral("La resolución mínima de la pantalla debe ser 800 x 600 pixels"));
            return;
        }
        // Files are handled through Qt's own file classes: there is no file-system object to create.
        if (!InstanciaUnica::Adquirir(DirectorioAplicacion())) {
            estadoSalida() = 0;
            TerminarAplicacion();
            return;
        }
        // The upgrade opens the working file: its password must be known first.
        if (!ComprobarClaveInicio()) return;
        {
            cMigracion migracion(DirectorioAplicacion());
            if (migracion.ActualizacionPendiente()) DescartarConexionInicio();
            if (!migracion.EjecutarMigracion()) return;
        }
        AbrirBaseDatos();
        if (gMostrarPrincipal && gBD) {
            CopiaAutomaticaInicio();
            estadoSalida() = 0;
            auto* principal = new mdiPrincipal();
            principal->setAttribute(Qt::WA_DeleteOnClose);
            principal->showMaximized();
        }
    } catch (const ErrorPrograma& e) {
        if (e.numero == kObjetoDescargado) return;
        MostrarFallo(e.numero, e.descripcion);
    } catch (const std::bad_alloc&) {
        MostrarFallo(7, QStringLiteral("Memoria insuficiente"));
    } catch (const std::exception& e) {
        MostrarFallo(51, QStringLiteral("Error interno: ") + QString::fromLocal8Bit(e.what()));
    }
}
