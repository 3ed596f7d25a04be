// A small generated office, opened through the program's own windows and written through its
// own submission files: what the benchmarks measure must be data the program accepts.
#include "GeneradorOficina.h"

#include "../export/BaseFicheros.h"
#include "../support/FormulariosOficina.h"

#include "app/BaseDatos.h"
#include "export/GeneraAnual.h"
#include "export/GeneraComunicacion.h"
#include "export/GeneraDeclaracion.h"
#include "export/GeneraExistencias.h"
#include "export/GeneraProduccion.h"
#include "forms/register/frmAnual.h"
#include "forms/register/frmComunicaciones.h"
#include "forms/register/frmDeclaracion.h"
#include "forms/register/frmInscripcion.h"
#include "forms/wine/frmBodega.h"
#include "forms/wine/frmDeclaracionExistencias.h"
#include "forms/wine/frmDeclaracionProduccion.h"
#include "forms/wine/frmJustificantes.h"
#include "forms/wine/frmPropietario.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/testing/FakeUserInteraction.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>

#include <functional>
#include <map>
#include <memory>

namespace {

// These are the sizes every test in this file works on. The expected counts follow from them. For
// example, 30 requests give 'I' files 1–30 and their 'D' declarations 31–60, and the 12 annual
// files then take 61–72.
const TamanoOficina kTamano{/*solicitudes*/ 30, /*comunicaciones*/ 20, /*anuales*/ 12, /*propietarios*/ 15,
                            /*bodegas*/ 4,      /*produccion*/ 6,      /*lineas3A*/ 95, /*justificantes*/ 25};

// The office is generated once for the whole suite into a temporary folder. Each test opens it
// afresh and closes it again.
class GeneradorOficinaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        // A failure here throws before any test runs, and every test in the suite then fails.
        GenerarOficina(QStringLiteral(VORN_APP_DIR "/VORN_NEW.MDB"), dir_->filePath("Vorn.mdb"), kTamano);
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    // SetUp saves the working directory and TearDown restores it, so a change made while the
    // office is open does not reach the next test.
    void SetUp() override {
        previo_ = QDir::currentPath();
        AbrirBaseDatos(dir_->path());
        ASSERT_TRUE(gDatos);
    }
    void TearDown() override {
        CerrarBaseDatos();
        QDir::setCurrent(previo_);
    }
    // Both helpers read the first column of the first row, so each query is written to return one
    // value.
    static int cuenta(const QString& sql) { return gDatos->Conexion().query(sql).value(0).toInt32(); }
    static QString texto(const QString& sql) { return gDatos->Conexion().query(sql).value(0).str(); }

    // This is shared by every test of the suite and deleted only by TearDownTestSuite.
    static inline QTemporaryDir* dir_ = nullptr;
    QString previo_;
    // Collects what the forms tell or ask the user during one test. records() lists it and
    // expectQuestion answers a question in advance.
    ui::ScopedFakeInteraction fake;
};

// The join of registers with requests gives 60 because the 30 requests and their 30 declarations
// each have their own register entry.
TEST_F(GeneradorOficinaTest, EveryKindIsNumberedFromOneAndItsRowsLinkUp) {
    const struct {
        const char* sql;
        int esperado;
    } cuentas[] = {
        {"SELECT COUNT(*) FROM VORN_INDUSTRIAS WHERE T_TIPO_DOCUMENTO = 'I' AND CI_EXPEDIENTE BETWEEN 1 AND 30", 30},
        {"SELECT COUNT(*) FROM VORN_INDUSTRIAS WHERE T_TIPO_DOCUMENTO = 'D' AND CI_EXPEDIENTE BETWEEN 31 AND 60", 30},
        {"SELECT COUNT(*) FROM VORN_INDUSTRIAS WHERE T_TIPO_DOCUMENTO = 'A' AND CI_EXPEDIENTE BETWEEN 61 AND 72", 12},
        {"SELECT COUNT(*) FROM VORND_COMUNICACIONES WHERE ID_COMUNICACION BETWEEN 1 AND 20", 20},
        {"SELECT COUNT(*) FROM VORND_DECL_EXIST_PROPIETARIOS", 15},
        {"SELECT COUNT(*) FROM VORND_DECL_EXIST_BODEGAS WHERE ID_NIDPB BETWEEN 1 AND 4", 4},
        {"SELECT COUNT(*) FROM VORND_DECL_PRODUCCION WHERE ID_SECPRODUCCION BETWEEN 1 AND 6", 6},
        {"SELECT COUNT(*) FROM VORND_DECL_PROD_3A_DETALLE", 95},
        {"SELECT COUNT(*) FROM VORND_DECL_PROD_3B WHERE ID_SECREFERENCIA BETWEEN 1 AND 25", 25},
        {"SELECT COUNT(*) FROM VORND_DECL_EXISTENCIAS WHERE ID_SECEXISTENCIAS BETWEEN 1 AND 4", 4},
        // A request and its declaration point at each other, each with its own register entry.
        {"SELECT COUNT(*) FROM VORN_INDUSTRIAS I INNER JOIN VORN_INDUSTRIAS D ON D.CI_EXPEDIENTE = I.COD_EXP_DECLA "
         "AND D.COD_EXP_DECLA = I.CI_EXPEDIENTE WHERE I.T_TIPO_DOCUMENTO = 'I' AND D.T_TIPO_DOCUMENTO = 'D'",
         30},
        {"SELECT COUNT(*) FROM VORN_SOLICITUDES S INNER JOIN VORN_REGISTROS R ON R.CI_REGISTRO = S.CI_REGISTRO", 60},
        {"SELECT COUNT(*) FROM VORN_TITULARES T INNER JOIN VORN_INDUSTRIAS I ON I.CI_EXPEDIENTE = T.CI_EXPEDIENTE "
         "WHERE I.T_TIPO_DOCUMENTO = 'D'",
         30},
        // Every industry file has its request row and at least one activity.
        {"SELECT COUNT(*) FROM VORN_INDUSTRIAS WHERE CI_EXPEDIENTE NOT IN (SELECT CI_EXPEDIENTE FROM VORN_SOLICITUDES) "
         "OR CI_EXPEDIENTE NOT IN (SELECT CI_EXPEDIENTE FROM VORN_ACTIVIDADES_INDUSTRIA)",
         0},
        // Anexo III lines belong to a product of their declaration's master; a receipt backs one
        // line at most, of its own campaign.
        {"SELECT COUNT(*) FROM VORND_DECL_PROD_3A_DETALLE L WHERE NOT EXISTS (SELECT 1 FROM VORND_DECL_PROD_3A M "
         "WHERE M.ID_SECPRODUCCION = L.ID_SECPRODUCCION AND M.ID_TIPO_PRODUCTO = L.ID_TIPO_PRODUCTO)",
         0},
        {"SELECT COUNT(*) FROM (SELECT ID_SECREFERENCIA FROM VORND_DECL_PROD_3A_DETALLE WHERE ID_SECREFERENCIA IS "
         "NOT NULL GROUP BY ID_SECREFERENCIA HAVING COUNT(*) > 1)",
         0},
        {"SELECT COUNT(*) FROM VORND_DECL_PROD_3A_DETALLE L INNER JOIN VORND_DECL_PRODUCCION D ON "
         "D.ID_SECPRODUCCION = L.ID_SECPRODUCCION LEFT JOIN VORND_DECL_PROD_3B J ON J.ID_SECREFERENCIA = "
         "L.ID_SECREFERENCIA WHERE L.ID_SECREFERENCIA IS NOT NULL AND (J.NU_CAMP IS NULL OR J.NU_CAMP <> D.NU_CAMP "
         "OR J.TX_CIFNIF <> L.TX_CIFNIF)",
         0},
        {"SELECT COUNT(*) FROM VORND_DECL_PROD_3A_DETALLE WHERE ID_SECREFERENCIA IS NOT NULL", 9},
        // Row identifiers are unique over the generated rows, as the generic table access keeps them.
        {"SELECT COUNT(*) - COUNT(DISTINCT Id) FROM (SELECT Id FROM VORN_INDUSTRIAS UNION ALL SELECT Id FROM "
         "VORN_SOLICITUDES UNION ALL SELECT Id FROM VORN_MATERIAS_PRODUCTO)",
         0},
    };
    // The SQL is printed with any mismatch, so each row of the table reports on its own.
    for (const auto& c : cuentas) EXPECT_EQ(cuenta(QString::fromUtf8(c.sql)), c.esperado) << c.sql;
    // The text is Spanish with its accents, ñ and apostrophes.
    EXPECT_GT(cuenta("SELECT COUNT(*) FROM VORN_INDUSTRIAS WHERE T_NOMBRE LIKE '*ñ*'"), 0);
    // Inside the SQL string, '' is one apostrophe, so this pattern matches owner names that
    // contain one.
    EXPECT_GT(cuenta("SELECT COUNT(*) FROM VORND_DECL_EXIST_PROPIETARIOS WHERE TX_NOMBRE_RS LIKE '*''*'"), 0);
}

// OficinaEnCache returns the path it filled. The file's modification time shows whether the second
// call wrote it again.
TEST_F(GeneradorOficinaTest, SameSizesGiveTheSameFileAndTheCacheKeepsIt) {
    QTemporaryDir d;
    const QString ruta = d.filePath("o.mdb");
    const QString instalacion = QStringLiteral(VORN_APP_DIR "/VORN_NEW.MDB");
    // The sizes are in the same field order as kTamano: 3 requests, 2 communications, 1 annual, 3
    // owners, 1 winery, 1 production, 4 lines and 2 receipts.
    const TamanoOficina pequena{3, 2, 1, 3, 1, 1, 4, 2};
    EXPECT_EQ(OficinaEnCache(instalacion, ruta, pequena), ruta);
    const QDateTime hecha = QFileInfo(ruta).lastModified();
    EXPECT_EQ(OficinaEnCache(instalacion, ruta, pequena), ruta);
    EXPECT_EQ(QFileInfo(ruta).lastModified(), hecha) << "same sizes: the file is kept";
    TamanoOficina otra = pequena;
    otra.comunicaciones = 5;
    // One changed size must rebuild the file, so it now holds 5 communications instead of 2.
    OficinaEnCache(instalacion, ruta, otra);
    // The file is opened directly with the default key, because gDatos holds the suite's own
    // office.
    auto cx = db::Connection::open(ruta, ClavePorDefecto());
    EXPECT_EQ(cx->query("SELECT COUNT(*) FROM VORND_COMUNICACIONES").value(0).toInt32(), 5) << "other sizes: made again";
}

// Each case must throw a runtime_error whose message contains the Spanish phrase, and it must
// leave the folder without any file.
TEST_F(GeneradorOficinaTest, FailuresAreToldInSpanishAndLeaveNoFile) {
    QTemporaryDir d;
    const QString ruta = d.filePath("o.mdb");
    // The cases are a missing installation database, a negative production count, and Anexo III
    // lines with no production declaration to belong to.
    const struct {
        QString instalacion;
        TamanoOficina tamano;
        const char* mensaje;
    } casos[] = {
        {d.filePath("no_existe.mdb"), {}, "No se encuentra la base de datos de instalación"},
        {QStringLiteral(VORN_APP_DIR "/VORN_NEW.MDB"), {1, 1, 1, 1, 1, -1, 0, 0}, "no pueden ser negativos"},
        {QStringLiteral(VORN_APP_DIR "/VORN_NEW.MDB"), {1, 1, 1, 1, 1, 0, 5, 0}, "sin declaraciones de producción"},
    };
    for (const auto& c : casos) {
        try {
            GenerarOficina(c.instalacion, ruta, c.tamano);
            // This is reached only when GenerarOficina returned without throwing.
            ADD_FAILURE() << "no error for " << c.mensaje;
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(c.mensaje))) << e.what();
        }
        // The folder is checked after every case, so a failure part-way must not leave a
        // half-written file behind.
        EXPECT_EQ(QDir(d.path()).entryList(QDir::Files), QStringList{});
    }
}

// Each register and wine form opens on the generated office with its whole list and the first
// entry shown, and nothing to tell the user.
TEST_F(GeneradorOficinaTest, EveryFormOpensWithItsListAndFirstEntry) {
    // Producers: every third owner only supplies grapes.
    const std::map<std::string, int> filas = {
        {"frmInscripcion", 30}, {"frmDeclaracion", 30},          {"frmComunicaciones", 20},
        {"frmAnual", 12},       {"frmPropietario", 10},          {"frmBodega", 4},
        {"frmDeclaracionExistencias", 4}, {"frmDeclaracionProduccion", 6}, {"frmJustificantes", 25}};
    // Each form is created fresh, shown and given one event pass so that its list is loaded before
    // it is read.
    for (const FormularioOficina& c : FormulariosOficina()) {
        fake->clearRecords();
        auto f = c.crear();
        f->show();
        QCoreApplication::processEvents();
        // Every form listed must hold its entries list under the name GridEX1.
        auto* lista = f->findChild<ui::ListGrid*>("GridEX1");
        ASSERT_TRUE(lista) << c.nombre;
        EXPECT_EQ(lista->rowCount(), filas.at(c.nombre)) << c.nombre;
        // The stream is evaluated only when the expectation fails, so front() is read only when a
        // record exists.
        EXPECT_TRUE(fake->records().empty()) << c.nombre << ": " << fake->records().front().text.toStdString();
        // The first entry's detail holds its own text, not an empty form.
        int llenos = 0;
        for (QLineEdit* l : f->findChildren<QLineEdit*>())
            if (!l->text().trimmed().isEmpty()) ++llenos;
        // At least three non-blank boxes show that the first entry was loaded into the detail
        // view.
        EXPECT_GE(llenos, 3) << c.nombre;
        f->close();
    }
}

// The first entry of each form saves again as it was shown: the generated rows are rows the
// forms accept and write.
TEST_F(GeneradorOficinaTest, EveryFormSavesItsFirstEntryAgain) {
    // The first entry is marked modified and saved through the form's save tool. A save that is
    // stored clears the modified flag.
    for (const FormularioOficina& c : FormulariosOficina()) {
        const std::string nombre = c.nombre;
        fake->clearRecords();
        auto f = c.crear();
        f->show();
        QCoreApplication::processEvents();
        // An empty preguntaAlGuardar means the form asks nothing. Otherwise its question is
        // answered Yes in advance.
        if (*c.preguntaAlGuardar) fake->expectQuestion(QString::fromUtf8(c.preguntaAlGuardar), ui::Answer::Yes);
        f->MarcarModificado();
        f->Herramienta(QStringLiteral("ID_Guardar"))->trigger();
        EXPECT_FALSE(f->Modificado()) << nombre;
        // Questions are expected here. Any other record is something told to the user and fails
        // the form.
        for (const auto& r : fake->records())
            if (r.kind != ui::FakeUserInteraction::Kind::Question) ADD_FAILURE() << nombre << ": " << r.text.toStdString();
        // The question expected in advance must actually have been asked.
        EXPECT_TRUE(fake->pendingExpectations().isEmpty()) << nombre;
        f->close();
    }
}

// The submission file of the first entry of each kind is written whole.
TEST_F(GeneradorOficinaTest, SubmissionFilesAreWrittenForTheGeneratedEntries) {
    // Every file is written into this folder, and each generator returns the path of the file it
    // wrote.
    QTemporaryDir salida;
    // The test stops unless production declaration 1 has at least one Anexo III line.
    const int lineas1 = cuenta("SELECT COUNT(*) FROM VORND_DECL_PROD_3A_DETALLE WHERE ID_SECPRODUCCION = 1");
    ASSERT_GT(lineas1, 0);
    // A case with an empty section name checks only that the file has at least two sections.
    const struct {
        const char* tipo;
        std::function<QString()> generar;
        const char* seccion;
        int filas;
    } casos[] = {
        {"declaracion", [&] { return GenerarFicheroDeclaracion(ExpedienteDeclaracion(kTamano, 1), salida.path()); },
         "VORN_INDUSTRIAS", 1},
        {"comunicacion", [&] { return GenerarFicheroComunicacion(1, salida.path()); }, "VORND_COMUNICACIONES", 1},
        {"anual", [&] { return GenerarFicheroAnual(ExpedienteAnual(kTamano, 1), salida.path()); },
         "VORN_DECLARACION_ANUAL", 2},
        {"produccion", [&] { return GenerarFicheroProduccion(1, salida.path()); }, "", 0},
        {"existencias", [&] { return GenerarFicheroExistencias(1, salida.path()); }, "", 0},
    };
    for (const auto& c : casos) {
        QString ruta;
        // MensajeDe gives the text of any error the generator raised. An empty text means the file
        // was written.
        const QString error = MensajeDe([&] { ruta = c.generar(); });
        ASSERT_TRUE(error.isEmpty()) << c.tipo << ": " << error.toStdString();
        // The written XML is read back into sections, and each section is looked up by its table
        // name.
        const DocumentoXML d = LeerDocumento(ruta);
        EXPECT_GE(d.secciones.size(), 2u) << c.tipo;
        // The row count is compared only for kinds that name a section.
        if (*c.seccion) {
            EXPECT_EQ(d[QString::fromUtf8(c.seccion)].filas.size(), size_t(c.filas)) << c.tipo;
        }
    }
}

} // namespace
