#pragma once

// Internal to the report engine: how a report is formatted, laid out and broken into pages.

#include "platform/report/Page.h"
#include "platform/report/RowSource.h"

#include <QHash>

#include <functional>
#include <vector>

namespace report {
class Item;
class Report;
class Section;
} // namespace report

namespace report::detail {

struct RunState {
    bool cancelled = false;
    int pageNumber = 0; // pages opened so far
    bool pageOpen = false;
    bool breakPending = false; // the open page takes no more sections
    int depth = 0;             // sub-report nesting
    QHash<QString, QString> captions; // fields whose text was cut: name -> what the user calls it

    int currentPage() const { return pageOpen && !breakPending ? pageNumber : pageNumber + 1; }
};

// A piece of a report that is never split across pages: a section, or a slice of a section
// between the rows of its sub-reports. Coordinates are relative to the piece's top-left corner.
struct Atom {
    double height = 0;
    bool breakBefore = false;
    bool breakAfter = false;
    bool reportHeader = false;
    std::vector<ImageRun> images;
    std::vector<Shape> shapes;
    std::vector<TextRun> texts;

    bool empty() const { return images.empty() && shapes.empty() && texts.empty(); }
};

using AtomSink = std::function<void(Atom&&)>;

// Formats and lays out the bands of one report, the top one or a sub-report.
class Runner {
public:
    Runner(Report& report, RunState& state);

    // Resets the report's cancel request and calls its start handler.
    void start();
    // Report header, groups, details, footers and report footer, in order.
    void runBody(const AtomSink& sink);
    // Binds fields, runs the format handler and lays the section out; no atoms when it is
    // hidden or the run was cancelled.
    std::vector<Atom> formatSection(Section& section, const RowView& row);
    bool cancelled();

private:
    std::vector<Atom> layoutSection(Section& section);
    std::vector<Atom> runSubReport(Item& item);
    void bindFields(Section& section, const RowView& row);

    Report& report_;
    RunState& state_;
    const RowSource* boundSource_ = nullptr;
    QHash<const Item*, int> columns_;
};

// Places atoms on pages with the page header and footer of the top report.
class Paginator {
public:
    Paginator(Report& report, RunState& state, Runner& runner);

    void add(Atom&& atom);
    // Closes the last page and writes the page count into the texts that show it.
    std::vector<Page> finish();

private:
    bool openPage(Atom& first);
    void closePage();
    void place(Atom&& atom, double y);

    Report& report_;
    RunState& state_;
    Runner& runner_;
    QSizeF paper_;
    double left_, top_, bodyBottom_;
    double y_ = 0;
    bool bodyPlaced_ = false;
    std::vector<Page> pages_;
    std::vector<std::pair<std::size_t, std::size_t>> pageCountTexts_;
};

} // namespace report::detail
