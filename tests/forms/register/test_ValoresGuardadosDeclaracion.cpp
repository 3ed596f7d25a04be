// A stored declaration opened and saved again keeps what the fields cannot show exactly and the
// grid rows whose master rows are missing.

#include "DeclaracionTest.h"

#include <QTest>

namespace {

class ValoresGuardadosDeclaracion : public DeclaracionTest {
protected:
    // A bottler's complete declaration saved through the form; its file number.
    int guardada() {
        solicitud(1, "Bodegas Ribera", 10);
        frmDeclaracion f;
        f.show();
        nueva(f, 1);
        completa(f, true);
        f.Herramienta("ID_Guardar")->trigger();
        EXPECT_TRUE(fake->programMessages().isEmpty()) << fake->programMessages().join('\n').toStdString();
        return static_cast<int>(f.ci_expediente);
    }
    QString sanitario(int n) {
        return cx->query(QStringLiteral("SELECT C_SANITARIO FROM VORN_REGISTROS R INNER JOIN VORN_SOLICITUDES S ON "
                                        "R.CI_REGISTRO = S.CI_REGISTRO WHERE S.CI_EXPEDIENTE = %1")
                             .arg(n))
            .value(0)
            .str();
    }
    // The declaration's rows in a stable order: a save writes the grid rows again in grid order.
    QStringList filas(int n) {
        QStringList r = volcadoDeclaracion(n).split('\n');
        r.sort();
        return r;
    }
    // The user types into the place of origin and takes it back: the entry is to be saved.
    static void tocarYDeshacer(frmDeclaracion& f) {
        QLineEdit* l = hijo<QLineEdit>(f, "fpText25");
        l->setFocus();
        l->end(false);
        QTest::keyClicks(l, "x");
        QTest::keyClick(l, Qt::Key_Backspace);
    }
};

TEST_F(ValoresGuardadosDeclaracion, DaysHoursAndAnOddHealthNumberAreShownAndKept) {
    const int n = guardada();
    ASSERT_GT(n, 0);
    // What an older version or another calendar year left: 366 days, 25,5 hours, a free-form number.
    cx->execute(QStringLiteral("UPDATE VORN_INDUSTRIAS SET N_DIAS_AGNO = 366, N_HORAS_SEMANA = 25.125 WHERE CI_EXPEDIENTE = %1").arg(n));
    cx->execute(QStringLiteral("UPDATE VORN_REGISTROS SET C_SANITARIO = 'ES-40.1234/SO-B' WHERE CI_REGISTRO IN (SELECT "
                               "CI_REGISTRO FROM VORN_SOLICITUDES WHERE CI_EXPEDIENTE = %1)")
                    .arg(n));
    const QStringList antes = filas(n);
    fake->clearRecords();

    frmDeclaracion g;
    g.show();
    EXPECT_EQ(hijo<QLineEdit>(g, "fpText29")->text(), "366");
    EXPECT_EQ(hijo<QLineEdit>(g, "fpText28")->text(), "25,125");
    // The number the three boxes cannot show is named on opening.
    ASSERT_EQ(fake->programMessages().size(), 1) << fake->programMessages().join('\n').toStdString();
    EXPECT_TRUE(fake->programMessages()[0].contains("Nº Registro Sanitario")) << fake->programMessages()[0].toStdString();
    EXPECT_TRUE(fake->programMessages()[0].contains("ES-40.1234/SO-B"));
    fake->clearRecords();

    tocarYDeshacer(g);
    g.Herramienta("ID_Guardar")->trigger();
    EXPECT_TRUE(fake->programMessages().isEmpty()) << fake->programMessages().join('\n').toStdString();
    EXPECT_FALSE(g.Herramienta("ID_Guardar")->isEnabled());
    EXPECT_EQ(filas(n), antes);
    EXPECT_EQ(sanitario(n), "ES-40.1234/SO-B");

    // Typed values are still checked as the user types them.
    auto* dias = hijo<QLineEdit>(g, "fpText29");
    dias->setFocus();
    dias->selectAll();
    QTest::keyClicks(dias, "400");
    EXPECT_EQ(dias->text(), "");
    ASSERT_EQ(fake->programMessages().size(), 1);
    EXPECT_TRUE(fake->programMessages()[0].startsWith("El número de días trabajados debe ser menor o igual a 36"));
    fake->expectQuestion("¿Desea guardar los cambios?", Answer::No);
    g.close();
}

TEST_F(ValoresGuardadosDeclaracion, GridRowsWhoseMasterRowIsMissingKeepTheirCode) {
    const int n = guardada();
    ASSERT_GT(n, 0);
    cx->execute(QStringLiteral("INSERT INTO VORN_ACTIVIDADES_INDUSTRIA (CI_EXPEDIENTE, C_ACTIVIDAD, N_CANTIDAD) VALUES (%1, "
                               "'ZZ999', 4.5)")
                    .arg(n));
    cx->execute(QStringLiteral("INSERT INTO VORN_CAMARAS_SILO (CI_EXPEDIENTE, C_CAMARA, N_CAPACIDAD) VALUES (%1, 77, 10)").arg(n));
    cx->execute(QStringLiteral("INSERT INTO VORN_MATERIAS_PRODUCTO (CI_EXPEDIENTE, C_MATERIA, L_CONSUMO, N_CANTIDAD) VALUES "
                               "(%1, 9999999, 1, 3)")
                    .arg(n));
    cx->execute(QStringLiteral("INSERT INTO VORND_PROD_MARCA_ENV (CI_EXPEDIENTE, ID_PRODUCTO, ID_SUBPRODUCTO, TX_MARCA, "
                               "TX_ENVASE, NU_CAPACIDAD, TX_MEDIDA, NU_CANTIDAD) VALUES (%1, 999, 5, 'Vieja', 'Caja', 1, "
                               "'l', 2)")
                    .arg(n));
    const QStringList antes = filas(n);
    fake->clearRecords();

    frmDeclaracion g;
    g.show();
    const struct {
        const char* rejilla;
        int filas;
        QString codigo;
    } casos[] = {{"VSFlexGrid3", 2, "ZZ999"}, {"VSFlexGrid6", 2, "77"}, {"VSFlexGrid4", 2, ""}, {"grdProdEnv", 2, "999"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.rejilla);
        const cRejillaEditable& r = rejilla(g, c.rejilla);
        ASSERT_EQ(r.FilasDatos(), c.filas);
        // The row is shown by its stored code where the master's description is missing.
        if (!c.codigo.isEmpty()) {
            EXPECT_TRUE(r.Fila(1).contains(c.codigo) || r.Fila(2).contains(c.codigo));
        }
    }
    tocarYDeshacer(g);
    g.Herramienta("ID_Guardar")->trigger();
    EXPECT_TRUE(fake->programMessages().isEmpty()) << fake->programMessages().join('\n').toStdString();
    EXPECT_EQ(filas(n), antes);
}

} // namespace
