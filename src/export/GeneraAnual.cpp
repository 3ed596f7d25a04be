/*
 * Builds the annual declaration's submission XML file. NombreFicheroAnual checks that the
 * declaration exists and builds the name from the industry's KEV numbers and year.
 * GenerarFicheroAnual runs inside ConMensajeGeneracion and queries through its own file
 * connection. It writes four sections in a fixed order under ELEMENTO_PRINCIPAL and saves through
 * cXMLExport, optionally into an EscrituraLote batch. avance, when set, is called after each
 * section and once more after saving.
 */
#include "GeneraAnual.h"

#include "cXMLExport.h"
#include "common/Funciones.h"
#include "data/cClaseDatosDAO.h"
#include "data/cDataAnual.h"
#include "data/cDataComun.h"
#include "data/ConsultaSQL.h"

namespace {
const QString kOrigen = QStringLiteral("GenerarFicheroAnual");
}

QString PreguntaAnualSinProductos() {
    return QStringLiteral("La declaración anual no tiene ningún producto en producción anual. ¿Desea generar el "
                          "fichero sin ningún producto?");
}

QString NombreFicheroAnual(int32_t expediente) {
    // expediente 0 is refused before any query, with the same error 3021 as a declaration that has
    // no rows.
    if (expediente == 0 || gDataAnual->ObtenerAnual(expediente).RecordCount() == 0)
        throw ErrorPrograma(3021, kOrigen, MensajeNoExiste(QStringLiteral("la declaración anual"), expediente));
    db::Recordset i = gDatos->LeerLista(QStringLiteral("SELECT C_PROV_KEV, C_NUM_KEV, T_EJERCICIO FROM "
                                                       "VORN_INDUSTRIAS WHERE CI_EXPEDIENTE = ") +
                                        consulta::num(expediente));
    // Only the first VORN_INDUSTRIAS row of the declaration is used.
    i.MoveFirst();
    // Each part is trimmed and padded with zeros to its length. For example, province "8", number
    // "123" and year "2023" give DA0800123_2023.XML.
    auto parte = [&](const char* campo, int largo) {
        return RellenarCeros(i[QString::fromLatin1(campo)].str().trimmed(), largo);
    };
    return QStringLiteral("DA") + parte("C_PROV_KEV", 2) + parte("C_NUM_KEV", 5) + QLatin1Char('_') +
           parte("T_EJERCICIO", 4) + QStringLiteral(".XML");
}

bool AnualTieneProductos(int32_t expediente) {
    // Any row in the declaration's packed-product list counts as having products.
    return gDataComun->ObtenerProductoEnvDescripProd(expediente, false).RecordCount() > 0;
}

QString GenerarFicheroAnual(int32_t expediente, const QString& carpeta, const AvisoAvance& avance, EscrituraLote* lote) {
    return ConMensajeGeneracion(kOrigen, [&] {
        const QString ruta = RutaFicheroSalida(carpeta, NombreFicheroAnual(expediente));
        const std::shared_ptr<db::Connection> cx = AbrirConexionFichero();
        cDataAnual& a = *gDataAnual;

        cXMLExport xml;
        xml.setOutputFile(ruta);
        xml.TagStart(QStringLiteral("ELEMENTO_PRINCIPAL"));
        auto seccion = [&](const char* nombre, const db::Recordset& filas) {
            EscribirSeccion(xml, QString::fromLatin1(nombre), filas);
            if (avance) avance();
        };
        db::Recordset cabecera = a.ObtenerCabeceraXML(expediente, *cx);
        seccion("CABECERA", cabecera);
        seccion("VORN_INDUSTRIAS", a.ObtenerNotificacionXML(expediente, *cx));
        // The year of the header's first row dates the materials and the packed products.
        cabecera.MoveFirst();
        const int16_t agno = cabecera[QStringLiteral("N_AGNO")].toInt16();
        seccion("VORN_DECLARACION_ANUAL", a.ObtenerConsumoAnualXML(expediente, agno, *cx));
        seccion("VORND_DECLARACION_ANUAL_ENV", a.ObtenerProdMarcaEnvXML(expediente, agno, *cx));
        xml.TagEnd();
        // lote may be null, which is the default; it is handed to GuardarXML as given, and the
        // path is returned either way.
        xml.GuardarXML(lote);
        if (avance) avance();
        return ruta;
    });
}
