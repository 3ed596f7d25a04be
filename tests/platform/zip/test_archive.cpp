/*
 * Tests the zip Archive class. It covers opening a file, counting members, and extracting into a
 * folder, where each file member gets a Member with its output path or a Spanish refusal. Unsafe
 * names, links, oversized members and damaged data are refused one by one while the other members
 * are still written. An archive over the total limit, a missing file or a non-zip file throws
 * ArchiveError instead. Archives are built with testzip::write, and forgeFirstSize edits header
 * bytes so the declared sizes stop matching the data.
 */
#include "../../support/TestZip.h"
#include "platform/zip/Archive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

using zipfile::Archive;
using zipfile::ArchiveError;
using zipfile::Limits;
using zipfile::Member;

// "<missing>" cannot equal any content a test expects, including the empty member, so a file that
// was never written fails the comparison.
QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every file below a folder, relative to it.
QStringList filesBelow(const QString& folder) {
    QStringList out;
    // Hidden and System files are listed too, so nothing written by an extraction escapes the
    // check.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

// Rewrites the uncompressed size of the first member in both its local header and the central
// directory, so the archive stays consistent but lies about how much the member unpacks to.
void forgeFirstSize(const QString& path, quint32 size) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    // Checks for a ZIP local file header signature at the very start, where the first member's
    // header must sit for the offset below to be right.
    ASSERT_TRUE(bytes.startsWith("PK\x03\x04"));
    // The first central directory entry belongs to the first member, so both size fields edited
    // below describe the same member.
    const qsizetype central = bytes.indexOf(QByteArray("PK\x01\x02", 4));
    ASSERT_GT(central, 0);
    // In the ZIP format, the uncompressed size is at offset 22 of a local header and at offset 24
    // of a central directory entry, little-endian.
    qToLittleEndian<quint32>(size, bytes.data() + 22);
    qToLittleEndian<quint32>(size, bytes.data() + central + 24);
    // The edited bytes are the same length as the file, so writing them from the start overwrites
    // the file in place.
    f.seek(0);
    f.write(bytes);
}

class ArchiveTest : public ::testing::Test {
protected:
    QString zipPath(const char* name = "a.zip") const { return work.filePath(QString::fromLatin1(name)); }
    QString out() const { return work.filePath("out"); }
    // Every test gets an empty "out" folder inside its own temporary directory, next to the
    // archive.
    void SetUp() override { ASSERT_TRUE(QDir(work.path()).mkdir("out")); }

    QTemporaryDir work;
};

TEST_F(ArchiveTest, CountsAndExtractsPlainMembers) {
    testzip::write(zipPath(), {{"LOVA_PROVINCIAS.txt", "41\tSevilla\n"},
                               {"datos/", ""},
                               {"datos/LOVA_SECTORES.TXT", QByteArray(100000, 'x')},
                               {"vacio.txt", ""}});
    Archive a(zipPath());
    // The count includes the "datos/" folder entry, which extractAll() does not return.
    EXPECT_EQ(a.memberCount(), 4);
    const std::vector<Member> m = a.extractAll(out());
    ASSERT_EQ(m.size(), 3u) << "folder entries are not files";
    for (const Member& x : m)
        EXPECT_TRUE(x.extracted()) << x.name.toStdString() << ": " << x.refusal.toStdString();
    EXPECT_EQ(read(m[0].path), "41\tSevilla\n");
    // The member's folder is recreated under the output folder.
    EXPECT_EQ(m[1].path, QDir(out()).filePath("datos/LOVA_SECTORES.TXT"));
    EXPECT_EQ(read(m[1].path), QByteArray(100000, 'x'));
    EXPECT_EQ(read(m[2].path), "");
}

TEST_F(ArchiveTest, MembersThatWouldLeaveTheFolderOrAreLinksAreRefusedAndTheOthersWritten) {
    const struct {
        const char* name;
        bool link;
        const char* reason;
    } bad[] = {
        {"../fuera.txt", false, "\"..\""},
        {"sub/../../fuera2.txt", false, "\"..\""},
        {"..\\fuera3.txt", false, "\"..\""},
        {"/tmp/vorn_absoluta.txt", false, "ruta absoluta"},
        {"\\tmp\\vorn_absoluta2.txt", false, "ruta absoluta"},
        {"C:/fuera4.txt", false, "unidad de disco"},
        {"ENLACE.txt", true, "enlace"},
    };
    std::vector<testzip::Entry> entries{{"BUENA.txt", "1\n"}};
    for (const auto& b : bad)
        entries.push_back({b.name, "/etc/passwd", b.link});
    entries.push_back({"sub/OTRA.txt", "2\n"});
    testzip::write(zipPath(), entries);

    const std::vector<Member> m = Archive(zipPath()).extractAll(out());
    // Refused members still get a Member, in archive order, so index i+1 matches bad[i].
    ASSERT_EQ(m.size(), entries.size());
    EXPECT_TRUE(m.front().extracted());
    EXPECT_TRUE(m.back().extracted());
    for (size_t i = 0; i < std::size(bad); ++i) {
        const Member& x = m[i + 1];
        EXPECT_EQ(x.name, QString::fromUtf8(bad[i].name));
        EXPECT_FALSE(x.extracted()) << bad[i].name;
        EXPECT_TRUE(x.path.isEmpty()) << bad[i].name;
        EXPECT_TRUE(x.refusal.startsWith("El archivo no se ha extraído: ")) << x.refusal.toStdString();
        EXPECT_TRUE(x.refusal.contains(QString::fromUtf8(bad[i].reason))) << x.refusal.toStdString();
    }
    // Listing the whole work folder, not just "out", proves that no refused member landed anywhere
    // next to it.
    EXPECT_EQ(filesBelow(work.path()), (QStringList{"a.zip", "out/BUENA.txt", "out/sub/OTRA.txt"}));
    EXPECT_FALSE(QFile::exists("/tmp/vorn_absoluta.txt"));
}

TEST_F(ArchiveTest, SafeNamesAreTold) {
    // ".." only counts as a whole path component, so "a..b.txt", "..T.txt" and "./T.txt" pass.
    for (const char* ok : {"T.txt", "a/b/T.txt", "./T.txt", "a..b.txt", "..T.txt"})
        EXPECT_EQ(zipfile::unsafeNameReason(QString::fromUtf8(ok)), QString()) << ok;
    for (const char* no : {"", "..", "a/..", "/x", "d:x"})
        EXPECT_NE(zipfile::unsafeNameReason(QString::fromUtf8(no)), QString()) << no;
}

TEST_F(ArchiveTest, AMemberOverTheMemberLimitIsRefusedWhetherDeclaredOrOnlyCounted) {
    const Limits limits{.maxMemberSize = 1024, .maxTotalSize = 1024 * 1024};

    // Declared too big: never written.
    testzip::write(zipPath(), {{"GRANDE.txt", QByteArray(4096, 'g')}, {"PEQUE.txt", "p\n"}});
    std::vector<Member> m = Archive(zipPath()).extractAll(out(), limits);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_FALSE(m[0].extracted());
    // A 1024-byte limit is reported as "1 KB".
    EXPECT_EQ(m[0].refusal, "El archivo no se ha extraído: ocupa más de 1 KB al descomprimirlo.");
    EXPECT_TRUE(m[1].extracted());
    EXPECT_EQ(filesBelow(out()), QStringList{"PEQUE.txt"});

    // The header claims 10 bytes: the bytes are counted while inflating and the partial file goes.
    QDir(out()).removeRecursively();
    QDir().mkpath(out());
    testzip::write(zipPath(), {{"MIENTE.txt", QByteArray(4096, 'm'), false, true}, {"PEQUE.txt", "p\n"}});
    // The member declares 10 bytes but unpacks to 4096. It passes the declared check, the limit is
    // then hit while its bytes are counted, and the partial file is removed.
    forgeFirstSize(zipPath(), 10);
    m = Archive(zipPath()).extractAll(out(), limits);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].refusal, "El archivo no se ha extraído: ocupa más de 1 KB al descomprimirlo.");
    EXPECT_TRUE(m[1].extracted());
    EXPECT_EQ(filesBelow(out()), QStringList{"PEQUE.txt"});
}

TEST_F(ArchiveTest, AnArchiveOverTheTotalLimitFails) {
    // Each 3000-byte member fits the 4096 member limit alone, but the two total 6000, which is
    // over 5000.
    const Limits limits{.maxMemberSize = 4096, .maxTotalSize = 5000};
    const QByteArray block(3000, 'b');

    // Declared: refused before a single file is written.
    testzip::write(zipPath(), {{"A.txt", block}, {"B.txt", block}});
    try {
        Archive(zipPath()).extractAll(out(), limits);
        FAIL() << "no error";
    } catch (const ArchiveError& e) {
        EXPECT_TRUE(e.message().contains("más de los 5000 bytes permitidos")) << e.what();
    }
    // The declared total is checked before extraction starts, so the folder stays empty.
    EXPECT_EQ(filesBelow(out()), QStringList{});

    // Lying about the first member: found while inflating the second; nothing is left half-written.
    testzip::write(zipPath(), {{"A.txt", block, false, true}, {"B.txt", block}});
    // Declared sizes now total 10+3000 = 3010, which passes the check before extraction. A.txt
    // really holds 3000 bytes, so the running count passes 5000 during B.txt and the throw comes
    // from there.
    forgeFirstSize(zipPath(), 10);
    EXPECT_THROW(Archive(zipPath()).extractAll(out(), limits), ArchiveError);
    EXPECT_FALSE(QFile::exists(QDir(out()).filePath("B.txt")));
}

TEST_F(ArchiveTest, BadArchivesGiveAClearError) {
    testzip::write(zipPath("bueno.zip"), {{"A.txt", QByteArray(5000, 'a')}, {"B.txt", "b\n"}});
    const QByteArray good = read(zipPath("bueno.zip"));
    auto put = [&](const char* name, const QByteArray& bytes) {
        QFile f(zipPath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return zipPath(name);
    };
    const struct {
        QString path;
        const char* says;
    } cases[] = {
        {zipPath("no_existe.zip"), "No se encuentra el fichero ZIP"},
        {put("texto.zip", "esto no es un zip\n"), "no es un archivo ZIP válido"},
        {put("vacio.zip", ""), "no es un archivo ZIP válido"},
        {put("cortado.zip", good.left(good.size() / 2)), "no es un archivo ZIP válido o está incompleto"},
    };
    for (const auto& c : cases) {
        try {
            Archive a(c.path);
            FAIL() << c.path.toStdString() << " opened";
        } catch (const ArchiveError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.says))) << e.what();
        }
    }
}

TEST_F(ArchiveTest, AMemberWithDamagedDataIsRefusedAndTheOthersWritten) {
    const QByteArray data = "contenido que se va a estropear\n";
    testzip::write(zipPath(), {{"ROTO.txt", data, false, true}, {"SANO.txt", "s\n"}});
    QByteArray bytes = read(zipPath());
    // The member's bytes appear as they are in the file, so one of them can be changed in place.
    const qsizetype at = bytes.indexOf(data);
    ASSERT_GT(at, 0);
    bytes[at] = 'X';
    QFile f(zipPath());
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.close();

    const std::vector<Member> m = Archive(zipPath()).extractAll(out());
    ASSERT_EQ(m.size(), 2u);
    // Only the damaged member is refused, and SANO.txt is still extracted.
    EXPECT_EQ(m[0].refusal, "El archivo no se ha extraído: los datos comprimidos están dañados.");
    EXPECT_TRUE(m[1].extracted());
    EXPECT_EQ(filesBelow(out()), QStringList{"SANO.txt"});
}

} // namespace
