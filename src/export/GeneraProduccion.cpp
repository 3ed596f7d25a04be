/*
 * Builds the production declaration's submission XML. The name comes from the declaration and its
 * winery. Generation writes the summary sections straight from the data objects, rebuilds the work
 * table temp_3A_DETALLE on the same connection, and reads the Anexo III sheets and lines back from
 * it. So RehacerTemp3ADetalle must run before LeerHojas3A and LeerLineas3A. Sheet numbers and
 * provisional receipt numbers exist only in that table.
 */
#include "GeneraProduccion.h"

#include "cXMLExport.h"
#include "common/Funciones.h"
#include "data/wine/DaoVORND_DECL_EXIST_BODEGAS.h"
#include "data/wine/DaoVORND_DECL_PRODUCCION.h"
#include "data/wine/DaoVORND_DECL_PROD_3A_DETALLE.h"
#include "data/wine/DaoVORND_DECL_PROD_3B.h"
#include "data/wine/DaoVORNR_DECL_PROD_PRODUCTOS.h"

namespace {

const QString kOrigen = QStringLiteral("GenerarFicheroProduccion");
// Lines per Anexo III sheet; a product's twelfth line starts sheet 2.
constexpr int kLineasPorHoja = 11;

// A whole number from a text column goes in as a number; anything else stays as it stands, so a
// product code that is not a number is written like the engine holds it instead of failing.
Valor entero(const Valor& v) {
    if (v.isNullOrEmpty()) return Valor::nulo();
    if (!v.isText()) return v;
    const QString t = v.textRef().trimmed();
    if (t.isEmpty()) return Valor::nulo();
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok ? Valor::largo(n) : v;
}

} // namespace

QString NombreFicheroProduccion(int32_t declaracion) {
    const auto d = DaoVORND_DECL_PRODUCCION().Leer(declaracion);
    if (!d)
        throw ErrorPrograma(3021, kOrigen,
                            MensajeNoExiste(QStringLiteral("la declaración de producción"), declaracion));
    const auto b = DaoVORND_DECL_EXIST_BODEGAS().Leer(d->fld_ID_NIDPB);
    if (!b)
        throw ErrorPrograma(3021, kOrigen,
                            QStringLiteral("No existe la bodega %1 de la declaración: no se puede dar nombre al "
                                           "fichero.")
                                .arg(d->fld_ID_NIDPB));
    // Same pattern as the stock file with prefix EP: tax identifier T, province 28, KEV 12345 and
    // campaign 2023 give EPT_2812345_2023.XML.
    return QStringLiteral("EP") + d->fld_TX_CIFNIF + QLatin1Char('_') +
           RellenarCeros(QString::number(b->fld_CD_PROVINCIA), 2) +
           RellenarCeros(QString::number(b->fld_CD_NUMERO_KEV), 5) + QLatin1Char('_') +
           RellenarCeros(QString::number(d->fld_NU_CAMP), 4) + QStringLiteral(".XML");
}

void RehacerTemp3ADetalle(int32_t declaracion, db::Connection& cx) {
    db::Recordset lineas = DaoVORND_DECL_PROD_3A_DETALLE().LeerListaExportacionOracle(declaracion, cx);
    // These indexes may be negative here, but each column is also in kColumnas, so the check below
    // throws before any row is read.
    const int cProducto = lineas.fieldIndex(QStringLiteral("ID_TIPO_PRODUCCION"));
    const int cNif = lineas.fieldIndex(QStringLiteral("TX_CIFNIF"));
    const int cReferencia = lineas.fieldIndex(QStringLiteral("NU_REFERENCIA"));
    // Insert order of the work table; origen maps each position to the column's index in the
    // source lines, and the switch below picks columns by this position.
    static const char* const kColumnas[] = {
        "ID_TIPO_PRODUCCION", "ID_SECPRODUCCION", "NU_IMPRESO", "CD_DENOMIPROD",     "NU_CANTINTOS",
        "NU_CANROSADO",       "NU_CANBLANCO",     "NU_SUPERFICIE", "TX_NOMBRE",       "TX_CIFNIF",
        "NU_REFERENCIA",      "CD_PROVINCIA_PROV", "TX_CODIGO",  "NU_TIPO_ORIGEN",    "NU_SECUENCIAL"};
    std::vector<int> origen;
    for (const char* c : kColumnas) {
        const int i = lineas.fieldIndex(QString::fromLatin1(c));
        // A missing source column fails with 3265 before the work table is dropped.
        if (i < 0)
            throw ErrorPrograma(3265, kOrigen, QStringLiteral("Falta la columna %1 en las líneas del Anexo III.")
                                                   .arg(QString::fromLatin1(c)));
        origen.push_back(i);
    }

    // Dropping, re-creating and filling the table run inside one transaction, committed only after
    // the last batch.
    db::Transaction t(cx);
    if (cx.tableExists(QStringLiteral("temp_3A_DETALLE"))) cx.executeNative("DROP TABLE temp_3A_DETALLE");
    cx.executeNative(
        "CREATE TABLE temp_3A_DETALLE (ID_TIPO_PRODUCCION INTEGER, ID_SECPRODUCCION INTEGER, NU_IMPRESO INTEGER, "
        "CD_DENOMIPROD TEXT(200) COLLATE NOCASE, NU_CANTINTOS TEXT(100) COLLATE NOCASE, NU_CANROSADO TEXT(100) "
        "COLLATE NOCASE, NU_CANBLANCO TEXT(100) COLLATE NOCASE, NU_SUPERFICIE TEXT(100) COLLATE NOCASE, TX_NOMBRE "
        "TEXT(200) COLLATE NOCASE, TX_CIFNIF TEXT(10) COLLATE NOCASE, NU_REFERENCIA INTEGER, CD_PROVINCIA_PROV "
        "INTEGER, TX_CODIGO TEXT(10) COLLATE NOCASE, NU_TIPO_ORIGEN INTEGER, NU_SECUENCIAL INTEGER)");
    // Rows go in by batches of bound values, one statement for many rows.
    constexpr size_t kFilasPorLote = 64; // 960 values, under the engine's limit of 999
    // Holds up to 64 rows of 15 values; a row's values are always pushed together, so the size
    // stays a multiple of 15.
    std::vector<Valor> lote;
    lote.reserve(kFilasPorLote * std::size(kColumnas));
    auto volcar = [&] {
        if (lote.empty()) return;
        std::string sql =
            "INSERT INTO temp_3A_DETALLE (ID_TIPO_PRODUCCION, ID_SECPRODUCCION, NU_IMPRESO, CD_DENOMIPROD, "
            "NU_CANTINTOS, NU_CANROSADO, NU_CANBLANCO, NU_SUPERFICIE, TX_NOMBRE, TX_CIFNIF, NU_REFERENCIA, "
            "CD_PROVINCIA_PROV, TX_CODIGO, NU_TIPO_ORIGEN, NU_SECUENCIAL) VALUES ";
        // One placeholder group per buffered row: 960 values make 64 groups, and a final 150 would
        // make 10.
        for (size_t f = 0; f < lote.size() / std::size(kColumnas); ++f)
            sql += f == 0 ? "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)" : ",(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
        cx.executeNative(sql, lote);
        lote.clear();
    };

    // Lines come ordered by product, supplier, designation and sequence.
    QString productoAnterior, nifAnterior;
    bool primera = true;
    int posicion = 1, hoja = 1, provisional = 0;
    for (lineas.MoveFirst(); !lineas.isEOF(); lineas.MoveNext()) {
        const QString producto = lineas[cProducto].str();
        const QString nif = lineas[cNif].str();
        // A new product restarts position, sheet and provisional numbering; a new supplier within
        // the product restarts only the provisional numbers, so sheets run on across suppliers.
        if (primera || producto != productoAnterior) {
            posicion = 1;
            hoja = 1;
            provisional = 0;
        } else if (nif != nifAnterior) {
            provisional = 0;
        }
        primera = false;
        // Checked before the line is placed: the 12th line of a product finds position 12 and
        // moves to sheet 2, position 1, and the 23rd moves to sheet 3.
        if (posicion > kLineasPorHoja) {
            ++hoja;
            posicion = 1;
        }
        const Valor& recibo = lineas[cReferencia];
        // A present, nonzero receipt is kept; otherwise the supplier's next negative number is
        // used, so three lines of one supplier without receipt get -1, -2 and -3, and a receipt of
        // 0 counts as none.
        const int32_t referencia =
            !recibo.isNullOrEmpty() && recibo.toDouble() != 0 ? recibo.toInt32() : --provisional;

        for (size_t i = 0; i < std::size(kColumnas); ++i) {
            const Valor& v = lineas[origen[i]];
            switch (i) {
            case 0:  // ID_TIPO_PRODUCCION
            case 11: // CD_PROVINCIA_PROV
                lote.push_back(entero(v));
                break;
            // NU_IMPRESO and NU_REFERENCIA take the computed sheet and receipt instead of the
            // source values.
            case 2: lote.push_back(Valor::largo(hoja)); break;
            case 10: lote.push_back(Valor::largo(referencia)); break;
            case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 12:
                // Text columns hold the default text of the value, empty for none.
                lote.push_back(Valor(v.str()));
                break;
            // ID_SECPRODUCCION, NU_TIPO_ORIGEN and NU_SECUENCIAL go in as they are, with an empty
            // value stored as null.
            default: lote.push_back(v.isEmpty() ? Valor::nulo() : v);
            }
        }
        // A full batch of 64 rows is flushed at once. The call after the loop flushes the rest and
        // does nothing when no lines were read, leaving the table empty.
        if (lote.size() == kFilasPorLote * std::size(kColumnas)) volcar();
        ++posicion;
        productoAnterior = producto;
        nifAnterior = nif;
    }
    volcar();
    t.commit();
}

// One row per product and sheet of the declaration, with the declaration's signing date from
// VORND_DECL_PRODUCCION, ordered by product and sheet.
db::Recordset LeerHojas3A(int32_t declaracion, db::Connection& cx) {
    // The date goes to the writer as a date.
    return cx.query(
        QStringLiteral("SELECT temp_3A_DETALLE.ID_TIPO_PRODUCCION AS ID_TIPO_PRODUCCION, "
                       "temp_3A_DETALLE.ID_SECPRODUCCION AS ID_SECPRODUCCION, temp_3A_DETALLE.NU_IMPRESO AS "
                       "NU_IMPRESO, VORND_DECL_PRODUCCION.FH_FIRMA AS FH_FIRMA FROM temp_3A_DETALLE INNER "
                       "JOIN VORND_DECL_PRODUCCION ON temp_3A_DETALLE.ID_SECPRODUCCION = "
                       "VORND_DECL_PRODUCCION.ID_SECPRODUCCION WHERE temp_3A_DETALLE.ID_SECPRODUCCION = ") +
        QString::number(declaracion) +
        QStringLiteral(" GROUP BY temp_3A_DETALLE.ID_TIPO_PRODUCCION, temp_3A_DETALLE.ID_SECPRODUCCION, "
                       "temp_3A_DETALLE.NU_IMPRESO, VORND_DECL_PRODUCCION.FH_FIRMA ORDER BY "
                       "temp_3A_DETALLE.ID_TIPO_PRODUCCION, temp_3A_DETALLE.NU_IMPRESO"));
}

db::Recordset LeerLineas3A(int32_t declaracion, db::Connection& cx) {
    // Every line of the declaration, ordered by product, sheet, supplier, designation and then
    // NU_SECUENCIAL, which sets the order but is not written.
    return cx.query(
        QStringLiteral("SELECT ID_TIPO_PRODUCCION, ID_SECPRODUCCION, NU_IMPRESO, CD_DENOMIPROD, "
                       "NU_CANTINTOS, NU_CANROSADO, NU_CANBLANCO, NU_SUPERFICIE, TX_NOMBRE, TX_CIFNIF, "
                       "NU_REFERENCIA, CD_PROVINCIA_PROV, TX_CODIGO, NU_TIPO_ORIGEN FROM temp_3A_DETALLE "
                       "WHERE ID_SECPRODUCCION = ") +
        QString::number(declaracion) +
        QStringLiteral(" ORDER BY ID_TIPO_PRODUCCION, ID_SECPRODUCCION, NU_IMPRESO, TX_CIFNIF, "
                       "CD_DENOMIPROD, NU_SECUENCIAL"));
}

QString GenerarFicheroProduccion(int32_t declaracion, const QString& carpeta, const AvisoAvance& avance) {
    return ConMensajeGeneracion(kOrigen, [&] {
        // The name is built first and throws when the declaration is missing, so the read below
        // finds the row.
        const QString ruta = RutaFicheroSalida(carpeta, NombreFicheroProduccion(declaracion));
        const int32_t campana = DaoVORND_DECL_PRODUCCION().Leer(declaracion)->fld_NU_CAMP;
        const std::shared_ptr<db::Connection> cx = AbrirConexionFichero();

        cXMLExport xml;
        xml.setOutputFile(ruta);
        xml.TagStart(QStringLiteral("ELEMENTO_PRINCIPAL"));
        // avance runs once for each of the eight sections and once after saving.
        auto seccion = [&](const char* nombre, const db::Recordset& filas) {
            EscribirSeccion(xml, QString::fromLatin1(nombre), filas);
            if (avance) avance();
        };
        DaoVORND_DECL_PRODUCCION produccion;
        seccion("VORND_DECL_PRODUCCION", produccion.LeerListaExportacion(declaracion, campana, *cx));
        seccion("VORND_DECL_PROD_PRODUCTORES", produccion.LeerListaProductoresExportacion(declaracion, *cx));
        seccion("VORND_DECL_PROD_CUADRO_C",
                DaoVORND_DECL_PROD_3A_DETALLE().LeerListaResumen3AExportacionOracle(declaracion, campana, *cx));
        seccion("VORND_DECL_PROD_CUADRO_E",
                DaoVORNR_DECL_PROD_PRODUCTOS().LeerListaExportacionOracle(declaracion, *cx));
        // Must run before the two 3A sections, which read the rebuilt table through the same
        // connection.
        RehacerTemp3ADetalle(declaracion, *cx);
        seccion("VORND_DECL_PROD_3A", LeerHojas3A(declaracion, *cx));
        seccion("VORND_DECL_PROD_3A_CUADRO_B", LeerLineas3A(declaracion, *cx));
        seccion("VORND_DECL_PROD_3B", DaoVORND_DECL_PROD_3B().LeerListaExportacionOracle(declaracion, *cx));
        seccion("VORND_DECL_PROD_PROVEEDORES", produccion.LeerListaProveedoresExportacion(declaracion, *cx));
        xml.TagEnd();
        xml.GuardarXML();
        if (avance) avance();
        return ruta;
    });
}
