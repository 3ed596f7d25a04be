/*
 * Tests the About dialog against a fresh copy of the installation database for each test. SetUp
 * copies VORN_NEW.MDB into a temporary folder, opens it with the program's key and installs the
 * global data objects the form reads through; TearDown releases them in the reverse order. The
 * tests check the title and version, the last-load label built from the VERSIONES table or,
 * failing a usable row, from the table's recorded creation date, and the description that a timer
 * types out each time the dialog is shown.
 */
#include "app/frmAcercaDe.h"
#include "data/Configuracion.h"
#include "data/cClaseDatosDAO.h"
#include "data/cDataComun.h"
#include "platform/db/Conversion.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Prefix of the last-load label; the tests strip it off to reach the date and the file name.
const QString kCarga = QStringLiteral("Carga de datos básicos.- ");

class AcercaDeTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString ruta = dir.filePath("Vorn.mdb");
        ASSERT_TRUE(QFile::copy(QStringLiteral(VORN_APP_DIR "/VORN_NEW.MDB"), ruta));
        // Owner read-write, so the tests can insert, drop and update tables in the copy.
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
        cx = db::Connection::open(ruta, ClaveBaseDatos());
        gDatos = std::make_unique<cClaseDatosDAO>();
        gDatos->setConexion(cx);
        gDataComun = std::make_unique<cDataComun>();
    }
    void TearDown() override {
        // Released in reverse order of creation.
        gDataComun.reset();
        gDatos.reset();
    }
    static QString texto(const frmAcercaDe& f, const char* etiqueta) {
        // Labels are looked up by object name; a missing one would be a null dereference.
        return f.findChild<QLabel*>(QString::fromLatin1(etiqueta))->text();
    }

    QTemporaryDir dir;
    std::shared_ptr<db::Connection> cx;
};

TEST_F(AcercaDeTest, ShowsTheVersionTheExecutableAndTheLastLoad) {
    // The row's date and file name should appear on two lines after the prefix.
    cx->executeNative("INSERT INTO VERSIONES VALUES ('05/03/2024 9:05:07', 'KEVACT_2024.zip')");
    frmAcercaDe f;
    f.Cargar();
    EXPECT_EQ(f.windowTitle(), "Vorn.-  Tesmora.");
    EXPECT_EQ(texto(f, "lblVersion"), "Versión " VORN_TEST_VERSION);
    // The expected date comes from the running executable's modification time, through the same
    // date formatter the form uses.
    EXPECT_EQ(texto(f, "lblFechaEjecutable"),
              "Fecha del ejecutable.- " +
                  db::defaultDateText(QFileInfo(QCoreApplication::applicationFilePath()).lastModified()));
    EXPECT_EQ(texto(f, "lblFechaUltimaCarga"), kCarga + "05/03/2024 9:05:07\nKEVACT_2024.zip");
}

TEST_F(AcercaDeTest, WithoutTheLoadRecordTheTableIsCreatedAndTheInitialLoadShown) {
    // With the table gone, Cargar has to create it and fall back to the initial load.
    cx->executeNative("DROP TABLE VERSIONES");
    // One second earlier, because the label keeps whole seconds only.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
    frmAcercaDe f;
    f.Cargar();
    const QDateTime despues = QDateTime::currentDateTime();

    ASSERT_TRUE(cx->tableExists("VERSIONES"));
    QStringList columnas;
    for (const auto& c : cx->tableSchema("VERSIONES"))
        columnas << c.name + ' ' + c.declaredType;
    // Column names and declared types exactly as created, in order.
    EXPECT_EQ(columnas, (QStringList{"ultima_carga string", "nombreZIP string"}));

    const QString etiqueta = texto(f, "lblFechaUltimaCarga");
    ASSERT_TRUE(etiqueta.startsWith(kCarga) && etiqueta.endsWith("\nCarga Inicial"))
        << etiqueta.toStdString();
    // The text between the prefix and the first newline, e.g. "05/03/2024 9:05:07".
    const QString fecha = etiqueta.mid(kCarga.size()).section('\n', 0, 0);
    bool enElIntervalo = false;
    // Each whole second from antes to one second after despues is formatted without milliseconds
    // and compared; any match shows the date was taken while Cargar ran.
    for (QDateTime t = antes; t <= despues.addSecs(1); t = t.addSecs(1))
        enElIntervalo |=
            fecha == db::defaultDateText(
                         QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second())));
    EXPECT_TRUE(enElIntervalo) << fecha.toStdString();

    // The creation date is kept: a later opening shows the date noted then, not the time it opens.
    cx->executeNative("UPDATE VORN_FECHAS_CREACION SET FH_CREACION = '2020-01-02 03:04:05' WHERE TABLA = 'VERSIONES'");
    frmAcercaDe otra;
    otra.Cargar();
    // The stored '2020-01-02 03:04:05' is shown day first with an unpadded hour: 02/01/2020
    // 3:04:05.
    EXPECT_EQ(texto(otra, "lblFechaUltimaCarga"), kCarga + "02/01/2020 3:04:05\nCarga Inicial");
}

// The database as installed holds an empty VERSIONES record.
TEST_F(AcercaDeTest, TheShippedEmptyRecordIsTheInitialLoad) {
    frmAcercaDe f;
    f.Cargar();
    const QString etiqueta = texto(f, "lblFechaUltimaCarga");
    EXPECT_TRUE(etiqueta.startsWith(kCarga) && etiqueta.endsWith("\nCarga Inicial"))
        << etiqueta.toStdString();
    // Prefix, newline and marker with nothing between would mean no date was shown.
    EXPECT_NE(etiqueta, kCarga + "\nCarga Inicial") << "a date is shown";
}

TEST_F(AcercaDeTest, TheDescriptionTypesItselfAgainAtEachOpening) {
    frmAcercaDe f;
    f.Cargar();
    auto* reloj = f.findChild<QTimer*>("Timer1");
    ASSERT_NE(reloj, nullptr);
    // The form's own typing interval is 100 ms; it is cut to 1 ms below so the test runs quickly.
    EXPECT_EQ(reloj->interval(), 100);
    reloj->setInterval(1);
    // Descripcion gives the whole text the label should end up holding.
    const QString completo = frmAcercaDe::Descripcion();
    EXPECT_EQ(completo, "Alta de solicitudes, declaración de\ninscripciones, generación de ficheros e\n"
                        "importación de datos básicos.");

    for (int apertura = 0; apertura < 2; ++apertura) {
        f.show();
        // Every showing starts from an empty label, so the typing restarts rather than resuming.
        EXPECT_TRUE(texto(f, "lblDescripcion").isEmpty()) << apertura;
        // More than three characters means typing has begun; the next check shows it types from
        // the start of the text.
        ASSERT_TRUE(QTest::qWaitFor([&] { return texto(f, "lblDescripcion").size() > 3; }, 5000));
        EXPECT_TRUE(completo.startsWith(texto(f, "lblDescripcion"))) << apertura;
        EXPECT_TRUE(QTest::qWaitFor([&] { return texto(f, "lblDescripcion") == completo; }, 5000))
            << texto(f, "lblDescripcion").toStdString();
        // The timer must stop once the last character is out.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !reloj->isActive(); }, 1000)) << "stops after the last character";
        // Closing and showing again exercises the restart on the second pass.
        f.close();
    }
}

} // namespace
