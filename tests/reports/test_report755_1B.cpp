#include "reports/report755_1B.h"

#include "data/Configuracion.h"
#include "data/cClaseDatosDAO.h"
#include "data/cDataComun.h"
#include "data/cDataDeclaracion.h"
#include "platform/db/Connection.h"
#include "platform/report/Renderer.h"
#include "platform/ui/testing/FakeUserInteraction.h"
#include "platform/ui/testing/GTestPrinters.h"

#include <QFile>

#include <cmath>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A request as the form stores it: industry 1 on register entry 1, with a notification address,
// a representative, an author, two statements and two documents (one with its free-text detail).
const char* const kSolicitud =
    "INSERT INTO VORN_REGISTROS (CI_REGISTRO, C_PROVINCIA, C_SECTOR, T_NOMBRE, T_ROTULO, T_TELEFONO, E_MAIL, "
    "L_INVALIDO) VALUES (1, 17, 1, 'Conservas Ribera S.L.', 'La Ribera', '957000000', 'info@ribera.es', 'N');"
    "INSERT INTO VORN_INDUSTRIAS (CI_EXPEDIENTE, T_TIPO_DOCUMENTO, COD_EXP_DECLA, T_CIFNIF, T_NOMBRE, T_ROTULO, "
    "N_ESTABLECIMIENTO, TX_TVIA, TX_NVIAC, TX_NUMER, TX_CNUMER, TX_KMT, TX_BLOQ, TX_PORT, TX_ESCA, TX_PLAN, "
    "TX_PUER, N_POSTAL, C_PROVINCIA_IND, C_MUNICIPIO_IND, T_TELEFONO, T_FAX, TX_TVIA_NOT, TX_NVIAC_NOT, "
    "TX_NUMER_NOT, N_POSTAL_NOTIF, C_PROVINCIA_NOTIF, C_MUNICIPIO_NOTIF, T_TELEFONO_NOTIF, T_FAX_NOTIF, "
    "C_TIPO_INDUSTRIA, C_PROV_KEV, C_NUM_KEV) VALUES (1, 'I', 0, 'B12345674', '  Conservas Ribera S.L. ', "
    "'La Ribera', 1250, 'CR', 'Real', '5', 'B', '3', '2', ' ', 'A', '1', 'Izq', 4001, 17, 2, '957000000', "
    "'957000001', 'AV', 'Mayor', '7', NULL, 17, 3, '957000002', '957000003', 1, 17, 45);"
    "INSERT INTO VORN_SOLICITUDES (CI_EXPEDIENTE, CI_REGISTRO, T_NOMBRE_REP, T_CIFNIF_REP, T_CARGO_REP, "
    "E_MAIL_REP, T_AUTOR, TX_CIFNIF_AUTOR, T_TITULACION, TX_ESPECIALIDAD, TX_COMUNICACION, FH_COMUNICACION) "
    "VALUES (1, 1, 'Ana Ruiz', '12345678Z', 'Gerente', 'ana@ribera.es', 'Luis Gil', '00000000T', 'Ingeniero', "
    "'Agrónomo', 'SE\\012\\09', '2024-02-10 00:00:00');"
    "INSERT INTO VORN_ACTIVIDADES_INDUSTRIA (CI_EXPEDIENTE, C_ACTIVIDAD, N_CANTIDAD) VALUES (1, '010101', 0);"
    "INSERT INTO VORNR_DECLARATIVAS_ANEXO (ID_DECLARATIVA_ANEXO, ID_DECLARATIVA, ID_EXPEDIENTE, ID_COMUNICACION) "
    "VALUES (1, 101, 1, 0);"
    "INSERT INTO VORNR_DECLARATIVAS_ANEXO (ID_DECLARATIVA_ANEXO, ID_DECLARATIVA, ID_EXPEDIENTE, ID_COMUNICACION) "
    "VALUES (2, 105, 1, 0);"
    "INSERT INTO VORN_DOCUMENTOS_SOLICITUD (CI_EXPEDIENTE, C_APLICACION, C_DOCUMENTO, L_NECESARIO, F_SOLICITUD, "
    "F_PRESENTACION, TX_ESPECIFICAR) VALUES (1, 'VORN', '101', 0, '2024-03-01 00:00:00', '2024-03-01 00:00:00', '');"
    "INSERT INTO VORN_DOCUMENTOS_SOLICITUD (CI_EXPEDIENTE, C_APLICACION, C_DOCUMENTO, L_NECESARIO, F_SOLICITUD, "
    "F_PRESENTACION, TX_ESPECIFICAR) VALUES (1, 'VORN', '204', 1, '2024-03-01 00:00:00', '2024-03-01 00:00:00', "
    "'Licencia de apertura nº 88/2023');";

class Report755_1BTest : public ::testing::Test {
protected:
    // Each test works on its own copy of VORN_NEW.MDB in a temporary folder, so the seed and any
    // later updates or dropped tables never reach the template.
    void SetUp() override {
        const QString ruta = dir.filePath("Vorn.mdb");
        ASSERT_TRUE(QFile::copy(QStringLiteral(VORN_APP_DIR "/VORN_NEW.MDB"), ruta));
        // The copy is made owner read-write before any script writes to it, whatever permissions
        // it took from the template.
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
        cx = db::Connection::open(ruta, ClaveBaseDatos());
        // The globals are created before the seed script and before any report runs, and gDatos is
        // bound to this test's connection.
        gDatos = std::make_unique<cClaseDatosDAO>();
        gDatos->setConexion(cx);
        gDataComun = std::make_unique<cDataComun>();
        gDataDeclaracion = std::make_unique<cDataDeclaracion>();
        cx->executeScript(QString::fromUtf8(kSolicitud));
    }
    // Globals go in reverse order of creation. The members then die in reverse declaration order,
    // so cx closes before dir removes the database file.
    void TearDown() override {
        gDataDeclaracion.reset();
        gDataComun.reset();
        gDatos.reset();
    }

    // Replaces every project type of request 1 with the given list; an empty list leaves the
    // request with no types.
    void tipos(const std::vector<int>& lista) {
        cx->executeScript("DELETE FROM VORN_SOLICITUDES_TIPO");
        for (int t : lista)
            cx->executeScript(QStringLiteral("INSERT INTO VORN_SOLICITUDES_TIPO (CI_EXPEDIENTE, C_TIPO_PROYECTO) "
                                             "VALUES (1, %1)")
                                  .arg(t));
    }

    // Defaults to request '1' on register entry 1. A new report each call keeps one run from
    // leaking into the next.
    report::Document imprimir(const QString& expediente = "1", double registro = 1) {
        informe = std::make_unique<report755_1B>();
        informe->ci_expediente = expediente;
        informe->ci_registro = registro;
        informe->dia = "5";
        informe->mes = "05/03/2024";
        informe->agno = "2024";
        informe->ciudad = "Lucenilla";
        informe->provincia = "Córvega";
        return informe->run();
    }

    // Every text of the field over all pages, in page order.
    static QStringList todos(const report::Document& d, const QString& campo) {
        QStringList r;
        for (const report::Page& p : d.pages) r += p.textsOf(campo);
        return r;
    }
    // Texts of the field `texto` whose row carries an "X" in the field `marca` (same page, same line).
    static QStringList marcados(const report::Document& d, const QString& marca, const QString& texto) {
        QStringList r;
        for (const report::Page& p : d.pages)
            for (const report::TextRun& t : p.texts) {
                if (t.name != texto) continue;
                for (const report::TextRun& m : p.texts)
                    if (m.name == marca && m.text == "X" && std::abs(m.rect.y - t.rect.y) < 1) r << t.text;
            }
        return r;
    }
    // The one text of a field of the last report printed; an empty field leaves no text on the page.
    QString uno(const report::Document& d, const QString& campo) const {
        // '<no existe>' tells a field the report lacks apart from one that printed nothing. A
        // field printed twice comes back as '<2 veces>' rather than either text.
        if (!informe->findItem(campo)) return QStringLiteral("<no existe>");
        const QStringList t = todos(d, campo);
        if (t.isEmpty()) return QString();
        return t.size() == 1 ? t.front() : QStringLiteral("<%1 veces>").arg(t.size());
    }

    QTemporaryDir dir;
    std::shared_ptr<db::Connection> cx;
    ui::ScopedFakeInteraction fake;
    std::unique_ptr<report755_1B> informe;
};

TEST_F(Report755_1BTest, HeadingAndSectionOneComeFromTheRequest) {
    tipos({21, 23, 60, 41});
    const report::Document d = imprimir();
    ASSERT_GE(d.pageCount(), 1);
    // No record of any kind is allowed; any message texts are shown if one appears.
    EXPECT_TRUE(fake->records().empty()) << fake->texts(ui::FakeUserInteraction::Kind::Message).join("\n").toStdString();
    // The stored name loses its surrounding spaces. The domicile joins the street with 'Km. 3',
    // and the number joins number, letter and 'Blq. 2'. The NULL notification postal code stays
    // empty, while 4001 prints as '04001'.
    const std::vector<std::pair<const char*, QString>> esperados = {
        {"lblAnexo", "ANEXO 1-B"},
        {"lblAnverso", "ANVERSO"},
        {"lblTitulo", "TESMORA DE VALDORIEN"},
        {"lblSolicitud", "SOLICITUD"},
        {"lblInscripcion", "INSCRIPCIÓN"},
        {"lblCodigo", "000755/1"},
        {"chkAgroalimentaria", "X"},
        {"chkServicios", ""},
        {"fldNombre", "Conservas Ribera S.L."},
        {"fldCIF", "B12345674"},
        {"fldIndTipoVia", "Carretera"},
        {"fldIndDomicilio", "Real Km. 3"},
        {"fldIndNumero", "5 B Blq. 2"},
        {"fldIndEsc", "A"},
        {"fldIndPiso", "1"},
        {"fldIndPuerta", "Izq"},
        {"fldLocalidad", "Lucenilla"},
        {"fldProvincia", "Córvega"},
        {"fldCP", "04001"},
        {"fldTelefono", "957000000"},
        {"fldFax", "957000001"},
        {"fldEmail", "info@ribera.es"},
        {"fldRotulo", "La Ribera"},
        {"fldEstablecimientos", "1250"},
        {"fldActividad", "Sacrificio de ganado y despiece de carnes"},
        {"fldDivision", "Industrias de productos alimenticios"},
        {"fldSubdivision", "Industrias cárnicas"},
        {"fldNombreRep", "Ana Ruiz"},
        {"fldCIFRep", "12345678Z"},
        {"fldCargoRep", "Gerente"},
        {"fldNotTipoVia", "Avenida"},
        {"fldNotDomicilio", "Mayor"},
        {"fldNotNumero", "7"},
        {"fldLocalidadNot", "Montesur"},
        {"fldProvinciaNot", "Córvega"},
        {"fldCPNot", ""},
        {"fldTelefonoNot", "957000002"},
        {"fldFaxNot", "957000003"},
        {"fldEmailNot", "ana@ribera.es"},
        {"fldFhComunicacion", "10/02/2024"},
        {"fldTxComunicacion", "SE\\012\\09"},
    };
    for (const auto& [campo, valor] : esperados) EXPECT_EQ(uno(d, campo), valor) << campo;
}

// Checks which of the twelve boxes each set of project types marks, read in the order of todas,
// and when the register-number fields are left blank.
TEST_F(Report755_1BTest, ProjectTypesMarkTheirBoxes) {
    struct Caso {
        std::vector<int> tipos;
        QStringList marcados;
        QString kevProv, kevNum;
    };
    const QStringList todas = {"chkInstalacion", "chkModificado", "chkTipo21", "chkTipo22", "chkTipo23", "chkTipo29",
                               "chkRegularizacion", "chkServIngenieria", "chkServAsistencia", "chkInclusion",
                               "chkBaja", "chkTecnico"};
    // Types 21, 23 and 60 mark chkModificado, chkTipo21, chkTipo23 and chkRegularizacion. Type 10
    // marks chkInstalacion and blanks both register fields. chkTecnico comes from the stored
    // author in every case.
    const std::vector<Caso> casos = {
        // The author alone marks the technician's box.
        {{}, {"chkTecnico"}, "17", "45"},
        {{21, 23, 60}, {"chkModificado", "chkTipo21", "chkTipo23", "chkRegularizacion", "chkTecnico"}, "17", "45"},
        // A new installation has no register number yet.
        {{10, 40, 100}, {"chkInstalacion", "chkServIngenieria", "chkInclusion", "chkTecnico"}, "", ""},
        {{29, 30, 41, 110, 200}, {"chkModificado", "chkTipo29", "chkRegularizacion", "chkServAsistencia", "chkBaja",
                                  "chkTecnico"}, "17", "45"},
    };
    // tipos deletes before inserting, so each case starts from exactly its own list.
    for (const Caso& c : casos) {
        tipos(c.tipos);
        const report::Document d = imprimir();
        QStringList marcados;
        for (const QString& n : todas)
            if (uno(d, n) == "X") marcados << n;
        EXPECT_EQ(marcados, c.marcados) << c.marcados.join(",").toStdString();
        EXPECT_EQ(uno(d, "fldKEVProv"), c.kevProv);
        EXPECT_EQ(uno(d, "fldKEVNum"), c.kevNum);
    }
    // Type 50 marks the technician's box even without an author.
    cx->executeScript("UPDATE VORN_SOLICITUDES SET T_AUTOR = NULL");
    tipos({});
    // With no author and no types, the technician's box stays empty.
    EXPECT_EQ(uno(imprimir(), "chkTecnico"), "");
    tipos({50});
    EXPECT_EQ(uno(imprimir(), "chkTecnico"), "X");
}

TEST_F(Report755_1BTest, StatementsAreGroupedUnderTheirSections) {
    tipos({21});
    const report::Document d = imprimir();
    // One heading per section, marked for the request's own section only.
    EXPECT_EQ(todos(d, "txtSeccion"), QStringList({"Industrias agroalimentarias y empresas de servicios",
                                                   "Envasadores de vinos y bebidas alcohólicas",
                                                   "Industrias artesanas agroalimentarias"}));
    EXPECT_EQ(marcados(d, "chkSeccion", "txtSeccion"),
              QStringList{"Industrias agroalimentarias y empresas de servicios"});
    // Every statement of the request form, the stored ones marked.
    const int declarativas =
        cx->query("SELECT COUNT(*) FROM VORND_DECLARATIVAS WHERE CD_TIPO_ANEXO = '1'").value(0).toInt32();
    EXPECT_EQ(todos(d, "txtDeclarativa").size(), declarativas);
    const QStringList marcadas = marcados(d, "chkDeclarativa", "txtDeclarativa");
    // The seed links two statements to request 1, so exactly two rows carry a mark, in the order
    // checked below.
    ASSERT_EQ(marcadas.size(), 2);
    EXPECT_TRUE(marcadas[0].startsWith("CONSIENTO expresamente")) << marcadas[0].toStdString();
    EXPECT_TRUE(marcadas[1].startsWith("Me comprometo a comunicar")) << marcadas[1].toStdString();
}

TEST_F(Report755_1BTest, DocumentsShowMarksFreeTextAndPreviousSubmission) {
    tipos({21});
    report::Document d = imprimir();
    QStringList encabezados = todos(d, "txtEncabezado");
    // removeAll(QString()) also drops empty strings, because Qt compares null and empty QStrings
    // as equal. Only headings with text are counted.
    encabezados.removeAll(QString());
    EXPECT_EQ(encabezados.size(), 3);
    EXPECT_EQ(encabezados.value(0), "A) DOCUMENTACIÓN GENERAL");
    EXPECT_EQ(todos(d, "txtDocumento").size(), 11);
    // Both stored documents are marked: the one with L_NECESARIO 0 as well as the one with 1.
    EXPECT_EQ(marcados(d, "chkDocumento", "txtDocumento"), QStringList({"Copia del DNI/NIE del solicitante o de su representante",
                                     "Licencia municipal de actividad o de apertura"}));
    // The free text of the presented document only; document 206 needs one but was not presented.
    QStringList textosLibres = todos(d, "txtEspecificar");
    textosLibres.removeAll(QString());
    EXPECT_EQ(textosLibres, QStringList{"Licencia de apertura nº 88/2023"});
    // With no TX_LETRAS stored, no letters mark is printed.
    EXPECT_TRUE(todos(d, "chkLetras").isEmpty());

    // The spaces around ' a) y c) ' are dropped, and FH_LETRAS prints as 20/11/2023 inside the
    // sentence.
    cx->executeScript("UPDATE VORN_SOLICITUDES SET TX_LETRAS = ' a) y c) ', FH_LETRAS = '2023-11-20 00:00:00', "
                      "TX_PROCEDIMIENTO = 'Ayudas 2023'");
    d = imprimir();
    EXPECT_EQ(todos(d, "chkLetras"), QStringList{"X"});
    // The sentence may be split across several runs, so they are joined before comparing.
    EXPECT_EQ(todos(d, "txtLetras").join(""), "Los documentos relacionados en el artículo 7.2. letras a) y c) ya obran en poder "
                                    "de la Administración los cuales fueron presentados con fecha 20/11/2023 para el "
                                    "procedimento Ayudas 2023");
}

TEST_F(Report755_1BTest, SignatureBlockAndOfficeLine) {
    tipos({21});
    const report::Document d = imprimir();
    EXPECT_EQ(uno(d, "fldLugarFecha"), "En Lucenilla a 5 de marzo de 2024");
    EXPECT_EQ(uno(d, "fldFirma"), "Fdo.: Ana Ruiz");
    EXPECT_EQ(uno(d, "fldDelegado"), "ILMO/A. SR/A. DELEGADO/A PROVINCIAL EN CÓRVEGA");
    EXPECT_TRUE(uno(d, "fldTextoFinal").contains("del proyecto/actividad de Sacrificio de ganado y despiece de carnes "
                                                 "en la división y subdivisión Industrias de productos alimenticios, "
                                                 "Industrias cárnicas"));
    // Everything lies inside the sheet.
    for (const report::Page& p : d.pages)
        for (const report::TextRun& t : p.texts) {
            EXPECT_GE(t.rect.x, 0) << t.name.toStdString();
            // A margin of 0.01 page units absorbs rounding at the right and bottom edges.
            EXPECT_LE(t.rect.right(), p.size.width() + 0.01) << t.name.toStdString();
            EXPECT_LE(t.rect.bottom(), p.size.height() + 0.01) << t.name.toStdString();
        }
    // Rendered to a file when asked, to look at.
    const QByteArray destino = qgetenv("VORN_PDF_755_1B");
    if (!destino.isEmpty()) {
        QString error;
        EXPECT_TRUE(report::exportPdf(d, QString::fromLocal8Bit(destino), &error)) << error.toStdString();
    }
}

// Request and register 99 do not exist. The fields print empty, and all three section headings are
// still listed with none marked.
TEST_F(Report755_1BTest, MissingRequestLeavesBoxesEmpty) {
    const report::Document d = imprimir("99", 99);
    ASSERT_GE(d.pageCount(), 1);
    EXPECT_EQ(uno(d, "fldNombre"), "");
    EXPECT_EQ(uno(d, "fldTelefono"), "");
    EXPECT_EQ(uno(d, "chkAgroalimentaria"), "");
    EXPECT_EQ(todos(d, "txtSeccion").size(), 3);
    EXPECT_TRUE(todos(d, "chkSeccion").isEmpty());
}

TEST_F(Report755_1BTest, HeadingEmblemsOnTheFirstSheetAndRunningHeaderOnTheOthers) {
    tipos({21});
    const report::Document d = imprimir();
    // The running-header checks below need at least a second sheet.
    ASSERT_GE(d.pageCount(), 2);
    for (const char* imagen : {"imgEscudo", "imgConsejeria"}) {
        const report::ImageRun* run = d.pages[0].findImage(QString::fromLatin1(imagen));
        ASSERT_NE(run, nullptr) << imagen;
        ASSERT_TRUE(run->art && !run->art->isNull()) << imagen << " is drawn as vector artwork";
        // In page units, each emblem must be wider than 8 and end above 30 to count as part of the
        // heading.
        EXPECT_GT(run->rect.w, 8) << imagen;
        EXPECT_LT(run->rect.bottom(), 30) << imagen << " lies in the heading";
    }
    // The first sheet has the full heading; every later one the form code, sheet and applicant.
    EXPECT_EQ(d.pages[0].findText(u"fldCabHoja"), nullptr);
    for (int p = 1; p < d.pageCount(); ++p) {
        const report::Page& hoja = d.pages[std::size_t(p)];
        EXPECT_EQ(hoja.text(u"lblCabCodigo"), "000755/1");
        // Sheet numbers are one-based: in a three-sheet document, the sheet at index 1 reads 'Hoja
        // 2 de 3'.
        EXPECT_EQ(hoja.text(u"fldCabHoja"), QStringLiteral("Hoja %1 de %2").arg(p + 1).arg(d.pageCount()));
        EXPECT_EQ(hoja.text(u"fldCabSolicitante"), "Conservas Ribera S.L. (B12345674)");
    }
}

// The month name must come out the same for all of these forms of mes: day/month/year with or
// without leading zeros, an ISO date, or either one with a time.
TEST_F(Report755_1BTest, MonthIsPrintedWhateverFormTheDateWasStoredIn) {
    tipos({21});
    for (const char* fecha : {"05/03/2024", "5/3/2024", "2024-03-05", "05/03/2024 10:30:00", "2024-03-05 00:00:00"}) {
        informe = std::make_unique<report755_1B>();
        informe->ci_expediente = "1";
        informe->ci_registro = 1;
        informe->dia = "5";
        informe->mes = QString::fromLatin1(fecha);
        informe->agno = "2024";
        informe->ciudad = "Lucenilla";
        // provincia is left unset here; only the place line is checked.
        EXPECT_EQ(uno(informe->run(), "fldLugarFecha"), "En Lucenilla a 5 de marzo de 2024") << fecha;
    }
}

TEST_F(Report755_1BTest, EstablishmentsPrintAsStored) {
    tipos({21});
    EXPECT_EQ(uno(imprimir(), "fldEstablecimientos"), "1250");
    cx->executeScript("UPDATE VORN_INDUSTRIAS SET N_ESTABLECIMIENTO = NULL");
    // A NULL count prints nothing here, unlike the 1-A form, where a NULL establishments count
    // prints '0'.
    EXPECT_EQ(uno(imprimir(), "fldEstablecimientos"), "");
}

// Dropping the link table makes the statements sub-report fail. The test expects one critical
// 'Error: ' message and no statement rows, while every other part still prints.
TEST_F(Report755_1BTest, FailingSubReportIsReportedAndTheFormStillPrints) {
    tipos({21});
    cx->executeScript("DROP TABLE VORNR_DECLARATIVAS_ANEXO");
    const report::Document d = imprimir();
    ASSERT_GE(d.pageCount(), 1) << "the preview still has the form to show";
    const auto mensajes = fake->recordsOf(ui::FakeUserInteraction::Kind::Message);
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_TRUE(mensajes[0].text.startsWith("Error: ")) << mensajes[0].text.toStdString();
    EXPECT_EQ(mensajes[0].icon, ui::Icon::Critical);
    // That sub-report ended; the rest of the form is there.
    EXPECT_TRUE(todos(d, "txtDeclarativa").isEmpty());
    EXPECT_EQ(uno(d, "fldNombre"), "Conservas Ribera S.L.");
    EXPECT_EQ(todos(d, "txtDocumento").size(), 11);
    EXPECT_EQ(uno(d, "fldFirma"), "Fdo.: Ana Ruiz");
}

// Long stored values must fit their boxes by shrinking or wrapping without being cut. Only a value
// that still does not fit is cut and listed in cutFields.
TEST_F(Report755_1BTest, LongValuesShrinkOrWrapInTheirBoxesAndWhatIsCutIsReported) {
    tipos({21});
    // The name is cut to 150 characters and the street to 254, both made from repeats of a phrase.
    const QString nombre = QString("Conservas y Elaborados Hortofrutícolas de la Ribera ").repeated(3).left(150);
    const QString calle = QString("Camino de servicio paralelo a la carretera comarcal ").repeated(5).left(254);
    const QString comunicacion = "SE/2024/000123/ABCD";
    // TX_KMT is emptied, so the domicile is the street alone with no ' Km.' part and can be
    // compared with it exactly.
    cx->executeScript(QStringLiteral("UPDATE VORN_INDUSTRIAS SET T_NOMBRE = '%1', TX_NVIAC = '%2', TX_KMT = ''")
                          .arg(nombre, calle));
    cx->executeScript(QStringLiteral("UPDATE VORN_SOLICITUDES SET TX_COMUNICACION = '%1'").arg(comunicacion));
    report::Document d = imprimir();
    EXPECT_TRUE(d.cutFields.empty()) << d.cutFieldsDescribed().join("; ").toStdString();
    const report::TextRun* n = d.pages[0].findText(u"fldNombre");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->text, nombre);
    // Shrinking never goes below report::kLegiblePoints.
    EXPECT_GE(n->font.pointSizeF(), report::kLegiblePoints);
    EXPECT_EQ(d.pages[0].text(u"fldIndDomicilio"), calle);
    // The communication number and the KEV number stay on one line each.
    for (const char16_t* campo : {u"fldTxComunicacion", u"fldKEVProv", u"fldKEVNum"}) {
        const report::TextRun* t = d.pages[0].findText(campo);
        ASSERT_NE(t, nullptr);
        EXPECT_FALSE(t->flags & report::TextRun::Wrap) << QString::fromUtf16(campo).toStdString();
        EXPECT_FALSE(t->flags & report::TextRun::Cut) << QString::fromUtf16(campo).toStdString();
    }
    const QByteArray destino = qgetenv("VORN_PDF_755_1B_LARGO");
    // Same opt-in export as above, under its own variable; the returned result is not checked
    // here.
    if (!destino.isEmpty()) report::exportPdf(d, QString::fromLocal8Bit(destino));

    // Too long for its fixed box even at the smallest legible size: cut, and said so.
    cx->executeScript(QStringLiteral("UPDATE VORN_SOLICITUDES SET TX_COMUNICACION = '%1'").arg(comunicacion.repeated(4)));
    d = imprimir();
    ASSERT_EQ(d.cutFields.size(), 1u);
    EXPECT_EQ(d.cutFields[0].name, "fldTxComunicacion");
    EXPECT_EQ(d.cutFieldsDescribed(), QStringList{"Hoja 1: Nº de la comunicación"});
}

} // namespace
