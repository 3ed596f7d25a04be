/*
 * Exercises the data-access class against a real database file created for each test. The
 * operations covered read one row into a per-table buffer and insert rows whose identifiers come
 * from a clock. Others update and delete by key and run statements with retries on lock conflicts.
 * The class reaches the user only through hooks set in the fixture, which record messages, answer
 * retry questions from a queue, count waits and supply the time, so each test controls both time
 * and answers. Values are staged with campo before Nuevo, ActualizarRegistro or Borrar read that
 * buffer, and a second connection to the same file creates the locks.
 */
#include "data/Configuracion.h"
#include "data/cClaseDatosDAO.h"
#include "data/cDataComun.h"
#include "platform/db/EngineErrors.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kClave = QStringLiteral("clave");

class DatosTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.filePath("Vorn.mdb");
        // Each test gets a fresh file in its own temporary folder; the columns with defaults let
        // tests tell an omitted value from a stored one.
        cx = db::Connection::open(path, kClave, true);
        cx->executeScript(
            "CREATE TABLE PERSONAS (Id DOUBLE PRIMARY KEY, NOMBRE TEXT(50) COLLATE NOCASE, EDAD SMALLINT DEFAULT 7,"
            " ALTA DATETIME, C_PROVINCIA_NOTIF TEXT(2) DEFAULT 'XX', C_MUNICIPIO_NOTIF INTEGER DEFAULT 9);"
            "INSERT INTO PERSONAS VALUES (1, 'Ana', 30, '2024-03-25 14:05:09', NULL, NULL);"
            "INSERT INTO PERSONAS VALUES (2, 'Ana', 31, NULL, NULL, NULL);"
            "INSERT INTO PERSONAS VALUES (3, 'Ana', 32, NULL, NULL, NULL);"
            "INSERT INTO PERSONAS VALUES (4, 'O''Brien', 40, NULL, NULL, NULL);");
        auto& g = datos.ganchos();
        g.mensaje = [this](const QString& m) { mensajes << m; };
        // Answers are taken from respuestas in order; a question with none queued fails the test
        // and cancels.
        g.preguntarReintento = [this](const QString& p) {
            preguntas << p;
            if (respuestas.isEmpty()) {
                ADD_FAILURE() << "pregunta inesperada: " << p.toStdString();
                return RespuestaReintento::Cancelar;
            }
            return respuestas.takeFirst();
        };
        // Stands in for the pause between retries, so tests run instantly; alEsperar can act on a
        // chosen wait, keyed on the count already incremented.
        g.esperar = [this] {
            ++esperas;
            if (alEsperar) alEsperar();
        };
        // NuevoId reads the time from here, so identifiers depend only on reloj.
        g.ahora = [this] { return reloj; };
        datos.setConexion(cx);
    }

    // Returns the ErrorPrograma number raised by f, or 0 when f completes; origin and description
    // are copied when asked for.
    long error(const std::function<void()>& f, QString* origen = nullptr, QString* desc = nullptr) {
        try {
            f();
        } catch (const ErrorPrograma& e) {
            if (origen) *origen = e.origen;
            if (desc) *desc = e.descripcion;
            return e.numero;
        }
        return 0;
    }

    int cuenta(const QString& where) {
        return cx->query("SELECT count(*) FROM PERSONAS WHERE " + where).at(0, 0).toInt32();
    }

    QTemporaryDir dir;
    QString path;
    std::shared_ptr<db::Connection> cx;
    cClaseDatosDAO datos;
    QStringList mensajes, preguntas;
    QList<RespuestaReintento> respuestas;
    int esperas = 0;
    std::function<void()> alEsperar;
    QDateTime reloj{QDate(2024, 3, 25), QTime(14, 5, 9)};
};

TEST_F(DatosTest, LeerFilaBuffersTheFirstRowAndForgetsTheTableWhenNoneMatches) {
    // Table and field names match without regard to case; with several matches the first by the
    // ORDER BY is kept, Id 1 aged 30.
    ASSERT_TRUE(datos.LeerFila("PERSONAS", "NOMBRE = 'Ana' ORDER BY Id"));
    EXPECT_EQ(datos.campo("personas", "edad").toInt32(), 30);
    EXPECT_EQ(datos.campo("PERSONAS", "ALTA").toDate().time(), QTime(14, 5, 9));

    // A read that finds nothing drops the buffered row, so the next campo fails even for a field
    // that exists.
    EXPECT_FALSE(datos.LeerFila("PERSONAS", "NOMBRE = 'Nadie'"));
    QString origen, desc;
    EXPECT_EQ(error([&] { datos.campo("PERSONAS", "EDAD"); }, &origen, &desc), 9005);
    EXPECT_EQ(origen, "CDatos: GetCampo");
    EXPECT_EQ(desc, "El campo EDAD no existe en la tabla PERSONAS");

    // An unknown table throws the engine's error number with LeerFila's origin.
    EXPECT_EQ(error([&] { datos.LeerFila("NO_HAY", "1 = 1"); }, &origen), db::kTableNotFound);
    EXPECT_EQ(origen, "CDatos: LeerFila");
    // Three people are older than 30: ages 31, 32 and 40.
    EXPECT_EQ(datos.LeerLista("SELECT * FROM PERSONAS WHERE EDAD > 30").RecordCount(), 3);
}

TEST_F(DatosTest, NuevoMakesIdentifiersFromTheClockAndResolvesCollisions) {
    // 796,226,709 seconds from 01/01/1999 to 25/03/2024 14:05:09.
    const double primero = datos.NuevoId();
    const double segundo = datos.NuevoId();
    // Two calls within the same second still differ because the counter advances.
    EXPECT_NE(primero, segundo);
    // An identifier is the seconds in the comment above times 100000, plus a counter times 100;
    // dividing recovers the seconds and the remainder by 100 is zero.
    EXPECT_EQ(std::floor(primero / 100000), 796226709.0);
    EXPECT_EQ(std::fmod(primero, 100.0), 0.0);

    datos.campo("PERSONAS", "NOMBRE", Valor("Luis"));
    ASSERT_TRUE(datos.Nuevo("PERSONAS", true));
    // Nuevo writes the identifier it used back into the buffer.
    const double id = datos.campo("PERSONAS", "Id").toDouble();
    EXPECT_EQ(cuenta("NOMBRE = 'Luis' AND EDAD = 7"), 1) << "missing columns keep their default";

    // Rows already holding the next identifiers are stepped over one by one.
    cx->execute("DELETE FROM PERSONAS WHERE NOMBRE = 'Luis'");
    reloj = reloj.addSecs(1);
    const double siguiente = datos.NuevoId();
    for (int i = 1; i <= 5; ++i)
        cx->execute("INSERT INTO PERSONAS (Id, NOMBRE) VALUES (?, 'ocupado')", {Valor(siguiente + 100 + i - 1)});
    datos.campo("PERSONAS", "NOMBRE", Valor("Eva"));
    ASSERT_TRUE(datos.Nuevo("PERSONAS", true));
    EXPECT_EQ(datos.campo("PERSONAS", "Id").toDouble(), siguiente + 100 + 5);
    EXPECT_EQ(cuenta("NOMBRE = 'Eva'"), 1);
    EXPECT_NE(id, siguiente);
}

// Identifiers come from local wall-clock time, which repeats an hour when summer time ends
// (Madrid, 27/10/2024: 02:59:59 is followed by 02:00:00 again). Saves in both passes of that
// hour keep every row, each with an identifier of its own.
TEST_F(DatosTest, SavesAcrossTheAutumnClockChangeKeepEveryRow) {
    QSet<double> ids;
    for (int pasada = 0; pasada < 2; ++pasada) {
        // Both passes set the clock to the same instant, as in a repeated hour; the counter and
        // the collision stepping must still yield six distinct identifiers.
        reloj = QDateTime(QDate(2024, 10, 27), QTime(2, 0, 0), Qt::UTC);
        for (int i = 0; i < 3; ++i) {
            datos.campo("PERSONAS", "NOMBRE", Valor(QStringLiteral("Hora %1-%2").arg(pasada).arg(i)));
            ASSERT_TRUE(datos.Nuevo("PERSONAS", true));
            ids.insert(datos.campo("PERSONAS", "Id").toDouble());
        }
    }
    EXPECT_EQ(ids.size(), 6);
    EXPECT_EQ(cuenta("NOMBRE LIKE 'Hora *'"), 6);
}

TEST_F(DatosTest, NuevoGivesUpAfterAHundredCollisions) {
    double ultimo = datos.NuevoId();
    // The counter is the hundreds part modulo 1000; at 999 the next value wraps instead of adding
    // 100, so another identifier is drawn.
    if (std::fmod(ultimo / 100, 1000) == 999) ultimo = datos.NuevoId(); // the low digits wrap at 1000
    const double siguiente = ultimo + 100;
    {
        db::Transaction t(*cx);
        // 101 rows fill siguiente to siguiente + 100, more than the hundred steps Nuevo tries, so
        // the insert fails with a duplicate key, stores nothing and leaves no transaction open.
        for (int i = 0; i <= 100; ++i) cx->execute("INSERT INTO PERSONAS (Id) VALUES (?)", {Valor(siguiente + i)});
        t.commit();
    }
    datos.campo("PERSONAS", "NOMBRE", Valor("X"));
    QString origen;
    EXPECT_EQ(error([&] { datos.Nuevo("PERSONAS", true); }, &origen), db::kDuplicateKey);
    EXPECT_EQ(origen, "CDatos: Nuevo");
    EXPECT_EQ(cuenta("NOMBRE = 'X'"), 0);
    EXPECT_EQ(cx->transactionDepth(), 0);
}

TEST_F(DatosTest, NuevoWithTheRequestFormOpen) {
    struct Case {
        bool cargado;
        bool sinNotif;
        const char* provincia; // expected stored values
        const char* municipio;
        const char* edad;
    };
    const Case cases[] = {
        {true, true, "0", "0", "7"},        // form open, province empty: both 0; Null keeps default
        {true, false, "SE", "41001", "7"},  // form open with a province: buffered values, Null → default
        {false, false, "SE", "41001", ""},  // form closed: Null is stored as Null
    };
    int n = 0;
    for (const auto& c : cases) {
        // The hooks capture c by reference and are reassigned on every iteration, so each case
        // reads its own flags.
        datos.ganchos().inscripcionCargada = [&] { return c.cargado; };
        datos.ganchos().inscripcionSinProvinciaNotif = [&] { return c.sinNotif; };
        const QString nombre = QStringLiteral("caso%1").arg(++n);
        datos.campo("PERSONAS", "NOMBRE", Valor(nombre));
        // EDAD is staged as Null to show whether a Null keeps the column default or is stored as
        // Null.
        datos.campo("PERSONAS", "EDAD", Valor::nulo());
        datos.campo("PERSONAS", "C_PROVINCIA_NOTIF", Valor("SE"));
        datos.campo("PERSONAS", "C_MUNICIPIO_NOTIF", Valor(41001));
        reloj = reloj.addSecs(1);
        ASSERT_TRUE(datos.Nuevo("PERSONAS", true));
        db::Recordset r = cx->query("SELECT C_PROVINCIA_NOTIF, C_MUNICIPIO_NOTIF, EDAD FROM PERSONAS WHERE NOMBRE = ?",
                                    {Valor(nombre)});
        ASSERT_EQ(r.RecordCount(), 1);
        // A stored Null reads back through str() as empty text, which is how the last case's
        // expected empty age shows it.
        EXPECT_EQ(r[0].str(), c.provincia) << nombre.toStdString();
        EXPECT_EQ(r[1].str(), c.municipio) << nombre.toStdString();
        EXPECT_EQ(r[2].str(), c.edad) << nombre.toStdString();
    }
}

TEST_F(DatosTest, NuevoSkipsValuesTheColumnCannotHold) {
    datos.campo("PERSONAS", "NOMBRE", Valor("Tipo"));
    // Text the SMALLINT column cannot hold and a field the table lacks are both left out, so the
    // row still goes in with EDAD at its default of 7.
    datos.campo("PERSONAS", "EDAD", Valor("muchos"));
    datos.campo("PERSONAS", "NO_EXISTE", Valor(1));
    ASSERT_TRUE(datos.Nuevo("PERSONAS", true));
    EXPECT_EQ(cuenta("NOMBRE = 'Tipo' AND EDAD = 7"), 1);
}

TEST_F(DatosTest, ActualizarRegistroWritesChangesButNeverTheId) {
    ASSERT_TRUE(datos.LeerFila("PERSONAS", "Id = 1"));
    datos.campo("PERSONAS", "EDAD", Valor(50));
    datos.campo("PERSONAS", "ALTA", Valor::nulo());
    // Setting Id in the buffer has no effect: the update finds its row by the condition and does
    // not write Id.
    datos.campo("PERSONAS", "Id", Valor(999));
    ASSERT_TRUE(datos.ActualizarRegistro("PERSONAS", "Id = 1", false));
    EXPECT_EQ(cuenta("Id = 1 AND EDAD = 50 AND ALTA IS NULL AND NOMBRE = 'Ana'"), 1);
    EXPECT_EQ(cuenta("Id = 999"), 0);

    // No row matches Id 77: the call returns false, the hook shows the message, and no transaction
    // is left open.
    EXPECT_FALSE(datos.ActualizarRegistro("PERSONAS", "Id = 77", true));
    EXPECT_EQ(mensajes, QStringList{"La fila que ha modificado ha sido borrada por otro usuario"});
    EXPECT_EQ(cx->transactionDepth(), 0);
}

TEST_F(DatosTest, BorrarQuotesTheKeyAndReportsAMissingRow) {
    // fmtSQL doubles single quotes, writes dates month first between # signs, turns blank text
    // into NULL and writes booleans as True.
    EXPECT_EQ(cClaseDatosDAO::fmtSQL(Valor("O'Brien")), "'O''Brien'");
    EXPECT_EQ(cClaseDatosDAO::fmtSQL(Valor(QDateTime(QDate(2024, 3, 25), QTime(14, 5, 9)))),
              "#03/25/2024 14:05:09#");
    EXPECT_EQ(cClaseDatosDAO::fmtSQL(Valor("   ")), "NULL");
    EXPECT_EQ(cClaseDatosDAO::fmtSQL(Valor(true)), "True");
    EXPECT_EQ(cClaseDatosDAO::fmtSQL(Valor(12.5)), "12.5");

    datos.campo("PERSONAS", "NOMBRE", Valor("O'Brien"));
    // Borrar deletes by the buffered value of the named field, quoted as fmtSQL shows; four rows
    // less O'Brien leaves three.
    ASSERT_TRUE(datos.Borrar("PERSONAS", "NOMBRE", true));
    EXPECT_EQ(cuenta("1 = 1"), 3);

    QString origen, desc;
    // The row is already gone, so the second delete throws instead of returning false.
    EXPECT_EQ(error([&] { datos.Borrar("PERSONAS", "NOMBRE", true); }, &origen, &desc), 9000);
    EXPECT_EQ(origen, "CDatos: Borrar");
    EXPECT_EQ(desc, "La fila que intenta borrar ha sido eliminada por otro usuario");
}

TEST_F(DatosTest, LockConflictRetriesTenTimesThenAsks) {
    auto otro = db::Connection::open(path, kClave);
    // The open transaction on the other connection holds a lock on the row until it ends.
    otro->begin();
    otro->execute("UPDATE PERSONAS SET EDAD = 1 WHERE Id = 1");

    respuestas = {RespuestaReintento::No};
    QString origen, desc;
    const long n = error([&] { datos.Ejecutar("UPDATE PERSONAS SET EDAD = 2 WHERE Id = 2", false); }, &origen, &desc);
    EXPECT_TRUE(db::isLockConflict(n)) << n;
    EXPECT_EQ(origen, "CDatos: Ejecutar");
    // Eleven waits come before the single question; answering No rethrows the conflict, and the
    // question is the error description followed by the retry prompt.
    EXPECT_EQ(esperas, 11);
    ASSERT_EQ(preguntas.size(), 1);
    EXPECT_EQ(preguntas[0], desc + " ¿Reintentar?");

    // "Sí" starts the count again; the other user lets go during the second round.
    esperas = 0;
    preguntas.clear();
    respuestas = {RespuestaReintento::Si};
    // After Sí the count starts over: eleven waits in the first round, then the other connection
    // rolls back at wait fourteen, the third of the second round, and the statement succeeds.
    alEsperar = [&] {
        if (esperas == 14) otro->rollback();
    };
    EXPECT_TRUE(datos.Ejecutar("UPDATE PERSONAS SET EDAD = 2 WHERE Id = 2", true));
    EXPECT_EQ(preguntas.size(), 1);
    EXPECT_EQ(cuenta("Id = 2 AND EDAD = 2"), 1);
}

TEST_F(DatosTest, NuevoWaitsOutAnExclusiveLockAndAsksWhenItLasts) {
    // Another user holds the whole file (even reading the table's columns must wait).
    auto otro = db::Connection::open(path, kClave);
    otro->executeNative("BEGIN EXCLUSIVE");
    otro->execute("UPDATE PERSONAS SET EDAD = 1 WHERE Id = 1");
    alEsperar = [&] {
        // Released at the third wait, before the retries run out, so Nuevo finishes without
        // asking.
        if (esperas == 3) otro->executeNative("COMMIT");
    };
    datos.campo("PERSONAS", "NOMBRE", Valor("Espera"));
    ASSERT_TRUE(datos.Nuevo("PERSONAS", true));
    EXPECT_EQ(esperas, 3);
    EXPECT_TRUE(preguntas.isEmpty());
    EXPECT_EQ(cuenta("NOMBRE = 'Espera'"), 1);

    // Held past the ten retries: the question, and "No" fails the insert.
    otro->executeNative("BEGIN EXCLUSIVE");
    otro->execute("UPDATE PERSONAS SET EDAD = 2 WHERE Id = 1");
    alEsperar = nullptr;
    esperas = 0;
    respuestas = {RespuestaReintento::No};
    datos.campo("PERSONAS", "NOMBRE", Valor("Nunca"));
    reloj = reloj.addSecs(1);
    QString origen, desc;
    const long n = error([&] { datos.Nuevo("PERSONAS", true); }, &origen, &desc);
    EXPECT_TRUE(db::isLockConflict(n)) << n;
    EXPECT_EQ(origen, "CDatos: Nuevo");
    EXPECT_EQ(esperas, 11);
    EXPECT_EQ(preguntas, QStringList{desc + " ¿Reintentar?"});
    // Ending the other connection's transaction first lets cuenta read the table.
    otro->executeNative("ROLLBACK");
    EXPECT_EQ(cuenta("NOMBRE = 'Nunca'"), 0);
}

TEST_F(DatosTest, TooLongTextIsRefusedWith3163AndNothingChanges) {
    const QString largo(51, QLatin1Char('x')); // NOMBRE is TEXT(50)
    datos.campo("PERSONAS", "NOMBRE", Valor(largo));
    QString origen;
    // The oversized name fails the insert with the engine's field-size error, and no row is added.
    EXPECT_EQ(error([&] { datos.Nuevo("PERSONAS", true); }, &origen), db::kFieldTooSmall);
    EXPECT_EQ(origen, "CDatos: Nuevo");
    EXPECT_EQ(cuenta("1 = 1"), 4);

    ASSERT_TRUE(datos.LeerFila("PERSONAS", "Id = 1"));
    datos.campo("PERSONAS", "EDAD", Valor(60));
    datos.campo("PERSONAS", "NOMBRE", Valor(largo));
    // The whole update fails, so the new age is not stored either.
    EXPECT_EQ(error([&] { datos.ActualizarRegistro("PERSONAS", "Id = 1", true); }, &origen), db::kFieldTooSmall);
    EXPECT_EQ(origen, "CDatos: Actualizar");
    EXPECT_EQ(cuenta("Id = 1 AND EDAD = 30 AND NOMBRE = 'Ana'"), 1);

    // Fifty characters fit, whatever letters they are.
    datos.campo("PERSONAS", "NOMBRE", Valor(QString(50, QChar(0xD1))));
    EXPECT_TRUE(datos.ActualizarRegistro("PERSONAS", "Id = 1", false));
    EXPECT_EQ(cuenta("Id = 1 AND EDAD = 60"), 1);
}

TEST_F(DatosTest, ReadsAndUpdatesThatFindNothingSaySo) {
    // No database open: LeerFila answers False instead of failing.
    cClaseDatosDAO sinBase;
    EXPECT_FALSE(sinBase.LeerFila("PERSONAS", "Id = 1"));

    // The row is read but the update changes nothing (another user's delete comes first).
    ASSERT_TRUE(datos.LeerFila("PERSONAS", "Id = 2"));
    datos.campo("PERSONAS", "EDAD", Valor(77));
    // The trigger silently skips every update, so the statement succeeds but changes no row, and
    // ActualizarRegistro treats that as a deleted row.
    cx->executeScript("CREATE TRIGGER NADIE BEFORE UPDATE ON PERSONAS BEGIN SELECT RAISE(IGNORE); END");
    EXPECT_FALSE(datos.ActualizarRegistro("PERSONAS", "Id = 2", false));
    EXPECT_EQ(mensajes, QStringList{"La fila que ha modificado ha sido borrada por otro usuario"});
}

TEST(ListasEnOrdenEspanol, MunicipalitiesComeInSpanishAlphabeticalOrder) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath("Vorn.mdb");
    // Works on a writable copy of the template database in the application folder, so that file is
    // not changed.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VORN_APP_DIR "/VORN_NEW.MDB"), ruta));
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    std::shared_ptr<db::Connection> cx = db::Connection::open(ruta, ClaveBaseDatos());
    // The globals are set for cDataComun and reset at the end, so no later test sees this
    // connection.
    gDatos = std::make_unique<cClaseDatosDAO>();
    gDatos->setConexion(cx);
    gDataComun = std::make_unique<cDataComun>();
    const char* const nombres[] = {"Zamora", "Cuevarroja", "Castrelo", "Córvega", "Cañada Honda", "Ávila", "Chozas",
                                   "ávila de arriba", "Nuño", "Nuno"};
    cx->executeScript("DELETE FROM LOVA_MUNICIPIOS");
    int codigo = 0;
    for (const char* n : nombres)
        cx->execute("INSERT INTO LOVA_MUNICIPIOS (C_PROVINCIA, C_MUNICIPIO, D_MUNICIPIO) VALUES (5, ?, ?)",
                    {Valor(++codigo), Valor(QString::fromUtf8(n))});
    db::Recordset r = gDataComun->ObtenerMunicipios(5, 0, {});
    QStringList lista;
    for (; !r.isEOF(); r.MoveNext()) lista << r[QStringLiteral("Municipio")].str();
    // Accents and case are ignored at first, ñ follows n (Nuno before Nuño, Cañada before
    // Castrelo), and ch is not a letter of its own (Chozas between Castrelo and Córvega).
    EXPECT_EQ(lista, QStringList({"Ávila", "ávila de arriba", "Cañada Honda", "Castrelo", "Chozas", "Córvega",
                                  "Cuevarroja", "Nuno", "Nuño", "Zamora"}));
    // A name typed in another case finds its municipality.
    EXPECT_EQ(gDataComun->ObtenerMunicipios(5, 0, QStringLiteral("CÓRVEGA")).RecordCount(), 1);
    gDataComun.reset();
    gDatos.reset();
}

TEST_F(DatosTest, EjecutarRollsBackItsTransactionOnFailure) {
    QString origen;
    // Inserting Id 1 again breaks the primary key; the error carries Ejecutar's origin and the
    // transaction is rolled back, so the next statement runs normally.
    EXPECT_EQ(error([&] { datos.Ejecutar("INSERT INTO PERSONAS (Id) VALUES (1)", true); }, &origen),
              db::kDuplicateKey);
    EXPECT_EQ(origen, "CDatos: Ejecutar");
    EXPECT_EQ(cx->transactionDepth(), 0);
    EXPECT_TRUE(datos.Ejecutar("DELETE FROM PERSONAS WHERE Id = 3", false));
    EXPECT_EQ(cuenta("Id = 3"), 0);
}

} // namespace
