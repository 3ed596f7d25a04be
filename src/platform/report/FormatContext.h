#pragma once

#include "platform/report/RowSource.h"

#include <QString>

namespace report {

class Item;
class Report;
class Section;

namespace detail {
struct RunState;
}

// What a format handler is given: the section about to be laid out, the current row and the
// page being filled.
class FormatContext {
public:
    FormatContext(Report& report, Section& section, const RowView& row, detail::RunState& state)
        : report_(report), section_(section), row_(row), state_(state) {}

    Report& report() const { return report_; }
    Section& section() const { return section_; }
    const RowView& row() const { return row_; }
    // The page being filled: exact for page headers and footers; for the other sections the
    // page the section starts on, unless it does not fit there or its own page break before it
    // moves it on. Sub-reports are laid out before their place on the page is known and see
    // their parent's page.
    int pageNumber() const;
    // An item of the report this section belongs to (throws std::out_of_range when absent).
    Item& item(const QString& name) const;
    // Stops the whole run, sub-reports and parents included: the run produces no pages.
    void cancel();

private:
    Report& report_;
    Section& section_;
    const RowView& row_;
    detail::RunState& state_;
};

} // namespace report
