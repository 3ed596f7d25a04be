#include "GeneracionFicheros.h"

#include "cXMLExport.h"
#include "data/Configuracion.h"
#include "data/cClaseDatosDAO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtGlobal>

#include <optional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

const QString kNoGenerado = QStringLiteral("No se ha podido generar el fichero. ");

bool esErrorDelEscritor(long numero) { return numero >= 30010 && numero <= 30050; }

} // namespace

namespace {

// Identity of a file on disk, so a cached connection is never reused for another file that took
// the same path (a replaced or re-created database).
QString IdentidadFichero(const QString& ruta) {
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(ruta).constData(), &st) != 0) return {};
    return QStringLiteral("%1:%2").arg(st.st_dev).arg(st.st_ino);
#else
    Q_UNUSED(ruta);
    return {};
#endif
}

} // namespace

std::shared_ptr<db::Connection> AbrirConexionFichero() {
    // Opening derives the key from the password, which costs far more than a whole file; the
    // second connection is kept for the next file while it still points at the same database.
    static std::shared_ptr<db::Connection> guardada;
    static QString identidadGuardada;
    try {
        // On a server the program's own connection serves while idle, and another one with the
        // same login while it is inside a transaction.
        if (const std::shared_ptr<db::Connection> propia = gDatos->conexionCompartida(); propia && propia->isServer())
            return propia->transactionDepth() == 0 ? propia : std::shared_ptr<db::Connection>(propia->openAnother());
        const QString ruta = RutaFichero(gDatos->Directorio(), QStringLiteral("Vorn.mdb"));
        const QString identidad = IdentidadFichero(ruta);
        // The program's own connection to that file serves as well while it is idle: a command
        // then derives the key once per run.
        if (const std::shared_ptr<db::Connection> propia = gDatos->conexionCompartida();
            propia && !identidad.isEmpty() && IdentidadFichero(propia->path()) == identidad &&
            propia->transactionDepth() == 0)
            return propia;
        if (guardada && !identidad.isEmpty() && identidad == identidadGuardada && guardada->path() == ruta &&
            guardada->transactionDepth() == 0)
            return guardada;
        guardada.reset();
        auto cx = std::shared_ptr<db::Connection>(db::Connection::open(ruta, ClaveBaseDatos()));
        guardada = cx;
        identidadGuardada = identidad;
        return cx;
    } catch (const ErrorPrograma& e) {
        throw ErrorGeneracion(e.numero, QStringLiteral("AbrirConexionFichero"),
                              kNoGenerado + QStringLiteral("Error al establecer la conexión a la base de datos."));
    }
}

namespace {

// The files the living batch has written, by their clean absolute path.
std::optional<QSet<QString>>& escritosLote() {
    static std::optional<QSet<QString>> escritos;
    return escritos;
}

QString clave(const QString& ruta) { return QDir::cleanPath(QFileInfo(ruta).absoluteFilePath()); }

} // namespace

LoteFicheros::LoteFicheros() { escritosLote().emplace(); }

LoteFicheros::~LoteFicheros() { escritosLote().reset(); }

void LoteFicheros::escrito(const QString& ruta) {
    if (escritosLote()) escritosLote()->insert(clave(ruta));
}

void ComprobarCarpetaSalida(const QString& carpeta) {
    if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir())
        throw ErrorPrograma(76, QStringLiteral("RutaFicheroSalida"),
                            QStringLiteral("No se encuentra la carpeta «%1».").arg(carpeta));
}

QString RutaFicheroSalida(const QString& carpeta, const QString& nombre) {
    ComprobarCarpetaSalida(carpeta);
    if (nombre.isEmpty() || nombre.contains(QLatin1Char('/')) || nombre.contains(QLatin1Char('\\')) ||
        nombre.contains(QChar(0)) || nombre == QLatin1String(".") || nombre == QLatin1String(".."))
        throw ErrorPrograma(52, QStringLiteral("RutaFicheroSalida"),
                            QStringLiteral("El nombre de fichero «%1» no es válido.").arg(nombre));
    const QString ruta = QDir(carpeta).filePath(nombre);
    if (escritosLote() && escritosLote()->contains(clave(ruta)))
        throw ErrorPrograma(58, QStringLiteral("RutaFicheroSalida"),
                            QStringLiteral("Otra entrada ya ha escrito el fichero «%1» en esta ejecución; no se "
                                           "sustituye. Genere esta entrada en otra carpeta.")
                                .arg(QDir::toNativeSeparators(ruta)));
    return ruta;
}

void EscribirSeccion(cXMLExport& xml, const QString& seccion, const db::Recordset& filas) {
    xml.setCurrentRecordset(filas);
    xml.TagStart(seccion);
    xml.TagStart(QStringLiteral("ROWSET"));
    xml.AddRecordset({}, QStringLiteral("ROW"), false);
    xml.TagEnd();
    xml.TagEnd();
}

QString ConMensajeGeneracion(const QString& origen, const std::function<QString()>& generar) {
    try {
        return generar();
    } catch (const ErrorGeneracion&) {
        throw;
    } catch (const ErrorPrograma& e) {
        const QString tipo =
            esErrorDelEscritor(e.numero) ? QStringLiteral("Error cXMLExport: ") : QStringLiteral("Error: ");
        throw ErrorGeneracion(e.numero, origen, kNoGenerado + tipo + e.descripcion);
    } catch (const std::exception& e) {
        throw ErrorGeneracion(0, origen, kNoGenerado + QStringLiteral("Error: ") + QString::fromLocal8Bit(e.what()));
    }
}

QString MensajeNoExiste(const QString& que, double numero) {
    return QStringLiteral("No existe %1 %2.").arg(que, QString::number(numero, 'g', 15));
}
