#pragma once

#include "data/wine/entVORND_DECL_PROD_3B.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <optional>
#include <vector>

// Purchase-sale receipts, keyed by ID_SECREFERENCIA.
class DaoVORND_DECL_PROD_3B {
public:
    // Which receipts LeerListaPrincipal lists.
    enum EstadoVinculo { NoUsados = 0, Usados = 1, Todos = 2 };

    std::optional<entVORND_DECL_PROD_3B> Leer(int32_t ID_SECREFERENCIA);
    // The first receipt with that reference number, in any campaign.
    std::optional<entVORND_DECL_PROD_3B> LeerNReferencia(int32_t NU_REFERENCIA);
    bool Insertar(const entVORND_DECL_PROD_3B& e);
    bool Actualizar(const entVORND_DECL_PROD_3B& e);
    bool Borrar(int32_t ID_SECREFERENCIA);
    QString Validar(const entVORND_DECL_PROD_3B& e);
    int32_t GetSiguienteIdSecReferencia();

    // The production declaration an Anexo III line links the receipt to, and that declaration's
    // owner (the buyer); read from the lines themselves, so a line whose declaration is gone
    // still counts.
    struct Vinculo {
        int32_t ID_SECPRODUCCION = 0;
        QString TX_CIFNIF_COMPRADOR;
    };
    // The first line that names the receipt; nothing when no line does.
    std::optional<Vinculo> LeerVinculo(int32_t ID_SECREFERENCIA);

    // The LeerListaPrincipal filter that leaves out these receipts; empty for none. Built from
    // the keys alone, so no caller hands SQL text to another form.
    static QString FiltroExcluidos(const std::vector<int32_t>& ID_SECREFERENCIA);

    // The receipts, once per Anexo III line that uses them. A campaign of 0 or less lists every
    // campaign; campaign and NIF filters apply only with descriptions. `filtro` is SQL written by
    // the program, appended with " AND ".
    db::Recordset LeerListaPrincipal(int32_t campana, bool descripciones, int estado, const QString& filtro,
                                     const QString& nif);
    // Receipts used by any line of a declaration, and one receipt in the same shape.
    db::Recordset LeerListaProduccion3BProducto(int32_t ID_SECPRODUCCION);
    db::Recordset LeerListaProduccion3BPorReferencia(int32_t ID_SECREFERENCIA);
    // Production file: the receipts of the lines of the work table temp_3A_DETALLE.
    db::Recordset LeerListaExportacionOracle(int32_t ID_SECPRODUCCION, db::Connection& conexion);

private:
    db::Recordset Produccion3B(const QString& donde);
};
