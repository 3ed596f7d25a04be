/*
 * Builds one band of a report. The setters store layout options and return the section, so calls
 * can be chained. Each add method creates an item of one kind and registers its name with the
 * owning report. It then keeps the item in the section in insertion order. Lookup by name searches
 * that list.
 */
#include "platform/report/Section.h"

#include "platform/report/Report.h"

#include <stdexcept>
#include <utility>

namespace report {

Section::Section(Report& report, SectionKind kind, QString name)
    : report_(report), kind_(kind), name_(std::move(name)) {}

Section& Section::setHeight(double height) {
    // A negative height is stored as 0, so later layout never sees a band that takes space away.
    height_ = height < 0 ? 0 : height;
    return *this;
}

Section& Section::setVisible(bool visible) {
    visible_ = visible;
    return *this;
}

Section& Section::setNewPage(NewPage newPage) {
    newPage_ = newPage;
    return *this;
}

Section& Section::onFormat(FormatHandler handler) {
    format_ = std::move(handler);
    return *this;
}

Item& Section::add(ItemKind kind, const QString& name, const QRectF& rect) {
    auto item = std::make_unique<Item>(kind, name, rect);
    // When registration throws, the unique_ptr still owns the item and frees it, and items_ is
    // left unchanged.
    report_.registerItem(*item); // throws on a repeated name before the item is kept
    items_.push_back(std::move(item));
    return *items_.back();
}

Item& Section::addLabel(const QString& name, const QRectF& rect, const QString& text) {
    return add(ItemKind::Label, name, rect).setText(text);
}

Item& Section::addField(const QString& name, const QRectF& rect, const QString& dataField) {
    return add(ItemKind::Field, name, rect).setDataField(dataField);
}

Item& Section::addBox(const QString& name, const QRectF& rect) {
    return add(ItemKind::Box, name, rect);
}

Item& Section::addEllipse(const QString& name, const QRectF& rect) {
    return add(ItemKind::Ellipse, name, rect);
}

Item& Section::addLine(const QString& name, const QPointF& from, const QPointF& to) {
    // QRectF(from, to) is not normalized, so the line's direction is kept: from (10,5) to (0,0)
    // gives a width of -10 and a height of -5.
    return add(ItemKind::Line, name, QRectF(from, to));
}

Item& Section::addImage(const QString& name, const QRectF& rect, const QImage& image) {
    return add(ItemKind::Image, name, rect).setImage(image);
}

Item& Section::addSubReport(const QString& name, const QRectF& rect, std::shared_ptr<Report> subReport) {
    return add(ItemKind::SubReport, name, rect).setSubReport(std::move(subReport));
}

Item* Section::findItem(const QString& name) const {
    // The comparison is exact and case-sensitive, unlike column lookup in row sources. Since empty
    // names may repeat, looking up "" finds only the first unnamed item.
    for (const auto& item : items_)
        if (item->name() == name)
            return item.get();
    return nullptr;
}

Item& Section::item(const QString& name) const {
    if (Item* found = findItem(name))
        return *found;
    // The message names both the section and the missing item, so the throw can be traced when
    // several sections share one report.
    throw std::out_of_range("report: section '" + name_.toStdString() + "' has no item '" +
                            name.toStdString() + "'");
}

} // namespace report
