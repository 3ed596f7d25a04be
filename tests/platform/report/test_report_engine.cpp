/*
 * Exercises the report engine: a Report is built in code from sections, groups and items placed in
 * millimetres, with format callbacks that change items as rows are laid out, and run() turns it
 * into a Document of pages holding named text runs and shapes. The tests find output by item name
 * and compare positions with values worked out from the design. Those values take a 10 mm default
 * margin at the top, left and bottom of an A4 portrait page unless the report sets its own. Cases
 * cover group pagination, page numbering, hidden rows, sub-reports across pages, cancelling,
 * growing and fitted text, design errors and error handlers.
 */
#include "ReportTestData.h"

#include "platform/report/Report.h"
#include "platform/report/TextLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

using namespace report;

namespace {

// Tolerance in millimetres for positions computed in floating point.
constexpr float kTol = 0.01f;

QRectF r(double x, double y, double w, double h) {
    return QRectF(x, y, w, h);
}

std::string s(const QString& text) {
    return text.toStdString();
}

// Joins the named item's texts from all pages in page order, so a row printed twice or missed
// shows up in the comparison.
QStringList allTexts(const Document& doc, const QString& name) {
    QStringList out;
    for (const Page& p : doc.pages)
        out += p.textsOf(name);
    return out;
}

// A listing of wineries by province: report header, page header with "Página N de M",
// province groups that each start a page, a footer per group, hidden rows and a report footer.
struct Listado {
    Report report;
    // Shared by three callbacks: the group header resets it, each detail row adds one and the
    // group footer prints it, so it relies on header, rows and footer being formatted in that
    // order.
    int filasGrupo = 0;
    QStringList visibles; // names expected in print, in order

    Listado() {
        std::vector<QStringList> filas;
        const std::pair<QString, int> provincias[] = {{"Albéniz", 40}, {"Brezal", 3}, {"Córdula", 45}};
        for (const auto& [provincia, n] : provincias)
            for (int i = 0; i < n; ++i) {
                const QString nombre = QStringLiteral("Bodega %1 %2").arg(provincia).arg(i);
                // Rows Albéniz 5 and Córdula 10 get OCULTO = "1" and are left out of visibles.
                const bool oculta = (provincia == "Albéniz" && i == 5) || (provincia == "Córdula" && i == 10);
                filas.push_back({provincia, nombre, QString::number(i * 10), oculta ? "1" : "0"});
                if (!oculta)
                    visibles << nombre;
            }
        report.setTitle("Relación de bodegas");
        report.setRowSource(tabla({"PROVINCIA", "NOMBRE", "HL", "OCULTO"}, std::move(filas)));

        report.reportHeader().setHeight(20).addLabel("lblCabecera", r(0, 0, 190, 20), "RELACIÓN DE BODEGAS");
        Section& cabecera = report.pageHeader().setHeight(12);
        // %1 takes the page number and %2 the total, e.g. "Página 2 de 6".
        cabecera.addField("fldPagina", r(140, 0, 50, 6)).setPageNumberFormat("Página %1 de %2");
        cabecera.addField("fldHoja", r(0, 0, 50, 6));
        cabecera.onFormat([](FormatContext& c) {
            c.item("fldHoja").setText(QStringLiteral("Hoja %1").arg(c.pageNumber()));
        });

        Group& g = report.addGroup("grpProvincia").setKeyField("provincia"); // names ignore case
        // Each province begins a new page, which is why page 1 holds only the headers.
        g.header()
            .setHeight(10)
            .setNewPage(NewPage::Before)
            .addField("fldProvincia", r(0, 0, 100, 10), "PROVINCIA");
        g.header().onFormat([this](FormatContext&) { filasGrupo = 0; });
        g.footer().setHeight(8).addField("fldProvinciaPie", r(0, 0, 60, 8), "PROVINCIA");
        g.footer().addField("fldTotal", r(60, 0, 60, 8));
        g.footer().onFormat([this](FormatContext& c) {
            c.item("fldTotal").setText(QStringLiteral("Filas: %1").arg(filasGrupo));
        });

        Section& detalle = report.detail().setHeight(8);
        detalle.addField("fldNombre", r(0, 0, 120, 8), "NOMBRE");
        detalle.addField("fldHl", r(120, 0, 30, 8), "HL").setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // An unnamed rule under every row; empty names are allowed for decoration.
        detalle.addLine("", QPointF(0, 8), QPointF(190, 8));
        detalle.onFormat([this](FormatContext& c) {
            // Counted before the row is hidden, so the footer totals include hidden rows: 40 and
            // 45, not 39 and 44.
            ++filasGrupo;
            c.section().setVisible(c.row().text("OCULTO") != "1");
        });

        report.pageFooter().setHeight(10).addLabel("lblPie", r(0, 2, 190, 6), "Tesmora");
        report.reportFooter().setHeight(10).addLabel("lblFin", r(0, 0, 190, 10), "FIN DEL LISTADO");
    }
};

} // namespace

TEST(ReportEngine, ListingPaginatesGroupsNumbersPagesAndHidesRows) {
    Listado l;
    const Document doc = l.report.run();

    ASSERT_FALSE(doc.cancelled);
    EXPECT_EQ(doc.title, "Relación de bodegas");
    // Page 1: report header above the page header; each province then starts its own page.
    ASSERT_EQ(doc.pageCount(), 6);
    const Page& primera = doc.pages[0];
    EXPECT_EQ(primera.size, QSizeF(210, 297));
    ASSERT_NE(primera.findText(u"lblCabecera"), nullptr);
    // The report header sits at the 10 mm top margin, and the page header below its 20 mm, at 30.
    EXPECT_NEAR(primera.findText(u"lblCabecera")->rect.y, 10, kTol);
    EXPECT_NEAR(primera.findText(u"fldPagina")->rect.y, 30, kTol);
    EXPECT_EQ(primera.findText(u"fldNombre"), nullptr);

    for (int i = 0; i < doc.pageCount(); ++i) {
        const Page& p = doc.pages[std::size_t(i)];
        EXPECT_EQ(s(p.text(u"fldPagina")), s(QStringLiteral("Página %1 de 6").arg(i + 1)));
        EXPECT_EQ(s(p.text(u"fldHoja")), s(QStringLiteral("Hoja %1").arg(i + 1)));
        EXPECT_EQ(s(p.text(u"lblPie")), "Tesmora");
        // 297 mm page height, minus the 10 mm bottom margin, minus the 10 mm footer, plus the
        // label's 2 mm offset: 279.
        EXPECT_NEAR(p.findText(u"lblPie")->rect.y, 297 - 10 - 10 + 2, kTol);
        for (const TextRun& t : p.texts) {
            if (t.name == "fldNombre") {
                // 277 is where the page footer begins.
                EXPECT_LE(t.rect.bottom(), 277 + kTol) << "a row runs into the page footer on page " << i + 1;
            }
        }
    }

    // Every visible row, once and in order; hidden rows are not printed.
    EXPECT_EQ(allTexts(doc, "fldNombre"), l.visibles);
    // Page 2 takes Albéniz rows 0 to 30 less hidden row 5, which is 30 rows, so page 3 begins at
    // row 31.
    EXPECT_EQ(s(doc.pages[2].textsOf(u"fldNombre").front()), "Bodega Albéniz 31");

    const std::vector<std::pair<int, QString>> cabeceras{{1, "Albéniz"}, {3, "Brezal"}, {4, "Córdula"}};
    for (const auto& [pagina, provincia] : cabeceras) {
        const Page& p = doc.pages[std::size_t(pagina)];
        EXPECT_EQ(p.text(u"fldProvincia"), provincia);
        // The 10 mm margin plus the 12 mm page header.
        EXPECT_NEAR(p.findText(u"fldProvincia")->rect.y, 22, kTol) << "the group starts the page";
    }
    // Footers print after the group's last row, bound to that row, with the count of its rows.
    EXPECT_EQ(allTexts(doc, "fldProvinciaPie"), QStringList({"Albéniz", "Brezal", "Córdula"}));
    EXPECT_EQ(allTexts(doc, "fldTotal"), QStringList({"Filas: 40", "Filas: 3", "Filas: 45"}));
    EXPECT_EQ(s(doc.pages[5].text(u"lblFin")), "FIN DEL LISTADO");
    EXPECT_GT(doc.pages[5].findText(u"lblFin")->rect.y, doc.pages[5].findText(u"fldTotal")->rect.y);
}

TEST(ReportEngine, SubReportRowsFlowOntoTheNextPageAndPushDownWhatFollows) {
    auto lineas = std::make_shared<Report>();
    std::vector<QStringList> filas;
    for (int i = 1; i <= 40; ++i)
        filas.push_back({QStringLiteral("Línea %1").arg(i)});
    lineas->setRowSource(tabla({"LINEA"}, std::move(filas)));
    lineas->reportHeader().setHeight(8).addLabel("lblCabLineas", r(0, 0, 100, 8), "MATERIAS PRIMAS");
    lineas->detail().setHeight(10).addField("fldLinea", r(5, 0, 100, 10), "LINEA");
    lineas->pageHeader().setHeight(30).addLabel("lblNoSeImprime", r(0, 0, 50, 5), "cabecera del sub-informe");
    lineas->reportFooter().setHeight(8).addField("fldCuenta", r(0, 0, 100, 8));
    lineas->reportFooter().onFormat([](FormatContext& c) { c.item("fldCuenta").setText("40 líneas"); });

    Report informe;
    informe.pageHeader().setHeight(10).addLabel("lblCab", r(0, 0, 100, 10), "COMUNICACIÓN");
    Section& d = informe.detail().setHeight(32);
    d.addLabel("lblAntes", r(0, 0, 100, 10), "antes");
    d.addSubReport("subLineas", r(20, 12, 150, 10), lineas);
    d.addLabel("lblDespues", r(0, 24, 100, 8), "después");

    const Document doc = informe.run();
    // On page 1 the page header ends at 20 and lblAntes sits there; the control starts at 20 + 12
    // = 32 with its 8 mm header, and rows run from 40 down to 287 (no page footer), 24 rows of 10
    // mm, so the other 16 go to page 2.
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.pages[0].textsOf(u"fldLinea").size(), 24);
    EXPECT_EQ(doc.pages[1].textsOf(u"fldLinea").size(), 16);
    EXPECT_EQ(allTexts(doc, "fldLinea").front(), "Línea 1");
    EXPECT_EQ(allTexts(doc, "fldLinea").back(), "Línea 40");
    EXPECT_EQ(allTexts(doc, "lblNoSeImprime").size(), 0) << "a sub-report's page header is not printed";

    const Page& p1 = doc.pages[0];
    EXPECT_NEAR(p1.findText(u"lblAntes")->rect.y, 20, kTol);
    EXPECT_NEAR(p1.findText(u"lblCabLineas")->rect.y, 32, kTol);
    // The 10 mm margin, the control's 20 mm offset and the field's 5 mm.
    EXPECT_NEAR(p1.findText(u"fldLinea")->rect.x, 10 + 20 + 5, kTol) << "placed inside the control";
    EXPECT_NEAR(p1.findText(u"fldLinea")->rect.y, 40, kTol);

    const Page& p2 = doc.pages[1];
    EXPECT_EQ(s(p2.text(u"lblCab")), "COMUNICACIÓN");
    EXPECT_NEAR(p2.findText(u"fldLinea")->rect.y, 20, kTol) << "continues below the page header";
    // Sixteen rows starting at 20 end at 180, where the sub-report's footer prints.
    EXPECT_NEAR(p2.findText(u"fldCuenta")->rect.y, 180, kTol);
    // Designed 2 mm below the control, the label keeps that distance below the grown list.
    EXPECT_NEAR(p2.findText(u"lblDespues")->rect.y, 190, kTol);
}

// One page set per product, sheets of 11 lines, a sheet number in the page header that starts
// again with each product: the page header is formatted when its page is started, after the
// section that needs the page.
TEST(ReportEngine, SheetsOfASubReportBreakPagesAndPageHeadersFollowTheirOwnCount) {
    // Uva tinta has 23 lines and Mosto 1; with 11 lines a sheet they give sheets of 11, 11, 1 and
    // 1, four pages in all.
    const std::vector<std::pair<QString, int>> productos{{"Uva tinta", 23}, {"Mosto", 1}};
    std::size_t actual = 0;
    // Counts sheets for the current product: the detail's format resets it and each page header's
    // format increments it.
    int hoja = 0;

    Report informe;
    informe.setOrientation(Orientation::Landscape);
    informe.pageHeader().setHeight(10).addField("fldImpreso", r(0, 0, 60, 10));
    informe.pageHeader().onFormat(
        [&](FormatContext& c) { c.item("fldImpreso").setText(QStringLiteral("IMPRESO Nº %1").arg(++hoja)); });
    bool primero = true;
    // With no row source, onFetch drives the detail: the first call stays on product 0, later
    // calls move on, and returning false ends the report.
    informe.onFetch([&] {
        if (!primero)
            ++actual;
        primero = false;
        return actual < productos.size();
    });
    Section& d = informe.detail().setHeight(20);
    d.addField("fldProducto", r(0, 0, 100, 8));
    d.addSubReport("subLineas", r(0, 10, 270, 10));
    d.onFormat([&](FormatContext& c) {
        // Reset before the sub-report's pages start, so the next page header prints "IMPRESO Nº 1"
        // again.
        hoja = 0;
        const auto& [nombre, n] = productos[actual];
        c.item("fldProducto").setText(nombre);
        std::vector<QStringList> filas;
        for (int i = 1; i <= n; ++i)
            filas.push_back({QString::number(i)});
        auto lineas = std::make_shared<Report>();
        lineas->setRowSource(tabla({"N"}, std::move(filas)));
        lineas->detail().setHeight(6).addField("fldN", r(0, 0, 20, 6), "N");
        // The key row.index() / 11 changes at rows 11 and 22, so each group footer, with
        // NewPage::After, ends a sheet; row 11, shown as "12", begins page 2.
        lineas->addGroup("grpHoja")
            .setKey([](const RowView& row) { return QString::number(row.index() / 11); })
            .footer()
            .setHeight(6)
            .setNewPage(NewPage::After);
        c.item("subLineas").setSubReport(lineas);
        // Only a product with another one after it breaks the page after its detail.
        c.section().setNewPage(actual + 1 < productos.size() ? NewPage::After : NewPage::None);
    });

    const Document doc = informe.run();
    ASSERT_EQ(doc.pageCount(), 4) << "no blank page at the end";
    EXPECT_EQ(doc.pages[0].size, QSizeF(297, 210));
    const std::vector<std::tuple<QString, int, QString>> esperado{{"IMPRESO Nº 1", 11, "Uva tinta"},
                                                                  {"IMPRESO Nº 2", 11, ""},
                                                                  {"IMPRESO Nº 3", 1, ""},
                                                                  {"IMPRESO Nº 1", 1, "Mosto"}};
    for (std::size_t i = 0; i < esperado.size(); ++i) {
        const auto& [impreso, n, producto] = esperado[i];
        const Page& p = doc.pages[i];
        EXPECT_EQ(s(p.text(u"fldImpreso")), s(impreso)) << "page " << i + 1;
        EXPECT_EQ(p.textsOf(u"fldN").size(), std::size_t(n)) << "page " << i + 1;
        EXPECT_EQ(s(p.text(u"fldProducto")), s(producto)) << "page " << i + 1;
    }
    EXPECT_EQ(s(doc.pages[1].textsOf(u"fldN").front()), "12");
}

TEST(ReportEngine, CancelFromAnyEventStopsTheWholeRunAndTheNextRunStartsAfresh) {
    enum class Donde { Inicio, Detalle, SubInforme, PiePagina, DesdeFuera };
    const std::pair<Donde, const char*> casos[] = {{Donde::Inicio, "start"},
                                                   {Donde::Detalle, "detail"},
                                                   {Donde::SubInforme, "sub-report"},
                                                   {Donde::PiePagina, "page footer"},
                                                   {Donde::DesdeFuera, "Report::cancel"}};
    for (const auto& [donde, nombre] : casos) {
        SCOPED_TRACE(nombre);
        // True for the first run only; the second run of the same Report must ignore every
        // trigger.
        bool cancelar = true;
        auto sub = std::make_shared<Report>();
        sub->detail().setHeight(5).addLabel("lblSub", r(0, 0, 10, 5), "sub");
        sub->detail().onFormat([&, d = donde](FormatContext& c) {
            if (cancelar && d == Donde::SubInforme)
                c.cancel();
        });
        Report informe;
        std::vector<QStringList> filas(100, QStringList{"x"});
        // 100 rows of 10 mm fill several pages, so the page footer's check for page 2 is reached.
        informe.setRowSource(tabla({"X"}, std::move(filas)));
        informe.onStart([&, d = donde](Report& rep) {
            if (cancelar && d == Donde::Inicio)
                rep.cancel();
        });
        informe.detail().setHeight(10).addField("fldX", r(0, 0, 10, 5), "X");
        informe.detail().addSubReport("sub", r(0, 5, 50, 5), sub);
        informe.detail().onFormat([&, d = donde](FormatContext& c) {
            if (cancelar && c.row().index() == 3 && d == Donde::Detalle)
                c.cancel();
            // Report::cancel called outside any FormatContext, at row 50 while the run is going.
            if (cancelar && c.row().index() == 50 && d == Donde::DesdeFuera)
                informe.cancel();
        });
        informe.pageFooter().setHeight(5).onFormat([&, d = donde](FormatContext& c) {
            if (cancelar && c.pageNumber() == 2 && d == Donde::PiePagina)
                c.cancel();
        });

        const Document cancelado = informe.run();
        EXPECT_TRUE(cancelado.cancelled);
        // A cancelled run gives no pages at all, not the pages laid out before the cancel.
        EXPECT_EQ(cancelado.pageCount(), 0);

        cancelar = false;
        // The same Report run again: the previous run's cancel does not carry over.
        const Document completo = informe.run();
        EXPECT_FALSE(completo.cancelled);
        EXPECT_EQ(allTexts(completo, "fldX").size(), 100);
    }
}

TEST(ReportEngine, GrowingTextPushesDownWhatIsBelowAndHiddenItemsGiveUpTheirBand) {
    const QString largo =
        "Texto muy largo que no cabe en una sola línea del recuadro y tiene que partirse en varias";
    Report informe;
    // With no margins, positions on the page equal those in the section.
    informe.setMargins(QMarginsF(0, 0, 0, 0));
    Section& d = informe.detail().setHeight(12);
    d.addField("fldLargo", r(0, 0, 40, 5)).setText(largo).setCanGrow(true);
    // Below the growing field, so it moves down by the growth; lblAlLado, beside it at x 50, stays
    // at 0.
    d.addLabel("lblDebajo", r(0, 6, 40, 5), "debajo");
    d.addLabel("lblAlLado", r(50, 0, 40, 5), "al lado");
    d.addLine("lnVertical", QPointF(45, 0), QPointF(45, 12)).setStretch(true);
    // Shrink is expected to lower the font below 9 pt so that the wrapped text fits its 20 x 5 mm
    // box.
    d.addField("fldEncogido", r(100, 0, 20, 5))
        .setText("Anhídrido sulfuroso líquido")
        .setFit(TextFit::Shrink);
    informe.reportFooter().setHeight(30);
    informe.reportFooter().addLabel("lblArriba", r(0, 0, 40, 5), "arriba");
    // Hidden and able to shrink, its band from 6 to 16 is removed and everything below moves up 10
    // mm.
    informe.reportFooter()
        .addLabel("lblOculto", r(0, 6, 40, 10), "oculto")
        .setVisible(false)
        .setCanShrink(true);
    informe.reportFooter().addLabel("lblAbajo", r(0, 17, 40, 5), "abajo");
    informe.reportFooter().addLabel("lblFinal", r(0, 29, 40, 1), "final");

    const Document doc = informe.run();
    ASSERT_EQ(doc.pageCount(), 1);
    const Page& p = doc.pages[0];
    // Measured by the same layout helper at the field's 40 mm width, so the expectation follows
    // the installed font's metrics.
    const QSizeF need = detail::measureText(defaultFont(), largo, 40, true);
    ASSERT_GT(need.height(), 5) << "the sample must need more than one line";
    const double crece = need.height() - 5;

    EXPECT_NEAR(p.findText(u"fldLargo")->rect.h, need.height(), kTol);
    EXPECT_FALSE(p.findText(u"fldLargo")->flags & TextRun::Clip) << "a grown text is never cut";
    EXPECT_NEAR(p.findText(u"lblDebajo")->rect.y, 6 + crece, kTol);
    EXPECT_NEAR(p.findText(u"lblAlLado")->rect.y, 0, kTol);
    EXPECT_NEAR(p.findShape(u"lnVertical")->rect.h, 12 + crece, kTol)
        << "a stretching rule follows the section";

    const TextRun* encogido = p.findText(u"fldEncogido");
    ASSERT_NE(encogido, nullptr);
    EXPECT_LT(encogido->font.pointSizeF(), 9);
    const QSizeF cabe = detail::measureText(encogido->font, encogido->text, 20, true);
    EXPECT_LE(cabe.height(), 5 + kTol);

    // The report footer starts below the grown detail; the hidden band is removed.
    const double pie = 12 + crece;
    EXPECT_NEAR(p.findText(u"lblArriba")->rect.y, pie, kTol);
    EXPECT_EQ(p.findText(u"lblOculto"), nullptr);
    // lblAbajo, designed at 17, ends 17 - 10 = 7 below the footer's top, and lblFinal at 29 - 10 =
    // 19.
    EXPECT_NEAR(p.findText(u"lblAbajo")->rect.y, pie + 7, kTol);
    EXPECT_NEAR(p.findText(u"lblFinal")->rect.y, pie + 19, kTol);
}

TEST(ReportEngine, LandscapeSheetsAndMarginsPlaceTheBody) {
    Report informe;
    informe.setOrientation(Orientation::Landscape);
    // Left 15, top 12, right 10, bottom 8: the 210 mm height leaves 190 mm, 23 rows of 8 mm a
    // page, so 60 rows take 23 + 23 + 14, three pages.
    informe.setMargins(QMarginsF(15, 12, 10, 8));
    informe.setRowSource(tabla({"N"}, std::vector<QStringList>(60, QStringList{"n"})));
    informe.detail().setHeight(8).addField("fldN", r(3, 1, 20, 6), "N");

    const Document doc = informe.run();
    ASSERT_EQ(doc.pageCount(), 3);
    for (const Page& p : doc.pages)
        EXPECT_EQ(p.size, QSizeF(297, 210));
    EXPECT_EQ(doc.pages[0].textsOf(u"fldN").size(), 23u); // (210 - 12 - 8) / 8
    // Left margin 15 plus the field's 3; on page 2 the first row's field is at top margin 12 plus
    // 1.
    EXPECT_NEAR(doc.pages[0].findText(u"fldN")->rect.x, 18, kTol);
    EXPECT_NEAR(doc.pages[1].findText(u"fldN")->rect.y, 13, kTol);
}

TEST(ReportEngine, DesignFaultsAreReportedClearly) {
    Report informe;
    informe.detail().addLabel("lblUno", r(0, 0, 1, 1), "");
    // Item names are unique across the whole report, not just within one section.
    EXPECT_THROW(informe.pageHeader().addLabel("lblUno", r(0, 0, 1, 1), ""), std::logic_error);
    EXPECT_THROW(informe.item("lblNinguno"), std::out_of_range);
    EXPECT_NO_THROW(informe.detail().addLine("", QPointF(), QPointF(1, 0)));
    EXPECT_NO_THROW(informe.detail().addLine("", QPointF(), QPointF(1, 0))) << "decoration needs no name";

    informe.setRowSource(tabla({"NOMBRE"}, {{"a"}}));
    // The unknown column is not refused when the field is added but when run() binds the rows, and
    // the message carries the column's name.
    informe.detail().addField("fldX", r(0, 0, 1, 1), "NO_EXISTE");
    try {
        informe.run();
        FAIL() << "an unknown data field must be reported";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("NO_EXISTE"), std::string::npos);
    }

    auto ciclo = std::make_shared<Report>();
    ciclo->detail().setHeight(5).addSubReport("subCiclo", r(0, 0, 10, 5), ciclo);
    // A report that contains itself as a sub-report is refused when it runs.
    EXPECT_THROW(ciclo->run(), std::logic_error);
    ciclo->detail().item("subCiclo").setSubReport(nullptr); // break the cycle so it is freed
}

namespace {

// A one-field report whose field follows the fitting rule in a box of the given size.
Document fitted(const QString& text, double w, double h, bool grow = false) {
    // The caption is what cutFieldsDescribed reports for this field, and 8.5 pt is the designed
    // size the cases compare with.
    Report report;
    report.detail().setHeight(h + 2);
    report.detail()
        .addField("fld", r(0, 0, w, h))
        .setText(text)
        .setFontSize(8.5)
        .setFit(TextFit::Fit)
        .setCanGrow(grow)
        .setCaption("RAZÓN SOCIAL");
    return report.run();
}

} // namespace

TEST(ReportEngine, FitRuleShrinksThenWrapsAndOnlyThenCutsAndReportsTheCut) {
    const QString corto = "Conservas Ribera";
    const QString medio = QString("Conservas Ribera ").repeated(5);  // ~85 characters
    const QString largo = QString("Conservas Ribera ").repeated(9);  // ~150 characters
    const QString enorme = QString("Conservas Ribera ").repeated(40);
    // Each case fixes whether the font ends below 8.5 pt, whether the text wraps and whether it is
    // cut; the longer text goes into both a tall and a low box to show that the box decides.
    struct Caso {
        const char* nombre;
        QString texto;
        double w, h;
        bool grow;
        bool menor, varias, cortado;
    } casos[] = {
        {"fits as designed", corto, 100, 5, false, false, false, false},
        {"one line, smaller", medio, 100, 5, false, true, false, false},
        {"wrapped in a tall box", largo, 100, 12, false, false, true, false},
        {"cut in a low box", largo, 60, 4, false, true, false, true},
        {"a growing box takes the lines", enorme, 100, 5, true, true, true, false},
    };
    for (const Caso& c : casos) {
        const Document d = fitted(c.texto, c.w, c.h, c.grow);
        ASSERT_EQ(d.pageCount(), 1) << c.nombre;
        const TextRun* t = d.pages[0].findText(u"fld");
        ASSERT_NE(t, nullptr) << c.nombre;
        EXPECT_EQ(t->text, c.texto) << c.nombre << ": the model keeps the whole text";
        EXPECT_EQ(t->font.pointSizeF() < 8.5, c.menor) << c.nombre;
        // However far it shrinks, the font stays at or above kLegiblePoints.
        EXPECT_GE(t->font.pointSizeF(), kLegiblePoints) << c.nombre;
        EXPECT_EQ(bool(t->flags & TextRun::Wrap), c.varias) << c.nombre;
        EXPECT_EQ(bool(t->flags & TextRun::Cut), c.cortado) << c.nombre;
        EXPECT_EQ(d.cutFields.size(), c.cortado ? 1u : 0u) << c.nombre;
        if (c.cortado) {
            // Described as the sheet number followed by the caption.
            EXPECT_EQ(d.cutFieldsDescribed(), QStringList{"Hoja 1: RAZÓN SOCIAL"});
        }
        if (c.grow) {
            EXPECT_GT(t->rect.h, c.h) << c.nombre;
        }
    }
    // A field in a fixed box with the other rules is not cut silently either.
    Report report;
    report.detail().setHeight(6);
    // Clip cuts the long text too, and the cut is recorded just as for Fit.
    report.detail().addField("fldFijo", r(0, 0, 20, 4)).setText(largo).setFit(TextFit::Clip);
    const Document d = report.run();
    ASSERT_EQ(d.cutFields.size(), 1u);
    EXPECT_EQ(d.cutFields[0].name, "fldFijo");
    EXPECT_EQ(d.cutFieldsDescribed(), QStringList{"Hoja 1: fldFijo"}) << "no caption: the field's name";
}

TEST(ReportEngine, ASubReportThatHandlesItsErrorsEndsThereAndItsParentGoesOn) {
    auto sub = std::make_shared<Report>();
    sub->setRowSource(tabla({"N"}, {{"1"}, {"2"}, {"3"}}));
    sub->detail().setHeight(5);
    sub->detail().addField("fldN", r(0, 0, 20, 5), "N");
    sub->detail().onFormat([](FormatContext& ctx) {
        if (ctx.row().text("N") == "2")
            throw std::runtime_error("tabla no encontrada");
    });
    Report report;
    report.detail().setHeight(10);
    report.detail().addSubReport("sub", r(0, 0, 100, 5), sub);
    report.reportFooter().setHeight(5);
    report.reportFooter().addLabel("lblFin", r(0, 0, 50, 5), "Fin");

    EXPECT_THROW(report.run(), std::runtime_error) << "unhandled, the error reaches the caller";

    QStringList errores;
    // With a handler set on the sub-report, the error goes to it, the sub-report stops at row 2
    // and the parent carries on to its footer.
    sub->onError([&](const std::exception& e) { errores << QString::fromUtf8(e.what()); });
    const Document d = report.run();
    EXPECT_EQ(errores, QStringList{"tabla no encontrada"});
    EXPECT_EQ(allTexts(d, "fldN"), QStringList{"1"}) << "rows before the error are kept, the rest not laid out";
    EXPECT_EQ(allTexts(d, "lblFin"), QStringList{"Fin"});
}
