#pragma once

#include "data/wine/entVORND_DECL_EXIST_BODEGAS.h"
#include "platform/db/Recordset.h"

#include <optional>

// Wineries, keyed by ID_NIDPB.
class DaoVORND_DECL_EXIST_BODEGAS {
public:
    std::optional<entVORND_DECL_EXIST_BODEGAS> Leer(int32_t ID_NIDPB);
    // The same, by register number (province and KEV number).
    std::optional<entVORND_DECL_EXIST_BODEGAS> LeerKEV(int32_t CD_PROVINCIA, int32_t CD_NUMERO_KEV);
    // No uniqueness check: the form takes ID_NIDPB from GetSiguienteIdSecBodegas first.
    bool Insertar(const entVORND_DECL_EXIST_BODEGAS& e);
    bool Actualizar(const entVORND_DECL_EXIST_BODEGAS& e);
    bool Borrar(int32_t ID_NIDPB);
    QString Validar(const entVORND_DECL_EXIST_BODEGAS& e);
    int32_t GetSiguienteIdSecBodegas();
    // Production and stock declarations of a winery; 0 for a negative code.
    int32_t GetNumDeclaracionesProdAsoc(int32_t ID_NIDPB);
    int32_t GetNumDeclaracionesExistenciasAsoc(int32_t ID_NIDPB);

    db::Recordset LeerLista();
    // codigo, matricula_kev, Bodega, rotulo by register number.
    db::Recordset LeerListaPrincipal();
    // Matrícula, Bodega, Código by register number.
    db::Recordset LeerListaBusqueda();
    // ID_NIDPB, TX_NOMBRE_RS, CD_PROVINCIA, CD_NUMERO_KEV only, by code: what a combo of wineries needs.
    db::Recordset LeerListaNombres();

private:
    std::optional<entVORND_DECL_EXIST_BODEGAS> LeerCondicion(const QString& condicion);
};
