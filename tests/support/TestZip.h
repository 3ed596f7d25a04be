#pragma once

// Archives built by the tests themselves with libzip.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <zip.h>

#include <stdexcept>
#include <vector>

namespace testzip {

struct Entry {
    QString name;
    QByteArray data;
    bool link = false;  // stored as a Unix symbolic link whose target is `data`
    bool store = false; // stored without compression
};

// Writes a new archive at `path` (replacing any file there) holding the entries in order.
inline void write(const QString& path, const std::vector<Entry>& entries) {
    QFile::remove(path);
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!za)
        throw std::runtime_error("zip_open failed");
    for (const Entry& e : entries) {
        // libzip copies nothing until zip_close, so the buffers must live until then.
        zip_source_t* src = zip_source_buffer(za, e.data.constData(), zip_uint64_t(e.data.size()), 0);
        const QByteArray name = e.name.toUtf8();
        const zip_int64_t i = zip_file_add(za, name.constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (i < 0) {
            zip_source_free(src);
            zip_discard(za);
            throw std::runtime_error("zip_file_add failed");
        }
        if (e.store)
            zip_set_file_compression(za, zip_uint64_t(i), ZIP_CM_STORE, 0);
        if (e.link)
            zip_file_set_external_attributes(za, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, (0120777u) << 16);
    }
    if (zip_close(za) != 0) {
        zip_discard(za);
        throw std::runtime_error("zip_close failed");
    }
}

} // namespace testzip
