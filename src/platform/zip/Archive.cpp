/*
 * Opens a ZIP file read-only with libzip consistency checks and extracts it into a folder in two
 * passes. The first pass reads only the central directory. It skips directory entries, marks
 * refused members (unsafe names, Unix links, members declared over the per-member limit, paths
 * leaving the folder) and sums the declared sizes, throwing ArchiveError before anything is
 * written if the total is too large. The second pass inflates the accepted members through
 * extractOne, counting the real bytes against both limits. A member-level problem becomes a
 * refusal text on that Member, while going over the total throws. All messages are Spanish texts
 * for the user.
 */
#include "platform/zip/Archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <array>
#include <memory>

namespace zipfile {

namespace {

constexpr qint64 kKB = 1024;
constexpr qint64 kMB = 1024 * 1024;

// Several libzip codes share one message; any code not listed is shown with its number.
QString errorText(int code) {
    switch (code) {
    case ZIP_ER_NOENT:
    case ZIP_ER_OPEN:
        return QStringLiteral("No se puede abrir el fichero ZIP.");
    case ZIP_ER_NOZIP:
        return QStringLiteral("El fichero no es un archivo ZIP válido o está incompleto.");
    case ZIP_ER_INCONS:
        return QStringLiteral("El fichero ZIP está dañado: su índice no coincide con su contenido.");
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_EOF:
        return QStringLiteral("El fichero ZIP no se puede leer hasta el final: está dañado o incompleto.");
    case ZIP_ER_MULTIDISK:
        return QStringLiteral("El fichero ZIP ocupa varios volúmenes, lo que no se admite.");
    case ZIP_ER_CRC:
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
        return QStringLiteral("Los datos comprimidos están dañados.");
    case ZIP_ER_COMPNOTSUPP:
        return QStringLiteral("Usa un método de compresión que no se admite.");
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return QStringLiteral("Está protegido con contraseña.");
    case ZIP_ER_MEMORY:
        return QStringLiteral("No hay memoria suficiente para leer el fichero ZIP.");
    default:
        return QStringLiteral("Error al leer el fichero ZIP (código %1).").arg(code);
    }
}

// Lower-cases the first letter so a reason such as "Está protegido con contraseña." reads on after
// the fixed prefix.
QString notWritten(QString why) {
    if (!why.isEmpty())
        why[0] = why[0].toLower();
    return QStringLiteral("El archivo no se ha extraído: ") + why;
}

// For Unix-made entries the file mode sits in the upper 16 bits of the external attributes; the
// type bits equal to the symbolic-link type mark a link. Attributes that cannot be read count as
// not a link.
bool isLink(zip_t* za, zip_uint64_t index) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(za, index, 0, &opsys, &attributes) != 0)
        return false;
    constexpr zip_uint32_t kTypeMask = 0170000, kLink = 0120000;
    return opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & kTypeMask) == kLink;
}

// Pairs a member with its libzip index and the size the central directory declares.
struct Entry {
    zip_uint64_t index = 0;
    Member member;
    qint64 declaredSize = 0;
};

// Lets unique_ptr call zip_fclose on every return path of extractOne, including the throw.
struct FileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// Writes one member to its path, counting what it unpacks to. A member that cannot be written
// whole is removed and refused; going over the archive's total throws.
void extractOne(zip_t* za, Entry& e, const Limits& limits, qint64& total) {
    // The path is copied because refuse clears m.path but still needs the path to delete the file.
    Member& m = e.member;
    const QString path = m.path;
    auto refuse = [&](const QString& why) {
        QFile::remove(path);
        m.path.clear();
        m.refusal = notWritten(why);
    };
    std::unique_ptr<zip_file_t, FileCloser> in(zip_fopen_index(za, e.index, 0));
    if (!in)
        return refuse(errorText(zip_error_code_zip(zip_get_error(za))));
    // Creates parent folders for nested names, since directory entries themselves are skipped.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return refuse(
            QStringLiteral("no se puede escribir en la carpeta de trabajo (%1).").arg(out.errorString()));
    // Inflates in 64 KiB chunks, so a limit is noticed at most one chunk after it is passed.
    std::array<char, 64 * 1024> buffer;
    qint64 written = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(in.get(), buffer.data(), buffer.size());
        if (n < 0) {
            out.close();
            return refuse(errorText(zip_error_code_zip(zip_file_get_error(in.get()))));
        }
        if (n == 0)
            break;
        // Both counters grow before the chunk is written, so the chunk that crosses a limit never
        // reaches the disk.
        written += n;
        total += n;
        // The per-member limit refuses only this member and extraction goes on; the total limit
        // below aborts the whole call, removing only the current partial file.
        if (written > limits.maxMemberSize) {
            out.close();
            return refuse(
                QStringLiteral("ocupa más de %1 al descomprimirlo.").arg(sizeText(limits.maxMemberSize)));
        }
        if (total > limits.maxTotalSize) {
            out.close();
            QFile::remove(path);
            throw ArchiveError(
                QStringLiteral("El contenido del fichero ZIP ocupa más de los %1 permitidos al "
                               "descomprimirlo. No se ha cargado nada.")
                    .arg(sizeText(limits.maxTotalSize)));
        }
        if (out.write(buffer.data(), n) != n) {
            const QString why = out.errorString();
            out.close();
            return refuse(QStringLiteral("no se puede escribir en la carpeta de trabajo (%1).").arg(why));
        }
    }
    // Data still buffered may fail to reach the disk here, which also refuses and removes the
    // file.
    if (!out.flush())
        refuse(QStringLiteral("no se puede escribir en la carpeta de trabajo."));
}

} // namespace

// Examples: 2097152 gives "2 MB", 1572864 gives "1.5 MB", 2048 gives "2 KB", 1536 gives "1536
// bytes" because it is not a whole number of KB.
QString sizeText(qint64 bytes) {
    if (bytes >= kMB && bytes % kMB == 0)
        return QStringLiteral("%1 MB").arg(bytes / kMB);
    if (bytes >= kMB)
        return QStringLiteral("%1 MB").arg(QString::number(double(bytes) / kMB, 'f', 1));
    if (bytes >= kKB && bytes % kKB == 0)
        return QStringLiteral("%1 KB").arg(bytes / kKB);
    return QStringLiteral("%1 bytes").arg(bytes);
}

// Returns an empty string for an acceptable name, otherwise the reason. Backslashes count as
// separators first, so "a\..\b" is refused like "a/../b", as are "/x", "C:x" and a blank name.
QString unsafeNameReason(const QString& name) {
    QString n = name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (n.trimmed().isEmpty())
        return QStringLiteral("su nombre está vacío.");
    if (n.startsWith(QLatin1Char('/')))
        return QStringLiteral("su nombre es una ruta absoluta.");
    if (n.size() >= 2 && n[1] == QLatin1Char(':') && n[0].isLetter())
        return QStringLiteral("su nombre empieza por una unidad de disco.");
    const QStringList parts = n.split(QLatin1Char('/'));
    for (const QString& p : parts)
        if (p == QLatin1String(".."))
            return QStringLiteral("su nombre sale de la carpeta de trabajo (\"..\").");
    return {};
}

// Throws ArchiveError for a missing path, an empty file, or any libzip open failure; ZIP_CHECKCONS
// asks libzip to check the archive's structure when opening.
Archive::Archive(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile())
        throw ArchiveError(QStringLiteral("No se encuentra el fichero ZIP ") + path + '.');
    // libzip takes an empty file for an empty archive; for the user it is no archive at all.
    if (info.size() == 0)
        throw ArchiveError(errorText(ZIP_ER_NOZIP));
    int error = 0;
    archive_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive_)
        throw ArchiveError(errorText(error));
}

// zip_discard closes the read-only archive without writing anything back.
Archive::~Archive() {
    if (archive_)
        zip_discard(archive_);
}

// Counts every central-directory entry, directories and members that would be refused included.
int Archive::memberCount() const {
    return static_cast<int>(zip_get_num_entries(archive_, 0));
}

std::vector<Member> Archive::extractAll(const QString& folder, const Limits& limits,
                                        const std::function<void()>& afterEach) {
    // root ends with "/", so a sibling folder whose name merely starts with the same text does not
    // pass the prefix check below.
    const QDir target(QFileInfo(folder).absoluteFilePath());
    const QString root = QDir::cleanPath(target.absolutePath()) + QLatin1Char('/');

    // First what the central directory declares: names, kinds and sizes, before any byte is written.
    std::vector<Entry> entries;
    qint64 declaredTotal = 0;
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive_, zip_uint64_t(i), 0, &st) != 0)
            throw ArchiveError(errorText(zip_error_code_zip(zip_get_error(archive_))));
        Entry e;
        e.index = zip_uint64_t(i);
        e.member.name = QString::fromUtf8(st.name ? st.name : "");
        // Directory entries are not returned at all; their folders appear only through the members
        // inside them.
        if (e.member.name.endsWith(QLatin1Char('/')) || e.member.name.endsWith(QLatin1Char('\\')))
            continue;
        // A size the directory does not give counts as 0 here; the second pass still counts the
        // real bytes.
        e.declaredSize = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : 0;
        if (const QString why = unsafeNameReason(e.member.name); !why.isEmpty()) {
            e.member.refusal = notWritten(why);
        } else if (isLink(archive_, e.index)) {
            e.member.refusal = notWritten(QStringLiteral("es un enlace."));
        } else if (e.declaredSize > limits.maxMemberSize) {
            e.member.refusal = notWritten(
                QStringLiteral("ocupa más de %1 al descomprimirlo.").arg(sizeText(limits.maxMemberSize)));
        } else {
            // Both the name and the cleaned path must stay inside the folder.
            QString relative = e.member.name;
            relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
            // Example: root "/w/" and name "a/./b" give "/w/a/b", accepted; the name "." cleans to
            // "/w", which lacks the prefix and is refused.
            const QString path = QDir::cleanPath(root + relative);
            if (!path.startsWith(root) || path.size() == root.size())
                e.member.refusal = notWritten(QStringLiteral("su nombre sale de la carpeta de trabajo."));
            else
                e.member.path = path;
            declaredTotal += e.declaredSize;
        }
        entries.push_back(std::move(e));
    }
    // Checked before any file is written, so an archive declaring too much leaves the folder
    // untouched.
    if (declaredTotal > limits.maxTotalSize)
        throw ArchiveError(
            QStringLiteral("El contenido del fichero ZIP ocupa %1 al descomprimirlo, más de los %2 "
                           "permitidos. No se ha cargado nada.")
                .arg(sizeText(declaredTotal), sizeText(limits.maxTotalSize)));

    // Then the bytes themselves, counted as they are inflated.
    std::vector<Member> result;
    result.reserve(entries.size());
    qint64 total = 0;
    for (Entry& e : entries) {
        // Members refused in the first pass still appear in the result, in central-directory
        // order, without being extracted.
        if (e.member.extracted())
            extractOne(archive_, e, limits, total);
        result.push_back(std::move(e.member));
        // Called after every returned member, refused ones included, so a caller can count
        // progress against the result's size.
        if (afterEach)
            afterEach();
    }
    return result;
}

} // namespace zipfile
