/*
 * Exercises the output side of the report library: exportPdf writing a Document to a PDF file,
 * paintPage drawing one page's shapes and texts into a QPainter target, and vectorArtFromSvg
 * reading a small SVG subset. Two builders supply documents: a one-sheet form made from boxes,
 * tick marks, section titles and a sub-report table, and a numbered listing in either orientation.
 * The tests check the page boxes in the written file, failures that leave files alone, the
 * embedded font and the Spanish text read back with the external pdftotext tool, and pixels
 * painted into QImages at known scales.
 */
#include "ReportTestData.h"

#include "platform/report/Renderer.h"
#include "platform/report/Report.h"
#include "platform/report/VectorArt.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace report;

namespace {

QRectF r(double x, double y, double w, double h) {
    return QRectF(x, y, w, h);
}

// A box with its small caption in the top-left corner and the value below it, the way the
// official forms lay out their data.
void casilla(Section& s, const QString& nombre, double x, double y, double w, const QString& rotulo,
             const QString& valor) {
    // The box and the caption in its top 3.5 mm have no name, so only the value field can be found
    // in the output; the value starts 4 mm down and shrinks to fit its width.
    s.addBox({}, r(x, y, w, 10));
    s.addLabel({}, r(x + 1, y + 0.5, w - 2, 3.5), rotulo)
        .setFontSize(5.5)
        .setAlignment(Qt::AlignLeft | Qt::AlignTop);
    s.addField(nombre, r(x + 1, y + 4, w - 2, 5.5)).setText(valor).setFit(TextFit::Shrink);
}

void marca(Section& s, const QString& nombre, double x, double y, bool marcada, const QString& texto) {
    s.addBox({}, r(x, y, 4, 4));
    // An unticked box gets an empty text, which prints nothing.
    s.addField(nombre, r(x, y, 4, 4)).setText(marcada ? "X" : "").setAlignment(Qt::AlignCenter).setBold(true);
    // Label 5 mm to the right of the 4 mm square and raised 0.5 mm.
    s.addLabel({}, r(x + 5, y - 0.5, 60, 5), texto).setFontSize(7.5);
}

void titulo(Section& s, double y, const QString& numero, const QString& texto) {
    // Grey bar across the full 190 mm width, with the number in the first 10 mm and the title
    // after it.
    s.addBox({}, r(0, y, 190, 6)).setFill(QColor(215, 215, 215));
    s.addLabel({}, r(2, y, 8, 6), numero).setBold(true);
    s.addLabel({}, r(10, y, 178, 6), texto).setBold(true).setFontSize(8);
}

// A one-sheet communication form: heading, numbered sections of boxes, tick boxes, round marks,
// a table from a sub-report and the signature block.
std::unique_ptr<Report> formularioDeMuestra() {
    // The table's sub-report: its header labels and its detail fields share the columnas
    // positions, so each column lines up.
    auto materias = std::make_shared<Report>();
    materias->setRowSource(tabla({"D_MATERIA", "C_MATERIA", "N_CANTIDAD", "U_MEDIDA"},
                                 {{"Uva blanca", "00.00.01.12", "125000.00", "kg"},
                                  {"Ácido tartárico", "00.00.07.03", "350.50", "kg"},
                                  {"Anhídrido sulfuroso", "00.00.07.09", "12.00", "l"}}));
    Section& cab = materias->reportHeader().setHeight(6);
    const struct {
        double x, w;
        const char* texto;
    } columnas[] = {{0, 100, "MATERIAS PRIMAS: CONSUMO ANUAL ESTIMADO"},
                    {100, 35, "CÓDIGO"},
                    {135, 35, "CANTIDAD"},
                    {170, 20, "UD"}};
    for (const auto& c : columnas)
        cab.addLabel({}, r(c.x, 0, c.w, 6), QString::fromUtf8(c.texto))
            .setBorders(Qt::TopEdge | Qt::BottomEdge | Qt::LeftEdge | Qt::RightEdge)
            .setAlignment(Qt::AlignCenter)
            .setFontSize(7)
            .setBold(true);
    Section& fila = materias->detail().setHeight(6);
    const char* campos[] = {"D_MATERIA", "C_MATERIA", "N_CANTIDAD", "U_MEDIDA"};
    // Index i pairs campos[i] with columnas[i]; the quantity column (i == 2) is right-aligned.
    for (int i = 0; i < 4; ++i)
        fila.addField(QStringLiteral("fld%1").arg(campos[i]), r(columnas[i].x, 0, columnas[i].w, 6),
                      campos[i])
            .setBorders(Qt::BottomEdge | Qt::LeftEdge | Qt::RightEdge)
            .setPadding(1)
            .setAlignment((i == 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);

    auto f = std::make_unique<Report>();
    f->setTitle("Comunicación de una inscripción en el Tesmora de Valdorien");
    // The whole form is one 262 mm report header: with 10 mm margins and the 8 mm page footer, 10
    // + 262 + 8 + 10 = 290 mm fits the 297 mm sheet, so the form stays on one page.
    Section& s = f->reportHeader().setHeight(262);
    s.addBox({}, r(0, 0, 190, 24)).setLineWidth(0.5);
    s.addLabel({}, r(5, 2, 40, 20), "Consejería de Agricultura de Valdorien")
        .setFontSize(7)
        .setAlignment(Qt::AlignCenter);
    s.addLabel("lblTesmora", r(45, 3, 100, 7), "TESMORA DE VALDORIEN")
        .setBold(true)
        .setFontSize(11)
        .setAlignment(Qt::AlignCenter);
    s.addLabel("lblComunicacion", r(45, 12, 100, 8), "COMUNICACIÓN")
        .setBold(true)
        .setFontSize(13)
        .setAlignment(Qt::AlignCenter);
    s.addLine({}, QPointF(150, 0), QPointF(150, 24));
    s.addLabel({}, r(151, 1, 38, 7), "ANEXO 1-A").setBold(true).setAlignment(Qt::AlignCenter);
    s.addLabel({}, r(151, 8, 38, 7), "ANVERSO").setAlignment(Qt::AlignCenter);
    s.addLabel({}, r(151, 16, 38, 7), "000755/1").setFontSize(7).setAlignment(Qt::AlignCenter);

    marca(s, "fldIndustria", 4, 28, true, "INDUSTRIA AGROALIMENTARIA");
    marca(s, "fldServicios", 70, 28, false, "EMPRESA DE SERIVCIOS");
    marca(s, "fldInicio", 4, 34, false, "INICIO");
    marca(s, "fldCese", 70, 34, true, "CESE");
    // The filled circle is the chosen option; the test checks its solid brush.
    s.addEllipse("shpTemporal", r(110, 34.5, 3, 3)).setFill(Qt::black);
    s.addLabel({}, r(114, 33.5, 30, 5), "Temporal").setFontSize(7.5);
    s.addEllipse("shpDefinitivo", r(145, 34.5, 3, 3));
    s.addLabel({}, r(149, 33.5, 30, 5), "Definitivo").setFontSize(7.5);

    titulo(s, 42, "1", "DATOS DE LA INDUSTRIA / EMPRESA DECLARANTE Y DE SU REPRESENTACIÓN LEGAL");
    casilla(s, "fldTX_NOMBRE", 0, 48, 140, "APELLIDOS Y NOMBRE / RAZÓN SOCIAL",
            "Bodegas Peñíscola y Ñandú, S.L.");
    casilla(s, "fldTX_CIFNIF", 140, 48, 50, "DNI / NIE / CIF", "B12345678");
    casilla(s, "fldTIPO_VIA", 0, 58, 30, "TIPO DE VÍA", "CALLE");
    casilla(s, "fldDOMICILIO", 30, 58, 90, "DOMICILIO", "Mayor de la Almazara Vieja");
    casilla(s, "fldNUMERO", 120, 58, 25, "Nº.", "12 Blq. 3");
    casilla(s, "fldESC", 145, 58, 15, "Esc.", "A");
    casilla(s, "fldPISO", 160, 58, 15, "Piso", "2º");
    casilla(s, "fldPUERTA", 175, 58, 15, "Puerta", "B");
    casilla(s, "fldLOCALIDAD", 0, 68, 80, "LOCALIDAD", "Villanueva del Río");
    casilla(s, "fldPROVINCIA", 80, 68, 70, "PROVINCIA", "Albéniz");
    casilla(s, "fldPOSTAL", 150, 68, 40, "C. POSTAL", "11403");
    casilla(s, "fldTELEFONO", 0, 78, 50, "TELÉFONO", "956 000 000");
    casilla(s, "fldFAX", 50, 78, 50, "FAX", "");
    casilla(s, "fldMAIL", 100, 78, 90, "CORREO ELECTRÓNICO", "administración@bodegas-ñandú.es");
    casilla(
        s, "fldACTIVIDAD", 0, 88, 190, "ACTIVIDAD PRINCIPAL",
        "Elaboración, crianza, almacenamiento, embotellado y expedición de vinos generosos, vinos de licor y "
        "vinagres con denominación de origen protegida");

    titulo(s, 102, "2", "DECLARACIÓN DE ACTIVIDAD");
    // Can grow, so the engine may give the sentence more height than its 10 mm.
    s.addField("fldFrase", r(2, 109, 186, 10))
        .setText("Con fecha de 5 de marzo de 2024, la empresa / industria cuyos datos se recogen en el "
                 "epígrafe anterior "
                 "ha iniciado / cesado su actividad en la siguiente división y subdivisión:")
        .setCanGrow(true)
        .setFontSize(8);
    // Its header and three 6 mm rows need 24 mm, more than the 20 mm the control is given.
    s.addSubReport("subreportMaterias", r(0, 122, 190, 20), materias);
    s.addLabel({}, r(2, 146, 60, 5), "PERSONAL: (Nº)").setBold(true).setFontSize(8);
    casilla(s, "fldTECNICOS", 0, 151, 40, "Técnicos:", "1.200");
    casilla(s, "fldADMIN", 40, 151, 40, "Administrativos:", "5");
    casilla(s, "fldOBREROS", 80, 151, 40, "Obreros:", "37");
    casilla(s, "fldJORNALES", 120, 151, 70, "Nº Jornales:", "1.450");

    titulo(s, 166, "4", "DECLARACIÓN, LUGAR, FECHA Y FIRMA");
    s.addLabel({}, r(2, 173, 186, 14),
               "La persona abajo firmante DECLARA que son ciertos cuantos datos figuran en la presente "
               "comunicación y "
               "se compromete a cumplir las normas exigibles a la división y subdivisión indicadas.")
        .setFontSize(7.5)
        .setAlignment(Qt::AlignJustify | Qt::AlignTop);
    s.addField("fldLugarFecha", r(40, 192, 110, 6))
        .setText("En Villanueva del Río a 5 de marzo de 2024")
        .setAlignment(Qt::AlignCenter);
    s.addLabel({}, r(40, 199, 110, 5), "EL/LA SOLICITANTE Y/O REPRESENTANTE LEGAL")
        .setFontSize(7)
        .setAlignment(Qt::AlignCenter);
    s.addField("fldFirma", r(40, 222, 110, 6))
        .setText("Fdo.: María José Núñez Gutiérrez")
        .setAlignment(Qt::AlignCenter);
    s.addLine({}, QPointF(0, 232), QPointF(190, 232)).setLineWidth(0.5);
    s.addField("fldDelegado", r(0, 234, 190, 6))
        .setText("ILMO/A. SR/A. DELEGADO/A PROVINCIAL EN ALBÉNIZ")
        .setBold(true);

    // Page number in the footer, e.g. "Página 1 de 1", which pdftotext must read back.
    f->pageFooter()
        .setHeight(8)
        .addField("fldPagina", r(140, 2, 50, 5))
        .setPageNumberFormat("Página %1 de %2")
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter)
        .setFontSize(7);
    return f;
}

std::unique_ptr<Report> listado(Orientation orientacion, int filas) {
    auto informe = std::make_unique<Report>();
    informe->setOrientation(orientacion);
    // Every row prints the same text; only the page count and the page size matter.
    informe->setRowSource(tabla({"N"}, std::vector<QStringList>(std::size_t(filas), QStringList{"fila"})));
    informe->detail().setHeight(10).addField("fldN", r(0, 0, 50, 10), "N");
    informe->pageFooter()
        .setHeight(10)
        .addField("fldPagina", r(0, 0, 50, 10))
        .setPageNumberFormat("Página %1 de %2");
    return informe;
}

} // namespace

TEST(ReportPdf, ExportWritesOnePageOfTheRightSizePerModelPage) {
    QTemporaryDir dir;
    // A4 in points at 72 per inch: 210 mm · 72 / 25.4 = 595.3, and 297 mm gives 841.9; landscape
    // swaps them.
    const struct {
        Orientation orientacion;
        double ancho, alto; // points
    } casos[] = {{Orientation::Portrait, 595.3, 841.9}, {Orientation::Landscape, 841.9, 595.3}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ancho);
        const Document doc = listado(c.orientacion, 60)->run();
        ASSERT_GT(doc.pageCount(), 2);
        // Both cases write the same file name, the second replacing the first.
        const QString path = dir.filePath("listado.pdf");
        QString error;
        ASSERT_TRUE(exportPdf(doc, path, &error)) << error.toStdString();
        const QByteArray pdf = leer(path);
        ASSERT_TRUE(pdf.startsWith("%PDF-"));
        const QStringList cajas = cajasDePagina(pdf);
        EXPECT_EQ(cajas.size(), doc.pageCount());
        for (const QString& caja : cajas) {
            // The last two of the four numbers are taken as width and height, as for a box whose
            // origin is 0 0.
            const QStringList n = caja.split(' ');
            ASSERT_EQ(n.size(), 4) << caja.toStdString();
            EXPECT_NEAR(n[2].toDouble(), c.ancho, 1) << caja.toStdString();
            EXPECT_NEAR(n[3].toDouble(), c.alto, 1) << caja.toStdString();
        }
    }
}

TEST(ReportPdf, ExportFailuresSayWhyInSpanishAndLeaveFilesAsTheyWere) {
    QTemporaryDir dir;
    const QString existente = dir.filePath("anterior.pdf");
    {
        QFile f(existente);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("contenido anterior");
    }
    QString error;
    // An empty Document has no pages, so nothing is written and the old contents remain.
    EXPECT_FALSE(exportPdf(Document{}, existente, &error));
    EXPECT_EQ(error.toStdString(), "El informe no tiene páginas que guardar.");
    EXPECT_EQ(leer(existente), "contenido anterior");

    // A path inside folders that don't exist: the error must name it and no file may appear.
    const QString sinCarpeta = dir.filePath("no/existe/informe.pdf");
    EXPECT_FALSE(exportPdf(listado(Orientation::Portrait, 1)->run(), sinCarpeta, &error));
    EXPECT_TRUE(error.contains(sinCarpeta)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(sinCarpeta));
}

TEST(ReportPdf, SampleFormKeepsItsSpanishTextAndEmbedsItsFont) {
    const Document doc = formularioDeMuestra()->run();
    ASSERT_EQ(doc.pageCount(), 1);
    const Page& p = doc.pages[0];
    EXPECT_EQ(p.text(u"fldPagina").toStdString(), "Página 1 de 1");
    EXPECT_EQ(p.textsOf(u"fldD_MATERIA"),
              QStringList({"Uva blanca", "Ácido tartárico", "Anhídrido sulfuroso"}));
    EXPECT_EQ(p.text(u"fldIndustria"), "X");
    EXPECT_EQ(p.findText(u"fldServicios"), nullptr) << "an empty box prints nothing";
    ASSERT_NE(p.findShape(u"shpTemporal"), nullptr);
    EXPECT_EQ(p.findShape(u"shpTemporal")->brush.style(), Qt::SolidPattern);
    EXPECT_LT(p.findText(u"fldACTIVIDAD")->font.pointSizeF(), 9) << "a long activity shrinks to its box";

    QTemporaryDir dir;
    const QByteArray destino = qgetenv("VORN_REPORT_SAMPLE_DIR"); // to look at the sheet by eye
    const QString path =
        (destino.isEmpty() ? dir.path() : QString::fromLocal8Bit(destino)) + "/formulario.pdf";
    ASSERT_TRUE(exportPdf(doc, path));
    const QByteArray pdf = leer(path);
    // /FontFile2 is the PDF key for an embedded TrueType font program.
    EXPECT_TRUE(pdf.contains("DejaVuSans")) << "the font is named in the file";
    EXPECT_TRUE(pdf.contains("/FontFile2")) << "and embedded";

    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    // Installed with the build dependencies: a missing reader is a broken setup, not a reason to skip.
    ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils) is not installed; the text cannot be read back";
    QProcess lector;
    // -enc UTF-8 keeps accented letters and Ñ intact, and "-" sends the text to standard output.
    lector.start(pdftotext, {"-enc", "UTF-8", path, "-"});
    // Waits at most 30 seconds for the tool to exit.
    ASSERT_TRUE(lector.waitForFinished(30000));
    const QString texto = QString::fromUtf8(lector.readAllStandardOutput());
    // "ALBÉNIZ" appears only in the upper-case delegate line, so that line is checked too.
    for (const char* esperado :
         {"COMUNICACIÓN", "DECLARACIÓN DE ACTIVIDAD", "Bodegas Peñíscola y Ñandú, S.L.", "Ácido tartárico",
          "Página 1 de 1", "ALBÉNIZ"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
}

TEST(ReportPdf, PaintPageDrawsRulesFillsAndTextWhereTheModelPutsThem) {
    Page page;
    page.size = QSizeF(100, 50);
    // A pen 0.5 mm wide, which is 5 px at the scale below.
    const QPen pen(QBrush(Qt::black), 0.5);
    page.shapes.push_back(Shape{Shape::Kind::Rect, RectF{10, 10, 40, 20}, pen, {}, {}});
    page.shapes.push_back(Shape{Shape::Kind::Ellipse, RectF{60, 10, 10, 10}, pen, QBrush(Qt::black), {}});
    page.shapes.push_back(Shape{Shape::Kind::Line, RectF{10, 40, 80, 0}, pen, {}, {}});
    TextRun texto;
    texto.rect = RectF{75, 30, 20, 10};
    texto.text = "ÑÑÑ";
    texto.font = defaultFont();
    texto.font.setPointSizeF(20);
    texto.alignment = Qt::AlignCenter;
    page.texts.push_back(texto);

    // 10 pixels a millimetre, drawn into the lower half of a taller image.
    QImage image(1000, 1000, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // The 100 x 50 mm page fills the 1000 x 500 px target starting at y 500, so the point (x,
        // y) in mm lands on pixel (10x, 500 + 10y).
        paintPage(page, painter, QRectF(0, 500, 1000, 500));
    }
    auto oscuro = [&](int x, int y) { return qGray(image.pixel(x, y)) < 100; };
    // The box spans 10 to 50 mm across and 10 to 30 mm down, pixels 100 to 500 and 600 to 800:
    // (100, 600) is its corner and (300, 700) its empty middle.
    EXPECT_TRUE(oscuro(100, 600)) << "box corner";
    EXPECT_TRUE(oscuro(300, 600)) << "box top edge";
    EXPECT_TRUE(oscuro(500, 700)) << "box right edge";
    EXPECT_FALSE(oscuro(300, 700)) << "inside the box";
    // The circle covers 60 to 70 mm by 10 to 20 mm, so its centre is at (650, 650).
    EXPECT_TRUE(oscuro(650, 650)) << "filled round mark";
    // The rule at 40 mm is at y 900; 880 lies 2 mm above it.
    EXPECT_TRUE(oscuro(500, 900)) << "rule";
    EXPECT_FALSE(oscuro(500, 880)) << "above the rule";
    // y 300 is above the target's top at 500, so nothing may be drawn there.
    EXPECT_FALSE(oscuro(300, 300)) << "nothing outside the target";
    int tinta = 0;
    // The text box, 75 to 95 mm by 30 to 40 mm, covers x 750 to 950 and y 800 to 900; more than
    // 200 dark pixels there means the glyphs landed in it.
    for (int y = 800; y < 900; ++y)
        for (int x = 750; x < 950; ++x)
            tinta += oscuro(x, y);
    EXPECT_GT(tinta, 200) << "the text is painted in its box";
}

TEST(ReportPdf, VectorArtIsReadFromOurSvgSubsetAndPaintedScaledIntoItsBox) {
    const QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 50">
        <rect x="0" y="0" width="50" height="50" fill="#000000"/>
        <path d="M 60 10 L 90 10 V 40 H 60 Z" fill="none" stroke="#000000" stroke-width="2"/>
    </svg>)";
    QString error;
    const VectorArtPtr art = vectorArtFromSvg(svg, &error);
    ASSERT_TRUE(art) << error.toStdString();
    // The viewBox becomes the art's frame, and the two drawing elements become two parts.
    EXPECT_EQ(art->frame, QRectF(0, 0, 100, 50));
    EXPECT_EQ(art->parts.size(), 2u);

    // Painted into a box twice its size: the black square covers the left half only.
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // A 200 x 100 box for a 100 x 50 frame scales by 2: the square goes to 0 to 100 px, and
        // the outline to 120 to 180 across and 20 to 80 down with a 4 px stroke.
        art->paint(painter, QRectF(0, 0, 200, 100));
    }
    EXPECT_LT(qGray(image.pixel(50, 50)), 50);
    EXPECT_GT(qGray(image.pixel(150, 50)), 200) << "inside the outline";
    // (120, 50) lies on the outline's left side and (150, 50) inside it, where fill="none" leaves
    // white.
    EXPECT_LT(qGray(image.pixel(120, 50)), 100) << "the outline's left side";

    // Each input must be refused with a message: a text element, an arc command with too few
    // numbers, a circle in an svg with no viewBox, an svg with nothing drawn, and text that isn't
    // XML.
    for (const char* roto : {"<svg viewBox=\"0 0 10 10\"><text>x</text></svg>",
                             "<svg viewBox=\"0 0 10 10\"><path d=\"M 1 1 a 2 2\"/></svg>",
                             "<svg><circle cx=\"1\" cy=\"1\" r=\"1\"/></svg>", "<svg viewBox=\"0 0 10 10\"/>",
                             "no es xml"}) {
        QString mensaje;
        EXPECT_FALSE(vectorArtFromSvg(roto, &mensaje)) << roto;
        EXPECT_FALSE(mensaje.isEmpty()) << roto;
    }
}
