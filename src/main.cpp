#include "app/shell/Main.h"
#include "app/Globales.h"
#include "app/InstalarGanchosDatos.h"
#include "app/InstalarInteraccion.h"
#include "app/InstalarTraducciones.h"
#include "app/shell/FondoPrincipal.h"
#include "ordenes/Ordenes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QStringList>
#include <QTextStream>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

void nombrarAplicacion() {
    QCoreApplication::setApplicationName(QStringLiteral("Vorn"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tesmora"));
}

// What Qt says while it connects to the display, told only once it has connected: without a
// display its warnings and abort give way to one line of our own.
QStringList& mensajesConexion() {
    static QStringList mensajes;
    return mensajes;
}

void retenerMensajeConexion(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensaje) {
    if (tipo == QtFatalMsg) {
        std::fputs((TextoSinPantalla() + QLatin1Char('\n')).toUtf8().constData(), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    mensajesConexion() << qFormatLogMessage(tipo, contexto, mensaje);
}

// For start-up measurements: with VORN_SALIR_AL_MOSTRAR set, the program ends as soon as its
// main window has been painted once.
class SalirAlMostrar : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::Paint && qobject_cast<QMainWindow*>(objeto)) {
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
            qApp->removeEventFilter(this);
        }
        return false;
    }
};

int programaEscritorio(int& argc, char** argv, const QString& carpetaAplicacion) {
    const QtMessageHandler anterior = qInstallMessageHandler(retenerMensajeConexion);
    QApplication app(argc, argv);
    qInstallMessageHandler(anterior);
    for (const QString& m : std::as_const(mensajesConexion()))
        std::fputs((m + QLatin1Char('\n')).toUtf8().constData(), stderr);

    nombrarAplicacion();
    QApplication::setWindowIcon(IconoAplicacion());
    InstalarTraducciones();
    InstalarInteraccion();
    InstalarGanchosDatos();
    EstablecerDirectorioAplicacion(carpetaAplicacion);
    SalirAlMostrar salir;
    if (qEnvironmentVariableIsSet("VORN_SALIR_AL_MOSTRAR")) app.installEventFilter(&salir);

    Main();

    // The program runs while a window is open.
    const QWidgetList ventanas = QApplication::topLevelWidgets();
    if (std::none_of(ventanas.begin(), ventanas.end(), [](const QWidget* w) { return w->isVisible(); }))
        return EstadoSalidaInicio();
    return QApplication::exec();
}

// A command's standard error carries its own messages only, not the platform's chatter.
void callarAvisosQt(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensaje) {
    if (tipo == QtCriticalMsg || tipo == QtFatalMsg)
        std::fputs((qFormatLogMessage(tipo, contexto, mensaje) + QLatin1Char('\n')).toUtf8().constData(),
                   stderr);
}

} // namespace

int main(int argc, char** argv) {
    QStringList argumentos;
    for (int i = 0; i < argc; ++i)
        argumentos << QString::fromLocal8Bit(argv[i]);
    const PeticionPrograma peticion = LeerLineaOrdenes(argumentos);
    if (peticion.tipo == PeticionPrograma::Tipo::Escritorio)
        return programaEscritorio(argc, argv, peticion.carpetaAplicacion);

    // Commands never need a display: those that paint get the offscreen platform.
    qInstallMessageHandler(callarAvisosQt);
    std::unique_ptr<QCoreApplication> app;
    if (peticion.orden && peticion.orden->necesitaGraficos &&
        peticion.tipo == PeticionPrograma::Tipo::Orden) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    nombrarAplicacion();
    QTextStream salida(stdout), errores(stderr);
    return EjecutarPeticion(peticion, salida, errores);
}
