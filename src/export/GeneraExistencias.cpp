/*
 * Builds the stock declaration's submission XML: the name comes from the declaration and its
 * winery, and the document holds the declaration, its owners and its products, read through one
 * connection, with progress reported after each of the three sections and once after saving.
 */
#include "GeneraExistencias.h"

#include "cXMLExport.h"
#include "common/Funciones.h"
#include "data/wine/DaoVORND_DECL_EXISTENCIAS.h"
#include "data/wine/DaoVORND_DECL_EXIST_BODEGAS.h"
#include "data/wine/DaoVORNR_DECL_EXIST_PRODUCTOS.h"

namespace {
const QString kOrigen = QStringLiteral("GenerarFicheroExistencias");
}

// Fails before any file is touched when the declaration, or the winery it points at through
// fld_ID_NIDPB, is missing.
QString NombreFicheroExistencias(int32_t declaracion) {
    const auto d = DaoVORND_DECL_EXISTENCIAS().Leer(declaracion);
    if (!d)
        throw ErrorPrograma(3021, kOrigen,
                            MensajeNoExiste(QStringLiteral("la declaración de existencias"), declaracion));
    const auto b = DaoVORND_DECL_EXIST_BODEGAS().Leer(d->fld_ID_NIDPB);
    if (!b)
        throw ErrorPrograma(3021, kOrigen,
                            QStringLiteral("No existe la bodega %1 de la declaración: no se puede dar nombre al "
                                           "fichero.")
                                .arg(d->fld_ID_NIDPB));
    // With province 28, KEV number 12345 and campaign 2023, a tax identifier T gives
    // EBT_2812345_2023.XML.
    return QStringLiteral("EB") + d->fld_TX_CIFNIF + QLatin1Char('_') +
           RellenarCeros(QString::number(b->fld_CD_PROVINCIA), 2) +
           RellenarCeros(QString::number(b->fld_CD_NUMERO_KEV), 5) + QLatin1Char('_') +
           RellenarCeros(QString::number(d->fld_NU_CAMP), 4) + QStringLiteral(".XML");
}

QString GenerarFicheroExistencias(int32_t declaracion, const QString& carpeta, const AvisoAvance& avance) {
    return ConMensajeGeneracion(kOrigen, [&] {
        // The name is built first, so a missing declaration or winery fails before the connection
        // is opened.
        const QString ruta = RutaFicheroSalida(carpeta, NombreFicheroExistencias(declaracion));
        const std::shared_ptr<db::Connection> cx = AbrirConexionFichero();

        cXMLExport xml;
        xml.setOutputFile(ruta);
        xml.TagStart(QStringLiteral("ELEMENTO_PRINCIPAL"));
        auto seccion = [&](const char* nombre, const db::Recordset& filas) {
            EscribirSeccion(xml, QString::fromLatin1(nombre), filas);
            if (avance) avance();
        };
        DaoVORND_DECL_EXISTENCIAS existencias;
        seccion("VORND_DECL_EXISTENCIAS", existencias.LeerListaExportacion(declaracion, *cx));
        seccion("VORND_DECL_EXIST_PROPIETARIOS", existencias.LeerListaPropietarioExportacion(declaracion, *cx));
        seccion("VORNR_DECL_EXIST_PRODUCTOS",
                DaoVORNR_DECL_EXIST_PRODUCTOS().LeerListaExportacion(declaracion, *cx));
        xml.TagEnd();
        xml.GuardarXML();
        if (avance) avance();
        return ruta;
    });
}
