/*
 * Turns the argument list into a PeticionPrograma and carries it out. LeerLineaOrdenes reads the
 * program's own options and then looks the command up in the static table from Ordenes().
 * EjecutarPeticion prints help, the version or an error, or else calls the command's entry
 * function. Exit codes are 0 on success, 2 for invalid arguments and 1 when the work could not be
 * done. Before a command runs, the application folder is set and a preparation hook is installed,
 * so a first installation's database can be created without the desktop program.
 */
#include "Ordenes.h"

#include "app/Globales.h"
#include "app/clave/CopiaSeguridad.h"
#include "app/clave/DatosLineaOrdenes.h"
#include "app/shell/InstanciaUnica.h"
#include "data/Configuracion.h"
#include "app/clave/Servidor.h"
#include "export/LineaOrdenes.h"
#include "reports/ImprimirLineaOrdenes.h"
#include "upgrade/cMigracion.h"

#include <QFileInfo>
#include <QLockFile>
#include <QTextStream>

#include <algorithm>
#include <exception>

namespace {

// Accepted both as a separate word followed by its value and as "--carpeta-aplicacion=VALUE".
const QString kCarpetaAplicacion = QStringLiteral("--carpeta-aplicacion");

bool esAyuda(const QString& a) {
    return a == QLatin1String("-h") || a == QLatin1String("--help");
}

// Whether a desktop program holds the folder (its single-instance lock is taken).
bool ProgramaAbiertoEn(const QString& carpeta) {
    // tryLock(0) does not wait. Failing means another process holds the desktop program's lock for
    // that folder; succeeding means nobody does, and the lock is released at once so the check
    // leaves it free.
    QLockFile bloqueo(InstanciaUnica::RutaBloqueo(carpeta));
    bloqueo.setStaleLockTime(0);
    if (!bloqueo.tryLock(0)) return true;
    bloqueo.unlock();
    return false;
}

} // namespace

void PrepararPrimerInicio(const QString& carpetaAplicacion) {
    // Only the first installation: it asks nothing. A pending upgrade of an existing file is the
    // desktop program's, which asks whether to keep the data.
    cMigracion migracion(carpetaAplicacion);
    // An existing VORN.MDB means the folder is already installed, and any upgrade is left to the
    // desktop program.
    if (QFileInfo::exists(RutaFichero(carpetaAplicacion, QStringLiteral("VORN.MDB")))) return;
    // All three must hold: the version file, the new database file and an upgrade that cMigracion
    // reports as pending; otherwise nothing is done.
    if (!QFileInfo::exists(RutaFichero(carpetaAplicacion, QStringLiteral("VERSION.TXT"))) ||
        !QFileInfo::exists(RutaFichero(carpetaAplicacion, QStringLiteral("VORN_NEW.MDB"))) ||
        !migracion.ActualizacionPendiente())
        return;
    migracion.EjecutarMigracion();
}

const std::vector<Orden>& Ordenes() {
    // Built once, on the first call. The fourth field marks commands that paint; only "imprimir"
    // sets it, so main gives that command the offscreen graphical application.
    static const std::vector<Orden> ordenes = {
        {QStringLiteral("generar"), QStringLiteral("Escribe el fichero XML de envío de una entrada."),
         UsoGenerar(), false,
         [](const QStringList& argumentos, QTextStream& salida, QTextStream& errores) {
             return EjecutarLineaOrdenes(argumentos, DirectorioAplicacion(), salida, errores);
         }},
        {QStringLiteral("imprimir"), QStringLiteral("Guarda en PDF el impreso oficial de una entrada."),
         UsoImprimir(), true,
         [](const QStringList& argumentos, QTextStream& salida, QTextStream& errores) {
             return EjecutarImprimir(argumentos, DirectorioAplicacion(), salida, errores);
         }},
        {QStringLiteral("copia-seguridad"),
         QStringLiteral("Guarda una copia de seguridad de la base de datos."), UsoCopiaSeguridad(),
         false,
         [](const QStringList& argumentos, QTextStream& salida, QTextStream& errores) {
             return EjecutarCopiaSeguridad(argumentos, DirectorioAplicacion(), salida, errores);
         }},
        {QStringLiteral("restaurar"),
         QStringLiteral("Restaura una copia de seguridad de la base de datos."), UsoRestaurar(), false,
         [](const QStringList& argumentos, QTextStream& salida, QTextStream& errores) {
             // restaurar also receives ProgramaAbiertoEn, so it can find out whether a desktop
             // program holds the folder.
             return EjecutarRestaurar(argumentos, DirectorioAplicacion(), salida, errores, ProgramaAbiertoEn);
         }},
        {QStringLiteral("servidor"),
         QStringLiteral("Prepara el servidor de una oficina."), UsoServidor(),
         false,
         [](const QStringList& argumentos, QTextStream& salida, QTextStream& errores) {
             return EjecutarServidor(argumentos, DirectorioAplicacion(), salida, errores);
         }},
    };
    return ordenes;
}

PeticionPrograma LeerLineaOrdenes(const QStringList& argumentos, const std::vector<Orden>& ordenes) {
    using Tipo = PeticionPrograma::Tipo;
    PeticionPrograma p;
    // The environment variable gives the default folder, and the option read below overrides it.
    p.carpetaAplicacion = qEnvironmentVariable("VORN_CARPETA_APLICACION");
    auto error = [&p](const QString& mensaje) {
        p.tipo = Tipo::Error;
        p.mensaje = mensaje;
        return p;
    };

    // The program's own options come before the command.
    qsizetype i = 1;
    for (; i < argumentos.size(); ++i) {
        const QString& a = argumentos[i];
        // Help and version end parsing at once, and options after them are not read.
        if (esAyuda(a)) {
            p.tipo = Tipo::Ayuda;
            return p;
        }
        if (a == QLatin1String("-V") || a == QLatin1String("--version")) {
            p.tipo = Tipo::Version;
            return p;
        }
        if (a == kCarpetaAplicacion || a.startsWith(kCarpetaAplicacion + QLatin1Char('='))) {
            // In the separate form, value(++i) yields an empty string when the option is the last
            // argument, and the next check reports that as a missing value.
            const QString valor =
                a == kCarpetaAplicacion ? argumentos.value(++i) : a.mid(kCarpetaAplicacion.size() + 1);
            if (valor.isEmpty())
                return error(QStringLiteral("Falta el valor de la opción %1.").arg(kCarpetaAplicacion));
            p.carpetaAplicacion = valor;
            continue;
        }
        // Any other word starting with a dash before the command is an unknown option; the first
        // plain word ends the loop and is taken as the command.
        if (a.startsWith(QLatin1Char('-')))
            return error(QStringLiteral("Opción desconocida: «%1».").arg(a));
        break;
    }
    // With no command left, the request keeps the type it was created with.
    if (i >= argumentos.size())
        return p; // the desktop program

    const QString& nombre = argumentos[i];
    const auto orden =
        std::find_if(ordenes.begin(), ordenes.end(), [&](const Orden& o) { return o.nombre == nombre; });
    if (orden == ordenes.end())
        return error(QStringLiteral("Orden desconocida: «%1».").arg(nombre));
    p.orden = &*orden;
    const QStringList resto = argumentos.mid(i + 1);
    // "-h" or "--help" anywhere after the command asks for that command's help instead of running
    // it.
    if (std::any_of(resto.begin(), resto.end(), esAyuda)) {
        p.tipo = Tipo::Ayuda;
        return p;
    }
    p.tipo = Tipo::Orden;
    // The command gets the program name and its own name ahead of its arguments: "vorn
    // --carpeta-aplicacion=D generar X" gives ["vorn", "generar", "X"] with folder D.
    p.argumentos = QStringList{argumentos.value(0), nombre} + resto;
    return p;
}

int EjecutarPeticion(const PeticionPrograma& p, QTextStream& salida, QTextStream& errores,
                     const std::vector<Orden>& ordenes) {
    using Tipo = PeticionPrograma::Tipo;
    switch (p.tipo) {
    case Tipo::Ayuda:
        salida << (p.orden ? p.orden->uso : UsoGeneral(ordenes)) << Qt::flush;
        return 0;
    case Tipo::Version:
        salida << TextoVersion() << Qt::endl;
        return 0;
    case Tipo::Error:
        errores << p.mensaje << Qt::endl << (p.orden ? p.orden->uso : UsoGeneral(ordenes)) << Qt::flush;
        return 2;
    case Tipo::Escritorio:
        errores << TextoSinPantalla() << Qt::endl;
        return 1;
    case Tipo::Orden:
        break;
    }
    // A command listed without an entry function is reported as unavailable, with exit code 1.
    if (!p.orden->entrada) {
        errores << QStringLiteral("La orden «%1» no está disponible en esta versión del programa.")
                       .arg(p.orden->nombre)
                << Qt::endl;
        return 1;
    }
    EstablecerDirectorioAplicacion(p.carpetaAplicacion);
    // A command before the desktop program was ever started finds the working file ready.
    EstablecerPreparacionCarpeta([](const QString& carpeta) {
        // The hook acts only for the application folder itself, compared by canonical path so that
        // different spellings of the same folder match.
        if (QFileInfo(carpeta).canonicalFilePath() != QFileInfo(DirectorioAplicacion()).canonicalFilePath()) return;
        try {
            PrepararPrimerInicio(carpeta);
        } catch (const ErrorPrograma& e) {
            // The error keeps its number and origin; only the description gains the explanation.
            throw ErrorPrograma(e.numero, e.origen,
                                QStringLiteral("No se ha podido preparar la base de datos de la aplicación: %1")
                                    .arg(e.descripcion));
        }
    });
    try {
        return p.orden->entrada(p.argumentos, salida, errores);
    } catch (const std::exception& e) {
        // Any std::exception that escapes the command is printed, and the exit code becomes 1.
        errores << QString::fromLocal8Bit(e.what()) << Qt::endl;
    }
    return 1;
}

QString UsoGeneral(const std::vector<Orden>& ordenes) {
    qsizetype ancho = 0;
    // Names are padded to the longest one, because a negative width in arg pads on the right: with
    // "copia-seguridad" (15 characters) in the table, "generar" is followed by 8 spaces.
    for (const Orden& o : ordenes)
        ancho = std::max(ancho, o.nombre.size());
    QString lista;
    for (const Orden& o : ordenes)
        lista += QStringLiteral("  %1  %2\n").arg(o.nombre, -int(ancho)).arg(o.descripcion);
    return QStringLiteral("Uso: vorn [--carpeta-aplicacion CARPETA]\n"
                          "     vorn [--carpeta-aplicacion CARPETA] ORDEN [ARGUMENTOS]\n"
                          "     vorn --help | --version\n"
                          "\n"
                          "Sin ORDEN abre el programa de escritorio, que necesita una pantalla. Las órdenes\n"
                          "trabajan sin abrir ninguna ventana.\n"
                          "\n"
                          "Órdenes:\n"
                          "%1"
                          "\n"
                          "Opciones:\n"
                          "  --carpeta-aplicacion CARPETA  Usa CARPETA como carpeta de la aplicación.\n"
                          "  -h, --help                    Muestra esta ayuda y termina.\n"
                          "  -V, --version                 Muestra la versión y termina.\n"
                          "\n"
                          "La variable de entorno VORN_CARPETA_APLICACION hace lo mismo que\n"
                          "--carpeta-aplicacion; la opción tiene prioridad. «vorn ORDEN --help» muestra la\n"
                          "ayuda de cada orden.\n"
                          "\n"
                          "Estado de salida: 0 si todo fue bien; 1 si no se pudo hacer (el mensaje va a la\n"
                          "salida de errores y no se escribe nada); 2 si los argumentos no son válidos.\n")
        .arg(lista);
}

QString TextoVersion() {
    // The version macro is joined to the literal at compile time.
    return QStringLiteral("vorn " VORN_VERSION);
}

QString TextoSinPantalla() {
    return QStringLiteral("vorn: no hay ninguna pantalla en la que abrir el programa; las órdenes de "
                          "«vorn --help» funcionan sin ella.");
}
