#pragma once

#include "data/wine/entVORND_DECL_PROD_3A_DETALLE.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <optional>
#include <vector>

// Anexo IIIA lines (grapes or must received), keyed by ROWID. A line without a receipt keeps
// ID_SECREFERENCIA Null in the table and 0 in the entity.
class DaoVORND_DECL_PROD_3A_DETALLE {
public:
    std::optional<entVORND_DECL_PROD_3A_DETALLE> Leer(int32_t ROWID);
    // Gives the line the next ROWID (also set on `e`); NU_SECUENCIAL comes from the entity.
    bool Insertar(entVORND_DECL_PROD_3A_DETALLE& e);
    bool Actualizar(const entVORND_DECL_PROD_3A_DETALLE& e);
    bool Borrar(int32_t ROWID);
    // Removes the line when it belongs to that declaration, whatever its other columns hold.
    void BorrarDeDeclaracion(int32_t ROWID, int32_t ID_SECPRODUCCION);
    // Next NU_SECUENCIAL over the whole table.
    int32_t GetSiguienteIdSecDetalle();
    // The receipts of the campaign a new line may still take: linked to no declaration and not
    // among `excluidos` (ID_SECREFERENCIA of receipts already used on the open declaration).
    int32_t ContarJustificantesDisponibles(int32_t campana, const std::vector<int32_t>& excluidos);
    // Removes every line, Anexo III row and Cuadro E row of a declaration (the caller holds the
    // transaction); the header stays.
    void BorrarDeclaracion(int32_t ID_SECPRODUCCION);

    // Empty annex grid of a campaign.
    db::Recordset LeerListaInicial(int32_t campana);
    // Stored lines of one annex product for the form's grid, amounts formatted (the yield as stored).
    db::Recordset LeerListaProductosProd(int32_t ID_SECPRODUCCION, int32_t ID_TIPO_PRODUCTO);
    // Stored lines of one annex product for the printed annex (lines with a designation only).
    db::Recordset LeerListaProduccion3AProducto(int32_t ID_SECPRODUCCION, int32_t ID_TIPO_PRODUCTO);
    // The lines backed by a receipt.
    db::Recordset LeerListaProduccion3AVinculadoA3B(int32_t ID_SECREFERENCIA);
    // Per annex product of the campaign: NU_HLTOTAL, NU_TOTALSUPERFICIE and CUENTA_DETALLES of
    // the declaration's lines; products without lines in it come with zeros.
    db::Recordset LeerListaResumenProduccion3A(int32_t ID_SECPRODUCCION, int32_t campana);

    // Production file, on the file's own connection: the annex lines and the annex totals.
    db::Recordset LeerListaExportacionOracle(int32_t ID_SECPRODUCCION, db::Connection& conexion);
    db::Recordset LeerListaResumen3AExportacionOracle(int32_t ID_SECPRODUCCION, int32_t campana,
                                                      db::Connection& conexion);
};
