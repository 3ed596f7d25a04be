#pragma once

#include <QString>

class cRejillaEditable;

// What a form hands the detail dialogs it opens: its editable grids by name, and the totals it
// recomputes after the installations changed. Any form that keeps the grids can host the dialogs.
class LlamadorDetalle {
public:
    virtual ~LlamadorDetalle() = default;

    // The form's detail grid with that name ("VSFlexGrid3", "grdProdEnv", …); nullptr when it has
    // none.
    virtual cRejillaEditable* RejillaDetalle(const QString& nombre) = 0;

    // Recomputes the totals shown under the installations grid.
    virtual void refrescaTotales() {}
};
