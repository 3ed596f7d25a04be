#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <string>
#include <vector>

typedef struct zip zip_t;

namespace zipfile {

// The archive as a whole cannot be read, or would unpack to more than the limits allow. The
// message is written for the user.
class ArchiveError : public std::exception {
public:
    explicit ArchiveError(QString message) : message_(std::move(message)), what_(message_.toStdString()) {}
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString message_;
    std::string what_;
};

// How much an archive may unpack to. Declared sizes are checked before anything is written, and
// the bytes actually inflated are counted too, so a header that lies about a size gains nothing.
struct Limits {
    qint64 maxMemberSize = 200LL * 1024 * 1024;
    qint64 maxTotalSize = 1024LL * 1024 * 1024;
};

// One file member of an archive after extraction.
struct Member {
    QString name;    // as stored in the archive
    QString path;    // absolute path of the written file; empty when it was not written
    QString refusal; // why it was not written (for the user); empty when it was
    bool extracted() const { return refusal.isEmpty(); }
};

// A ZIP archive opened for reading.
class Archive {
public:
    // Throws ArchiveError when the file is missing, is not a ZIP archive, or is damaged.
    explicit Archive(const QString& path);
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // Every entry of the archive, folders included.
    int memberCount() const;

    // Writes every file member below `folder`, which should be a fresh, empty folder. A member
    // whose name is absolute or climbs out with "..", a link, or one over the member limit is not
    // written and comes back with its refusal; the others are still written. Folder entries
    // create nothing and are not returned. Throws ArchiveError, before writing anything when the
    // declared sizes already tell, when the whole archive is over the total limit. `afterEach`
    // runs after every member, so a window can repaint during a long extraction.
    std::vector<Member> extractAll(const QString& folder, const Limits& limits = {},
                                   const std::function<void()>& afterEach = {});

private:
    zip_t* archive_ = nullptr;
};

// Why a stored name may not be written below a folder (absolute, drive letter, "..", empty);
// empty when it may. Backslashes count as separators.
QString unsafeNameReason(const QString& name);

// "200 MB", "64 KB", "500 bytes".
QString sizeText(qint64 bytes);

} // namespace zipfile
