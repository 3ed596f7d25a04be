#include "data/Configuracion.h"
#include "platform/db/Connection.h"
#include "platform/ui/testing/FakeUserInteraction.h"
#include "platform/ui/testing/GTestPrinters.h"
#include "upgrade/cMigracion.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Kind = ui::FakeUserInteraction::Kind;

const QString kPregunta = QStringLiteral("¿Desea mantener los datos de la versión anterior?");
const QString kInstalacion = QStringLiteral("Se ha detectado un posible error en la instalación de la aplicación.");

QByteArray huella(const QString& ruta) {
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QString leerTexto(const QString& ruta) {
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

class MigracionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QFile::copy(QStringLiteral(VORN_APP_DIR "/VORN_NEW.MDB"), ruta("VORN_NEW.MDB")));
        marca("3.6\r\n");
    }
    QString ruta(const char* n) const { return dir.filePath(QString::fromLatin1(n)); }
    void marca(const QByteArray& contenido) {
        QFile f(ruta("VERSION.TXT"));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(contenido);
    }
    // The old working database of design 3.4 (or another version), with user rows.
    void baseAntigua(const QString& nombre = QStringLiteral("Vorn.mdb"), const QString& version = QStringLiteral("3.4")) {
        auto cx = db::Connection::open(dir.filePath(nombre), ClaveBaseDatos(), true);
        cx->executeScript(leerTexto(QStringLiteral(VORN_SOURCE_DIR "/tests/fixtures/schema_3_4.sql")));
        cx->execute("UPDATE VORN_VERSIONES SET TX_VERSION = ?", {Valor(version)});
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
    QString valor(const char* bd, const QString& sql) {
        db::Recordset r = abrir(bd)->queryNative(sql.toStdString());
        QStringList out;
        for (int i = 0; i < r.RecordCount(); ++i) out << (r.at(i, 0).isNull() ? "NULL" : r.at(i, 0).str());
        return out.join(',');
    }

    QTemporaryDir dir;
    ui::ScopedFakeInteraction fake;
};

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
    baseAntigua();
    const QByteArray antes = huella(ruta("Vorn.mdb"));
    for (const auto& c : cases) {
        QFile::remove(ruta("VERSION.TXT"));
        if (c.marca) marca(*c.marca);
        if (!c.conNueva) QFile::remove(ruta("VORN_NEW.MDB"));
        fake->clearRecords();
        EXPECT_EQ(cMigracion(dir.path()).EjecutarMigracion(), c.esperado) << c.nombre;
        EXPECT_EQ(fake->programMessages(), c.mensajeInstalacion ? QStringList{kInstalacion} : QStringList{}) << c.nombre;
        EXPECT_EQ(fake->count(Kind::Question), 0) << c.nombre;
        EXPECT_EQ(huella(ruta("Vorn.mdb")), antes) << c.nombre;
    }
}

TEST_F(MigracionTest, FirstInstallationCopiesTheNewDatabaseWithoutAsking) {
    EXPECT_TRUE(cMigracion(dir.path()).EjecutarMigracion());
    EXPECT_EQ(huella(ruta("VORN.MDB")), huella(ruta("VORN_NEW.MDB")));
    EXPECT_EQ(QFileInfo(ruta("VERSION.TXT")).size(), 0);
    EXPECT_EQ(fake->count(Kind::Question), 0);
}

TEST_F(MigracionTest, AnsweringNoKeepsTheOldDataOnlyAside) {
    baseAntigua();
    const QByteArray antes = huella(ruta("Vorn.mdb"));
    fake->expectQuestion(kPregunta, ui::Answer::No);
    EXPECT_TRUE(cMigracion(dir.path()).EjecutarMigracion());
    EXPECT_EQ(huella(ruta("VORN_OLD.MDB")), antes);
    EXPECT_EQ(valor("Vorn.mdb", "SELECT count(*) FROM VORN_REGISTROS"), "0");
    EXPECT_EQ(QFileInfo(ruta("VERSION.TXT")).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(ruta("VORN.MDB")) && QFileInfo::exists(ruta("Vorn.mdb")) &&
                 QDir(dir.path()).entryList({"vorn.mdb"}, QDir::Files).size() > 1);
    EXPECT_EQ(fake->records().front().title, "KEV");
}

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
    EXPECT_EQ(valor("Vorn.mdb", "SELECT TX_VERSION FROM VORN_VERSIONES ORDER BY FH_VERSION DESC LIMIT 1"), "3.6");
    EXPECT_EQ(valor("VORN_OLD.MDB", "SELECT count(*) FROM VORN_REGISTROS"), "3");
    EXPECT_FALSE(QFileInfo::exists(ruta("VORN_TMP.MDB")));
    EXPECT_EQ(QFileInfo(ruta("VERSION.TXT")).size(), 0);
}

TEST_F(MigracionTest, From35TablesAreCopiedAsTheyAre) {
    baseAntigua(QStringLiteral("VORN.MDB"), QStringLiteral("v3.5"));
    fake->expectQuestion(kPregunta, ui::Answer::Yes);
    ASSERT_TRUE(cMigracion(dir.path()).EjecutarMigracion());
    EXPECT_EQ(valor("VORN.MDB", "SELECT N_HORAS_SEMANA FROM VORN_INDUSTRIAS ORDER BY CI_EXPEDIENTE"), "70,NULL");
    EXPECT_EQ(valor("VORN.MDB", "SELECT CD_SIST_REFERENCIA FROM VORN_REGISTROS ORDER BY CI_REGISTRO"), "30,77,NULL");
}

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

TEST(Migracion, VersionTexts) {
    struct Case {
        const char* texto;
        int mayor, menor, comparacion;
    };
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
