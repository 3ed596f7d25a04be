/*
 * Builds and runs the Jet SQL for the lookup lists and per-file records used across the
 * application. These cover masters such as activities, provinces, municipalities and domain
 * values, plus the materials, declaratives and packaged products stored per file. Every query goes
 * through the file-local lista and ejecutar helpers to the shared gDatos gateway, so gDatos must
 * exist before any method runs. Optional filters are gathered in a Filtros and appended after the
 * FROM clause. Each filter is added only when its argument carries a value, so for most arguments
 * an empty string or a code of zero or less widens the result instead of matching nothing.
 */
#include "cDataComun.h"

#include "ConsultaSQL.h"
#include "cClaseDatosDAO.h"

using namespace consulta;

namespace {
// Every read in this file passes through here to gDatos->LeerLista.
db::Recordset lista(const QString& sql) { return gDatos->LeerLista(sql); }
// The transaction flag defaults to false, and only ModificarLugarFecha passes true. Every DELETE
// below runs with the default.
bool ejecutar(const QString& sql, bool transaccion = false) { return gDatos->Ejecutar(sql, transaccion); }
} // namespace

db::Recordset cDataComun::ObtenerActividades() {
    return lista(QStringLiteral("SELECT D_ACTIVIDAD AS Actividad FROM LOVA_ACTIVIDADES ORDER BY D_ACTIVIDAD"));
}

// An empty actividad lists every activity. The left joins keep activities that lack a subdivision
// or division, with Null descriptions for the missing parts. There is no ORDER BY, so the row
// order is whatever the database returns.
db::Recordset cDataComun::ObtenerActividadesSubdivisiones(const QString& actividad) {
    Filtros f;
    f.addIf(!actividad.isEmpty(), QStringLiteral("LOVA_ACTIVIDADES.C_ACTIVIDAD = ") + txt(actividad));
    return lista(QStringLiteral("SELECT LOVA_ACTIVIDADES.C_ACTIVIDAD, LOVA_ACTIVIDADES.D_ACTIVIDAD, "
                                "LOVA_ACTIVIDADES.U_MEDIDA, LOVA_ACTIVIDADES.C_SUBDIVISION, "
                                "LOVA_SUBDIVISIONES.D_SUBDIVISION, LOVA_SUBDIVISIONES.C_DIVISION, "
                                "LOVA_DIVISIONES.D_DIVISION FROM (LOVA_ACTIVIDADES LEFT JOIN LOVA_SUBDIVISIONES ON "
                                "LOVA_ACTIVIDADES.C_SUBDIVISION = LOVA_SUBDIVISIONES.C_SUBDIVISION) LEFT JOIN "
                                "LOVA_DIVISIONES ON LOVA_SUBDIVISIONES.C_DIVISION = LOVA_DIVISIONES.C_DIVISION") +
                 f.sql());
}

db::Recordset cDataComun::ObtenerMaterias() {
    return lista(QStringLiteral("SELECT D_MATERIA as Materia, U_MEDIDA AS Medida FROM VORN_MATERIAS ORDER BY D_MATERIA"));
}

db::Recordset cDataComun::ObtenerTiposCamara() {
    return lista(QStringLiteral("SELECT D_CAMARA AS Depositos From VORN_TIPOS_CAMARA ORDER BY D_CAMARA"));
}

db::Recordset cDataComun::ObtenerTipoIndustria() {
    return lista(QStringLiteral("SELECT C_TIPO_INDUSTRIA AS codigo, D_TIPO_INDUSTRIA AS Tipo_Industria FROM "
                                "VORN_TIPOS_INDUSTRIA ORDER BY C_TIPO_INDUSTRIA"));
}

// This filters on the sector's description, D_SECTOR, not on its code.
db::Recordset cDataComun::ObtenerSectores(const QString& sector) {
    Filtros f;
    f.addIf(!sector.isEmpty(), QStringLiteral("D_SECTOR = ") + txt(sector));
    return lista(QStringLiteral("SELECT C_SECTOR, D_SECTOR FROM LOVA_SECTORES") + f.sql() +
                 QStringLiteral(" ORDER BY D_SECTOR"));
}

// A provincia of 0 or less drops the code filter. With 0 and two empty strings, every province is
// returned.
db::Recordset cDataComun::ObtenerProvincia(int provincia, const QString& nombre, const QString& region) {
    Filtros f;
    f.addIf(provincia > 0, QStringLiteral("C_PROVINCIA = ") + num(provincia));
    f.addIf(!nombre.isEmpty(), QStringLiteral("D_PROVINCIA = ") + txt(nombre));
    f.addIf(!region.isEmpty(), QStringLiteral("L_PERT_VALDORIEN = ") + txt(region));
    return lista(QStringLiteral("SELECT C_PROVINCIA, D_PROVINCIA AS Provincia, L_PERT_VALDORIEN AS Pertenece FROM "
                                "LOVA_PROVINCIAS") +
                 f.sql());
}

// A provincia or municipio of 0 or less drops that code filter. Calling with 5, 0 and an empty
// name lists all municipalities of province 5 by name.
db::Recordset cDataComun::ObtenerMunicipios(int provincia, int municipio, const QString& nombre) {
    Filtros f;
    f.addIf(provincia > 0, QStringLiteral("C_PROVINCIA = ") + num(provincia));
    f.addIf(municipio > 0, QStringLiteral("C_MUNICIPIO = ") + num(municipio));
    f.addIf(!nombre.isEmpty(), QStringLiteral("D_MUNICIPIO = ") + txt(nombre));
    return lista(QStringLiteral("SELECT LOVA_MUNICIPIOS.c_provincia, C_MUNICIPIO, D_MUNICIPIO AS Municipio FROM "
                                "LOVA_MUNICIPIOS") +
                 f.sql() + QStringLiteral(" ORDER BY D_MUNICIPIO"));
}

// Unlike the other codes here, valor filters when it is 0 or more, so 0 matches N_VALOR = 0. Pass
// a negative value to list a whole domain, for example a domain name with -1 and two empty
// strings.
db::Recordset cDataComun::ObtenerValoresDominio(const QString& dominio, int valor, const QString& codigo,
                                                const QString& descripcion) {
    Filtros f;
    f.addIf(!dominio.isEmpty(), QStringLiteral("N_DOM = ") + txt(dominio));
    f.addIf(valor >= 0, QStringLiteral("N_VALOR = ") + num(valor));
    f.addIf(!codigo.isEmpty(), QStringLiteral("D_VALOR = ") + txt(codigo));
    f.addIf(!descripcion.isEmpty(), QStringLiteral("D_DESC = ") + txt(descripcion));
    return lista(QStringLiteral("SELECT N_VALOR, D_VALOR, D_DESC FROM LOVA_VALORES_DOMINIO") + f.sql() +
                 QStringLiteral(" ORDER BY N_VALOR"));
}

// The domain name is fixed, so this returns the same rows that ObtenerValoresDominio would give
// for that domain, but ordered by D_VALOR.
db::Recordset cDataComun::ObtenerSecciones() {
    return lista(QStringLiteral("SELECT D_VALOR, T_DESCRIPCION FROM LOVA_VALORES_DOMINIO WHERE N_DOM = "
                                "'VORN_SECCIONES_AFECTADAS' ORDER BY D_VALOR"));
}

// Sorting on Abs([N_ORDEN]) ignores the sign of the order, so an order of -2 falls between 1 and
// 3.
db::Recordset cDataComun::ObtenerDocumentos() {
    return lista(QStringLiteral(
        "SELECT LOVA_DOCUMENTOS.C_DOCUMENTO, LOVA_DOCUMENTOS.D_DOCUMENTO, LOVA_DOCUMENTOS_TIPO_SOLICITUD.N_ORDEN, "
        "LOVA_DOCUMENTOS.L_ESPECIFICAR FROM LOVA_DOCUMENTOS INNER JOIN LOVA_DOCUMENTOS_TIPO_SOLICITUD ON "
        "LOVA_DOCUMENTOS.C_DOCUMENTO = LOVA_DOCUMENTOS_TIPO_SOLICITUD.C_DOCUMENTO WHERE "
        "LOVA_DOCUMENTOS_TIPO_SOLICITUD.C_TIPO_SOLICITUD = 12 ORDER BY Abs([N_ORDEN])"));
}

// The condicion text is appended as raw SQL, so the caller must pass valid Jet syntax. The added
// filter keeps only declaratives in force on the date hoyDateValue gives: those that started on or
// before that date and either have no end date or end after it. A declarative whose end date
// equals that date is left out.
db::Recordset cDataComun::ObtenerDeclarativas(const QString& tipoAnexo, const QString& condicion) {
    Filtros f;
    f.addIf(!tipoAnexo.isEmpty(), QStringLiteral("CD_TIPO_ANEXO = ") + txt(tipoAnexo));
    f.addIf(!condicion.isEmpty(), condicion);
    const QString hoy = hoyDateValue();
    f.add(QStringLiteral("((FH_INICIO_VIGENCIA <= ") + hoy + QStringLiteral(" AND FH_FIN_VIGENCIA is null) OR ") +
          QStringLiteral("(FH_FIN_VIGENCIA is not null AND FH_INICIO_VIGENCIA <= ") + hoy +
          QStringLiteral(" AND FH_FIN_VIGENCIA > ") + hoy + QStringLiteral("))"));
    return lista(QStringLiteral("SELECT ID_DECLARATIVA, DS_DECLARATIVA FROM VORND_DECLARATIVAS") + f.sql() +
                 QStringLiteral(" ORDER BY CD_SECCION_AFECTADA, CD_TIPO_DEC"));
}

// This lists only declaratives of anexo type '1', joined to their affected section's description
// and grouped by section through the ordering.
db::Recordset cDataComun::obtenerSeccionesAfectadasDeclarativas() {
    return lista(QStringLiteral(
        "SELECT LOVA_VALORES_DOMINIO.D_VALOR, VORND_DECLARATIVAS.ID_DECLARATIVA, VORND_DECLARATIVAS.DS_DECLARATIVA, "
        "VORND_DECLARATIVAS.CD_SECCION_AFECTADA, LOVA_VALORES_DOMINIO.T_DESCRIPCION, VORND_DECLARATIVAS.CD_TIPO_ANEXO "
        "FROM LOVA_VALORES_DOMINIO INNER JOIN VORND_DECLARATIVAS ON LOVA_VALORES_DOMINIO.D_VALOR = "
        "VORND_DECLARATIVAS.CD_SECCION_AFECTADA WHERE LOVA_VALORES_DOMINIO.N_DOM = 'VORN_SECCIONES_AFECTADAS' AND "
        "VORND_DECLARATIVAS.CD_TIPO_ANEXO = '1' ORDER BY LOVA_VALORES_DOMINIO.D_VALOR, VORND_DECLARATIVAS.CD_TIPO_DEC"));
}

// This gives one row. On an empty table, comunicacion is Null and Numero is 0, so a caller
// deriving the next identifier from it must handle the Null.
db::Recordset cDataComun::ObtenerDeclarativasAnexoId() {
    return lista(QStringLiteral("SELECT max( VORNR_DECLARATIVAS_ANEXO.ID_DECLARATIVA_ANEXO) AS comunicacion, "
                                "count(*) AS Numero FROM VORNR_DECLARATIVAS_ANEXO"));
}

// This gives one row. On an empty table, EXPEDIENTE is Null and NUMERO is 0.
db::Recordset cDataComun::ObtenerIndustriasIdExpediente() {
    return lista(QStringLiteral(
        "SELECT MAX(CI_EXPEDIENTE) AS EXPEDIENTE, COUNT(CI_EXPEDIENTE) AS NUMERO FROM VORN_INDUSTRIAS"));
}

db::Recordset cDataComun::ObtenerIndustriasSector(double expediente) {
    return lista(QStringLiteral("SELECT C_SECTOR FROM VORN_INDUSTRIAS WHERE CI_EXPEDIENTE = ") + num(expediente));
}

// The ternary keeps numDeTexto from running on an empty string. addIf's arguments are evaluated
// before it checks the condition, so the call would otherwise happen even when no filter is added.
db::Recordset cDataComun::ObtenerLugarFecha(const QString& expediente) {
    Filtros f;
    f.addIf(!expediente.isEmpty(), QStringLiteral("CI_EXPEDIENTE = ") +
                                       (expediente.isEmpty() ? QString() : numDeTexto(expediente)));
    return lista(QStringLiteral("SELECT LUGAR, FECHA FROM VORN_INDUSTRIAS") + f.sql());
}

// Lugar and fecha are trimmed and stored as quoted text. This is the only statement here that asks
// Ejecutar for a transaction of its own.
bool cDataComun::ModificarLugarFecha(const QString& lugar, const QString& fecha, const QString& expediente) {
    return ejecutar(QStringLiteral("Update VORN_INDUSTRIAS SET LUGAR=") + txt(lugar.trimmed()) +
                        QStringLiteral(",FECHA=") + txt(fecha.trimmed()) + QStringLiteral(" WHERE CI_EXPEDIENTE=") +
                        numDeTexto(expediente),
                    true);
}

// A tipo of 0 keeps the rows not flagged as consumption, 1 keeps the flagged rows, and any other
// value keeps both. An expediente of 0 or less lists the rows of every file. LEFT(...,7) cuts the
// unit to at most seven characters.
db::Recordset cDataComun::ObtenerMateriasProducto(double expediente, int tipo) {
    Filtros f;
    f.addIf(expediente > 0, QStringLiteral("T1.CI_EXPEDIENTE = ") + num(expediente));
    f.addIf(tipo == 0, QStringLiteral("T1.l_consumo = FALSE"));
    f.addIf(tipo == 1, QStringLiteral("T1.l_consumo = TRUE"));
    // A row whose material the master no longer has is kept, described by its stored code.
    return lista(QStringLiteral("SELECT T1.C_MATERIA AS Materia, T1.N_CANTIDAD AS Cantidad, LEFT(T2.U_MEDIDA,7) AS "
                                "Medida, Nz(T2.D_MATERIA, CStr(T1.C_MATERIA)) AS Descripcion, T1.CI_EXPEDIENTE, "
                                "T1.l_consumo FROM VORN_MATERIAS_PRODUCTO AS T1 LEFT JOIN VORN_MATERIAS AS T2 ON "
                                "T1.C_MATERIA = T2.C_MATERIA") +
                 f.sql());
}

// The codes come back raw, with no join to the materials master, for callers that copy or compare
// rows.
db::Recordset cDataComun::ObtenerMateriasProductoSinDescrip(double expediente) {
    return lista(QStringLiteral("SELECT CI_EXPEDIENTE, L_CONSUMO, C_MATERIA, N_CANTIDAD FROM VORN_MATERIAS_PRODUCTO "
                                "WHERE CI_EXPEDIENTE = ") +
                 num(expediente));
}

// The flag picks both the table and its key column: per communication in
// VORND_MAT_PROD_COMUNICADO, or per file in VORN_MATERIAS_PRODUCTO.
bool cDataComun::EliminarMateriasProducto(double clave, bool comunicacion) {
    return ejecutar(comunicacion ? QStringLiteral("DELETE FROM VORND_MAT_PROD_COMUNICADO WHERE ID_COMUNICACION = ") + num(clave)
                                 : QStringLiteral("DELETE FROM VORN_MATERIAS_PRODUCTO WHERE CI_EXPEDIENTE = ") + num(clave));
}

// The table stays the same, and only the key column changes with comunicacion.
bool cDataComun::EliminarDeclarativas(double clave, bool comunicacion) {
    return ejecutar(QStringLiteral("DELETE FROM VORNR_DECLARATIVAS_ANEXO WHERE ") +
                    (comunicacion ? QStringLiteral("ID_COMUNICACION = ") : QStringLiteral("ID_EXPEDIENTE = ")) +
                    num(clave));
}

bool cDataComun::EliminarRegistro(double registro) {
    return ejecutar(QStringLiteral("DELETE FROM VORN_REGISTROS WHERE CI_REGISTRO= ") + num(registro));
}

// The inner joins need a request, an industry and a register row for the given register. The
// province is left-joined, so an unknown province code yields a Null D_PROVINCIA rather than
// dropping the row.
db::Recordset cDataComun::ObtenerMatriculaEnvasador(double registro) {
    return lista(QStringLiteral(
                     "SELECT VORN_INDUSTRIAS.NU_REGISTRO_ENV, VORN_REGISTROS.C_PROVINCIA, LOVA_PROVINCIAS.D_PROVINCIA "
                     "FROM ((VORN_SOLICITUDES INNER JOIN VORN_INDUSTRIAS ON VORN_SOLICITUDES.CI_EXPEDIENTE = "
                     "VORN_INDUSTRIAS.CI_EXPEDIENTE) INNER JOIN VORN_REGISTROS ON VORN_SOLICITUDES.CI_REGISTRO = "
                     "VORN_REGISTROS.CI_REGISTRO) LEFT JOIN LOVA_PROVINCIAS ON VORN_REGISTROS.C_PROVINCIA = "
                     "LOVA_PROVINCIAS.C_PROVINCIA WHERE VORN_SOLICITUDES.CI_REGISTRO = ") +
                 num(registro));
}

db::Recordset cDataComun::ObtenerProductosEnv() {
    return lista(QStringLiteral("SELECT TX_PRODUCTO as Producto FROM VORND_PRODUCTOS_ENV"));
}

// A producto of 0 or less lists the subproducts of every product.
db::Recordset cDataComun::ObtenerSubproductosEnv(int producto) {
    Filtros f;
    f.addIf(producto > 0, QStringLiteral("ID_PRODUCTO = ") + num(producto));
    return lista(QStringLiteral("SELECT TX_PRODUCTO FROM VORND_SUBPRODUCTOS_ENV") + f.sql());
}

// This returns every stored column. An expediente of 0 or less returns all files' rows.
db::Recordset cDataComun::ObtenerProductoEnv(double expediente) {
    Filtros f;
    f.addIf(expediente > 0, QStringLiteral("CI_EXPEDIENTE = ") + num(expediente));
    return lista(QStringLiteral("SELECT * FROM VORND_PROD_MARCA_ENV") + f.sql());
}

// The two branches return different column sets. With conMarca, rows are kept even when their
// product or subproduct is missing from the masters. Without it, those rows are dropped.
db::Recordset cDataComun::ObtenerProductoEnvDescripProd(double expediente, bool conMarca) {
    if (conMarca) {
        // A row whose product the master no longer has is kept, described by its stored code.
        Filtros f;
        f.addIf(expediente > 0, QStringLiteral("T1.CI_EXPEDIENTE = ") + num(expediente));
        return lista(QStringLiteral(
                         "SELECT T1.ID_PRODUCTO AS ID_PRODUCTO, T1.TX_MARCA, T1.TX_ENVASE, T1.NU_CAPACIDAD, "
                         "T1.TX_MEDIDA, Nz(T2.TX_PRODUCTO, CStr(T1.ID_PRODUCTO)) AS TX_PRODUCTO, "
                         "Nz(T3.TX_PRODUCTO, CStr(T1.ID_SUBPRODUCTO)) AS TX_SUBPRODUCTO, T1.NU_CANTIDAD "
                         "FROM (VORND_PROD_MARCA_ENV T1 LEFT JOIN VORND_SUBPRODUCTOS_ENV T3 ON T1.ID_PRODUCTO = "
                         "T3.ID_PRODUCTO AND T1.ID_SUBPRODUCTO = T3.ID_SUBPRODUCTO) LEFT JOIN VORND_PRODUCTOS_ENV T2 ON "
                         "T1.ID_PRODUCTO = T2.ID_PRODUCTO") +
                     f.sql());
    }
    // This is a comma join whose join condition is added unconditionally. As a result, the filter
    // list is never empty, and rows whose ID_PRODUCTO has no entry in VORND_PRODUCTOS_ENV are
    // excluded.
    Filtros f;
    f.add(QStringLiteral("VORND_PRODUCTOS_ENV.ID_PRODUCTO = VORND_PROD_MARCA_ENV.ID_PRODUCTO"));
    f.addIf(expediente > 0, QStringLiteral("VORND_PROD_MARCA_ENV.CI_EXPEDIENTE = ") + num(expediente));
    return lista(QStringLiteral("SELECT VORND_PRODUCTOS_ENV.TX_PRODUCTO, VORND_PROD_MARCA_ENV.TX_MARCA, "
                                "VORND_PROD_MARCA_ENV.TX_ENVASE, VORND_PROD_MARCA_ENV.TX_MEDIDA, "
                                "VORND_PROD_MARCA_ENV.NU_CAPACIDAD, VORND_PROD_MARCA_ENV.NU_CANTIDAD FROM "
                                "VORND_PRODUCTOS_ENV, VORND_PROD_MARCA_ENV") +
                 f.sql());
}

db::Recordset cDataComun::ObtenerVersiones() { return lista(QStringLiteral(" SELECT * FROM VERSIONES ")); }
