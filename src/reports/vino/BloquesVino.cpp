/*
 * Shared layout and fill helpers for the wine-sector forms. Each layout function adds named items
 * to a section at a y in millimetres and, where it returns one, gives the y below what it drew.
 * Each matching Rellenar function later looks those items up by name plus an optional suffix and
 * sets their text. All filling goes through poner, which skips names the report lacks. An owner or
 * winery that is not found is filled from a default-constructed entity, with the fields built from
 * a found record left empty. Failures are shown by AvisarErrorVino, which Proteger and the
 * sub-report hook also use.
 */
#include "reports/vino/BloquesVino.h"

#include "data/cClaseDatosDAO.h"
#include "data/wine/AccesoTablaVino.h"
#include "data/wine/DaoVORND_DECL_EXIST_BODEGAS.h"
#include "data/wine/DaoVORND_DECL_EXIST_PROPIETARIOS.h"
#include "platform/db/Conversion.h"
#include "platform/db/ErrorPrograma.h"
#include "platform/ui/UserInteraction.h"
#include "reports/FormularioImpreso.h"

#include <QLocale>

namespace impreso::vino {

using report::Section;

namespace {

QString conDecimales(double v, int decimales) { return db::displayNumber(v, decimales); }

// The six legal natures of the owners' catalogue, each with its box.
const struct {
    const char* id;
    const char* titulo;
} kNaturalezas[] = {{"1", "Persona física"},
                    {"2", "Sociedad anónima"},
                    {"3", "Sociedad limitada"},
                    {"4", "Sociedad cooperativa"},
                    {"5", "S.A.T."},
                    {"6", "Otras entidades"}};

// Does nothing when the report has no item of that name. A form can therefore lay out only part of
// a block and still call the full fill function.
void poner(report::Report& r, const QString& nombre, const QString& texto) {
    if (report::Item* i = r.findItem(nombre)) i->setText(texto);
}

} // namespace

QString Hectolitros(double v) { return conDecimales(v, 2); }

QString UnDecimal(double v) { return conDecimales(v, 1); }

double Cantidad(const Valor& v) { return Numero(v); }

// Example: 2006 with dosAgnos gives "2006/2007". The qint64 keeps campana + 1 from overflowing at
// the int32 maximum.
QString TextoCampana(int32_t campana, bool dosAgnos) {
    if (campana == 0) return {};
    return dosAgnos ? QString::number(campana) + QLatin1Char('/') + QString::number(qint64(campana) + 1)
                    : QString::number(campana);
}

// The flag is unnamed and not read. Example: 8001 gives "08001".
QString Postal(int32_t codigo, bool) {
    // Every printed form writes the code with its five digits, as the register forms do.
    if (codigo == 0) return {};
    return QStringLiteral("%1").arg(codigo, 5, 10, QLatin1Char('0'));
}

namespace {

// The heading is 15 mm high: the coat of arms on the left, three text lines at x 12, the annex
// name right-aligned 16 mm short of the right edge, the emblem in the last 13 mm, and a rule at 14
// mm.
double CabeceraVino(Section& s, double ancho, const QString& anexo) {
    s.addImage("imgEscudo", {0, 0, 11, 13}).setVectorArt(EscudoRegion());
    s.addLabel({}, {12, 1, 90, 4}, NombreConsejeria()).setFontSize(6.5).setBold(true);
    s.addLabel({}, {12, 5, 90, 4}, QStringLiteral("Dirección General de Industrias Agroalimentarias")).setFontSize(6);
    s.addLabel({}, {12, 9, 90, 4}, QStringLiteral("JUNTA DE VALDORIEN")).setFontSize(6);
    s.addLabel("lblAnexo", {ancho - 80, 2, 64, 6}, anexo).setBold(true).setFontSize(10)
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    s.addImage("imgConsejeria", {ancho - 13, 0, 13, 13}).setVectorArt(EmblemaConsejeria());
    s.addLine({}, {0, 14}, {ancho, 14}).setLineWidth(0.4);
    return 15;
}

} // namespace

void BloqueTitulo(Section& s, double y, double ancho) {
    s.addField("fldTitulo", {0, y, ancho, 7}).setBold(true).setFontSize(10.5).setAlignment(Qt::AlignCenter)
        .setFit(report::TextFit::Fit).setCaption(QStringLiteral("Título"));
}

// The title goes 0.5 mm below the 15 mm heading and is 7 mm high. The function returns 24, leaving
// a 1.5 mm gap.
double CabeceraYTitulo(Section& s, double ancho, const QString& anexo) {
    const double y = CabeceraVino(s, ancho, anexo);
    BloqueTitulo(s, y + 0.5, ancho);
    return y + 9;
}

// Example: "Declaración", 2006 and true give "Declaración 2006/2007". With campana 0 the text ends
// in the space.
void RellenarTitulo(report::Report& r, const QString& titulo, int32_t campana, bool dosAgnos) {
    r.item(QStringLiteral("fldTitulo")).setText(titulo + QLatin1Char(' ') + TextoCampana(campana, dosAgnos));
}

// After the caption's 6.5 mm, each row of boxes takes 9.5 mm. The nature boxes, when asked for,
// add 5.5 mm.
double BloquePropietario(Section& s, double y, double ancho, const QString& titulo, const OpcionesPropietario& o) {
    const QString& k = o.sufijo;
    Titulo(s, y, {}, titulo, ancho);
    y += 6.5;
    Casilla(s, "fldTX_CIFNIF" + k, 0, y, 35, QStringLiteral("N.I.F. / C.I.F."));
    Casilla(s, "fldTX_NOMBRE_RS" + k, 35, y, ancho - 35, QStringLiteral("APELLIDOS Y NOMBRE O RAZÓN SOCIAL"));
    y += 9.5;
    if (o.postalYTelefono) {
        Casilla(s, "fldDOMICILIO" + k, 0, y, ancho, QStringLiteral("DOMICILIO"));
        y += 9.5;
        // For a width of 190, the widths are 72.2 (municipality), 57 (province), 22.8 (postal
        // code) and 38 (telephone, the rest).
        const double m = ancho * 0.38, p = ancho * 0.30, cp = ancho * 0.12;
        Casilla(s, "fldD_MUNICIPIO" + k, 0, y, m, QStringLiteral("MUNICIPIO"));
        Casilla(s, "fldD_PROVINCIA" + k, m, y, p, QStringLiteral("PROVINCIA"));
        Casilla(s, "fldNU_POSTAL" + k, m + p, y, cp, QStringLiteral("C. POSTAL"));
        Casilla(s, "fldTX_TELEFONO" + k, m + p + cp, y, ancho - m - p - cp, QStringLiteral("TELÉFONO"));
    } else {
        // Without postal code and telephone, the address shares its row: 50% address, 27%
        // municipality and the rest for the province.
        const double d = ancho * 0.5, m = ancho * 0.27;
        Casilla(s, "fldDOMICILIO" + k, 0, y, d, QStringLiteral("DOMICILIO"));
        Casilla(s, "fldD_MUNICIPIO" + k, d, y, m, QStringLiteral("MUNICIPIO"));
        Casilla(s, "fldD_PROVINCIA" + k, d + m, y, ancho - d - m, QStringLiteral("PROVINCIA"));
    }
    y += 9.5;
    if (o.naturaleza) {
        s.addLabel({}, {0, y + 0.5, 28, 4}, QStringLiteral("NATURALEZA JURÍDICA:")).setFontSize(6.5).setBold(true);
        // Six equal steps across the width left after the 28 mm caption; each box's text is 6 mm
        // narrower than its step. For a width of 190 the step is 27.
        const double paso = (ancho - 28) / 6;
        for (int i = 0; i < 6; ++i)
            Marca(s, QStringLiteral("fldLG_TIPOJURIDICO%1").arg(QLatin1String(kNaturalezas[i].id)) + k,
                  28 + i * paso, y + 0.5, QString::fromUtf8(kNaturalezas[i].titulo), paso - 6);
        y += 5.5;
    }
    return y;
}

void RellenarPropietario(report::Report& r, const QString& nif, const OpcionesPropietario& o, bool postalCeros) {
    const QString& k = o.sufijo;
    std::optional<entVORND_DECL_EXIST_PROPIETARIOS> p;
    // A blank NIF skips the read. The NIF is trimmed before the lookup.
    if (!nif.trimmed().isEmpty()) p = DaoVORND_DECL_EXIST_PROPIETARIOS().Leer(nif.trimmed());
    // A default entity lets the field reads below run whether or not the owner was found.
    const entVORND_DECL_EXIST_PROPIETARIOS e = p.value_or(entVORND_DECL_EXIST_PROPIETARIOS{});
    poner(r, "fldTX_CIFNIF" + k, e.fld_TX_CIFNIF.trimmed());
    poner(r, "fldTX_NOMBRE_RS" + k, e.fld_TX_NOMBRE_RS.trimmed());
    // The address comes only from a found owner; the other texts come from the entity either way.
    poner(r, "fldDOMICILIO" + k, p ? e.Domicilio().trimmed() : QString());
    poner(r, "fldD_MUNICIPIO" + k, e.fld_D_MUNICIPIO());
    poner(r, "fldD_PROVINCIA" + k, e.fld_D_PROVINCIA());
    poner(r, "fldNU_POSTAL" + k, Postal(e.fld_NU_POSTAL, postalCeros));
    poner(r, "fldTX_TELEFONO" + k, e.fld_TX_TELEFONO.trimmed());
    if (o.naturaleza) {
        // All six boxes are cleared first, so a rerun or another owner leaves no earlier mark.
        // Then only the box matching the stored nature id is set to X(true).
        for (const auto& n : kNaturalezas)
            poner(r, QStringLiteral("fldLG_TIPOJURIDICO%1").arg(QLatin1String(n.id)) + k, {});
        // A nature the form has no box for marks nothing.
        poner(r, "fldLG_TIPOJURIDICO" + e.fld_ID_TIPOJURIDICO.trimmed() + k, p ? X(true) : QString());
    }
}

double BloqueBodega(Section& s, double y, double ancho, const QString& titulo) {
    Titulo(s, y, {}, titulo, ancho);
    y += 6.5;
    s.addLabel({}, {0.4, y, 30, 3.5}, QStringLiteral("Nº REGISTRO KEV")).setFontSize(5.5);
    s.addField("fldCD_PROVINCIA_BOD", {0, y + 3.5, 9, 5}).setFontSize(8.5).setAlignment(Qt::AlignCenter)
        .setBorders(Qt::BottomEdge | Qt::LeftEdge).setFit(report::TextFit::Fit)
        .setCaption(QStringLiteral("Provincia del registro"));
    s.addLabel({}, {9, y + 3.5, 3, 5}, QStringLiteral("/")).setFontSize(8.5).setAlignment(Qt::AlignCenter);
    s.addField("fldCD_NUMERO_KEV_BOD", {12, y + 3.5, 18, 5}).setFontSize(8.5).setAlignment(Qt::AlignCenter)
        .setBorders(Qt::BottomEdge).setFit(report::TextFit::Fit).setCaption(QStringLiteral("Nº de registro"));
    // The register number takes the first 30 mm; the name gets 60% of the rest. For a width of 190
    // that is 96 for the name and 64 for the sign.
    const double n = (ancho - 30) * 0.6;
    Casilla(s, "fldTX_NOMBRE_RS_BOD", 30, y, n, QStringLiteral("NOMBRE O RAZÓN SOCIAL"));
    Casilla(s, "fldTX_ROTULO_BOD", 30 + n, y, ancho - 30 - n, QStringLiteral("RÓTULO"));
    y += 9.5;
    Casilla(s, "fldDOMICILIO_BOD", 0, y, ancho, QStringLiteral("DOMICILIO"));
    y += 9.5;
    // For a width of 190, the widths are 60.8, 45.6, 19 and 26.6, and the telephone takes the
    // remaining 38.
    const double m = ancho * 0.32, p = ancho * 0.24, cp = ancho * 0.1, ni = ancho * 0.14;
    Casilla(s, "fldD_MUNICIPIO_BOD", 0, y, m, QStringLiteral("MUNICIPIO"));
    Casilla(s, "fldD_PROVINCIA_BOD", m, y, p, QStringLiteral("PROVINCIA"));
    Casilla(s, "fldNU_POSTAL_BOD", m + p, y, cp, QStringLiteral("C. POSTAL"));
    Casilla(s, "fldNU_INDUSTRIAS_BOD", m + p + cp, y, ni, QStringLiteral("Nº INDUSTRIAS"));
    Casilla(s, "fldTX_TELEFONO_BOD", m + p + cp + ni, y, ancho - m - p - cp - ni, QStringLiteral("TELÉFONO"));
    return y + 9.5;
}

bool RellenarBodega(report::Report& r, int32_t idNidpb, bool postalCeros) {
    std::optional<entVORND_DECL_EXIST_BODEGAS> b;
    // Only a positive ID is looked up; 0 or a negative ID leaves every field empty.
    if (idNidpb > 0) b = DaoVORND_DECL_EXIST_BODEGAS().Leer(idNidpb);
    const entVORND_DECL_EXIST_BODEGAS e = b.value_or(entVORND_DECL_EXIST_BODEGAS{});
    // Zero-padded to 2 and 5 digits: 7 and 123 print as "07" and "00123".
    poner(r, "fldCD_PROVINCIA_BOD", b ? QStringLiteral("%1").arg(e.fld_CD_PROVINCIA, 2, 10, QLatin1Char('0')) : QString());
    poner(r, "fldCD_NUMERO_KEV_BOD", b ? QStringLiteral("%1").arg(e.fld_CD_NUMERO_KEV, 5, 10, QLatin1Char('0')) : QString());
    poner(r, "fldTX_NOMBRE_RS_BOD", e.fld_TX_NOMBRE_RS.trimmed());
    poner(r, "fldTX_ROTULO_BOD", e.fld_TX_ROTULO.trimmed());
    poner(r, "fldDOMICILIO_BOD", b ? e.Domicilio().trimmed() : QString());
    poner(r, "fldD_MUNICIPIO_BOD", e.fld_D_MUNICIPIO());
    poner(r, "fldD_PROVINCIA_BOD", e.fld_D_PROVINCIA());
    poner(r, "fldNU_POSTAL_BOD", Postal(e.fld_NU_POSTAL, postalCeros));
    // A negative count prints nothing.
    poner(r, "fldNU_INDUSTRIAS_BOD", b && e.fld_NU_INDUSTRIAS >= 0 ? QString::number(e.fld_NU_INDUSTRIAS) : QString());
    poner(r, "fldTX_TELEFONO_BOD", e.fld_TX_TELEFONO.trimmed());
    // True only when the winery was found and its LG_BODEGA flag is set.
    return b && e.fld_LG_BODEGA;
}

void BloqueLugarFecha(Section& s, double y, double ancho, const QString& k) {
    // The line is 150 mm wide and centred: for a width of 190 it starts at x 20. The texts and
    // fields sit at fixed offsets from there.
    const double x = (ancho - 150) / 2;
    auto texto = [&](double dx, double w, const QString& t) {
        s.addLabel({}, {x + dx, y, w, 6}, t).setFontSize(8.5).setAlignment(Qt::AlignCenter);
    };
    auto campo = [&](const QString& nombre, double dx, double w, const QString& titulo) {
        s.addField(nombre + k, {x + dx, y, w, 6}).setFontSize(8.5).setAlignment(Qt::AlignCenter)
            .setBorders(Qt::BottomEdge).setFit(report::TextFit::Fit).setCaption(titulo);
    };
    texto(0, 8, QStringLiteral("En"));
    campo(QStringLiteral("fldTX_LUGAR"), 8, 60, QStringLiteral("Lugar de la firma"));
    texto(68, 8, QStringLiteral("a"));
    campo(QStringLiteral("fldDia"), 76, 12, QStringLiteral("Día de la firma"));
    texto(88, 8, QStringLiteral("de"));
    campo(QStringLiteral("fldMes"), 96, 28, QStringLiteral("Mes de la firma"));
    texto(124, 8, QStringLiteral("de"));
    campo(QStringLiteral("fldAgno"), 132, 18, QStringLiteral("Año de la firma"));
}

void RellenarLugarFecha(report::Report& r, const QString& lugar, const QDateTime& fecha, const QString& k) {
    poner(r, "fldTX_LUGAR" + k, lugar.trimmed());
    // The zero date is how an empty date reads: the three fields stay empty.
    const bool hay = fecha.isValid() && fecha.date() != ::vino::FechaCero().date();
    poner(r, "fldDia" + k, hay ? QString::number(fecha.date().day()) : QString());
    // Month names come from the Spanish locale: month 3 prints as "marzo".
    poner(r, "fldMes" + k,
          hay ? QLocale(QLocale::Spanish, QLocale::Spain).monthName(fecha.date().month()) : QString());
    poner(r, "fldAgno" + k, hay ? QString::number(fecha.date().year()) : QString());
}

// x moves right by each column's width, so the headings sit side by side starting at the caller's
// x.
void CabeceraTabla(Section& s, double y, double alto, const std::vector<ColumnaVino>& columnas, double x) {
    for (const ColumnaVino& c : columnas) {
        s.addLabel({}, {x, y, c.ancho, alto}, c.titulo).setFontSize(6).setBold(true).setAlignment(Qt::AlignCenter)
            .setFill(QColor(235, 235, 235)).setFit(report::TextFit::Shrink).setPadding(0.4)
            .setBorders(Qt::TopEdge | Qt::BottomEdge | Qt::LeftEdge | Qt::RightEdge);
        x += c.ancho;
    }
}

QMap<int, QString> ProductosPorCasilla(int32_t campana, const QString& columna) {
    QMap<int, QString> r;
    // Any other column name returns an empty map without querying, because the name goes into the
    // SQL text.
    if (columna != QLatin1String("LG_3A") && columna != QLatin1String("LG_3B")) return r;
    for (db::Recordset rs = gDatos->LeerLista(QStringLiteral("SELECT ") + columna +
                                              QStringLiteral(" AS CASILLA, TX_DESCRIPCION FROM "
                                                             "VORNP_DECL_PROD_PRODUCTOS WHERE NU_CAMP = ") +
                                              QString::number(campana) + QStringLiteral(" AND ") + columna +
                                              QStringLiteral(" > 0 ORDER BY ") + columna);
         !rs.isEOF(); rs.MoveNext())
        r.insert(int(Numero(rs[QStringLiteral("CASILLA")])), Texto(rs[QStringLiteral("TX_DESCRIPCION")]));
    return r;
}

void AvisarErrorVino(const std::exception& e) {
    const auto* propio = dynamic_cast<const ErrorPrograma*>(&e);
    // An ErrorPrograma shows its own number and description. Any other std::exception shows "0 "
    // and its what() text, decoded from the local 8-bit encoding.
    const QString texto = propio ? QString::number(propio->numero) + QLatin1Char(' ') + propio->descripcion
                                 : QStringLiteral("0 ") + QString::fromLocal8Bit(e.what());
    ui::interaction().message(QStringLiteral("Error: ") + texto, QStringLiteral("Tesmora"), ui::Icon::Information);
}

// Only std::exception is caught and shown; the handler's work stops at the failure, and the caller
// continues after Proteger.
void Proteger(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        AvisarErrorVino(e);
    }
}

// Errors raised while the sub-report runs go to the sub-report's onError handler, which reports
// them the same way.
void ProtegerSubinformeVino(report::Report& subinforme) {
    subinforme.onError([](const std::exception& e) { AvisarErrorVino(e); });
}

} // namespace impreso::vino
