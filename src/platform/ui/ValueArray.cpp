/*
 * Stores a fields-by-rows grid of values field-major in one flat vector. at() returns a shared
 * Empty value outside the bounds, while set() throws.
 */
#include "platform/ui/ValueArray.h"

#include "platform/db/ErrorPrograma.h"

namespace ui {

ValueArray::ValueArray(int fields, int rows)
    : fields_(std::max(fields, 0)), rows_(std::max(rows, 0)),
      cells_(static_cast<size_t>(fields_) * static_cast<size_t>(rows_)) {}

const Valor& ValueArray::at(int field, int row) const {
    // A static, so the reference returned for an out-of-range read stays valid.
    static const Valor kVacio;
    if (field < 0 || field >= fields_ || row < 0 || row >= rows_) return kVacio;
    return cells_[static_cast<size_t>(field) * static_cast<size_t>(rows_) + static_cast<size_t>(row)];
}

void ValueArray::set(int field, int row, Valor value) {
    if (field < 0 || field >= fields_ || row < 0 || row >= rows_)
        throw ErrorPrograma(9, QStringLiteral("ValueArray"), QStringLiteral("El subíndice está fuera del intervalo"));
    cells_[static_cast<size_t>(field) * static_cast<size_t>(rows_) + static_cast<size_t>(row)] = std::move(value);
}

} // namespace ui
