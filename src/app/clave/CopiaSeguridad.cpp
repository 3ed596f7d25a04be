/*
 * Implements the backup and restore commands and the functions behind them. A backup is written by
 * the database layer under a free dated name. A restore copies the backup beside the working file,
 * checks it, re-keys it to the working file's password, keeps a dated copy of the current file,
 * then renames the work file over it; on any failure it removes the work files.
 * RestaurarSinBaseDatosAbierta first finds both passwords from the sources. Both commands run
 * through EjecutarOrden, which returns 2 for unreadable arguments, 1 for program errors and the
 * body's status otherwise.
 */
#include "app/clave/CopiaSeguridad.h"

#include "app/clave/DatosLineaOrdenes.h"
#include "app/clave/LotesLineaOrdenes.h"
#include "app/clave/OpcionesOrden.h"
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
const QString kCopiaNoSana = QStringLiteral(
    "La copia de seguridad está dañada o no es una base de datos del programa (%1). No se ha cambiado nada.");

// What one command line asks for, as filled by leerArgumentos.
struct Peticion {
    QString ruta; // the backup's folder, or the backup restored
    QString baseDatos;
    ClaveOrden clave;
};

Peticion leerArgumentos(const QStringList& args, const QString& sinRuta) {
    Peticion p;
    // OpcionesOrden consumes the database and password options and returns the rest. Exactly one
    // positional path is required, so none or two throw with the command's own message.
    const QStringList posicionales = OpcionesOrden().baseDatos(&p.baseDatos, &p.clave).leer(args);
    if (posicionales.size() != 1) throw ErrorArgumentosOrden{sinRuta};
    p.ruta = posicionales[0];
    return p;
}

// The error with its number and the message for the user, whose "%1" is the error's own.
ErrorPrograma Explicado(const ErrorPrograma& e, const QString& mensaje) {
    // Keeps the engine's number so callers can still test it, while the user's message carries the
    // engine's text at its %1.
    return ErrorPrograma(e.numero, kOrigen, mensaje.arg(e.descripcion));
}

// Reads the arguments (status 2 and the help when they are unreadable), then runs the command;
// its failure prints the program's message with status 1.
template <typename Cuerpo>
int EjecutarOrden(const QStringList& argumentos, const QString& sinRuta, const QString& uso, QTextStream& errores,
                  Cuerpo cuerpo) {
    Peticion p;
    try {
        // Argument errors are caught apart from the body's errors, so only they produce status 2
        // and the usage text.
        p = leerArgumentos(argumentos, sinRuta);
    } catch (const ErrorArgumentosOrden& e) {
        errores << e.mensaje << Qt::endl << uso << Qt::flush;
        return 2;
    }
    try {
        return cuerpo(p);
    } catch (const ErrorPrograma& e) {
        // Only ErrorPrograma becomes status 1; any other exception leaves this function.
        errores << e.descripcion << Qt::endl;
    }
    return 1;
}

// The password that opens the file, from the sources; nothing when none does. Any other failure
// is thrown.
std::optional<QString> ClaveQueAbre(const QString& ruta, const std::vector<FuenteClave>& fuentes) {
    try {
        // Only the password is wanted; the connection that came with it is released at the end of
        // this statement.
        return AbrirConClave(ruta, fuentes).clave;
    } catch (const ErrorPrograma& e) {
        // A wrong password from every source becomes nothing, while a damaged file still throws,
        // so callers can tell the two apart.
        if (e.numero == db::kWrongPassword) return std::nullopt;
        throw;
    }
}

} // namespace

QString RutaCopiaSeguridad(const QString& carpeta, const QDateTime& momento, const QString& base) {
    const QDir dir(carpeta);
    // The name has one-second resolution, so two copies in the same second differ only by the
    // counter below.
    const QString nombre = base + QLatin1Char('_') + momento.toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString ruta = dir.filePath(nombre + QStringLiteral(".mdb"));
    // Counting starts at 2, so the second copy in one second is "…_2.mdb". The name is free only
    // when checked; the write comes later.
    for (int n = 2; QFileInfo::exists(ruta); ++n)
        ruta = dir.filePath(nombre + QStringLiteral("_%1.mdb").arg(n));
    return ruta;
}

QString HacerCopiaSeguridad(db::Connection& cx, const QString& clave, const QString& carpeta) {
    // An empty folder name is refused outright rather than passed to QFileInfo.
    if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir())
        throw ErrorPrograma(76, kOrigen,
                            QStringLiteral("No se encuentra la carpeta «%1».").arg(QDir::toNativeSeparators(carpeta)));
    // Made absolute so the returned path does not depend on the working directory.
    const QString ruta = RutaCopiaSeguridad(QFileInfo(carpeta).absoluteFilePath());
    try {
        db::backupDatabase(cx, ruta, clave);
    } catch (const ErrorPrograma& e) {
        // Keeps the engine's error number while naming the target file in the message.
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
    // Clears a work file left behind by an earlier run, so the copy starts from nothing.
    QFile::remove(trabajo);
    try {
        try {
            // Every later check and change is made on the work file, not on rutaCopia.
            db::copyPrivateFile(rutaCopia, trabajo);
        } catch (const ErrorPrograma& e) {
            throw Explicado(e, QStringLiteral("No se ha podido leer la copia de seguridad: %1 No se ha cambiado nada."));
        }
        try {
            db::checkDatabase(trabajo, claveCopia);
        } catch (const ErrorPrograma& e) {
            throw Explicado(e, kCopiaNoSana);
        }
        // Re-keys only when the passwords differ, so the restored file opens with claveBD like the
        // file it replaces.
        if (claveCopia != claveBD) db::changeKey(trabajo, claveCopia, claveBD);

        const QString carpetaBD = QFileInfo(rutaBD).absolutePath();
        QString anterior;
        // With no current file there is nothing to keep, and anterior stays empty; the return
        // value tells callers this.
        if (QFileInfo::exists(rutaBD)) {
            try {
                anterior = RutaCopiaSeguridad(carpetaBD);
                // Backing up through the engine gives a consistent dated copy. The connection is
                // released when this block ends, before the rename.
                auto actual = db::Connection::open(rutaBD, claveBD);
                db::backupDatabase(*actual, anterior, claveBD);
            } catch (const ErrorPrograma& e) {
                // A current file that no longer opens is kept as it is, byte for byte.
                anterior = RutaCopiaSeguridad(carpetaBD, QDateTime::currentDateTime(),
                                              e.numero == db::kWrongPassword ? QStringLiteral("Vorn")
                                                                             : QStringLiteral("Vorn_dañada"));
                try {
                    // A plain byte copy needs no password, so it works on a file the engine
                    // refuses to open.
                    db::copyPrivateFile(rutaBD, anterior);
                } catch (const ErrorPrograma& e) {
                    throw Explicado(e, QStringLiteral("No se ha podido guardar una copia de la base de datos actual: "
                                                      "%1 No se ha cambiado nada."));
                }
            }
        }
        // The work file replaces the database only after the current file has been kept. Both sit
        // in the same folder.
        db::replaceFile(trabajo, rutaBD);
        return anterior;
    } catch (...) {
        QFile::remove(trabajo);
        // changeKey may leave its own work file beside trabajo; keyChangeWorkFile gives its name.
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
    return EjecutarOrden(argumentos, QStringLiteral("Indique la carpeta donde se guarda la copia de seguridad."),
                         UsoCopiaSeguridad(), errores, [&](const Peticion& p) {
                             // A server is backed up with its own tool, named with the exact command.
                             if (const QString cadena = CadenaServidor(); !cadena.isEmpty()) {
                                 errores << AvisoCopiaServidor(cadena) << Qt::endl;
                                 return 1;
                             }
                             // The --base-datos folder, when given, takes precedence over the
                             // application folder.
                             DatosLineaOrdenes datos(p.baseDatos.isEmpty() ? carpetaAplicacion : p.baseDatos, p.clave);
                             // ClaveBaseDatos is read after DatosLineaOrdenes has been built on
                             // the line above, and it encrypts the copy.
                             const QString ruta = HacerCopiaSeguridad(datos.conexion(), ClaveBaseDatos(), p.ruta);
                             salida << QDir::toNativeSeparators(ruta) << Qt::endl;
                             return 0;
                         });
}

RestauracionCopia RestaurarSinBaseDatosAbierta(const QString& rutaCopia, const QString& rutaBD,
                                               const std::vector<FuenteClave>& fuentesCopia,
                                               const std::vector<FuenteClave>& fuentesBD) {
    // Checked before any password is tried, so a wrong path gets its own message instead of a
    // wrong-password one.
    if (!QFileInfo(rutaCopia).isFile())
        throw ErrorPrograma(db::kFileNotFound, kOrigen,
                            QStringLiteral("No existe la copia de seguridad «%1». No se ha cambiado nada.")
                                .arg(QDir::toNativeSeparators(rutaCopia)));
    std::optional<QString> claveCopia;
    try {
        // Any error from opening the backup other than a wrong password means it is not a sound
        // database, and it is reported with kCopiaNoSana.
        claveCopia = ClaveQueAbre(rutaCopia, fuentesCopia);
    } catch (const ErrorPrograma& e) {
        throw Explicado(e, kCopiaNoSana);
    }
    if (!claveCopia)
        throw ErrorPrograma(db::kWrongPassword, kOrigen,
                            QStringLiteral("No se ha podido abrir la copia de seguridad: la contraseña no es correcta "
                                           "o no se ha indicado. No se ha cambiado nada."));
    // The restored file keeps the password the current one opens with; when none does (a damaged
    // file, or one of unknown password) it keeps the backup's.
    std::optional<QString> claveBD;
    if (QFileInfo::exists(rutaBD)) {
        try {
            // Any failure to open the current file is swallowed, so a damaged file or one of
            // unknown password does not block its own restore.
            claveBD = ClaveQueAbre(rutaBD, fuentesBD);
        } catch (const ErrorPrograma&) {
        }
    }
    RestauracionCopia r;
    // If the current file opens with password A and the backup with B, the restored file is
    // re-keyed to A. With no current file, or one that does not open, it keeps B.
    r.clave = claveBD.value_or(*claveCopia);
    r.anterior = RestaurarCopiaSeguridad(rutaCopia, *claveCopia, rutaBD, r.clave);
    return r;
}

QString UsoRestaurar() {
    return QStringLiteral("Uso: vorn restaurar COPIA [--base-datos CARPETA_BD] [--clave-stdin]\n"
                          "\n"
                          "Pone la copia de seguridad COPIA en lugar de la base de datos (Vorn.mdb),\n"
                          "también cuando está dañada. La copia se comprueba antes (se abre y pasa la\n"
                          "comprobación de integridad); si no está sana no se cambia nada. La base de\n"
                          "datos actual se guarda antes a su lado con la fecha y la hora\n"
                          "(Vorn_AAAAMMDD_HHMMSS.mdb, o Vorn_dañada_AAAAMMDD_HHMMSS.mdb si está dañada).\n"
                          "Imprime la ruta de la base de datos y, en otra línea, la de la copia guardada\n"
                          "de la anterior. El programa de escritorio no debe estar abierto sobre esa base\n"
                          "de datos.\n"
                          "\n"
                          "Opciones:\n"
                          "  --base-datos CARPETA_BD  Carpeta de Vorn.mdb; si falta, la de la aplicación.\n") +
           AyudaOpcionesClave() +
           QStringLiteral("  -h, --help               Muestra esta ayuda y termina.\n"
                          "\n"
                          "La contraseña de la copia se busca como la de la base de datos: en el llavero\n"
                          "del escritorio, en la variable de entorno VORN_CLAVE y, con --clave-stdin, en la\n"
                          "entrada estándar.\n");
}

int EjecutarRestaurar(const QStringList& argumentos, const QString& carpetaAplicacion, QTextStream& salida,
                      QTextStream& errores, const std::function<bool(const QString&)>& programaAbierto) {
    return EjecutarOrden(argumentos, QStringLiteral("Indique la copia de seguridad que se restaura."), UsoRestaurar(),
                         errores, [&](const Peticion& p) {
        // Made absolute so the open-program check and the printed paths name the same folder.
        const QString carpeta = QFileInfo(p.baseDatos.isEmpty() ? carpetaAplicacion : p.baseDatos).absoluteFilePath();
        if (!QFileInfo(carpeta).isDir())
            throw ErrorPrograma(db::kInvalidPath, kOrigen,
                                QStringLiteral("La carpeta de la base de datos «%1» no existe.")
                                    .arg(QDir::toNativeSeparators(carpeta)));
        // The program would go on writing into the file it has open, which the restore replaces.
        if (programaAbierto && programaAbierto(carpeta))
            throw ErrorPrograma(0, kOrigen,
                                QStringLiteral("El programa está abierto sobre esa base de datos: ciérrelo antes de "
                                               "restaurar la copia. No se ha cambiado nada."));
        const QString rutaBD = RutaFichero(carpeta, QStringLiteral("Vorn.mdb"));
        const QString copia = QFileInfo(p.ruta).absoluteFilePath();
        // One set of sources for both files: standard input is read once.
        const std::vector<FuenteClave> fuentes = FuentesClaveOrden(rutaBD, p.clave);
        // Any ErrorPrograma from the restore goes back to EjecutarOrden as status 1, and nothing
        // is printed to salida.
        const RestauracionCopia r = RestaurarSinBaseDatosAbierta(copia, rutaBD, fuentes, fuentes);
        salida << QDir::toNativeSeparators(rutaBD) << Qt::endl;
        // The second line appears only when a current file was kept.
        if (!r.anterior.isEmpty()) salida << QDir::toNativeSeparators(r.anterior) << Qt::endl;
        return 0;
    });
}
