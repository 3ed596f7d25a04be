/*
 * Tests the owner form frmPropietario in each of its five kinds (0 to 4) by driving toolbar
 * actions, fields and check boxes, then reading back rows of VORND_DECL_EXIST_PROPIETARIOS. The
 * PropietarioTest fixture adds three helpers on top of FormVinoTest: one fills in a valid unsaved
 * entry, and two read stored values by tax number. Every question the form will ask is queued on
 * the fake interaction, with its answer, before the action that raises it. Program messages are
 * read back afterwards through mensajes(). Table-driven tests loop over their cases under
 * SCOPED_TRACE, so a failure names the kind or tax number that caused it.
 */
#include "BaseFormVino.h"

#include "forms/wine/cDomicilioVino.h"
#include "forms/wine/frmPropietario.h"
#include "platform/ui/testing/ModalDriver.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>

#include <functional>
#include <utility>

using ui::Answer;
using ui::ModalDriver;
using Kind = ui::FakeUserInteraction::Kind;

namespace {

// Fixture shared by every test below; each test opens its own form on the seeded data from
// FormVinoTest.
class PropietarioTest : public FormVinoTest {
protected:
    // A valid new owner on the detail tab, not yet saved.
    void rellenar(frmPropietario& f, const QString& nif) {
        // The new-entry tool comes first so that the tax number is editable; the province is
        // chosen before the municipality, whose list is loaded from the chosen province.
        herramienta(&f, "ID_InsertarNuevo");
        escribir(f.TX_CIFNIF, nif);
        escribir(f.TX_NOMBRE_RS, "Pagos del Sur");
        elegir(f.cboID_TIPOJURIDICO, "Sociedad limitada");
        elegir(f.domicilio->CD_PROVINCIA, "Malvera");
        elegir(f.domicilio->CD_MUNICIPIO, "Rondilla");
        elegir(f.domicilio->cboTipoVia, "Avenida");
        escribir(f.domicilio->TX_NVIAC, "Mayor");
    }
    QString columna(const QString& nif, const char* col) {
        // The tax number is pasted into the SQL as it stands, so a caller looking up a key that
        // contains an apostrophe must pass it doubled, as the apostrophe test does with
        // "O''Neill".
        return valor(QStringLiteral("SELECT %1 FROM VORND_DECL_EXIST_PROPIETARIOS WHERE TX_CIFNIF = '%2'")
                         .arg(QString::fromUtf8(col), nif))
            .str();
    }
    // Gives 0 when nothing is stored under that tax number, which the failed-save tests rely on.
    int filasDe(const QString& nif) {
        return valor("SELECT COUNT(*) FROM VORND_DECL_EXIST_PROPIETARIOS WHERE TX_CIFNIF = '" + nif + "'").toInt32();
    }
};

// The expected behaviour of one form kind: window and tab titles, the tax numbers its list shows
// in order, and the single role box a new entry starts with.
struct Tipo {
    int tipo;
    const char* titulo;
    const char* pestana1;
    QStringList lista;
    const char* rol; // ticked on a new entry; nullptr: none
};

TEST_F(PropietarioTest, EachKindListsTitlesAndStartsItsRole) {
    // Kind 0 shows every seeded tax number and ticks no role; kinds 1 to 4 each show only some of
    // them and tick their own role.
    const Tipo tipos[] = {
        {0, "Propietarios", "Datos de los Propietarios", {"12345678Z", "O'Neill", "X1234567L"}, nullptr},
        {1, "Proveedores", "Datos de los Proveedores", {"B12345674", "O'Neill"}, "LG_PROVEEDOR"},
        {2, "Productores", "Datos de los Productores", {"12345678Z", "O'Neill"}, "LG_PRODUCTOR"},
        {3, "Propietarios Almacenistas", "Datos del Propietario", {"X1234567L"}, "LG_ALMACENISTA"},
        {4, "Propietarios Productores", "Datos del Propietario", {"12345678Z", "O'Neill"}, "LG_PRODUCTOR"},
    };
    for (const Tipo& t : tipos) {
        SCOPED_TRACE(t.tipo);
        frmPropietario f(t.tipo);
        f.show();
        EXPECT_EQ(f.windowTitle(), t.titulo);
        auto* tabs = f.findChild<QTabWidget*>("vsIndexTab1");
        EXPECT_EQ(tabs->tabText(0), t.titulo);
        EXPECT_EQ(tabs->tabText(1), t.pestana1);
        // The list order matters, because the first tax number here must be the one displayed on
        // opening.
        EXPECT_EQ(claves(f.ListaEntradas(), "cifnif"), t.lista);
        // The first row is displayed, stored: its tax number cannot be edited.
        EXPECT_EQ(f.TX_CIFNIF->text(), t.lista.front());
        EXPECT_TRUE(f.TX_CIFNIF->isReadOnly());
        EXPECT_FALSE(habilitada(&f, "ID_Guardar"));
        herramienta(&f, "ID_InsertarNuevo");
        EXPECT_TRUE(f.Nuevo());
        EXPECT_EQ(tabs->currentIndex(), 1);
        EXPECT_FALSE(f.TX_CIFNIF->isReadOnly());
        // Because of the && short-circuit, a null role leaves all three boxes expected unticked,
        // and the name comparison never runs on a null pointer.
        for (QCheckBox* c : {f.LG_PRODUCTOR, f.LG_ALMACENISTA, f.LG_PROVEEDOR})
            EXPECT_EQ(c->isChecked(), t.rol && c->objectName() == t.rol) << c->objectName().toStdString();
    }
    // Only the supplier kind relabels the name field, giving it a second line for the sale
    // receipt.
    frmPropietario proveedores(1);
    EXPECT_EQ(proveedores.findChild<QLabel*>("lblNombre")->text(),
              "Apellidos y Nombre del Proveedor\nJustificante Compra-Venta");
}

TEST_F(PropietarioTest, EmptyListHidesDetailUntilNewEntry) {
    // With no rows at all, the detail frame and the supplier box stay hidden, and delete and
    // search are disabled until a new entry is started.
    sql("DELETE FROM VORND_DECL_EXIST_PROPIETARIOS");
    frmPropietario f(0);
    f.show();
    EXPECT_TRUE(f.findChild<QGroupBox*>("frame1")->isHidden());
    EXPECT_TRUE(f.LG_PROVEEDOR->isHidden());
    EXPECT_FALSE(habilitada(&f, "ID_Borrar"));
    EXPECT_FALSE(habilitada(&f, "ID_Buscar"));
    herramienta(&f, "ID_InsertarNuevo");
    EXPECT_FALSE(f.findChild<QGroupBox*>("frame1")->isHidden());
    EXPECT_FALSE(f.LG_PROVEEDOR->isHidden());
}

TEST_F(PropietarioTest, NewOwnerIsStoredTrimmedInCapitalsAndBecomesTheCurrentRow) {
    frmPropietario f(2);
    f.show();
    // The tax number is typed in lower case with blanks around it; the form trims it and puts it
    // in capitals when focus leaves the field.
    rellenar(f, "  11111111h ");
    EXPECT_EQ(f.TX_CIFNIF->text(), "11111111H") << "normalised on leaving the field";
    // The postal code is shown padded to five digits ("4001" becomes "04001") but stored as the
    // number 4001.
    escribir(f.domicilio->NU_POSTAL, "4001");
    EXPECT_EQ(f.domicilio->NU_POSTAL->text(), "04001");
    herramienta(&f, "ID_Guardar");
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    EXPECT_EQ(filasDe("11111111H"), 1);
    EXPECT_EQ(columna("11111111H", "TX_CIFNIF"), "11111111H") << "stored in capitals, not just matched";
    EXPECT_EQ(columna("11111111H", "NU_POSTAL"), "4001");
    // The chosen labels are stored as codes: "Avenida" as AV and "Sociedad limitada" as 3. The
    // producer flag comes from kind 2 itself.
    EXPECT_EQ(columna("11111111H", "TX_TVIA"), "AV");
    EXPECT_EQ(columna("11111111H", "ID_TIPOJURIDICO"), "3");
    EXPECT_EQ(columna("11111111H", "LG_PRODUCTOR"), "True");
    // After a save the form returns to the list tab with the new row current and its tax number
    // locked.
    EXPECT_EQ(f.findChild<QTabWidget*>("vsIndexTab1")->currentIndex(), 0);
    EXPECT_EQ(f.ListaEntradas()->value(f.ListaEntradas()->currentRow(), "cifnif").str(), "11111111H");
    EXPECT_EQ(f.iRow, 1);
    EXPECT_TRUE(f.TX_CIFNIF->isReadOnly());

    // Stored again without a postal code: 0.
    f.findChild<QTabWidget*>("vsIndexTab1")->setCurrentIndex(1);
    EXPECT_EQ(f.TX_NOMBRE_RS->text(), "Pagos del Sur");
    // Clearing the postal code and saving again updates the same row, which stores 0 and still
    // counts as one row.
    escribir(f.domicilio->NU_POSTAL, "");
    herramienta(&f, "ID_Guardar");
    EXPECT_EQ(columna("11111111H", "NU_POSTAL"), "0");
    EXPECT_EQ(filasDe("11111111H"), 1);
}

TEST_F(PropietarioTest, ExistingTaxNumberTypedAsNewAddsTheRoleToTheStoredOwner) {
    frmPropietario f(2);
    f.show();
    herramienta(&f, "ID_InsertarNuevo");
    // The supplier B12345674, typed in small letters with blanks around it.
    fake->expectQuestion("Ya existe un titular con ese CIF/NIF", Answer::Yes);
    escribir(f.TX_CIFNIF, " b12345674 ");
    EXPECT_EQ(f.TX_NOMBRE_RS->text(), "Viticultores Unidos");
    // The loaded owner keeps its stored supplier role and gains the producer role of kind 2. Both
    // are saved onto the single existing row.
    EXPECT_TRUE(f.LG_PRODUCTOR->isChecked()) << "the kind's role";
    EXPECT_TRUE(f.LG_PROVEEDOR->isChecked()) << "the stored role";
    EXPECT_TRUE(f.TX_CIFNIF->isReadOnly());
    EXPECT_TRUE(habilitada(&f, "ID_Guardar"));
    herramienta(&f, "ID_Guardar");
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    EXPECT_EQ(filasDe("B12345674"), 1);
    EXPECT_EQ(columna("B12345674", "LG_PRODUCTOR"), "True");
    EXPECT_EQ(columna("B12345674", "LG_PROVEEDOR"), "True");
    EXPECT_EQ(columna("B12345674", "TX_NOMBRE_RS"), "Viticultores Unidos");
}

TEST_F(PropietarioTest, NewEntryWithAStoredTaxNumberNeverOverwritesIt) {
    frmPropietario f(1);
    f.show();
    // The first No is the answer on leaving the tax-number field inside rellenar; the second is
    // the answer at save. Neither answer lets the typed data replace the stored owner.
    fake->expectQuestion("Ya existe un titular", Answer::No);
    rellenar(f, "12345678z");
    fake->expectQuestion("Ya existe un titular con ese CIF/NIF. ¿Desea mostrar el titular con CIF/NIF 12345678Z?",
                         Answer::No);
    herramienta(&f, "ID_Guardar");
    EXPECT_EQ(columna("12345678Z", "TX_NOMBRE_RS"), "Bodegas Ribera SA");
    EXPECT_EQ(columna("12345678Z", "LG_PROVEEDOR"), "False");
    // The refused save leaves the form in new-entry mode with the typed name and the save tool
    // still enabled.
    EXPECT_TRUE(f.Nuevo());
    EXPECT_TRUE(habilitada(&f, "ID_Guardar")) << "the typed entry stays pending";
    EXPECT_EQ(f.TX_NOMBRE_RS->text(), "Pagos del Sur");
}

// The missing province makes each requested save fail. The entry must survive four routes: a new
// entry, a tab switch, the close box and Escape.
TEST_F(PropietarioTest, FailedSaveKeepsTheEntryWhateverAskedForIt) {
    frmPropietario f(0);
    f.show();
    auto* tabs = f.findChild<QTabWidget*>("vsIndexTab1");
    herramienta(&f, "ID_InsertarNuevo");
    escribir(f.TX_CIFNIF, "11111111H");
    escribir(f.TX_NOMBRE_RS, "Sin provincia");
    f.LG_PRODUCTOR->click();

    // New entry: the offered save fails, the typed entry stays.
    fake->expectQuestion("¿Desea guardar los cambios?", Answer::Yes);
    herramienta(&f, "ID_InsertarNuevo");
    EXPECT_TRUE(mensajes().join("").contains("Debe introducir la provincia"));
    EXPECT_EQ(f.TX_NOMBRE_RS->text(), "Sin provincia");
    EXPECT_TRUE(habilitada(&f, "ID_Guardar"));

    // Tab switch: refused.
    fake->expectQuestion("¿Desea guardar los cambios?", Answer::Yes);
    tabs->setCurrentIndex(0);
    // The tab switch is undone, so the detail tab stays current.
    EXPECT_EQ(tabs->currentIndex(), 1);

    // Close box and Escape: the window stays open.
    fake->expectQuestion("¿Desea guardar los cambios?", Answer::Yes);
    f.close();
    EXPECT_TRUE(f.isVisible());
    fake->expectQuestion("¿Desea guardar los cambios?", Answer::Yes);
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(filasDe("11111111H"), 0);
    EXPECT_EQ(f.TX_NOMBRE_RS->text(), "Sin provincia");

    // Escape answered No leaves without saving, asking once.
    fake->expectQuestion("¿Desea guardar los cambios?", Answer::No);
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(filasDe("11111111H"), 0);
}

// One refused role change: the row to open, an optional box ticked first, the box unticked, the
// exact refusal text, and the box the form ticks back.
struct Rol {
    const char* nif;
    const char* marcar;   // ticked first, or nullptr
    const char* quitar;   // the box the user unticks
    const char* mensaje;  // start of the refusal
    const char* vuelve;   // the box ticked again
};

TEST_F(PropietarioTest, RoleChangesRefusedWhileLinked) {
    // A warehouse keeper with a stock declaration and no production declaration.
    sql("INSERT INTO VORND_DECL_EXIST_PROPIETARIOS VALUES ('00000000T', 'Almacen Sur', '', '', '', '', '', '', '', "
        "'', '', '', 38, 1, 0, '', '1', 0, 1, 0);"
        "INSERT INTO VORND_DECL_EXISTENCIAS VALUES (2, 2, '00000000T', 2030, '2031-07-31 00:00:00', 'Llano');");
    // The expected texts keep the double space after CIFNIF and their differing wording, because
    // they are compared whole.
    const Rol casos[] = {
        {"00000000T", nullptr, "LG_ALMACENISTA", "El propietario con CIFNIF  00000000T no se puede cambiar al estar "
                                                 "vinculado a Declaraciones de Existencias.",
         "LG_ALMACENISTA"},
        // Refused even though "Almacenista" stays ticked.
        {"12345678Z", "LG_ALMACENISTA", "LG_PRODUCTOR",
         "El Propietario con CIFNIF  12345678Z no se puede cambiar al estar vinculado a Declaraciones de Producción.",
         "LG_PRODUCTOR"},
        {"B12345674", nullptr, "LG_PROVEEDOR",
         "El Proveedor con CIFNIF  B12345674 no se puede ser cambiado al estar vinculado a Justificantes de Compra - "
         "Venta.",
         "LG_PROVEEDOR"},
    };
    for (const Rol& c : casos) {
        SCOPED_TRACE(c.nif);
        fake->clearRecords();
        frmPropietario f(0);
        f.show();
        auto* tabs = f.findChild<QTabWidget*>("vsIndexTab1");
        // Suppliers are not in the owners' list: reach them from a new entry.
        if (QString(c.nif) == "B12345674") {
            herramienta(&f, "ID_InsertarNuevo");
            fake->expectQuestion("Ya existe un titular", Answer::Yes);
            escribir(f.TX_CIFNIF, c.nif);
        } else {
            irA(f.ListaEntradas(), "cifnif", c.nif);
            tabs->setCurrentIndex(1);
        }
        // Ticking Almacenista first shows that the producer refusal comes from the production link
        // itself, not from the owner being left with no role.
        if (c.marcar) f.findChild<QCheckBox*>(c.marcar)->click();
        f.findChild<QCheckBox*>(c.quitar)->click();
        EXPECT_EQ(mensajes(), QStringList{c.mensaje});
        EXPECT_TRUE(f.findChild<QCheckBox*>(c.vuelve)->isChecked());
        EXPECT_TRUE(habilitada(&f, "ID_Guardar")) << "a click marks changes pending";
        // Each form is closed answering No, so the pending click is discarded and the next case
        // starts from stored data.
        fake->expectQuestion("¿Desea guardar los cambios?", Answer::No);
        f.close();
    }
    // With nothing linked the role can go.
    frmPropietario f(2);
    f.show();
    // O'Neill has no production declaration, so unticking the producer role goes through with no
    // message; the records are cleared after navigation so only the click's messages count.
    irA(f.ListaEntradas(), "cifnif", "O'Neill");
    f.findChild<QTabWidget*>("vsIndexTab1")->setCurrentIndex(1);
    fake->clearRecords();
    f.LG_PRODUCTOR->click();
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_FALSE(f.LG_PRODUCTOR->isChecked());
}

TEST_F(PropietarioTest, DeletionRefusedWhileLinkedToTheCurrentRow) {
    // One case per kind of link: stock declarations, sale receipts and production declarations,
    // each opened in a kind that lists that tax number.
    const struct {
        int tipo;
        const char* nif;
        const char* mensaje;
    } casos[] = {
        {3, "X1234567L",
         "El propietario con CIFNIF  X1234567L no se puede eliminar al estar vinculado a Declaraciones de Existencias."},
        {1, "B12345674",
         "El Proveedor con CIFNIF  B12345674 no se puede eliminar al estar vinculado a Justificantes de Compra - "
         "Venta."},
        {2, "12345678Z",
         "El Propietario con CIFNIF  12345678Z no se puede eliminar al estar vinculado a Declaraciones de Producción."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nif);
        fake->clearRecords();
        frmPropietario f(c.tipo);
        f.show();
        irA(f.ListaEntradas(), "cifnif", c.nif);
        herramienta(&f, "ID_Borrar");
        EXPECT_EQ(mensajes(), QStringList{c.mensaje});
        EXPECT_EQ(filasDe(c.nif), 1);
    }
}

TEST_F(PropietarioTest, DeletingAThirdPartyWithBothKindsOfRoleAsksOnlyWhereItShowsOne) {
    // Y0000000Z carries both an owner-side role and the supplier role, so a delete from kind 0 or
    // 1 asks a second question about the other side. A No to that second question keeps the row.
    const struct {
        int tipo;
        std::vector<std::pair<const char*, Answer>> preguntas;
        int quedan;
    } casos[] = {
        {0, {{"¿Está seguro", Answer::Yes}, {"existe también como proveedor", Answer::No}}, 1},
        {0, {{"¿Está seguro", Answer::Yes}, {"existe también como proveedor", Answer::Yes}}, 0},
        {1, {{"¿Está seguro", Answer::Yes}, {"existe también como propietario", Answer::Yes}}, 0},
        {2, {{"¿Está seguro", Answer::Yes}}, 0},
        {2, {{"¿Está seguro", Answer::No}}, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        // The row is deleted and inserted again so that each case starts with it present, whatever
        // the previous case removed.
        sql("DELETE FROM VORND_DECL_EXIST_PROPIETARIOS WHERE TX_CIFNIF = 'Y0000000Z';"
            "INSERT INTO VORND_DECL_EXIST_PROPIETARIOS VALUES ('Y0000000Z', 'Doble', '', '', '', '', '', '', '', '', '', "
            "'', 38, 1, 0, '', '1', 1, 0, 1);");
        frmPropietario f(c.tipo);
        f.show();
        // Not the first row: the row deleted is the current one.
        irA(f.ListaEntradas(), "cifnif", "Y0000000Z");
        for (const auto& [texto, respuesta] : c.preguntas) fake->expectQuestion(texto, respuesta);
        herramienta(&f, "ID_Borrar");
        EXPECT_EQ(filasDe("Y0000000Z"), c.quedan);
        // Four other rows stay in the table throughout, so the total is 5 when Y0000000Z is kept
        // and 4 when it is gone.
        EXPECT_EQ(valor("SELECT COUNT(*) FROM VORND_DECL_EXIST_PROPIETARIOS").toInt32(), 4 + c.quedan);
        EXPECT_EQ(claves(f.ListaEntradas(), "cifnif").contains("Y0000000Z"), c.quedan == 1);
    }
}

// The interaction double, running something while the next question is open: what another
// copy of the program does meanwhile.
class PreguntaConEfecto : public ui::FakeUserInteraction {
public:
    // Action run when the next question opens; std::exchange empties it first, so it runs only
    // once even when further questions follow.
    std::function<void()> alPreguntar;

protected:
    Answer doQuestion(const QString& text, const QString& title, ui::Buttons buttons, ui::Icon icon,
                      std::optional<Answer> defaultButton) override {
        if (auto f = std::exchange(alPreguntar, {})) f();
        return FakeUserInteraction::doQuestion(text, title, buttons, icon, defaultButton);
    }
};

// The link is inserted while the delete confirmation is open, after the form's first check, so the
// refusal shows that the link is checked again after the Yes.
TEST_F(PropietarioTest, AnOwnerLinkedWhileTheDeleteQuestionIsOpenIsKept) {
    sql("INSERT INTO VORND_DECL_EXIST_PROPIETARIOS VALUES ('Y0000000Z', 'Nuevo', '', '', '', '', '', '', '', '', '', "
        "'', 38, 1, 0, '', '1', 1, 0, 1);");
    frmPropietario f(2);
    f.show();
    irA(f.ListaEntradas(), "cifnif", "Y0000000Z");
    auto propia = std::make_unique<PreguntaConEfecto>();
    PreguntaConEfecto& doble = *propia;
    // setInteraction hands back the previous interaction, which is restored at the end so later
    // tests use the fixture's fake again.
    std::unique_ptr<ui::UserInteraction> anterior = ui::setInteraction(std::move(propia));
    doble.expectQuestion("¿Está seguro", Answer::Yes);
    doble.alPreguntar = [this] {
        sql("INSERT INTO VORND_DECL_EXISTENCIAS VALUES (9, 1, 'Y0000000Z', 2030, '2031-07-31 00:00:00', 'Malvera')");
    };
    herramienta(&f, "ID_Borrar");
    EXPECT_EQ(doble.programMessages(),
              QStringList{"El propietario con CIFNIF  Y0000000Z no se puede eliminar al estar vinculado a Declaraciones "
                          "de Existencias."});
    EXPECT_EQ(filasDe("Y0000000Z"), 1);
    EXPECT_TRUE(claves(f.ListaEntradas(), "cifnif").contains("Y0000000Z"));
    ui::setInteraction(std::move(anterior));
}

TEST_F(PropietarioTest, ApostropheInATaxNumberIsTextNotSql) {
    frmPropietario f(1);
    f.show();
    // The list lookup, the display and the stored value all keep the apostrophe as an ordinary
    // character of the key.
    irA(f.ListaEntradas(), "cifnif", "O'Neill");
    EXPECT_EQ(f.TX_NOMBRE_RS->text(), "Pagos O'Neill");
    f.findChild<QTabWidget*>("vsIndexTab1")->setCurrentIndex(1);
    escribir(f.TX_NOMBRE_RS, "Pagos O'Neill e Hijos");
    herramienta(&f, "ID_Guardar");
    // The stored key is not a valid tax number, so the check refuses it; nothing else breaks.
    EXPECT_TRUE(mensajes().join("").contains("no cumple el algoritmo")) << mensajes().join("\n").toStdString();
    // The key is doubled here only because columna pastes it into SQL; the row keeps its old name
    // because the save was refused.
    EXPECT_EQ(columna("O''Neill", "TX_NOMBRE_RS"), "Pagos O'Neill");
    fake->expectQuestion("¿Desea guardar los cambios?", Answer::No);
    f.close();
}

// Each field filters characters as they are inserted. The postal code keeps digits only, up to
// five, so "38a0-01x99" becomes 38001. The telephone keeps digits, the street number drops digits,
// and the tax number drops separators and apostrophes.
TEST_F(PropietarioTest, FieldsRefuseWhatTheirColumnCannotKeep) {
    frmPropietario f(0);
    f.show();
    herramienta(&f, "ID_InsertarNuevo");
    const struct {
        QLineEdit* campo;
        const char* tecleado;
        const char* queda;
    } casos[] = {
        {f.domicilio->NU_POSTAL, "38a0-01x99", "38001"},
        {f.domicilio->TX_TELEFONO, "922-00 00 00", "922000000"},
        {f.domicilio->TX_CNUMER, "1ñ2", "ñ"},
        {f.TX_CIFNIF, "B-12;345'674", "B12345674"},
    };
    for (const auto& c : casos) {
        c.campo->clear();
        // One character at a time, as typed.
        for (QChar ch : QString::fromUtf8(c.tecleado)) c.campo->insert(QString(ch));
        EXPECT_EQ(c.campo->text(), QString::fromUtf8(c.queda)) << c.campo->objectName().toStdString();
    }
}

TEST_F(PropietarioTest, SearchDialogMovesTheListFromTheToolbar) {
    frmPropietario f(0);
    f.show();
    // The driver expects one modal dialog. It fills in the search text, presses search and then
    // rejects the dialog; the list move made by the search still stays.
    ModalDriver driver;
    driver.expect(
        [](QWidget* d) {
            if (d->objectName() != "frmBusquedaProp" || d->windowTitle() != "Busqueda de Entradas")
                throw std::runtime_error("wrong dialog");
            ModalDriver::setText("cmbBusqueda", " x1 ")(d);
            ModalDriver::click("sscBuscar")(d);
        },
        ModalDriver::Finish::Reject);
    herramienta(&f, "ID_Buscar");
    EXPECT_FALSE(driver.failed()) << driver.failureText();
    // The padded lower-case " x1 " finds X1234567L, which becomes the displayed entry at iRow 3.
    EXPECT_EQ(f.TX_CIFNIF->text(), "X1234567L");
    EXPECT_EQ(f.iRow, 3);
}

} // namespace
