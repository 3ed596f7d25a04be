/*
 * Builds the SQL for communications and their materials, products and declarative entries, and
 * runs it. List reads and the delete go to the shared gDatos; the submission-file sections run on
 * a connection the caller passes in. Numeric keys enter the text through num. A key of 0 in
 * ObtenerComunicacion, ObtenerComunicacionCompleta and the three XML readers drops the WHERE
 * clause, so every communication is returned. Each method builds one statement and returns its
 * Recordset or the bool from Ejecutar, and keeps no state between calls.
 */
#include "cDataComunicaciones.h"

#include "ConsultaSQL.h"
#include "cClaseDatosDAO.h"
#include "platform/db/Connection.h"
#include "cDataDeclaracion.h"

using namespace consulta;

namespace {
// Every list query in this file except the XML sections reaches the shared gDatos connection
// through this helper.
db::Recordset lista(const QString& sql) { return gDatos->LeerLista(sql); }
// Writes a C++ bool as the engine's TRUE or FALSE literal, so L_CONSUMO can be compared in the
// WHERE clause.
QString booleano(bool b) { return b ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }
} // namespace

// porFecha chooses the sort: entry date FH_ENTRADA when true, ID_COMUNICACION otherwise. An n of 0
// lists every communication.
db::Recordset cDataComunicaciones::ObtenerComunicacion(bool porFecha, double n) {
    return lista(QStringLiteral("SELECT ID_COMUNICACION, TX_CIFNIF, TX_NOMBRE FROM VORND_COMUNICACIONES") +
                 (n != 0 ? QStringLiteral(" WHERE ID_COMUNICACION = ") + num(n) : QString()) +
                 (porFecha ? QStringLiteral(" ORDER BY FH_ENTRADA") : QStringLiteral(" ORDER BY ID_COMUNICACION")));
}

// The column list is every column of VORND_COMUNICACIONES except one named Id, as ColumnasDeTabla
// reads them from the live schema. Added columns therefore appear without changing this text.
db::Recordset cDataComunicaciones::ObtenerComunicacionCompleta(double n) {
    return lista(QStringLiteral("SELECT ") + ColumnasDeTabla(QStringLiteral("VORND_COMUNICACIONES")) +
                 QStringLiteral(" FROM VORND_COMUNICACIONES") +
                 (n != 0 ? QStringLiteral(" WHERE ID_COMUNICACION = ") + num(n) : QString()) +
                 QStringLiteral(" ORDER BY ID_COMUNICACION"));
}

// Returns one row with the highest key and the row count. On an empty table the count is 0 and the
// maximum is Null, so the maximum cannot be read as a number there.
db::Recordset cDataComunicaciones::ObtenerIdComunicacion() {
    return lista(QStringLiteral(
        "SELECT Max(ID_COMUNICACION) AS comunicacion, Count(*) AS Numero FROM VORND_COMUNICACIONES"));
}

// Lists declarative entries by ID_COMUNICACION only. Here a key of 0 is used as a literal value
// and does not select every entry.
db::Recordset cDataComunicaciones::ObtenerDeclarativas(double n) {
    return lista(QStringLiteral("SELECT ID_DECLARATIVA_ANEXO, ID_DECLARATIVA, ID_COMUNICACION, ID_EXPEDIENTE FROM "
                                "VORNR_DECLARATIVAS_ANEXO WHERE ID_COMUNICACION = ") +
                 num(n));
}

db::Recordset cDataComunicaciones::ObtenerDeclarativasDesc(double n) {
    return lista(QStringLiteral("SELECT VORNR_DECLARATIVAS_ANEXO.ID_DECLARATIVA AS id_declarativa, "
                                "VORND_DECLARATIVAS.DS_DECLARATIVA AS declarativa FROM VORNR_DECLARATIVAS_ANEXO INNER "
                                "JOIN VORND_DECLARATIVAS ON VORNR_DECLARATIVAS_ANEXO.ID_DECLARATIVA = "
                                "VORND_DECLARATIVAS.ID_DECLARATIVA WHERE VORNR_DECLARATIVAS_ANEXO.ID_COMUNICACION = ") +
                 num(n));
}

// materiaPrima picks rows by the L_CONSUMO flag. The LEFT JOIN keeps a material missing from
// VORN_MATERIAS, with Null description and unit.
db::Recordset cDataComunicaciones::ObtenerMateriasProductosComunicacion(bool materiaPrima, double n) {
    return lista(QStringLiteral("SELECT VORND_MAT_PROD_COMUNICADO.ID_COMUNICACION AS ID_COMUNICACION, "
                                "VORND_MAT_PROD_COMUNICADO.C_MATERIA AS C_MATERIA, VORND_MAT_PROD_COMUNICADO.L_CONSUMO "
                                "AS L_CONSUMO, VORND_MAT_PROD_COMUNICADO.N_CANTIDAD AS N_CANTIDAD, "
                                "VORN_MATERIAS.D_MATERIA AS D_MATERIA, VORN_MATERIAS.U_MEDIDA AS U_MEDIDA FROM "
                                "VORND_MAT_PROD_COMUNICADO LEFT JOIN VORN_MATERIAS ON VORND_MAT_PROD_COMUNICADO.C_MATERIA "
                                "= VORN_MATERIAS.C_MATERIA WHERE VORND_MAT_PROD_COMUNICADO.ID_COMUNICACION = ") +
                 num(n) + QStringLiteral(" AND VORND_MAT_PROD_COMUNICADO.L_CONSUMO = ") + booleano(materiaPrima));
}

// LEFT(T2.U_MEDIDA,7) cuts the unit to at most seven characters. The unit is Null for a material
// missing from the master.
db::Recordset cDataComunicaciones::ObtenerConsumoAnual(bool materiaPrima, double n) {
    // A row whose material the master no longer has is kept, described by its stored code.
    return lista(QStringLiteral("SELECT T1.C_MATERIA AS Materia, T1.N_CANTIDAD AS Cantidad, LEFT(T2.U_MEDIDA,7) AS "
                                "Medida, Nz(T2.D_MATERIA, CStr(T1.C_MATERIA)) AS Descripcion FROM "
                                "VORND_MAT_PROD_COMUNICADO T1 LEFT JOIN VORN_MATERIAS T2 ON T1.C_MATERIA = T2.C_MATERIA "
                                "WHERE T1.L_CONSUMO = ") +
                 booleano(materiaPrima) + QStringLiteral(" AND T1.ID_COMUNICACION = ") + num(n));
}

// Removes only the communication row. Its materials and declarative entries live in other tables
// and are not touched by this statement.
bool cDataComunicaciones::EliminarComunicaciones(double n) {
    return gDatos->Ejecutar(QStringLiteral("DELETE FROM VORND_COMUNICACIONES WHERE ID_COMUNICACION = ") + num(n), false);
}

// --- Submission file -----------------------------------------------------------------------------

db::Recordset cDataComunicaciones::ObtenerComunicacionXML(int32_t n, db::Connection& cx) {
    // Notification province and municipality stored as 0 come out as Null, and FH_COMUNICACION is
    // written as dd/mm/yyyy text. All other columns are taken as stored.
    return cx.query(
        QStringLiteral("SELECT ID_COMUNICACION, CD_TIPO_INDUSTRIA, LG_INICIO, LG_CESE, TX_NOMBRE, TX_CIFNIF, ") +
        grupoDireccion({}) +
        QStringLiteral(", CD_MUNICIPIO, CD_PROVINCIA, NU_POSTAL, TX_TELEFONO, TX_FAX, TX_MAIL, TX_ROTULO, "
                       "NU_ESTABLECIMIENTO, TX_NOMBRE_REP, TX_CIFNIF_REP, TX_CARGO_REP, ") +
        grupoDireccion(QStringLiteral("_NOT")) +
        QStringLiteral(", IIf(CD_PROVINCIA_NOT = 0, Null, CD_PROVINCIA_NOT) AS CD_PROVINCIA_NOT, "
                       "IIf(CD_MUNICIPIO_NOT = 0, Null, CD_MUNICIPIO_NOT) AS CD_MUNICIPIO_NOT, NU_POSTAL_NOT, "
                       "TX_TELEFONO_NOT, TX_FAX_NOT, TX_EMAIL_NOT, Format(FH_COMUNICACION,'dd/mm/yyyy') AS "
                       "FH_COMUNICACION, CD_ACTIVIDAD, NU_TECNICO, NU_ADMINISTRATIVO, NU_FIJOS, "
                       "NU_JORNALES_EVENTUALES, LG_FACTURACION FROM VORND_COMUNICACIONES") +
        (n != 0 ? QStringLiteral(" WHERE ID_COMUNICACION = ") + num(n) : QString()) +
        QStringLiteral(" ORDER BY ID_COMUNICACION"));
}

// L_CONSUMO becomes the letter 'M' for a true flag and 'P' for false or Null, since IIf takes its
// second branch whenever the test is not true.
db::Recordset cDataComunicaciones::ObtenerMateriasProductosComXML(int32_t n, db::Connection& cx) {
    return cx.query(
        QStringLiteral("SELECT ID_COMUNICACION, IIf(L_CONSUMO = True, 'M', 'P') AS L_CONSUMO, C_MATERIA, "
                       "N_CANTIDAD FROM VORND_MAT_PROD_COMUNICADO") +
        (n != 0 ? QStringLiteral(" WHERE ID_COMUNICACION = ") + num(n) : QString()) +
        QStringLiteral(" ORDER BY ID_COMUNICACION"));
}

// Rows are sorted by ID_DECLARATIVA alone, so with a key of 0 the entries of different
// communications are interleaved.
db::Recordset cDataComunicaciones::ObtenerDeclarativasComXML(int32_t n, db::Connection& cx) {
    return cx.query(QStringLiteral("SELECT ID_COMUNICACION, ID_DECLARATIVA FROM VORNR_DECLARATIVAS_ANEXO") +
                    (n != 0 ? QStringLiteral(" WHERE ID_COMUNICACION = ") + num(n) : QString()) +
                    QStringLiteral(" ORDER BY ID_DECLARATIVA"));
}
