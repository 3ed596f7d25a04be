// The three register submission-file windows and the main window's commands that open them.

#include "../BaseFicheros.h"

#include "app/ComandosMenu.h"
#include "app/frmVistaPrevia.h"
#include "app/shell/ComandosPrograma.h"
#include "export/GeneraAnual.h"
#include "export/GeneraComunicacion.h"
#include "export/GeneraDeclaracion.h"
#include "export/ventanas/frmGeneraAnual.h"
#include "export/ventanas/frmGeneraComunicacion.h"
#include "export/ventanas/frmGeneraDeclaracion.h"
#include "platform/report/Page.h"
#include "platform/report/PreviewWidget.h"
#include "platform/ui/testing/FakeUserInteraction.h"
#include "platform/ui/testing/GTestPrinters.h"
#include "platform/ui/testing/ModalDriver.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

using Kind = ui::FakeUserInteraction::Kind;
using ui::ModalDriver;

namespace {

// Shown when the office dialog was not accepted, so bImprimir is false; kTituloGuardar is the
// caption each save dialog is expected with.
const QString kSinFirma = QStringLiteral("No ha elegido lugar y fecha de firma, no se puede continuar.");
const QString kTituloGuardar = QStringLiteral("Ficheros de Declaración");

// Two declarations (9 of request 8, a new installation; 11 of request 10), two communications
// (5 and 12) and two annual declarations (20 without packed products, 3 with one).
const char* const kDatos =
    "INSERT INTO VORN_INDUSTRIAS (CI_EXPEDIENTE, T_TIPO_DOCUMENTO, COD_EXP_DECLA, T_CIFNIF, T_NOMBRE) VALUES "
    "(8, 'I', 9, 'B12345674', 'Aceites Norte');"
    "INSERT INTO VORN_INDUSTRIAS (CI_EXPEDIENTE, T_TIPO_DOCUMENTO, COD_EXP_DECLA, T_CIFNIF, T_NOMBRE) VALUES "
    "(9, 'D', 8, 'B12345674', 'Aceites Norte');"
    "INSERT INTO VORN_INDUSTRIAS (CI_EXPEDIENTE, T_TIPO_DOCUMENTO, COD_EXP_DECLA, T_CIFNIF, T_NOMBRE, "
    "C_PROV_KEV, C_NUM_KEV, T_OBSERVACIONES) VALUES (10, 'I', 11, '12345678Z', 'Conservas Sur', 41, 123, 'vieja');"
    "INSERT INTO VORN_INDUSTRIAS (CI_EXPEDIENTE, T_TIPO_DOCUMENTO, COD_EXP_DECLA, T_CIFNIF, T_NOMBRE, "
    "T_OBSERVACIONES, NU_VOLUMEN_FACTURACION, LUGAR, FECHA) VALUES (11, 'D', 10, '12345678Z', 'Conservas Sur', "
    "'Nota de l''almazara & <cía>', '1234567.5', 'Sevárez', '01/01/2020');"
    "INSERT INTO VORN_SOLICITUDES (CI_EXPEDIENTE, CI_REGISTRO, T_NOMBRE_REP) VALUES (8, 0, 'Eva');"
    "INSERT INTO VORN_SOLICITUDES (CI_EXPEDIENTE, CI_REGISTRO) VALUES (9, 0);"
    "INSERT INTO VORN_SOLICITUDES (CI_EXPEDIENTE, CI_REGISTRO, T_NOMBRE_REP) VALUES (10, 0, 'Ana');"
    "INSERT INTO VORN_SOLICITUDES (CI_EXPEDIENTE, CI_REGISTRO) VALUES (11, 0);"
    "INSERT INTO VORN_SOLICITUDES_TIPO (CI_EXPEDIENTE, C_TIPO_PROYECTO) VALUES (8, 10);"
    "INSERT INTO VORN_SOLICITUDES_TIPO (CI_EXPEDIENTE, C_TIPO_PROYECTO) VALUES (10, 26);"
    "INSERT INTO VORN_TITULARES (CI_EXPEDIENTE, T_CIFNIF_TIT, C_NATURALEZA) VALUES (11, '12345678Z', 3);"
    "INSERT INTO VORN_MATERIAS_PRODUCTO (CI_EXPEDIENTE, C_MATERIA, L_CONSUMO, N_CANTIDAD) VALUES (11, 5, 0, 10);"
    "INSERT INTO VORND_COMUNICACIONES (ID_COMUNICACION, TX_CIFNIF, TX_NOMBRE, CD_PROVINCIA) VALUES "
    "(5, 'B12345674', 'Bodegas & \"Sur\"', 41);"
    "INSERT INTO VORND_COMUNICACIONES (ID_COMUNICACION, TX_CIFNIF, TX_NOMBRE) VALUES (12, '12345678Z', 'Aceites');"
    "INSERT INTO VORND_MAT_PROD_COMUNICADO (ID_COMUNICACION, C_MATERIA, L_CONSUMO, N_CANTIDAD) VALUES (5, 7, 0, "
    "2.5);"
    "INSERT INTO VORNR_DECLARATIVAS_ANEXO (ID_DECLARATIVA_ANEXO, ID_DECLARATIVA, ID_EXPEDIENTE, ID_COMUNICACION) "
    "VALUES (1, 9, 0, 5);"
    "INSERT INTO VORN_INDUSTRIAS (CI_EXPEDIENTE, T_TIPO_DOCUMENTO, T_NOMBRE, C_PROV_KEV, C_NUM_KEV, T_EJERCICIO) "
    "VALUES (20, 'A', 'Bodega', 1, 12, 987);"
    "INSERT INTO VORN_INDUSTRIAS (CI_EXPEDIENTE, T_TIPO_DOCUMENTO, T_NOMBRE, C_PROV_KEV, C_NUM_KEV, T_EJERCICIO, "
    "NU_REGISTRO_ENV) VALUES (3, 'A', 'Almazara', 41, 5, 2023, 12);"
    "INSERT INTO VORN_SOLICITUDES (CI_EXPEDIENTE) VALUES (20);"
    "INSERT INTO VORN_SOLICITUDES (CI_EXPEDIENTE) VALUES (3);"
    "INSERT INTO VORN_MATERIAS_PRODUCTO (CI_EXPEDIENTE, C_MATERIA, L_CONSUMO, N_CANTIDAD) VALUES (3, 4, 1, 2);"
    "INSERT INTO VORND_PROD_MARCA_ENV (CI_EXPEDIENTE, ID_PRODUCTO, ID_SUBPRODUCTO, TX_MARCA, TX_ENVASE, "
    "TX_MEDIDA, NU_CAPACIDAD, NU_CANTIDAD) VALUES (3, 1, 2, 'La Marca', 'Botella', 'l', 0.75, 1200);";

// Texts of the Combo2 list in their shown order; the window must have that child, or the null
// pointer is used.
QStringList itemsDe(QWidget& v) {
    auto* combo = v.findChild<QComboBox*>("Combo2");
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
}

// Selects the list item of the entry (its text starts with the key and ".-.").
void elegir(QWidget& v, int clave) {
    auto* combo = v.findChild<QComboBox*>("Combo2");
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).startsWith(QString::number(clave) + ".-.")) {
            combo->setCurrentIndex(i);
            return;
        }
    // ADD_FAILURE lets the test go on, so a missing key shows as this failure plus the mismatches
    // that follow.
    ADD_FAILURE() << "no item for " << clave;
}

// Clicks the generate button, SSCommand1.
void generar(QWidget& v) { v.findChild<QPushButton*>("SSCommand1")->click(); }

// As the provincial-office dialog leaves a window whose user accepted it.
void firmar(cFormularioFichero& v) {
    // bImprimir is what the windows check before writing. mes holds the whole date, which later
    // tests expect stored as FECHA and printed as "3 de febrero de 2021".
    v.bImprimir = true;
    v.strProvincia = "Huélcar";
    v.dia = "3";
    v.mes = "03/02/2021";
    v.agno = "2021";
    v.ciudad = "Malvera";
}

// What the preview showed: its caption, whether it could print, and fields of the printed form
// (the first non-empty text of each, over all pages).
struct Vista {
    QString titulo;
    bool imprimible = true;
    QString nombre, lugarFecha;
};

// Walks the pages in order and returns the first non-empty text of the named field, or an empty
// string when no page has one.
QString campo(const report::Document& d, const char* nombre) {
    for (const report::Page& p : d.pages)
        if (const QString t = p.text(QString::fromLatin1(nombre)); !t.isEmpty()) return t;
    return {};
}

ModalDriver::Action verVista(Vista& vista) {
    // The action keeps vista by reference, so vista must outlive the driver's run. It throws when
    // the modal is not a preview holding a document.
    return [&vista](QWidget* d) {
        auto* previa = qobject_cast<frmVistaPrevia*>(d);
        if (!previa || !previa->arvInforme()->document()) throw std::runtime_error("not a preview with a form");
        const report::Document& doc = *previa->arvInforme()->document();
        vista.titulo = d->windowTitle();
        // Whether the print tool is enabled; the cases expect it only for the communication.
        vista.imprimible = previa->Herramienta("ID_Imprimir")->isEnabled();
        vista.nombre = campo(doc, "fldNombre");
        vista.lugarFecha = campo(doc, "fldLugarFecha");
    };
}

QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    // A missing file reads as "<no existe>" instead of empty bytes, so a missing output never
    // equals a written reference.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

// One window of each kind, with what differs between them.
struct Caso {
    const char* nombre;
    // Makes a fresh window on each call, so every case starts from an unloaded, unsigned one.
    std::function<std::unique_ptr<cFormularioFichero>()> crear;
    int clave;              // an entry that writes without any question
    const char* fichero;    // its file name
    std::function<QString(const QString&)> referencia; // the routine writing the same entry into a folder
    bool abiertaTrasFallo;  // a failed writing leaves the window open
    Vista vista;            // the printed form shown afterwards
};

const std::vector<Caso>& casos() {
    // Built once and shared by all tests. The order declaration, communication, annual is relied
    // on where casos()[0] is taken as the declaration.
    static const std::vector<Caso> lista = {
        {"declaración", [] { return std::make_unique<frmGeneraDeclaracion>(); }, 11, "FSD4100123.XML",
         [](const QString& carpeta) { return GenerarFicheroDeclaracion(11, carpeta); }, true,
         {"Declaración de una inscripción en el Tesmora de Valdorien", false, "CONSERVAS SUR",
          "En Malvera a 3 de febrero de 2021"}},
        {"comunicación", [] { return std::make_unique<frmGeneraComunicacion>(); }, 5, "COB12345674.XML",
         [](const QString& carpeta) { return GenerarFicheroComunicacion(5, carpeta); }, false,
         {"Comunicación de una inscripción en el Tesmora de Valdorien", true, "Bodegas & \"Sur\"",
          "En Malvera a 3 de febrero de 2021"}},
        {"anual", [] { return std::make_unique<frmGeneraAnual>(); }, 3, "DA4100005_2023.XML",
         [](const QString& carpeta) { return GenerarFicheroAnual(3, carpeta); }, false,
         {"Declaración Anual en el Tesmora de Valdorien", false, "ALMAZARA", "En Malvera a 3 de febrero de 2021"}},
    };
    return lista;
}

class VentanasFicheroTest : public BaseFicheros {
protected:
    void SetUp() override {
        // The base SetUp runs first, so cx is open before the rows of kDatos are inserted.
        BaseFicheros::SetUp();
        // Saved here and restored in TearDown before the base tears down, so a working directory
        // changed during a test does not carry into the next.
        directorioPrevio = QDir::currentPath();
        cx->executeScript(QString::fromUtf8(kDatos));
    }
    void TearDown() override {
        QDir::setCurrent(directorioPrevio);
        BaseFicheros::TearDown();
    }

    // The window of the case, loaded and shown, signed and with its entry selected.
    std::unique_ptr<cFormularioFichero> preparar(const Caso& c, int clave) {
        // The window is signed before Cargar and its entry is selected only after show, once the
        // list is filled.
        auto v = c.crear();
        firmar(*v);
        v->Cargar();
        v->show();
        elegir(*v, clave);
        return v;
    }

    // The place and date stored for a file, "LUGAR FECHA".
    QString lugarFecha(int expediente) {
        // Expects one row. With both columns null the result is a single space, the value
        // lugarFecha(8) checks for.
        db::Recordset r = cx->query("SELECT LUGAR, FECHA FROM VORN_INDUSTRIAS WHERE CI_EXPEDIENTE = " +
                                    QString::number(expediente));
        return r["LUGAR"].str() + " " + r["FECHA"].str();
    }

    QString directorioPrevio;
    // Lives as long as the fixture, so messages, questions and save dialogs are recorded and
    // answered from expectations instead of shown.
    ui::ScopedFakeInteraction fake;
};

TEST_F(VentanasFicheroTest, EachWindowShowsItsTextsAndItsEntriesSortedAsText) {
    const struct {
        std::unique_ptr<cFormularioFichero> v;
        const char* titulo;
        const char* etiqueta;
        QStringList items;
    } ventanas[] = {
        {std::make_unique<frmGeneraDeclaracion>(), "Generación de fichero de declaración", "Seleccione la Declaración.",
         {"11.-.Conservas Sur", "9.-.Aceites Norte"}},
        {std::make_unique<frmGeneraComunicacion>(), "Generación de fichero de declaración",
         "Seleccione la Comunicación.", {"12.-.Aceites", "5.-.Bodegas & \"Sur\""}},
        {std::make_unique<frmGeneraAnual>(), "Generación de fichero anual", "Nº entrada solicitud",
         {"20.-.Bodega", "3.-.Almazara"}},
    };
    // Each window lists its own entries sorted as text, so "11.-." comes before "9.-.". Nothing is
    // selected, and the progress bar stays hidden until a run.
    for (const auto& w : ventanas) {
        SCOPED_TRACE(w.titulo);
        w.v->Cargar();
        w.v->show();
        EXPECT_EQ(w.v->windowTitle(), QString::fromUtf8(w.titulo));
        EXPECT_EQ(w.v->findChild<QLabel*>("Label1")->text(), QString::fromUtf8(w.etiqueta));
        EXPECT_EQ(itemsDe(*w.v), w.items);
        EXPECT_EQ(w.v->findChild<QComboBox*>("Combo2")->currentIndex(), -1);
        EXPECT_FALSE(w.v->findChild<QProgressBar*>("ProgressBar1")->isVisible());
        EXPECT_EQ(w.v->findChild<QPushButton*>("SSCommand1")->toolTip(), "Generar Fichero");
        EXPECT_EQ(w.v->findChild<QPushButton*>("SSCommand2")->toolTip(), "Salir");
    }
    // Loading and showing the three windows asks nothing of the user.
    EXPECT_TRUE(fake->records().empty());

    // "Salir" closes the window.
    frmGeneraAnual v;
    v.Cargar();
    v.show();
    v.findChild<QPushButton*>("SSCommand2")->click();
    EXPECT_FALSE(v.isVisible());
}

TEST_F(VentanasFicheroTest, WithoutPlaceAndDateOrWithoutAnEntryNothingHappens) {
    // The second message of each case, in the order of casos().
    const char* sinEntrada[] = {"Debe seleccionar una entrada de declaración",
                                "Debe seleccionar una entrada de declaración", "Debe seleccionar un número de entrada"};
    for (size_t i = 0; i < casos().size(); ++i) {
        const Caso& c = casos()[i];
        SCOPED_TRACE(c.nombre);
        fake->clearRecords();
        auto v = c.crear();
        v->Cargar();
        v->show();
        elegir(*v, c.clave);
        generar(*v); // the office dialog was never accepted
        // Clearing the selection after signing tests the second check alone: signature present, no
        // entry.
        v->findChild<QComboBox*>("Combo2")->setCurrentIndex(-1);
        firmar(*v);
        generar(*v);
        // Exactly these two messages and nothing else are recorded, so neither check opens the
        // save dialog or asks a question.
        EXPECT_EQ(fake->programMessages(), (QStringList{kSinFirma, QString::fromUtf8(sinEntrada[i])}));
        EXPECT_EQ(fake->records().size(), 2u) << "no save dialog, no question";
        EXPECT_TRUE(v->isVisible());
    }
    EXPECT_TRUE(ficherosSalida().isEmpty());
}

TEST_F(VentanasFicheroTest, TheFileWrittenIsTheGenerationRoutinesOwnAndTheWindowCloses) {
    for (const Caso& c : casos()) {
        SCOPED_TRACE(c.nombre);
        fake->clearRecords();
        auto v = preparar(c, c.clave);
        const QString ruta = dirSalida.filePath(QString::fromLatin1(c.fichero));
        // The save dialog is answered with a path in dirSalida under the proposed name; a
        // different name would be refused, as the cancelling test shows.
        fake->expectSaveFile(kTituloGuardar, ruta);
        Vista vista;
        ModalDriver driver;
        // Reject closes the preview once verVista has read it, and the driver must meet exactly
        // that one modal.
        driver.expect(verVista(vista), ModalDriver::Finish::Reject);
        generar(*v);
        ASSERT_FALSE(driver.failed()) << driver.failureText();
        EXPECT_EQ(driver.seen().size(), 1u);
        EXPECT_EQ(vista.titulo, c.vista.titulo);
        EXPECT_EQ(vista.imprimible, c.vista.imprimible);
        EXPECT_EQ(vista.nombre, c.vista.nombre);
        EXPECT_EQ(vista.lugarFecha, c.vista.lugarFecha);

        const auto guardar = fake->recordsOf(Kind::SaveFile);
        ASSERT_EQ(guardar.size(), 1u);
        // The proposed name is built from the entry. FSD4100123 carries the 41 and 123 stored on
        // entry 11, and DA4100005_2023 carries the 41, 5 and 2023 of entry 3.
        EXPECT_EQ(guardar[0].proposedName, QString::fromLatin1(c.fichero));
        EXPECT_TRUE(fake->texts(Kind::Message).isEmpty()) << fake->texts(Kind::Message).join('\n').toStdString();
        EXPECT_TRUE(fake->programMessages().isEmpty()) << fake->programMessages().join('\n').toStdString();
        EXPECT_FALSE(v->isVisible());
        // A successful run closes the window with Accepted and leaves the progress bar at its
        // maximum or one short of it.
        EXPECT_EQ(v->result(), QDialog::Accepted);
        EXPECT_GE(v->findChild<QProgressBar*>("ProgressBar1")->value(),
                  v->findChild<QProgressBar*>("ProgressBar1")->maximum() - 1);

        // The generation routine writes the same entry into its own temporary folder. The window's
        // file must match it byte for byte, and the size check rules out an empty reference.
        QTemporaryDir ref;
        const QByteArray esperado = leer(c.referencia(ref.path()));
        EXPECT_GT(esperado.size(), 100);
        EXPECT_EQ(leer(ruta), esperado);
    }
    // The sorted names of the files in dirSalida, one per case, with nothing left behind by the
    // reference runs.
    EXPECT_EQ(ficherosSalida(), (QStringList{"COB12345674.XML", "DA4100005_2023.XML", "FSD4100123.XML"}));
}

TEST_F(VentanasFicheroTest, TheEntryWrittenIsHandedToThePrintedFormAndKeepsThePlaceAndDate) {
    // Runs one window on an entry with signing, a save path and a rejected preview, and returns
    // the name field of the printed form.
    const auto correr = [&](cFormularioFichero& v, int clave, const QString& fichero) {
        firmar(v);
        v.Cargar();
        v.show();
        elegir(v, clave);
        fake->expectSaveFile(kTituloGuardar, dirSalida.filePath(fichero));
        Vista vista;
        ModalDriver driver;
        driver.expect(verVista(vista), ModalDriver::Finish::Reject);
        generar(v);
        EXPECT_FALSE(driver.failed()) << driver.failureText();
        return vista.nombre;
    };
    frmGeneraDeclaracion d;
    // FIDB12345674 carries the CIF of entry 9, and afterwards the window holds the written entry
    // in ci_expediente.
    EXPECT_EQ(correr(d, 9, "FIDB12345674.XML"), "ACEITES NORTE");
    EXPECT_EQ(d.ci_expediente, 9);
    // The place and date chosen for the run are stored on the declaration written, and on no other.
    EXPECT_EQ(lugarFecha(9), "Malvera 03/02/2021");
    // Entry 11 keeps the place and date loaded by kDatos. Entry 8 has neither, so the two empty
    // values join to a single space.
    EXPECT_EQ(lugarFecha(11), "Sevárez 01/01/2020");
    EXPECT_EQ(lugarFecha(8), " ");

    frmGeneraComunicacion c;
    // CO12345678Z carries the CIF of communication 12. The communication's form shows the name as
    // stored, while the declaration and annual forms show it in capitals.
    EXPECT_EQ(correr(c, 12, "CO12345678Z.XML"), "Aceites");
    EXPECT_EQ(c.Id_Comunicacion, 12);

    frmGeneraAnual a;
    EXPECT_EQ(correr(a, 3, "DA4100005_2023.XML"), "ALMAZARA");
    EXPECT_EQ(a.ci_expediente, 3);
    EXPECT_EQ(lugarFecha(3), " ") << "the annual file keeps no place";
    // The three names written by this test, sorted, with no warning message from any run.
    EXPECT_EQ(ficherosSalida(), (QStringList{"CO12345678Z.XML", "DA4100005_2023.XML", "FIDB12345674.XML"}));
    EXPECT_TRUE(fake->texts(Kind::Message).isEmpty()) << fake->texts(Kind::Message).join('\n').toStdString();
}

TEST_F(VentanasFicheroTest, CancellingTheSaveDialogOrRenamingTheFileWritesNothing) {
    for (const Caso& c : casos()) {
        SCOPED_TRACE(c.nombre);
        fake->clearRecords();
        auto v = preparar(c, c.clave);
        // An empty path stands for a cancelled save dialog, which writes nothing and shows no
        // message.
        fake->expectSaveFile(kTituloGuardar, {});
        generar(*v);
        // A name other than the proposed one is refused with a program message, and the window
        // stays open with its progress bar hidden.
        fake->expectSaveFile(kTituloGuardar, dirSalida.filePath("otro.XML"));
        generar(*v);
        EXPECT_EQ(fake->programMessages(), QStringList{"No cambie el nombre del fichero"});
        EXPECT_TRUE(fake->texts(Kind::Message).isEmpty());
        EXPECT_TRUE(v->isVisible());
        EXPECT_FALSE(v->findChild<QProgressBar*>("ProgressBar1")->isVisible());
    }
    EXPECT_TRUE(ficherosSalida().isEmpty());
}

TEST_F(VentanasFicheroTest, AnAnnualDeclarationWithoutPackedProductsIsWrittenOnlyWhenTheUserAgrees) {
    frmGeneraAnual v;
    firmar(v);
    v.Cargar();
    v.show();
    elegir(v, 20);
    // Entry 20 has no packed products, so generating first asks PreguntaAnualSinProductos;
    // answering No stops the run before the save dialog.
    fake->expectQuestion(PreguntaAnualSinProductos(), ui::Answer::No);
    generar(v);
    EXPECT_EQ(fake->count(Kind::SaveFile), 0);
    EXPECT_TRUE(v.isVisible());
    EXPECT_TRUE(ficherosSalida().isEmpty());
    const auto pregunta = fake->recordsOf(Kind::Question);
    ASSERT_EQ(pregunta.size(), 1u);
    EXPECT_EQ(pregunta[0].text, "La declaración anual no tiene ningún producto en producción anual. ¿Desea generar el "
                                "fichero sin ningún producto?");
    EXPECT_EQ(pregunta[0].title, "Tesmora");

    fake->expectQuestion(PreguntaAnualSinProductos(), ui::Answer::Yes);
    // DA0100012_0987 carries the province 1, number 12 and exercise 987 of entry 20, padded in the
    // name.
    fake->expectSaveFile(kTituloGuardar, dirSalida.filePath("DA0100012_0987.XML"));
    Vista vista;
    ModalDriver driver;
    driver.expect(verVista(vista), ModalDriver::Finish::Reject);
    generar(v);
    EXPECT_FALSE(driver.failed()) << driver.failureText();
    EXPECT_EQ(vista.nombre, "BODEGA");
    // After Yes the run goes on as for any other entry, ending in the preview and a closed window.
    EXPECT_EQ(ficherosSalida(), QStringList{"DA0100012_0987.XML"});
    EXPECT_FALSE(v.isVisible());
}

TEST_F(VentanasFicheroTest, AFailedRunWritesNothingAndSaysWhy) {
    // The connection of the file cannot be opened: the database is not where the program looks.
    const QString sinConexion = QString::fromUtf8(
        "No se ha podido generar el fichero. Error al establecer la conexión a la base de datos.");
    for (const Caso& c : casos()) {
        SCOPED_TRACE(c.nombre);
        fake->clearRecords();
        auto v = preparar(c, c.clave);
        // Pointing the data folder at a missing subfolder makes the run's connection fail. It is
        // set back right after generar, so later cases and TearDown see the database again.
        gDatos->setDirectorio(dirSalida.filePath("sin-base"));
        fake->expectSaveFile(kTituloGuardar, dirSalida.filePath(QString::fromLatin1(c.fichero)));
        generar(*v);
        gDatos->setDirectorio(dirBD.path());
        EXPECT_EQ(fake->texts(Kind::Message), QStringList{sinConexion});
        // After a failed run only the declaration window stays open, keeping its selection with
        // the progress bar hidden; the other two close.
        EXPECT_EQ(v->isVisible(), c.abiertaTrasFallo);
        if (c.abiertaTrasFallo) {
            EXPECT_EQ(v->findChild<QComboBox*>("Combo2")->currentText(), "11.-.Conservas Sur");
            EXPECT_FALSE(v->findChild<QProgressBar*>("ProgressBar1")->isVisible());
        }
    }
    EXPECT_TRUE(ficherosSalida().isEmpty());

    // A declaration that fails half-way: the window stays, so a second try after the mend works.
    fake->clearRecords();
    // A non-numeric volume makes the declaration fail after the save dialog, with the error text
    // following "Error: ", and no file is left.
    cx->execute("UPDATE VORN_INDUSTRIAS SET NU_VOLUMEN_FACTURACION = 'mucho' WHERE CI_EXPEDIENTE = 11");
    auto v = preparar(casos()[0], 11);
    fake->expectSaveFile(kTituloGuardar, dirSalida.filePath("FSD4100123.XML"));
    generar(*v);
    ASSERT_EQ(fake->texts(Kind::Message).size(), 1u);
    EXPECT_TRUE(fake->texts(Kind::Message)[0].startsWith("No se ha podido generar el fichero. Error: "));
    EXPECT_TRUE(ficherosSalida().isEmpty());
    // With the value mended, the same window, still open, writes the file on a second click.
    cx->execute("UPDATE VORN_INDUSTRIAS SET NU_VOLUMEN_FACTURACION = '5' WHERE CI_EXPEDIENTE = 11");
    fake->expectSaveFile(kTituloGuardar, dirSalida.filePath("FSD4100123.XML"));
    ModalDriver driver;
    // An empty action only rejects the preview, whose object name is checked afterwards.
    driver.expect({}, ModalDriver::Finish::Reject);
    generar(*v);
    EXPECT_FALSE(driver.failed()) << driver.failureText();
    EXPECT_EQ(driver.seen().at(0).objectName, "frmVistaPrevia");
    EXPECT_EQ(ficherosSalida(), QStringList{"FSD4100123.XML"});
    EXPECT_FALSE(v->isVisible());

    // A request without a project type has no file name: said before the save dialog opens.
    fake->clearRecords();
    // Entry 9 belongs to request 8 through COD_EXP_DECLA. With its project type gone the name
    // cannot be built, and the run stops before any save dialog. Assigning v destroys the earlier
    // window.
    cx->execute("DELETE FROM VORN_SOLICITUDES_TIPO WHERE CI_EXPEDIENTE = 8");
    v = preparar(casos()[0], 9);
    generar(*v);
    EXPECT_EQ(fake->texts(Kind::Message),
              QStringList{"Error: La solicitud 8 no tiene tipo de proyecto: no se puede dar nombre al fichero."});
    EXPECT_EQ(fake->count(Kind::SaveFile), 0);
    EXPECT_TRUE(v->isVisible());
}

// The main window's command: office, then place and date, then the window.
class ComandosFicheroTest : public VentanasFicheroTest {
protected:
    void SetUp() override {
        VentanasFicheroTest::SetUp();
        // Registers the program's commands so that ComandosMenu::Ejecutar can find them by key.
        RegistrarComandosPrograma();
    }

    // Office dialog: the office, the place and date dialog, accept.
    static ModalDriver::Action oficina() {
        // Picks the office, opens the place-and-date dialog from its button and then accepts, so
        // the driver meets the two dialogs in that order.
        return ModalDriver::sequence({ModalDriver::setText("Combo2", "Córvega"), ModalDriver::click("btnLugarYFecha"),
                                      ModalDriver::click("SSCommand1")});
    }
    static ModalDriver::Action lugarYFecha(const QString& lugar, const QDate& fecha) {
        // Keeps lugar and fecha by value, since the action runs after the caller's arguments are
        // gone.
        return [lugar, fecha](QWidget* d) {
            ModalDriver::setText("cboProvincias", lugar)(d);
            ModalDriver::find<QDateEdit>(d, "fpHora")->setDate(fecha);
            ModalDriver::click("btnAceptar")(d);
        };
    }
};

TEST_F(ComandosFicheroTest, EachCommandAsksOfficePlaceAndDateThenOpensItsWindow) {
    const struct {
        const char* clave;
        const char* ventana;
        const char* llamador;
    } comandos[] = {
        {"ID_FicheroDeclaracion", "frmGeneraDeclaracion", "GeneraDeclaracion"},
        {"ID_FicheroComunicacion", "frmGeneraComunicacion", "GeneraComunicacion"},
        {"ID_DeclaraciónAnual", "frmGeneraAnual", "GeneraAnual"},
    };
    for (const auto& c : comandos) {
        SCOPED_TRACE(c.clave);
        LlamadorDelegacion recibido;
        ModalDriver driver;
        // Leave lets each of the first two dialogs finish through the button its action clicks;
        // the window itself is rejected once its fields are read.
        driver.expect(oficina(), ModalDriver::Finish::Leave)
            .expect(lugarYFecha("Jaramán", QDate(2022, 6, 5)), ModalDriver::Finish::Leave)
            .expect(
                [&](QWidget* d) {
                    // The fields are copied while the window is open, since it is gone once the
                    // command returns.
                    auto* v = dynamic_cast<cFormularioFichero*>(d);
                    if (!v) throw std::runtime_error("not a file window");
                    recibido.bImprimir = v->bImprimir;
                    recibido.strProvincia = v->strProvincia;
                    recibido.ciudad = v->ciudad;
                    recibido.mes = v->mes;
                    recibido.dia = v->dia;
                    recibido.agno = v->agno;
                    // Throwing here fails the run if the window opened without its two entries
                    // loaded.
                    if (itemsDe(*d).size() != 2) throw std::runtime_error("list not loaded");
                },
                ModalDriver::Finish::Reject);
        EXPECT_TRUE(ComandosMenu::Ejecutar(QString::fromUtf8(c.clave)));
        ASSERT_FALSE(driver.failed()) << driver.failureText();
        ASSERT_EQ(driver.seen().size(), 3u);
        EXPECT_EQ(driver.seen()[0].objectName, "frmDelegacion");
        EXPECT_EQ(driver.seen()[1].windowTitle, "Especifica lugar y fecha.");
        EXPECT_EQ(driver.seen()[2].objectName, c.ventana);
        EXPECT_TRUE(recibido.bImprimir);
        // The date 5 June 2022 arrives as day 5, month field 05/06/2022 and year 2022, with the
        // chosen place as the city.
        EXPECT_EQ((QStringList{recibido.dia, recibido.mes, recibido.agno, recibido.ciudad}),
                  (QStringList{"5", "05/06/2022", "2022", "Jaramán"}));
        // The declaration window gets no province, the other two get the office chosen.
        EXPECT_EQ(recibido.strProvincia,
                  QString(c.llamador) == "GeneraDeclaracion" ? QString() : QStringLiteral("Córvega"));
        // Once the command returns, no caller window is registered under the name.
        EXPECT_EQ(LlamadorDelegacion::Buscar(QString::fromUtf8(c.llamador)), nullptr) << "the window is gone";
    }
    EXPECT_TRUE(fake->records().empty());
}

TEST_F(ComandosFicheroTest, ACancelledOfficeDialogStillOpensTheWindowButNothingIsWritten) {
    ModalDriver driver;
    // Rejecting the office dialog leaves bImprimir unset, yet the window still opens; selecting an
    // entry and generating then ends at kSinFirma.
    driver.expect({}, ModalDriver::Finish::Reject)
        .expect(
            [&](QWidget* d) {
                ModalDriver::setText("Combo2", "11.-.Conservas Sur")(d);
                ModalDriver::click("SSCommand1")(d);
            },
            ModalDriver::Finish::Reject);
    ComandosMenu::Ejecutar("ID_FicheroDeclaracion");
    ASSERT_FALSE(driver.failed()) << driver.failureText();
    EXPECT_EQ(fake->programMessages(), QStringList{kSinFirma});
    EXPECT_TRUE(ficherosSalida().isEmpty());
}

TEST_F(ComandosFicheroTest, TheSecondRunKeepsItsPlaceOnItsOwnDeclaration) {
    // Each run of the command proposes no earlier file's place and stores its choice on the file
    // it writes.
    const auto correr = [&](int expediente, const QString& fichero, const QString& lugar, QString* propuesto) {
        Vista vista;
        ModalDriver driver;
        driver.expect(oficina(), ModalDriver::Finish::Leave)
            .expect(
                [=](QWidget* d) {
                    *propuesto = ModalDriver::find<QComboBox>(d, "cboProvincias")->currentText();
                    lugarYFecha(lugar, QDate(2023, 1, expediente))(d);
                },
                ModalDriver::Finish::Leave)
            .expect(
                [&](QWidget* d) {
                    elegir(*d, expediente);
                    fake->expectSaveFile(kTituloGuardar, dirSalida.filePath(fichero));
                    ModalDriver::click("SSCommand1")(d);
                },
                ModalDriver::Finish::Leave)
            .expect(verVista(vista), ModalDriver::Finish::Reject);
        ComandosMenu::Ejecutar("ID_FicheroDeclaracion");
        EXPECT_FALSE(driver.failed()) << driver.failureText();
        // For entry 11 with Malvera this is "En Malvera a 11 de enero de 2023".
        EXPECT_EQ(vista.lugarFecha, "En " + lugar + " a " + QString::number(expediente) + " de enero de 2023");
    };
    QString propuesto1, propuesto2;
    correr(11, "FSD4100123.XML", "Malvera", &propuesto1);
    correr(9, "FIDB12345674.XML", "Jaramán", &propuesto2);
    // Nothing is stored for the file about to be chosen, so the office is proposed, never the
    // place stored by the first run.
    EXPECT_EQ(propuesto1, "Córvega");
    EXPECT_EQ(propuesto2, "Córvega");
    EXPECT_EQ(ficherosSalida(), (QStringList{"FIDB12345674.XML", "FSD4100123.XML"}));
    // Each run stored its own place and date on the entry it wrote, with the day taken from the
    // entry's number.
    EXPECT_EQ(lugarFecha(11), "Malvera 11/01/2023");
    EXPECT_EQ(lugarFecha(9), "Jaramán 09/01/2023");
    EXPECT_TRUE(fake->texts(Kind::Message).isEmpty()) << fake->texts(Kind::Message).join('\n').toStdString();
}

} // namespace
