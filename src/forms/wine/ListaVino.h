#pragma once

#include "forms/lookup/PropietarioBusquedaEntradas.h"

#include <cstdint>

// What the wine-sector search dialogs need from the list forms they search. Every list form
// gives its grid and iRow (PropietarioBusquedaEntradas); the declaration and receipt lists also
// keep the filters the dialogs set and reload their list with them.

// Production and stock declaration lists: a campaign filter.
class ListaVinoDeclaraciones : public PropietarioBusquedaEntradas {
public:
    bool bFiltrar = false;
    int32_t nFiltroNuCamp = 0; // 0: no campaign
    // Reloads the list with the filter.
    virtual void cargaJgrDeclaraciones() = 0;
};

// The receipts list: a campaign and which receipts it shows.
class ListaVinoJustificantes : public PropietarioBusquedaEntradas {
public:
    enum Mostrados { Disponibles = 0, Utilizados = 1, Todos = 2 };

    virtual void setCampana(int32_t campana) = 0;
    virtual int32_t getCampana() const = 0;
    int32_t nFiltroNuCamp = 0;
    int TipoJustificanteMostrado = Todos;
    // Reloads the list with the filter.
    virtual void cargaJgrJustificante() = 0;
};
