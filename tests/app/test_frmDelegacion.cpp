/*
 * Tests the delegation dialog frmDelegacion, the place-and-date dialog frmLugarYfecha it opens,
 * and the callers that receive their result. Each test gets a fresh copy of the installation
 * database holding the files and the communication described at the fixture, the global data
 * objects, and a fake interaction that records program messages instead of showing them. A
 * Llamador registers itself under a caller name with a file or communication number; the dialogs
 * find it by that name, read and store place and date in VORN_INDUSTRIAS, and on accepting fill
 * its bImprimir, strProvincia, ciudad, dia, mes and agno. ModalDriver scripts the modal dialogs in
 * the order they open.
 */
#include "app/LlamadorDelegacion.h"
#include "app/frmDelegacion.h"
#include "app/frmLugarYfecha.h"
#include "data/Configuracion.h"
#include "data/cClaseDatosDAO.h"
#include "data/cDataComun.h"
#include "platform/ui/testing/FakeUserInteraction.h"
#include "platform/ui/testing/GTestPrinters.h"
#include "platform/ui/testing/ModalDriver.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using ui::ModalDriver;

namespace {

// Message shown when accepting with no office chosen.
const QString kSinDelegacion = QStringLiteral("Debe elegir alguna delegación Provincial");
// Message shown when accepting with an office but no place.
const QString kSinLugar = QStringLiteral("Debe elegir un lugar de firma");
// The region's eight provinces, in Spanish alphabetical order.
const QStringList kRegion = {"Almérida", "Caldeña", "Córvega", "Granávila", "Huélcar", "Jaramán", "Malvera", "Sevárez"};

// A form that prints through the dialog, as the register forms will.
struct Llamador : LlamadorDelegacion {
    // Registered under its name for as long as it lives; the dialogs reach its file and
    // communication numbers through that registration.
    explicit Llamador(const QString& nombre, double expediente = 0, double comunicacion = 0) {
        RegistrarLlamador(nombre);
        ci_expediente = expediente;
        Id_Comunicacion = comunicacion;
    }
};

// What the place-and-date dialog showed when it opened.
struct Visto {
    QString lugar;
    QDate fecha;
    // Every entry the place list offered, in order.
    QStringList lugares;
};

// Installation database with four files and a communication:
// 1 in Córvega with nothing stored, 2 in Huélcar with "Malvera" on 03/02/2021 stored,
// 3 without province, 4 in a province outside the region; communication 500 in Sevárez.
class DelegacionTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString ruta = dir.filePath("Vorn.mdb");
        ASSERT_TRUE(QFile::copy(QStringLiteral(VORN_APP_DIR "/VORN_NEW.MDB"), ruta));
        // Owner read-write, so the tests can insert, update and drop tables.
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
        cx = db::Connection::open(ruta, ClaveBaseDatos());
        gDatos = std::make_unique<cClaseDatosDAO>();
        gDatos->setConexion(cx);
        gDataComun = std::make_unique<cDataComun>();
        // File 2's place is stored with surrounding spaces, which the dialogs must trim when
        // showing and storing it.
        cx->executeScript(
            "INSERT INTO VORN_INDUSTRIAS (CI_EXPEDIENTE, T_TIPO_DOCUMENTO, C_PROVINCIA_IND) VALUES (1, 'I', 17);"
            "INSERT INTO VORN_INDUSTRIAS (CI_EXPEDIENTE, T_TIPO_DOCUMENTO, C_PROVINCIA_IND, LUGAR, FECHA) "
            "VALUES (2, 'D', 27, ' Malvera ', '03/02/2021');"
            "INSERT INTO VORN_INDUSTRIAS (CI_EXPEDIENTE, T_TIPO_DOCUMENTO) VALUES (3, 'I');"
            "INSERT INTO VORN_INDUSTRIAS (CI_EXPEDIENTE, T_TIPO_DOCUMENTO, C_PROVINCIA_IND) VALUES (4, 'I', 1);"
            "INSERT INTO VORND_COMUNICACIONES (ID_COMUNICACION, CD_PROVINCIA) VALUES (500, 45);");
    }
    void TearDown() override {
        gDataComun.reset();
        gDatos.reset();
    }

    // LUGAR and FECHA of a file, "(nulo)" for Null.
    QStringList guardado(int expediente) {
        db::Recordset r = cx->query(QStringLiteral("SELECT LUGAR, FECHA FROM VORN_INDUSTRIAS WHERE CI_EXPEDIENTE = ") +
                                    QString::number(expediente));
        // A single marker for a missing row, so a missing file is told apart from one whose fields
        // are Null.
        if (r.RecordCount() == 0) return {"(sin fila)"};
        const auto texto = [](const Valor& v) { return v.isNull() ? QStringLiteral("(nulo)") : v.str(); };
        return {texto(r["LUGAR"]), texto(r["FECHA"])};
    }
    // Row count of files, used to show that callers without a file add no row.
    int filasIndustrias() { return cx->query("SELECT COUNT(*) AS n FROM VORN_INDUSTRIAS")["n"].toInt32(); }

    // Step for the place-and-date dialog: notes what it shows, then picks and accepts (an empty
    // `lugar` keeps what is shown).
    static ModalDriver::Action elegirLugarYFecha(Visto& visto, const QString& lugar, const QDate& fecha) {
        // `visto` is captured by reference and must outlive the driver's run; what is shown is
        // noted before anything is changed.
        return [&visto, lugar, fecha](QWidget* d) {
            auto* cbo = ModalDriver::find<QComboBox>(d, "cboProvincias");
            auto* fp = ModalDriver::find<QDateEdit>(d, "fpHora");
            visto.lugar = cbo->currentText();
            visto.fecha = fp->date();
            // Items are appended, so each Visto must start empty.
            for (int i = 0; i < cbo->count(); ++i) visto.lugares << cbo->itemText(i);
            if (!lugar.isEmpty()) ModalDriver::setText("cboProvincias", lugar)(d);
            if (fecha.isValid()) fp->setDate(fecha);
            // Accepting closes the place dialog and hands the choice back to the delegation
            // dialog.
            ModalDriver::click("btnAceptar")(d);
        };
    }

    static QComboBox* combo(frmDelegacion& d) { return d.findChild<QComboBox*>("Combo2"); }
    static void clic(QWidget& d, const char* boton) { d.findChild<QPushButton*>(boton)->click(); }

    QTemporaryDir dir;
    std::shared_ptr<db::Connection> cx;
    // Lives as long as each test, so every dialog's messages go to the fake.
    ui::ScopedFakeInteraction fake;
};

TEST_F(DelegacionTest, BothListsHoldTheRegionsProvincesInSpanishOrder) {
    frmDelegacion d;
    d.Cargar();
    EXPECT_EQ(d.windowTitle(), "Elección de Delegación Provincial");
    QStringList oficinas;
    for (int i = 0; i < combo(d)->count(); ++i) oficinas << combo(d)->itemText(i);
    // The office list is exactly the region, in the same order.
    EXPECT_EQ(oficinas, kRegion);

    frmLugarYfecha l;
    l.Cargar("Declaracion");
    EXPECT_EQ(l.windowTitle(), "Especifica lugar y fecha.");
    auto* cbo = l.findChild<QComboBox*>("cboProvincias");
    QStringList lugares;
    for (int i = 0; i < cbo->count(); ++i) lugares << cbo->itemText(i);
    // The place list adds an empty first entry ahead of the region.
    EXPECT_EQ(lugares, QStringList{""} + kRegion);

    // An accented initial sorts with its letter, not after "Z".
    cx->executeNative("UPDATE LOVA_PROVINCIAS SET D_PROVINCIA = 'Ébora' WHERE C_PROVINCIA = 6");
    // After both renames the list loses Almérida and Sevárez; Alcor comes first and Ébora falls
    // between Córvega and Granávila.
    cx->executeNative("UPDATE LOVA_PROVINCIAS SET D_PROVINCIA = 'Alcor' WHERE C_PROVINCIA = 45");
    EXPECT_EQ(frmDelegacion::ProvinciasRegion(),
              (QStringList{"Alcor", "Caldeña", "Córvega", "Ébora", "Granávila", "Huélcar", "Jaramán", "Malvera"}));
}

TEST_F(DelegacionTest, OfficeAndPlaceComeFromTheEntryAndAcceptingHandsThemBack) {
    const QDate hoy = QDate::currentDate();
    const QString hoyTexto = hoy.toString("dd/MM/yyyy");
    const struct {
        const char* caso;
        const char* llamador;
        double expediente, comunicacion;
        const char* oficina; // preselected; "" none
        const char* ciudad;
        QStringList fecha; // dia, mes, agno
    } casos[] = {
        {"solicitud", "Inscripcion", 1, 0, "Córvega", "Córvega", {hoy.toString("d"), hoyTexto, hoy.toString("yyyy")}},
        {"llamador vacío es la declaración", "", 1, 0, "Córvega", "Córvega",
         {hoy.toString("d"), hoyTexto, hoy.toString("yyyy")}},
        {"lugar y fecha guardados", "Anual", 2, 0, "Malvera", "Malvera", {"3", "03/02/2021", "2021"}},
        {"comunicación", "Comunicacion", 0, 500, "Sevárez", "Sevárez",
         {hoy.toString("d"), hoyTexto, hoy.toString("yyyy")}},
        {"generar comunicación", "GeneraComunicacion", 0, 500, "Sevárez", "Sevárez",
         {hoy.toString("d"), hoyTexto, hoy.toString("yyyy")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // An empty caller name is registered as "Declaracion", the name the dialog uses when
        // formularioLLamador is empty.
        const QString nombre = QString::fromUtf8(c.llamador).isEmpty() ? "Declaracion" : c.llamador;
        Llamador llamador(nombre, c.expediente, c.comunicacion);
        frmDelegacion d;
        d.formularioLLamador = c.llamador;
        d.Cargar();
        d.show();
        // The preselected office comes from the file's province, from file 2's stored place, or
        // from the communication's province.
        EXPECT_EQ(combo(d)->currentText(), QString::fromUtf8(c.oficina));

        // SSCommand1 accepts with what was preselected, without opening the place-and-date dialog.
        clic(d, "SSCommand1");

        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_TRUE(fake->programMessages().isEmpty()) << fake->programMessages().join("|").toStdString();
        EXPECT_TRUE(llamador.bImprimir);
        EXPECT_EQ(llamador.strProvincia, QString::fromUtf8(c.oficina));
        EXPECT_EQ(llamador.ciudad, QString::fromUtf8(c.ciudad));
        // Day unpadded, month holding the full dd/MM/yyyy date, agno the year: 03/02/2021 gives
        // "3", "03/02/2021", "2021".
        EXPECT_EQ((QStringList{llamador.dia, llamador.mes, llamador.agno}), c.fecha);
    }
}

TEST_F(DelegacionTest, AcceptRefusesWithoutOfficeThenWithoutPlace) {
    // File 3 has no province, file 4 one outside the region: no office preselected either way;
    // only file 4 has a place (its province's name).
    for (const int expediente : {3, 4}) {
        SCOPED_TRACE(expediente);
        fake->clearRecords();
        Llamador llamador("Inscripcion", expediente);
        frmDelegacion d;
        d.formularioLLamador = "Inscripcion";
        d.Cargar();
        d.show();
        // Index -1: no office preselected.
        ASSERT_EQ(combo(d)->currentIndex(), -1);

        clic(d, "SSCommand1");
        // The first click is refused with the office message and the dialog stays open.
        EXPECT_EQ(fake->programMessages(), QStringList{kSinDelegacion});
        EXPECT_TRUE(d.isVisible());

        combo(d)->setCurrentText("Caldeña");
        clic(d, "SSCommand1");
        // File 3 has no place, so the second click is refused for the place; file 4 passes, its
        // place being its province's name.
        if (expediente == 3) {
            EXPECT_EQ(fake->programMessages(), (QStringList{kSinDelegacion, kSinLugar}));
            EXPECT_TRUE(d.isVisible());
            EXPECT_FALSE(llamador.bImprimir);
            EXPECT_TRUE(llamador.strProvincia.isEmpty());
        } else {
            EXPECT_EQ(fake->programMessages(), QStringList{kSinDelegacion});
            EXPECT_FALSE(d.isVisible());
            EXPECT_TRUE(llamador.bImprimir);
            EXPECT_EQ(llamador.strProvincia, "Caldeña");
            EXPECT_EQ(llamador.ciudad, "Aldeavieja");
        }
    }
}

TEST_F(DelegacionTest, CancellingPlaceAndDateClosesTheOfficeDialogWithoutResult) {
    const struct {
        const char* caso;
        ModalDriver::Action accion;
        ModalDriver::Finish fin;
    } casos[] = {
        {"Cancelar", ModalDriver::click("btnCerrar"), ModalDriver::Finish::Leave},
        {"cierre de la ventana", {}, ModalDriver::Finish::Close},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Llamador llamador("Inscripcion", 1);
        llamador.ciudad = "anterior";
        ModalDriver driver;
        // The first step opens the place dialog from the delegation dialog; the second acts on the
        // place dialog.
        driver.expect(ModalDriver::click("btnLugarYFecha"), ModalDriver::Finish::Leave).expect(c.accion, c.fin);

        EXPECT_EQ(frmDelegacion::Abrir("Inscripcion"), QDialog::Rejected);

        EXPECT_FALSE(driver.failed()) << driver.failureText();
        // Exactly two dialogs were driven, the second being the place dialog.
        ASSERT_EQ(driver.seen().size(), 2u);
        EXPECT_EQ(driver.seen()[1].windowTitle, "Especifica lugar y fecha.");
        EXPECT_FALSE(llamador.bImprimir);
        EXPECT_TRUE(llamador.strProvincia.isEmpty());
        // Cancelling leaves the caller's earlier values untouched.
        EXPECT_EQ(llamador.ciudad, "anterior");
        // Nothing was stored under file 1.
        EXPECT_EQ(guardado(1), (QStringList{"(nulo)", "(nulo)"}));
        EXPECT_TRUE(fake->programMessages().isEmpty());
    }
}

TEST_F(DelegacionTest, EachEntryShowsAndKeepsItsOwnPlaceAndDate) {
    const QDate hoy = QDate::currentDate();

    // File 2: what is stored is shown and handed back unchanged.
    {
        Llamador llamador("Declaracion", 2);
        Visto visto;
        ModalDriver driver;
        // Open the place dialog, then accept the delegation dialog once it returns.
        driver
            .expect(ModalDriver::sequence({ModalDriver::click("btnLugarYFecha"), ModalDriver::click("SSCommand1")}),
                    ModalDriver::Finish::Leave)
            .expect(elegirLugarYFecha(visto, {}, {}), ModalDriver::Finish::Leave);
        EXPECT_EQ(frmDelegacion::Abrir("Declaracion"), QDialog::Accepted);
        EXPECT_FALSE(driver.failed()) << driver.failureText();
        EXPECT_EQ(visto.lugar, "Malvera");
        EXPECT_EQ(visto.fecha, QDate(2021, 2, 3));
        EXPECT_EQ((QStringList{llamador.strProvincia, llamador.ciudad, llamador.dia, llamador.mes, llamador.agno}),
                  (QStringList{"Malvera", "Malvera", "3", "03/02/2021", "2021"}));
    }

    // File 1: nothing stored, so the office is offered as the place and today as the date; the
    // new choice is stored under file 1 only.
    {
        Llamador llamador("Declaracion", 1);
        Visto visto;
        ModalDriver driver;
        driver
            .expect(ModalDriver::sequence({ModalDriver::click("btnLugarYFecha"), ModalDriver::click("SSCommand1")}),
                    ModalDriver::Finish::Leave)
            .expect(elegirLugarYFecha(visto, "Jaramán", QDate(2022, 6, 5)), ModalDriver::Finish::Leave);
        EXPECT_EQ(frmDelegacion::Abrir("Declaracion"), QDialog::Accepted);
        EXPECT_FALSE(driver.failed()) << driver.failureText();
        // With nothing stored, the office Córvega is offered as the place.
        EXPECT_EQ(visto.lugar, "Córvega");
        EXPECT_EQ(visto.fecha, hoy);
        EXPECT_EQ((QStringList{llamador.strProvincia, llamador.ciudad, llamador.dia, llamador.mes, llamador.agno}),
                  (QStringList{"Córvega", "Jaramán", "5", "05/06/2022", "2022"}));
    }
    // Only file 1 received the new choice.
    EXPECT_EQ(guardado(1), (QStringList{"Jaramán", "05/06/2022"}));
    // Accepting for file 2 stored what it showed again, trimmed; file 1's choice did not reach it.
    EXPECT_EQ(guardado(2), (QStringList{"Malvera", "03/02/2021"}));

    // Opened again for file 1, the stored place becomes the office too.
    Llamador llamador("Declaracion", 1);
    // With formularioLLamador unset the dialog serves "Declaracion", found here under file 1.
    frmDelegacion d;
    d.Cargar();
    // The place stored for the file is now preselected as the office.
    EXPECT_EQ(combo(d)->currentText(), "Jaramán");
    frmLugarYfecha l;
    l.Cargar("Declaracion");
    EXPECT_EQ(l.LugarMostrado(), "Jaramán");
    EXPECT_EQ(l.findChild<QDateEdit*>("fpHora")->date(), QDate(2022, 6, 5));
    EXPECT_TRUE(fake->programMessages().isEmpty());
}

TEST_F(DelegacionTest, CallersWithoutFileStoreNothingAndStartFromTodayAgain) {
    const QDate hoy = QDate::currentDate();
    const struct {
        const char* llamador;
        double expediente, comunicacion;
        const char* strProvincia; // what the caller receives
    } casos[] = {
        {"GeneraAnual", 0, 0, "Caldeña"},
        {"GeneraDeclaracion", 0, 0, ""}, // the declaration file takes no office
        {"GeneraComunicacion", 0, 500, "Caldeña"},
    };
    // Row count before any caller runs, compared after each one.
    const int filas = filasIndustrias();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.llamador);
        Llamador llamador(c.llamador, c.expediente, c.comunicacion);
        // Two passes show that the first choice is not offered on the second.
        for (int vez = 0; vez < 2; ++vez) {
            SCOPED_TRACE(vez);
            Visto visto;
            ModalDriver driver;
            // Choose Caldeña as office, open the place dialog, then accept the delegation dialog.
            driver
                .expect(ModalDriver::sequence({ModalDriver::setText("Combo2", "Caldeña"),
                                               ModalDriver::click("btnLugarYFecha"), ModalDriver::click("SSCommand1")}),
                        ModalDriver::Finish::Leave)
                .expect(elegirLugarYFecha(visto, "Granávila", QDate(2020, 3, 1)), ModalDriver::Finish::Leave);
            EXPECT_EQ(frmDelegacion::Abrir(c.llamador), QDialog::Accepted);
            EXPECT_FALSE(driver.failed()) << driver.failureText();
            // The chosen office is offered as the place; the earlier choice was not kept.
            EXPECT_EQ(visto.lugar, "Caldeña");
            EXPECT_EQ(visto.fecha, hoy);
            EXPECT_EQ((QStringList{llamador.strProvincia, llamador.ciudad, llamador.mes}),
                      (QStringList{c.strProvincia, "Granávila", "01/03/2020"}));
        }
        // Neither pass added a row, and file 1's fields stay Null.
        EXPECT_EQ(filasIndustrias(), filas);
        EXPECT_EQ(guardado(0), QStringList{"(sin fila)"});
        EXPECT_EQ(guardado(1), (QStringList{"(nulo)", "(nulo)"}));
    }
}

TEST_F(DelegacionTest, ACallerThatIsGoneIsNoLongerReached) {
    {
        Llamador llamador("Inscripcion", 1);
        // Found while it is alive, its file number read back as text.
        EXPECT_EQ(LlamadorDelegacion::Buscar("Inscripcion"), &llamador);
        EXPECT_EQ(ExpedienteDelLlamador("Inscripcion"), "1");
    }
    // Once destroyed, the name finds nothing and the file number reads "0".
    EXPECT_EQ(LlamadorDelegacion::Buscar("Inscripcion"), nullptr);
    EXPECT_EQ(ExpedienteDelLlamador("Inscripcion"), "0");

    // Nothing to read from or write to: the dialog still works, under file 0.
    frmDelegacion d;
    d.formularioLLamador = "Inscripcion";
    d.Cargar();
    d.show();
    // With no caller, nothing is preselected and accepting is refused for the office.
    EXPECT_EQ(combo(d)->currentIndex(), -1);
    clic(d, "SSCommand1");
    EXPECT_EQ(fake->programMessages(), QStringList{kSinDelegacion});
}

TEST_F(DelegacionTest, DatabaseFailuresAreReportedAndKeepTheDialogsOpen) {
    Llamador llamador("Inscripcion", 1);
    frmDelegacion d;
    d.formularioLLamador = "Inscripcion";
    d.Cargar();
    d.show();
    frmLugarYfecha l;
    l.Cargar("Inscripcion");
    l.show();
    // Dropped after both dialogs loaded, so only later storing and reading fail.
    cx->executeNative("DROP TABLE VORN_INDUSTRIAS");

    // Storing the choice fails: nothing counts as accepted.
    clic(l, "btnAceptar");
    // Exactly one message, and a non-empty one, for the failed store.
    ASSERT_EQ(fake->programMessages().size(), 1);
    EXPECT_FALSE(fake->programMessages()[0].isEmpty());
    EXPECT_TRUE(l.isVisible());
    // Neither flag is set, so the failure counts as neither accepting nor cancelling.
    EXPECT_FALSE(l.aceptar);
    EXPECT_FALSE(l.cancelar);

    // Reading the stored place fails: the place-and-date dialog does not open, the office dialog stays.
    l.close();
    ModalDriver driver; // one step, for the office dialog itself: a further dialog is a failure
    driver.expect(ModalDriver::click("btnLugarYFecha"), ModalDriver::Finish::Leave);
    // The second message is the failure to read the stored place when the place dialog would open.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake->programMessages().size() == 2; }, 5000));
    // A short pause, so a place dialog opening after the message would still reach the driver and
    // fail it.
    QTest::qWait(50);
    EXPECT_FALSE(driver.failed()) << driver.failureText();
    EXPECT_TRUE(d.isVisible());
    // The caller was not told to print.
    EXPECT_FALSE(llamador.bImprimir);
}

} // namespace
