/*
 * Writes batches of files so that each target ends up either unchanged or completely replaced.
 * guardar writes each file to a uniquely named temporary beside its target and queues the pair.
 * confirmar takes the whole queue, syncs each folder's filesystem once, renames every temporary
 * onto its target, fsyncs each folder that got a rename, and returns the errors by target. The
 * destructor removes temporaries still queued, so a batch dropped without confirmar leaves its
 * targets untouched. Only Linux has this implementation; elsewhere guardar always throws and
 * confirmar returns no errors.
 */
#include "EscrituraLote.h"

#include "platform/db/ErrorPrograma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <QtGlobal>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Builds the message shown for a failed path, turning the errno value into text with strerror in
// the local encoding.
QString errorAcceso(const QString& destino, int numero) {
    return QStringLiteral("Error de acceso a la ruta o el archivo: ") + destino + QStringLiteral(" (") +
           QString::fromLocal8Bit(std::strerror(numero)) + QLatin1Char(')');
}

#ifdef Q_OS_LINUX
// Loops because write may store fewer bytes than asked. An interrupted call (EINTR) is retried,
// and any other failure returns false with errno left set. Empty data writes nothing and succeeds.
bool escribirTodo(int fd, const QByteArray& datos) {
    const char* p = datos.constData();
    qsizetype quedan = datos.size();
    while (quedan > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(quedan));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        quedan -= n;
    }
    return true;
}
#endif

} // namespace

EscrituraLote::EscrituraLote() = default;

// Elsewhere there is no one sync of a filesystem, and a batch writes each file on its own.
bool EscrituraLote::agrupa() {
#ifdef Q_OS_LINUX
    return true;
#else
    return false;
#endif
}

// Each entry still queued has a complete temporary that was never renamed, so removing it leaves
// the target as it was. After confirmar the list is empty and nothing is removed.
EscrituraLote::~EscrituraLote() {
    for (const Pendiente& p : pendientes_) QFile::remove(p.temporal);
}

#ifdef Q_OS_LINUX
void EscrituraLote::guardar(const QString& destino, const QByteArray& datos) {
    // A name of its own in the target's folder, so the rename stays on one filesystem.
    int fd = -1;
    QString temporal;
    // Tries up to 100 random suffixes of 8 hex digits. O_EXCL makes open fail with EEXIST rather
    // than reuse an existing file, and any other error stops the loop at once.
    for (int intento = 0; fd < 0 && intento < 100; ++intento) {
        temporal = destino + QStringLiteral(".%1.tmp").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        fd = ::open(QFile::encodeName(temporal).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    // Here errno is still the one from the last failed open.
    if (fd < 0) throw ErrorPrograma(75, QStringLiteral("EscrituraLote"), errorAcceso(destino, errno));
    // A replaced file keeps its permissions, as a single file's writing does.
    struct stat st {};
    // Only an existing regular file's mode is copied; a new target keeps 0666 less the umask. A
    // failed fchmod is ignored.
    if (::stat(QFile::encodeName(destino).constData(), &st) == 0 && S_ISREG(st.st_mode))
        (void)::fchmod(fd, st.st_mode & 07777);
    const bool escrito = escribirTodo(fd, datos);
    // errno is saved before close can overwrite it. If writing failed, that error is reported;
    // otherwise close's error is.
    const int errorEscritura = errno;
    const bool cerrado = ::close(fd) == 0;
    if (!escrito || !cerrado) {
        const int numero = escrito ? errno : errorEscritura;
        QFile::remove(temporal);
        throw ErrorPrograma(75, QStringLiteral("EscrituraLote"), errorAcceso(destino, numero));
    }
    // The pair is queued only after the data is fully written and closed. The target itself is not
    // touched until confirmar.
    pendientes_.push_back({temporal, destino});
}

QHash<QString, QString> EscrituraLote::confirmar() {
    QHash<QString, QString> errores;
    std::vector<Pendiente> pendientes;
    // Swapping empties pendientes_ first, so the destructor cannot remove temporaries that are
    // renamed below, and a second confirmar finds nothing.
    pendientes.swap(pendientes_);
    QSet<QString> carpetas;
    for (const Pendiente& p : pendientes) carpetas.insert(QFileInfo(p.destino).absolutePath());

    // One sync of each filesystem the files are on makes every file's contents durable before any
    // of them takes its target's place.
    QHash<QString, int> fallidas; // folder -> errno
    // When a folder's open or syncfs fails, every file in that folder is treated as failed below:
    // its temporary is removed instead of renamed, so the old target stays.
    for (const QString& carpeta : std::as_const(carpetas)) {
        const int fd = ::open(QFile::encodeName(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 || ::syncfs(fd) != 0) fallidas.insert(carpeta, errno);
        if (fd >= 0) ::close(fd);
    }
    QSet<QString> renombradas;
    for (const Pendiente& p : pendientes) {
        const QString carpeta = QFileInfo(p.destino).absolutePath();
        // A failed sync of the folder takes precedence; otherwise the rename's own errno decides.
        int numero = fallidas.value(carpeta, 0);
        if (numero == 0 &&
            ::rename(QFile::encodeName(p.temporal).constData(), QFile::encodeName(p.destino).constData()) != 0)
            numero = errno;
        // A failed file's temporary is deleted so nothing is left behind. On success, the folder
        // is recorded for the final fsync.
        if (numero != 0) {
            QFile::remove(p.temporal);
            errores.insert(p.destino, errorAcceso(p.destino, numero));
        } else {
            renombradas.insert(carpeta);
        }
    }
    // The renames themselves are durable once each folder is synced.
    for (const QString& carpeta : std::as_const(renombradas)) {
        const int fd = ::open(QFile::encodeName(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // The folder's fsync makes its renames durable. If it fails, each renamed file in that
        // folder that has no error yet is reported with this errno, although its new contents are
        // already in place.
        if (fd >= 0 && ::fsync(fd) == 0) {
            ::close(fd);
            continue;
        }
        const int numero = errno;
        if (fd >= 0) ::close(fd);
        for (const Pendiente& p : pendientes)
            if (!errores.contains(p.destino) && QFileInfo(p.destino).absolutePath() == carpeta)
                errores.insert(p.destino, errorAcceso(p.destino, numero));
    }
    return errores;
}
#else
// With no batch support, every target is refused with ENOSYS, matching agrupa() returning false.
void EscrituraLote::guardar(const QString& destino, const QByteArray&) {
    throw ErrorPrograma(75, QStringLiteral("EscrituraLote"), errorAcceso(destino, ENOSYS));
}

// guardar never queues anything here, so there is no error to report.
QHash<QString, QString> EscrituraLote::confirmar() { return {}; }
#endif
