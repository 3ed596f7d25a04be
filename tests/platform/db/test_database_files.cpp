#include "platform/db/Connection.h"
#include "platform/db/DatabaseFiles.h"
#include "platform/db/EngineErrors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace db;

namespace {

const QString kOld = QStringLiteral("clave-antigua");
const QString kNew = QStringLiteral("clave nueva ñ 2");
const QByteArray kMarker = "TEXTO-RECONOCIBLE-EN-CLARO";

class DatabaseFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.filePath(QStringLiteral("Vorn.mdb"));
        auto c = Connection::open(path, kOld, true);
        c->executeNative("CREATE TABLE T (ID INTEGER PRIMARY KEY, TX TEXT)");
        c->executeNative("CREATE TABLE CUENTA (N INTEGER)");
        c->executeNative("INSERT INTO CUENTA VALUES (0)");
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
    EXPECT_FALSE(bytes.startsWith("SQLite format 3"));
    EXPECT_FALSE(bytes.contains(kMarker));
    EXPECT_FALSE(QFile::exists(keyChangeWorkFile(path)));
}

TEST_F(DatabaseFilesTest, InterruptedChangeLeavesAFileThatOpensWithOneOfThePasswords) {
    const struct {
        KeyChangeStep step;
        bool opensWithNew;
    } cases[] = {
        {KeyChangeStep::Exported, false},
        {KeyChangeStep::Verified, false},
        {KeyChangeStep::Replaced, true},
    };
    for (const auto& c : cases) {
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
    GTEST_FLAG_SET(death_test_style, "fast"); // the child must see this test's folder
    for (KeyChangeStep corte : {KeyChangeStep::Exported, KeyChangeStep::Verified}) {
        EXPECT_EXIT(changeKey(path, kOld, kNew,
                              [&](KeyChangeStep s) {
                                  if (s == corte) _exit(0);
                              }),
                    ::testing::ExitedWithCode(0), "");
        EXPECT_EQ(rows(kOld), 200);
        EXPECT_NO_THROW(checkDatabase(path, kOld));
    }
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
                ASSERT_TRUE(isLockConflict(e.numero)) << e.descripcion.toStdString();
            }
        }
    });
    while (saves < 3) std::this_thread::yield();
    auto source = Connection::open(path, kOld);
    const QString copy = dir.filePath(QStringLiteral("copia.mdb"));
    backupDatabase(*source, copy, kOld);
    const int savesAfterCopy = saves;
    while (saves < savesAfterCopy + 3) std::this_thread::yield();
    stop = true;
    writer.join();

    auto c = Connection::open(copy, kOld);
    const int n = c->queryNative("SELECT N FROM CUENTA").value(0).toInt32();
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
        f.write(QByteArray(64, '\x5a'));
    }
    try {
        checkDatabase(path, kOld);
        FAIL() << "a damaged file passed the check";
    } catch (const ErrorPrograma& e) {
        EXPECT_TRUE(e.numero == kCorrupt || e.numero == kWrongPassword || e.numero == kUnrecognizedFormat) << e.numero;
    }
}
