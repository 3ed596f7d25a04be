// A stored communication opened and saved again keeps its day wages as stored and its materials
// whose master rows are missing; a typed tax number is stored as it is checked; the printed form
// keeps the decimals of the day wages.
#include "ComunicacionesTest.h"
#include "../../support/OficinaLugarFecha.h"
#include "../../support/VistaPreviaLeida.h"

#include <QDateEdit>
#include <QTest>

using ui::ModalDriver;

namespace {

class ValoresGuardadosComunicaciones : public ComunicacionesTest {
protected:
    // The communication's rows, sorted, without the surrogate Id a save gives each row it writes.
    QStringList filas() {
        QStringList r;
        for (const char* t : {"VORND_COMUNICACIONES", "VORND_MAT_PROD_COMUNICADO"}) {
            for (db::Recordset rs = cx->query(QStringLiteral("SELECT * FROM %1").arg(t)); !rs.isEOF(); rs.MoveNext()) {
                QString fila = QString::fromUtf8(t) + ":";
                for (int i = 0; i < rs.fieldCount(); ++i)
                    if (rs.field(i).name.compare("Id", Qt::CaseInsensitive) != 0) fila += rs.value(i).str() + "|";
                r << fila;
            }
        }
        r.sort();
        return r;
    }
    // Types a character into the sign and takes it back: the entry is to be saved.
    static void tocarYDeshacer(frmComunicaciones& f) {
        QLineEdit* l = c(f, "TX_ROTULO");
        l->setFocus();
        l->end(false);
        QTest::keyClicks(l, "x");
        QTest::keyClick(l, Qt::Key_Backspace);
    }
};

TEST_F(ValoresGuardadosComunicaciones, StoredWagesAndUnknownMaterialsComeBackUnchanged) {
    frmComunicaciones f;
    f.show();
    ASSERT_TRUE(guardarNueva(f));
    cx->execute("UPDATE VORND_COMUNICACIONES SET NU_JORNALES_EVENTUALES = '12.5' WHERE ID_COMUNICACION = 1");
    cx->execute("INSERT INTO VORND_MAT_PROD_COMUNICADO (ID_COMUNICACION, C_MATERIA, L_CONSUMO, N_CANTIDAD) VALUES (1, 9999999, 1, 3)");
    const QStringList antes = filas();
    fake->clearRecords();

    frmComunicaciones g;
    g.show();
    EXPECT_EQ(c(g, "NU_JORNALES_EVENTUALES")->text(), "12,5");
    ASSERT_EQ(rejilla(g, "VSFlexGrid4")->FilasDatos(), 1) << "the material the master does not know is shown";
    tocarYDeshacer(g);
    g.Herramienta("ID_Guardar")->trigger();
    EXPECT_TRUE(fake->programMessages().isEmpty()) << fake->programMessages().join("\n").toStdString();
    EXPECT_FALSE(g.Herramienta("ID_Guardar")->isEnabled());
    EXPECT_EQ(filas(), antes);
}

TEST_F(ValoresGuardadosComunicaciones, ATaxNumberTypedWithBlanksIsStoredAsChecked) {
    frmComunicaciones f;
    f.show();
    f.Herramienta("ID_InsertarNuevo")->trigger();
    rellenar(f);
    QLineEdit* nif = c(f, "TX_CIFNIF");
    nif->setFocus();
    nif->selectAll();
    QTest::keyClicks(nif, " 12345678Z ");
    f.Herramienta("ID_Guardar")->trigger();
    EXPECT_TRUE(fake->programMessages().isEmpty()) << fake->programMessages().join("\n").toStdString();
    EXPECT_EQ(cx->query("SELECT TX_CIFNIF FROM VORND_COMUNICACIONES").value(0).str(), "12345678Z");
}

TEST_F(ValoresGuardadosComunicaciones, PrintedDayWagesKeepTheirDecimals) {
    frmComunicaciones f;
    f.show();
    f.Herramienta("ID_InsertarNuevo")->trigger();
    rellenar(f);
    QTest::keyClicks(c(f, "NU_JORNALES_EVENTUALES"), "12,5");
    f.Herramienta("ID_Guardar")->trigger();
    ASSERT_EQ(f.Id_Comunicacion, 1) << fake->programMessages().join("\n").toStdString();
    fake->clearRecords();

    VistaPreviaLeida vista;
    ModalDriver driver;
    oficinaLugarFecha(driver)
        .expect(vista.Leer({"fldJornales"}), ModalDriver::Finish::Reject);
    f.Herramienta("ID_Imprimir")->trigger();
    ASSERT_FALSE(driver.failed()) << driver.failureText();
    EXPECT_EQ(vista["fldJornales"], QStringList{"12,5"});
}

} // namespace
