/*
 * Plain record of one Anexo IIIA line: red, rosé and white quantities, yield and surface, supplier
 * name and tax number, and the receipt it refers to. Unlike the other records, CD_PROVINCIA is
 * held here as text.
 */
#pragma once

#include <QString>
#include <cstdint>

// Anexo IIIA line: grapes or must received. ID_SECREFERENCIA 0 means no receipt.
class entVORND_DECL_PROD_3A_DETALLE {
public:
    int32_t fld_ROWID = 0;
    int32_t fld_ID_SECPRODUCCION = 0;
    int32_t fld_ID_TIPO_PRODUCTO = 0;
    int32_t fld_NU_SECUENCIAL = 0;
    int32_t fld_ID_CODPROD = 0;
    double fld_NU_HLTINTO = 0;
    double fld_NU_HLROSADO = 0;
    double fld_NU_HLBLANCO = 0;
    double fld_NU_RENDIMIENTO = 0;
    double fld_NU_SUPERFICIE = 0;
    int32_t fld_ID_TIPO_PRODUCTO_B = 0;
    QString fld_TX_PROVEEDOR;
    QString fld_TX_CIFNIF;
    int32_t fld_ID_SECREFERENCIA = 0;
    QString fld_CD_PROVINCIA;
};
