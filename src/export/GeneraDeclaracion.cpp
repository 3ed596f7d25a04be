/*
 * Builds the declaration's submission XML from a registration request and the declaration that
 * completes it, whichever of the two files is given. ObtenerClavesDeclaracion resolves the pair
 * from the given file's T_TIPO_DOCUMENTO and COD_EXP_DECLA, and both naming and generation start
 * from it, so a generation resolves the pair twice. GenerarFicheroDeclaracion copies the
 * declaration's remarks into the request's row, then writes the sections in a fixed order through
 * one connection, reporting progress after each.
 */
#include "GeneraDeclaracion.h"

#include "cXMLExport.h"
#include "common/Funciones.h"
#include "data/ConsultaSQL.h"
#include "data/cClaseDatosDAO.h"
#include "data/cDataDeclaracion.h"

namespace {

const QString kOrigen = QStringLiteral("GenerarFicheroDeclaracion");

// Runs the query through gDatos and positions on the first row, so callers read column 0 or a
// named column without moving.
db::Recordset fila(const QString& sql) {
    db::Recordset r = gDatos->LeerLista(sql);
    r.MoveFirst();
    return r;
}

// Returns 0 when no request row has that CI_EXPEDIENTE or its CI_REGISTRO is null or empty, so a
// pair without register entries still resolves.
double registroDe(double expediente) {
    const db::Recordset r = fila(QStringLiteral("SELECT CI_REGISTRO FROM VORN_SOLICITUDES WHERE CI_EXPEDIENTE = ") +
                                 consulta::num(expediente));
    if (r.RecordCount() == 0 || r[0].isNullOrEmpty()) return 0;
    return r[0].toDouble();
}

// The declaration's remarks go into the request's row, which the file then reads.
void CopiarObservaciones(const ClavesDeclaracion& k) {
    const db::Recordset d =
        fila(QStringLiteral("SELECT T_OBSERVACIONES FROM VORN_INDUSTRIAS WHERE CI_EXPEDIENTE = ") +
             consulta::num(k.declaracion));
    // A missing declaration row writes a null remark into the request's row.
    const Valor observaciones = d.RecordCount() > 0 ? d[0] : Valor::nulo();
    const QString condicion = QStringLiteral("CI_EXPEDIENTE = ") + consulta::num(k.solicitud);
    // Nothing is written when the request's row cannot be read.
    if (!gDatos->LeerFila(QStringLiteral("VORN_INDUSTRIAS"), condicion)) return;
    gDatos->campo(QStringLiteral("VORN_INDUSTRIAS"), QStringLiteral("T_OBSERVACIONES"), observaciones);
    gDatos->ActualizarRegistro(QStringLiteral("VORN_INDUSTRIAS"), condicion, false);
}

} // namespace

ClavesDeclaracion ObtenerClavesDeclaracion(double expediente) {
    const db::Recordset x = fila(QStringLiteral("SELECT T_TIPO_DOCUMENTO, COD_EXP_DECLA FROM VORN_INDUSTRIAS WHERE "
                                                "CI_EXPEDIENTE = ") +
                                 consulta::num(expediente));
    if (x.RecordCount() == 0)
        throw ErrorPrograma(3021, kOrigen, MensajeNoExiste(QStringLiteral("el expediente"), expediente));
    const QString tipo = x[0].str().trimmed().toUpper();
    // A null or empty link reads as 0, which the pair check below rejects.
    const double otro = x[1].isNullOrEmpty() ? 0 : x[1].toDouble();
    // A pair needs type D or I, a positive link and an existing row for the linked file; the &&
    // order means the third query runs only when the first two hold.
    const bool pareja =
        (tipo == QLatin1String("D") || tipo == QLatin1String("I")) && otro > 0 &&
        fila(QStringLiteral("SELECT CI_EXPEDIENTE FROM VORN_INDUSTRIAS WHERE CI_EXPEDIENTE = ") +
             consulta::num(otro))
                .RecordCount() > 0;
    if (!pareja)
        throw ErrorPrograma(3021, kOrigen,
                            QStringLiteral("El expediente %1 no es una declaración enlazada con su solicitud de "
                                           "inscripción.")
                                .arg(consulta::num(expediente)));
    ClavesDeclaracion k;
    k.declaracion = tipo == QLatin1String("D") ? expediente : otro;
    k.solicitud = tipo == QLatin1String("D") ? otro : expediente;
    k.registroSolicitud = registroDe(k.solicitud);
    k.registroDeclaracion = registroDe(k.declaracion);
    return k;
}

QString NombreFicheroDeclaracion(double expediente) {
    const ClavesDeclaracion k = ObtenerClavesDeclaracion(expediente);
    // The name always comes from the request's rows, so both files of a pair yield the same name.
    const db::Recordset tipos = fila(QStringLiteral("SELECT C_TIPO_PROYECTO FROM VORN_SOLICITUDES_TIPO WHERE "
                                                    "CI_EXPEDIENTE = ") +
                                     consulta::num(k.solicitud));
    if (tipos.RecordCount() == 0)
        throw ErrorPrograma(3021, kOrigen,
                            QStringLiteral("La solicitud %1 no tiene tipo de proyecto: no se puede dar nombre al "
                                           "fichero.")
                                .arg(consulta::num(k.solicitud)));
    const db::Recordset i =
        fila(QStringLiteral("SELECT C_PROV_KEV, C_NUM_KEV, T_CIFNIF FROM VORN_INDUSTRIAS WHERE CI_EXPEDIENTE = ") +
             consulta::num(k.solicitud));
    // Project type 10, after trimming, names the file by tax identifier; any other type names it
    // by province and KEV number.
    if (tipos[0].str().trimmed() == QLatin1String("10"))
        return QStringLiteral("FID") + i[QStringLiteral("T_CIFNIF")].str() + QStringLiteral(".XML");
    return QStringLiteral("FSD") + RellenarCeros(i[QStringLiteral("C_PROV_KEV")].str(), 2) +
           RellenarCeros(i[QStringLiteral("C_NUM_KEV")].str(), 5) + QStringLiteral(".XML");
}

QString GenerarFicheroDeclaracion(double expediente, const QString& carpeta, const AvisoAvance& avance, EscrituraLote* lote) {
    // Everything runs inside ConMensajeGeneracion, so a missing file, a failed query or a writer
    // error reaches the caller as ErrorGeneracion with the user's message.
    return ConMensajeGeneracion(kOrigen, [&] {
        const ClavesDeclaracion k = ObtenerClavesDeclaracion(expediente);
        const QString ruta = RutaFicheroSalida(carpeta, NombreFicheroDeclaracion(expediente));
        const std::shared_ptr<db::Connection> cx = AbrirConexionFichero();
        cDataDeclaracion& d = *gDataDeclaracion;
        const double sol = k.solicitud, dec = k.declaracion;

        cXMLExport xml;
        xml.setOutputFile(ruta);
        xml.TagStart(QStringLiteral("ELEMENTO_PRINCIPAL"));
        // Writes one section and reports progress, so avance runs 17 times for the sections and
        // once more after saving.
        auto seccion = [&](const char* nombre, const db::Recordset& filas) {
            EscribirSeccion(xml, QString::fromLatin1(nombre), filas);
            if (avance) avance();
        };
        seccion("VORN_REGISTROS", d.ObtenerRegistrosXML(k.registroSolicitud, k.registroDeclaracion, *cx));
        seccion("VORN_SOLICITUDES", d.ObtenerSolicitudesXML(sol, dec, *cx));
        seccion("VORN_SOLICITUDES_TIPO", d.ObtenerSolicitudesTipoXML(sol, *cx));
        // Must stay before the VORN_INDUSTRIAS section, which reads the request's row holding the
        // copied remarks.
        CopiarObservaciones(k);
        seccion("VORN_INDUSTRIAS", d.ObtenerIndustriasXML(sol, dec, *cx));
        seccion("VORN_TITULARES", d.ObtenerTitularesXML(sol, dec, *cx));
        seccion("VORN_POTENCIAS", d.ObtenerPotenciasXML(sol, dec, *cx));
        seccion("VORN_CONSUMOS_ANUALES", d.ObtenerConsumosAnualesXML(sol, dec, *cx));
        seccion("VORN_INSTALACIONES_AGUA", d.ObtenerInstalacionesAguaXML(sol, dec, *cx));
        seccion("VORN_VERTIDOS_RESIDUALES", d.ObtenerVertidosXML(sol, dec, *cx));
        seccion("VORN_ACTIVIDADES_INDUSTRIA", d.ObtenerActividadesIndustriaXML(sol, dec, *cx));
        seccion("VORN_MATERIAS_PRODUCTOS", d.ObtenerMateriasProductosXML(sol, dec, *cx));
        seccion("VORN_DATOS_INSTALACIONES", d.ObtenerDatosInstalacionesXML(sol, dec, *cx));
        seccion("VORN_CAMARAS_SILO", d.ObtenerCamarasSiloXML(sol, dec, *cx));
        seccion("VORND_PROD_MARCA_ENV", d.ObtenerProductoMarcaEnvaseXML(sol, dec, *cx));
        seccion("VORNR_DECLARATIVAS_ANEXO", d.ObtenerDeclarativasXML(sol, *cx));
        seccion("VORN_DOCUMENTOS_SOLICITUD", d.ObtenerDocumentosSolicitudXML(sol, *cx));
        seccion("VORND_BALSAS_VERTIDOS", d.ObtenerBalsasVertidosXML(sol, dec, *cx));
        xml.TagEnd();
        xml.GuardarXML(lote);
        if (avance) avance();
        return ruta;
    });
}
