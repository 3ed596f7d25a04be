#pragma once

namespace ui {
class ListGrid;
}

// What an entry-search dialog needs from the register form whose list it searches. The form
// implements it beside its QDialog base and opens its dialog from the ID_Buscar tool.
class PropietarioBusquedaEntradas {
public:
    virtual ~PropietarioBusquedaEntradas() = default;

    // The entry list; its first three columns are the entry number, the CIF/NIF and the name of
    // the industry. Making a row current must load that entry (the form's row-change handling).
    virtual ui::ListGrid* ListaEntradas() = 0;

    // The row of the entry list last shown, from 1 in display order; the dialog sets it to the
    // row it finds.
    int iRow = 0;
};
