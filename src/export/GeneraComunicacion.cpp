/*
 * Builds a communication's submission XML file in the same pattern as the annual one. The file
 * name is "CO" followed by the industry's tax number. GenerarFicheroComunicacion writes three
 * sections under ELEMENTO_PRINCIPAL on its own file connection, calling avance after each section
 * and again after saving.
 */
#include "GeneraComunicacion.h"

#include "cXMLExport.h"
#include "data/cDataComunicaciones.h"

namespace {
const QString kOrigen = QStringLiteral("GenerarFicheroComunicacion");
}

QString NombreFicheroComunicacion(int32_t comunicacion) {
    // Communication 0 is never looked up; the empty Recordset then fails the count check just like
    // a missing communication.
    db::Recordset r =
        comunicacion != 0 ? gDataComunicaciones->ObtenerComunicacion(false, comunicacion) : db::Recordset();
    if (r.RecordCount() == 0)
        throw ErrorPrograma(3021, kOrigen, MensajeNoExiste(QStringLiteral("la comunicación"), comunicacion));
    r.MoveFirst();
    // The tax number names the file: without it the file would be "CO.XML", nobody's.
    const Valor nif = r[QStringLiteral("TX_CIFNIF")];
    // Null, empty and whitespace-only numbers are all refused, but the name below uses the stored
    // value untrimmed.
    if (nif.isNullOrEmpty() || nif.str().trimmed().isEmpty())
        throw ErrorPrograma(3021, kOrigen,
                            QStringLiteral("La comunicación %1 no tiene N.I.F./C.I.F. de la Industria. Complételo y "
                                           "guarde la comunicación antes de generar su fichero.")
                                .arg(comunicacion));
    return QStringLiteral("CO") + nif.str() + QStringLiteral(".XML");
}

QString GenerarFicheroComunicacion(int32_t comunicacion, const QString& carpeta, const AvisoAvance& avance, EscrituraLote* lote) {
    return ConMensajeGeneracion(kOrigen, [&] {
        const QString ruta = RutaFicheroSalida(carpeta, NombreFicheroComunicacion(comunicacion));
        const std::shared_ptr<db::Connection> cx = AbrirConexionFichero();
        cDataComunicaciones& c = *gDataComunicaciones;

        cXMLExport xml;
        xml.setOutputFile(ruta);
        xml.TagStart(QStringLiteral("ELEMENTO_PRINCIPAL"));
        auto seccion = [&](const char* nombre, const db::Recordset& filas) {
            EscribirSeccion(xml, QString::fromLatin1(nombre), filas);
            if (avance) avance();
        };
        seccion("VORND_COMUNICACIONES", c.ObtenerComunicacionXML(comunicacion, *cx));
        seccion("VORND_MAT_PROD_COMUNICADO", c.ObtenerMateriasProductosComXML(comunicacion, *cx));
        seccion("VORNR_DECLARATIVAS_ANEXO", c.ObtenerDeclarativasComXML(comunicacion, *cx));
        xml.TagEnd();
        // lote may be null, which is the default; it is handed to GuardarXML as given, and the
        // path is returned either way.
        xml.GuardarXML(lote);
        if (avance) avance();
        return ruta;
    });
}
