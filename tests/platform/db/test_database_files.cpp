/*
 * Tests the database file operations (password change, backup, integrity check, private copies and
 * permissions) on a real encrypted file that each test builds in its own temporary folder. SetUp
 * writes 200 rows carrying a recognisable marker, a one-row counter table and a user_version of 5,
 * all under kOld. rows() then reports how many rows a given password opens, or -1 for a wrong one.
 * The tests call changeKey, backupDatabase, checkDatabase, copyPrivateFile and makePrivate. They
 * check results through fresh connections, the raw file bytes and stat modes, and inject
 * interruptions through changeKey's step callback.
 */
#include "platform/db/Connection.h"
#include "platform/db/DatabaseFiles.h"
#include "platform/db/EngineErrors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace db;

namespace {

const QString kOld = QStringLiteral("clave-antigua");
const QString kNew = QStringLiteral("clave nueva ñ 2");
// Written into every row of T; finding it among the raw file bytes would mean rows are stored
// unencrypted.
const QByteArray kMarker = "TEXTO-RECONOCIBLE-EN-CLARO";

class DatabaseFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.filePath(QStringLiteral("Vorn.mdb"));
        auto c = Connection::open(path, kOld, true);
        c->executeNative("CREATE TABLE T (ID INTEGER PRIMARY KEY, TX TEXT)");
        // A single counter that the backup test raises in the same transaction as its inserts, so
        // a consistent copy has 200 plus N rows in T.
        c->executeNative("CREATE TABLE CUENTA (N INTEGER)");
        c->executeNative("INSERT INTO CUENTA VALUES (0)");
        // A header value the password change must carry over; the first test reads it back as 5.
        c->executeNative("PRAGMA user_version = 5");
        Transaction t(*c);
        for (int i = 0; i < 200; ++i)
            c->executeNative("INSERT INTO T (TX) VALUES (?)", {Valor(QString::fromLatin1(kMarker))});
        t.commit();
    }

    // Rows of T when the file opens with the password, -1 when the password is wrong.
    long rows(const QString& password) const {
        try {
            auto c = Connection::open(path, password);
            return c->queryNative("SELECT count(*) FROM T").value(0).toInt32();
        } catch (const ErrorPrograma& e) {
            // Any other error number also returns -1 but fails this check, so -1 cannot hide a
            // different failure.
            EXPECT_EQ(e.numero, kWrongPassword);
            return -1;
        }
    }

    QTemporaryDir dir;
    QString path;
};

} // namespace

TEST_F(DatabaseFilesTest, NewPasswordIsTheOnlyOneThatOpensTheFile) {
    changeKey(path, kOld, kNew);
    EXPECT_EQ(rows(kNew), 200);
    EXPECT_EQ(rows(kOld), -1);
    auto c = Connection::open(path, kNew);
    EXPECT_EQ(c->queryNative("PRAGMA user_version").value(0).toInt32(), 5);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // "SQLite format 3" opens every unencrypted SQLite file; its absence, together with the
    // marker's, shows the pages are written encrypted.
    EXPECT_FALSE(bytes.startsWith("SQLite format 3"));
    EXPECT_FALSE(bytes.contains(kMarker));
    EXPECT_FALSE(QFile::exists(keyChangeWorkFile(path)));
}

TEST_F(DatabaseFilesTest, InterruptedChangeLeavesAFileThatOpensWithOneOfThePasswords) {
    // The step callback throws at one step. At Exported or Verified the old file is still in place
    // and opens with kOld. At Replaced the new file has already taken its place and opens with
    // kNew.
    const struct {
        KeyChangeStep step;
        bool opensWithNew;
    } cases[] = {
        {KeyChangeStep::Exported, false},
        {KeyChangeStep::Verified, false},
        {KeyChangeStep::Replaced, true},
    };
    for (const auto& c : cases) {
        // Removing the file and rerunning SetUp rebuilds the database under kOld, so each case
        // starts from the same state whatever the previous case left.
        QFile::remove(path);
        SetUp();
        EXPECT_THROW(changeKey(path, kOld, kNew,
                               [&](KeyChangeStep s) {
                                   if (s == c.step) throw std::runtime_error("corte");
                               }),
                     std::runtime_error);
        const QString expected = c.opensWithNew ? kNew : kOld;
        EXPECT_EQ(rows(expected), 200) << int(c.step);
        EXPECT_NO_THROW(checkDatabase(path, expected)) << int(c.step);
        EXPECT_FALSE(QFile::exists(keyChangeWorkFile(path))) << int(c.step);
    }
}

// A process killed at each step (no clean-up at all) leaves the database readable, and the next
// change gets rid of the half-written work file.
TEST_F(DatabaseFilesTest, KilledChangeLeavesAReadableFileAndTheNextChangeCleansUp) {
    // The fast style forks the child from this process, so the work file the child leaves is the
    // one the parent checks and then removes.
    GTEST_FLAG_SET(death_test_style, "fast"); // the child must see this test's folder
    for (KeyChangeStep corte : {KeyChangeStep::Exported, KeyChangeStep::Verified}) {
        EXPECT_EXIT(changeKey(path, kOld, kNew,
                              [&](KeyChangeStep s) {
                                  // _exit ends the child at once, with no unwinding or exit
                                  // handlers, so changeKey gets no chance to remove its work file.
                                  if (s == corte) _exit(0);
                              }),
                    ::testing::ExitedWithCode(0), "");
        EXPECT_EQ(rows(kOld), 200);
        EXPECT_NO_THROW(checkDatabase(path, kOld));
    }
    // Both killed runs must have left a work file, or the clean-up checked below would prove
    // nothing.
    ASSERT_TRUE(QFile::exists(keyChangeWorkFile(path)));
    changeKey(path, kOld, kNew);
    EXPECT_EQ(rows(kNew), 200);
    EXPECT_FALSE(QFile::exists(keyChangeWorkFile(path)));
}

TEST_F(DatabaseFilesTest, WrongOldPasswordChangesNothing) {
    try {
        changeKey(path, QStringLiteral("otra"), kNew);
        FAIL() << "changed with a wrong password";
    } catch (const ErrorPrograma& e) {
        EXPECT_EQ(e.numero, kWrongPassword);
    }
    EXPECT_EQ(rows(kOld), 200);
    EXPECT_FALSE(QFile::exists(keyChangeWorkFile(path)));
}

// While another connection keeps saving (each save adds ten rows and the count of rows in the
// same transaction), the backup is the database at one moment: its count matches its rows.
TEST_F(DatabaseFilesTest, BackupTakenWhileAnotherConnectionSavesIsConsistent) {
    std::atomic<bool> stop{false};
    std::atomic<int> saves{0};
    // The writer uses its own connection. Each pass is one transaction of ten inserts plus N + 10,
    // retried on the next pass if refused.
    std::thread writer([&] {
        auto w = Connection::open(path, kOld);
        while (!stop) {
            try {
                Transaction t(*w);
                for (int i = 0; i < 10; ++i) w->executeNative("INSERT INTO T (TX) VALUES ('x')");
                w->executeNative("UPDATE CUENTA SET N = N + 10");
                t.commit();
                ++saves;
            } catch (const ErrorPrograma& e) {
                // Only a lock conflict is tolerated; any other error fails the test.
                ASSERT_TRUE(isLockConflict(e.numero)) << e.descripcion.toStdString();
            }
        }
    });
    while (saves < 3) std::this_thread::yield();
    // Waiting for three saves means the backup starts with writes under way and the copy's N is at
    // least 30.
    auto source = Connection::open(path, kOld);
    const QString copy = dir.filePath(QStringLiteral("copia.mdb"));
    backupDatabase(*source, copy, kOld);
    const int savesAfterCopy = saves;
    while (saves < savesAfterCopy + 3) std::this_thread::yield();
    stop = true;
    writer.join();

    auto c = Connection::open(copy, kOld);
    const int n = c->queryNative("SELECT N FROM CUENTA").value(0).toInt32();
    // One moment's state keeps count(*) = 200 + N; for example, N = 40 needs exactly 240 rows.
    EXPECT_GE(n, 30);
    EXPECT_EQ(c->queryNative("SELECT count(*) FROM T").value(0).toInt32(), 200 + n);
    EXPECT_EQ(c->queryNative("PRAGMA integrity_check").value(0).toText(), QStringLiteral("ok"));
    EXPECT_THROW(Connection::open(copy, QStringLiteral("tornado42")), ErrorPrograma);
    EXPECT_FALSE(QFile::exists(copy + QStringLiteral(".parcial")));
}

TEST_F(DatabaseFilesTest, BackupNeverOverwritesAFile) {
    const QString copy = dir.filePath(QStringLiteral("copia.mdb"));
    QFile f(copy);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no tocar");
    f.close();
    auto source = Connection::open(path, kOld);
    EXPECT_THROW(backupDatabase(*source, copy, kOld), ErrorPrograma);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("no tocar"));
}

TEST_F(DatabaseFilesTest, DamagedFileFailsTheCheck) {
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(3 * 1024 + 100); // inside a data page: the page no longer decrypts
        // Overwrites 64 bytes with 0x5a. Corruption, a wrong password and an unrecognised format
        // are all accepted as the reported error.
        f.write(QByteArray(64, '\x5a'));
    }
    try {
        checkDatabase(path, kOld);
        FAIL() << "a damaged file passed the check";
    } catch (const ErrorPrograma& e) {
        EXPECT_TRUE(e.numero == kCorrupt || e.numero == kWrongPassword || e.numero == kUnrecognizedFormat) << e.numero;
    }
}

namespace {

// Includes the setuid, setgid and sticky bits through 07777. Returns -1 when stat fails, so a
// missing file never matches an expected mode.
int modo(const QString& ruta) {
    struct stat st {};
    if (::stat(QFile::encodeName(ruta).constData(), &st) != 0) return -1;
    return static_cast<int>(st.st_mode & 07777);
}

// The process's umask for the length of a test.
class Umask {
public:
    // umask returns the old mask, which the destructor restores so that later tests run under the
    // original one.
    explicit Umask(mode_t m) : previa_(::umask(m)) {}
    ~Umask() { ::umask(previa_); }

private:
    mode_t previa_;
};

} // namespace

TEST_F(DatabaseFilesTest, EveryFileItWritesIsTheUsersAloneWhateverTheUmask) {
    // A file created with mode 0666 would be 0666 under mask 0 and 0400 under 0277. Expecting 0600
    // each time shows the modes are set explicitly and not left to the umask.
    for (const mode_t mascara : {mode_t(0), mode_t(022), mode_t(0277)}) {
        SCOPED_TRACE(mascara);
        Umask umask(mascara);
        // Each pass needs new target names because backupDatabase refuses an existing file.
        const QString tag = QString::number(mascara);
        changeKey(path, kOld, kNew);
        EXPECT_EQ(modo(path), 0600) << "password change";
        changeKey(path, kNew, kOld);

        auto source = Connection::open(path, kOld);
        const QString backup = dir.filePath(QStringLiteral("copia") + tag + QStringLiteral(".mdb"));
        backupDatabase(*source, backup, kOld);
        EXPECT_EQ(modo(backup), 0600) << "backup";

        const QString copied = dir.filePath(QStringLiteral("copiada") + tag + QStringLiteral(".mdb"));
        copyPrivateFile(backup, copied);
        EXPECT_EQ(modo(copied), 0600) << "copy";

        // The engine gives its journal the mode of the file it belongs to.
        source->executeNative("BEGIN IMMEDIATE");
        source->executeNative("UPDATE CUENTA SET N = N + 1");
        EXPECT_EQ(modo(path + QStringLiteral("-journal")), 0600) << "journal";
        source->executeNative("ROLLBACK");

        const QString folder = dir.filePath(QStringLiteral("carpeta") + tag);
        ASSERT_TRUE(QDir().mkpath(folder));
        makePrivate(folder);
        EXPECT_EQ(modo(folder), 0700) << "folder";
    }
}

TEST_F(DatabaseFilesTest, PermissionFailuresNameTheFileAndSaySo) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may read and write any file: there is no permission to miss";
    const QString closed = dir.filePath(QStringLiteral("cerrada"));
    ASSERT_TRUE(QDir().mkpath(closed));
    // Read and search only, so nothing can be created inside the folder.
    ASSERT_TRUE(QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QString other = dir.filePath(QStringLiteral("ajena.mdb"));
    ASSERT_TRUE(QFile::copy(path, other));
    ASSERT_TRUE(QFile::setPermissions(other, QFileDevice::Permissions()));

    auto source = Connection::open(path, kOld);
    // Each case must fail with kPermissionDenied and a description that starts with "Permiso
    // denegado" and holds the path at fault in native form.
    const struct {
        const char* what;
        std::function<void()> run;
        QString named;
    } cases[] = {
        {"backup into a folder that cannot be written",
         [&] { backupDatabase(*source, QDir(closed).filePath(QStringLiteral("copia.mdb")), kOld); },
         QDir::toNativeSeparators(closed)},
        {"a file that cannot be read", [&] { Connection::open(other, kOld); }, QDir::toNativeSeparators(other)},
        {"a copy of a file that cannot be read",
         [&] { copyPrivateFile(other, dir.filePath(QStringLiteral("x.mdb"))); }, QDir::toNativeSeparators(other)},
    };
    for (const auto& c : cases) {
        try {
            c.run();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const ErrorPrograma& e) {
            EXPECT_EQ(e.numero, kPermissionDenied) << c.what << ": " << e.descripcion.toStdString();
            EXPECT_TRUE(e.descripcion.startsWith(QStringLiteral("Permiso denegado"))) << c.what;
            EXPECT_TRUE(e.descripcion.contains(c.named)) << c.what << ": " << e.descripcion.toStdString();
        }
    }
    EXPECT_TRUE(QDir(closed).isEmpty()) << "nothing left behind";
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.mdb"))));
    // Gives the folder back its owner write permission before the temporary directory is removed.
    QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
