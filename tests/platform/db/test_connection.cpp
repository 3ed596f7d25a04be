/*
 * Tests db::Connection on encrypted data files. It covers opening with a password, numbered errors
 * for bad files and failed statements, Recordset field types and cursor movement, bound
 * parameters, nested transactions, lock conflicts between connections, column schema and value
 * conversion, and Spanish ordering both in the engine and in memory. Each test gets a fresh file
 * through the fixture, which creates table T with two rows. openError turns a failed open into its
 * error number, or 0 when the open succeeds.
 */
#include "platform/db/Collation.h"
#include "platform/db/Connection.h"
#include "platform/db/EngineErrors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

namespace {

const QString kPassword = QStringLiteral("clave-de-prueba");

// When the open succeeds, the connection is dropped at once and 0 is returned.
long openError(const QString& path, const QString& password = kPassword) {
    try {
        db::Connection::open(path, password);
    } catch (const ErrorPrograma& e) {
        EXPECT_FALSE(e.descripcion.isEmpty());
        return e.numero;
    }
    return 0;
}

class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.filePath("Vorn.mdb");
        // The file does not exist yet; a later test shows that opening without true gives
        // kFileNotFound for a missing file.
        c = db::Connection::open(path, kPassword, true);
        // The declared column types are what the Recordset test later reads back as field types.
        c->executeScript("CREATE TABLE T (K INTEGER PRIMARY KEY, N TEXT(20) COLLATE NOCASE, S SMALLINT, "
                         "F DATETIME, B BOOLEAN, D DOUBLE);"
                         "INSERT INTO T VALUES (1, 'uno', 5, '2024-03-25 14:05:09', 1, 1.5);"
                         "INSERT INTO T VALUES (2, 'dos', NULL, NULL, 0, 2);");
    }
    // dir is declared before c, so c is destroyed first and the connection is closed before the
    // folder is removed.
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<db::Connection> c;
};

TEST_F(ConnectionTest, FileIsEncryptedAndNeedsItsPassword) {
    // The connection is closed before the header is read from disk.
    c.reset();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A plain SQLite file starts with these 16 bytes, so finding anything else shows the file is
    // encrypted.
    EXPECT_NE(f.read(16), QByteArray("SQLite format 3\0", 16));
    f.close();
    EXPECT_EQ(openError(path, "otra"), db::kWrongPassword);
    auto again = db::Connection::open(path, kPassword);
    EXPECT_EQ(again->query("SELECT count(*) FROM T").at(0, 0).toInt32(), 2);
}

TEST_F(ConnectionTest, BadFilesGiveNumberedErrorsAndCreateNothing) {
    const QString missing = dir.filePath("falta.mdb");
    EXPECT_EQ(openError(missing), db::kFileNotFound);
    EXPECT_FALSE(QFile::exists(missing));
    // A missing parent folder and a folder named like a data file both give kInvalidPath.
    EXPECT_EQ(openError(dir.filePath("no/existe/Vorn.mdb")), db::kInvalidPath);
    QDir(dir.path()).mkdir("carpeta.mdb");
    EXPECT_EQ(openError(dir.filePath("carpeta.mdb")), db::kInvalidPath);

    const QString text = dir.filePath("texto.mdb");
    QFile t(text);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("esto no es una base de datos\n");
    t.close();
    EXPECT_EQ(openError(text), db::kUnrecognizedFormat);

    const QString empty = dir.filePath("vacio.mdb");
    QFile e(empty);
    ASSERT_TRUE(e.open(QIODevice::WriteOnly));
    e.close();
    EXPECT_EQ(openError(empty), db::kUnrecognizedFormat);
    EXPECT_EQ(QFileInfo(empty).size(), 0);
    // Three files: Vorn.mdb, texto.mdb and vacio.mdb. carpeta.mdb is a folder, which QDir::Files
    // does not list.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3); // no journal or side file left behind
}

TEST_F(ConnectionTest, RecordsetCarriesTypesAndCursor) {
    // The computed column E has no declared type and is reported as text.
    db::Recordset r = c->query("SELECT K, N, S, F, B, D, N || 'x' AS E FROM T ORDER BY K");
    ASSERT_EQ(r.RecordCount(), 2);
    EXPECT_EQ(r.field(0).type, db::dbLong);
    EXPECT_EQ(r.field(1).type, db::dbText);
    EXPECT_EQ(r.field(2).type, db::dbInteger);
    EXPECT_EQ(r.field(3).type, db::dbDate);
    EXPECT_EQ(r.field(4).type, db::dbBoolean);
    EXPECT_EQ(r.field(5).type, db::dbDouble);
    EXPECT_EQ(r.field(6).type, db::dbText);
    EXPECT_FALSE(r.isBOF());
    // Field lookup by name ignores case, and dates are read as UTC.
    EXPECT_EQ(r["f"].toDate(), QDateTime(QDate(2024, 3, 25), QTime(14, 5, 9), Qt::UTC));
    EXPECT_EQ(r["S"].tipo(), Valor::Tipo::Integer);
    EXPECT_EQ(r["B"].tipo(), Valor::Tipo::Boolean);
    r.MoveNext();
    EXPECT_TRUE(r["S"].isNull());
    r.MoveNext();
    EXPECT_TRUE(r.isEOF());
    // From EOF after row 2, the moves go to row 2, then row 1, then BOF.
    r.MovePrevious();
    r.MovePrevious();
    r.MovePrevious();
    EXPECT_TRUE(r.isBOF());
    r.MoveLast();
    EXPECT_EQ(r["K"].toInt32(), 2);
    // An unknown field name throws kItemNotFound instead of returning an empty value.
    try {
        (void)r["NoExiste"];
        FAIL();
    } catch (const ErrorPrograma& e) {
        EXPECT_EQ(e.numero, db::kItemNotFound);
    }
    db::Recordset none = c->query("SELECT * FROM T WHERE K = 99");
    EXPECT_TRUE(none.isEOF());
    EXPECT_TRUE(none.isBOF());
}

TEST_F(ConnectionTest, StatementErrorsHaveEngineNumbers) {
    struct Case {
        const char* sql;
        long numero;
    };
    // An unknown column is reported as kTooFewParameters, not as a missing name.
    const Case cases[] = {{"INSERT INTO T (K, N) VALUES (1, 'otra')", db::kDuplicateKey},
                          {"SELECT * FROM NoHay", db::kTableNotFound},
                          {"SELECT Nada FROM T", db::kTooFewParameters},
                          {"SELEC * FROM T", db::kSyntaxError}};
    for (const auto& cs : cases) {
        try {
            c->execute(QString::fromUtf8(cs.sql));
            // ADD_FAILURE keeps the loop going, so every case is checked.
            ADD_FAILURE() << cs.sql;
        } catch (const ErrorPrograma& e) {
            EXPECT_EQ(e.numero, cs.numero) << cs.sql << " " << e.descripcion.toStdString();
        }
    }
}

TEST_F(ConnectionTest, BoundTextIsNeverSql) {
    // The quotes and the statement-like text are stored as data, and the table still exists
    // afterwards.
    c->execute("INSERT INTO T (K, N) VALUES (?, ?)", {Valor(3), Valor("O'Brien'); DROP TABLE T; --")});
    EXPECT_EQ(c->query("SELECT N FROM T WHERE K = 3").at(0, 0).str(), "O'Brien'); DROP TABLE T; --");
    EXPECT_TRUE(c->tableExists("t"));
}

// The inner transaction that is destroyed without commit undoes only its own insert (11). The
// outer commit keeps 10 and 12.
TEST_F(ConnectionTest, NestedTransactionsUseSavepoints) {
    {
        db::Transaction outer(*c);
        c->execute("INSERT INTO T (K) VALUES (10)");
        {
            db::Transaction inner(*c);
            c->execute("INSERT INTO T (K) VALUES (11)");
        } // inner rolls back
        {
            db::Transaction inner(*c);
            c->execute("INSERT INTO T (K) VALUES (12)");
            inner.commit();
        }
        outer.commit();
    }
    EXPECT_EQ(c->query("SELECT group_concat(K) FROM (SELECT K FROM T WHERE K >= 10 ORDER BY K)").at(0, 0).str(),
              "10,12");
    {
        // Destroyed without commit, so the DELETE is undone and the 2 + 2 = 4 rows remain.
        db::Transaction t(*c);
        c->execute("DELETE FROM T");
    }
    EXPECT_EQ(c->query("SELECT count(*) FROM T").at(0, 0).toInt32(), 4);
    EXPECT_EQ(c->transactionDepth(), 0);
}

TEST_F(ConnectionTest, WriterHeldBySecondConnectionIsALockConflict) {
    auto other = db::Connection::open(path, kPassword);
    // The open write transaction on the other connection keeps c from writing until the rollback.
    other->begin();
    other->execute("UPDATE T SET N = 'x' WHERE K = 1");
    try {
        c->execute("UPDATE T SET N = 'y' WHERE K = 2");
        FAIL();
    } catch (const ErrorPrograma& e) {
        EXPECT_TRUE(db::isLockConflict(e.numero)) << e.numero;
    }
    other->rollback();
    // After the rollback, the same update goes through and reports 1 row changed.
    EXPECT_EQ(c->execute("UPDATE T SET N = 'y' WHERE K = 2"), 1);
}

TEST_F(ConnectionTest, SchemaAndConversionForColumns) {
    // The table name is matched ignoring case. SMALLINT maps to dbInteger, and TEXT(20) gives size
    // 20.
    const auto& cols = c->tableSchema("t");
    ASSERT_EQ(cols.size(), 6u);
    EXPECT_EQ(cols[1].name, "N");
    EXPECT_EQ(cols[1].size, 20);
    EXPECT_EQ(cols[2].type, db::dbInteger);
    EXPECT_TRUE(cols[0].primaryKey);
    try {
        c->tableSchema("NoHay");
        FAIL();
    } catch (const ErrorPrograma& e) {
        EXPECT_EQ(e.numero, db::kTableNotFound);
    }
    EXPECT_EQ(db::Connection::convertForColumn(Valor("12"), db::dbInteger).tipo(), Valor::Tipo::Integer);
    for (int type : {db::dbInteger, db::dbLong, db::dbDate}) {
        try {
            db::Connection::convertForColumn(Valor("abc"), type);
            ADD_FAILURE() << type;
        } catch (const ErrorPrograma& e) {
            EXPECT_EQ(e.numero, db::kConversion);
        }
    }
}

TEST_F(ConnectionTest, TooLongTextForTheColumnIsRefused) {
    const auto& n = c->tableSchema("T")[1]; // TEXT(20)
    // Twenty ñ take 40 bytes in UTF-8 yet fit, so the limit counts characters.
    EXPECT_EQ(db::Connection::convertForColumn(Valor(QString(20, QChar(0xF1))), n).str(), QString(20, QChar(0xF1)));
    try {
        db::Connection::convertForColumn(Valor(QString(21, QLatin1Char('x'))), n);
        ADD_FAILURE();
    } catch (const ErrorPrograma& e) {
        EXPECT_EQ(e.numero, db::kFieldTooSmall);
        EXPECT_TRUE(e.descripcion.startsWith("El campo es demasiado pequeño")) << e.descripcion.toStdString();
    }
}

// In the order a Spanish reader expects them.
const char* const kOrdenEspanol[] = {
    " Nada",       // blanks first,
    "10 Fincas",   // then digits, character by character,
    "2 Ríos",      //
    "A-1",         // punctuation before digits,
    "A1",          //
    "Abades",      //
    "Avila",       // an accent only breaks a tie,
    "Ávila",       //
    "Avilas",      //
    "Cañada Honda", // a blank before any letter,
    "Cañadas",     // ñ before s,
    "Castrelo",    //
    "Chantada",    // ch is c and h,
    "Córvega",     // accented letters with their letter,
    "Cuevarroja",  //
    "Écija",       //
    "Llanes",      // ll is l and l,
    "Lugo",        //
    "Nava",        //
    "Nuño",        // ñ after n and before o,
    "Nuoz",        //
    "Ñora",        //
    "Oca",         //
    "zamora",      // case does not count.
};

QStringList ordenEsperado() {
    QStringList out;
    for (const char* t : kOrdenEspanol) out << QString::fromUtf8(t);
    return out;
}

QStringList columna(const db::Recordset& r) {
    QStringList out;
    for (int i = 0; i < r.RecordCount(); ++i) out << r.at(i, 0).str();
    return out;
}

TEST_F(ConnectionTest, TextSortsInSpanishOrderInTheEngineAndInMemory) {
    const QStringList esperado = ordenEsperado();
    c->executeScript("CREATE TABLE LISTA (K INTEGER PRIMARY KEY, N TEXT(50) COLLATE ESPANOL)");
    QStringList barajado = esperado;
    std::reverse(barajado.begin(), barajado.end());
    // Reversing and then rotating by 7 gives an insertion order that is neither the sorted one nor
    // its reverse.
    std::rotate(barajado.begin(), barajado.begin() + 7, barajado.end());
    for (const QString& n : barajado) c->execute("INSERT INTO LISTA (N) VALUES (?)", {Valor(n)});

    QStringList enMemoria = barajado;
    // compareSpanish must give the same order in memory, without the engine.
    std::stable_sort(enMemoria.begin(), enMemoria.end(),
                     [](const QString& a, const QString& b) { return db::compareSpanish(a, b) < 0; });
    EXPECT_EQ(enMemoria, esperado);

    // The column's collation, an expression (no collation of its own), an ordinal, a union, and
    // a second connection to the same file.
    auto otra = db::Connection::open(path, kPassword);
    const struct {
        db::Connection* cx;
        const char* sql;
    } consultas[] = {
        {c.get(), "SELECT N FROM LISTA ORDER BY N"},
        {c.get(), "SELECT N & '' AS X FROM LISTA ORDER BY N & ''"},
        {c.get(), "SELECT UCase(N) AS X, K FROM LISTA ORDER BY 1, K DESC"},
        {c.get(), "SELECT N FROM LISTA WHERE K < 10 UNION SELECT N FROM LISTA WHERE K >= 10 ORDER BY N"},
        {otra.get(), "SELECT N FROM LISTA ORDER BY N"},
    };
    for (const auto& q : consultas) {
        QStringList filas = columna(q.cx->query(QString::fromUtf8(q.sql)));
        // UCase rows are compared with the expected list in capitals; K DESC only orders rows
        // whose capitals are equal.
        if (QString::fromUtf8(q.sql).contains("UCase")) {
            QStringList mayusculas;
            for (const QString& e : esperado) mayusculas << e.toUpper();
            EXPECT_EQ(filas, mayusculas) << q.sql;
        } else {
            EXPECT_EQ(filas, esperado) << q.sql;
        }
    }
    QStringList inverso = esperado;
    std::reverse(inverso.begin(), inverso.end());
    EXPECT_EQ(columna(c->query("SELECT N FROM LISTA ORDER BY N DESC")), inverso);

    // Equality ignores case only.
    const struct {
        const char* a;
        const char* b;
        bool iguales;
    } pares[] = {
        {"CASTRELO", "castrelo", true}, {"ÁVILA", "ávila", true}, {"Ñora", "ñORA", true},
        {"Avila", "Ávila", false},      {"Nuño", "Nuno", false},  {"Cañada", "Cañada ", false},
    };
    // A row is expected when the searched text equals a listed name ignoring case, or equals its
    // pair. For example, "Cañada" matches neither "Cañada Honda" nor "Cañadas", so its count is 0.
    for (const auto& p : pares) {
        const QString a = QString::fromUtf8(p.a), b = QString::fromUtf8(p.b);
        EXPECT_EQ(db::compareSpanish(a, b) == 0, p.iguales) << p.a << " / " << p.b;
        // The UTF-8 comparison must agree with the QString one on every pair.
        EXPECT_EQ(db::compareSpanishUtf8(a.toStdString(), b.toStdString()), db::compareSpanish(a, b)) << p.a;
        EXPECT_EQ(otra->query("SELECT count(*) FROM LISTA WHERE N = ?", {Valor(a)}).at(0, 0).toInt32(),
                  esperado.contains(a, Qt::CaseInsensitive) || p.iguales ? 1 : 0)
            << p.a;
    }
}

TEST_F(ConnectionTest, OpenWaitsOutAnotherConnectionsLock) {
    // Another program holds the file exclusively for a moment, then lets go.
    std::promise<void> bloqueada;
    // The other thread takes the exclusive lock, writes, signals, holds the lock for 400 ms and
    // then commits.
    std::thread otro([&] {
        auto h = db::Connection::open(path, kPassword);
        h->executeNative("BEGIN EXCLUSIVE");
        h->executeNative("UPDATE T SET N = 'otro' WHERE K = 1");
        bloqueada.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        h->executeNative("COMMIT");
    });
    bloqueada.get_future().wait();
    std::unique_ptr<db::Connection> d;
    // The open must wait until the lock is released rather than fail, and then sees the committed
    // "otro".
    EXPECT_NO_THROW(d = db::Connection::open(path, kPassword));
    otro.join();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->query("SELECT N FROM T WHERE K = 1").at(0, 0).str(), "otro");

    // Held past the wait: the open fails with a lock conflict.
    c->executeNative("BEGIN EXCLUSIVE");
    try {
        // The fourth argument gives a short wait, which the exclusive lock held by c outlasts.
        db::Connection::open(path, kPassword, false, 100);
        ADD_FAILURE() << "opened a file held exclusively";
    } catch (const ErrorPrograma& e) {
        EXPECT_TRUE(db::isLockConflict(e.numero)) << e.numero;
    }
    // Releases the lock so the fixture's teardown is not left with an open transaction.
    c->executeNative("COMMIT");
}

} // namespace
