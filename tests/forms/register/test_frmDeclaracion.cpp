/*
 * Tests of the declaration form frmDeclaracion. They drive it through its toolbar actions, its
 * child widgets and a fake recorder of messages and questions, then check both the screen and the
 * database rows reached through cx. Most tests follow the same steps: seed requests with
 * solicitud, open a form, start an entry with nueva, fill it with completa or obligatorios, save
 * with ID_Guardar or guardar, then query the tables. Answers must be queued with
 * fake->expectQuestion before the action that asks, and ModalDriver objects answer or forbid any
 * dialog the action opens. Several tests end a form's scope before checking the database or
 * opening a second form, so the second form loads only what was stored.
 */
#include "DeclaracionTest.h"

#include "common/RegistroError.h"
#include "platform/report/Page.h"
#include "../../support/Usuario.h"
#include "../../support/VistaPreviaLeida.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QTest>

namespace {
// Reads the COD_EXP_DECLA column of the industry row whose CI_EXPEDIENTE is n. On a request row it
// gives the declaration made from it, and on a declaration row it gives the request it came from;
// the tests expect 0 where no link exists, as after a delete or a failed save.
int codExpDecla(db::Connection& cx, int n) {
    return cx.query(QStringLiteral("SELECT COD_EXP_DECLA FROM VORN_INDUSTRIAS WHERE CI_EXPEDIENTE = %1").arg(n)).value(0).toInt32();
}
} // namespace

// A new declaration from a request: pre-filled from the request's own row, linked both ways,
// and every tab and grid comes back from the database as it was saved.
TEST_F(DeclaracionTest, NuevaDesdeSolicitudIdaYVuelta) {
    // Two requests are seeded. nueva picks the first, and the second stays free.
    solicitud(1, "Bodegas Ribera", 10);
    solicitud(2, "Conservas Sur");
    QStringList antes;
    int n = 0;
    {
        // The form lives only inside this block, so the reopened form g below must load everything
        // from the database.
        frmDeclaracion f;
        f.show();
        // Before anything is saved, the entry list is empty.
        EXPECT_EQ(f.filasLista(), 0);
        nueva(f, 1);
        EXPECT_EQ(f.windowTitle(), "Declaración dependiente de la solicitud con código expediente 1");
        // An unsaved entry has no number yet. The save assigns it.
        EXPECT_EQ(f.ci_expediente, 0);
        EXPECT_EQ(hijo<QLineEdit>(f, "fpText1")->text(), "Bodegas Ribera");
        EXPECT_EQ(hijo<QLineEdit>(f, "fpText12")->text(), "Bodegas Ribera");
        EXPECT_EQ(hijo<QLineEdit>(f, "TX_DOMICILIO_TIT_0")->text(), "Real 1");
        EXPECT_EQ(hijo<QComboBox>(f, "Combo3")->currentText(), "Córvega");
        EXPECT_EQ(hijo<QLineEdit>(f, "fpText20")->text(), "correo1@ribera.es");
        EXPECT_EQ(hijo<QLineEdit>(f, "fpText10")->text(), "17");
        EXPECT_EQ(hijo<QLineEdit>(f, "fpText21")->text(), "00123");
        EXPECT_FALSE(hijo<QWidget>(f, "SSFrame22")->isHidden());
        completa(f, true);
        // The whole screen state is taken after filling and before saving, so it can be compared
        // with what a save and a reload produce.
        antes = estado(f);
        f.Herramienta("ID_Guardar")->trigger();
        EXPECT_TRUE(fake->programMessages().isEmpty()) << fake->programMessages().join('\n').toStdString();
        n = static_cast<int>(f.ci_expediente);
        // The saved declaration takes a number above the two request numbers, 1 and 2, that
        // already exist.
        ASSERT_GT(n, 2);
        // A successful save leaves the form clean, and the title drops the request text.
        EXPECT_FALSE(f.Modificado());
        EXPECT_EQ(f.windowTitle(), "Declaración");
        EXPECT_EQ(f.filasLista(), 1);
        const QStringList despues = estado(f);
        // Entries are compared one by one, so a failure names the first differing position instead
        // of dumping both lists. The size check after the loop catches extra or missing entries.
        for (int i = 0; i < std::min(antes.size(), despues.size()); ++i) EXPECT_EQ(despues[i], antes[i]);
        EXPECT_EQ(despues.size(), antes.size());
    }
    // The link holds both ways: the request points to the declaration, and the declaration points
    // back to the request.
    EXPECT_EQ(codExpDecla(*cx, 1), n);
    EXPECT_EQ(codExpDecla(*cx, n), 1);
    // Columns the form does not show come from the chosen request's row.
    db::Recordset d = cx->query(QStringLiteral("SELECT T_TIPO_DOCUMENTO, E_MAIL, NU_REGISTRO_ENV, C_SECTOR, T_ROTULO, "
                                               "LG_FACTURACION, NU_VOLUMEN_FACTURACION FROM VORN_INDUSTRIAS WHERE CI_EXPEDIENTE = %1")
                                    .arg(n));
    // "D" marks the row as a declaration. The percentage test counts declarations by this same
    // value.
    EXPECT_EQ(d.value(0).str(), "D");
    EXPECT_EQ(d.value(1).str(), "correo1@ribera.es");
    EXPECT_EQ(d.value(2).toInt32(), 10);
    EXPECT_EQ(d.value(3).toInt32(), 10);
    EXPECT_EQ(d.value(4).str(), "XXXXX");
    EXPECT_EQ(d.value(5).toInt32(), 1);
    // cuenta returns the first column of the first row as an integer, so here it yields a sector
    // value, not a count.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT R.C_SECTOR FROM VORN_REGISTROS R INNER JOIN VORN_SOLICITUDES S ON "
                                    "R.CI_REGISTRO = S.CI_REGISTRO WHERE S.CI_EXPEDIENTE = %1").arg(n)),
              10);
    EXPECT_EQ(columna(QStringLiteral("SELECT C_SANITARIO FROM VORN_REGISTROS R INNER JOIN VORN_SOLICITUDES S ON "
                                     "R.CI_REGISTRO = S.CI_REGISTRO WHERE S.CI_EXPEDIENTE = %1").arg(n)),
              QStringList{"12.345/CO"});
    // Both installation rows come back with their order numbers 1 and 2.
    EXPECT_EQ(columna(QStringLiteral("SELECT ORDEN FROM VORN_DATOS_INSTALACIONES WHERE CI_EXPEDIENTE = %1").arg(n)),
              (QStringList{"1", "2"}));

    // Opened again: the same screen.
    frmDeclaracion g;
    g.show();
    EXPECT_EQ(g.filasLista(), 1);
    // A fresh form shows exactly the state captured before the first save.
    EXPECT_EQ(estado(g), antes);
    // Stored amounts are shown with a dot for thousands and a comma for decimals, e.g. 1202 as
    // "1.202".
    EXPECT_EQ(hijo<QLineEdit>(g, "fpText18")->text(), "1.202");
    EXPECT_EQ(hijo<QLineEdit>(g, "fpText54")->text(), "1.035,50");
    // Saved again unchanged: the same rows.
    const QString volcado = volcadoDeclaracion(n);
    // The form is marked dirty so the save runs even though nothing changed. Equal dumps mean a
    // resave rewrites the same rows rather than adding to them.
    g.MarcarModificado();
    g.Herramienta("ID_Guardar")->trigger();
    EXPECT_EQ(volcadoDeclaracion(n).toStdString(), volcado.toStdString());
}

// A copy onto another request: the target's identity, the source's data, the source untouched.
TEST_F(DeclaracionTest, CopiaSobreOtraSolicitudDejaElOrigen) {
    solicitud(1, "Bodegas Ribera", 10);
    solicitud(2, "Conservas Sur");
    frmDeclaracion f;
    f.show();
    nueva(f, 1);
    completa(f, true);
    f.Herramienta("ID_Guardar")->trigger();
    const int origen = static_cast<int>(f.ci_expediente);
    const QString volcado = volcadoDeclaracion(origen);

    // The copy tool starts an entry on request 2 that takes its data from the declaration shown.
    nueva(f, 2, "id_copia");
    // A copy starts dirty and unnumbered, so it exists only once saved.
    EXPECT_TRUE(f.Modificado());
    EXPECT_EQ(f.ci_expediente, 0);
    // The holder and industry names come from the target request, while the share capital and the
    // two installation rows come from the source declaration.
    EXPECT_EQ(hijo<QLineEdit>(f, "fpText1")->text(), "Conservas Sur");
    EXPECT_EQ(hijo<QLineEdit>(f, "fpText12")->text(), "Conservas Sur");
    EXPECT_EQ(hijo<QLineEdit>(f, "txtCapitalSocial")->text(), "1500,5");
    EXPECT_EQ(rejilla(f, "VSFlexGrid1").FilasDatos(), 2);
    // The target is no bottler: no products frame, no products.
    EXPECT_TRUE(hijo<QWidget>(f, "SSFrame22")->isHidden());
    EXPECT_EQ(rejilla(f, "grdProdEnv").FilasDatos(), 0);
    // A new identifier is typed before saving. The validation test shows that an identifier
    // already in use is refused.
    texto(f, "fpText59", "IND-0002");
    guardar(f);
    const int copia = static_cast<int>(f.ci_expediente);
    ASSERT_NE(copia, origen);
    ASSERT_NE(copia, 0);
    // The source declaration's rows are unchanged after the copy is saved.
    EXPECT_EQ(volcadoDeclaracion(origen), volcado);
    // Each request is linked to its own declaration: 2 to the copy and 1 to the source.
    EXPECT_EQ(codExpDecla(*cx, 2), copia);
    EXPECT_EQ(codExpDecla(*cx, 1), origen);
    db::Recordset d = cx->query(
        QStringLiteral("SELECT T_NOMBRE, E_MAIL, NU_REGISTRO_ENV, M2_SUPERFICIE_TOTAL FROM VORN_INDUSTRIAS WHERE CI_EXPEDIENTE = %1")
            .arg(copia));
    EXPECT_EQ(d.value(0).str(), "Conservas Sur");
    // The e-mail and registration number come from the target request's row, while the total
    // surface comes from the source declaration.
    EXPECT_EQ(d.value(1).str(), "correo2@ribera.es");
    EXPECT_EQ(d.value(2).toInt32(), 20);
    EXPECT_EQ(d.value(3).toDouble(), 1200);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM VORN_DATOS_INSTALACIONES WHERE CI_EXPEDIENTE = %1").arg(copia)), 2);
}

// Each check, in its order, with its message; nothing is saved while one fails.
TEST_F(DeclaracionTest, ValidacionConSusMensajes) {
    solicitud(1, "Bodegas Ribera");
    solicitud(2, "Otra");
    // Request 2 gets an identifier containing a quote, written as a doubled quote in the SQL
    // literal. Typing X'1 then hits the duplicate-identifier check with a value that needs
    // quoting.
    cx->execute("UPDATE VORN_INDUSTRIAS SET IDENTIFICADOR = 'X''1' WHERE CI_EXPEDIENTE = 2");
    struct Caso {
        std::function<void(frmDeclaracion&)> cambio;
        const char* mensaje;
    };
    // Each case breaks one field of an otherwise valid entry and expects exactly its one message.
    // The list keeps the order in which the checks are made.
    const std::vector<Caso> casos = {
        {[](frmDeclaracion& f) { texto(f, "fpText12", ""); }, "Debe introducir el nombre del titular"},
        {[](frmDeclaracion& f) { texto(f, "fpText13", "12345678A"); }, "El N.I.F./C.I.F. del titular  no cumple el algoritmo"},
        {[](frmDeclaracion& f) { hijo<QComboBox>(f, "Combo1")->setCurrentIndex(-1); }, "Debe seleccionar el municipio del titular"},
        {[](frmDeclaracion& f) { texto(f, "fpText16", ""); }, "El teléfono del titular es obligatorio."},
        {[](frmDeclaracion& f) { texto(f, "fpText22", ""); }, "Debe introducir el número de establecimientos de la industria"},
        {[](frmDeclaracion& f) { texto(f, "fpText2", "B0000000X"); }, "El N.I.F./C.I.F. de la Industria no cumple el algoritmo"},
        {[](frmDeclaracion& f) { texto(f, "fpText59", "X'1"); }, "El identificador ya existe."},
        {[](frmDeclaracion& f) { texto(f, "TX_DOMICILIO_0", ""); }, "Debe introducir el domicilio de la industria"},
        {[](frmDeclaracion& f) { texto(f, "fpText8", ""); }, "Debe introducir la superfice cubierta, en m2, de la industria"},
        {[](frmDeclaracion& f) { texto(f, "NU_VOLUMEN_FACTURACION", "0,00"); },
         "Debe introducir el Volumen de Facturación de la empresa."},
        {[](frmDeclaracion& f) { texto(f, "fpText36", ""); },
         "Debe introducir el consumo en kw de energía eléctrica de la industria"},
        {[](frmDeclaracion& f) { texto(f, "fpText53", ""); }, "Debe introducir el consumo de agua en m3/h de la industria"},
        {[](frmDeclaracion& f) { hijo<QComboBox>(f, "cboHuso")->setCurrentIndex(-1); },
         "El sistema de referencia de la localización geográfica es obligatorio."},
        {[](frmDeclaracion& f) { texto(f, "fpText52", ""); }, "La coordenada Y es obligatoria."},
        {[](frmDeclaracion& f) { texto(f, "fpText51", "."); }, "Compruebe el formato de las coordenadas X e Y"},
        {[](frmDeclaracion& f) { texto(f, "fpText51", "10000000000000"); }, "La coordenada X excede de rango"},
        {[](frmDeclaracion& f) { marcar(f, "chkVertidosSi"); }, "Debe marcar alguna opción de vertido"},
        {[](frmDeclaracion& f) { marcar(f, "chkBalsasSi"); }, "Debe introducir al menos una balsa"},
        {[](frmDeclaracion& f) { texto(f, "fpText60", "12"); texto(f, "fpText50", "345"); },
         "Falta información relativa al registro sanitario. Si no desea consignar esta información eliminela completamente."},
        {[](frmDeclaracion& f) { texto(f, "fpText38", ","); }, "El campo \"Gas natural (m3)\" no contiene un número válido: \",\". Escriba un número como 1.234,56, con el "
         "punto para los miles y la coma para los decimales (hasta 12 cifras enteras y 2 decimales)."},
    };
    frmDeclaracion f;
    f.show();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje);
        fake->clearRecords();
        // After a refused save the form stays dirty, so starting a new entry asks to save first.
        // Answering No discards the broken entry. On the first pass nothing is dirty, so nothing
        // is asked.
        if (f.Modificado()) fake->expectQuestion("¿Desea guardar los cambios?", Answer::No);
        nueva(f, 1);
        // Every case starts from the same valid fields, so only the field that c.cambio breaks can
        // fail.
        obligatorios(f);
        c.cambio(f);
        // A field that cannot be stored is refused before anything is asked.
        if (!QString::fromUtf8(c.mensaje).startsWith("El campo"))
            fake->expectQuestion("no tiene productos", Answer::Yes);
        f.Herramienta("ID_Guardar")->trigger();
        // Exactly one message is shown, the expected one. The list stays empty and the form stays
        // dirty, so nothing was stored.
        EXPECT_EQ(fake->programMessages(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(f.filasLista(), 0);
        EXPECT_TRUE(f.Modificado());
    }
    // Declining to go on without products refuses the save as well.
    fake->expectQuestion("¿Desea guardar los cambios?", Answer::No);
    nueva(f, 1);
    obligatorios(f);
    // Answering No to the no-products question is enough to stop the save, even with every field
    // valid.
    fake->expectQuestion("no tiene productos", Answer::No);
    f.Herramienta("ID_Guardar")->trigger();
    EXPECT_EQ(f.filasLista(), 0);
    // With every check passed it saves.
    guardar(f);
    EXPECT_EQ(f.filasLista(), 1);
}

// Field checks as the user types or leaves a field.
TEST_F(DeclaracionTest, HorasDiasYCompletarCampos) {
    solicitud(1, "Bodegas Ribera");
    frmDeclaracion f;
    f.show();
    nueva(f, 1);
    // The limits are checked as the user types.
    auto* horas = hijo<QLineEdit>(f, "fpText28");
    // "24" is accepted as typed, but adding ",5" gives 24,5, which is above the limit, so the
    // field is cleared.
    QTest::keyClicks(horas, "24");
    EXPECT_EQ(horas->text(), "24");
    QTest::keyClicks(horas, ",5");
    EXPECT_EQ(horas->text(), "");
    auto* dias = hijo<QLineEdit>(f, "fpText29");
    // 366 days is kept only in a leap year. Otherwise the field is cleared and a second message
    // follows, so the expected list depends on the current year.
    QTest::keyClicks(dias, "366");
    const bool bisiesto = QDate::isLeapYear(QDate::currentDate().year());
    EXPECT_EQ(dias->text(), bisiesto ? "366" : "");
    QStringList esperados{"El número de horas trabajadas al día debe ser menor o igual a 24 horas."};
    if (!bisiesto) esperados << "El número de días trabajados debe ser menor o igual a 365";
    EXPECT_EQ(fake->programMessages(), esperados);
    auto* cp = hijo<QLineEdit>(f, "fpText4");
    // When editing ends, the postal code is padded to five digits: "123" becomes "00123".
    cp->setText("123");
    emit cp->editingFinished();
    EXPECT_EQ(cp->text(), "00123");
    auto* x = hijo<QLineEdit>(f, "fpText51");
    // The X coordinate stays disabled until both a zone and a reference system are chosen.
    // Choosing the zone alone is not enough.
    EXPECT_FALSE(x->isEnabled());
    EXPECT_EQ(x->text(), "0.0000");
    elegirTexto(f, "cboHuso", "Huso 30");
    EXPECT_FALSE(x->isEnabled());
    elegirTexto(f, "cboSistReferencia", "ETRS 89");
    EXPECT_TRUE(x->isEnabled());
    // The X coordinate is reformatted with a dot and four decimals: "352184,5" becomes
    // "352184.5000".
    x->setText("352184,5");
    emit x->editingFinished();
    EXPECT_EQ(x->text(), "352184.5000");
}

// Amounts typed as a Spanish clerk types them are stored as meant; what cannot be read is named
// and stops the save instead of being shrunk.
TEST_F(DeclaracionTest, CifrasTecleadasALaEspanola) {
    solicitud(1, "Bodegas Ribera");
    frmDeclaracion f;
    f.show();
    nueva(f, 1);
    obligatorios(f);
    struct Caso {
        const char* campo;
        const char* columna;
        const char* teclas;
        QString visto;
        double guardado;
    };
    // Each case gives the keys typed, the text the field must then show, and the value the column
    // must hold. "1250,5" is shown as "1.250,5" and stored as 1250.5.
    const Caso casos[] = {
        {"NU_VOLUMEN_FACTURACION", "NU_VOLUMEN_FACTURACION", "850.000,00", "850.000,00", 850000},
        {"fpText7", "M2_SUPERFICIE_TOTAL", "2.500", "2.500", 2500},
        {"fpText8", "M2_SUPERFICIE_CUBIERTA", "1250,5", "1.250,5", 1250.5},
    };
    for (const Caso& c : casos) {
        teclear(hijo<QLineEdit>(f, c.campo), QString::fromUtf8(c.teclas));
        EXPECT_EQ(hijo<QLineEdit>(f, c.campo)->text(), c.visto) << c.campo;
    }
    // Valid Spanish-style amounts raise no message while being typed.
    EXPECT_TRUE(fake->programMessages().isEmpty()) << fake->programMessages().join('\n').toStdString();
    guardar(f);
    ASSERT_TRUE(fake->programMessages().isEmpty()) << fake->programMessages().join('\n').toStdString();
    const int n = static_cast<int>(f.ci_expediente);
    for (const Caso& c : casos)
        EXPECT_DOUBLE_EQ(cx->query(QStringLiteral("SELECT %1 FROM VORN_INDUSTRIAS WHERE CI_EXPEDIENTE = %2")
                                       .arg(QString::fromLatin1(c.columna))
                                       .arg(n))
                             .value(0)
                             .toDouble(),
                         c.guardado)
            << c.columna;

    // "2.50" cannot be read, because the dot separates thousands and only two digits follow it.
    teclear(hijo<QLineEdit>(f, "fpText7"), "2.50");
    f.Herramienta("ID_Guardar")->trigger();
    const QString mensaje = "El campo \"Superficie Total m2\" no contiene un número válido: \"2.50\". Escriba un número "
                            "como 1.234,56, con el punto para los miles y la coma para los decimales (hasta 12 cifras "
                            "enteras y 2 decimales).";
    // The refusal for that field is recorded twice and names the field and its text. The stored
    // 2500 stays as it was instead of being replaced by a shrunk value.
    EXPECT_EQ(fake->programMessages(), (QStringList{mensaje, mensaje}));
    EXPECT_TRUE(f.Modificado());
    EXPECT_DOUBLE_EQ(
        cx->query(QStringLiteral("SELECT M2_SUPERFICIE_TOTAL FROM VORN_INDUSTRIAS WHERE CI_EXPEDIENTE = %1").arg(n))
            .value(0)
            .toDouble(),
        2500);
}

// With no request free, neither a new declaration nor a copy can start.
TEST_F(DeclaracionTest, SinSolicitudesLibres) {
    frmDeclaracion f;
    f.show();
    // Forced on, the copy tool still says why there is nothing to copy.
    f.Herramienta("id_copia")->setEnabled(true);
    f.Herramienta("id_copia")->trigger();
    f.Herramienta("ID_InsertarNuevo")->trigger();
    // The copy message comes first, then the new-entry message, matching the order of the two
    // triggers.
    EXPECT_EQ(fake->programMessages(), (QStringList{"No existen declaraciones sobre las que poder hacer una copia.",
                                                    "No existen solicitudes sobre las que hacer declaraciones"}));
}

// Delete: nothing to delete, a "No" that keeps it, and a delete that unlinks the request.
TEST_F(DeclaracionTest, BorrarRechazadoYPermitido) {
    solicitud(1, "Bodegas Ribera");
    frmDeclaracion f;
    f.show();
    // Nothing to delete: the tool is off.
    EXPECT_FALSE(f.Herramienta("ID_Borrar")->isEnabled());
    nueva(f, 1);
    obligatorios(f);
    guardar(f);
    const int n = static_cast<int>(f.ci_expediente);
    f.findChild<QTabWidget*>("vsIndexTab1")->setCurrentIndex(0);
    fake->expectQuestion("¿Está seguro que quiere eliminar la entrada?", Answer::No);
    f.Herramienta("ID_Borrar")->trigger();
    // Answering No keeps both the link and the list entry.
    EXPECT_EQ(codExpDecla(*cx, 1), n);
    EXPECT_EQ(f.filasLista(), 1);
    fake->expectQuestion("¿Está seguro que quiere eliminar la entrada?", Answer::Yes);
    f.Herramienta("ID_Borrar")->trigger();
    EXPECT_EQ(f.filasLista(), 0);
    // Answering Yes clears the request's link, empties the declaration dump and disables the tool
    // again, since no entry is left.
    EXPECT_EQ(codExpDecla(*cx, 1), 0);
    EXPECT_EQ(volcadoDeclaracion(n), "");
    EXPECT_FALSE(f.Herramienta("ID_Borrar")->isEnabled());
}

// "Sí" to the save question on a new entry saves the old declaration as it stood, before the
// screen is replaced by the new request's data.
TEST_F(DeclaracionTest, NuevaTrasResponderSiGuardaLaAnterior) {
    solicitud(1, "Bodegas Ribera");
    solicitud(2, "Conservas Sur");
    frmDeclaracion f;
    f.show();
    nueva(f, 1);
    obligatorios(f);
    guardar(f);
    const int n = static_cast<int>(f.ci_expediente);
    texto(f, "fpText25", "Francia");
    // The form is marked dirty so that starting the new entry asks to save. The two Yes answers
    // let the earlier declaration be stored with "Francia".
    f.MarcarModificado();
    fake->expectQuestion("¿Desea guardar los cambios?", Answer::Yes);
    fake->expectQuestion("no tiene productos", Answer::Yes);
    nueva(f, 2);
    EXPECT_EQ(columna(QStringLiteral("SELECT T_PROCEDENCIA FROM VORN_TITULARES WHERE CI_EXPEDIENTE = %1").arg(n)),
              QStringList{"Francia"});
    EXPECT_EQ(columna(QStringLiteral("SELECT T_NOMBRE FROM VORN_INDUSTRIAS WHERE CI_EXPEDIENTE = %1").arg(n)),
              QStringList{"Bodegas Ribera"});
    // Request 2 is not linked yet, because its new declaration has not been saved.
    EXPECT_EQ(codExpDecla(*cx, 2), 0);
    EXPECT_EQ(f.ci_expediente, 0);
    EXPECT_EQ(hijo<QLineEdit>(f, "fpText1")->text(), "Conservas Sur");
}

// A save that fails at its last step leaves every table as it was and the form dirty.
TEST_F(DeclaracionTest, GuardadoFallidoNoCambiaNada) {
    solicitud(1, "Bodegas Ribera");
    solicitud(2, "Conservas Sur");
    frmDeclaracion f;
    f.show();
    nueva(f, 1);
    completa(f, false);
    guardar(f);
    const int n = static_cast<int>(f.ci_expediente);
    const QString antes = volcadoDeclaracion(n);
    // A native trigger aborts every insert into the ponds table, so any save that writes that
    // table fails there.
    cx->executeNative("CREATE TRIGGER falla BEFORE INSERT ON VORND_BALSAS_VERTIDOS BEGIN SELECT RAISE(ABORT, 'sin sitio'); END");
    texto(f, "fpText1", "Otro nombre");
    f.MarcarModificado();
    // A grid row is removed along with the name change, so the failed save would have altered more
    // than one table.
    rejilla(f, "VSFlexGrid3").EliminarFila(1);
    guardar(f);
    // Exactly one message reports the failure. The unchanged dump shows the name change and the
    // row removal were rolled back together.
    EXPECT_EQ(fake->count(Kind::Message), 1);
    EXPECT_TRUE(f.Modificado());
    EXPECT_EQ(volcadoDeclaracion(n), antes);
    EXPECT_EQ(codExpDecla(*cx, 1), n);
    // The failed save also cancels the new entry that asked for it: no request is offered.
    {
        // This ModalDriver expects no dialog, so the request picker opening would fail it. The
        // failed save cancels the new entry, and the form keeps entry n with the edited name.
        ModalDriver ninguno;
        fake->expectQuestion("¿Desea guardar los cambios?", Answer::Yes);
        fake->expectQuestion("no tiene productos", Answer::Yes);
        f.Herramienta("ID_InsertarNuevo")->trigger();
        EXPECT_FALSE(ninguno.failed()) << ninguno.failureText();
        EXPECT_EQ(f.ci_expediente, n);
        EXPECT_EQ(hijo<QLineEdit>(f, "fpText1")->text(), "Otro nombre");
    }

    // A new declaration that fails leaves no trace and no link.
    fake->expectQuestion("¿Desea guardar los cambios?", Answer::No);
    nueva(f, 2);
    obligatorios(f);
    marcar(f, "chkBalsasSi");
    // Adding a pond row makes the new declaration's save write the table the trigger blocks.
    rejilla(f, "grdBalsas").AgregarFila({"1", "ETRS 89", "Huso 30", "1", "2", "Almacenamiento", "Mediana", "Bajo", "10,00", "3"});
    guardar(f);
    // The failed new declaration leaves request 2 unlinked, the list at one entry and the form
    // unnumbered.
    EXPECT_EQ(codExpDecla(*cx, 2), 0);
    EXPECT_EQ(f.filasLista(), 1);
    EXPECT_EQ(f.ci_expediente, 0);
}

// A percentage typed and saved at once, without leaving its box, is still refused.
TEST_F(DeclaracionTest, PorcentajeSobre100GuardadoSinSalirDelCampoSeRechaza) {
    solicitud(1, "Bodegas Ribera");
    frmDeclaracion f;
    f.show();
    nueva(f, 1);
    obligatorios(f);
    // These three options enable the three percentage fields. The assertion in the loop checks
    // that each one is enabled.
    marcar(f, "SSOption9");
    marcar(f, "SSOption10");
    marcar(f, "SSOption15");
    const struct {
        const char* campo;
        const char* mensaje;
    } casos[] = {
        {"fpText24", "El porcentaje de capital tiene que ser menor a 100"},
        {"fpText45", "El porcentaje de depuración previa tiene que ser menor a 100"},
        {"fpText47", "El porcentaje de recirculación tiene que ser menor a 100"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        auto* campo = hijo<QLineEdit>(f, c.campo);
        ASSERT_TRUE(campo->isEnabled());
        campo->clear();
        // "150" is typed and saved at once without leaving the box. The check must still run on
        // save.
        QTest::keyClicks(campo, "150");
        fake->clearRecords();
        guardar(f);
        EXPECT_EQ(fake->programMessages(), QStringList{c.mensaje});
        EXPECT_EQ(f.ci_expediente, 0) << "nothing stored";
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORN_INDUSTRIAS WHERE T_TIPO_DOCUMENTO = 'D'"), 0);
        campo->clear();
        // Resetting to 100 lets the next case reach only its own field and lets the final save
        // pass.
        QTest::keyClicks(campo, "100");
    }
    // 100 itself is accepted.
    fake->clearRecords();
    guardar(f);
    EXPECT_TRUE(fake->programMessages().isEmpty()) << fake->programMessages().join("\n").toStdString();
    EXPECT_NE(f.ci_expediente, 0);
    // The capital percentage of 100 is stored in P_EXTRANJERO of the holder row.
    EXPECT_EQ(cuenta("SELECT P_EXTRANJERO FROM VORN_TITULARES"), 100);
}

// A declaration that cannot be read is reported, and recorded under the loading routine's name.
TEST_F(DeclaracionTest, CargaFallidaQuedaRegistradaEnSuRutina) {
    solicitud(1, "Bodegas Ribera");
    {
        frmDeclaracion f;
        f.show();
        nueva(f, 1);
        obligatorios(f);
        guardar(f);
        ASSERT_EQ(f.filasLista(), 1);
    }
    // With the table dropped, opening a new form fails while loading the saved entry.
    cx->executeNative("DROP TABLE VORN_POTENCIAS");
    // The global error record is reset, so the values read below can come only from this load.
    gRegistroError = {};
    fake->clearRecords();
    frmDeclaracion g;
    g.show();
    ASSERT_EQ(fake->programMessages().size(), 1);
    EXPECT_TRUE(fake->programMessages()[0].contains("VORN_POTENCIAS")) << fake->programMessages()[0].toStdString();
    // The failure is recorded under the form's name and the loading routine's name.
    EXPECT_EQ(gRegistroError.formulario, "frmDeclaracion");
    EXPECT_EQ(gRegistroError.rutina, "cargarDatosDeclaracion");
    // The message names the entry that could not be shown, then the recorded failure.
    EXPECT_TRUE(fake->programMessages()[0].endsWith(gRegistroError.descripcion)) << fake->programMessages()[0].toStdString();
    EXPECT_TRUE(gRegistroError.descripcion.contains("VORN_POTENCIAS"));
}

// Printing asks for the office first; cancelling it never prints with an earlier place and date.
TEST_F(DeclaracionTest, ImprimirCanceladoNoImprime) {
    solicitud(1, "Bodegas Ribera");
    frmDeclaracion f;
    f.show();
    // The print tool is forced on with no entry shown, so it explains that there is nothing to
    // print.
    f.Herramienta("ID_Imprimir")->setEnabled(true);
    f.Herramienta("ID_Imprimir")->trigger();
    EXPECT_EQ(fake->programMessages(), QStringList{"Debe seleccionar alguna solicitud para imprimir"});
    nueva(f, 1);
    obligatorios(f);
    guardar(f);
    f.findChild<QTabWidget*>("vsIndexTab1")->setCurrentIndex(0);
    // Print mode and an earlier place are set first, so cancelling must not print with them.
    f.bImprimir = true;
    f.ciudad = "Lugar anterior";
    ModalDriver d;
    // Exactly one dialog is expected, the office picker, and it is rejected.
    d.expect([](QWidget* w) { EXPECT_EQ(w->objectName(), "frmDelegacion"); }, ModalDriver::Finish::Reject);
    f.Herramienta("ID_Imprimir")->trigger();
    EXPECT_FALSE(d.failed()) << d.failureText();
    // Cancelling clears the print flag.
    EXPECT_FALSE(f.bImprimir);
}

// The road from a request saved in the request form: the declaration made from it carries its
// data, the declared request cannot be deleted, and once the declaration is gone it can.
TEST_F(DeclaracionTest, CaminoDesdeLaSolicitudGuardada) {
    // The request is saved through the request form itself. Its number is 0 if that failed.
    const int pedida = solicitudDesdeFormulario();
    ASSERT_NE(pedida, 0);
    int n = 0;
    {
        frmDeclaracion f;
        f.show();
        nueva(f, pedida);
        EXPECT_EQ(hijo<QLineEdit>(f, "fpText1")->text(), "Conservas Ribera S.L.");
        EXPECT_EQ(hijo<QLineEdit>(f, "TX_DOMICILIO_TIT_0")->text(), "Real");
        // The establishment count typed in the request form carries over into the declaration.
        EXPECT_EQ(hijo<QLineEdit>(f, "fpText22")->text(), "9999");
        obligatorios(f);
        guardar(f);
        n = static_cast<int>(f.ci_expediente);
        ASSERT_NE(n, 0);
    }
    EXPECT_EQ(codExpDecla(*cx, pedida), n);
    {
        frmInscripcion s;
        s.show();
        // Deleting a declared request is refused, and the message names the request and says the
        // declaration must be deleted first.
        s.Herramienta("ID_Borrar")->trigger();
        EXPECT_EQ(fake->programMessages().value(0),
                  "Imposible eliminar la solitud declarada con nombre Conservas Ribera S.L.. Deberá eliminar primero la declaración.");
    }
    {
        frmDeclaracion f;
        f.show();
        fake->expectQuestion("¿Está seguro que quiere eliminar la entrada?", Answer::Yes);
        // The new form shows the only saved declaration, so this deletes it.
        f.Herramienta("ID_Borrar")->trigger();
    }
    frmInscripcion s;
    s.show();
    fake->expectQuestion("¿Está seguro que quiere eliminar la entrada?", Answer::Yes);
    // With the declaration gone, the request can be deleted and the list empties.
    s.Herramienta("ID_Borrar")->trigger();
    EXPECT_EQ(s.filasLista(), 0);
}

// Printing: office, place and date, then the declaration on screen in the preview.
TEST_F(DeclaracionTest, ImprimirMuestraLaDeclaracionEnLaVistaPrevia) {
    solicitud(1, "Bodegas Ribera");
    frmDeclaracion f;
    f.show();
    nueva(f, 1);
    completa(f, false);
    guardar(f);
    f.findChild<QTabWidget*>("vsIndexTab1")->setCurrentIndex(0);
    QList<int> avance;
    // Every value the progress bar takes is recorded, so the print's filling steps can be counted.
    QObject::connect(f.findChild<QProgressBar*>("progreso1"), &QProgressBar::valueChanged, &f,
                     [&avance](int v) { avance << v; });
    VistaPreviaLeida vista;
    ModalDriver driver;
    // The office, place and date dialogs are answered first. The preview that follows is read
    // field by field and then closed with Reject.
    oficinaLugarFecha(driver)
        .expect(
            [leer = vista.Leer({"fldNombre", "fldActActividad1", "fldLugarFecha"})](QWidget* d) {
                leer(d);
                // A screenshot of the preview is saved only when VORN_CAPTURAS names a folder.
                const QString carpeta = qEnvironmentVariable("VORN_CAPTURAS");
                if (!carpeta.isEmpty()) d->grab().save(QDir(carpeta).filePath("declaracion_impresa.png"));
            },
            ModalDriver::Finish::Reject);
    f.Herramienta("ID_Imprimir")->trigger();
    ASSERT_FALSE(driver.failed()) << driver.failureText();
    EXPECT_EQ(vista.titulo, "Declaración de una inscripción en el Tesmora de Valdorien");
    // The preview has five pages, and names appear in upper case, e.g. "Bodegas Ribera" as
    // "BODEGAS RIBERA".
    EXPECT_EQ(vista.hojas, 5);
    EXPECT_EQ(vista["fldNombre"], QStringList{"BODEGAS RIBERA"});
    EXPECT_EQ(vista["fldActActividad1"], QStringList{"SACRIFICIO DE GANADO Y DESPIECE DE CARNES"});
    EXPECT_EQ(vista["fldLugarFecha"], QStringList{"En Córvega a 5 de marzo de 2024"});
    // The bar steps 1, 25, 50, 75, 100: one value per filling step.
    EXPECT_EQ(avance, (QList<int>{1, 25, 50, 75, 100})) << "one step of the bar per filling step";
    EXPECT_FALSE(f.bImprimir);
    EXPECT_TRUE(fake->programMessages().isEmpty()) << fake->programMessages().join("\n").toStdString();
}

// A declaration shows only its own data: one without a holder row shows no holder, and one that
// cannot be read half-way shows nothing at all (never the previous declaration's values).
TEST_F(DeclaracionTest, CadaDeclaracionMuestraSoloSusDatos) {
    solicitud(1, "Bodegas Ribera");
    solicitud(2, "Aceites del Sur");
    frmDeclaracion f;
    f.show();
    nueva(f, 1);
    obligatorios(f);
    guardar(f);
    const int n1 = static_cast<int>(f.ci_expediente);
    nueva(f, 2);
    obligatorios(f);
    guardar(f);
    const int n2 = static_cast<int>(f.ci_expediente);
    ASSERT_GT(n1, 0);
    // The second declaration gets a higher number than the first.
    ASSERT_GT(n2, n1);
    auto* pestanas = f.findChild<QTabWidget*>("vsIndexTab1");
    usuario::PulsarPestana(pestanas, 0);
    ui::ListGrid* lista = f.ListaEntradas();
    // fila finds the list position whose "expediente" column holds n.
    auto fila = [&](int n) { return usuario::PosicionDe(lista, "expediente", QString::number(n)); };

    // The second declaration loses its holder row, while the first keeps its own.
    cx->execute(QStringLiteral("DELETE FROM VORN_TITULARES WHERE CI_EXPEDIENTE = %1").arg(n2));
    usuario::PulsarFila(lista, fila(n1));
    ASSERT_EQ(f.ci_expediente, n1);
    ASSERT_EQ(hijo<QLineEdit>(f, "fpText12")->text(), "Bodegas Ribera");
    usuario::PulsarFila(lista, fila(n2));
    EXPECT_EQ(f.ci_expediente, n2);
    EXPECT_EQ(hijo<QLineEdit>(f, "fpText1")->text(), "Aceites del Sur");
    // The holder fields are emptied rather than keeping the first declaration's holder, and
    // loading leaves the form clean.
    EXPECT_EQ(hijo<QLineEdit>(f, "fpText12")->text(), "") << "no holder of another declaration";
    EXPECT_EQ(hijo<QLineEdit>(f, "fpText13")->text(), "");
    EXPECT_FALSE(f.Modificado());

    // The power table cannot be read: the industry and holder read before it are not kept.
    usuario::PulsarFila(lista, fila(n1));
    // The table is renamed rather than dropped, so it can be restored at the end of the test.
    cx->execute("ALTER TABLE VORN_POTENCIAS RENAME TO VORN_POTENCIAS_X");
    fake->clearRecords();
    usuario::PulsarFila(lista, fila(n2));
    // A failed load shows no entry: no number, empty fields, and the fields hidden.
    EXPECT_EQ(f.ci_expediente, 0);
    EXPECT_EQ(hijo<QLineEdit>(f, "fpText1")->text(), "");
    EXPECT_EQ(hijo<QLineEdit>(f, "fpText12")->text(), "");
    EXPECT_FALSE(hijo<QLineEdit>(f, "fpText1")->isVisibleTo(&f));
    ASSERT_EQ(fake->programMessages().size(), 1);
    // The message names the entry by number, tax code and name.
    EXPECT_TRUE(fake->programMessages()[0].startsWith(
        QStringLiteral("No se ha podido leer la entrada Nº Entrada %1 (12345678Z, Aceites del Sur)").arg(n2)))
        << fake->programMessages()[0].toStdString();
    // With no entry shown, none of the four tools responds.
    for (const char* k : {"ID_Guardar", "ID_Borrar", "ID_Imprimir", "id_copia"})
        EXPECT_FALSE(usuario::PulsarHerramienta(&f, k)) << k;
    cx->execute("ALTER TABLE VORN_POTENCIAS_X RENAME TO VORN_POTENCIAS");
}

// "Modificar" needs an installation row: without one it says so instead of adding a new one.
TEST_F(DeclaracionTest, ModificarSinFilaNoAbreUnaInstalacionNueva) {
    solicitud(1, "Bodegas Ribera");
    frmDeclaracion f;
    f.show();
    nueva(f, 1);
    // Tab 6 holds the installations grid and its buttons. The new entry has no installation rows.
    usuario::PulsarPestana(f.findChild<QTabWidget*>("vsIndexTab1"), 6);
    fake->clearRecords();
    ModalDriver ninguno;
    QTest::mouseClick(hijo<QPushButton>(f, "btnModificar"), Qt::LeftButton);
    // No dialog opens. Only the message appears, and the grid still has no rows.
    EXPECT_TRUE(ninguno.seen().empty()) << "no dialog opens";
    EXPECT_EQ(fake->programMessages(), QStringList{"Seleccione la instalación que desea modificar."});
    EXPECT_EQ(rejilla(f, "VSFlexGrid1").FilasDatos(), 0);
}
