// Takes the pictures of the guide: every window, tab and dialog of the program on a small
// generated office, as the layout test opens them.
//   capturar_ventanas CARPETA VORN_NEW.MDB PANTALLA.json
// Writes CARPETA/<vista>.png and CARPETA/vistas.txt (one line a view: name, window, tab titles,
// separated by tabs). Exit status 1, with the reason on standard error, when a window could not
// be opened or pictured.
#include "RecorridoVentanas.h"

#include "app/BaseDatos.h"
#include "app/Globales.h"
#include "data/cClaseDatosDAO.h"
#include "app/InstalarInteraccion.h"
#include "app/shell/mdiPrincipal.h"
#include "common/FormulariosCargados.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "Uso: capturar_ventanas CARPETA VORN_NEW.MDB PANTALLA.json\n");
        return 2;
    }
    // Its own settings and screen: the pictures never depend on who builds the program.
    QTemporaryDir casa;
    qputenv("HOME", casa.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", casa.path().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + argv[3]);
    QApplication app(argc, argv);
    const QString carpeta = QString::fromLocal8Bit(argv[1]);
    InstalarInteraccion();
    QTemporaryDir datos;
    try {
        GenerarOficina(QString::fromLocal8Bit(argv[2]), datos.filePath(QStringLiteral("Vorn.mdb")), OficinaDeLasVentanas());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    EstablecerDirectorioAplicacion(datos.path());
    AbrirBaseDatos(datos.path());
    if (!gDatos) {
        std::fprintf(stderr, "No se ha podido abrir la base de datos de las capturas.\n");
        return 1;
    }
    QDir().mkpath(carpeta);
    QStringList lineas;
    QStringList fallos;
    auto* principal = new mdiPrincipal();
    // As the program shows it, and as the layout test sees it.
    principal->showMaximized();
    QApplication::processEvents();
    fallos << RecorrerVentanas(*principal, [&](const VistaVentana& v) {
        if (!GuardarCaptura(v, carpeta)) fallos << QStringLiteral("No se ha podido guardar la captura %1").arg(v.nombre);
        lineas << QStringList{v.nombre, v.ventana, v.pestanas.join(QStringLiteral(" > "))}.join(QLatin1Char('\t'));
    });
    delete principal;
    DescargarFormularios();
    CerrarBaseDatos();
    QSaveFile indice(QDir(carpeta).filePath(QStringLiteral("vistas.txt")));
    if (!indice.open(QIODevice::WriteOnly) || indice.write((lineas.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) < 0 ||
        !indice.commit())
        fallos << QStringLiteral("No se ha podido escribir %1").arg(indice.fileName());
    for (const QString& f : fallos) std::fprintf(stderr, "%s\n", qPrintable(f));
    return fallos.isEmpty() ? 0 : 1;
}
