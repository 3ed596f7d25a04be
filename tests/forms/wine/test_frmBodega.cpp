/*
 * These tests work the winery form through its toolbar actions against the two wineries of the
 * fixture, 1 at 38/00012 and 2 at 06/00034. They cover how codes are given out, the uniqueness of
 * the province-and-number register key, refused fields, deletion blocked by linked declarations,
 * two connections creating wineries at once, and what remains usable after a save through the
 * question or after a list row that cannot be read. Rows are compared through a compact dump of
 * the winery table, with province and number as stored.
 */
#include "BaseFormVino.h"
#include "../../support/Usuario.h"

#include "data/cClaseDatosDAO.h"
#include "forms/wine/cDomicilioVino.h"
#include "forms/wine/frmBodega.h"

#include <QRadioButton>

using ui::Answer;

namespace {

class BodegaTest : public FormVinoTest {
protected:
    // A valid new winery in province 6 on the detail tab, not yet saved.
    void rellenar(frmBodega& f, const QString& numero, const QString& nombre = "Bodega Nueva") {
        herramienta(&f, "ID_InsertarNuevo");
        escribir(f.TX_NOMBRE_RS, nombre);
        elegir(f.domicilio->CD_PROVINCIA, "Almérida");
        elegir(f.domicilio->CD_MUNICIPIO, f.domicilio->CD_MUNICIPIO->itemText(0));
        escribir(f.CD_NUMERO_KEV, numero);
        escribir(f.NU_INDUSTRIAS, "0");
    }
    // One string per winery in code order, such as "1 6/123 Bodega Nueva", with province and
    // number unpadded as stored.
    QStringList bodegas() {
        QStringList r;
        for (db::Recordset rs = cx->query("SELECT ID_NIDPB, CD_PROVINCIA, CD_NUMERO_KEV, TX_NOMBRE_RS FROM "
                                          "VORND_DECL_EXIST_BODEGAS ORDER BY ID_NIDPB");
             !rs.isEOF(); rs.MoveNext())
            r << rs.value(0).str() + " " + rs.value(1).str() + "/" + rs.value(2).str() + " " + rs.value(3).str();
        return r;
    }
};

TEST_F(BodegaTest, FirstWineryTakesCodeOneThenHighestPlusOne) {
    // Declarations are removed along with the wineries, so the winery table starts empty.
    sql("DELETE FROM VORND_DECL_EXISTENCIAS; DELETE FROM VORND_DECL_PRODUCCION; DELETE FROM VORND_DECL_EXIST_BODEGAS");
    frmBodega f;
    f.show();
    EXPECT_EQ(f.windowTitle(), "Bodegas");
    // The winery option is hidden on this form, yet it is checked for a new entry (see below), so
    // every winery saved here is stored as one.
    EXPECT_TRUE(f.findChild<QRadioButton*>("opLG_BODEGA")->isHidden());
    EXPECT_FALSE(habilitada(&f, "ID_Borrar"));
    rellenar(f, "123");
    EXPECT_EQ(f.CD_PROVINCIA_KEV->text(), "06");
    // The typed 123 is shown padded to five digits and the province as "06", while the table
    // stores 6 and 123.
    EXPECT_EQ(f.CD_NUMERO_KEV->text(), "00123");
    EXPECT_TRUE(f.opLG_BODEGA->isChecked());
    herramienta(&f, "ID_Guardar");
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    EXPECT_EQ(bodegas(), QStringList{"1 6/123 Bodega Nueva"});
    EXPECT_EQ(claves(f.ListaEntradas(), "matricula_kev"), QStringList{"06/00123"});
    rellenar(f, "124", "Segunda");
    f.opLG_ALMACEN->click();
    herramienta(&f, "ID_Guardar");
    rellenar(f, "125", "Tercera");
    herramienta(&f, "ID_Guardar");
    // Freeing a lower code does not reuse it.
    irA(f.ListaEntradas(), "codigo", "2");
    fake->expectQuestion("¿Está seguro", Answer::Yes);
    herramienta(&f, "ID_Borrar");
    rellenar(f, "126", "Cuarta");
    herramienta(&f, "ID_Guardar");
    // Code 2 was freed, yet the new winery gets 4, the highest code 3 plus 1.
    EXPECT_EQ(bodegas(), (QStringList{"1 6/123 Bodega Nueva", "3 6/125 Tercera", "4 6/126 Cuarta"}));
    // The flag is stored as the text "True", and zero industries is stored as 0, not as a Null.
    EXPECT_EQ(valor("SELECT LG_BODEGA FROM VORND_DECL_EXIST_BODEGAS WHERE ID_NIDPB = 1").str(), "True");
    EXPECT_EQ(valor("SELECT NU_INDUSTRIAS FROM VORND_DECL_EXIST_BODEGAS WHERE ID_NIDPB = 1").toInt32(), 0);
    EXPECT_EQ(f.ListaEntradas()->value(f.ListaEntradas()->currentRow(), "codigo").str(), "4");
}

TEST_F(BodegaTest, RegisterNumberIsUniqueOnTheStoredProvinceAndNumber) {
    frmBodega f;
    f.show();
    // Winery 2 is 06/00034.
    rellenar(f, "34");
    herramienta(&f, "ID_Guardar");
    EXPECT_EQ(mensajes(), QStringList{"Ya existe una bodega con la Matricula (K.E.V.) 06/00034"});
    EXPECT_EQ(bodegas().size(), 2);
    // The refused entry stays on screen with Guardar still enabled, so it can be corrected and
    // saved.
    EXPECT_TRUE(habilitada(&f, "ID_Guardar")) << "the entry stays pending";
    EXPECT_EQ(f.TX_NOMBRE_RS->text(), "Bodega Nueva");

    // The helper field only mirrors the province; it cannot be typed over to dodge the check.
    EXPECT_TRUE(f.CD_PROVINCIA_KEV->isReadOnly());

    // A stored winery saved again with its own number is accepted.
    fake->clearRecords();
    fake->expectQuestion("¿Desea guardar los cambios?", Answer::No);
    f.findChild<QTabWidget*>("vsIndexTab1")->setCurrentIndex(0);
    irA(f.ListaEntradas(), "codigo", "2");
    f.findChild<QTabWidget*>("vsIndexTab1")->setCurrentIndex(1);
    EXPECT_EQ(f.CD_PROVINCIA_KEV->text(), "06");
    EXPECT_EQ(f.CD_NUMERO_KEV->text(), "00034");
    // Saving winery 2 with its own register number is not counted as a clash with itself.
    escribir(f.TX_ROTULO, "Llano Alto");
    herramienta(&f, "ID_Guardar");
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    EXPECT_EQ(valor("SELECT TX_ROTULO FROM VORND_DECL_EXIST_BODEGAS WHERE ID_NIDPB = 2").str(), "Llano Alto");

    // Moving winery 2 onto winery 1's number (38/00012) is refused.
    f.findChild<QTabWidget*>("vsIndexTab1")->setCurrentIndex(1);
    elegir(f.domicilio->CD_PROVINCIA, "Malvera");
    EXPECT_EQ(f.CD_PROVINCIA_KEV->text(), "38");
    elegir(f.domicilio->CD_MUNICIPIO, "Malvera");
    escribir(f.CD_NUMERO_KEV, "12");
    herramienta(&f, "ID_Guardar");
    EXPECT_EQ(mensajes(), QStringList{"Ya existe una bodega con la Matricula (K.E.V.) 38/00012"});
    // The refused move leaves the stored province at 6.
    EXPECT_EQ(valor("SELECT CD_PROVINCIA FROM VORND_DECL_EXIST_BODEGAS WHERE ID_NIDPB = 2").toInt32(), 6);
    fake->expectQuestion("¿Desea guardar los cambios?", Answer::No);
    f.close();
}

TEST_F(BodegaTest, CheckedFieldsAreRefusedWithTheirMessage) {
    frmBodega f;
    f.show();
    const struct {
        const char* numero;
        const char* industrias;
        const char* mensaje;
    } casos[] = {
        {"", "1", "El campo Matricula (K.E.V) debe ser mayor que cero. Debe introducir Matricula (K.E.V)."},
        {"77", "", "Debe introducir el nº de industrias\r\n"},
        {"0", "1", "El campo Número K.E.V debe ser mayor que cero. Debe introducir Número K.E.V.\r\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        fake->clearRecords();
        // From the second case on, the previous refused entry is still pending, so Insertar Nuevo
        // asks first; the answer No discards it.
        if (habilitada(&f, "ID_Guardar")) fake->expectQuestion("¿Desea guardar los cambios?", Answer::No);
        rellenar(f, c.numero);
        escribir(f.NU_INDUSTRIAS, c.industrias);
        herramienta(&f, "ID_Guardar");
        // An empty number and the number 0 give different messages, and some messages end in CRLF.
        EXPECT_EQ(mensajes(), QStringList{c.mensaje});
        EXPECT_EQ(bodegas().size(), 2);
    }
    fake->expectQuestion("¿Desea guardar los cambios?", Answer::No);
    f.close();
}

TEST_F(BodegaTest, DeletionRefusedWhileDeclarationsUseTheWinery) {
    frmBodega f;
    f.show();
    const struct {
        const char* codigo;
        const char* mensaje;
    } casos[] = {
        // Winery 1 has a stock and a production declaration: the stock one is named.
        {"1", "La Bodega con Matrícula (K.E.V.)  38/00012 no se puede eliminar al estar vinculada a Declaraciones de "
              "Existencias."},
        {"2", "La Bodega con Matrícula (K.E.V.)  06/00034 no se puede eliminar al estar vinculada a Declaraciones de "
              "Producción."},
    };
    for (const auto& c : casos) {
        fake->clearRecords();
        irA(f.ListaEntradas(), "codigo", c.codigo);
        fake->expectQuestion("¿Está seguro que quiere eliminar la entrada?", Answer::Yes);
        herramienta(&f, "ID_Borrar");
        EXPECT_EQ(mensajes(), QStringList{c.mensaje});
    }
    // Both refusals come after the confirmation, and no winery is deleted.
    EXPECT_EQ(bodegas().size(), 2);
}

TEST_F(BodegaTest, TwoCopiesCreatingWineriesGetDifferentCodes) {
    frmBodega f;
    f.show();
    rellenar(f, "501", "Copia uno");
    // Meanwhile the other copy of the program, on its own connection, stores its new winery.
    {
        // The global data object is swapped for one on a second connection, so form g reads and
        // writes as another copy would; the original is put back before f saves.
        std::shared_ptr<db::Connection> segunda = segundaConexion();
        std::unique_ptr<cClaseDatosDAO> propia = std::move(gDatos);
        gDatos = std::make_unique<cClaseDatosDAO>();
        gDatos->setConexion(segunda);
        frmBodega g;
        rellenar(g, "502", "Copia dos");
        herramienta(&g, "ID_Guardar");
        EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
        gDatos = std::move(propia);
    }
    // f began first but saves second and gets code 4, so the code is taken when saving, not when
    // the entry is begun.
    herramienta(&f, "ID_Guardar");
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    EXPECT_EQ(bodegas(), (QStringList{"1 38/12 Bodega Ribera", "2 6/34 Bodega Llano", "3 6/502 Copia dos",
                                      "4 6/501 Copia uno"}));
}

// Saved through the question of "Insertar Nuevo", the winery is stored and a blank new one is on
// screen: it has nothing to delete, and a search would replace it.
TEST_F(BodegaTest, ASaveThroughTheQuestionLeavesTheNewEntryWithoutDeleteOrSearch) {
    frmBodega f;
    f.show();
    const QStringList antes = bodegas();
    rellenar(f, "123", "Bodega Nueva");
    fake->expectQuestion("¿Desea guardar los cambios?", Answer::Yes);
    // PulsarHerramienta reports whether the action could be used; the answer Yes stores the winery
    // before the blank entry appears.
    ASSERT_TRUE(usuario::PulsarHerramienta(&f, "ID_InsertarNuevo"));
    const QStringList guardadas = bodegas();
    ASSERT_EQ(guardadas.size(), antes.size() + 1);
    EXPECT_TRUE(f.TX_NOMBRE_RS->text().isEmpty());
    EXPECT_FALSE(usuario::PulsarHerramienta(&f, "ID_Borrar"));
    usuario::Teclear(f.TX_NOMBRE_RS, "A medias");
    // Buscar is refused too, and the half-typed name stays on screen instead of being replaced.
    EXPECT_FALSE(usuario::PulsarHerramienta(&f, "ID_Buscar"));
    EXPECT_EQ(f.TX_NOMBRE_RS->text(), "A medias");
    EXPECT_EQ(bodegas(), guardadas);
}

// A winery whose row is gone when its list row is clicked leaves no winery on screen: nothing of
// the one shown before can be saved over it.
TEST_F(BodegaTest, AWineryThatCannotBeReadLeavesNoWineryOnScreen) {
    frmBodega f;
    f.show();
    ui::ListGrid* lista = f.ListaEntradas();
    // Winery 1 is read first, so the form has real content that the failed read must clear.
    usuario::PulsarFila(lista, usuario::PosicionDe(lista, "codigo", "1"));
    ASSERT_EQ(f.TX_NOMBRE_RS->text(), "Bodega Ribera");
    const QStringList antes = bodegas();
    // The row is deleted behind the form's back, while the list still shows winery 2.
    sql("DELETE FROM VORND_DECL_EXIST_BODEGAS WHERE ID_NIDPB = 2");
    usuario::PulsarFila(lista, usuario::PosicionDe(lista, "codigo", "2"));
    EXPECT_TRUE(f.TX_NOMBRE_RS->text().isEmpty());
    EXPECT_TRUE(f.ID_NIDPB->text().isEmpty());
    EXPECT_FALSE(f.TX_NOMBRE_RS->isVisibleTo(&f));
    ASSERT_EQ(mensajes().size(), 1);
    // The message names the code and the register number and name taken from the list row.
    EXPECT_TRUE(mensajes()[0].startsWith("No se ha podido leer la entrada Código 2 (06/00034, Bodega Llano)"))
        << mensajes()[0].toStdString();
    for (const char* k : {"ID_Guardar", "ID_Borrar", "ID_Buscar"}) EXPECT_FALSE(usuario::PulsarHerramienta(&f, k)) << k;
    // Only winery 1 remains, and nothing was written in place of winery 2.
    EXPECT_EQ(bodegas(), antes.mid(0, 1));
}

} // namespace
