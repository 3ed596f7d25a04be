/*
 * Builds and runs the SQL for an industry's request and declaration records. This covers readers
 * and deletes keyed by CI_EXPEDIENTE, a few updates, and the sections of the submission file.
 * Plain reads go to gDatos->LeerLista through lista, and writes go to gDatos->Ejecutar through
 * ejecutar, returning what those calls give. The XML readers first read some values from gDatos,
 * turn them into text constants with llevado, and splice them into a query run on the connection
 * cx. Their results therefore mix rows of cx's own tables with the declaration's values. A key of
 * 0 given to filtro drops the WHERE clause, and the section then covers every row.
 */
#include "cDataDeclaracion.h"

#include "ConsultaSQL.h"
#include "cClaseDatosDAO.h"
#include "platform/db/Connection.h"
#include "platform/db/Conversion.h"

#include <QStringList>

using namespace consulta;

namespace {

// Plain reads and writes below go through the shared gDatos. The submission-file sections use the
// connection they are given instead.
db::Recordset lista(const QString& sql) { return gDatos->LeerLista(sql); }
// Returns Ejecutar's bool unchanged, so each Eliminar and Modificar method reports failure only
// through that value.
bool ejecutar(const QString& sql) { return gDatos->Ejecutar(sql, false); }

// Builds the delete of every row of tabla for one request key. For example, ("VORN_POTENCIAS", 12)
// gives DELETE FROM VORN_POTENCIAS WHERE CI_EXPEDIENTE = followed by num(12).
QString delExpediente(const char* tabla, double n) {
    return QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabla) + QStringLiteral(" WHERE CI_EXPEDIENTE = ") +
           num(n);
}

// Reads every column of tabla except Id for one request key. The column list comes from the live
// schema through ColumnasDeTabla, so schema changes show up in the result.
db::Recordset todoDelExpediente(const char* tabla, double n) {
    const QString t = QString::fromLatin1(tabla);
    return lista(QStringLiteral("SELECT ") + ColumnasDeTabla(t) + QStringLiteral(" FROM ") + t +
                 QStringLiteral(" WHERE CI_EXPEDIENTE = ") + num(n));
}

// The KEV number and the packer's mark as the lists show them.
const QString kMatriculaKEV = QStringLiteral(
    "IIf(VORN_INDUSTRIAS.C_PROV_KEV Is Null Or VORN_INDUSTRIAS.C_PROV_KEV = 0, '', "
    "Format(VORN_INDUSTRIAS.C_PROV_KEV,'00') & '/' & Format(VORN_INDUSTRIAS.C_NUM_KEV,'00000')) AS MatriculaKEV");
// Following the same pattern, kMatriculaKEV writes province 8 and number 123 as 08/00123, and
// gives empty text when the province is Null or 0. The RE mark is built only for sector 10 with a
// nonzero NU_REGISTRO_ENV. Number 45 in a province whose name begins with To gives RE-0045-TO;
// every other row gets empty text.
const QString kMatriculaRE = QStringLiteral(
    "IIf(VORN_REGISTROS.C_SECTOR = 10 And VORN_INDUSTRIAS.NU_REGISTRO_ENV Is Not Null And "
    "VORN_INDUSTRIAS.NU_REGISTRO_ENV <> 0, 'RE-' & Format(VORN_INDUSTRIAS.NU_REGISTRO_ENV,'0000') & '-' & "
    "UCase(Left(LOVA_PROVINCIAS.D_PROVINCIA,2)), '') AS MatriculaRE");

} // namespace

// Joins the schema's column names, each behind prefijo, and skips any column named Id in any
// letter case. For columns Id, A, B and prefix T. the result is T.A, T.B. The order follows
// tableSchema, and a table with no other columns gives empty text.
QString ColumnasDeTabla(const QString& tabla, const QString& prefijo) {
    QStringList cols;
    for (const auto& c : gDatos->Conexion().tableSchema(tabla))
        if (c.name.compare(QLatin1String("Id"), Qt::CaseInsensitive) != 0) cols << prefijo + c.name;
    return cols.join(QStringLiteral(", "));
}

// Reads the single industry row for a request key. grupoDireccion splices in the work-site address
// group and the notification group (suffix _NOT).
db::Recordset cDataDeclaracion::ObtenerIndustrias(double n) {
    return lista(
        QStringLiteral("SELECT CI_EXPEDIENTE, T_CIFNIF, T_NOMBRE, T_ROTULO, N_ESTABLECIMIENTO, L_EXPLOTACION, "
                       "T_DOMICILIO, ") +
        grupoDireccion({}) +
        QStringLiteral(", N_POSTAL, C_PROVINCIA_IND, C_MUNICIPIO_IND, T_TELEFONO, T_FAX, E_MAIL, M2_SUPERFICIE_TOTAL, "
                       "M2_SUPERFICIE_CUBIERTA, N_JORNALES_EVENTUALES, N_TECNICO, N_ADMINISTRATIVO, N_FIJOS, "
                       "N_HORAS_SEMANA, N_DIAS_AGNO, N_OTROS, T_DOMICILIO_NOTIF, ") +
        grupoDireccion(QStringLiteral("_NOT")) +
        QStringLiteral(", N_POSTAL_NOTIF, C_PROVINCIA_NOTIF, C_MUNICIPIO_NOTIF, T_TELEFONO_NOTIF, T_FAX_NOTIF, "
                       "T_OBSERVACIONES, LG_FACTURACION, NU_VOLUMEN_FACTURACION, C_PROV_KEV, C_NUM_KEV, "
                       "COD_EXP_DECLA, C_SECTOR FROM VORN_INDUSTRIAS WHERE CI_EXPEDIENTE = ") +
        num(n));
}

// Both tables are filtered by the same key with no join condition between them. A request and its
// industry give one row, and a missing side gives none. The industry's LG_FACTURACION comes back
// under the name Expr1.
db::Recordset cDataDeclaracion::ObtenerSolicitud(double n) {
    return lista(QStringLiteral("SELECT VORN_SOLICITUDES.CI_EXPEDIENTE AS CI_EXPEDIENTE, VORN_SOLICITUDES.C_PROVINCIA "
                                "AS C_PROVINCIA, T_CIFNIF_REP, T_NOMBRE_REP, T_CARGO_REP, T_DOMICILIO_REP, ") +
                 grupoDireccion(QStringLiteral("_REP")) +
                 QStringLiteral(", N_POSTAL_REP, C_PROVINCIA_REP, C_MUNICIPIO_REP, T_TELEFONO_REP, E_MAIL_REP, "
                                "T_FAX_REP, T_AUTOR, T_TITULACION, CI_REGISTRO, VORN_INDUSTRIAS.C_NUM_KEV AS C_NUM_KEV, "
                                "VORN_INDUSTRIAS.LG_FACTURACION AS Expr1, TX_CIFNIF_AUTOR, TX_ESPECIALIDAD, "
                                "TX_LETRAS, FH_LETRAS, TX_PROCEDIMIENTO, TX_COMUNICACION FROM VORN_SOLICITUDES, "
                                "VORN_INDUSTRIAS WHERE VORN_SOLICITUDES.CI_EXPEDIENTE = ") +
                 num(n) + QStringLiteral(" AND VORN_INDUSTRIAS.CI_EXPEDIENTE = ") + num(n));
}

// Uses inner joins, so an entry with no request or no industry behind it returns no row.
// NU_REGISTRO_ENV comes from the industry, not from the entry.
db::Recordset cDataDeclaracion::ObtenerRegistro(double r) {
    return lista(QStringLiteral(
                     "SELECT VORN_REGISTROS.CI_REGISTRO AS CI_REGISTRO, VORN_REGISTROS.C_PROVINCIA AS C_PROVINCIA, "
                     "VORN_REGISTROS.C_SECTOR AS C_SECTOR, VORN_REGISTROS.N_REGISTRO AS N_REGISTRO, "
                     "VORN_REGISTROS.F_ENMARCHA AS F_ENMARCHA, VORN_REGISTROS.C_X AS C_X, VORN_REGISTROS.C_Y AS C_Y, "
                     "VORN_REGISTROS.C_SANITARIO AS C_SANITARIO, VORN_INDUSTRIAS.NU_REGISTRO_ENV AS NU_REGISTRO_ENV, "
                     "VORN_REGISTROS.LG_TIPO_INDUSTRIA AS LG_TIPO_INDUSTRIA, VORN_REGISTROS.CD_SIST_REFERENCIA AS "
                     "CD_SIST_REFERENCIA, VORN_REGISTROS.CD_HUSO AS CD_HUSO FROM (VORN_REGISTROS INNER JOIN "
                     "VORN_SOLICITUDES ON VORN_REGISTROS.CI_REGISTRO = VORN_SOLICITUDES.CI_REGISTRO) INNER JOIN "
                     "VORN_INDUSTRIAS ON VORN_SOLICITUDES.CI_EXPEDIENTE = VORN_INDUSTRIAS.CI_EXPEDIENTE WHERE "
                     "VORN_REGISTROS.CI_REGISTRO = ") +
                 num(r));
}

// Returns one row: the highest CI_REGISTRO, which is Null on an empty table, and the number of
// entries.
db::Recordset cDataDeclaracion::ObtenerIdRegistro() {
    return lista(QStringLiteral("SELECT MAX(CI_REGISTRO) AS Registro, count(*) AS Numero FROM VORN_REGISTROS"));
}

db::Recordset cDataDeclaracion::ObtenerTitulares(double n) { return todoDelExpediente("VORN_TITULARES", n); }

// LEFT(T2.U_MEDIDA,16) cuts the unit to sixteen characters. The fallback description is the stored
// code passed to Nz as is, without CStr.
db::Recordset cDataDeclaracion::ObtenerActividadesIndustria(double n) {
    // A row whose activity the master no longer has is kept, described by its stored code.
    return lista(QStringLiteral("SELECT T1.C_ACTIVIDAD AS Actividad, T1.N_CANTIDAD AS Cantidad, Nz(T2.D_ACTIVIDAD, "
                                "T1.C_ACTIVIDAD) AS Descripcion, LEFT(T2.U_MEDIDA,16) AS Medida FROM "
                                "VORN_ACTIVIDADES_INDUSTRIA T1 LEFT JOIN LOVA_ACTIVIDADES T2 ON T1.C_ACTIVIDAD = "
                                "T2.C_ACTIVIDAD WHERE T1.CI_EXPEDIENTE = ") +
                 num(n));
}

// Follows the same pattern for cameras: a camera type missing from VORN_TIPOS_CAMARA keeps its
// row, and CStr turns its code into the description.
db::Recordset cDataDeclaracion::ObtenerCamarasSilos(double n) {
    return lista(QStringLiteral("SELECT T1.C_CAMARA AS Camara, T1.N_CAPACIDAD AS Capacidad, T2.U_MEDIDA AS Medida, "
                                "Nz(T2.D_CAMARA, CStr(T1.C_CAMARA)) AS Descripcion FROM VORN_CAMARAS_SILO T1 LEFT JOIN "
                                "VORN_TIPOS_CAMARA T2 ON T1.C_CAMARA = T2.C_CAMARA WHERE T1.CI_EXPEDIENTE = ") +
                 num(n));
}

db::Recordset cDataDeclaracion::ObtenerPotencias(double n) { return todoDelExpediente("VORN_POTENCIAS", n); }
db::Recordset cDataDeclaracion::ObtenerConsumoAnual(double n) { return todoDelExpediente("VORN_CONSUMOS_ANUALES", n); }

// Lists the columns explicitly, without the L_PREVIA, L_DESMINERALIZACION and L_RECIRCULACION
// flags that ObtenerInstalacionesAguaXML checks.
db::Recordset cDataDeclaracion::ObtenerInstalacionesAgua(double n) {
    return lista(QStringLiteral("SELECT CI_EXPEDIENTE, M3H_CONSUMO, L_POZO, L_RIO, L_EMBALSE, L_RED, M3_CAPACIDAD, "
                                "P_DEPURA_PREVIA, LH_DESMINERALIZA, P_RECIRCULACION FROM VORN_INSTALACIONES_AGUA WHERE "
                                "CI_EXPEDIENTE = ") +
                 num(n));
}

// Renames the columns for the list, and sorts rows by ORDEN.
db::Recordset cDataDeclaracion::ObtenerInstalaciones(double n) {
    return lista(QStringLiteral("SELECT T_INSTALACION AS Instalacion, N_AGNO_FABRICACION AS Ano, NI AS Nih, "
                                "N_MOTORES AS Num, CV_POTENCIA AS Potencia, C_RENDIMIENTO AS Rend, PROCEDENCIA, ORDEN, "
                                "CI_EXPEDIENTE FROM VORN_DATOS_INSTALACIONES WHERE CI_EXPEDIENTE = ") +
                 num(n) + QStringLiteral(" ORDER BY ORDEN"));
}

db::Recordset cDataDeclaracion::ObtenerVertidos(double n) { return todoDelExpediente("VORN_VERTIDOS_RESIDUALES", n); }

// Joins the domain table on two keys: the reference system against N_VALOR, and the zone, turned
// to text by cstr, against D_VALOR. A pond whose pair has no domain row is left out of the result.
db::Recordset cDataDeclaracion::ObtenerBalsas(double n) {
    return lista(QStringLiteral("SELECT ") + ColumnasDeTabla(QStringLiteral("VORND_BALSAS_VERTIDOS"),
                                                             QStringLiteral("VORND_BALSAS_VERTIDOS.")) +
                 QStringLiteral(", LOVA_VALORES_DOMINIO.D_DESC FROM VORND_BALSAS_VERTIDOS, LOVA_VALORES_DOMINIO WHERE "
                                "VORND_BALSAS_VERTIDOS.CD_SIST_REFERENCIA = LOVA_VALORES_DOMINIO.N_VALOR AND cstr( "
                                "VORND_BALSAS_VERTIDOS.CD_HUSO) = LOVA_VALORES_DOMINIO.D_VALOR AND "
                                "VORND_BALSAS_VERTIDOS.CI_EXPEDIENTE = ") +
                 num(n) + QStringLiteral(" ORDER BY VORND_BALSAS_VERTIDOS.ID_BALSA"));
}

db::Recordset cDataDeclaracion::ObtenerDocumentosSolicitud(double n) {
    return lista(QStringLiteral("SELECT CI_EXPEDIENTE, C_APLICACION, C_DOCUMENTO, L_NECESARIO, F_SOLICITUD, "
                                "F_PRESENTACION, TX_ESPECIFICAR FROM VORN_DOCUMENTOS_SOLICITUD WHERE CI_EXPEDIENTE = ") +
                 num(n));
}

// Lists only documents that have a presentation date. A documento of 0 keeps every document; any
// other value narrows the list to that code. The conditions are handed to Filtros, and its sql()
// text ends the statement.
db::Recordset cDataDeclaracion::ObtenerDocumentosSolicitudDesc(double n, int32_t documento) {
    Filtros f;
    f.add(QStringLiteral("VORN_DOCUMENTOS_SOLICITUD.CI_EXPEDIENTE = ") + num(n));
    f.add(QStringLiteral("VORN_DOCUMENTOS_SOLICITUD.F_PRESENTACION Is Not Null"));
    f.addIf(documento != 0, QStringLiteral("VORN_DOCUMENTOS_SOLICITUD.C_DOCUMENTO = ") + num(documento));
    return lista(QStringLiteral(
                     "SELECT VORN_DOCUMENTOS_SOLICITUD.CI_EXPEDIENTE AS CI_EXPEDIENTE, VORN_DOCUMENTOS_SOLICITUD."
                     "C_APLICACION AS C_APLICACION, VORN_DOCUMENTOS_SOLICITUD.C_DOCUMENTO AS C_DOCUMENTO, "
                     "VORN_DOCUMENTOS_SOLICITUD.L_NECESARIO AS L_NECESARIO, VORN_DOCUMENTOS_SOLICITUD.F_SOLICITUD AS "
                     "F_SOLICITUD, VORN_DOCUMENTOS_SOLICITUD.F_PRESENTACION AS F_PRESENTACION, "
                     "VORN_DOCUMENTOS_SOLICITUD.TX_ESPECIFICAR AS TX_ESPECIFICAR, LOVA_DOCUMENTOS.L_ESPECIFICAR AS "
                     "L_ESPECIFICAR FROM VORN_DOCUMENTOS_SOLICITUD INNER JOIN LOVA_DOCUMENTOS ON "
                     "VORN_DOCUMENTOS_SOLICITUD.C_DOCUMENTO = LOVA_DOCUMENTOS.C_DOCUMENTO") +
                 f.sql());
}

// Lists the project types of one request without their descriptions. ObtenerTiposProyecto adds
// each type's affected section.
db::Recordset cDataDeclaracion::ObtenerSolicitudesTipos(double n) {
    return lista(QStringLiteral("SELECT C_TIPO_PROYECTO, CI_EXPEDIENTE FROM VORN_SOLICITUDES_TIPO WHERE CI_EXPEDIENTE = ") +
                 num(n));
}

// condicion is SQL text appended after AND when it is not empty. It can refer to columns of both
// joined tables by their table names.
db::Recordset cDataDeclaracion::ObtenerTiposProyecto(double n, const QString& condicion) {
    return lista(QStringLiteral("SELECT VORN_SOLICITUDES_TIPO.C_TIPO_PROYECTO AS C_TIPO_PROYECTO, "
                                "VORN_SOLICITUDES_TIPO.CI_EXPEDIENTE AS CI_EXPEDIENTE, "
                                "VORN_TIPOS_PROYECTO.CD_SECCION_AFECTADA AS CD_SECCION_AFECTADA FROM "
                                "VORN_SOLICITUDES_TIPO INNER JOIN VORN_TIPOS_PROYECTO ON "
                                "VORN_SOLICITUDES_TIPO.C_TIPO_PROYECTO = VORN_TIPOS_PROYECTO.C_TIPO_PROYECTO WHERE "
                                "VORN_SOLICITUDES_TIPO.CI_EXPEDIENTE = ") +
                 num(n) + (condicion.isEmpty() ? QString() : QStringLiteral(" AND ") + condicion));
}

// Matches declarative entries of a request on ID_EXPEDIENTE. cDataComunicaciones reads the same
// table by ID_COMUNICACION.
db::Recordset cDataDeclaracion::ObtenerDeclarativas(double n) {
    return lista(QStringLiteral("SELECT ID_DECLARATIVA_ANEXO, ID_DECLARATIVA, ID_COMUNICACION, ID_EXPEDIENTE FROM "
                                "VORNR_DECLARATIVAS_ANEXO WHERE ID_EXPEDIENTE = ") +
                 num(n));
}

// Limits the list to declaratives whose CD_TIPO_ANEXO is '1'. The optional condicion is appended
// as in ObtenerTiposProyecto.
db::Recordset cDataDeclaracion::ObtenerDeclarativasSolicitud(double n, const QString& condicion) {
    return lista(QStringLiteral("SELECT VORNR_DECLARATIVAS_ANEXO.ID_DECLARATIVA AS id_declarativa, "
                                "VORND_DECLARATIVAS.DS_DECLARATIVA AS declarativa FROM VORNR_DECLARATIVAS_ANEXO INNER "
                                "JOIN VORND_DECLARATIVAS ON VORNR_DECLARATIVAS_ANEXO.ID_DECLARATIVA = "
                                "VORND_DECLARATIVAS.ID_DECLARATIVA WHERE VORND_DECLARATIVAS.CD_TIPO_ANEXO = '1' AND "
                                "VORNR_DECLARATIVAS_ANEXO.ID_EXPEDIENTE = ") +
                 num(n) + (condicion.isEmpty() ? QString() : QStringLiteral(" AND ") + condicion));
}

// Lists inscriptions (document type I), each with its KEV and RE marks. The LEFT joins keep an
// inscription that has no entry or province yet, and DISTINCT folds repeated rows.
db::Recordset cDataDeclaracion::ObtenerInscripcion() {
    return lista(QStringLiteral("SELECT DISTINCT VORN_INDUSTRIAS.CI_EXPEDIENTE AS expediente, VORN_INDUSTRIAS.T_CIFNIF "
                                "AS cif, VORN_INDUSTRIAS.T_NOMBRE AS industria, ") +
                 kMatriculaKEV + QStringLiteral(", ") + kMatriculaRE +
                 QStringLiteral(" FROM ((VORN_SOLICITUDES INNER JOIN VORN_INDUSTRIAS ON VORN_SOLICITUDES.CI_EXPEDIENTE = "
                                "VORN_INDUSTRIAS.CI_EXPEDIENTE) LEFT JOIN VORN_REGISTROS ON "
                                "VORN_SOLICITUDES.CI_REGISTRO = VORN_REGISTROS.CI_REGISTRO) LEFT JOIN LOVA_PROVINCIAS "
                                "ON VORN_REGISTROS.C_PROVINCIA = LOVA_PROVINCIAS.C_PROVINCIA WHERE "
                                "VORN_INDUSTRIAS.T_TIPO_DOCUMENTO = 'I' ORDER BY VORN_INDUSTRIAS.CI_EXPEDIENTE"));
}

// Lists inscriptions whose COD_EXP_DECLA is 0 or Null, sorted by request key.
db::Recordset cDataDeclaracion::ObtenerInscripcionesDisponibles() {
    return lista(QStringLiteral("SELECT T2.CI_EXPEDIENTE AS CI_EXPEDIENTE, T2.T_CIFNIF AS T_CIFNIF, T2.T_NOMBRE AS "
                                "T_NOMBRE, T2.COD_EXP_DECLA AS COD_EXP_DECLA FROM VORN_SOLICITUDES T1, VORN_INDUSTRIAS T2 "
                                "WHERE T1.CI_EXPEDIENTE = T2.CI_EXPEDIENTE AND T2.T_TIPO_DOCUMENTO = 'I' AND "
                                "(T2.COD_EXP_DECLA = 0 OR T2.COD_EXP_DECLA Is Null) ORDER BY T2.CI_EXPEDIENTE"));
}

// Lists declarations (document type D). An n of 0 lists them all, sorted by key.
db::Recordset cDataDeclaracion::ObtenerDeclaracion(double n) {
    return lista(QStringLiteral("SELECT T2.CI_EXPEDIENTE AS CI_EXPEDIENTE, T2.T_CIFNIF AS T_CIFNIF, T2.T_NOMBRE AS "
                                "T_NOMBRE, T2.COD_EXP_DECLA AS COD_EXP_DECLA, T2.IDENTIFICADOR AS IDENTIFICADOR FROM "
                                "VORN_SOLICITUDES T1, VORN_INDUSTRIAS T2 WHERE T1.CI_EXPEDIENTE = T2.CI_EXPEDIENTE AND "
                                "T2.T_TIPO_DOCUMENTO = 'D'") +
                 (n != 0 ? QStringLiteral(" AND T2.CI_EXPEDIENTE = ") + num(n) : QString()) +
                 QStringLiteral(" ORDER BY T2.CI_EXPEDIENTE"));
}

// Returns false and leaves codigo untouched when the request has no industry row, or its code is
// Null or blank text. Otherwise it reads the value as a 32-bit integer and returns true.
bool cDataDeclaracion::ObtenerCodExpDecla(double n, int32_t& codigo) {
    db::Recordset r =
        lista(QStringLiteral("SELECT COD_EXP_DECLA FROM VORN_INDUSTRIAS WHERE CI_EXPEDIENTE = ") + num(n));
    if (r.RecordCount() == 0 || r.value(0).isNull() || r.value(0).str().trimmed().isEmpty()) return false;
    codigo = r.value(0).toInt32();
    return true;
}

// Sets the number that kMatriculaRE formats. ModificarIndustriaREaNulo sets it to Null instead,
// which the mark shows as empty text.
bool cDataDeclaracion::ModificarIndustriaRE(int numero, double n) {
    return ejecutar(QStringLiteral("UPDATE VORN_INDUSTRIAS SET NU_REGISTRO_ENV=") + num(numero) +
                    QStringLiteral(" WHERE CI_EXPEDIENTE=") + num(n));
}

bool cDataDeclaracion::ModificarIndustriaREaNulo(double n) {
    return ejecutar(QStringLiteral("UPDATE VORN_INDUSTRIAS SET NU_REGISTRO_ENV = NULL WHERE CI_EXPEDIENTE=") + num(n));
}

bool cDataDeclaracion::ModificarIndustriaCodExpDecla(int32_t codigo, double n) {
    return ejecutar(QStringLiteral("UPDATE VORN_INDUSTRIAS SET COD_EXP_DECLA=") + num(codigo) +
                    QStringLiteral(" WHERE CI_EXPEDIENTE=") + num(n));
}

// Moving the sector to or from 10 decides whether kMatriculaRE builds a mark and whether
// LG_ENVASADOR is 1 for this entry.
bool cDataDeclaracion::ModificarRegistroSector(int32_t sector, double r) {
    return ejecutar(QStringLiteral("UPDATE VORN_REGISTROS SET C_SECTOR = ") + num(sector) +
                    QStringLiteral(" WHERE CI_REGISTRO = ") + num(r));
}

// Each Eliminar method empties one table for the key and touches no other. Clearing a whole
// request takes one call per table.
bool cDataDeclaracion::EliminarIndustrias(double n) { return ejecutar(delExpediente("VORN_INDUSTRIAS", n)); }
bool cDataDeclaracion::EliminarSolicitud(double n) { return ejecutar(delExpediente("VORN_SOLICITUDES", n)); }
bool cDataDeclaracion::EliminarSolicitudesTipo(double n) { return ejecutar(delExpediente("VORN_SOLICITUDES_TIPO", n)); }
bool cDataDeclaracion::EliminarTitulares(double n) { return ejecutar(delExpediente("VORN_TITULARES", n)); }
bool cDataDeclaracion::EliminarActividadesIndustria(double n) {
    return ejecutar(delExpediente("VORN_ACTIVIDADES_INDUSTRIA", n));
}
bool cDataDeclaracion::EliminarDocumentosSolicitud(double n) {
    return ejecutar(delExpediente("VORN_DOCUMENTOS_SOLICITUD", n));
}
bool cDataDeclaracion::EliminarPotencias(double n) { return ejecutar(delExpediente("VORN_POTENCIAS", n)); }
bool cDataDeclaracion::EliminarConsumosAnuales(double n) { return ejecutar(delExpediente("VORN_CONSUMOS_ANUALES", n)); }
bool cDataDeclaracion::EliminarInstalacionesAgua(double n) {
    return ejecutar(delExpediente("VORN_INSTALACIONES_AGUA", n));
}
bool cDataDeclaracion::EliminarCamaras(double n) { return ejecutar(delExpediente("VORN_CAMARAS_SILO", n)); }
bool cDataDeclaracion::EliminarDatosInstalaciones(double n) {
    return ejecutar(delExpediente("VORN_DATOS_INSTALACIONES", n));
}
bool cDataDeclaracion::EliminarVertidos(double n) { return ejecutar(delExpediente("VORN_VERTIDOS_RESIDUALES", n)); }
bool cDataDeclaracion::EliminarBalsas(double n) { return ejecutar(delExpediente("VORND_BALSAS_VERTIDOS", n)); }
// The int32_t key widens to double for delExpediente, so the same CI_EXPEDIENTE filter applies as
// for the other tables.
bool cDataDeclaracion::EliminarProdMarcaEnv(int32_t n) { return ejecutar(delExpediente("VORND_PROD_MARCA_ENV", n)); }

// --- Submission file -----------------------------------------------------------------------------

namespace {

// "T.A AS A, T.B AS B, ...": qualified columns keep their bare names as element names.
QString columnas(const QString& tabla, std::initializer_list<const char*> nombres) {
    // For example, columnas("T", {"A","B"}) gives T.A AS A, T.B AS B, and an empty list gives
    // empty text.
    QStringList out;
    for (const char* c : nombres) {
        const QString n = QString::fromLatin1(c);
        out << tabla + QLatin1Char('.') + n + QStringLiteral(" AS ") + n;
    }
    return out.join(QStringLiteral(", "));
}

// The ten street columns of an address group, qualified and named by themselves.
QString direccion(const QString& tabla, const QString& sufijo) {
    // For table T and sufijo _REP the first item is T.TX_TVIA_REP AS TX_TVIA_REP. An empty sufijo
    // gives the bare street columns.
    static const char* const kCalle[] = {"TX_TVIA", "TX_NVIAC", "TX_NUMER", "TX_CNUMER", "TX_KMT",
                                          "TX_BLOQ", "TX_PORT",  "TX_ESCA",  "TX_PLAN",   "TX_PUER"};
    QStringList out;
    for (const char* c : kCalle) {
        const QString n = QString::fromLatin1(c) + sufijo;
        out << tabla + QLatin1Char('.') + n + QStringLiteral(" AS ") + n;
    }
    return out.join(QStringLiteral(", "));
}

// " WHERE col = n", left out for a key of 0.
QString filtro(const QString& columna, double n) {
    // For example, filtro("T.K", 5) gives " WHERE T.K = " followed by num(5). A key of 0 leaves
    // the section unfiltered over the whole table.
    return n != 0 ? QStringLiteral(" WHERE ") + columna + QStringLiteral(" = ") + num(n) : QString();
}

// A value read from the other file, carried into the statement as a text constant.
QString llevado(const Valor& v) { return txt(v.str()); }

// The value of a column in the first row of a list, Empty when the list has no row.
Valor primero(const db::Recordset& r, const QString& campo) {
    // A list with no rows yields a default-constructed Valor.
    if (r.RecordCount() == 0) return {};
    // Changes the position on a local Recordset, not on the const argument, before reading the
    // field.
    db::Recordset c = r;
    c.MoveFirst();
    return c[campo];
}

} // namespace

db::Recordset cDataDeclaracion::ObtenerRegistrosXML(double registroSolicitud, double registroDeclaracion,
                                                    db::Connection& cx) {
    // The declaration entry's own values; an entry that is not found leaves them empty and the
    // zone Null.
    const db::Recordset e = ObtenerRegistro(registroDeclaracion);
    // hallado decides every carried value. When ObtenerRegistro finds nothing, each value becomes
    // txt({}), except CD_HUSO, which is written as Null.
    const bool hallado = e.RecordCount() > 0;
    auto valor = [&](const char* campo) {
        return hallado ? llevado(primero(e, QString::fromLatin1(campo))) : txt({});
    };
    // F_ENMARCHA stays txt({}) when the entry is missing or its date is empty.
    QString enMarcha = txt({});
    if (hallado) {
        // Stored as yyyymmdd, written as dd/mm/yyyy.
        const QString f = primero(e, QStringLiteral("F_ENMARCHA")).str();
        // Takes characters 7–8 as the day, 5–6 as the month and 1–4 as the year. Text shorter than
        // eight characters gives short or empty pieces.
        if (!f.isEmpty())
            enMarcha = txt(f.mid(6, 2) + QLatin1Char('/') + f.mid(4, 2) + QLatin1Char('/') + f.left(4));
    }
    // Runs on cx. Entry key, province, sector and industry names come from cx's own VORN_REGISTROS
    // rows for registroSolicitud, while the carried values are the same constants on every row.
    // LG_ENVASADOR is 1 only for sector 10, and the other two LG_ fields are always '0'.
    return cx.query(
        QStringLiteral("SELECT ") +
        columnas(QStringLiteral("VORN_REGISTROS"), {"CI_REGISTRO", "C_PROVINCIA", "C_SECTOR"}) +
        QStringLiteral(", ") + valor("C_SANITARIO") + QStringLiteral(" AS C_SANITARIO, ") + enMarcha +
        QStringLiteral(" AS F_ENMARCHA, ") + valor("C_X") + QStringLiteral(" AS C_X, ") + valor("C_Y") +
        QStringLiteral(" AS C_Y, ") + valor("NU_REGISTRO_ENV") + QStringLiteral(" AS NU_REGISTRO_ENV, ") +
        valor("CD_SIST_REFERENCIA") + QStringLiteral(" AS CD_SIST_REFERENCIA, ") +
        (hallado ? valor("CD_HUSO") : QStringLiteral("Null")) +
        QStringLiteral(" AS CD_HUSO, IIf(VORN_REGISTROS.C_SECTOR = 10, 1, 0) AS LG_ENVASADOR, ") +
        columnas(QStringLiteral("VORN_REGISTROS"), {"C_MUNICIPIO_IND", "T_NOMBRE", "T_CIFNIF", "T_ROTULO"}) +
        QStringLiteral(
            ", '0' AS LG_DECL_VINO_OBLIGATORIA, '0' AS LG_ARTESANA, "
            "VORN_INDUSTRIAS.NU_VOLUMEN_FACTURACION AS NU_VOLUMEN_FACTURACION FROM (VORN_REGISTROS "
            "INNER JOIN VORN_SOLICITUDES ON VORN_REGISTROS.CI_REGISTRO = VORN_SOLICITUDES.CI_REGISTRO) "
            "INNER JOIN VORN_INDUSTRIAS ON VORN_SOLICITUDES.CI_EXPEDIENTE = VORN_INDUSTRIAS.CI_EXPEDIENTE") +
        filtro(QStringLiteral("VORN_REGISTROS.CI_REGISTRO"), registroSolicitud) +
        QStringLiteral(" ORDER BY VORN_SOLICITUDES.CI_EXPEDIENTE"));
}

// Reads the main data for solicitud and declaracion, then queries cx's VORN_SOLICITUDES for
// solicitud. A solicitud of 0 selects every request there, each with the same KEV and province
// constants.
db::Recordset cDataDeclaracion::ObtenerSolicitudesXML(double solicitud, double declaracion, db::Connection& cx) {
    // The request's KEV number, left out for a new installation (project type 10).
    QString provKev = txt({}), numKev = txt({});
    // Any row of project type 10 for the request keeps both KEV constants as txt({}).
    const db::Recordset tipo10 =
        lista(QStringLiteral("SELECT C_TIPO_PROYECTO FROM VORN_SOLICITUDES_TIPO WHERE CI_EXPEDIENTE = ") +
              num(solicitud) + QStringLiteral(" AND C_TIPO_PROYECTO = 10"));
    if (tipo10.RecordCount() == 0) {
        const db::Recordset i = lista(QStringLiteral("SELECT C_PROV_KEV, C_NUM_KEV FROM VORN_INDUSTRIAS WHERE "
                                                     "CI_EXPEDIENTE = ") +
                                      num(solicitud));
        // Without an industry row, primero gives an empty Valor for both fields.
        provKev = llevado(primero(i, QStringLiteral("C_PROV_KEV")));
        numKev = llevado(primero(i, QStringLiteral("C_NUM_KEV")));
    }
    // The declaration's province, as a number; 0 when it has none.
    const Valor p = primero(
        lista(QStringLiteral("SELECT C_PROVINCIA FROM VORN_SOLICITUDES WHERE CI_EXPEDIENTE = ") + num(declaracion)),
        QStringLiteral("C_PROVINCIA"));
    const QString provincia = p.isNullOrEmpty() ? QStringLiteral("0") : num(p.toDouble());
    const QString t = QStringLiteral("VORN_SOLICITUDES");
    // C_PROVINCIA comes from the declaration, not from cx's request row. The column order here is
    // the field order of the result.
    return cx.query(QStringLiteral("SELECT ") + provKev + QStringLiteral(" AS C_PROV_KEV, ") + numKev +
                    QStringLiteral(" AS C_NUM_KEV, ") + columnas(t, {"CI_EXPEDIENTE"}) +
                    QStringLiteral(", ") + provincia + QStringLiteral(" AS C_PROVINCIA, ") +
                    columnas(t, {"T_CIFNIF_REP", "T_NOMBRE_REP", "T_CARGO_REP", "N_POSTAL_REP",
                                 "C_PROVINCIA_REP", "C_MUNICIPIO_REP", "T_TELEFONO_REP", "E_MAIL_REP",
                                 "T_FAX_REP", "T_AUTOR", "T_TITULACION"}) +
                    QStringLiteral(", ") + direccion(t, QStringLiteral("_REP")) + QStringLiteral(", ") +
                    columnas(t, {"TX_CIFNIF_AUTOR", "TX_ESPECIALIDAD", "TX_LETRAS", "FH_LETRAS",
                                 "TX_PROCEDIMIENTO", "TX_COMUNICACION"}) +
                    QStringLiteral(" FROM VORN_SOLICITUDES") +
                    filtro(QStringLiteral("VORN_SOLICITUDES.CI_EXPEDIENTE"), solicitud));
}

// Lists the project types of the request, sorted by type. A key of 0 lists every request's types.
db::Recordset cDataDeclaracion::ObtenerSolicitudesTipoXML(double solicitud, db::Connection& cx) {
    return cx.query(QStringLiteral("SELECT CI_EXPEDIENTE, C_TIPO_PROYECTO FROM VORN_SOLICITUDES_TIPO") +
                    filtro(QStringLiteral("CI_EXPEDIENTE"), solicitud) +
                    QStringLiteral(" ORDER BY C_TIPO_PROYECTO"));
}

db::Recordset cDataDeclaracion::ObtenerIndustriasXML(double solicitud, double declaracion, db::Connection& cx) {
    // d holds the declaration's industry. Each deDeclaracion field takes its first-row value and
    // keeps the column name, so L_EXPLOTACION becomes the carried constant AS L_EXPLOTACION.
    const db::Recordset d = ObtenerIndustrias(declaracion);
    auto deDeclaracion = [&](const char* campo) {
        return llevado(primero(d, QString::fromLatin1(campo))) + QStringLiteral(" AS ") + QString::fromLatin1(campo);
    };
    // Legal nature comes from the declaration's holders and activity from the request's
    // activities. In each case the value is from whichever row the list returns first, or the
    // empty constant when there is none.
    const QString naturaleza = llevado(primero(ObtenerTitulares(declaracion), QStringLiteral("C_NATURALEZA")));
    const QString actividad = llevado(primero(ObtenerActividadesIndustria(solicitud), QStringLiteral("Actividad")));
    // The turnover as entered, formatted and read back as a number by the engine.
    const QString facturado = db::formatValue(primero(d, QStringLiteral("NU_VOLUMEN_FACTURACION")),
                                              QStringLiteral("#,###,##0.00"));
    // An empty formatted turnover is carried as txt({}). Otherwise the formatted text is wrapped
    // in CDbl, so the section receives a number converted by the engine.
    const QString volumen =
        facturado.isEmpty() ? txt({}) : QStringLiteral("CDbl(") + txt(facturado) + QLatin1Char(')');

    const QString t = QStringLiteral("VORN_INDUSTRIAS");
    // Address, contact and observation columns come from cx's industry row. L_EXPLOTACION, the
    // M2_, N_ and LG_FACTURACION fields and the turnover come from the declaration.
    // NU_VOLUMEN_FACTURACION sits between the notification street columns, and that position is
    // the field order of the result.
    return cx.query(
        QStringLiteral("SELECT ") +
        columnas(t, {"CI_EXPEDIENTE", "T_CIFNIF", "T_NOMBRE", "T_ROTULO", "N_ESTABLECIMIENTO"}) +
        QStringLiteral(", ") + deDeclaracion("L_EXPLOTACION") + QStringLiteral(", ") +
        columnas(t, {"N_POSTAL", "C_PROVINCIA_IND", "C_MUNICIPIO_IND", "T_TELEFONO", "T_FAX", "E_MAIL"}) +
        QStringLiteral(", ") + deDeclaracion("M2_SUPERFICIE_TOTAL") + QStringLiteral(", ") +
        deDeclaracion("M2_SUPERFICIE_CUBIERTA") + QStringLiteral(", ") +
        deDeclaracion("N_JORNALES_EVENTUALES") + QStringLiteral(", ") + deDeclaracion("N_TECNICO") +
        QStringLiteral(", ") + deDeclaracion("N_ADMINISTRATIVO") + QStringLiteral(", ") +
        deDeclaracion("N_FIJOS") + QStringLiteral(", ") + deDeclaracion("N_HORAS_SEMANA") +
        QStringLiteral(", ") + deDeclaracion("N_DIAS_AGNO") + QStringLiteral(", ") + naturaleza +
        QStringLiteral(" AS L_NATURALEZA_JURIDICA, ") + actividad +
        QStringLiteral(
            " AS C_ACTIVIDAD, VORN_INDUSTRIAS.N_POSTAL_NOTIF AS N_POSTAL_NOT, "
            "IIf(VORN_INDUSTRIAS.C_PROVINCIA_NOTIF = 0, Null, VORN_INDUSTRIAS.C_PROVINCIA_NOTIF) AS "
            "C_PROVINCIA_NOT, IIf(VORN_INDUSTRIAS.C_MUNICIPIO_NOTIF = 0, Null, "
            "VORN_INDUSTRIAS.C_MUNICIPIO_NOTIF) AS C_MUNICIPIO_NOT, VORN_INDUSTRIAS.T_TELEFONO_NOTIF AS "
            "T_TELEFONO_NOT, VORN_INDUSTRIAS.T_FAX_NOTIF AS T_FAX_NOT, ") +
        deDeclaracion("LG_FACTURACION") + QStringLiteral(", ") + columnas(t, {"T_OBSERVACIONES"}) +
        QStringLiteral(", ") + direccion(t, {}) + QStringLiteral(", ") +
        columnas(t, {"TX_TVIA_NOT", "TX_NVIAC_NOT", "TX_NUMER_NOT", "TX_CNUMER_NOT", "TX_KMT_NOT",
                     "TX_BLOQ_NOT", "TX_PORT_NOT", "TX_ESCA_NOT"}) +
        QStringLiteral(", ") + volumen + QStringLiteral(" AS NU_VOLUMEN_FACTURACION, ") +
        columnas(t, {"TX_PLAN_NOT", "TX_PUER_NOT"}) +
        QStringLiteral(", '0' AS LG_DECL_VINO_OBLIGATORIA, '0' AS LG_ARTESANA, '0' AS LG_TIPO_INDUSTRIA FROM "
                       "VORN_INDUSTRIAS") +
        filtro(QStringLiteral("VORN_INDUSTRIAS.CI_EXPEDIENTE"), solicitud));
}

namespace {

// A section of the declaration's own rows with the request's key written in CI_EXPEDIENTE.
QString filasDeclaracion(const QString& tabla, double escrito, double seleccion, const QString& columnasSql,
                         const QString& orden = {}) {
    // For example, escrito 7 and seleccion 3 on VORN_POTENCIAS give SELECT 7 AS CI_EXPEDIENTE, …
    // FROM VORN_POTENCIAS WHERE VORN_POTENCIAS.CI_EXPEDIENTE = 3, with both numbers through num. A
    // seleccion of 0 takes every row and labels all of them 7.
    return QStringLiteral("SELECT ") + num(escrito) + QStringLiteral(" AS CI_EXPEDIENTE, ") + columnasSql +
           QStringLiteral(" FROM ") + tabla + filtro(tabla + QStringLiteral(".CI_EXPEDIENTE"), seleccion) +
           (orden.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + orden);
}

} // namespace

// Sends N_POSTAL_TIT under the name T_POSTAL_TIT, and puts the holder's street group last.
db::Recordset cDataDeclaracion::ObtenerTitularesXML(double escrito, double seleccion, db::Connection& cx) {
    const QString t = QStringLiteral("VORN_TITULARES");
    return cx.query(filasDeclaracion(
        t, escrito, seleccion,
        columnas(t, {"T_CIFNIF_TIT", "T_NOMBRE_TIT"}) +
            QStringLiteral(", VORN_TITULARES.N_POSTAL_TIT AS T_POSTAL_TIT, ") +
            columnas(t, {"C_PROVINCIA_TIT", "C_MUNICIPIO_TIT", "T_TELEFONO_TIT", "T_FAX_TIT", "E_MAIL_TIT",
                         "IE_CAPITAL_SOCIAL", "P_EXTRANJERO", "T_PROCEDENCIA"}) +
            QStringLiteral(", ") + direccion(t, QStringLiteral("_TIT"))));
}

// Sends the six power columns with no ORDER BY, so rows come in the engine's order.
db::Recordset cDataDeclaracion::ObtenerPotenciasXML(double escrito, double seleccion, db::Connection& cx) {
    const QString t = QStringLiteral("VORN_POTENCIAS");
    return cx.query(filasDeclaracion(t, escrito, seleccion,
                                     columnas(t, {"KW_MOTOR", "KW_TERMICO", "KVA_TRANSFORMADOR", "KW_GEN_ELECTRICO",
                                                  "M2_GEN_VAPOR", "KW_OTRAS"})));
}

// Follows the same pattern for the nine annual consumption columns, also unsorted.
db::Recordset cDataDeclaracion::ObtenerConsumosAnualesXML(double escrito, double seleccion, db::Connection& cx) {
    const QString t = QStringLiteral("VORN_CONSUMOS_ANUALES");
    return cx.query(
        filasDeclaracion(t, escrito, seleccion,
                         columnas(t, {"KW_ELECTRICA", "TM_GASOIL", "TM_CARBON", "M3_NATURAL", "TM_FUELOIL",
                                      "TM_GASOLINA", "TM_PROPANO", "M3_CIUDAD", "TM_OTROS"})));
}

// A flag that is False or Null sends Null for its amount. With L_PREVIA False, P_DEPURA_PREVIA is
// Null even when a value is stored.
db::Recordset cDataDeclaracion::ObtenerInstalacionesAguaXML(double escrito, double seleccion, db::Connection& cx) {
    // An amount counts only while its flag is set.
    const QString t = QStringLiteral("VORN_INSTALACIONES_AGUA");
    return cx.query(filasDeclaracion(
        t, escrito, seleccion,
        columnas(t, {"M3H_CONSUMO", "L_POZO", "L_RIO", "L_EMBALSE", "L_RED", "M3_CAPACIDAD"}) +
            QStringLiteral(", IIf(VORN_INSTALACIONES_AGUA.L_PREVIA = True, VORN_INSTALACIONES_AGUA.P_DEPURA_PREVIA, "
                           "Null) AS P_DEPURA_PREVIA, IIf(VORN_INSTALACIONES_AGUA.L_DESMINERALIZACION = True, "
                           "VORN_INSTALACIONES_AGUA.LH_DESMINERALIZA, Null) AS LH_DESMINERALIZA, "
                           "IIf(VORN_INSTALACIONES_AGUA.L_RECIRCULACION = True, "
                           "VORN_INSTALACIONES_AGUA.P_RECIRCULACION, Null) AS P_RECIRCULACION")));
}

// Sends only the seven destination flags of the waste water, unsorted.
db::Recordset cDataDeclaracion::ObtenerVertidosXML(double escrito, double seleccion, db::Connection& cx) {
    const QString t = QStringLiteral("VORN_VERTIDOS_RESIDUALES");
    return cx.query(filasDeclaracion(t, escrito, seleccion,
                                     columnas(t, {"L_DEPURACION", "L_CAUCE_PUBLICO", "L_RED", "L_FOSA_SEPTICA",
                                                  "L_POZO_NEGRO", "L_CAMPO", "L_ACEQUIA"})));
}

// Sorts by activity code, so the section lists activities in a fixed order whatever order they
// were stored in.
db::Recordset cDataDeclaracion::ObtenerActividadesIndustriaXML(double escrito, double seleccion,
                                                               db::Connection& cx) {
    const QString t = QStringLiteral("VORN_ACTIVIDADES_INDUSTRIA");
    return cx.query(filasDeclaracion(t, escrito, seleccion, columnas(t, {"C_ACTIVIDAD", "N_CANTIDAD"}),
                                     QStringLiteral("VORN_ACTIVIDADES_INDUSTRIA.C_ACTIVIDAD")));
}

// C_MATERIA orders the rows within each value of the flag.
db::Recordset cDataDeclaracion::ObtenerMateriasProductosXML(double escrito, double seleccion, db::Connection& cx) {
    // Raw materials (stored as 1) first.
    const QString t = QStringLiteral("VORN_MATERIAS_PRODUCTO");
    return cx.query(filasDeclaracion(
        t, escrito, seleccion,
        QStringLiteral("IIf(VORN_MATERIAS_PRODUCTO.L_CONSUMO = True, 'M', 'P') AS L_CONSUMO, ") +
            columnas(t, {"C_MATERIA", "N_CANTIDAD"}),
        QStringLiteral("VORN_MATERIAS_PRODUCTO.L_CONSUMO DESC, VORN_MATERIAS_PRODUCTO.C_MATERIA")));
}

// Sends ORDEN under the name C_INSTALACION, while the rows are sorted by the table's own
// C_INSTALACION column. NI, C_RENDIMIENTO and PROCEDENCIA are also renamed.
db::Recordset cDataDeclaracion::ObtenerDatosInstalacionesXML(double escrito, double seleccion, db::Connection& cx) {
    const QString t = QStringLiteral("VORN_DATOS_INSTALACIONES");
    return cx.query(filasDeclaracion(
        t, escrito, seleccion,
        QStringLiteral("VORN_DATOS_INSTALACIONES.ORDEN AS C_INSTALACION, ") +
            columnas(t, {"T_INSTALACION", "N_AGNO_FABRICACION", "N_MOTORES", "CV_POTENCIA"}) +
            QStringLiteral(", VORN_DATOS_INSTALACIONES.NI AS L_NI, VORN_DATOS_INSTALACIONES.C_RENDIMIENTO AS "
                           "T_RENDIMIENTO, VORN_DATOS_INSTALACIONES.PROCEDENCIA AS L_PROCEDENCIA"),
        QStringLiteral("VORN_DATOS_INSTALACIONES.C_INSTALACION")));
}

// Sends the cameras sorted by camera type code.
db::Recordset cDataDeclaracion::ObtenerCamarasSiloXML(double escrito, double seleccion, db::Connection& cx) {
    const QString t = QStringLiteral("VORN_CAMARAS_SILO");
    return cx.query(filasDeclaracion(t, escrito, seleccion, columnas(t, {"C_CAMARA", "N_CAPACIDAD"}),
                                     QStringLiteral("VORN_CAMARAS_SILO.C_CAMARA")));
}

// Sorts the rows by product only, so marks of one product keep the engine's order.
db::Recordset cDataDeclaracion::ObtenerProductoMarcaEnvaseXML(double escrito, double seleccion, db::Connection& cx) {
    const QString t = QStringLiteral("VORND_PROD_MARCA_ENV");
    return cx.query(filasDeclaracion(t, escrito, seleccion,
                                     columnas(t, {"ID_PRODUCTO", "TX_MARCA", "TX_ENVASE", "NU_CAPACIDAD",
                                                  "TX_MEDIDA", "ID_SUBPRODUCTO", "NU_CANTIDAD"}),
                                     QStringLiteral("VORND_PROD_MARCA_ENV.ID_PRODUCTO")));
}

// Sends the entries' ID_EXPEDIENTE under CI_EXPEDIENTE, the name the other sections use. The value
// is the stored key, not one rewritten by filasDeclaracion.
db::Recordset cDataDeclaracion::ObtenerDeclarativasXML(double solicitud, db::Connection& cx) {
    return cx.query(QStringLiteral("SELECT VORNR_DECLARATIVAS_ANEXO.ID_EXPEDIENTE AS CI_EXPEDIENTE, "
                                   "VORNR_DECLARATIVAS_ANEXO.ID_DECLARATIVA AS ID_DECLARATIVA FROM "
                                   "VORNR_DECLARATIVAS_ANEXO") +
                    filtro(QStringLiteral("VORNR_DECLARATIVAS_ANEXO.ID_EXPEDIENTE"), solicitud) +
                    QStringLiteral(" ORDER BY VORNR_DECLARATIVAS_ANEXO.ID_DECLARATIVA"));
}

// Unlike the filasDeclaracion sections, CI_EXPEDIENTE here is the stored value. Rows are sorted by
// document code.
db::Recordset cDataDeclaracion::ObtenerDocumentosSolicitudXML(double solicitud, db::Connection& cx) {
    const QString t = QStringLiteral("VORN_DOCUMENTOS_SOLICITUD");
    return cx.query(
        QStringLiteral("SELECT ") +
        columnas(t, {"CI_EXPEDIENTE", "C_DOCUMENTO", "F_SOLICITUD", "F_PRESENTACION", "TX_ESPECIFICAR"}) +
        QStringLiteral(" FROM VORN_DOCUMENTOS_SOLICITUD") +
        filtro(QStringLiteral("VORN_DOCUMENTOS_SOLICITUD.CI_EXPEDIENTE"), solicitud) +
        QStringLiteral(" ORDER BY VORN_DOCUMENTOS_SOLICITUD.C_DOCUMENTO"));
}

// Format sends NU_VOLUMEN_MAX as text with two decimals; the other columns keep their stored
// types. Rows are sorted by pond.
db::Recordset cDataDeclaracion::ObtenerBalsasVertidosXML(double escrito, double seleccion, db::Connection& cx) {
    const QString t = QStringLiteral("VORND_BALSAS_VERTIDOS");
    return cx.query(filasDeclaracion(
        t, escrito, seleccion,
        columnas(t, {"ID_BALSA", "CD_SIST_REFERENCIA", "CD_HUSO", "NU_C_X", "NU_C_Y", "CD_OBJETO", "CD_DIMENSION",
                     "CD_RIESGO"}) +
            QStringLiteral(", Format(VORND_BALSAS_VERTIDOS.NU_VOLUMEN_MAX,'0.00') AS NU_VOLUMEN_MAX"),
        QStringLiteral("VORND_BALSAS_VERTIDOS.ID_BALSA")));
}
