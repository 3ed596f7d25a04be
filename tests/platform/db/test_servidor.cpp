#include "../../support/ServidorPrueba.h"
#include "platform/db/Connection.h"
#include "platform/db/EngineErrors.h"
#include "platform/db/ServerCopy.h"
#include "platform/db/ServerKeys.h"
#include "platform/db/ServerLink.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

namespace {

long errorOf(const std::function<void()>& f, QString* text = nullptr) {
    try {
        f();
    } catch (const ErrorPrograma& e) {
        if (text) *text = e.descripcion;
        return e.numero;
    }
    return 0;
}

TEST(ServerString, AHostAwayFromThisMachineNeedsTlsAndNoStringHoldsThePassword) {
    struct Case {
        const char* conninfo;
        bool accepted;
        const char* message; // part of the refusal
    };
    const Case cases[] = {
        {"dbname=vorn", true, ""},
        {"host=localhost dbname=vorn", true, ""},
        {"host=127.0.0.1 port=5433", true, ""},
        {"host=::1", true, ""},
        {"host=/var/run/postgresql", true, ""},
        {"postgresql://localhost/vorn", true, ""},
        {"host=oficina.example.org dbname=vorn", false, "cifrada"},
        {"host=10.0.0.5 sslmode=prefer", false, "cifrada"},
        {"host=localhost,10.0.0.5 sslmode=disable", false, "cifrada"},
        {"host=oficina.example.org sslmode=require", true, ""},
        {"postgresql://oficina.example.org/vorn?sslmode=verify-full", true, ""},
        {"host=localhost password=secreto", false, "contraseña"},
        {"postgresql://yo:secreto@localhost/vorn", false, "contraseña"},
        {"host=localhost = x", false, "no es válida"},
    };
    for (const Case& cs : cases) {
        QString text;
        const long n = errorOf([&] { db::checkServerString(QString::fromUtf8(cs.conninfo)); }, &text);
        EXPECT_EQ(n == 0, cs.accepted) << cs.conninfo << ": " << text.toStdString();
        if (!cs.accepted) {
            EXPECT_TRUE(text.contains(QString::fromUtf8(cs.message))) << text.toStdString();
            EXPECT_FALSE(text.contains(QLatin1String("secreto"))) << text.toStdString();
        }
    }
}

TEST(ServerString, StatementsWrittenForTheFileAreRespeltForTheServer) {
    struct Case {
        const char* file;
        const char* server;
    };
    const Case cases[] = {
        {"INSERT INTO \"VORN_X\" (\"a\",\"B\") VALUES (?,?)", "INSERT INTO \"VORN_X\" (\"A\",\"B\") VALUES ($1,$2)"},
        {"SELECT _rowid_ AS vorn_fila, * FROM T WHERE x = 'it''s ? \"y\"' AND z = ?",
         "SELECT ctid AS \"VORN_FILA\", * FROM \"T\" WHERE \"X\" = 'it''s ? \"y\"' AND \"Z\" = $1"},
        {"CREATE TABLE temp_3A (X TEXT(10) COLLATE NOCASE, D DOUBLE, F DATETIME, N INTEGER)",
         "CREATE TABLE \"TEMP_3A\" (\"X\" varchar(10) COLLATE vorn_espanol, \"D\" double precision, \"F\" timestamp(0), "
         "\"N\" INTEGER)"},
        {"SELECT count(*) FROM [Mi Tabla] WHERE K = ?2", "SELECT count(*) FROM \"MI TABLA\" WHERE \"K\" = $2"},
        {"INSERT INTO T VALUES (1, NULL, 0, 12, 'x = 1', -1); UPDATE T SET B = 0 WHERE K = 1 AND N > 1",
         "INSERT INTO \"T\" VALUES ('1', NULL, '0', 12, 'x = 1', -1); UPDATE \"T\" SET \"B\" = '0' WHERE \"K\" = '1' "
         "AND \"N\" > 1"},
    };
    for (const Case& cs : cases) EXPECT_EQ(db::ServerLink::fromFileDialect(cs.file), cs.server) << cs.file;
}

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        VORN_SIN_SERVIDOR_SALTA();
        esquema = std::make_unique<prueba::EsquemaServidor>();
        cx().executeNative("CREATE TABLE T (K INTEGER PRIMARY KEY, N TEXT(5) COLLATE NOCASE NOT NULL, D DOUBLE)");
        cx().executeNative("INSERT INTO T VALUES (1, 'uno', 1.5)");
    }
    db::Connection& cx() { return esquema->cx(); }
    std::unique_ptr<prueba::EsquemaServidor> esquema;
};

TEST_F(ServerTest, FailuresCarryTheFileNumbersAndATransactionGoesOnAfterOne) {
    db::Transaction t(cx());
    cx().executeNative("INSERT INTO T VALUES (2, 'dos', NULL)");
    struct Case {
        const char* sql;
        long numero;
    };
    const Case cases[] = {
        {"INSERT INTO T VALUES (1, 'otro', NULL)", db::kDuplicateKey},
        {"INSERT INTO T (K) VALUES (3)", db::kRequired},
        {"INSERT INTO T VALUES (3, 'seis..', NULL)", db::kFieldTooSmall},
        {"SELECT * FROM NO_EXISTE", db::kTableNotFound},
        {"SELECT NO_EXISTE FROM T", db::kTooFewParameters},
        {"INSERT INTO T VALUES (3, 'x', 'no es un número')", db::kConversion},
    };
    for (const Case& cs : cases) EXPECT_EQ(errorOf([&] { cx().executeNative(cs.sql); }), cs.numero) << cs.sql;
    EXPECT_EQ(errorOf([&] { cx().query("SELECT N FROM T WHERE K = ? AND N = ?", {Valor(1)}); }), db::kTooFewParameters);
    t.commit();
    EXPECT_EQ(cx().query("SELECT count(*) FROM T").at(0, 0).toInt32(), 2);
}

TEST_F(ServerTest, NestedTransactionsRollBackOnlyTheirOwnPart) {
    {
        db::Transaction outer(cx());
        cx().execute("INSERT INTO T VALUES (2, 'dos', Null)");
        {
            db::Transaction inner(cx());
            cx().execute("INSERT INTO T VALUES (3, 'tres', Null)");
        } // rolled back
        outer.commit();
    }
    {
        db::Transaction lost(cx());
        cx().execute("INSERT INTO T VALUES (4, 'cua', Null)");
    }
    const db::Recordset r = cx().query("SELECT K FROM T ORDER BY K");
    ASSERT_EQ(r.RecordCount(), 2);
    EXPECT_EQ(r.at(1, 0).toInt32(), 2);
}

// Another desk holds the row: the same lock error as on the file, and the next try works.
TEST_F(ServerTest, ARowAnotherDeskHoldsIsTheLockErrorAndTheNextTryWorks) {
    auto otra = esquema->conectar();
    db::Transaction t(*otra);
    otra->execute("UPDATE T SET D = 2 WHERE K = 1");
    QString text;
    const long n = errorOf([&] { cx().execute("UPDATE T SET D = 3 WHERE K = 1"); }, &text);
    EXPECT_TRUE(db::isLockConflict(n)) << n << " " << text.toStdString();
    EXPECT_EQ(text, db::engineErrorText(db::kRecordLocked));
    t.commit();
    EXPECT_EQ(cx().execute("UPDATE T SET D = 3 WHERE K = 1"), 1);
    EXPECT_EQ(otra->query("SELECT D FROM T").at(0, 0).toDouble(), 3.0);
}

TEST_F(ServerTest, ALostConnectionIsToldInSpanishAndTheNextTryConnectsAgain) {
    const int pid = cx().queryServer("SELECT pg_backend_pid()").at(0, 0).toInt32();
    auto otra = esquema->conectar();
    otra->queryServer("SELECT pg_terminate_backend($1)", {Valor(pid)});
    QString text;
    EXPECT_EQ(errorOf([&] { cx().query("SELECT N FROM T"); }, &text), db::kIoError);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Se ha perdido la conexión con el servidor"))) << text.toStdString();
    EXPECT_EQ(cx().query("SELECT N FROM T").at(0, 0).str(), QStringLiteral("uno"));
}

TEST_F(ServerTest, AWrongPasswordIsTheFileWrongPasswordError) {
    EXPECT_EQ(errorOf([&] { db::Connection::openServer(esquema->cadena(), QStringLiteral("no-es-esta")); }),
              db::kWrongPassword);
}

// Several desks numbering rows of one table at once, every fourth save rolled back, a lock
// conflict tried again as the user would: every saved row has its own number, the numbers run
// from 1 with no gap, and nothing half-saved stays.
TEST_F(ServerTest, DesksSavingAtOnceNeverShareANumberNorLoseOne) {
    cx().executeNative("CREATE TABLE NUMERADA (ID INTEGER, DESK INTEGER, PARTE INTEGER)");
    constexpr int kDesks = 4, kSaves = 15;
    std::atomic<int> failures{0};
    std::vector<std::thread> desks;
    for (int d = 0; d < kDesks; ++d) {
        desks.emplace_back([&, d] {
            try {
                auto desk = esquema->conectar();
                for (int s = 0; s < kSaves; ++s) {
                    for (int attempt = 0;; ++attempt) {
                        try {
                            db::Transaction t(*desk);
                            const int64_t n = db::nextServerNumber(*desk, "numerada", "id");
                            // A saved entry has two rows with its number: never one without the other.
                            desk->execute("INSERT INTO NUMERADA VALUES (?, ?, 1)", {Valor(int32_t(n)), Valor(d)});
                            desk->execute("INSERT INTO NUMERADA VALUES (?, ?, 2)", {Valor(int32_t(n)), Valor(d)});
                            if (s % 4 != 3) t.commit();
                            break;
                        } catch (const ErrorPrograma& e) {
                            if (!db::isLockConflict(e.numero) || attempt > 20) throw;
                        }
                    }
                }
            } catch (...) {
                ++failures;
            }
        });
    }
    for (std::thread& t : desks) t.join();
    ASSERT_EQ(failures.load(), 0);
    const db::Recordset r = cx().query("SELECT ID, Count(*) AS N FROM NUMERADA GROUP BY ID ORDER BY ID");
    const int saved = kDesks * (kSaves - kSaves / 4);
    ASSERT_EQ(r.RecordCount(), saved);
    for (int i = 0; i < r.RecordCount(); ++i) {
        EXPECT_EQ(r.at(i, 0).toInt32(), i + 1);
        EXPECT_EQ(r.at(i, 1).toInt32(), 2);
    }
    // A row written with its own number (rows copied in, say) moves the counter on.
    cx().execute("INSERT INTO NUMERADA VALUES (100, 0, 1)");
    EXPECT_EQ(db::nextServerNumber(cx(), "NUMERADA", "ID"), 101);
}

// A file with every kind of column, copied: the server then reads the same rows, types and schema.
TEST_F(ServerTest, ACopiedFileReadsTheSameOnTheServerAndTheComparisonSeesAChange) {
    QTemporaryDir dir;
    auto file = db::Connection::open(dir.filePath("Vorn.mdb"), QStringLiteral("x"), true);
    file->executeScript(
        "CREATE TABLE TIPOS (K INTEGER PRIMARY KEY, B BOOLEAN, Y TINYINT, S SMALLINT, L LONG, C CURRENCY, "
        "D DOUBLE, F DATETIME, T TEXT(10) COLLATE NOCASE, M MEMO, V TEXT DEFAULT 'x', NU DOUBLE DEFAULT 0);"
        "CREATE UNIQUE INDEX IX_TIPOS_T ON TIPOS (T);"
        "INSERT INTO TIPOS VALUES (1, 1, 200, -5, 2000000000, 12.25, 0.1, '2024-03-25 14:05:09', 'Ñandú', "
        "'línea 1\nlínea\t2', NULL, NULL);"
        "INSERT INTO TIPOS (K, T) VALUES (2, 'O''Brien');"
        "CREATE TABLE VACIA (K INTEGER);");
    const std::vector<db::TableCopy> copied = db::copyFileToServer(*file, cx());
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(copied[0].table, QStringLiteral("TIPOS"));
    EXPECT_EQ(copied[0].serverRows, 2);
    EXPECT_TRUE(db::compareFileWithServer(*file, cx()).isEmpty()) << db::compareFileWithServer(*file, cx()).join("\n").toStdString();

    const db::Recordset a = file->query("SELECT * FROM TIPOS ORDER BY K");
    const db::Recordset b = cx().query("SELECT * FROM TIPOS ORDER BY K");
    ASSERT_EQ(a.fieldCount(), b.fieldCount());
    for (int c = 0; c < a.fieldCount(); ++c) {
        EXPECT_EQ(a.field(c).name, b.field(c).name);
        EXPECT_EQ(a.value(c).str(), b.value(c).str()) << a.field(c).name.toStdString();
    }
    const auto& fs = file->tableSchema("TIPOS");
    const auto& ss = cx().tableSchema("tipos");
    ASSERT_EQ(fs.size(), ss.size());
    for (size_t i = 0; i < fs.size(); ++i) {
        EXPECT_EQ(fs[i].type, ss[i].type) << fs[i].name.toStdString();
        EXPECT_EQ(fs[i].size, ss[i].size) << fs[i].name.toStdString();
        EXPECT_EQ(fs[i].primaryKey, ss[i].primaryKey) << fs[i].name.toStdString();
    }
    // Defaults and unique indexes came along.
    cx().execute("INSERT INTO TIPOS (K, T) VALUES (3, 'nuevo')");
    EXPECT_EQ(cx().query("SELECT V, NU FROM TIPOS WHERE K = 3").at(0, 0).str(), QStringLiteral("x"));
    EXPECT_EQ(errorOf([&] { cx().execute("INSERT INTO TIPOS (K, T) VALUES (4, 'ñANDÚ')"); }), db::kDuplicateKey);

    cx().execute("DELETE FROM TIPOS WHERE K = 3");
    cx().execute("UPDATE TIPOS SET M = 'otra' WHERE K = 1");
    const QStringList d = db::compareFileWithServer(*file, cx());
    ASSERT_EQ(d.size(), 1);
    EXPECT_TRUE(d[0].contains(QStringLiteral("TIPOS"))) << d[0].toStdString();
    // Copying again onto tables that are there changes nothing.
    EXPECT_NE(errorOf([&] { db::copyFileToServer(*file, cx()); }), 0);
}

} // namespace
