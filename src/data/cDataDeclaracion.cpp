#include "cDataDeclaracion.h"

#include "ConsultaSQL.h"
#include "cClaseDatosDAO.h"

#include <QStringList>

using namespace consulta;

namespace {

db::Recordset lista(const QString& sql) { return gDatos->LeerLista(sql); }
bool ejecutar(const QString& sql) { return gDatos->Ejecutar(sql, false); }

QString delExpediente(const char* tabla, double n) {
    return QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabla) + QStringLiteral(" WHERE CI_EXPEDIENTE = ") +
           num(n);
}

db::Recordset todoDelExpediente(const char* tabla, double n) {
    const QString t = QString::fromLatin1(tabla);
    return lista(QStringLiteral("SELECT ") + ColumnasDeTabla(t) + QStringLiteral(" FROM ") + t +
                 QStringLiteral(" WHERE CI_EXPEDIENTE = ") + num(n));
}

// The KEV number and the packer's mark as the lists show them.
const QString kMatriculaKEV = QStringLiteral(
    "IIf(VORN_INDUSTRIAS.C_PROV_KEV Is Null Or VORN_INDUSTRIAS.C_PROV_KEV = 0, '', "
    "Format(VORN_INDUSTRIAS.C_PROV_KEV,'00') & '/' & Format(VORN_INDUSTRIAS.C_NUM_KEV,'00000')) AS MatriculaKEV");
const QString kMatriculaRE = QStringLiteral(
    "IIf(VORN_REGISTROS.C_SECTOR = 10 And VORN_INDUSTRIAS.NU_REGISTRO_ENV Is Not Null And "
    "VORN_INDUSTRIAS.NU_REGISTRO_ENV <> 0, 'RE-' & Format(VORN_INDUSTRIAS.NU_REGISTRO_ENV,'0000') & '-' & "
    "UCase(Left(LOVA_PROVINCIAS.D_PROVINCIA,2)), '') AS MatriculaRE");

} // namespace

QString ColumnasDeTabla(const QString& tabla, const QString& prefijo) {
    QStringList cols;
    for (const auto& c : gDatos->Conexion().tableSchema(tabla))
        if (c.name.compare(QLatin1String("Id"), Qt::CaseInsensitive) != 0) cols << prefijo + c.name;
    return cols.join(QStringLiteral(", "));
}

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

db::Recordset cDataDeclaracion::ObtenerIdRegistro() {
    return lista(QStringLiteral("SELECT MAX(CI_REGISTRO) AS Registro, count(*) AS Numero FROM VORN_REGISTROS"));
}

db::Recordset cDataDeclaracion::ObtenerTitulares(double n) { return todoDelExpediente("VORN_TITULARES", n); }

db::Recordset cDataDeclaracion::ObtenerActividadesIndustria(double n) {
    return lista(QStringLiteral("SELECT T1.C_ACTIVIDAD AS Actividad, T1.N_CANTIDAD AS Cantidad, T2.D_ACTIVIDAD AS "
                                "Descripcion, LEFT(T2.U_MEDIDA,16) AS Medida FROM VORN_ACTIVIDADES_INDUSTRIA T1, "
                                "LOVA_ACTIVIDADES T2 WHERE T1.C_ACTIVIDAD = T2.C_ACTIVIDAD AND T1.CI_EXPEDIENTE = ") +
                 num(n));
}

db::Recordset cDataDeclaracion::ObtenerCamarasSilos(double n) {
    return lista(QStringLiteral("SELECT T1.C_CAMARA AS Camara, T1.N_CAPACIDAD AS Capacidad, T2.U_MEDIDA AS Medida, "
                                "T2.D_CAMARA AS Descripcion FROM VORN_CAMARAS_SILO T1, VORN_TIPOS_CAMARA T2 WHERE "
                                "T1.C_CAMARA = T2.C_CAMARA AND T1.CI_EXPEDIENTE = ") +
                 num(n));
}

db::Recordset cDataDeclaracion::ObtenerPotencias(double n) { return todoDelExpediente("VORN_POTENCIAS", n); }
db::Recordset cDataDeclaracion::ObtenerConsumoAnual(double n) { return todoDelExpediente("VORN_CONSUMOS_ANUALES", n); }

db::Recordset cDataDeclaracion::ObtenerInstalacionesAgua(double n) {
    return lista(QStringLiteral("SELECT CI_EXPEDIENTE, M3H_CONSUMO, L_POZO, L_RIO, L_EMBALSE, L_RED, M3_CAPACIDAD, "
                                "P_DEPURA_PREVIA, LH_DESMINERALIZA, P_RECIRCULACION FROM VORN_INSTALACIONES_AGUA WHERE "
                                "CI_EXPEDIENTE = ") +
                 num(n));
}

db::Recordset cDataDeclaracion::ObtenerInstalaciones(double n) {
    return lista(QStringLiteral("SELECT T_INSTALACION AS Instalacion, N_AGNO_FABRICACION AS Ano, NI AS Nih, "
                                "N_MOTORES AS Num, CV_POTENCIA AS Potencia, C_RENDIMIENTO AS Rend, PROCEDENCIA, ORDEN, "
                                "CI_EXPEDIENTE FROM VORN_DATOS_INSTALACIONES WHERE CI_EXPEDIENTE = ") +
                 num(n) + QStringLiteral(" ORDER BY ORDEN"));
}

db::Recordset cDataDeclaracion::ObtenerVertidos(double n) { return todoDelExpediente("VORN_VERTIDOS_RESIDUALES", n); }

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

db::Recordset cDataDeclaracion::ObtenerSolicitudesTipos(double n) {
    return lista(QStringLiteral("SELECT C_TIPO_PROYECTO, CI_EXPEDIENTE FROM VORN_SOLICITUDES_TIPO WHERE CI_EXPEDIENTE = ") +
                 num(n));
}

db::Recordset cDataDeclaracion::ObtenerTiposProyecto(double n, const QString& condicion) {
    return lista(QStringLiteral("SELECT VORN_SOLICITUDES_TIPO.C_TIPO_PROYECTO AS C_TIPO_PROYECTO, "
                                "VORN_SOLICITUDES_TIPO.CI_EXPEDIENTE AS CI_EXPEDIENTE, "
                                "VORN_TIPOS_PROYECTO.CD_SECCION_AFECTADA AS CD_SECCION_AFECTADA FROM "
                                "VORN_SOLICITUDES_TIPO INNER JOIN VORN_TIPOS_PROYECTO ON "
                                "VORN_SOLICITUDES_TIPO.C_TIPO_PROYECTO = VORN_TIPOS_PROYECTO.C_TIPO_PROYECTO WHERE "
                                "VORN_SOLICITUDES_TIPO.CI_EXPEDIENTE = ") +
                 num(n) + (condicion.isEmpty() ? QString() : QStringLiteral(" AND ") + condicion));
}

db::Recordset cDataDeclaracion::ObtenerDeclarativas(double n) {
    return lista(QStringLiteral("SELECT ID_DECLARATIVA_ANEXO, ID_DECLARATIVA, ID_COMUNICACION, ID_EXPEDIENTE FROM "
                                "VORNR_DECLARATIVAS_ANEXO WHERE ID_EXPEDIENTE = ") +
                 num(n));
}

db::Recordset cDataDeclaracion::ObtenerDeclarativasSolicitud(double n, const QString& condicion) {
    return lista(QStringLiteral("SELECT VORNR_DECLARATIVAS_ANEXO.ID_DECLARATIVA AS id_declarativa, "
                                "VORND_DECLARATIVAS.DS_DECLARATIVA AS declarativa FROM VORNR_DECLARATIVAS_ANEXO INNER "
                                "JOIN VORND_DECLARATIVAS ON VORNR_DECLARATIVAS_ANEXO.ID_DECLARATIVA = "
                                "VORND_DECLARATIVAS.ID_DECLARATIVA WHERE VORND_DECLARATIVAS.CD_TIPO_ANEXO = '1' AND "
                                "VORNR_DECLARATIVAS_ANEXO.ID_EXPEDIENTE = ") +
                 num(n) + (condicion.isEmpty() ? QString() : QStringLiteral(" AND ") + condicion));
}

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

db::Recordset cDataDeclaracion::ObtenerInscripcionesDisponibles() {
    return lista(QStringLiteral("SELECT T2.CI_EXPEDIENTE AS CI_EXPEDIENTE, T2.T_CIFNIF AS T_CIFNIF, T2.T_NOMBRE AS "
                                "T_NOMBRE, T2.COD_EXP_DECLA AS COD_EXP_DECLA FROM VORN_SOLICITUDES T1, VORN_INDUSTRIAS T2 "
                                "WHERE T1.CI_EXPEDIENTE = T2.CI_EXPEDIENTE AND T2.T_TIPO_DOCUMENTO = 'I' AND "
                                "(T2.COD_EXP_DECLA = 0 OR T2.COD_EXP_DECLA Is Null) ORDER BY T2.CI_EXPEDIENTE"));
}

db::Recordset cDataDeclaracion::ObtenerDeclaracion(double n) {
    return lista(QStringLiteral("SELECT T2.CI_EXPEDIENTE AS CI_EXPEDIENTE, T2.T_CIFNIF AS T_CIFNIF, T2.T_NOMBRE AS "
                                "T_NOMBRE, T2.COD_EXP_DECLA AS COD_EXP_DECLA, T2.IDENTIFICADOR AS IDENTIFICADOR FROM "
                                "VORN_SOLICITUDES T1, VORN_INDUSTRIAS T2 WHERE T1.CI_EXPEDIENTE = T2.CI_EXPEDIENTE AND "
                                "T2.T_TIPO_DOCUMENTO = 'D'") +
                 (n != 0 ? QStringLiteral(" AND T2.CI_EXPEDIENTE = ") + num(n) : QString()) +
                 QStringLiteral(" ORDER BY T2.CI_EXPEDIENTE"));
}

bool cDataDeclaracion::ObtenerCodExpDecla(double n, int32_t& codigo) {
    db::Recordset r =
        lista(QStringLiteral("SELECT COD_EXP_DECLA FROM VORN_INDUSTRIAS WHERE CI_EXPEDIENTE = ") + num(n));
    if (r.RecordCount() == 0 || r.value(0).isNull() || r.value(0).str().trimmed().isEmpty()) return false;
    codigo = r.value(0).toInt32();
    return true;
}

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

bool cDataDeclaracion::ModificarRegistroSector(int32_t sector, double r) {
    return ejecutar(QStringLiteral("UPDATE VORN_REGISTROS SET C_SECTOR = ") + num(sector) +
                    QStringLiteral(" WHERE CI_REGISTRO = ") + num(r));
}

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
bool cDataDeclaracion::EliminarProdMarcaEnv(int32_t n) { return ejecutar(delExpediente("VORND_PROD_MARCA_ENV", n)); }
