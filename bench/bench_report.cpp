// The report engine against painting by hand: a 200-page listing produced and written as PDF
// through the engine, and the same primitives painted directly on a QPdfWriter; then the heap
// the page model of 1,000 pages takes.
#include "PinturaDirecta.h"
#include "RatioReporter.h"
#include "platform/report/Renderer.h"
#include "platform/report/Report.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kRowsPerPage = 25; // detail rows that fit a page of the listing below

// A register-style listing: page header with title, page number and column captions; each row
// a framed line of four cells; a page footer.
std::unique_ptr<report::Report> listing(int pages) {
    auto rep = std::make_unique<report::Report>();
    rep->setTitle("Relación de declaraciones");
    // Rows are kRowsPerPage per requested page: 200 pages give 5,000 rows.
    const int rows = pages * kRowsPerPage;
    rep->setRowSource(std::make_shared<report::FunctionRowSource>(
        QStringList{"NOMBRE", "NIF", "MUNICIPIO", "HL"}, rows, [](int row, int column) -> QVariant {
            switch (column) {
            case 0:
                return QStringLiteral("Bodega cooperativa número %1, S.C.A.").arg(row);
            case 1:
                // The NIF is F followed by 10000000 + row: row 42 gives F10000042.
                return QStringLiteral("F%1").arg(10000000 + row);
            case 2:
                return QStringLiteral("Villanueva de la Concepción");
            default:
                // The HL column is row × 12.5 with two decimals: row 3 gives "37.50".
                return QString::number(row * 12.5, 'f', 2);
            }
        }));
    // A header 22 units tall: the title and page number take 0 to 8, the column captions 14 to 22.
    report::Section& head = rep->pageHeader().setHeight(22);
    head.addLabel("lblTitulo", QRectF(0, 0, 140, 8), "TESMORA DE VALDORIEN").setBold(true).setFontSize(12);
    head.addField("fldPagina", QRectF(140, 0, 50, 8))
        .setPageNumberFormat("Página %1 de %2")
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Widths add up to 190 (0 + 90, 90 + 30, 120 + 45, 165 + 25), the same as the footer label.
    const struct {
        double x, w;
        const char* caption;
    } columns[] = {
        {0, 90, "RAZÓN SOCIAL"}, {90, 30, "NIF"}, {120, 45, "MUNICIPIO"}, {165, 25, "HECTOLITROS"}};
    for (const auto& c : columns)
        head.addLabel({}, QRectF(c.x, 14, c.w, 8), c.caption)
            .setBold(true)
            .setBorders(Qt::TopEdge | Qt::BottomEdge | Qt::LeftEdge | Qt::RightEdge)
            .setAlignment(Qt::AlignCenter);
    report::Section& row = rep->detail().setHeight(9.6);
    const char* fields[] = {"NOMBRE", "NIF", "MUNICIPIO", "HL"};
    // columns and fields share their index, so each detail field sits under its caption.
    for (int i = 0; i < 4; ++i)
        row.addField(QStringLiteral("fld%1").arg(fields[i]), QRectF(columns[i].x, 0, columns[i].w, 9.6),
                     fields[i])
            .setPadding(1)
            .setBorders(Qt::BottomEdge | Qt::LeftEdge | Qt::RightEdge);
    rep->pageFooter()
        .setHeight(10)
        .addLabel("lblPie", QRectF(0, 2, 190, 6), "Tesmora de Valdorien")
        .setFontSize(7);
    return rep;
}

// One scratch folder for every benchmark, created on first use and removed at exit.
QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

// The report is built once; each iteration runs it into pages and writes the PDF.
void BM_EngineToPdf200Pages(benchmark::State& state) {
    const auto rep = listing(200);
    for (auto _ : state) {
        const report::Document doc = rep->run();
        report::exportPdf(doc, scratch().filePath("engine.pdf"));
        benchmark::DoNotOptimize(doc.pages.data());
    }
}

void BM_DirectQPainterPdf200Pages(benchmark::State& state) {
    // The page model is built once, outside the loop, so only the painting is timed.
    const PinturaDirecta direct(listing(200)->run());
    for (auto _ : state)
        direct.pintar(scratch().filePath("direct.pdf"));
}

std::size_t heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    // uordblks counts bytes in use in malloc's arenas and hblkhd bytes in blocks mapped directly,
    // so large allocations count too.
    return m.uordblks + m.hblkhd;
}

void BM_PageModel1000Pages(benchmark::State& state) {
    const auto rep = listing(1000);
    double megabytes = 0;
    int pages = 0;
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        auto doc = std::make_unique<report::Document>(rep->run());
        // Measured while the new document is still alive, so the difference is what its page model
        // holds.
        megabytes = double(heapInUse() - before) / (1024.0 * 1024.0);
        pages = doc->pageCount();
        benchmark::DoNotOptimize(doc.get());
    }
    state.counters["pages"] = pages;
    state.counters["model_MB"] = megabytes;
    std::printf("page model of %d pages: %.1f MB (goal < 100 MB) %s\n", pages, megabytes,
                megabytes < 100 ? "OK" : "ABOVE GOAL");
}

} // namespace

BENCHMARK(BM_EngineToPdf200Pages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectQPainterPdf200Pages)->Unit(benchmark::kMillisecond);
// A single iteration, so the printed size comes from one build.
BENCHMARK(BM_PageModel1000Pages)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return runWithRatios(argc, argv, {{"BM_EngineToPdf200Pages", "BM_DirectQPainterPdf200Pages", 1.5}});
}
