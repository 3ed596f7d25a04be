#pragma once

#include "platform/report/Item.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace report {

class FormatContext;
class Report;

enum class SectionKind {
    ReportHeader,
    PageHeader,
    GroupHeader,
    Detail,
    GroupFooter,
    PageFooter,
    ReportFooter
};

enum class NewPage { None, Before, After, BeforeAndAfter };

using FormatHandler = std::function<void(FormatContext&)>;

// A band of a report. Before each time it is laid out its format handler runs: it may set
// texts, show or hide the section and its items, ask for page breaks or cancel the run. What
// the handler changes stays changed for the next time.
class Section {
public:
    Section(Report& report, SectionKind kind, QString name);
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;

    Report& report() const { return report_; }
    SectionKind kind() const { return kind_; }
    const QString& name() const { return name_; }

    double height() const { return height_; }
    Section& setHeight(double height);
    bool isVisible() const { return visible_; }
    Section& setVisible(bool visible);
    NewPage newPage() const { return newPage_; }
    Section& setNewPage(NewPage newPage);

    Section& onFormat(FormatHandler handler);
    const FormatHandler& formatHandler() const { return format_; }

    // Names are unique in the whole report (empty names are allowed for decoration); a repeated
    // name throws std::logic_error.
    Item& addLabel(const QString& name, const QRectF& rect, const QString& text);
    Item& addField(const QString& name, const QRectF& rect, const QString& dataField = {});
    Item& addBox(const QString& name, const QRectF& rect);
    Item& addEllipse(const QString& name, const QRectF& rect);
    Item& addLine(const QString& name, const QPointF& from, const QPointF& to);
    Item& addImage(const QString& name, const QRectF& rect, const QImage& image = {});
    Item& addSubReport(const QString& name, const QRectF& rect, std::shared_ptr<Report> subReport = {});

    // Throws std::out_of_range when the section has no such item.
    Item& item(const QString& name) const;
    Item* findItem(const QString& name) const;
    const std::vector<std::unique_ptr<Item>>& items() const { return items_; }

private:
    Item& add(ItemKind kind, const QString& name, const QRectF& rect);

    Report& report_;
    SectionKind kind_;
    QString name_;
    double height_ = 0;
    bool visible_ = true;
    NewPage newPage_ = NewPage::None;
    FormatHandler format_;
    std::vector<std::unique_ptr<Item>> items_;
};

} // namespace report
