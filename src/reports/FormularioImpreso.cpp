/*
 * Builds the shared pieces of the register's printed forms and turns stored values into their
 * printed text. Readers such as Texto, Numero and Entero feed the formatters (CodigoPostal,
 * Importe, Miles, FechaCorta), and the Rellenar functions use them to fill named items that the
 * layout functions created earlier on a section. A layout function and its Rellenar partner must
 * agree on item names, so the layout has to run before the fill looks those names up with
 * report::item. The emblems and the draft watermark are built once and then shared by every later
 * call.
 */
#include "reports/FormularioImpreso.h"

#include "common/Funciones.h"
#include "data/cDataComun.h"
#include "platform/db/Conversion.h"
#include "platform/db/ErrorPrograma.h"
#include "platform/report/VectorArt.h"

#include <QLocale>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>

namespace impreso {

using report::Item;
using report::Section;

QString Texto(const Valor& v) {
    return v.isNullOrEmpty() ? QString() : v.str().trimmed();
}

QString Mayus(const Valor& v) {
    return Texto(v).toUpper();
}

double Numero(const Valor& v) {
    if (v.isNullOrEmpty())
        return 0;
    // A number or Yes/No value is converted directly. Only a text value goes through parseNumber,
    // which falls back to 0 when it cannot be read.
    if (v.isNumber() || v.tipo() == Valor::Tipo::Boolean)
        return v.toDouble(); // a Yes/No column reads as the classic -1 or 0

    double n = 0;
    return parseNumber(v.str().trimmed(), n) ? n : 0;
}

QString X(bool marcado) {
    return marcado ? QStringLiteral("X") : QString();
}

QString Entero(const Valor& v) {
    if (v.isNullOrEmpty() || Texto(v).isEmpty())
        return {};
    // Printing with 'f' and zero decimals rounds rather than truncates: 4001.6 gives "4002". The
    // empty check on Texto also catches a value made only of spaces.
    return QString::number(Numero(v), 'f', 0);
}

QString CodigoPostal(const Valor& v) {
    const QString n = Entero(v);
    // An empty result from Entero stays empty instead of being padded to zeros.
    return n.isEmpty() ? n : RellenarCeros(n, 5);
}

QString FechaCorta(const Valor& v) {
    if (v.isNullOrEmpty())
        return {};
    // Any ErrorPrograma from the date conversion is caught, so an unreadable date prints as an
    // empty box instead of stopping the form.
    try {
        return v.toDate().date().toString(QStringLiteral("dd/MM/yyyy"));
    } catch (const ErrorPrograma&) {
        return {};
    }
}

QString NombreMes(const QString& fecha) {
    QDateTime d;
    if (!parseDate(fecha, d))
        return {};
    // Always uses the Spanish month name, whatever the machine's locale is. For example, month 3
    // of "05/03/2024" gives March's Spanish name.
    return QLocale(QLocale::Spanish, QLocale::Spain).monthName(d.date().month());
}

QString Importe(const Valor& v) {
    const QString t = Texto(v);
    if (t.isEmpty()) return t;
    // At least two decimals, and every stored decimal kept, as the amount routine writes them.
    const qsizetype separador = std::max(t.lastIndexOf(QLatin1Char(',')), t.lastIndexOf(QLatin1Char('.')));
    const int decimales = separador < 0 ? 0 : static_cast<int>(t.size() - separador - 1);
    return db::displayNumber(Numero(v), std::max(2, decimales));
}

QString Miles(const Valor& v) {
    const QString n = Entero(v);
    return n.isEmpty() ? n : db::displayNumber(Numero(v), 0);
}

int32_t NumeroEntrada(const QString& texto) {
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    // Only 1 to 2147483647 are accepted. "0", "-5", "3000000000" and "12a" all give 0.
    return ok && n > 0 && n <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(n) : 0;
}

QString NombreProvincia(double codigo) {
    if (codigo <= 0)
        return {};
    // The code is truncated to int, and an empty recordset gives "".
    db::Recordset r = gDataComun->ObtenerProvincia(static_cast<int>(codigo), {}, {});
    return r.RecordCount() ? Texto(r["Provincia"]) : QString();
}

QString NombreMunicipio(double provincia, double municipio) {
    if (provincia <= 0 || municipio <= 0)
        return {};
    db::Recordset r = gDataComun->ObtenerMunicipios(static_cast<int>(provincia), static_cast<int>(municipio), {});
    return r.RecordCount() ? Texto(r["Municipio"]) : QString();
}

std::shared_ptr<report::FunctionRowSource> Filas(const db::Recordset& rs) {
    QStringList nombres;
    for (int i = 0; i < rs.fieldCount(); ++i)
        nombres << rs.field(i).name;
    // Field names and the row count are read once, when the source is created. The lambda captures
    // rs by value and prints each cell through Texto.
    return std::make_shared<report::FunctionRowSource>(
        nombres, rs.RecordCount(), [rs](int f, int c) { return QVariant(Texto(rs.at(f, c))); });
}

std::shared_ptr<report::FunctionRowSource> FilasDeTexto(const QStringList& campos, std::vector<QStringList> filas) {
    // The rows are moved into one shared vector, so every copy of the lambda reads the same data.
    // QStringList::value gives "" for a column past the end of a short row.
    auto datos = std::make_shared<std::vector<QStringList>>(std::move(filas));
    return std::make_shared<report::FunctionRowSource>(campos, int(datos->size()), [datos](int f, int c) {
        return QVariant((*datos)[std::size_t(f)].value(c));
    });
}

void AvisarError(const std::exception& e, ui::Icon icono) {
    // An ErrorPrograma shows its own descripcion. Any other exception shows what(), read as UTF-8.
    const auto* propio = dynamic_cast<const ErrorPrograma*>(&e);
    const QString descripcion = propio ? propio->descripcion : QString::fromUtf8(e.what());
    ui::interaction().message(QStringLiteral("Error: ") + descripcion, QStringLiteral("Tesmora"), icono);
}

void ProtegerSubinforme(report::Report& subinforme) {
    subinforme.onError([](const std::exception& e) { AvisarError(e, ui::Icon::Critical); });
}

void PasoInforme(const std::function<void()>& paso) {
    try {
        // Only std::exception is caught here. Anything else thrown propagates to the caller.
        paso();
    } catch (const std::exception& e) {
        AvisarError(e, ui::Icon::Information);
    }
}

QString NombreConsejeria() {
    return QStringLiteral("CONSEJERÍA DE AGRICULTURA Y ALIMENTACIÓN");
}

namespace {

report::VectorArtPtr dibujo(const char* recurso) {
    QString error;
    report::VectorArtPtr p = report::vectorArtFromSvgFile(QString::fromLatin1(recurso), &error);
    // A null result means the SVG resource could not be loaded. It becomes an ErrorPrograma
    // carrying the loader's error text.
    if (!p)
        throw ErrorPrograma(0, QStringLiteral("FormularioImpreso"),
                            QStringLiteral("No se puede cargar la imagen de la cabecera: ") + error);
    return p;
}

} // namespace

report::VectorArtPtr EscudoRegion() {
    // A function-local static is built on the first call. If dibujo throws, the language retries
    // the initialisation on the next call.
    static const report::VectorArtPtr escudo = dibujo(":/informes/escudo_valdorien.svg");
    return escudo;
}

report::VectorArtPtr EmblemaConsejeria() {
    static const report::VectorArtPtr emblema = dibujo(":/informes/consejeria_valdorien.svg");
    return emblema;
}

report::VectorArtPtr MarcaBorrador() {
    static const report::VectorArtPtr marca = [] {
        QFont letra(QStringLiteral("DejaVu Sans"));
        letra.setBold(true);
        letra.setPixelSize(100);
        QPainterPath texto;
        // addText places the baseline at y = 0, so the glyphs lie at negative y. Rotating by -90
        // degrees makes the word read upwards. The frame is taken from the rotated path's bounding
        // box, so it covers those coordinates.
        texto.addText(0, 0, letra, QStringLiteral("BORRADOR"));
        const QPainterPath vertical = QTransform().rotate(-90).map(texto);
        auto art = std::make_shared<report::VectorArt>();
        art->frame = vertical.boundingRect();
        art->parts.push_back({vertical, QBrush(QColor(215, 215, 215)), QPen(Qt::NoPen)});
        return art;
    }();
    return marca;
}

void DibujarCabecera(Section& s, const Cabecera& c) {
    const QString& k = c.sufijo;
    // The suffix keeps item names distinct when a report repeats the heading. The department lines
    // are unnamed labels, so they cannot be looked up later.
    s.addImage("imgEscudo" + k, {0, 0, 12, 14}).setVectorArt(EscudoRegion());
    s.addLabel({}, {13, 1, 80, 4}, NombreConsejeria()).setFontSize(6.5).setBold(true);
    s.addLabel({}, {13, 5, 80, 4}, QStringLiteral("Dirección General de Industrias Agroalimentarias")).setFontSize(6);
    s.addLabel({}, {13, 9, 80, 4}, QStringLiteral("JUNTA DE VALDORIEN")).setFontSize(6);
    s.addImage("imgConsejeria" + k, {176, 0, 14, 14}).setVectorArt(EmblemaConsejeria());
    s.addLabel("lblAnexo" + k, {130, 0, 44, 5}, c.anexo).setBold(true).setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // lblAnverso and lblCodigo exist only when their text is non-empty.
    if (!c.cara.isEmpty())
        s.addLabel("lblAnverso" + k, {130, 5, 44, 4}, c.cara).setFontSize(7).setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    s.addLabel("lblTitulo" + k, {40, 9.5, 110, 6}, QStringLiteral("TESMORA DE VALDORIEN"))
        .setBold(true).setFontSize(12).setAlignment(Qt::AlignCenter);
    if (!c.codigo.isEmpty())
        s.addLabel("lblCodigo" + k, {150, 16, 40, 5}, c.codigo).setFontSize(7).setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The rule sits at y = 23, inside the 24 mm kAltoCabecera.
    s.addLine({}, {0, 23}, {190, 23}).setLineWidth(0.4);
}

std::function<void(const QString&, const QString&)> CabeceraContinuacion(report::Report& r, const QString& codigo) {
    Section& cab = r.pageHeader();
    cab.setHeight(8);
    cab.addLabel("lblCabCodigo", {0, 0, 40, 4}, codigo).setFontSize(6.5);
    cab.addField("fldCabSolicitante", {40, 0, 110, 5.5}).setFontSize(6.5).setFit(report::TextFit::Fit)
        .setAlignment(Qt::AlignCenter).setCaption(QStringLiteral("Solicitante (cabecera de la hoja)"));
    cab.addField("fldCabHoja", {150, 0, 40, 4}).setFontSize(6.5).setPageNumberFormat(QStringLiteral("Hoja %1 de %2"))
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cab.addLine({}, {0, 6}, {190, 6}).setLineWidth(0.2);
    // The header is laid out on every page, but it is shown only from the second page onward.
    cab.onFormat([](report::FormatContext& ctx) { ctx.section().setVisible(ctx.pageNumber() > 1); });
    // The returned function captures r by reference, so it may only be called while the report
    // still exists. With an empty NIF it prints the bare name; otherwise it prints "nombre (nif)".
    return [&r](const QString& nombre, const QString& nif) {
        r.item(QStringLiteral("fldCabSolicitante"))
            .setText(nif.isEmpty() ? nombre : nombre + QStringLiteral(" (") + nif + QStringLiteral(")"));
    };
}

Item& Casilla(Section& s, const QString& nombre, double x, double y, double w, const QString& titulo, double alto) {
    // The caption occupies the top 3.5 mm and the box starts below it. With the default 5 mm box,
    // the pair is 8.5 mm tall.
    s.addLabel({}, {x + 0.4, y, w - 0.4, 3.5}, titulo).setFontSize(5.5).setFit(report::TextFit::Shrink);
    return s.addField(nombre, {x, y + 3.5, w, alto})
        .setFontSize(8.5)
        .setBorders(Qt::BottomEdge | Qt::LeftEdge)
        .setPadding(0.8)
        .setFit(report::TextFit::Fit)
        .setCanGrow(true) // a long name or street takes more lines rather than being cut
        .setCaption(titulo);
}

void FilaCasillas(Section& s, double y, std::initializer_list<Celda> celdas, double x) {
    for (const Celda& c : celdas) {
        Casilla(s, QString::fromLatin1(c.nombre), x, y, c.ancho, c.titulo);
        // Each cell starts where the previous one ends. FilaLocalidad's widths 70+50+20+25+25 add
        // up to the full 190 mm.
        x += c.ancho;
    }
}

Item& Marca(Section& s, const QString& nombre, double x, double y, const QString& titulo, double ancho) {
    Item& caja = s.addField(nombre, {x, y, 4, 4})
                     .setBorders(Qt::LeftEdge | Qt::RightEdge | Qt::TopEdge | Qt::BottomEdge)
                     .setAlignment(Qt::AlignCenter)
                     .setFontSize(8)
                     .setBold(true);
    if (!titulo.isEmpty())
        s.addLabel({}, {x + 5, y, ancho, 4}, titulo).setFontSize(7.5).setFit(report::TextFit::Shrink);
    return caja;
}

void Titulo(Section& s, double y, const QString& numero, const QString& texto, double ancho) {
    // A non-empty number is joined to the text as "2.  DATOS".
    s.addLabel({}, {0, y, ancho, 5.5}, numero.isEmpty() ? texto : numero + QStringLiteral(".  ") + texto)
        .setBold(true)
        .setFontSize(8.5)
        .setFill(QColor(225, 225, 225))
        .setPadding(0.8)
        .setFit(report::TextFit::Shrink);
}

void GrupoDireccion(Section& s, const QString& p, double y, double x, double ancho) {
    // Proportions of the classic form: street type, street, number group, stair, floor, door.
    const double f = ancho / 190.0;
    Casilla(s, p + "TipoVia", x, y, 25 * f, QStringLiteral("TIPO DE VÍA"));
    Casilla(s, p + "Domicilio", x + 25 * f, y, 85 * f, QStringLiteral("DOMICILIO"));
    Casilla(s, p + "Numero", x + 110 * f, y, 35 * f, QStringLiteral("Nº."));
    Casilla(s, p + "Esc", x + 145 * f, y, 15 * f, QStringLiteral("Esc."));
    Casilla(s, p + "Piso", x + 160 * f, y, 15 * f, QStringLiteral("Piso"));
    Casilla(s, p + "Puerta", x + 175 * f, y, 15 * f, QStringLiteral("Puerta"));
}

void FilaLocalidad(Section& s, double y) {
    FilaCasillas(s, y, {
        {"fldLocalidad", QStringLiteral("LOCALIDAD"), 70},
        {"fldProvincia", QStringLiteral("PROVINCIA"), 50},
        {"fldCP", QStringLiteral("C. POSTAL"), 20},
        {"fldTelefono", QStringLiteral("TELÉFONO"), 25},
        {"fldFax", QStringLiteral("FAX"), 25},
    });
}

double BloqueDomicilio(Section& s, double y, const QString& titulo, const QString& prefijo) {
    s.addLabel({}, {0, y, 190, 4}, titulo).setFontSize(6.5).setBold(true);
    GrupoDireccion(s, prefijo, y + 4);
    // The 4 mm heading plus the 8.5 mm row leave y + 12.5. Returning y + 13.5 adds a 1 mm gap
    // below.
    return y + 13.5;
}

double BloqueNotificacion(Section& s, double y) {
    y = BloqueDomicilio(s, y, QStringLiteral("DOMICILIO A EFECTOS DE NOTIFICACIÓN"), QStringLiteral("fldNot"));
    // These widths also add up to 190 (50+38+18+22+22+40). The return value adds the 8.5 mm row
    // plus 1 mm.
    FilaCasillas(s, y, {
        {"fldLocalidadNot", QStringLiteral("LOCALIDAD"), 50},
        {"fldProvinciaNot", QStringLiteral("PROVINCIA"), 38},
        {"fldCPNot", QStringLiteral("C. POSTAL"), 18},
        {"fldTelefonoNot", QStringLiteral("TELÉFONO"), 22},
        {"fldFaxNot", QStringLiteral("FAX"), 22},
        {"fldEmailNot", QStringLiteral("CORREO ELECTRÓNICO"), 40},
    });
    return y + 9.5;
}

void RellenarDireccion(report::Report& r, const db::Recordset& f, const QString& suf, const QString& prefijo,
                       bool mayusculas) {
    // Column names are the base name plus the suffix, for example "TX_NUMER" + "_NOT".
    auto c = [&](const QString& col) { return Texto(f[col + suf]); };
    auto set = [&](const QString& campo, const QString& t) {
        r.item(prefijo + campo).setText(mayusculas ? t.toUpper() : t);
    };
    set("TipoVia", DescripcionDominioTexto(QStringLiteral("LOVA_TIPO_VIA"), c("TX_TVIA")));
    QString via = c("TX_NVIAC");
    if (!c("TX_KMT").isEmpty())
        via += QStringLiteral(" Km. ") + c("TX_KMT");
    set("Domicilio", via);
    // Each optional part is appended only when present. A number "12", complement "B" and block
    // "3" give "12 B Blq. 3".
    QString n = c("TX_NUMER");
    if (!c("TX_CNUMER").isEmpty())
        n += QStringLiteral(" ") + c("TX_CNUMER");
    if (!c("TX_BLOQ").isEmpty())
        n += QStringLiteral(" Blq. ") + c("TX_BLOQ");
    if (!c("TX_PORT").isEmpty())
        n += QStringLiteral(" Port. ") + c("TX_PORT");
    set("Numero", n);
    set("Esc", c("TX_ESCA"));
    set("Piso", c("TX_PLAN"));
    set("Puerta", c("TX_PUER"));
}

QString LugarFecha(const QString& ciudad, const QString& dia, const QString& fecha, const QString& agno) {
    // dia and agno are printed exactly as given. An unreadable fecha leaves the month empty.
    return QStringLiteral("En ") + ciudad + QStringLiteral(" a ") + dia + QStringLiteral(" de ") + NombreMes(fecha) +
           QStringLiteral(" de ") + agno;
}

void BloqueFirma(Section& s, double y, const QString& cargo, double x, double ancho) {
    s.addField("fldLugarFecha", {x, y, ancho, 5}).setAlignment(Qt::AlignCenter).setFontSize(8)
        .setFit(report::TextFit::Fit).setCaption(QStringLiteral("Lugar y fecha"));
    // The gap between y + 9 and the name line at y + 19 is left blank for the handwritten
    // signature.
    s.addLabel({}, {x, y + 5, ancho, 4}, cargo).setAlignment(Qt::AlignCenter).setFontSize(7);
    s.addField("fldFirma", {x, y + 19, ancho, 5}).setAlignment(Qt::AlignCenter).setFontSize(8)
        .setFit(report::TextFit::Fit).setCaption(QStringLiteral("Firmante"));
}

void RellenarFirma(report::Report& r, const QString& ciudad, const QString& dia, const QString& fecha,
                   const QString& agno, const QString& fdo, const QString& firmante) {
    r.item(QStringLiteral("fldLugarFecha")).setText(LugarFecha(ciudad, dia, fecha, agno));
    // The trim removes the joining space when fdo or firmante is empty.
    r.item(QStringLiteral("fldFirma")).setText((fdo + QStringLiteral(" ") + firmante).trimmed());
}

void LineaDelegado(Section& s, double y) {
    s.addField("fldDelegado", {0, y, 190, 5}).setBold(true).setFontSize(8).setFit(report::TextFit::Fit)
        .setCaption(QStringLiteral("Delegación provincial"));
}

void RellenarDelegado(report::Report& r, const QString& provincia) {
    r.item(QStringLiteral("fldDelegado"))
        .setText(QStringLiteral("ILMO/A. SR/A. DELEGADO/A PROVINCIAL EN ") + provincia.toUpper());
}

void AvisoProteccionDatos(Section& s, double y) {
    // The text is shrunk to fit the fixed 10 mm box rather than growing.
    s.addLabel("lblProteccionDatos", {0, y, 190, 10},
               QStringLiteral("PROTECCIÓN DE DATOS: los datos personales recogidos en este formulario serán tratados "
                              "por la ") +
                   NombreConsejeria() +
                   QStringLiteral(" de la Junta de Valdorien, responsable del Tesmora de Valdorien, con la única "
                                  "finalidad de gestionar este procedimiento. Puede ejercer sus derechos de acceso, "
                                  "rectificación, supresión, oposición y limitación del tratamiento ante dicha "
                                  "Consejería."))
        .setFontSize(6)
        .setBorders(Qt::TopEdge)
        .setAlignment(Qt::AlignLeft | Qt::AlignTop)
        .setFit(report::TextFit::Shrink);
}

double TablaFija(Section& s, const QString& prefijo, double x, double y, const QList<Columna>& columnas, int filas,
                 double altoFila) {
    double ancho = 0;
    for (const Columna& c : columnas)
        ancho += c.ancho;
    // The header row is always 5 mm tall. Three rows of 4.5 mm give a table 18.5 mm high.
    const double alto = 5 + filas * altoFila;
    s.addBox({}, {x, y, ancho, alto});
    s.addLine({}, {x, y + 5}, {x + ancho, y + 5});
    double cx = x;
    for (qsizetype c = 0; c < columnas.size(); ++c) {
        const Columna& col = columnas[c];
        s.addLabel({}, {cx, y, col.ancho, 5}, col.titulo).setFontSize(6).setBold(true).setAlignment(Qt::AlignCenter)
            .setFill(QColor(235, 235, 235)).setFit(report::TextFit::Shrink);
        // The outer box already draws the left edge, so only the lines between columns are added
        // here.
        if (c > 0)
            s.addLine({}, {cx, y}, {cx, y + alto});
        for (int f = 0; f < filas; ++f) {
            // Field names are 1-based, for example prefijo + "Nombre" + "1" for the first row.
            s.addField(prefijo + col.campo + QString::number(f + 1), {cx, y + 5 + f * altoFila, col.ancho, altoFila})
                .setFontSize(7)
                .setPadding(0.6)
                .setAlignment(col.alineacion)
                .setFit(report::TextFit::Fit)
                .setCaption(col.titulo + QStringLiteral(" (fila %1)").arg(f + 1));
        }
        cx += col.ancho;
    }
    // Row separators start after the first data row. The line under the header was drawn earlier,
    // at y + 5.
    for (int f = 1; f < filas; ++f)
        s.addLine({}, {x, y + 5 + f * altoFila}, {x + ancho, y + 5 + f * altoFila}).setLineWidth(0.1);
    return y + alto;
}

void RellenarTablaFija(report::Report& r, const QString& prefijo, const QList<Columna>& columnas, int filas,
                       const std::vector<QStringList>& datos, const QString& queLista) {
    for (int f = 0; f < filas; ++f)
        for (qsizetype c = 0; c < columnas.size(); ++c) {
            // Places beyond the data are set to "", so text left from a previous fill does not
            // stay behind.
            const QString valor = std::size_t(f) < datos.size() ? datos[std::size_t(f)].value(c) : QString();
            r.item(prefijo + columnas[c].campo + QString::number(f + 1)).setText(valor);
        }
    if (datos.size() > std::size_t(filas))
        r.addNotice(QStringLiteral("Hay %1 %2 y el impreso tiene sitio para %3: se imprimen las %3 primeras y "
                                   "las %4 restantes no aparecen en el impreso.")
                        .arg(datos.size())
                        .arg(queLista)
                        .arg(filas)
                        .arg(datos.size() - std::size_t(filas)));
}

} // namespace impreso
