// Archive extraction on arbitrary bytes: nothing may crash, and nothing may be written outside
// the target folder whatever the archive says.
#include "platform/zip/Archive.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

// Each input is written to in.zip, then extracted into a freshly emptied out folder, so files left
// by an earlier input cannot be mistaken for this one's.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir work;
    const QString zip = work.filePath("in.zip");
    const QString out = work.filePath("out");
    {
        QFile f(zip);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    try {
        zipfile::Archive archive(zip);
        archive.memberCount();
        // Members are capped at 1 MiB each (1 << 20 bytes) and at 4 MiB in all (4 << 20). Any
        // member reported as extracted whose path is not under out followed by a slash aborts.
        const zipfile::Limits limits{.maxMemberSize = 1 << 20, .maxTotalSize = 4 << 20};
        for (const auto& m : archive.extractAll(out, limits))
            if (m.extracted() && !m.path.startsWith(out + QLatin1Char('/')))
                std::abort();
    } catch (const zipfile::ArchiveError&) {
    }
    // Afterwards the work folder must hold only in.zip and out, so any entry written beside them,
    // hidden ones included, aborts the run.
    if (QDir(work.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) !=
        QStringList{QStringLiteral("in.zip"), QStringLiteral("out")})
        std::abort();
    return 0;
}
