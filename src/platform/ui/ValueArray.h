#pragma once

#include "platform/db/Valor.h"

#include <vector>

namespace ui {

// A two-dimensional array of values indexed first by field and then by row, as a recordset's
// rows come out when read all at once. Reading outside the bounds gives an Empty value.
class ValueArray {
public:
    ValueArray() = default;
    ValueArray(int fields, int rows);

    int fieldCount() const { return fields_; }
    int rowCount() const { return rows_; }
    bool isEmpty() const { return fields_ == 0 || rows_ == 0; }

    const Valor& at(int field, int row) const;
    void set(int field, int row, Valor value); // out of bounds throws ErrorPrograma 9

private:
    int fields_ = 0;
    int rows_ = 0;
    std::vector<Valor> cells_; // cells_[field * rows_ + row]
};

} // namespace ui
