/*
 * Checks in one table every column the program numbers itself, with two loops over the Numeracion
 * list. Each entry gives the table and an INSERT that puts a chosen number in place. It also gives
 * a call that returns the next number, either through the DAO's GetSiguiente method or by
 * inserting a row and reading the number the insert wrote into the entity. The first loop checks
 * highest plus one, and 1 on an empty table. The second checks that the highest 32-bit value makes
 * numbering fail with no row written.
 */
#include "FixtureVino.h"

#include "data/wine/DaoVORND_DECL_EXISTENCIAS.h"
#include "data/wine/DaoVORND_DECL_EXIST_BODEGAS.h"
#include "data/wine/DaoVORND_DECL_PRODUCCION.h"
#include "data/wine/DaoVORND_DECL_PROD_3A.h"
#include "data/wine/DaoVORND_DECL_PROD_3A_DETALLE.h"
#include "data/wine/DaoVORND_DECL_PROD_3B.h"
#include "data/wine/DaoVORNR_DECL_EXIST_PRODUCTOS.h"
#include "data/wine/DaoVORNR_DECL_PROD_PRODUCTOS.h"

#include <functional>

namespace {

using NumeracionTest = VinoTest;

// Every column the program numbers itself, how to put a row with a given number in it, and the
// call that asks for the next number (and, for the self-numbering inserts, stores a row).
struct Numeracion {
    const char* nombre;
    QString tabla;
    QString fila; // INSERT with %1 for the number
    // For the self-numbering entries this also stores a row, so the table is emptied again before
    // 40000 is placed, and the overflow test compares row counts.
    std::function<int()> siguiente;
};

// Built fresh on each call; each lambda creates its DAO when it runs.
std::vector<Numeracion> numeraciones() {
    return {
        {"bodegas", "VORND_DECL_EXIST_BODEGAS", "INSERT INTO VORND_DECL_EXIST_BODEGAS (ID_NIDPB) VALUES (%1)",
         [] { return int(DaoVORND_DECL_EXIST_BODEGAS().GetSiguienteIdSecBodegas()); }},
        {"existencias", "VORND_DECL_EXISTENCIAS",
         "INSERT INTO VORND_DECL_EXISTENCIAS (ID_SECEXISTENCIAS) VALUES (%1)",
         [] { return int(DaoVORND_DECL_EXISTENCIAS().GetSiguienteIdSecExistencias()); }},
        {"produccion", "VORND_DECL_PRODUCCION",
         "INSERT INTO VORND_DECL_PRODUCCION (ID_SECPRODUCCION) VALUES (%1)",
         [] { return int(DaoVORND_DECL_PRODUCCION().GetSiguienteIdSecProduccion()); }},
        {"justificantes", "VORND_DECL_PROD_3B",
         "INSERT INTO VORND_DECL_PROD_3B (ID_SECREFERENCIA) VALUES (%1)",
         [] { return int(DaoVORND_DECL_PROD_3B().GetSiguienteIdSecReferencia()); }},
        {"secuencial de lineas", "VORND_DECL_PROD_3A_DETALLE",
         "INSERT INTO VORND_DECL_PROD_3A_DETALLE (ROWID, NU_SECUENCIAL) VALUES (100, %1)",
         [] { return int(DaoVORND_DECL_PROD_3A_DETALLE().GetSiguienteIdSecDetalle()); }},
        {"lineas de existencias", "VORNR_DECL_EXIST_PRODUCTOS",
         "INSERT INTO VORNR_DECL_EXIST_PRODUCTOS (ID_PRODS) VALUES (%1)",
         [] {
             entVORNR_DECL_EXIST_PRODUCTOS e;
             // Attaches the line to declaration 1 before it is inserted.
             e.fld_ID_SECEXISTENCIAS = 1;
             // The insert's result is not checked; the number is read from the entity afterwards.
             DaoVORNR_DECL_EXIST_PRODUCTOS().Insertar(e);
             return int(e.fld_ID_PRODS);
         }},
        {"cuadro E", "VORNR_DECL_PROD_PRODUCTOS", "INSERT INTO VORNR_DECL_PROD_PRODUCTOS (ROWID) VALUES (%1)",
         [] {
             entVORNR_DECL_PROD_PRODUCTOS e;
             DaoVORNR_DECL_PROD_PRODUCTOS().Insertar(e);
             return int(e.fld_ROWID);
         }},
        {"anexo 3A", "VORND_DECL_PROD_3A", "INSERT INTO VORND_DECL_PROD_3A (ROWID) VALUES (%1)",
         [] {
             entVORND_DECL_PROD_3A e;
             DaoVORND_DECL_PROD_3A().Insertar(e);
             return int(e.fld_ROWID);
         }},
        {"lineas del anexo", "VORND_DECL_PROD_3A_DETALLE",
         "INSERT INTO VORND_DECL_PROD_3A_DETALLE (ROWID, NU_SECUENCIAL) VALUES (%1, 1)",
         [] {
             // Same table as the "secuencial de lineas" entry, but here the number under test is
             // ROWID with NU_SECUENCIAL fixed at 1, while there ROWID is fixed at 100 and the
             // sequential number varies.
             entVORND_DECL_PROD_3A_DETALLE e;
             DaoVORND_DECL_PROD_3A_DETALLE().Insertar(e);
             return int(e.fld_ROWID);
         }},
    };
}

TEST_F(NumeracionTest, NextNumberIsTheHighestPlusOneOrOneForAnEmptyTable) {
    for (const auto& n : numeraciones()) {
        // Emptying the table must give 1.
        sql("DELETE FROM " + n.tabla);
        EXPECT_EQ(n.siguiente(), 1) << n.nombre;
        // Empties again to remove the row a self-numbering entry just stored, so 40000 is the only
        // number left and the next is 40000 + 1.
        sql("DELETE FROM " + n.tabla);
        // Beyond the old 16-bit limit: a few hundred declarations used to exhaust line numbers.
        sql(n.fila.arg(40000));
        EXPECT_EQ(n.siguiente(), 40001) << n.nombre;
    }
}

TEST_F(NumeracionTest, BeyondThe32BitRangeTheNumberingFailsAndNothingIsWritten) {
    for (const auto& n : numeraciones()) {
        // 2147483647 is the highest int32 value, so the next number, 2147483648, would not fit.
        sql(n.fila.arg(2147483647));
        const int antes = contar(n.tabla);
        try {
            n.siguiente();
            ADD_FAILURE() << n.nombre << ": sin error";
        } catch (const ErrorPrograma& e) {
            EXPECT_EQ(e.numero, 6) << n.nombre;
            EXPECT_TRUE(
                e.descripcion.startsWith("Desbordamiento: no se puede numerar una fila más en " + n.tabla))
                << e.descripcion.toStdString();
        }
        // Same count as before the call: a failing self-numbering insert stores nothing.
        EXPECT_EQ(contar(n.tabla), antes) << n.nombre;
    }
}

} // namespace
