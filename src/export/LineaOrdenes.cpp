#include "LineaOrdenes.h"

#include "GeneraAnual.h"
#include "GeneraComunicacion.h"
#include "GeneraDeclaracion.h"
#include "GeneraExistencias.h"
#include "GeneraProduccion.h"
#include "app/clave/DatosLineaOrdenes.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <limits>

namespace {

const QString kOrden = QStringLiteral("generar");

struct Peticion {
    QString tipo;
    qint64 numero = 0;
    QString carpeta;
    QString baseDatos;
    bool sinProductos = false;
    ClaveOrden clave;
};

struct ErrorArgumentos {
    QString mensaje;
};

Peticion leerArgumentos(const QStringList& args) {
    Peticion p;
    QStringList posicionales;
    for (qsizetype i = 2; i < args.size(); ++i) {
        const QString& a = args[i];
        if (const auto rechazo = RechazoClaveEnArgumento(a)) throw ErrorArgumentos{*rechazo};
        auto valor = [&](const QString& opcion) -> QString {
            if (a.startsWith(opcion + QLatin1Char('=')))
                return a.mid(opcion.size() + 1);
            if (i + 1 >= args.size() || args[i + 1].isEmpty())
                throw ErrorArgumentos{QStringLiteral("Falta el valor de la opción %1.").arg(opcion)};
            return args[++i];
        };
        if (a == QLatin1String("--carpeta") || a.startsWith(QLatin1String("--carpeta=")))
            p.carpeta = valor(QStringLiteral("--carpeta"));
        else if (a == QLatin1String("--base-datos") || a.startsWith(QLatin1String("--base-datos=")))
            p.baseDatos = valor(QStringLiteral("--base-datos"));
        else if (a == QLatin1String("--sin-productos"))
            p.sinProductos = true;
        else if (a == QLatin1String(kOpcionClaveStdin))
            p.clave.desdeEntrada = true;
        else if (a.startsWith(QLatin1String("--")))
            throw ErrorArgumentos{QStringLiteral("Opción desconocida: «%1».").arg(a)};
        else
            posicionales << a;
    }
    if (posicionales.size() != 2)
        throw ErrorArgumentos{QStringLiteral("Indique el tipo de fichero y el número de la entrada.")};
    static const QStringList kTipos = {QStringLiteral("declaracion"), QStringLiteral("comunicacion"),
                                       QStringLiteral("anual"), QStringLiteral("produccion"),
                                       QStringLiteral("existencias")};
    p.tipo = posicionales[0].toLower();
    if (!kTipos.contains(p.tipo))
        throw ErrorArgumentos{
            QStringLiteral("Tipo de fichero desconocido: «%1». Debe ser declaracion, comunicacion, "
                           "anual, produccion o existencias.")
                .arg(posicionales[0])};
    bool ok = false;
    p.numero = posicionales[1].toLongLong(&ok);
    if (!ok || p.numero <= 0 || p.numero > std::numeric_limits<int32_t>::max())
        throw ErrorArgumentos{QStringLiteral("El número de entrada «%1» no es válido.").arg(posicionales[1])};
    if (p.carpeta.isEmpty())
        throw ErrorArgumentos{QStringLiteral("Falta la carpeta de destino (--carpeta CARPETA).")};
    return p;
}

QString generar(const Peticion& p) {
    const QString carpeta = QFileInfo(p.carpeta).absoluteFilePath();
    const auto n = static_cast<int32_t>(p.numero);
    if (p.tipo == QLatin1String("declaracion"))
        return GenerarFicheroDeclaracion(n, carpeta);
    if (p.tipo == QLatin1String("comunicacion"))
        return GenerarFicheroComunicacion(n, carpeta);
    if (p.tipo == QLatin1String("anual")) {
        // An entry that is not an annual declaration is reported as such, before the question.
        ConMensajeGeneracion(QStringLiteral("GenerarFicheroAnual"), [&] { return NombreFicheroAnual(n); });
        if (!p.sinProductos && !AnualTieneProductos(n))
            throw ErrorPrograma(0, kOrden,
                                PreguntaAnualSinProductos() +
                                    QStringLiteral("\nPara generarlo sin productos, añada la opción "
                                                   "--sin-productos."));
        return GenerarFicheroAnual(n, carpeta);
    }
    if (p.tipo == QLatin1String("produccion"))
        return GenerarFicheroProduccion(n, carpeta);
    return GenerarFicheroExistencias(n, carpeta);
}

} // namespace

QString UsoGenerar() {
    return QStringLiteral("Uso: vorn generar TIPO NUMERO --carpeta CARPETA [--base-datos CARPETA_BD]\n"
                          "                  [--sin-productos] [--clave-stdin]\n"
                          "\n"
                          "Escribe el fichero XML de envío de una entrada, sin abrir ninguna ventana, en\n"
                          "CARPETA con su nombre fijo, e imprime la ruta del fichero.\n"
                          "\n"
                          "TIPO    declaracion, comunicacion, anual, produccion o existencias.\n"
                          "NUMERO  Número de la entrada: expediente de la declaración o de su solicitud,\n"
                          "        número de la comunicación, expediente de la declaración anual, o número\n"
                          "        de la declaración de producción o de existencias.\n"
                          "\n"
                          "Opciones:\n"
                          "  --carpeta CARPETA        Carpeta donde se escribe el fichero; debe existir.\n"
                          "  --base-datos CARPETA_BD  Carpeta de Vorn.mdb; si falta, la de la aplicación.\n"
                          "  --sin-productos          Genera la declaración anual sin productos envasados.\n") +
           AyudaOpcionesClave() + QStringLiteral("  -h, --help               Muestra esta ayuda y termina.\n");
}

int EjecutarLineaOrdenes(const QStringList& argumentos, const QString& carpetaAplicacion, QTextStream& salida,
                         QTextStream& errores) {
    Peticion p;
    try {
        p = leerArgumentos(argumentos);
    } catch (const ErrorArgumentos& e) {
        errores << e.mensaje << Qt::endl << UsoGenerar() << Qt::flush;
        return 2;
    }
    try {
        DatosLineaOrdenes datos(p.baseDatos.isEmpty() ? carpetaAplicacion : p.baseDatos, p.clave);
        salida << QDir::toNativeSeparators(generar(p)) << Qt::endl;
        return 0;
    } catch (const ErrorPrograma& e) {
        errores << e.descripcion << Qt::endl;
    } catch (const std::exception& e) {
        errores << QString::fromLocal8Bit(e.what()) << Qt::endl;
    }
    return 1;
}
