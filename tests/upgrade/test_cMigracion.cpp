/*
 * Tests for the upgrade that `cMigracion` runs on a working directory holding the installation's
 * VORN_NEW.MDB, the VERSION.TXT marker and, usually, an older working database. Every test starts
 * from the fixture's copy of the new database and a marker reading "3.6". `baseAntigua` then
 * builds an old database from the 3.4 schema script with a few user rows. Each test runs
 * `EjecutarMigracion` while `FakeUserInteraction` answers the keep-data question and records every
 * message. The checks compare file hashes, the marker, recorded messages and column values read
 * back with `valor`. The last table-wide test fills every carried table and compares the old rows
 * with the new ones column by column.
 */
#include "data/Configuracion.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseFiles.h"
#include "platform/ui/testing/FakeUserInteraction.h"
#include "platform/ui/testing/GTestPrinters.h"
#include "upgrade/cMigracion.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>

namespace {

using Kind = ui::FakeUserInteraction::Kind;

// The exact question asked before an existing database is replaced; tests answer it through the
// fake interaction.
const QString kPregunta = QStringLiteral("¿Desea mantener los datos de la versión anterior?");
// Message expected when there is no marker or no new database to upgrade from.
const QString kInstalacion = QStringLiteral("Se ha detectado un posible error en la instalación de la aplicación.");

// SHA-256 of the whole file, used to prove a database was left untouched byte for byte.
QByteArray huella(const QString& ruta) {
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Whole file as UTF-8; used for the schema script and to read the marker back.
QString leerTexto(const QString& ruta) {
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

class MigracionTest : public ::testing::Test {
protected:
    // Each test begins with an upgrade pending: the installation's new database beside a marker
    // naming 3.6. A failed copy aborts the test before it runs.
    void SetUp() override {
        ASSERT_TRUE(QFile::copy(QStringLiteral(VORN_APP_DIR "/VORN_NEW.MDB"), ruta("VORN_NEW.MDB")));
        marca("3.6\r\n");
    }
    QString ruta(const char* n) const { return dir.filePath(QString::fromLatin1(n)); }
    // Truncate makes a shorter content replace a longer one entirely; the bytes are written as
    // given, so CRLF and empty content are kept exactly.
    void marca(const QByteArray& contenido) {
        QFile f(ruta("VERSION.TXT"));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(contenido);
    }
    // The old working database of design 3.4 (or another version), with user rows.
    void baseAntigua(const QString& nombre = QStringLiteral("Vorn.mdb"), const QString& version = QStringLiteral("3.4")) {
        // The same builder serves other versions because only the version text changes: "v3.5"
        // gives the database the 3.5 test needs.
        auto cx = db::Connection::open(dir.filePath(nombre), ClaveBaseDatos(), true);
        cx->executeScript(leerTexto(QStringLiteral(VORN_SOURCE_DIR "/tests/fixtures/schema_3_4.sql")));
        // No WHERE clause, so every version row takes the given text.
        cx->execute("UPDATE VORN_VERSIONES SET TX_VERSION = ?", {Valor(version)});
        // The rows cover both outcomes of each transformed column. Register 1 has code 30 and ends
        // as 3, register 2 has code 77 and ends as NULL. Register 3 has zone 0 and a Null code.
        // Industry 10 has 70 hours and becomes 10, industry 11 has none. Pond 5 has code 31 and
        // becomes 3, pond 6 has code 99 and becomes NULL.
        cx->executeScript(
            "INSERT INTO VORN_REGISTROS (CI_REGISTRO, T_NOMBRE, CD_HUSO, CD_SIST_REFERENCIA) VALUES (1, 'Con huso', 30, 30);"
            "INSERT INTO VORN_REGISTROS (CI_REGISTRO, T_NOMBRE, CD_HUSO, CD_SIST_REFERENCIA) VALUES (2, 'Sin sistema', 30, 77);"
            "INSERT INTO VORN_REGISTROS (CI_REGISTRO, T_NOMBRE, CD_HUSO, CD_SIST_REFERENCIA) VALUES (3, 'Nada', 0, NULL);"
            "INSERT INTO VORN_INDUSTRIAS (CI_EXPEDIENTE, N_HORAS_SEMANA) VALUES (10, 70);"
            "INSERT INTO VORN_INDUSTRIAS (CI_EXPEDIENTE, N_HORAS_SEMANA) VALUES (11, NULL);"
            "INSERT INTO VORND_BALSAS_VERTIDOS (ID_BALSA, CI_EXPEDIENTE, CD_HUSO, CD_SIST_REFERENCIA) VALUES (5, 10, 31, 31);"
            "INSERT INTO VORND_BALSAS_VERTIDOS (ID_BALSA, CI_EXPEDIENTE, CD_HUSO, CD_SIST_REFERENCIA) VALUES (6, 10, 31, 99);");
    }
    std::unique_ptr<db::Connection> abrir(const char* n) { return db::Connection::open(ruta(n), ClaveBaseDatos()); }
    // First column of every row in query order, joined by commas, with Null written as "NULL"; a
    // count over an empty table gives "0".
    QString valor(const char* bd, const QString& sql) {
        db::Recordset r = abrir(bd)->queryNative(sql.toStdString());
        QStringList out;
        for (int i = 0; i < r.RecordCount(); ++i) out << (r.at(i, 0).isNull() ? "NULL" : r.at(i, 0).str());
        return out.join(',');
    }

    QTemporaryDir dir;
    // Replaces the program's dialogs for the test's lifetime, answering expected questions and
    // keeping a record of each message.
    ui::ScopedFakeInteraction fake;
};

// In every case no question is asked and the old database stays identical. Only the expected
// return value and the installation message differ.
TEST_F(MigracionTest, MarkerDecidesWhetherAnythingHappens) {
    struct Case {
        const char* nombre;
        std::optional<QByteArray> marca;
        bool conNueva;
        bool esperado;
        bool mensajeInstalacion;
    };
    const Case cases[] = {
        {"sin marca", std::nullopt, true, false, true},
        {"marca vacía", QByteArray(), true, true, false},
        {"primera línea vacía", QByteArray("\r\n3.6"), true, true, false},
        {"sin base nueva", QByteArray("3.6"), false, false, true},
    };
    // The old database is built and hashed once; every case must leave that same hash.
    baseAntigua();
    const QByteArray antes = huella(ruta("Vorn.mdb"));
    for (const auto& c : cases) {
        // Removed first so the "sin marca" case really lacks it, whatever the case before it
        // wrote.
        QFile::remove(ruta("VERSION.TXT"));
        if (c.marca) marca(*c.marca);
        // Nothing puts the new database back, so this case must stay last in the table.
        if (!c.conNueva) QFile::remove(ruta("VORN_NEW.MDB"));
        fake->clearRecords();
        EXPECT_EQ(cMigracion(dir.path()).EjecutarMigracion(), c.esperado) << c.nombre;
        EXPECT_EQ(fake->programMessages(), c.mensajeInstalacion ? QStringList{kInstalacion} : QStringList{}) << c.nombre;
        EXPECT_EQ(fake->count(Kind::Question), 0) << c.nombre;
        EXPECT_EQ(huella(ruta("Vorn.mdb")), antes) << c.nombre;
    }
}

// With no old database there is nothing to ask. The new one is copied as VORN.MDB and the marker
// is emptied to show the upgrade is done.
TEST_F(MigracionTest, FirstInstallationCopiesTheNewDatabaseWithoutAsking) {
    EXPECT_TRUE(cMigracion(dir.path()).EjecutarMigracion());
    EXPECT_EQ(huella(ruta("VORN.MDB")), huella(ruta("VORN_NEW.MDB")));
    EXPECT_EQ(QFileInfo(ruta("VERSION.TXT")).size(), 0);
    EXPECT_EQ(fake->count(Kind::Question), 0);
}

// On "No" the old file is kept unchanged as VORN_OLD.MDB and the working database starts without
// registers.
TEST_F(MigracionTest, AnsweringNoKeepsTheOldDataOnlyAside) {
    baseAntigua();
    const QByteArray antes = huella(ruta("Vorn.mdb"));
    fake->expectQuestion(kPregunta, ui::Answer::No);
    EXPECT_TRUE(cMigracion(dir.path()).EjecutarMigracion());
    EXPECT_EQ(huella(ruta("VORN_OLD.MDB")), antes);
    EXPECT_EQ(valor("Vorn.mdb", "SELECT count(*) FROM VORN_REGISTROS"), "0");
    EXPECT_EQ(QFileInfo(ruta("VERSION.TXT")).size(), 0);
    // Guards against two working files whose names differ only in letter case.
    EXPECT_FALSE(QFileInfo::exists(ruta("VORN.MDB")) && QFileInfo::exists(ruta("Vorn.mdb")) &&
                 QDir(dir.path()).entryList({"vorn.mdb"}, QDir::Files).size() > 1);
    // The first recorded interaction, the question, carries this title.
    EXPECT_EQ(fake->records().front().title, "KEV");
}

// On "Yes" from 3.4 the progress callback is called 29 times, from 6 up to 200. A failure prints
// the messages and the table being loaded.
TEST_F(MigracionTest, From34TheRegistersIndustriesAndPondsAreTransformed) {
    baseAntigua();
    fake->expectQuestion(kPregunta, ui::Answer::Yes);
    cMigracion m(dir.path());
    QList<int> barra;
    m.alAvanzar = [&](int v) { barra << v; };
    ASSERT_TRUE(m.EjecutarMigracion()) << fake->texts(Kind::Message).join("; ").toStdString() << m.tablaEnCarga().toStdString();
    EXPECT_EQ(barra.size(), 29);
    EXPECT_EQ(barra.first(), 6);
    EXPECT_EQ(barra.last(), 200);
    EXPECT_EQ(fake->texts(Kind::Message), QStringList{"Se ha terminado correctamente la actualización."});
    // Code 30 of the reference systems is the value number 3 (the highest matching);
    // a code no value has is carried over empty instead of losing the register.
    EXPECT_EQ(valor("Vorn.mdb", "SELECT CD_SIST_REFERENCIA FROM VORN_REGISTROS ORDER BY CI_REGISTRO"), "3,NULL,NULL");
    EXPECT_EQ(valor("Vorn.mdb", "SELECT CD_HUSO FROM VORN_REGISTROS ORDER BY CI_REGISTRO"), "30,30,0");
    EXPECT_EQ(valor("Vorn.mdb", "SELECT N_HORAS_SEMANA FROM VORN_INDUSTRIAS ORDER BY CI_EXPEDIENTE"), "10,NULL");
    EXPECT_EQ(valor("Vorn.mdb", "SELECT CD_SIST_REFERENCIA FROM VORND_BALSAS_VERTIDOS ORDER BY ID_BALSA"), "3,NULL");
    // The newest version row must name the version of the new design.
    EXPECT_EQ(valor("Vorn.mdb", "SELECT TX_VERSION FROM VORN_VERSIONES ORDER BY FH_VERSION DESC LIMIT 1"), "3.6");
    EXPECT_EQ(valor("VORN_OLD.MDB", "SELECT count(*) FROM VORN_REGISTROS"), "3");
    // The temporary database is gone and the marker emptied once the upgrade succeeds.
    EXPECT_FALSE(QFileInfo::exists(ruta("VORN_TMP.MDB")));
    EXPECT_EQ(QFileInfo(ruta("VERSION.TXT")).size(), 0);
}

// A 3.5 source skips the transformations: 70 hours and the unmatched code 77 arrive as they were.
TEST_F(MigracionTest, From35TablesAreCopiedAsTheyAre) {
    baseAntigua(QStringLiteral("VORN.MDB"), QStringLiteral("v3.5"));
    fake->expectQuestion(kPregunta, ui::Answer::Yes);
    ASSERT_TRUE(cMigracion(dir.path()).EjecutarMigracion());
    EXPECT_EQ(valor("VORN.MDB", "SELECT N_HORAS_SEMANA FROM VORN_INDUSTRIAS ORDER BY CI_EXPEDIENTE"), "70,NULL");
    EXPECT_EQ(valor("VORN.MDB", "SELECT CD_SIST_REFERENCIA FROM VORN_REGISTROS ORDER BY CI_REGISTRO"), "30,77,NULL");
}

// 32767 is the largest signed 16-bit value. After the upgrade the key column must take 32768
// without truncation when converted as the program converts buffered values.
TEST_F(MigracionTest, StatementAnnexKeysGoPastSixteenBitsAfterTheUpgrade) {
    baseAntigua();
    abrir("Vorn.mdb")->executeNative(
        "INSERT INTO VORNR_DECLARATIVAS_ANEXO (ID_DECLARATIVA_ANEXO, ID_DECLARATIVA, ID_EXPEDIENTE) VALUES (32767, 3, 10)");
    fake->expectQuestion(kPregunta, ui::Answer::Yes);
    ASSERT_TRUE(cMigracion(dir.path()).EjecutarMigracion());
    EXPECT_EQ(valor("Vorn.mdb", "SELECT ID_DECLARATIVA_ANEXO FROM VORNR_DECLARATIVAS_ANEXO"), "32767");
    // The next statement's key is written as the program writes every buffered value.
    auto cx = abrir("Vorn.mdb");
    for (const db::ColumnInfo& c : cx->tableSchema("VORNR_DECLARATIVAS_ANEXO"))
        if (c.name == "ID_DECLARATIVA_ANEXO") {
            EXPECT_EQ(db::Connection::convertForColumn(Valor(32768.0), c).toInt32(), 32768);
            // Ends the test once the column is found; the failure below only fires when the schema
            // lacks it.
            return;
        }
    ADD_FAILURE() << "no ID_DECLARATIVA_ANEXO";
}

// A column only the old table has makes the copy of the existence statements fail. The upgrade
// must then report that part and leave the working database and marker as they were. It must also
// leave no OLD or TMP file behind.
TEST_F(MigracionTest, AFailingCopyLeavesTheWorkingDatabaseAndTheMarker) {
    baseAntigua();
    abrir("Vorn.mdb")->executeScript("ALTER TABLE VORND_DECL_EXISTENCIAS ADD COLUMN SOLO_EN_LA_VIEJA TEXT(5)");
    const QByteArray antes = huella(ruta("Vorn.mdb"));
    fake->expectQuestion(kPregunta, ui::Answer::Yes);
    cMigracion m(dir.path());
    EXPECT_FALSE(m.EjecutarMigracion());
    EXPECT_EQ(fake->texts(Kind::Message),
              QStringList{"Error en la migración de datos de Declaraciones de Existencias. Consulte con soporte a usuarios."});
    EXPECT_EQ(fake->recordsOf(Kind::Message).front().title, "KEV");
    EXPECT_EQ(huella(ruta("Vorn.mdb")), antes);
    EXPECT_EQ(leerTexto(ruta("VERSION.TXT")), "3.6\r\n");
    EXPECT_FALSE(QFileInfo::exists(ruta("VORN_OLD.MDB")));
    EXPECT_FALSE(QFileInfo::exists(ruta("VORN_TMP.MDB")));
}

// A database under an unknown password yields one message starting with "3031 - ". The file and
// the marker are kept.
TEST_F(MigracionTest, AnOldDatabaseWithAnotherPasswordIsReportedAndKept) {
    db::Connection::open(ruta("Vorn.mdb"), "otra", true)->executeScript("CREATE TABLE X (A INTEGER)");
    const QByteArray antes = huella(ruta("Vorn.mdb"));
    fake->expectQuestion(kPregunta, ui::Answer::Yes);
    EXPECT_FALSE(cMigracion(dir.path()).EjecutarMigracion());
    ASSERT_EQ(fake->count(Kind::Message), 1);
    EXPECT_TRUE(fake->texts(Kind::Message).front().startsWith("3031 - ")) << fake->texts(Kind::Message).front().toStdString();
    EXPECT_EQ(huella(ruta("Vorn.mdb")), antes);
    EXPECT_EQ(leerTexto(ruta("VERSION.TXT")), "3.6\r\n");
}

// The 28 tables the upgrade carries over.
const char* const kTablasCopiadas[] = {
    "VORND_COMUNICACIONES",      "VORND_MAT_PROD_COMUNICADO",     "VORN_REGISTROS",
    "VORN_SOLICITUDES",          "VORN_SOLICITUDES_TIPO",         "VORN_INDUSTRIAS",
    "VORN_ACTIVIDADES_INDUSTRIA", "VORNR_DECLARATIVAS_ANEXO",     "VORN_DOCUMENTOS_SOLICITUD",
    "VORN_TITULARES",            "VORN_POTENCIAS",                "VORN_CONSUMOS_ANUALES",
    "VORN_INSTALACIONES_AGUA",   "VORN_CAMARAS_SILO",             "VORN_MATERIAS_PRODUCTO",
    "VORN_DATOS_INSTALACIONES",  "VORN_VERTIDOS_RESIDUALES",      "VORND_BALSAS_VERTIDOS",
    "VORND_PROD_MARCA_ENV",      "VORND_DECL_EXIST_PROPIETARIOS", "VORND_DECL_EXIST_BODEGAS",
    "VORND_DECL_EXISTENCIAS",    "VORNR_DECL_EXIST_PRODUCTOS",    "VORND_DECL_PROD_3B",
    "VORND_DECL_PRODUCCION",     "VORNR_DECL_PROD_PRODUCTOS",     "VORND_DECL_PROD_3A",
    "VORND_DECL_PROD_3A_DETALLE",
};

// Texts a conversion could take for dates, times or numbers, and texts with quotes and letters
// beyond ASCII: each must arrive byte for byte.
const char* const kTextosRaros[] = {
    "2009-06-01", "2009-06-01 10:30:00", "2009-06-01 00:00:00", "1899-12-30 10:15:00", "10:15:00",
    "007",        "30.0",                " 12 ",                "1e3",                 "O'Brien \"x\"",
    "Cañada “Honda”…",
};

// Columns the 3.4 → 3.6 upgrade transforms: the value put into the old row, and the value (as
// SQL's quote() writes it) expected in the new one. Rows 0 and 1 are full, row 2 is mostly Null.
struct Transformada {
    const char* tabla;
    const char* columna;
    // Indexed by row: the three rows each carried table receives.
    std::array<Valor, 3> antes;
    std::array<const char*, 3> despues;
};
// quote() shows the stored type as well as the value. Register codes arrive as text ('30', '3'),
// while hours and pond codes arrive as reals: 70 becomes 10.0, 14 becomes 2.0, 31 becomes 3.0. Row
// 1 of the registers has zone 0, so its code 31 is kept as '31'.
const Transformada kTransformadas[] = {
    // Time zone: a number into a text column. Reference system: the code becomes the value number
    // (with zone 0 any domain's value counts, the highest wins), written as text.
    {"VORN_REGISTROS", "CD_HUSO", {Valor(30), Valor(0), Valor::nulo()}, {"'30'", "'0'", "NULL"}},
    {"VORN_REGISTROS", "CD_SIST_REFERENCIA", {Valor(30), Valor(31), Valor::nulo()}, {"'3'", "'31'", "NULL"}},
    {"VORN_INDUSTRIAS", "N_HORAS_SEMANA", {Valor(70), Valor(14), Valor::nulo()}, {"10.0", "2.0", "NULL"}},
    {"VORND_BALSAS_VERTIDOS", "CD_SIST_REFERENCIA", {Valor(31), Valor(77), Valor::nulo()}, {"3.0", "NULL", "NULL"}},
};

// Linear search; nullptr means the column is carried over unchanged.
const Transformada* transformada(const QString& tabla, const QString& columna) {
    for (const Transformada& t : kTransformadas)
        if (tabla == QLatin1String(t.tabla) && columna == QLatin1String(t.columna)) return &t;
    return nullptr;
}

struct ColumnaVieja {
    QString nombre;
    QString tipo;
    // True when the column is NOT NULL or part of the primary key (columns 3 and 5 of table_info),
    // so it cannot take Null.
    bool obligatoria;
};

// Type names are upper-cased so checks such as "TEXT(5)" match however the schema spells them.
std::vector<ColumnaVieja> columnasDe(db::Connection& cx, const QString& tabla) {
    db::Recordset r = cx.queryNative(("PRAGMA table_info(\"" + tabla + "\")").toStdString());
    std::vector<ColumnaVieja> out;
    for (int i = 0; i < r.RecordCount(); ++i)
        out.push_back({r.at(i, 1).str(), r.at(i, 2).str().toUpper(), r.at(i, 3).toInt32() != 0 || r.at(i, 5).toInt32() != 0});
    return out;
}

// A value of the column's kind for row `fila`, different in every column and row.
Valor valorDePrueba(const ColumnaVieja& c, int columna, int fila, QSet<QString>& textosUsados) {
    // The seed is the row plus the sum of the name's code units, so rows of one column take
    // consecutive entries of kTextosRaros. The text is cut to the declared length: under TEXT(5),
    // "2009-06-01" becomes "2009-". The cut text is what is recorded, so a raw text counts as
    // covered only where some column holds it whole.
    if (c.tipo.startsWith("TEXT") || c.tipo.startsWith("LONGTEXT")) {
        int semilla = fila;
        for (QChar ch : c.nombre) semilla += ch.unicode();
        QString t = QString::fromUtf8(kTextosRaros[semilla % std::size(kTextosRaros)]);
        const int abre = c.tipo.indexOf('(');
        if (abre > 0) t = t.left(c.tipo.mid(abre + 1).chopped(1).toInt());
        textosUsados.insert(t);
        return Valor(t);
    }
    // Rows 0 and 2 get true, row 1 false.
    if (c.tipo == "BOOLEAN") return Valor(fila % 2 == 0 ? 1 : 0);
    // Kept below 256: row 2, column 5 gives 79.
    if (c.tipo == "TINYINT") return Valor((fila * 37 + columna) % 256);
    // Row 2, column 5 gives 206, far below the 16-bit limit.
    if (c.tipo == "SMALLINT") return Valor(fila * 100 + columna + 1);
    if (c.tipo == "INTEGER") return Valor(fila * 100000 + columna + 1);
    // Row 0 carries a time with seconds; the other rows carry midnight.
    if (c.tipo == "DATETIME") return Valor(fila == 0 ? QStringLiteral("2024-03-25 14:05:09") : QStringLiteral("2009-06-01 00:00:00"));
    // Any other type gets a real with a fraction: row 1, column 3 gives 1003.25.
    return Valor(fila * 1000 + columna + 0.25);
}

// Every row of a table as "quote(c1)|quote(c2)|…" over the given columns, in a stable order.
QStringList filasComoTexto(db::Connection& cx, const QString& tabla, const std::vector<ColumnaVieja>& columnas) {
    QStringList partes;
    // quote() keeps text, integer, real and Null apart: '30', 30 and 30.0 compare unequal.
    for (const auto& c : columnas) partes << "quote(\"" + c.nombre + "\")";
    db::Recordset r = cx.queryNative(("SELECT " + partes.join(" || '|' || ") + " FROM \"" + tabla + "\"").toStdString());
    QStringList filas;
    for (int i = 0; i < r.RecordCount(); ++i) filas << r.at(i, 0).str();
    // Sorted so the order rows are stored in does not matter.
    filas.sort();
    return filas;
}

// Three rows in each carried table of a 3.4 database, upgraded with "Yes". Every untransformed
// column must match the old copy, and each transformed one its listed value.
TEST_F(MigracionTest, EveryCarriedTableArrivesWithEveryColumnUnchanged) {
    {
        // The block closes this connection before the upgrade opens the file.
        auto cx = db::Connection::open(ruta("Vorn.mdb"), ClaveBaseDatos(), true);
        cx->executeScript(leerTexto(QStringLiteral(VORN_SOURCE_DIR "/tests/fixtures/schema_3_4.sql")));
        QSet<QString> textosUsados;
        // All inserts go in one transaction, committed once at the end.
        db::Transaction t(*cx);
        for (const char* nombre : kTablasCopiadas) {
            const QString tabla = QString::fromLatin1(nombre);
            const auto columnas = columnasDe(*cx, tabla);
            QStringList marcas;
            for (size_t i = 0; i < columnas.size(); ++i) marcas << "?";
            for (int fila = 0; fila < 3; ++fila) {
                std::vector<Valor> valores;
                for (size_t i = 0; i < columnas.size(); ++i) {
                    const auto* tr = transformada(tabla, columnas[i].nombre);
                    // Transformed columns take their listed value. Row 2 puts Null in every
                    // optional column so copying Null is tested too, while required columns still
                    // get a value.
                    if (tr) valores.push_back(tr->antes[size_t(fila)]);
                    else if (fila == 2 && !columnas[i].obligatoria) valores.push_back(Valor::nulo());
                    else valores.push_back(valorDePrueba(columnas[i], int(i), fila, textosUsados));
                }
                // No column list: the values follow the declaration order table_info gave.
                cx->executeNative(("INSERT INTO \"" + tabla + "\" VALUES (" + marcas.join(',') + ")").toStdString(), valores);
            }
        }
        t.commit();
        // Fails when a raw text never reached a column whole, so the test would not prove it
        // arrives intact.
        for (const char* texto : kTextosRaros)
            EXPECT_TRUE(textosUsados.contains(QString::fromUtf8(texto))) << "the rows never hold " << texto;
    }
    fake->expectQuestion(kPregunta, ui::Answer::Yes);
    ASSERT_TRUE(cMigracion(dir.path()).EjecutarMigracion()) << fake->texts(Kind::Message).join("; ").toStdString();

    // The old rows are read back from VORN_OLD.MDB, so both sides of the comparison go through the
    // same quote() reading.
    auto vieja = abrir("VORN_OLD.MDB");
    auto nueva = abrir("Vorn.mdb");
    for (const char* nombre : kTablasCopiadas) {
        const QString tabla = QString::fromLatin1(nombre);
        const auto columnas = columnasDe(*vieja, tabla);
        // What the old rows become: every column as it was, but the transformed ones.
        std::vector<ColumnaVieja> comparables;
        for (const auto& c : columnas)
            if (!transformada(tabla, c.nombre)) comparables.push_back(c);
        // One string per row in insertion order, holding only the transformed columns in table
        // column order.
        QStringList esperadas;
        for (int fila = 0; fila < 3; ++fila) {
            QStringList partes;
            for (const auto& c : columnas) {
                const auto* tr = transformada(tabla, c.nombre);
                if (tr) partes << QString::fromUtf8(tr->despues[size_t(fila)]);
            }
            esperadas << partes.join('|');
        }
        const QStringList antes = filasComoTexto(*vieja, tabla, comparables);
        const QStringList despues = filasComoTexto(*nueva, tabla, comparables);
        ASSERT_EQ(antes.size(), 3) << nombre;
        EXPECT_EQ(despues, antes) << nombre;

        std::vector<ColumnaVieja> cambiadas;
        for (const auto& c : columnas)
            if (transformada(tabla, c.nombre)) cambiadas.push_back(c);
        // Tables with no transformed column need only the comparison above.
        if (cambiadas.empty()) continue;
        // Row by row through a column the transformation leaves alone (the first one, a key).
        const QString clave = "\"" + columnas.front().nombre + "\"";
        // rowid order is insertion order, so row i of the old keys lines up with index i of
        // `despues`. The quoted key is pasted back as an SQL literal.
        db::Recordset claves = vieja->queryNative(("SELECT quote(" + clave + ") FROM \"" + tabla + "\" ORDER BY rowid").toStdString());
        ASSERT_EQ(claves.RecordCount(), 3) << nombre;
        QStringList partes;
        for (const auto& c : cambiadas) partes << "quote(\"" + c.nombre + "\")";
        QStringList obtenidas;
        for (int fila = 0; fila < 3; ++fila) {
            db::Recordset r = nueva->queryNative(("SELECT " + partes.join(" || '|' || ") + " FROM \"" + tabla + "\" WHERE " +
                                                  clave + " = " + claves.at(fila, 0).str())
                                                     .toStdString());
            // A key with no matching row shows as "(fila perdida)" in the mismatch.
            obtenidas << (r.RecordCount() == 1 ? r.at(0, 0).str() : QStringLiteral("(fila perdida)"));
        }
        EXPECT_EQ(obtenidas, esperadas) << nombre;
    }
}

TEST(Migracion, VersionTexts) {
    struct Case {
        const char* texto;
        int mayor, menor, comparacion;
    };
    // A leading "v" or "V" is ignored, a missing minor reads as 0 and empty text as 0.0. "3.10"
    // compares as 310, above 3.5's 35.
    const Case cases[] = {{"3.4", 3, 4, 34}, {"v3.5", 3, 5, 35}, {"V3.5", 3, 5, 35}, {"4", 4, 0, 40},
                          {"", 0, 0, 0},     {"0", 0, 0, 0},     {"3.10", 3, 10, 310}};
    for (const auto& c : cases) {
        const auto v = cMigracion::LeerVersion(QString::fromLatin1(c.texto));
        EXPECT_EQ(v.mayor, c.mayor) << c.texto;
        EXPECT_EQ(v.menor, c.menor) << c.texto;
        EXPECT_EQ(v.comparacion(), c.comparacion) << c.texto;
    }
}

} // namespace

// With a password of the user's own, the upgraded database has it from the start (the new one
// from the installation never holds user data under the default password), and the old one
// keeps it too.
TEST_F(MigracionTest, FileWithItsOwnPasswordIsUpgradedUnderThatPassword) {
    const QString propia = QStringLiteral("propia de la empresa");
    baseAntigua();
    // The old database is re-keyed to the user's password, and the program is told to use it from
    // then on.
    db::changeKey(ruta("Vorn.mdb"), ClaveBaseDatos(), propia);
    EstablecerClaveBaseDatos(propia);
    // Restores the default key on every exit, including an ASSERT that returns early.
    struct Restaurar {
        ~Restaurar() { EstablecerClaveBaseDatos({}); }
    } restaurar;
    // "Yes" runs first. Before "No" the marker is rewritten and the old copy removed, so the
    // second run finds an upgrade pending again with the upgraded file as the old database.
    for (const ui::Answer respuesta : {ui::Answer::Yes, ui::Answer::No}) {
        if (respuesta == ui::Answer::No) {
            marca("3.6\r\n");
            QFile::remove(ruta("VORN_OLD.MDB"));
        }
        fake->expectQuestion(kPregunta, respuesta);
        ASSERT_TRUE(cMigracion(dir.path()).EjecutarMigracion()) << fake->texts(Kind::Message).join('\n').toStdString();
        // Both the working file and the kept old one open under the user's password and refuse the
        // default one.
        for (const char* n : {"Vorn.mdb", "VORN_OLD.MDB"}) {
            EXPECT_NO_THROW(db::checkDatabase(ruta(n), propia)) << n;
            EXPECT_THROW(db::Connection::open(ruta(n), ClavePorDefecto()), ErrorPrograma) << n;
        }
        // "Yes" carries the two industries over; "No" leaves the working database empty.
        EXPECT_EQ(valor("Vorn.mdb", "SELECT count(*) FROM VORN_INDUSTRIAS"), respuesta == ui::Answer::Yes ? "2" : "0");
    }
    EXPECT_FALSE(QFileInfo::exists(ruta("VORN_TMP.MDB")));
    // The installation's new database itself stays under the default password.
    EXPECT_NO_THROW(db::checkDatabase(ruta("VORN_NEW.MDB"), ClavePorDefecto()));
}
