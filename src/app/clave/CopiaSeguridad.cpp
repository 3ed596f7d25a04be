#include "app/clave/CopiaSeguridad.h"

#include "app/clave/DatosLineaOrdenes.h"
#include "app/clave/Servidor.h"
#include "data/Configuracion.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseFiles.h"
#include "platform/db/EngineErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

const QString kOrigen = QStringLiteral("CopiaSeguridad");

struct ErrorArgumentos {
    QString mensaje;
};

struct Peticion {
    QString carpeta;
    QString baseDatos;
    ClaveOrden clave;
};

Peticion leerArgumentos(const QStringList& args) {
    Peticion p;
    QStringList posicionales;
    for (qsizetype i = 2; i < args.size(); ++i) {
        const QString& a = args[i];
        if (const auto rechazo = RechazoClaveEnArgumento(a)) throw ErrorArgumentos{*rechazo};
        if (a == QLatin1String(kOpcionClaveStdin)) {
            p.clave.desdeEntrada = true;
        } else if (a == QLatin1String("--base-datos") || a.startsWith(QLatin1String("--base-datos="))) {
            if (a.contains(QLatin1Char('='))) p.baseDatos = a.mid(a.indexOf(QLatin1Char('=')) + 1);
            else if (i + 1 < args.size()) p.baseDatos = args[++i];
            if (p.baseDatos.isEmpty()) throw ErrorArgumentos{QStringLiteral("Falta el valor de la opción --base-datos.")};
        } else if (a.startsWith(QLatin1String("--"))) {
            throw ErrorArgumentos{QStringLiteral("Opción desconocida: «%1».").arg(a)};
        } else {
            posicionales << a;
        }
    }
    if (posicionales.size() != 1)
        throw ErrorArgumentos{QStringLiteral("Indique la carpeta donde se guarda la copia de seguridad.")};
    p.carpeta = posicionales[0];
    return p;
}

} // namespace

QString RutaCopiaSeguridad(const QString& carpeta, const QDateTime& momento) {
    const QDir dir(carpeta);
    const QString base = QStringLiteral("Vorn_") + momento.toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString ruta = dir.filePath(base + QStringLiteral(".mdb"));
    for (int n = 2; QFileInfo::exists(ruta); ++n)
        ruta = dir.filePath(base + QStringLiteral("_%1.mdb").arg(n));
    return ruta;
}

QString HacerCopiaSeguridad(db::Connection& cx, const QString& clave, const QString& carpeta) {
    if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir())
        throw ErrorPrograma(76, kOrigen,
                            QStringLiteral("No se encuentra la carpeta «%1».").arg(QDir::toNativeSeparators(carpeta)));
    const QString ruta = RutaCopiaSeguridad(QFileInfo(carpeta).absoluteFilePath());
    try {
        db::backupDatabase(cx, ruta, clave);
    } catch (const ErrorPrograma& e) {
        throw ErrorPrograma(e.numero, kOrigen,
                            QStringLiteral("No se ha podido hacer la copia de seguridad en «%1»: %2")
                                .arg(QDir::toNativeSeparators(ruta), e.descripcion));
    }
    return ruta;
}

QString RestaurarCopiaSeguridad(const QString& rutaCopia, const QString& claveCopia, const QString& rutaBD,
                                const QString& claveBD) {
    // The backup is worked on beside the database, so the last step is a rename on one disk.
    const QString trabajo = rutaBD + QStringLiteral(".restaurando");
    QFile::remove(trabajo);
    try {
        if (!QFile::copy(rutaCopia, trabajo))
            throw ErrorPrograma(db::kIoError, kOrigen, QStringLiteral("No se ha podido leer la copia de seguridad."));
        try {
            db::checkDatabase(trabajo, claveCopia);
        } catch (const ErrorPrograma& e) {
            throw ErrorPrograma(e.numero, kOrigen,
                                QStringLiteral("La copia de seguridad está dañada o no es una base de datos del "
                                               "programa (%1). No se ha cambiado nada.")
                                    .arg(e.descripcion));
        }
        if (claveCopia != claveBD) db::changeKey(trabajo, claveCopia, claveBD);

        const QString anterior = RutaCopiaSeguridad(QFileInfo(rutaBD).absolutePath());
        if (QFileInfo::exists(rutaBD)) {
            try {
                auto actual = db::Connection::open(rutaBD, claveBD);
                db::backupDatabase(*actual, anterior, claveBD);
            } catch (const ErrorPrograma&) {
                // A current file that no longer opens is kept as it is, byte for byte.
                if (!QFile::copy(rutaBD, anterior))
                    throw ErrorPrograma(db::kIoError, kOrigen,
                                        QStringLiteral("No se ha podido guardar una copia de la base de datos actual. "
                                                       "No se ha cambiado nada."));
            }
        }
        db::replaceFile(trabajo, rutaBD);
        return anterior;
    } catch (...) {
        QFile::remove(trabajo);
        QFile::remove(db::keyChangeWorkFile(trabajo));
        throw;
    }
}

QString UsoCopiaSeguridad() {
    return QStringLiteral("Uso: vorn copia-seguridad CARPETA [--base-datos CARPETA_BD] [--clave-stdin]\n"
                          "\n"
                          "Guarda en CARPETA una copia de la base de datos, cifrada con su misma\n"
                          "contraseña, con la fecha y la hora en el nombre (Vorn_AAAAMMDD_HHMMSS.mdb), e\n"
                          "imprime la ruta de la copia. Puede hacerse mientras el programa está abierto.\n"
                          "\n"
                          "Opciones:\n"
                          "  --base-datos CARPETA_BD  Carpeta de Vorn.mdb; si falta, la de la aplicación.\n") +
           AyudaOpcionesClave() +
           QStringLiteral("  -h, --help               Muestra esta ayuda y termina.\n"
                          "\n"
                          "La contraseña se busca en el llavero del escritorio, en la variable de entorno\n"
                          "VORN_CLAVE y, con --clave-stdin, en la entrada estándar.\n");
}

int EjecutarCopiaSeguridad(const QStringList& argumentos, const QString& carpetaAplicacion, QTextStream& salida,
                           QTextStream& errores) {
    Peticion p;
    try {
        p = leerArgumentos(argumentos);
    } catch (const ErrorArgumentos& e) {
        errores << e.mensaje << Qt::endl << UsoCopiaSeguridad() << Qt::flush;
        return 2;
    }
    if (const QString cadena = CadenaServidor(); !cadena.isEmpty()) {
        errores << AvisoCopiaServidor(cadena) << Qt::endl;
        return 1;
    }
    try {
        DatosLineaOrdenes datos(p.baseDatos.isEmpty() ? carpetaAplicacion : p.baseDatos, p.clave);
        const QString ruta = HacerCopiaSeguridad(datos.conexion(), ClaveBaseDatos(), p.carpeta);
        salida << QDir::toNativeSeparators(ruta) << Qt::endl;
        return 0;
    } catch (const ErrorPrograma& e) {
        errores << e.descripcion << Qt::endl;
    }
    return 1;
}
