#pragma once

#include "platform/report/FormatContext.h"
#include "platform/report/Item.h"
#include "platform/report/Page.h"
#include "platform/report/RowSource.h"
#include "platform/report/Section.h"

#include <QHash>
#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace report {

namespace detail {
class Runner;
}

enum class Orientation { Portrait, Landscape };

// A4 in millimetres.
inline constexpr double kA4Width = 210.0;
inline constexpr double kA4Height = 297.0;

// A level of grouping: a header before the first row of each group and a footer after its
// last. The group changes when its key changes; groups are nested in the order they are added.
class Group {
public:
    using KeyFunction = std::function<QString(const RowView& row)>;

    Group(Report& report, QString name);
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

    const QString& name() const { return name_; }
    Section& header() { return header_; }
    Section& footer() { return footer_; }

    // The key is the printed text of this field of the current row.
    Group& setKeyField(const QString& field);
    // The key is computed in code, e.g. from the report's own counters when it walks its data
    // itself.
    Group& setKey(KeyFunction key);
    QString keyFor(const RowView& row) const;

private:
    QString name_;
    Section header_;
    Section footer_;
    QString keyField_;
    KeyFunction key_;
};

// A banded report: report header, page header, group headers, detail, group footers, page
// footer and report footer, on A4 paper. The detail is laid out once per row of the row source,
// once per successful fetch when the report walks its own data, or once when it has neither.
class Report {
public:
    Report();
    virtual ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    const QString& title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }

    Orientation orientation() const { return orientation_; }
    void setOrientation(Orientation orientation) { orientation_ = orientation; }
    // Millimetres.
    QMarginsF margins() const { return margins_; }
    void setMargins(const QMarginsF& margins) { margins_ = margins; }
    QSizeF paperSize() const;
    double printableWidth() const;

    Section& reportHeader() { return reportHeader_; }
    Section& pageHeader() { return pageHeader_; }
    Section& detail() { return detail_; }
    Section& pageFooter() { return pageFooter_; }
    Section& reportFooter() { return reportFooter_; }
    Group& addGroup(const QString& name);
    const std::vector<std::unique_ptr<Group>>& groups() const { return groups_; }

    void setRowSource(std::shared_ptr<const RowSource> source) { source_ = std::move(source); }
    const std::shared_ptr<const RowSource>& rowSource() const { return source_; }
    // For a report that walks its own data: called before each detail; false ends the data.
    void onFetch(std::function<bool()> fetch) { fetch_ = std::move(fetch); }
    const std::function<bool()>& fetchHandler() const { return fetch_; }
    // Called when a run starts, before anything is laid out: the place to read data, set the
    // orientation or cancel.
    void onStart(std::function<void(Report&)> start) { start_ = std::move(start); }
    const std::function<void(Report&)>& startHandler() const { return start_; }
    // For a sub-report: called with an error its handlers or data raise; the sub-report then
    // ends with the rows laid out so far and its parent goes on. Without it the error reaches
    // the caller of run().
    void onError(std::function<void(const std::exception&)> handler) { error_ = std::move(handler); }
    const std::function<void(const std::exception&)>& errorHandler() const { return error_; }

    // Any item of any section; item() throws std::out_of_range when there is none.
    Item& item(const QString& name) const;
    Item* findItem(const QString& name) const;

    // A draft may be shown but not printed; the preview honours this.
    bool printingAllowed() const { return printingAllowed_; }
    void setPrintingAllowed(bool allowed) { printingAllowed_ = allowed; }

    // Something the user must be told about this print, e.g. rows the form has no room for;
    // handed on with the pages. Cleared when a run starts.
    void addNotice(const QString& notice) { notices_ << notice; }
    const QStringList& notices() const { return notices_; }

    // Formats and lays out the whole report. Exceptions from handlers reach the caller.
    Document run();
    // Asks the run in progress (or the next one's handlers, when called from them) to stop.
    void cancel() { cancelRequested_ = true; }
    bool cancelRequested() const { return cancelRequested_; }

private:
    friend class Section;
    friend class detail::Runner;
    void registerItem(Item& item);
    void clearCancel() { cancelRequested_ = false; }

    QString title_;
    Orientation orientation_ = Orientation::Portrait;
    QMarginsF margins_{10, 10, 10, 10};
    bool printingAllowed_ = true;
    std::atomic_bool cancelRequested_ = false;
    Section reportHeader_;
    Section pageHeader_;
    Section detail_;
    Section pageFooter_;
    Section reportFooter_;
    std::vector<std::unique_ptr<Group>> groups_;
    std::shared_ptr<const RowSource> source_;
    std::function<bool()> fetch_;
    std::function<void(Report&)> start_;
    std::function<void(const std::exception&)> error_;
    QHash<QString, Item*> itemsByName_;
    QStringList notices_;
};

} // namespace report
