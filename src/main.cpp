#include "app/Globales.h"
#include "app/InstalarGanchosDatos.h"
#include "app/InstalarInteraccion.h"
#include "app/InstalarTraducciones.h"
#include "app/shell/FondoPrincipal.h"
#include "app/shell/Main.h"
#include "export/LineaOrdenes.h"
#include "reports/ImprimirLineaOrdenes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>
#include <QWidget>

#include <algorithm>

namespace {

// "--carpeta-aplicacion DIR" (or "=DIR"), else the VORN_CARPETA_APLICACION setting; empty when
// neither is given and the executable's folder is the application folder.
QString CarpetaAplicacionPedida(const QStringList& argumentos) {
    const QString opcion = QStringLiteral("--carpeta-aplicacion");
    for (qsizetype i = 1; i < argumentos.size(); ++i) {
        if (argumentos[i] == opcion && i + 1 < argumentos.size()) return argumentos[i + 1];
        if (argumentos[i].startsWith(opcion + QLatin1Char('='))) return argumentos[i].mid(opcion.size() + 1);
    }
    return qEnvironmentVariable("VORN_CARPETA_APLICACION");
}

} // namespace

int main(int argc, char** argv) {
    // "vorn generar ..." writes a submission file and ends; it needs no display.
    QStringList argumentos;
    for (int i = 0; i < argc; ++i) argumentos << QString::fromLocal8Bit(argv[i]);
    if (EsOrdenImprimir(argumentos)) return MainImprimir(argc, argv); // "vorn imprimir ...": a PDF, no display
    if (EsLineaOrdenes(argumentos)) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Vorn"));
        QCoreApplication::setOrganizationName(QStringLiteral("Tesmora"));
        EstablecerDirectorioAplicacion(qEnvironmentVariable("VORN_CARPETA_APLICACION"));
        QTextStream salida(stdout), errores(stderr);
        return EjecutarLineaOrdenes(QCoreApplication::arguments(), DirectorioAplicacion(), salida, errores);
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorn"));
    QApplication::setOrganizationName(QStringLiteral("Tesmora"));
    QApplication::setWindowIcon(IconoAplicacion());
    InstalarTraducciones();
    InstalarInteraccion();
    InstalarGanchosDatos();
    EstablecerDirectorioAplicacion(CarpetaAplicacionPedida(QApplication::arguments()));

    Main();

    // The program runs while a window is open.
    const QWidgetList ventanas = QApplication::topLevelWidgets();
    if (std::none_of(ventanas.begin(), ventanas.end(), [](const QWidget* w) { return w->isVisible(); })) return 0;
    return QApplication::exec();
}
