/*
 * Whole-file operations on SQLCipher-encrypted SQLite files: a change of password through an
 * exported side file, an online backup, integrity checks, and helpers that create, copy and rename
 * owner-only files. changeKey holds a write transaction on one connection while a second
 * connection exports into the work file under the new key; the export is then synced, checked by
 * verifyExport and renamed over the original by replaceFile. backupDatabase follows the same
 * build, check and rename path with a ".parcial" file. Failures are thrown as engine errors, and
 * the partial file is deleted before the error is rethrown.
 */
#include "DatabaseFiles.h"

#include "Connection.h"
#include "EngineErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <chrono>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifndef SQLITE_HAS_CODEC
// The SQLCipher header declares its key functions only when this macro is set.
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlcipher/sqlite3.h>

namespace db {

namespace {

const QString kSource = QStringLiteral("DatabaseFiles");

// Makes the path absolute in the file system's encoding, so the std::filesystem rename sees the
// same bytes Qt does.
std::filesystem::path nativePath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString());
}

// First column of the first row, as text; empty when there is no row.
QString scalarText(Connection& c, const char* sql) {
    // Works on the raw engine handle, so it is only for file connections. A NULL value gives an
    // empty string. The statement is finalized before any raise, so a failed step does not leak
    // it.
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(c.handle(), sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) c.raise(rc);
    QString result;
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        result = text ? QString::fromUtf8(text) : QString();
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) c.raise(rc);
    return result;
}

// schema is spliced into the SQL; callers pass "main" or "original". Ordering by name lets the two
// lists be compared as they stand, and the engine's own sqlite_ tables are left out.
QStringList tableNames(Connection& c, const char* schema) {
    QStringList names;
    const std::string sql = std::string("SELECT name FROM ") + schema +
                            ".sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name";
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(c.handle(), sql.c_str(), -1, &st, nullptr);
    if (rc != SQLITE_OK) c.raise(rc);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) c.raise(rc);
    return names;
}

// Inner double quotes are doubled: a"b becomes "a""b".
QString quoted(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Data on disk before the rename that makes it the database: a crash must not leave a file whose
// name is right and whose pages never reached the disk.
void syncFile(const QString& path) {
#ifdef Q_OS_UNIX
    // A read-only descriptor is enough for fsync, and on Unix it also opens a folder. A path that
    // cannot be opened is skipped silently.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#else
    Q_UNUSED(path);
#endif
}

// The check returns the single row "ok" for a sound file, and rows that describe the faults
// otherwise.
void runIntegrityCheck(Connection& c, const QString& path) {
    if (scalarText(c, "PRAGMA integrity_check") != QLatin1String("ok")) throw engineError(kCorrupt, path, kSource);
}

// The new file holds the same tables with the same rows as the original.
void verifyExport(const QString& path, const QString& oldPassword, const QString& work, const QString& newPassword) {
    auto copy = Connection::open(work, newPassword);
    runIntegrityCheck(*copy, work);
    copy->executeNative("ATTACH DATABASE ? AS original KEY ?", {Valor(path), Valor(oldPassword)});
    const QStringList tables = tableNames(*copy, "original");
    if (tables != tableNames(*copy, "main")) throw engineError(kCorrupt, work, kSource);
    for (const QString& t : tables) {
        // The comparison runs in SQL and gives 1 when the counts match; rows are counted, not
        // compared by content.
        const std::string sql = QStringLiteral("SELECT (SELECT count(*) FROM main.%1) = (SELECT count(*) FROM original.%1)")
                                    .arg(quoted(t))
                                    .toStdString();
        if (scalarText(*copy, sql.c_str()) != QLatin1String("1")) throw engineError(kCorrupt, work, kSource);
    }
    copy->executeNative("DETACH DATABASE original");
}

} // namespace

void makePrivate(const QString& path) {
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) return;
    ::chmod(native.constData(), S_ISDIR(st.st_mode) ? 0700 : 0600);
#else
    Q_UNUSED(path);
#endif
}

void createPrivateFile(const QString& path) {
#ifdef Q_OS_UNIX
    // O_EXCL makes an existing file an error, so nothing already there is reused, and O_CLOEXEC
    // keeps the descriptor out of child processes.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) throw fileAccessError(path, kSource);
    // The umask only takes bits away; this gives the owner back what a strict one removed.
    ::fchmod(fd, 0600);
    ::close(fd);
#else
    QFile f(path);
    if (!f.open(QIODevice::NewOnly)) throw fileAccessError(path, kSource);
#endif
}

void copyPrivateFile(const QString& source, const QString& destination) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) throw fileAccessError(source, kSource);
    // Runs before the try, so an existing destination is reported and left in place, not removed.
    createPrivateFile(destination);
    try {
        QFile out(destination);
        if (!out.open(QIODevice::WriteOnly)) throw fileAccessError(destination, kSource);
        while (!in.atEnd()) {
            // Reads in 1 MiB blocks. An empty block with an error set is a read failure, while an
            // empty block at the end is not.
            const QByteArray block = in.read(1 << 20);
            if (block.isEmpty() && in.error() != QFileDevice::NoError) throw fileAccessError(source, kSource);
            if (out.write(block) != block.size()) throw fileAccessError(destination, kSource);
        }
        if (!out.flush()) throw fileAccessError(destination, kSource);
        out.close();
        syncFile(destination);
    } catch (...) {
        QFile::remove(destination);
        throw;
    }
}

ErrorPrograma fileAccessError(const QString& path, const QString& source) {
    const QFileInfo fi(path);
    const QString folder = fi.absolutePath();
#ifdef Q_OS_UNIX
    const auto denied = [](const QString& p, int mode) {
        return ::access(QFile::encodeName(p).constData(), mode) != 0 && errno == EACCES;
    };
    // An existing file needs read and write access plus search on its folder. A new file needs
    // write and search on its folder. Only EACCES counts as a refusal.
    if (fi.exists()) {
        if (denied(fi.absoluteFilePath(), R_OK | W_OK) || denied(folder, X_OK))
            return engineError(kPermissionDenied, QDir::toNativeSeparators(fi.absoluteFilePath()), source);
    } else if (QFileInfo(folder).isDir() && denied(folder, W_OK | X_OK)) {
        return engineError(kPermissionDenied, QDir::toNativeSeparators(folder), source);
    }
#endif
    // A missing folder means a bad path. Anything else, and every case where there are no Unix
    // permissions, is a disk error.
    if (!QFileInfo(folder).isDir()) return engineError(kInvalidPath, QDir::toNativeSeparators(path), source);
    return engineError(kIoError, QDir::toNativeSeparators(fi.absoluteFilePath()), source);
}

void quickCheck(Connection& connection) {
    if (scalarText(connection, "PRAGMA quick_check") != QLatin1String("ok"))
        throw engineError(kCorrupt, connection.path(), kSource);
}

QString keyChangeWorkFile(const QString& path) { return path + QStringLiteral(".clave-nueva"); }

void replaceFile(const QString& source, const QString& target) {
    syncFile(source);
    std::error_code error;
    std::filesystem::rename(nativePath(source), nativePath(target), error);
    // A refused rename names the target's folder, because renaming needs write permission on the
    // folder.
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted)
        throw engineError(kPermissionDenied, QDir::toNativeSeparators(QFileInfo(target).absolutePath()), kSource);
    if (error) throw fileAccessError(target, kSource);
    // The rename itself reaches the disk with its folder.
    syncFile(QFileInfo(target).absolutePath());
}

void changeKey(const QString& path, const QString& oldPassword, const QString& newPassword,
               const KeyChangeObserver& observer) {
    const QString work = keyChangeWorkFile(path);
    // A leftover from an interrupted run is removed before anything else.
    QFile::remove(work);
    auto notify = [&](KeyChangeStep step) {
        if (observer) observer(step);
    };
    try {
        // The guard keeps other writers out from the export to the rename; readers may go on.
        auto guard = Connection::open(path, oldPassword);
        // Per Connection, the outer begin is BEGIN IMMEDIATE, which takes the write lock. The
        // destructor rolls it back when the try block ends, whether by success or by a throw.
        Transaction hold(*guard);
        {
            // A separate connection does the export because SQLite refuses ATTACH inside an open
            // transaction, and the guard is inside one.
            auto source = Connection::open(path, oldPassword);
            // Attached files take the flags of the main one, which never creates: the file is made here.
            createPrivateFile(work);
            source->executeNative("ATTACH DATABASE ? AS rekeyed KEY ?", {Valor(work), Valor(newPassword)});
            scalarText(*source, "SELECT sqlcipher_export('rekeyed')");
            const int userVersion = scalarText(*source, "PRAGMA main.user_version").toInt();
            // Copies the user_version into the new file. It goes through toInt, so only an integer
            // is spliced into the statement.
            source->executeNative("PRAGMA rekeyed.user_version = " + std::to_string(userVersion));
            source->executeNative("DETACH DATABASE rekeyed");
        }
        // Synced before Exported is reported, so an observer stopping here leaves a complete work
        // file, which the catch then removes.
        syncFile(work);
        notify(KeyChangeStep::Exported);
        verifyExport(path, oldPassword, work, newPassword);
        notify(KeyChangeStep::Verified);
        replaceFile(work, path);
    } catch (...) {
        QFile::remove(work);
        throw;
    }
    // Reported only after the rename and the release of the guard. A throw from the observer at
    // this point leaves the new file in place.
    notify(KeyChangeStep::Replaced);
}

void backupDatabase(Connection& source, const QString& destination, const QString& password) {
    // Error 58 when the destination already exists.
    if (QFileInfo::exists(destination)) throw ErrorPrograma(58, kSource, QStringLiteral("Ya existe el fichero ") + destination);
    const QString work = destination + QStringLiteral(".parcial");
    QFile::remove(work);
    try {
        {
            createPrivateFile(work);
            auto target = Connection::open(work, password, true);
            sqlite3_backup* backup = sqlite3_backup_init(target->handle(), "main", source.handle(), "main");
            if (!backup) target->raise(sqlite3_errcode(target->handle()));
            // All pages in one step: one read lock for the whole copy, so no write lands halfway.
            // A writer that is committing right now is waited for.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            int rc = SQLITE_OK;
            // A step of -1 copies every page at once. Busy or locked results are retried every 20
            // ms for up to 30 seconds, and then the last result is raised.
            while ((rc = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED) {
                if (std::chrono::steady_clock::now() > deadline) break;
                QThread::msleep(20);
            }
            // The backup object is always freed before any error is raised, and the error carries
            // the source's message.
            sqlite3_backup_finish(backup);
            if (rc != SQLITE_DONE) source.raise(rc);
        }
        // Reopening the copy with the password checks both the key and the pages before the
        // rename.
        checkDatabase(work, password);
        replaceFile(work, destination);
    } catch (...) {
        QFile::remove(work);
        // Also removes the rollback journal SQLite may leave beside the work file.
        QFile::remove(work + QStringLiteral("-journal"));
        throw;
    }
}

void checkDatabase(const QString& path, const QString& password) {
    auto c = Connection::open(path, password);
    runIntegrityCheck(*c, path);
}

} // namespace db
