/*
 * Drives the receipt form frmJustificantes through its toolbar, tabs, modal dialogs and its static
 * chooser Elegir. Each outcome is checked against the rows left in VORND_DECL_PROD_3B and the
 * messages the form raises. The fixture starts with three receipts: 1 and 2 are used by
 * declarations, and 3 is of campaign 2029. JustificantesFormTest adds helpers on top of
 * FormVinoTest: rellenar fills a complete new receipt, fila reads a stored row back as one string,
 * and disponibles adds unused 2030 receipts. Every question the form asks is queued with
 * expectQuestion before the step that raises it.
 */
#include "BaseFormVino.h"
#include "../../support/Usuario.h"

#include "forms/lookup/frmLookUp.h"
#include "forms/wine/frmJustificantes.h"
#include "platform/ui/FormattedLineEdit.h"
#include "platform/ui/testing/ModalDriver.h"

#include <QClipboard>
#include <QDateEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using ui::Answer;
using ui::ModalDriver;

namespace {

// The Anexo III line dialog as the chooser sees it: records every call.
class DestinoDoble : public cDestinoJustificante {
public:
    // Each override only appends a line to llamadas, so a test can compare the exact order and
    // arguments of the calls the chooser makes.
    void limpiarDatosJustificante() override { llamadas << "limpiar"; }
    // Compares the trimmed NIF with declarante; with the default value, receipt 5 of disponibles
    // matches and the chooser takes its declarant path.
    bool esDeclarante(const QString& nif) const override { return nif.trimmed() == declarante; }
    void setPropietarios(const QString& nif, const QString& nombre) override {
        llamadas << "propietarios " + nif + " " + nombre;
    }
    void setJustificante(int32_t id, int32_t referencia) override {
        llamadas << QStringLiteral("justificante %1 %2").arg(id).arg(referencia);
    }
    void setProvincia(int32_t codigo, const QString& nombre) override {
        llamadas << QStringLiteral("provincia %1 ").arg(codigo) + nombre;
    }
    // QString::number gives the shortest form, so 66.5 is recorded as "rendimiento 66.5" and 50 as
    // "rendimiento 50".
    void setRendimiento(double r) override { llamadas << "rendimiento " + QString::number(r); }
    void setDenominacionComunitaria(int32_t codigo) override { llamadas << QStringLiteral("denominacion %1").arg(codigo); }
    void actualizarDatosCuadroB() override { llamadas << "actualizar"; }

    // Equal to the NIF stored on receipt 5 by disponibles, which is what makes that receipt the
    // declarant's own.
    QString declarante = "12345678Z";
    // Calls in the order they were received; stays empty when nothing was handed over.
    QStringList llamadas;
};

// Fixture for frmJustificantes, with helpers to accept a campaign, fill a complete receipt, read a
// stored row and add available receipts.
class JustificantesFormTest : public FormVinoTest {
protected:
    void TearDown() override {
        // Deletes the shared look-up form when frmLookUp::Cargado() reports one, so the next test
        // does not start with it still loaded.
        if (frmLookUp::Cargado()) delete &frmLookUp::Compartido();
        FormVinoTest::TearDown();
    }

    // The form's tab widget; the tests use index 0 for the list and index 1 for the detail.
    static QTabWidget* pestanas(QWidget* f) { return f->findChild<QTabWidget*>("vsIndexTab1"); }

    // Types a campaign and accepts it, answering the question.
    void campana(frmJustificantes& f, const QString& anio, Answer respuesta = Answer::Yes) {
        // The question is queued before the year is typed, because typing and accepting the year
        // is the step that asks it; answering No leaves the other fields locked.
        fake->expectQuestion("Se va a proceder a cargar los Tipos de Viñedos correspondientes a la campaña " + anio,
                             respuesta);
        teclearAgno(f.cboNU_CAMP, anio);
    }

    // A complete new receipt of campaign 2030 on the detail tab, not yet saved.
    void rellenar(frmJustificantes& f, const QString& referencia) {
        // Starts a new entry; if one is already pending the form first offers to save it, so
        // callers queue that question when needed.
        herramienta(&f, "ID_InsertarNuevo");
        escribir(f.NU_REFERENCIA, referencia);
        // The campaign goes first because the fields below stay disabled until it is accepted.
        campana(f, "2030");
        escribir(f.TX_LUGAR, "Malvera");
        elegir(f.cboProveedor, "Viticultores Unidos");
        elegir(f.cboNaturaleza, "Mosto de uva");
        escribir(f.NU_CANTIDAD, "120,5");
        elegir(f.CD_PROVINCIA, "Almérida");
        elegir(f.cboTipoVinedo, "Viñedo IGP");
        escribir(f.NU_RENDIMIENTO, "75,5");
        escribir(f.NU_DOCUMENTO, "33");
        // Set directly, since a new entry's date box starts at today's date.
        f.FH_FIRMA->setDate(QDate(2030, 11, 5));
    }

    // Joins the columns of the row with this key with '|', in SELECT order, so one comparison
    // checks every field. Example: after the first save, fila(4) gives
    // "2030|7001|B12345674|2|120,5|6|922|75,5|05/11/2030|Malvera|33". With no such row it returns
    // an empty string.
    QString fila(int id) {
        const db::Recordset r = cx->query(
            "SELECT NU_CAMP, NU_REFERENCIA, TX_CIFNIF, ID_CODPROD, NU_CANTIDAD, CD_PROVINCIA, ID_TIPO_PRODUCTO, "
            "NU_RENDIMIENTO, FH_FIRMA, TX_LUGAR, NU_DOCUMENTO FROM VORND_DECL_PROD_3B WHERE ID_SECREFERENCIA = " +
            QString::number(id));
        if (r.RecordCount() == 0) return {};
        QStringList v;
        for (int c = 0; c < r.fieldCount(); ++c) v << r.at(0, c).str();
        return v.join('|');
    }

    // Receipts 4 (supplier B12345674), 5 (the declarant of declaration 1) and 6, available in 2030.
    void disponibles() {
        // Receipt 6 is later passed to the chooser as excluded, and receipt 5 carries the
        // declarant's NIF, so each of the three drives a different branch.
        sql("INSERT INTO VORND_DECL_PROD_3B VALUES (4, 2030, 5004, 'B12345674', 2, '40', 38, 921, 66.5, "
            "'2030-10-04 00:00:00', 'Malvera', 1);"
            "INSERT INTO VORND_DECL_PROD_3B VALUES (5, 2030, 5005, '12345678Z', 1, '30', 6, 922, 50, "
            "'2030-10-05 00:00:00', 'Llano', 2);"
            "INSERT INTO VORND_DECL_PROD_3B VALUES (6, 2030, 5006, 'B12345674', 1, '20', 38, 921, 40, "
            "'2030-10-06 00:00:00', 'Malvera', 3);");
    }
};

TEST_F(JustificantesFormTest, NewReceiptRoundTripAndEditKeepsStoredDate) {
    frmJustificantes f;
    f.show();
    EXPECT_EQ(f.windowTitle(), "Justificantes de Compra-Venta (Anexo IV)");
    // Every receipt, once per line that uses it.
    EXPECT_EQ(claves(f.ListaEntradas(), "nu_referencia"), (QStringList{"5001", "5001", "5002", "5003"}));

    herramienta(&f, "ID_InsertarNuevo");
    // The campaign comes first; the other fields open once it is accepted.
    EXPECT_TRUE(f.cboNU_CAMP->isEnabled());
    EXPECT_FALSE(f.TX_LUGAR->isEnabled());
    EXPECT_FALSE(f.NU_REFERENCIA->isReadOnly());
    // A new entry starts dated today.
    EXPECT_EQ(f.FH_FIRMA->date(), QDate::currentDate());
    campana(f, "2030", Answer::No);
    EXPECT_FALSE(f.TX_LUGAR->isEnabled());
    // 2029 has no vineyard types, so the year is refused with a message and the fields stay
    // locked.
    campana(f, "2029");
    EXPECT_EQ(mensajes(), QStringList{"No hay Tipos de Viñedos correspondientes a la campaña 2029. Introduzca otro año "
                                      "de campaña."});
    EXPECT_FALSE(f.TX_LUGAR->isEnabled());
    fake->clearRecords();
    // A year containing a letter gets its own message and still unlocks nothing.
    campana(f, "20a0");
    EXPECT_EQ(mensajes(), QStringList{"El valor intrucido no es válido. Debe introducir año de campaña."});
    EXPECT_FALSE(f.TX_LUGAR->isEnabled());
    fake->clearRecords();
    // rellenar starts another new entry while this one is pending, so the form offers to save it;
    // No discards it.
    fake->expectQuestion("¿Desea guardar los cambios?", Answer::No);

    rellenar(f, "7001");
    EXPECT_FALSE(f.cboNU_CAMP->isEnabled());
    EXPECT_EQ(f.TX_CIFNIF_PROVEEDOR->text(), "B12345674");
    // The vineyard types of 2030 only, after the empty entry.
    EXPECT_EQ(f.cboTipoVinedo->count(), 4);
    herramienta(&f, "ID_Guardar");
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    // The new receipt takes key 4, the next one after the three stored receipts. The combos are
    // stored as codes, not as their shown texts, and the date reads back as 05/11/2030.
    EXPECT_EQ(fila(4), "2030|7001|B12345674|2|120,5|6|922|75,5|05/11/2030|Malvera|33");
    // After the save the form returns to the list tab with the new receipt selected, and Guardar
    // is disabled again.
    EXPECT_EQ(pestanas(&f)->currentIndex(), 0);
    EXPECT_EQ(f.ListaEntradas()->value(f.ListaEntradas()->currentRow(), "nu_referencia").str(), "7001");
    EXPECT_FALSE(habilitada(&f, "ID_Guardar"));

    // Shown again: every field as stored, the reference and campaign locked.
    pestanas(&f)->setCurrentIndex(1);
    EXPECT_EQ(f.NU_REFERENCIA->text(), "7001");
    EXPECT_TRUE(f.NU_REFERENCIA->isReadOnly());
    EXPECT_FALSE(f.cboNU_CAMP->isEnabled());
    EXPECT_EQ(f.cboNU_CAMP->currentText(), "2030");
    EXPECT_EQ(f.FH_FIRMA->date(), QDate(2030, 11, 5));
    EXPECT_EQ(f.cboProveedor->currentText(), "Viticultores Unidos");
    EXPECT_EQ(f.cboNaturaleza->currentText(), "Mosto de uva");
    EXPECT_EQ(f.CD_PROVINCIA->currentText(), "Almérida");
    EXPECT_EQ(f.cboTipoVinedo->currentText(), "Viñedo IGP");
    EXPECT_EQ(f.NU_CANTIDAD->text(), "120,5");
    EXPECT_EQ(f.NU_RENDIMIENTO->text(), "75,5");
    EXPECT_EQ(f.NU_DOCUMENTO->text(), "33");
    // A new receipt is on no declaration, so the declaration box stays empty.
    EXPECT_TRUE(f.ID_SECPRODUCCION->text().isEmpty());
    EXPECT_FALSE(habilitada(&f, "ID_Guardar"));

    // Receipt 1: an edit keeps the stored date of signature; the buyer block shows its declaration.
    pestanas(&f)->setCurrentIndex(0);
    irA(f.ListaEntradas(), "id_secreferencia", "1");
    pestanas(&f)->setCurrentIndex(1);
    EXPECT_EQ(f.FH_FIRMA->date(), QDate(2030, 10, 1));
    // Receipt 1 is on declaration 1, whose declarant fills the buyer block read-only.
    EXPECT_EQ(f.ID_SECPRODUCCION->text(), "1");
    EXPECT_EQ(f.TX_CIFNIF_COMPRADOR->text(), "12345678Z");
    EXPECT_EQ(f.TX_COMPRADOR->text(), "Bodegas Ribera SA");
    EXPECT_TRUE(f.TX_COMPRADOR->isReadOnly());
    escribir(f.TX_LUGAR, "Caldeña");
    herramienta(&f, "ID_Guardar");
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    // Only TX_LUGAR was changed; every other column, the signature date included, is written back
    // as it was stored.
    EXPECT_EQ(fila(1), "2030|5001|B12345674|1|100,5|38|921|80,5|01/10/2030|Caldeña|7");
}

TEST_F(JustificantesFormTest, AReceiptStoredWithoutDateOpensAndIsSavedOnlyWithOne) {
    // Clears the stored date of receipt 1 before the form loads it.
    sql("UPDATE VORND_DECL_PROD_3B SET FH_FIRMA = NULL WHERE ID_SECREFERENCIA = 1");
    frmJustificantes f;
    f.show();
    irA(f.ListaEntradas(), "id_secreferencia", "1");
    pestanas(&f)->setCurrentIndex(1);
    // Opening a receipt with no date raises no message; only saving it does.
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    EXPECT_EQ(f.NU_REFERENCIA->text(), "5001");
    escribir(f.TX_LUGAR, "Caldeña");
    herramienta(&f, "ID_Guardar");
    EXPECT_EQ(mensajes(), QStringList{"Debe introducir Fecha de firma del justificante.\r\n"});
    EXPECT_TRUE(habilitada(&f, "ID_Guardar")) << "the edit stays pending";
    fake->clearRecords();
    f.FH_FIRMA->setDate(QDate(2030, 10, 7));
    herramienta(&f, "ID_Guardar");
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    // Both the new place and the date just set are stored.
    EXPECT_EQ(fila(1), "2030|5001|B12345674|1|100,5|38|921|80,5|07/10/2030|Caldeña|7");
}

// The quantity is kept as text: as read, without the grouping the box shows once left.
TEST_F(JustificantesFormTest, TypedQuantitiesAreStoredAsReadAndPastedLettersAreRefused) {
    frmJustificantes f;
    f.show();
    // Saved receipt 7003, which each case below edits by changing only its quantity.
    rellenar(f, "7003");
    herramienta(&f, "ID_Guardar");
    ASSERT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    const QString cantidad = "SELECT NU_CANTIDAD FROM VORND_DECL_PROD_3B WHERE NU_REFERENCIA = 7003";
    // teclas is what is typed, visto is what the box shows after it is left, and guardado is the
    // text stored.
    const struct {
        const char* teclas;
        QString visto;
        QString guardado;
    } casos[] = {
        {"12.500,75", "12.500,75", "12500,75"},
        {"30,25", "30,25", "30,25"},
        {"1.250,5", "1.250,5", "1250,5"},
        {"1250,5", "1.250,5", "1250,5"},
        {"1,5", "1,5", "1,5"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.teclas);
        fake->clearRecords();
        // Returns to the detail tab as a user click would, since each save switches the form back
        // to the list.
        usuario::PulsarPestana(pestanas(&f), 1);
        teclear(f.NU_CANTIDAD, QString::fromUtf8(c.teclas));
        // Example: "1250,5" is shown as "1.250,5" once the box is left, yet stored as "1250,5"
        // without the point.
        EXPECT_EQ(f.NU_CANTIDAD->text(), c.visto);
        herramienta(&f, "ID_Guardar");
        EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
        EXPECT_EQ(valor(cantidad).str(), c.guardado);
    }

    // "12.5" is no Spanish amount: named on leaving and at saving, and nothing changes.
    fake->clearRecords();
    usuario::PulsarPestana(pestanas(&f), 1);
    teclear(f.NU_CANTIDAD, "12.5");
    herramienta(&f, "ID_Guardar");
    const QString ilegible = "El campo \"Cantidad\" no contiene un número válido: \"12.5\". Escriba un número como "
                             "1.234,56, con el punto para los miles y la coma para los decimales (hasta 10 cifras "
                             "enteras y 2 decimales).";
    EXPECT_EQ(mensajes(), (QStringList{ilegible, ilegible}));
    // 1,5 is the value stored by the last case of the loop.
    EXPECT_EQ(valor(cantidad).str(), "1,5");
    EXPECT_TRUE(habilitada(&f, "ID_Guardar"));

    // A pasted document number with letters is refused whole, never filtered to its digits.
    fake->clearRecords();
    // A valid quantity first, so the final save can succeed once the pastes have been refused.
    teclear(f.NU_CANTIDAD, "2,5");
    // Each paste replaces the whole selection with Ctrl+V, the way a user pastes; the box must
    // keep the 33 that rellenar typed.
    for (const char* pegado : {"FAC-0815", "JV-2025/001"}) {
        f.NU_DOCUMENTO->setFocus();
        f.NU_DOCUMENTO->selectAll();
        QApplication::clipboard()->setText(pegado);
        QTest::keyClick(f.NU_DOCUMENTO, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(f.NU_DOCUMENTO->text(), "33") << pegado;
    }
    // Each refused paste gives one message naming its own text and the 9-digit limit.
    EXPECT_EQ(mensajes(), (QStringList{
                              "El campo \"Nº del Documento\" no admite \"FAC-0815\". Escriba solo cifras, como "
                              "12345 (hasta 9).",
                              "El campo \"Nº del Documento\" no admite \"JV-2025/001\". Escriba solo cifras, como "
                              "12345 (hasta 9).",
                          }));
    herramienta(&f, "ID_Guardar");
    // The save stores the document number from rellenar and the quantity typed above.
    EXPECT_EQ(valor("SELECT NU_DOCUMENTO FROM VORND_DECL_PROD_3B WHERE NU_REFERENCIA = 7003").toInt32(), 33);
    EXPECT_EQ(valor(cantidad).str(), "2,5");
}

TEST_F(JustificantesFormTest, KeyIsTakenWhenSavingSoAnotherCopyIsNeverOverwritten) {
    frmJustificantes f;
    f.show();
    // The entry is filled while only three receipts exist, so at this point key 4 is the next free
    // one.
    rellenar(f, "7010");
    // Meanwhile another copy of the program stores receipt 4.
    sql("INSERT INTO VORND_DECL_PROD_3B VALUES (4, 2030, 7011, 'O''Neill', 1, '1', 38, 921, 10, "
        "'2030-10-04 00:00:00', 'Malvera', 1)");
    // The save takes its key only now: it finds 4 taken and uses 5, and the other copy's row keeps
    // its reference 7011.
    herramienta(&f, "ID_Guardar");
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    EXPECT_EQ(valor("SELECT NU_REFERENCIA FROM VORND_DECL_PROD_3B WHERE ID_SECREFERENCIA = 4").toInt32(), 7011);
    EXPECT_EQ(valor("SELECT NU_REFERENCIA FROM VORND_DECL_PROD_3B WHERE ID_SECREFERENCIA = 5").toInt32(), 7010);
}

TEST_F(JustificantesFormTest, AFailingSaveNamesTheSaveAndTheStep) {
    frmJustificantes f;
    f.show();
    rellenar(f, "7010");
    // The trigger aborts every insert into the table, so the save fails in the database rather
    // than in the form's own checks.
    sql("CREATE TRIGGER falla BEFORE INSERT ON VORND_DECL_PROD_3B BEGIN SELECT RAISE(ABORT, 'disco lleno'); END;");
    herramienta(&f, "ID_Guardar");
    ASSERT_EQ(mensajes().size(), 1);
    // The message chains the outer save and the receipt step, each with its procedure name, before
    // the database's own text.
    EXPECT_TRUE(mensajes()[0].startsWith("Error al guardar registros. Procedimento: guardarDatos\n"
                                         "Error al grabar datos de justificantes. Procedimento: guardarDatosjustificantes\n"))
        << mensajes()[0].toStdString();
    // Nothing was written.
    EXPECT_EQ(contar("VORND_DECL_PROD_3B"), 3);
    EXPECT_TRUE(habilitada(&f, "ID_Guardar")) << "the entry stays pending";
    sql("DROP TRIGGER falla");
}

TEST_F(JustificantesFormTest, ReferenceIsUniqueAcrossCampaignsAndAboveZero) {
    frmJustificantes f;
    f.show();
    // Each reference paired with the single message its save must give.
    const struct {
        const char* referencia;
        const char* mensaje;
    } casos[] = {
        // 5003 belongs to a receipt of 2029.
        {"5003", "El Nº Referencia introducido pertenece a otro justificante.\r\n"},
        {"0", "Debe introducir el Nº de Referencia del justificante.\r\n"},
        {"000", "Debe introducir el Nº de Referencia del justificante.\r\n"},
        {"", "El campo NºReferencia debe estar relleno. Debe introducir NºReferencia. \r\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.referencia);
        fake->clearRecords();
        // From the second case on, the previous case's entry is still pending and the new entry
        // offers to save it; No discards it.
        if (habilitada(&f, "ID_Guardar")) fake->expectQuestion("¿Desea guardar los cambios?", Answer::No);
        rellenar(f, c.referencia);
        herramienta(&f, "ID_Guardar");
        EXPECT_EQ(mensajes(), QStringList{c.mensaje});
        EXPECT_EQ(contar("VORND_DECL_PROD_3B"), 3);
        EXPECT_TRUE(habilitada(&f, "ID_Guardar")) << "the entry stays pending";
        // The refused reference stays in the box to be corrected.
        EXPECT_EQ(f.NU_REFERENCIA->text(), c.referencia);
    }
    // Only digits can be typed.
    f.NU_REFERENCIA->clear();
    // Example: typing "-1a2" leaves "12".
    QTest::keyClicks(f.NU_REFERENCIA, "-1a2");
    EXPECT_EQ(f.NU_REFERENCIA->text(), "12");

    // A stored receipt keeps its number and is not looked up again.
    fake->clearRecords();
    // Moving to receipt 2 leaves the pending new entry, so the form asks about it first.
    fake->expectQuestion("¿Desea guardar los cambios?", Answer::No);
    pestanas(&f)->setCurrentIndex(0);
    irA(f.ListaEntradas(), "id_secreferencia", "2");
    pestanas(&f)->setCurrentIndex(1);
    escribir(f.NU_CANTIDAD, "11");
    herramienta(&f, "ID_Guardar");
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    // The quantity 11 is stored as typed, with no decimal part added.
    EXPECT_EQ(valor("SELECT NU_CANTIDAD FROM VORND_DECL_PROD_3B WHERE ID_SECREFERENCIA = 2").str(), "11");
}

TEST_F(JustificantesFormTest, SaveRefusesEachMissingFieldWithItsMessage) {
    frmJustificantes f;
    f.show();
    // nombre labels the case, quitar undoes one field of a complete entry, and mensaje is the only
    // message expected.
    const struct {
        const char* nombre;
        std::function<void(frmJustificantes&)> quitar;
        QString mensaje;
    } casos[] = {
        {"proveedor", [](frmJustificantes& j) { elegir(j.cboProveedor, ""); },
         "Los datos del proveedor deben estar rellenos. Debe introducir el Cif/Nif del Proveedor y su nombre.\r\n"},
        {"naturaleza", [](frmJustificantes& j) { elegir(j.cboNaturaleza, ""); },
         "Debe introducir Naturaleza del justificante.\r\n"},
        {"cantidad", [](frmJustificantes& j) { escribir(j.NU_CANTIDAD, ""); },
         "Debe introducir Cantidad para el justificante.\r\n"},
        {"provincia", [](frmJustificantes& j) { elegir(j.CD_PROVINCIA, ""); },
         "Debe introducir la Provincia donde se ha obtenido el justificante\r\n"},
        {"viñedo", [](frmJustificantes& j) { elegir(j.cboTipoVinedo, ""); }, "Debe introducir Tipo de Viñedo.\r\n"},
        {"rendimiento", [](frmJustificantes& j) { escribir(j.NU_RENDIMIENTO, "0"); },
         "Debe introducir Rendimiento del justificante.\r\n"},
        {"lugar", [](frmJustificantes& j) { escribir(j.TX_LUGAR, "   "); }, "Debe introducir Lugar.\r\n"},
        {"rendimiento ilegible", [](frmJustificantes& j) { escribir(j.NU_RENDIMIENTO, ","); },
         "El campo \"Rendimiento\" no contiene un número válido: \",\". Escriba un número como 1.234,56, con el punto "
         "para los miles y la coma para los decimales (hasta 7 cifras enteras y 2 decimales)."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        fake->clearRecords();
        if (habilitada(&f, "ID_Guardar")) fake->expectQuestion("¿Desea guardar los cambios?", Answer::No);
        rellenar(f, "7002");
        // Exactly one field is undone per case, so each message stands alone; a rendimiento of 0
        // and a place of blanks both count as missing.
        c.quitar(f);
        herramienta(&f, "ID_Guardar");
        EXPECT_EQ(mensajes(), QStringList{c.mensaje});
        // No case stores a row.
        EXPECT_EQ(contar("VORND_DECL_PROD_3B"), 3);
    }

    // A campaign never accepted leaves every field it unlocks empty: all faults, in order.
    fake->clearRecords();
    fake->expectQuestion("¿Desea guardar los cambios?", Answer::No);
    herramienta(&f, "ID_InsertarNuevo");
    escribir(f.NU_REFERENCIA, "7003");
    herramienta(&f, "ID_Guardar");
    // All the faults arrive joined in a single message, with the campaign first.
    EXPECT_EQ(mensajes(), QStringList{"Debe introducir el año de campaña.\r\n"
                                      "Los datos del proveedor deben estar rellenos. Debe introducir el Cif/Nif del "
                                      "Proveedor y su nombre.\r\n"
                                      "Debe introducir Naturaleza del justificante.\r\n"
                                      "Debe introducir la Provincia donde se ha obtenido el justificante\r\n"
                                      "Debe introducir Tipo de Viñedo.\r\n"
                                      "Debe introducir Rendimiento del justificante.\r\n"
                                      "Debe introducir Lugar.\r\n"});
    // A campaign typed but never accepted must still be a number.
    fake->clearRecords();
    f.cboNU_CAMP->setEditText("20a0");
    herramienta(&f, "ID_Guardar");
    // The unreadable year stops the save before any other field is reported.
    EXPECT_EQ(mensajes(), QStringList{"El valor intrucido no es válido. Debe introducir año de campaña."});
    EXPECT_EQ(contar("VORND_DECL_PROD_3B"), 3);
    // Closing with the entry still pending asks to save; No lets the form close.
    fake->expectQuestion("¿Desea guardar los cambios?", Answer::No);
    f.close();
}

TEST_F(JustificantesFormTest, NewEntryStopsWhenTheOfferedSaveFails) {
    frmJustificantes f;
    f.show();
    rellenar(f, "7004");
    // Clearing the place makes the offered save fail.
    escribir(f.TX_LUGAR, "");
    fake->expectQuestion("¿Desea guardar los cambios?", Answer::Yes);
    // Starting a new entry while this one is pending offers to save it; Yes runs that save.
    herramienta(&f, "ID_InsertarNuevo");
    EXPECT_EQ(mensajes(), QStringList{"Debe introducir Lugar.\r\n"});
    // The typed entry is still there, pending, as a new receipt.
    EXPECT_EQ(f.NU_REFERENCIA->text(), "7004");
    EXPECT_EQ(f.cboProveedor->currentText(), "Viticultores Unidos");
    EXPECT_TRUE(f.Nuevo());
    EXPECT_TRUE(habilitada(&f, "ID_Guardar"));
    EXPECT_EQ(contar("VORND_DECL_PROD_3B"), 3);

    // Once it can be saved the offered save stores it and the new entry starts empty.
    escribir(f.TX_LUGAR, "Llano");
    fake->expectQuestion("¿Desea guardar los cambios?", Answer::Yes);
    herramienta(&f, "ID_InsertarNuevo");
    // The offered save inserted the fourth row before the empty new entry began.
    EXPECT_EQ(contar("VORND_DECL_PROD_3B"), 4);
    EXPECT_TRUE(f.NU_REFERENCIA->text().isEmpty());
    EXPECT_FALSE(habilitada(&f, "ID_Guardar"));
}

TEST_F(JustificantesFormTest, UsedReceiptIsNotDeletedWhateverTheDetailShows) {
    frmJustificantes f;
    f.show();
    // Receipt 3 is on no declaration, so the detail's declaration box is empty before the search.
    irA(f.ListaEntradas(), "id_secreferencia", "3");
    EXPECT_TRUE(f.ID_SECPRODUCCION->text().isEmpty());

    // A search moves the list onto receipt 5001, which declaration 1 uses.
    ModalDriver driver;
    driver.expect(
        [](QWidget* d) {
            ModalDriver::find<QComboBox>(d, "cmbBusqueda")->setEditText("5001");
            ModalDriver::find<QRadioButton>(d, "ssoCriterio2")->setChecked(true);
            ModalDriver::find<QRadioButton>(d, "ssoArriba")->setChecked(true);
            ModalDriver::find<QPushButton>(d, "sscBuscar")->click();
        },
        ModalDriver::Finish::Reject);
    herramienta(&f, "ID_Buscar");
    ASSERT_FALSE(driver.failed()) << driver.failureText();
    EXPECT_EQ(f.ListaEntradas()->value(f.ListaEntradas()->currentRow(), "nu_referencia").str(), "5001");
    fake->expectQuestion("¿Está seguro que quiere eliminar la entrada?", Answer::Yes);
    herramienta(&f, "ID_Borrar");
    // The refusal names the declaration and its declarant.
    EXPECT_EQ(mensajes(), QStringList{"La Justificante con Nº Referencia 5001 no se puede eliminar. Está vinculado a la "
                                      "Declaración de Producción 1 del Productor 12345678Z."});
    EXPECT_EQ(contar("VORND_DECL_PROD_3B WHERE ID_SECREFERENCIA = 1"), 1);

    // Another copy links receipt 3 after this list was loaded: the database decides.
    fake->clearRecords();
    irA(f.ListaEntradas(), "id_secreferencia", "3");
    // A declaration line is inserted after the list was loaded; the refusal below shows that it
    // links receipt 3 to declaration 2.
    sql("INSERT INTO VORND_DECL_PROD_3A_DETALLE VALUES (99, 2, 915, 99, 1, 1, 1, 1, 12, 0.25, 921, 'Pagos', "
        "'O''Neill', 3, '38')");
    fake->expectQuestion("¿Está seguro que quiere eliminar la entrada?", Answer::Yes);
    herramienta(&f, "ID_Borrar");
    EXPECT_EQ(mensajes(), QStringList{"La Justificante con Nº Referencia 5003 no se puede eliminar. Está vinculado a la "
                                      "Declaración de Producción 2 del Productor X1234567L."});

    // Unlinked again, it goes.
    fake->clearRecords();
    // Removes that line again, selecting it by its rowid.
    sql("DELETE FROM VORND_DECL_PROD_3A_DETALLE WHERE ROWID = 99");
    fake->expectQuestion("¿Está seguro que quiere eliminar la entrada?", Answer::Yes);
    herramienta(&f, "ID_Borrar");
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    EXPECT_EQ(contar("VORND_DECL_PROD_3B WHERE ID_SECREFERENCIA = 3"), 0);
    // After the delete the list is reloaded without 5003.
    EXPECT_EQ(claves(f.ListaEntradas(), "nu_referencia"), (QStringList{"5001", "5001", "5002"}));
}

TEST_F(JustificantesFormTest, SearchDialogFilterReloadsTheList) {
    frmJustificantes f;
    f.show();
    // Opens the search dialog, sets the year and the filter option, applies them with SSCommand2,
    // rejects the dialog, and returns the references of the reloaded list.
    const auto filtrar = [&](const QString& anio, const char* opcion) {
        ModalDriver driver;
        driver.expect(
            [&](QWidget* d) {
                ModalDriver::find<QLineEdit>(d, "NU_CAMP")->setText(anio);
                ModalDriver::find<QRadioButton>(d, opcion)->setChecked(true);
                ModalDriver::find<QPushButton>(d, "SSCommand2")->click();
            },
            ModalDriver::Finish::Reject);
        herramienta(&f, "ID_Buscar");
        EXPECT_FALSE(driver.failed()) << driver.failureText();
        return claves(f.ListaEntradas(), "nu_referencia");
    };
    // OpTodos with 2029 lists only that campaign's receipt and makes 2029 the form's campaign.
    EXPECT_EQ(filtrar("2029", "OpTodos"), QStringList{"5003"});
    EXPECT_EQ(f.getCampana(), 2029);
    EXPECT_EQ(f.NU_REFERENCIA->text(), "5003") << "the detail follows the reloaded list";
    // OpUtil with no year lists the used receipts of every campaign, with 5001 once per
    // declaration line.
    EXPECT_EQ(filtrar("", "OpUtil"), (QStringList{"5001", "5001", "5002"}));
    // Every 2030 receipt is used, so OpDisp leaves the list empty and the detail box is hidden.
    EXPECT_EQ(filtrar("2030", "OpDisp"), QStringList{});
    EXPECT_TRUE(f.findChild<QGroupBox*>("frame1")->isHidden());
    // The search stays at hand to widen the filter again.
    EXPECT_EQ(filtrar("", "OpTodos").size(), 4);
    EXPECT_FALSE(f.findChild<QGroupBox*>("frame1")->isHidden());
}

TEST_F(JustificantesFormTest, PrintingNeedsAReceiptThatADeclarationUses) {
    frmJustificantes f;
    f.show();
    // Printing starts enabled because the list has receipts.
    EXPECT_TRUE(habilitada(&f, "ID_Imprimir"));
    irA(f.ListaEntradas(), "id_secreferencia", "3");
    // Receipt 3 is on no declaration, so printing only shows a message.
    herramienta(&f, "ID_Imprimir");
    EXPECT_EQ(mensajes(), QStringList{"Este justificante no tiene declaración asociada."});
    fake->clearRecords();
    irA(f.ListaEntradas(), "id_secreferencia", "2");
    const auto vistos = imprimir(&f, 1);
    ASSERT_EQ(vistos.size(), 1u);
    EXPECT_EQ(vistos[0].second, 1) << "one receipt, one page";
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();

    // The tools follow the receipt on screen, whichever tab shows it, and are off with an empty list.
    pestanas(&f)->setCurrentIndex(1);
    EXPECT_TRUE(habilitada(&f, "ID_Imprimir"));
    EXPECT_TRUE(habilitada(&f, "ID_Borrar"));
    pestanas(&f)->setCurrentIndex(0);
    EXPECT_TRUE(habilitada(&f, "ID_Imprimir"));

    // Empties both tables, so a freshly built form opens on an empty list.
    sql("DELETE FROM VORND_DECL_PROD_3A_DETALLE; DELETE FROM VORND_DECL_PROD_3B");
    frmJustificantes vacio;
    vacio.show();
    EXPECT_TRUE(vacio.findChild<QGroupBox*>("frame1")->isHidden());
    for (const char* t : {"ID_Borrar", "ID_Buscar", "ID_Imprimir", "ID_Guardar"}) EXPECT_FALSE(habilitada(&vacio, t)) << t;
    for (const char* t : {"ID_InsertarNuevo", "ID_Salir"}) EXPECT_TRUE(habilitada(&vacio, t)) << t;
}

TEST_F(JustificantesFormTest, SupplierLookUpSelectsBySupplierNIF) {
    // A second supplier with the same name as B12345674.
    sql("INSERT INTO VORND_DECL_EXIST_PROPIETARIOS VALUES ('C11111111', 'Viticultores Unidos', '', '', '', '', '', "
        "'', '', '', '', '', 38, 1, 38001, '', '1', 0, 0, 1)");
    frmJustificantes f;
    f.show();
    // rellenar chooses the supplier by name, a name that two suppliers now share.
    rellenar(f, "7005");
    ModalDriver driver;
    // Picks the row of C11111111 in the look-up grid, hands the grid to SetDatos, and ends with
    // Finish::Leave instead of rejecting.
    driver.expect(
        [](QWidget* d) {
            auto* g = ModalDriver::find<ui::ListGrid>(d, "grdLook");
            for (int r = 0; r < g->rowCount(); ++r)
                if (g->value(r, "CIFNIF").str() == "C11111111") g->setCurrentRow(r);
            static_cast<frmLookUp*>(d)->SetDatos(g);
        },
        ModalDriver::Finish::Leave);
    f.btnBuscarProveedor->click();
    ASSERT_FALSE(driver.failed()) << driver.failureText();
    EXPECT_EQ(f.TX_CIFNIF_PROVEEDOR->text(), "C11111111");
    // The combo's data, not its shown name, tells the two suppliers apart, and that NIF is what
    // gets stored.
    EXPECT_EQ(f.cboProveedor->currentData().toString(), "C11111111");
    herramienta(&f, "ID_Guardar");
    EXPECT_EQ(valor("SELECT TX_CIFNIF FROM VORND_DECL_PROD_3B WHERE NU_REFERENCIA = 7005").str(), "C11111111");
}

TEST_F(JustificantesFormTest, ChoosingListsTheCampaignsAvailableReceiptsAndHandsOneOver) {
    disponibles();
    // For each receipt id, the calls the chooser must make on the destination, in order.
    const struct {
        const char* id;
        QStringList llamadas;
    } casos[] = {
        {"4",
         {"limpiar", "justificante 4 5004", "provincia 38 Malvera", "rendimiento 66.5", "denominacion 2",
          "propietarios B12345674 Viticultores Unidos", "actualizar"}},
        // The declarant's own supply: the receipt itself is not attached.
        {"5", {"limpiar", "propietarios 12345678Z DECLARANTE", "provincia 6 Almérida", "rendimiento 50", "actualizar"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.id);
        DestinoDoble destino;
        QStringList lista;
        QString titulo;
        // Both flags start true, so the checks below fail unless the callback ran and found the
        // tools and the detail turned off.
        bool herramientas = true, detalle = true;
        ModalDriver driver;
        driver.expect(
            [&](QWidget* d) {
                auto* f = static_cast<frmJustificantes*>(d);
                titulo = f->windowTitle();
                lista = claves(f->ListaEntradas(), "id_secreferencia");
                herramientas = false;
                // herramientas ends true if any action that is a direct child of the form is
                // enabled.
                for (QAction* a : f->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
                    herramientas = herramientas || a->isEnabled();
                detalle = f->findChild<QGroupBox*>("frame1")->isEnabled();
                // Selects the receipt and double-clicks its row, which is what hands it over.
                irA(f->ListaEntradas(), "id_secreferencia", c.id);
                emit f->ListaEntradas()->doubleClicked(f->ListaEntradas()->currentIndex());
            },
            ModalDriver::Finish::Leave);
        // Receipt 6 is already on the calling declaration; 1 and 2 are used, 3 is of 2029.
        const ElegirJustificante elegir = &frmJustificantes::Elegir;
        elegir(destino, 2030, {6}, nullptr);
        ASSERT_FALSE(driver.failed()) << driver.failureText();
        EXPECT_EQ(titulo, "Justificantes de Compra - Venta Disponibles");
        EXPECT_EQ(lista, (QStringList{"4", "5"}));
        EXPECT_FALSE(herramientas);
        EXPECT_FALSE(detalle);
        // In case 5 the NIF equals destino.declarante, so the owners come as DECLARANTE and
        // neither the receipt nor a denomination is set.
        EXPECT_EQ(destino.llamadas, c.llamadas);
    }

    // Closed without a double click, nothing is handed over.
    DestinoDoble destino;
    ModalDriver driver;
    // An empty callback with Reject closes the chooser without making a choice.
    driver.expect({}, ModalDriver::Finish::Reject);
    frmJustificantes::Elegir(destino, 2030, {}, nullptr);
    ASSERT_FALSE(driver.failed()) << driver.failureText();
    EXPECT_TRUE(destino.llamadas.isEmpty());
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
}

// A receipt deleted by another copy while listed here: clicking its row shows no receipt, so no
// save can follow with an empty key under the previous receipt's values.
TEST_F(JustificantesFormTest, AReceiptDeletedElsewhereLeavesNoReceiptOnScreen) {
    frmJustificantes f;
    f.show();
    ui::ListGrid* lista = f.ListaEntradas();
    // Shows receipt 3 first so that its values fill the detail.
    usuario::PulsarFila(lista, usuario::PosicionDe(lista, "id_secreferencia", "3"));
    ASSERT_EQ(f.NU_REFERENCIA->text(), "5003");
    // The receipt is deleted without the form knowing, so the list still has its row.
    sql("DELETE FROM VORND_DECL_PROD_3B WHERE ID_SECREFERENCIA = 2");
    // Rows 1 and 3 as stored, kept to prove below that nothing was written over them.
    const QString receipt1 = fila(1), receipt3 = fila(3);
    // Clicking the deleted receipt's row clears the detail and reports the failed read.
    usuario::PulsarFila(lista, usuario::PosicionDe(lista, "id_secreferencia", "2"));
    EXPECT_TRUE(f.NU_REFERENCIA->text().isEmpty());
    EXPECT_TRUE(f.ID_SECREFERENCIA->text().isEmpty());
    EXPECT_TRUE(f.TX_LUGAR->text().isEmpty());
    ASSERT_EQ(mensajes().size(), 1);
    EXPECT_TRUE(mensajes()[0].startsWith("No se ha podido leer la entrada")) << mensajes()[0].toStdString();
    // PulsarHerramienta must return false for save, delete and print while no receipt is shown.
    for (const char* k : {"ID_Guardar", "ID_Borrar", "ID_Imprimir"}) EXPECT_FALSE(usuario::PulsarHerramienta(&f, k)) << k;
    EXPECT_EQ(fila(1), receipt1);
    EXPECT_EQ(fila(3), receipt3);
}

} // namespace
