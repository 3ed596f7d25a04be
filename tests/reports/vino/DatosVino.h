#pragma once

// A stock declaration (7) and a production declaration (12) of winery 3 (11/00012) and owner
// 12345678Z for 2023, with the stock concepts, Cuadro E rows, Anexo III lines and receipts the
// printed forms read.

#include "platform/db/Connection.h"
#include "platform/db/Valor.h"

#include <QString>

namespace datos_vino {

inline const char* const kBase =
    "INSERT INTO VORND_DECL_EXIST_BODEGAS (ID_NIDPB, CD_PROVINCIA, CD_NUMERO_KEV, TX_NOMBRE_RS, TX_ROTULO, "
    "CD_MUNICIPIO, LG_BODEGA, NU_INDUSTRIAS, NU_POSTAL, TX_TELEFONO) VALUES (3, 11, 12, 'Bodega Sur', 'La Viña', 0, "
    "1, 2, 0, '956000000');"
    "INSERT INTO VORND_DECL_EXIST_PROPIETARIOS (TX_CIFNIF, TX_NOMBRE_RS, TX_TVIA, TX_NVIAC, TX_NUMER, NU_POSTAL, "
    "TX_TELEFONO, ID_TIPOJURIDICO, LG_PRODUCTOR, LG_ALMACENISTA, LG_PROVEEDOR) VALUES ('12345678Z', 'Viñas O''Neill', "
    "'CR', 'Real', '5', 4001, '956111111', '3', 1, 0, 0);"
    "INSERT INTO VORND_DECL_EXIST_PROPIETARIOS (TX_CIFNIF, TX_NOMBRE_RS, TX_TVIA, TX_NVIAC, TX_NUMER, CD_PROVINCIA, "
    "CD_MUNICIPIO, NU_POSTAL, TX_TELEFONO, ID_TIPOJURIDICO, LG_PRODUCTOR, LG_ALMACENISTA, LG_PROVEEDOR) VALUES "
    "('A1111111A', 'Proveedor A', 'CL', 'Viña', '1', 0, 0, 0, '', '1', 0, 0, 1);"
    // Stock declaration 7: a heading of its own, two products and their total, a "3." line and
    // its subtotal, and the grand total.
    "INSERT INTO VORNP_DECL_EXIST_PRODUCTOS (ID_TIPO_PRODUCTO, TX_DESCRIPCION, NU_CAMP, NU_ORDEN, LG_EDITABLE, "
    "NU_CONCEPTO_PADRE) VALUES (990, 'Vinos en depósito', 2023, 0, 0, '');"
    "INSERT INTO VORND_DECL_EXISTENCIAS (ID_SECEXISTENCIAS, ID_NIDPB, TX_CIFNIF, NU_CAMP, FH_FIRMA, TX_LUGAR) VALUES "
    "(7, 3, '12345678Z', 2023, '2023-08-05 00:00:00', 'Jerez');"
    "INSERT INTO VORNR_DECL_EXIST_PRODUCTOS (ID_PRODS, ID_SECEXISTENCIAS, ID_TIPO_PRODUCTO, NU_HLTINTO, NU_HLROSADO, "
    "NU_HLBLANCO, TX_OBSERVACIONES) VALUES (1, 7, 990, 0, 0, 0, 'nota'), (2, 7, 41, 1000.5, 2, 1, ''), "
    "(3, 7, 42, 0, 0, 5, ''), (4, 7, 45, 1000.5, 2, 6, ''), (5, 7, 50, 3, 0, 0, ''), (6, 7, 52, 3, 0, 0, ''), "
    "(7, 7, 53, 1003.5, 2, 6, '');"
    // Production declaration 12.
    "INSERT INTO VORND_DECL_PRODUCCION (ID_SECPRODUCCION, ID_NIDPB, TX_CIFNIF, NU_CAMP, FH_FIRMA, TX_LUGAR, "
    "TX_DENOMORIGEN, TX_REGISTRO) VALUES (12, 3, '12345678Z', 2023, '2023-10-20 00:00:00', 'Jerez', 'DO Jerez', "
    "'R-1');"
    "INSERT INTO VORNR_DECL_PROD_PRODUCTOS (ROWID, ID_SECPRODUCCION, ID_TIPO_PRODUCTO, NU_MHLTINTO, NU_VHLTINTO) "
    "VALUES (1, 12, 47, 1234.5, 0), (2, 12, 49, 7, 0), (3, 12, 41, 10, 20.25), (4, 12, 53, 3, 0);"
    "INSERT INTO VORND_DECL_PROD_3A (ROWID, ID_SECPRODUCCION, ID_TIPO_PRODUCTO) VALUES (1, 12, 41), (2, 12, 42);"
    // Receipts 500 and 600 are used by lines of declaration 12; 700 by none.
    "INSERT INTO VORND_DECL_PROD_3B (ID_SECREFERENCIA, NU_CAMP, NU_REFERENCIA, TX_CIFNIF, ID_CODPROD, NU_CANTIDAD, "
    "CD_PROVINCIA, ID_TIPO_PRODUCTO, NU_RENDIMIENTO, FH_FIRMA, TX_LUGAR, NU_DOCUMENTO) VALUES "
    "(1, 2023, 500, 'A1111111A', 1, '12,5', 11, 50, 8.5, '2023-09-01 00:00:00', 'Jerez', 77), "
    "(2, 2023, 600, 'A1111111A', 1, '3', 11, 51, 0, '2023-09-02 00:00:00', 'Arcos', NULL), "
    "(3, 2023, 700, 'A1111111A', 1, '4', 11, 50, 0, NULL, '', NULL);";

// Product 41: 23 lines of 1 red, 2 rosé, 0.5 white hl and 0.25 ha each, the 3rd and 5th with a
// receipt; product 42: 2 lines without surface.
inline void Lineas(db::Connection& cx) {
    int n = 0;
    auto linea = [&](int producto, double superficie, int recibo) {
        ++n;
        cx.execute("INSERT INTO VORND_DECL_PROD_3A_DETALLE (ROWID, ID_SECPRODUCCION, ID_TIPO_PRODUCTO, NU_SECUENCIAL, "
                   "ID_CODPROD, NU_HLTINTO, NU_HLROSADO, NU_HLBLANCO, NU_RENDIMIENTO, NU_SUPERFICIE, "
                   "ID_TIPO_PRODUCTO_B, TX_PROVEEDOR, TX_CIFNIF, ID_SECREFERENCIA, CD_PROVINCIA) VALUES "
                   "(?, 12, ?, ?, 1, 1, 2, 0.5, 14, ?, 50, 'Proveedor A', 'A1111111A', ?, '11')",
                   {n, producto, n, superficie, recibo ? Valor(recibo) : Valor::nulo()});
    };
    for (int i = 1; i <= 23; ++i) linea(41, 0.25, i == 3 ? 1 : i == 5 ? 2 : 0);
    linea(42, 0, 0);
    linea(42, 0, 0);
}

} // namespace datos_vino
