/*
 * Implements groups, named item lookup, paper geometry and the entry point run(). run() clears the
 * notices, lets a Runner call the start handler and walk the body, feeding every atom straight to
 * a Paginator, then collects the cut fields from the finished pages and copies title, printing
 * permission and notices into the Document. A cancelled run yields a Document with no pages and
 * cancelled set. FormatContext forwards to the shared run state and the report, so a format
 * handler can read the page number, reach any item or cancel.
 */
#include "platform/report/Report.h"

#include "platform/report/ReportRunner.h"

#include <stdexcept>
#include <utility>

namespace report {

// The sections are named after the group, e.g. a group "Client" gets "ClientHeader" and
// "ClientFooter".
Group::Group(Report& report, QString name)
    : name_(std::move(name)), header_(report, SectionKind::GroupHeader, name_ + QStringLiteral("Header")),
      footer_(report, SectionKind::GroupFooter, name_ + QStringLiteral("Footer")) {}

// Setting a key field drops a key function and setKey drops the key field, so only one key source
// applies at a time.
Group& Group::setKeyField(const QString& field) {
    keyField_ = field;
    key_ = nullptr;
    return *this;
}

Group& Group::setKey(KeyFunction key) {
    key_ = std::move(key);
    keyField_.clear();
    return *this;
}

// A key function wins over a field; with neither, every row gives an empty key, so the group never
// changes after its first row.
QString Group::keyFor(const RowView& row) const {
    if (key_)
        return key_(row);
    if (!keyField_.isEmpty())
        return row.text(keyField_);
    return {};
}

int FormatContext::pageNumber() const {
    return state_.currentPage();
}

Item& FormatContext::item(const QString& name) const {
    return report_.item(name);
}

// Marks both the shared run state and the report, so the run stops whichever of them
// Runner::cancelled() sees first.
void FormatContext::cancel() {
    state_.cancelled = true;
    report_.cancel();
}

Report::Report()
    : reportHeader_(*this, SectionKind::ReportHeader, QStringLiteral("ReportHeader")),
      pageHeader_(*this, SectionKind::PageHeader, QStringLiteral("PageHeader")),
      detail_(*this, SectionKind::Detail, QStringLiteral("Detail")),
      pageFooter_(*this, SectionKind::PageFooter, QStringLiteral("PageFooter")),
      reportFooter_(*this, SectionKind::ReportFooter, QStringLiteral("ReportFooter")) {}

Report::~Report() = default;

QSizeF Report::paperSize() const {
    // Landscape swaps the A4 sides to 297 × 210 mm.
    return orientation_ == Orientation::Portrait ? QSizeF(kA4Width, kA4Height) : QSizeF(kA4Height, kA4Width);
}

// E.g. portrait with the default 10 mm margins gives 210 − 10 − 10 = 190 mm.
double Report::printableWidth() const {
    return paperSize().width() - margins_.left() - margins_.right();
}

Group& Report::addGroup(const QString& name) {
    groups_.push_back(std::make_unique<Group>(*this, name));
    return *groups_.back();
}

// Items without a name are not registered, so findItem() cannot reach them; a name used twice
// throws std::logic_error.
void Report::registerItem(Item& item) {
    if (item.name().isEmpty())
        return;
    if (itemsByName_.contains(item.name()))
        throw std::logic_error("report: the item name '" + item.name().toStdString() + "' is used twice");
    itemsByName_.insert(item.name(), &item);
}

Item* Report::findItem(const QString& name) const {
    // Answers nullptr when no item has this name.
    return itemsByName_.value(name, nullptr);
}

Item& Report::item(const QString& name) const {
    if (Item* found = findItem(name))
        return *found;
    throw std::out_of_range("report: no item '" + name.toStdString() + "'");
}

Document Report::run() {
    // A fresh RunState per run, so page numbers, depth and captions start anew.
    detail::RunState state;
    notices_.clear();
    detail::Runner runner(*this, state);
    // start() runs the onStart handler before the Paginator exists; since the Paginator reads the
    // paper size and margins in its constructor, an orientation set in the handler takes effect on
    // this run.
    runner.start();
    Document document;
    if (!runner.cancelled()) {
        detail::Paginator paginator(*this, state, runner);
        runner.runBody([&](detail::Atom&& atom) { paginator.add(std::move(atom)); });
        if (!runner.cancelled())
            document.pages = paginator.finish();
    }
    // Each cut field is listed with its 1-based page number and the caption layoutSection recorded
    // for its item name, or an empty caption when none was recorded.
    for (std::size_t p = 0; p < document.pages.size(); ++p)
        for (const TextRun& t : document.pages[p].texts)
            if (t.flags & TextRun::Cut)
                document.cutFields.push_back(CutField{int(p) + 1, t.name, state.captions.value(t.name)});
    document.title = title_;
    document.cancelled = runner.cancelled();
    if (document.cancelled)
        document.pages.clear();
    document.printingAllowed = printingAllowed_;
    document.notices = notices_;
    return document;
}

} // namespace report
