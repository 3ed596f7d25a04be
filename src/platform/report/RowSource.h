#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace report {

// Rows a report walks through: named columns and, for each cell, the raw value (for code in
// format events) and the text a bound field prints. The application adapts its own recordsets,
// so the text is whatever conversion it chooses.
class RowSource {
public:
    virtual ~RowSource();

    virtual QStringList fieldNames() const = 0;
    virtual int rowCount() const = 0;
    virtual QVariant value(int row, int column) const = 0;
    virtual QString text(int row, int column) const = 0;

    // Column of a field, compared without regard to case as database names are; -1 when absent.
    int columnOf(const QString& field) const;
};

// Table-like data given by a function. `toText` turns a value into printed text; without it the
// value's own string conversion is used.
class FunctionRowSource : public RowSource {
public:
    using ValueFunction = std::function<QVariant(int row, int column)>;
    using TextFunction = std::function<QString(const QVariant&)>;

    FunctionRowSource(QStringList fieldNames, int rowCount, ValueFunction value, TextFunction toText = {});

    QStringList fieldNames() const override { return names_; }
    int rowCount() const override { return rows_; }
    QVariant value(int row, int column) const override;
    QString text(int row, int column) const override;

private:
    QStringList names_;
    int rows_;
    ValueFunction value_;
    TextFunction toText_;
};

// The current row of a report, as format events and group keys see it.
class RowView {
public:
    RowView() = default;
    RowView(const RowSource* source, int row) : source_(source), row_(row) {}

    bool isValid() const { return source_ && row_ >= 0 && row_ < source_->rowCount(); }
    int index() const { return row_; }
    // Throw std::invalid_argument for a field the source does not have; empty without a row.
    QVariant value(const QString& field) const;
    QString text(const QString& field) const;

private:
    int column(const QString& field) const;

    const RowSource* source_ = nullptr;
    int row_ = -1;
};

} // namespace report
