/*
 * Runs the "generar" command line. leerArgumentos turns the arguments into a Peticion.
 * EjecutarLineaOrdenes opens the database with the given key and takes the entry numbers, or every
 * entry of the type with --todas. It hands each number to generar, which picks the generation
 * routine by type. In a batch the files go through one EscrituraLote, and the confirmar callback
 * commits them together, turning each failed file into the message a lone failure would show.
 * Unreadable arguments return 2 with the usage text; an error raised after that prints its
 * description and returns 1.
 */
#include "LineaOrdenes.h"

#include "GeneraAnual.h"
#include "GeneraComunicacion.h"
#include "GeneraDeclaracion.h"
#include "GeneraExistencias.h"
#include "GeneraProduccion.h"
#include "EscrituraLote.h"
#include "app/clave/DatosLineaOrdenes.h"
#include "app/clave/LotesLineaOrdenes.h"
#include "app/clave/OpcionesOrden.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <optional>


namespace {

// Command name, used as the origin of the errors raised here.
const QString kOrden = QStringLiteral("generar");

// The parsed request. An empty baseDatos means the application's folder. clave is filled by the
// database option of OpcionesOrden.
struct Peticion {
    QString tipo;
    EntradasOrden entradas;
    QString carpeta;
    QString baseDatos;
    bool sinProductos = false;
    ClaveOrden clave;
};

const QString kSinNumeros = QStringLiteral("Indique el tipo de fichero y el número de la entrada.");

// OpcionesOrden consumes the options it knows and returns the remaining positionals. With
// positionals ["Anual", "12", "15"], the type becomes "anual" and the numbers are read from ["12",
// "15"], or from none with --todas.
Peticion leerArgumentos(const QStringList& args) {
    Peticion p;
    bool todas = false;
    const QStringList posicionales = OpcionesOrden()
                                         .valor(QStringLiteral("--carpeta"), &p.carpeta)
                                         .baseDatos(&p.baseDatos, &p.clave)
                                         .bandera(QStringLiteral("--sin-productos"), &p.sinProductos)
                                         .bandera(QLatin1String(kOpcionTodas), &todas)
                                         .leer(args);
    // kSinNumeros also goes to LeerEntradasOrden as its message, so a missing type and missing
    // numbers read the same.
    if (posicionales.isEmpty()) throw ErrorArgumentosOrden{kSinNumeros};
    static const QStringList kTipos = {QStringLiteral("declaracion"), QStringLiteral("comunicacion"),
                                       QStringLiteral("anual"), QStringLiteral("produccion"),
                                       QStringLiteral("existencias")};
    // Lowercased so the literal comparisons in generar match. The error message echoes the
    // spelling as typed.
    p.tipo = posicionales[0].toLower();
    if (!kTipos.contains(p.tipo))
        throw ErrorArgumentosOrden{
            QStringLiteral("Tipo de fichero desconocido: «%1». Debe ser declaracion, comunicacion, "
                           "anual, produccion o existencias.")
                .arg(posicionales[0])};
    p.entradas = LeerEntradasOrden(posicionales.mid(1), todas, kSinNumeros);
    // Checked after type and numbers, so those problems are reported first.
    if (p.carpeta.isEmpty())
        throw ErrorArgumentosOrden{QStringLiteral("Falta la carpeta de destino (--carpeta CARPETA).")};
    return p;
}

// Returns the written file's path. lote is null for a single entry. The production and stock
// routines take no lote, so their files are written on their own even in a batch.
QString generar(const Peticion& p, int32_t n, const QString& carpeta, EscrituraLote* lote) {
    if (p.tipo == QLatin1String("declaracion"))
        return GenerarFicheroDeclaracion(n, carpeta, {}, lote);
    if (p.tipo == QLatin1String("comunicacion"))
        return GenerarFicheroComunicacion(n, carpeta, {}, lote);
    if (p.tipo == QLatin1String("anual")) {
        // An entry that is not an annual declaration is reported as such, before the question.
        ConMensajeGeneracion(QStringLiteral("GenerarFicheroAnual"), [&] { return NombreFicheroAnual(n); });
        // The question the window would ask is raised as an error with code 0. On the command line
        // the only answer is to rerun with --sin-productos.
        if (!p.sinProductos && !AnualTieneProductos(n))
            throw ErrorPrograma(0, kOrden,
                                PreguntaAnualSinProductos() +
                                    QStringLiteral("\nPara generarlo sin productos, añada la opción "
                                                   "--sin-productos."));
        return GenerarFicheroAnual(n, carpeta, {}, lote);
    }
    if (p.tipo == QLatin1String("produccion"))
        return GenerarFicheroProduccion(n, carpeta);
    // Any other type is existencias, since leerArgumentos accepted only these five.
    return GenerarFicheroExistencias(n, carpeta);
}

} // namespace

QString UsoGenerar() {
    return QStringLiteral("Uso: vorn generar TIPO NUMERO... --carpeta CARPETA [--base-datos CARPETA_BD]\n"
                          "                  [--sin-productos] [--clave-stdin]\n"
                          "     vorn generar TIPO --todas --carpeta CARPETA [...]\n"
                          "\n"
                          "Escribe el fichero XML de envío de cada entrada, sin abrir ninguna ventana, en\n"
                          "CARPETA con su nombre fijo, e imprime la ruta de cada fichero, uno por línea.\n"
                          "Con varias entradas, las que fallan se dicen en la salida de errores, una por\n"
                          "línea tras «TIPO NUMERO:», y las demás se escriben igualmente.\n"
                          "\n"
                          "TIPO    declaracion, comunicacion, anual, produccion o existencias.\n"
                          "NUMERO  Número de la entrada: expediente de la declaración o de su solicitud,\n"
                          "        número de la comunicación, expediente de la declaración anual, o número\n"
                          "        de la declaración de producción o de existencias. Puede haber varios.\n"
                          "\n"
                          "Opciones:\n"
                          "  --todas                  Todas las entradas de ese tipo, en lugar de NUMERO.\n"
                          "  --carpeta CARPETA        Carpeta donde se escriben los ficheros; debe existir.\n"
                          "  --base-datos CARPETA_BD  Carpeta de Vorn.mdb; si falta, la de la aplicación.\n"
                          "  --sin-productos          Genera la declaración anual sin productos envasados.\n") +
           AyudaOpcionesClave() + QStringLiteral("  -h, --help               Muestra esta ayuda y termina.\n");
}

// Any exception after argument parsing ends in the catch blocks below and yields 1. Otherwise the
// result is whatever EjecutarEntradasOrden returns.
int EjecutarLineaOrdenes(const QStringList& argumentos, const QString& carpetaAplicacion, QTextStream& salida,
                         QTextStream& errores) {
    Peticion p;
    try {
        p = leerArgumentos(argumentos);
    } catch (const ErrorArgumentosOrden& e) {
        errores << e.mensaje << Qt::endl << UsoGenerar() << Qt::flush;
        return 2;
    }
    try {
        // Made absolute once, so every entry writes into the same full folder path.
        const QString carpeta = QFileInfo(p.carpeta).absoluteFilePath();
        const bool lote = p.entradas.esLote();
        // A batch into a folder that is not there fails once, not once per entry.
        if (lote) ConMensajeGeneracion(kOrden, [&] { ComprobarCarpetaSalida(carpeta); return QString(); });
        // Without --base-datos, the database is looked up in carpetaAplicacion.
        DatosLineaOrdenes datos(p.baseDatos.isEmpty() ? carpetaAplicacion : p.baseDatos, p.clave);
        const std::vector<int32_t> numeros = p.entradas.todas ? NumerosEntradas(p.tipo) : p.entradas.numeros;
        LoteFicheros escritos;
        // A batch syncs its files together; a single file is written as the windows write it.
        std::optional<EscrituraLote> escritura;
        ConfirmarFicheros confirmar;
        if (lote) {
            escritura.emplace();
            // Commits the batch's pending files. Returns native path → message for each file that
            // could not be put in place; an empty hash means all succeeded.
            confirmar = [&] {
                QHash<QString, QString> fallidos;
                const QHash<QString, QString> errores = escritura->confirmar();
                for (auto e = errores.cbegin(); e != errores.cend(); ++e) {
                    // The same message a file that fails on its own shows.
                    try {
                        // Throwing error 75 through ConMensajeGeneracion yields the
                        // ErrorGeneracion wording that a failed single write would produce. Its
                        // descripcion is what gets recorded.
                        ConMensajeGeneracion(kOrden, [&]() -> QString { throw ErrorPrograma(75, kOrden, e.value()); });
                    } catch (const ErrorGeneracion& g) {
                        fallidos.insert(QDir::toNativeSeparators(e.key()), g.descripcion);
                    }
                }
                return fallidos;
            };
        }
        return EjecutarEntradasOrden(
            p.tipo, numeros, lote, salida, errores,
            [&](int32_t n, QStringList&) {
                // The path is recorded in escritos, then printed with native separators.
                const QString ruta = generar(p, n, carpeta, escritura ? &*escritura : nullptr);
                escritos.escrito(ruta);
                return QDir::toNativeSeparators(ruta);
            },
            confirmar);
    } catch (const ErrorPrograma& e) {
        errores << e.descripcion << Qt::endl;
    } catch (const std::exception& e) {
        errores << QString::fromLocal8Bit(e.what()) << Qt::endl;
    }
    // Reached only when an exception was caught above.
    return 1;
}
