#pragma once

#include "Valor.h"

#include <QString>
#include <memory>
#include <vector>

namespace db {

// Classic DAO field type codes; callers such as EsTipoNumerico read them.
enum DaoType : int {
    dbBoolean = 1,
    dbByte = 2,
    dbInteger = 3,
    dbLong = 4,
    dbCurrency = 5,
    dbSingle = 6,
    dbDouble = 7,
    dbDate = 8,
    dbText = 10,
    dbMemo = 12,
};

// Maps a declared column type of the schema to its DAO code; 0 when the type is not one of ours.
int daoTypeFromDeclared(const QString& declared);

struct Field {
    QString name;
    int type = dbText;
};

// A read-only snapshot of a query's rows with a DAO-style cursor. Copies share the rows.
class Recordset {
public:
    Recordset();
    Recordset(std::vector<Field> fields, std::vector<Valor> cells);

    int fieldCount() const { return static_cast<int>(data_->fields.size()); }
    const Field& field(int i) const { return data_->fields.at(static_cast<size_t>(i)); }
    const std::vector<Field>& fields() const { return data_->fields; }
    // Position of a field by name, without regard to case; -1 when absent.
    int fieldIndex(const QString& name) const;

    int RecordCount() const { return rowCount_; }
    bool isBOF() const { return rowCount_ == 0 || pos_ < 0; }
    bool isEOF() const { return rowCount_ == 0 || pos_ >= rowCount_; }
    int AbsolutePosition() const { return pos_; }
    void MoveFirst() { pos_ = 0; }
    void MoveLast() { pos_ = rowCount_ - 1; }
    void MoveNext() { if (pos_ < rowCount_) ++pos_; }
    void MovePrevious() { if (pos_ >= 0) --pos_; }
    void Move(int row) { pos_ = row; }

    // Value at the cursor; 3021-style errors for a cursor off the rows, 3265 for a missing field.
    const Valor& value(int col) const;
    const Valor& value(const QString& name) const;
    const Valor& operator[](const QString& name) const { return value(name); }
    const Valor& operator[](int col) const { return value(col); }

    // Random access without moving the cursor.
    const Valor& at(int row, int col) const;

private:
    struct Data {
        std::vector<Field> fields;
        std::vector<Valor> cells;
    };
    std::shared_ptr<const Data> data_;
    int rowCount_ = 0;
    int pos_ = 0;
};

} // namespace db
