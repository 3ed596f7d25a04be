/*
 * Builds the five-sheet printed declaration of an industry's registration, annex 2, and fills it
 * from the database when the report starts. Sheet 1 is the report header, sheet 2 a group header,
 * sheet 3 the detail, sheet 4 a group footer holding the installations table and a continuation
 * subreport, and sheet 5 the report footer. report756::Rellenar runs the filling steps in order
 * through PasoInforme, after handing the file number to the pond and packer subreports. The
 * installation rows are kept in one InstalacionesDeclaracion shared with report756_3, which prints
 * a further sheet for each block of rows past the first. Format handlers then choose draft marks,
 * printing and the packer's block from values the filling left behind.
 */
#include "reports/report756.h"

#include "common/Funciones.h"
#include "data/cClaseDatosDAO.h"
#include "data/cDataComun.h"
#include "data/cDataDeclaracion.h"
#include "platform/db/Connection.h"
#include "platform/db/Conversion.h"
#include "reports/FormularioImpreso.h"
#include "reports/subreportProdEnv.h"

#include <QDate>

#include <algorithm>
#include <cmath>

using namespace impreso;
using report::Section;

namespace {

// Working hours are kept with up to two decimals: "8,5" for eight and a half, "8" for eight.
QString Horas(const Valor& v) {
    // Null or blank values give an empty box instead of a zero; anything else is read as a number
    // and reformatted with the pattern below.
    if (v.isNullOrEmpty() || Texto(v).isEmpty()) return {};
    return db::formatValue(Valor(Numero(v)), QStringLiteral("0.##"));
}

// The form code shared by every sheet heading, including the continuation sheets of report756_3.
const QString kCodigo = QStringLiteral("000756/1");

// The heading every sheet carries; sheets 1 to 4 also carry the draft mark.
void CabeceraHoja(Section& s, int hoja) {
    // The sheet number also makes item names unique per sheet: sheet 4 gets lblFicha4, lblHoja4
    // and imgBorrador4, which RellenarInstalaciones and the sheet 1 format handler look up by
    // these names.
    const QString n = QString::number(hoja);
    DibujarCabecera(s, {QStringLiteral("ANEXO 2"), {}, kCodigo, n});
    // Only sheet 1 prints the caption without the dash.
    s.addLabel("lblFicha" + n, {30, 16, 90, 5},
               hoja == 1 ? QStringLiteral("FICHA DECLARACIÓN") : QStringLiteral("FICHA - DECLARACIÓN"))
        .setBold(true).setAlignment(Qt::AlignCenter);
    // lblHoja is a field rather than a label so that sheet 4's text can be replaced once the
    // number of continuation sheets is known; sheet 5's text carries a leading space.
    s.addField("lblHoja" + n, {120, 16, 30, 5}).setFontSize(7.5).setBold(true)
        .setText(hoja == 5 ? QStringLiteral(" Hoja 5 de 5") : QStringLiteral("Hoja %1 de 5").arg(hoja));
    // The visibility of this mark is set later by the sheet 1 format handler; sheet 5 has none.
    if (hoja <= 4)
        s.addImage("imgBorrador" + n, {80, 40, 30, 200}).setVectorArt(MarcaBorrador());
}

// A caption and its value on one line: "Caption: value".
report::Item& Dato(Section& s, const QString& nombre, double x, double y, double wTitulo, double wValor,
                   const QString& titulo) {
    // The caption shrinks its text to fit wTitulo and the value starts right after it at x +
    // wTitulo, so the pair spans wTitulo + wValor: for fldNumRegistro, 20 + 25 from x 0 to 45.
    s.addLabel({}, {x, y, wTitulo, 4.5}, titulo).setFontSize(7).setFit(report::TextFit::Shrink);
    // The value field is returned so callers can change it further; its caption repeats the title.
    return s.addField(nombre, {x + wTitulo, y, wValor, 4.5})
        .setFontSize(7.5)
        .setBorders(Qt::BottomEdge)
        .setPadding(0.5)
        .setFit(report::TextFit::Fit)
        .setCaption(titulo);
}

QString MayusDistinto(const Valor& v, const char* desconocido) {
    // Used for unit columns: a unit that, uppercased, equals the given placeholder word prints as
    // an empty cell.
    const QString t = Mayus(v);
    return t == QLatin1String(desconocido) ? QString() : t;
}

// Coordinates with the decimal comma and exactly four decimals appended; four or more are left as
// they are.
QString Coordenada(const Valor& v) {
    // Empty input stays empty, with no ",0000" appended.
    QString t = Texto(v);
    if (t.isEmpty())
        return t;
    // Every point becomes a comma before the decimals are counted.
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    const qsizetype coma = t.indexOf(QLatin1Char(','));
    // A whole number gets four zero decimals: "456" gives "456,0000".
    if (coma < 0)
        return t + QStringLiteral(",0000");
    // Pads on the right until four digits follow the comma: "123.4" becomes "123,4", the comma is
    // at index 3 of five characters, one decimal follows, so three zeros are added for "123,4000".
    while (t.size() - coma - 1 < 4)
        t += QLatin1Char('0');
    return t;
}

// Each column gives the printed heading, its width, the name of its cells and, optionally, its
// alignment; the widths 110 + 25 + 30 + 25 add up to 190, the full width used on every sheet.
const QList<Columna> kActividades = {{QStringLiteral("ACTIVIDAD"), 110, QStringLiteral("Actividad")},
                                     {QStringLiteral("CÓDIGO"), 25, QStringLiteral("Codigo"), Qt::AlignCenter},
                                     {QStringLiteral("CANTIDAD"), 30, QStringLiteral("Cantidad"), Qt::AlignRight | Qt::AlignVCenter},
                                     {QStringLiteral("UD"), 25, QStringLiteral("Ud"), Qt::AlignCenter}};
// Raw materials and products share one layout that differs only in the first heading; 44 + 19 + 20
// + 11 = 94 fits the half-width tables placed at x 0 and x 96 on sheet 2.
QList<Columna> ColumnasMaterias(const QString& titulo) {
    return {{titulo, 44, QStringLiteral("Desc")},
            {QStringLiteral("CÓDIGO"), 19, QStringLiteral("Codigo"), Qt::AlignCenter},
            {QStringLiteral("CANTIDAD"), 20, QStringLiteral("Cantidad"), Qt::AlignRight | Qt::AlignVCenter},
            {QStringLiteral("UD"), 11, QStringLiteral("Ud"), Qt::AlignCenter}};
}
const QList<Columna> kMaterias = ColumnasMaterias(QStringLiteral("MATERIA"));
const QList<Columna> kProductos = ColumnasMaterias(QStringLiteral("PRODUCTOS"));
// 110 + 45 + 35 = 190, the full width.
const QList<Columna> kDepositos = {{QStringLiteral("CLASE"), 110, QStringLiteral("Clase")},
                                   {QStringLiteral("VOLUMEN O CAPACIDAD"), 45, QStringLiteral("Capacidad"), Qt::AlignRight | Qt::AlignVCenter},
                                   {QStringLiteral("UNIDAD"), 35, QStringLiteral("Unidad"), Qt::AlignCenter}};
// 70 + 18 + 12 + 18 + 22 + 50 = 190; the fifth column, index 4, holds the power that
// RellenarHojaInstalaciones may rewrite.
const QList<Columna> kInstalaciones = {{QStringLiteral("DESCRIPCIÓN Y CARACTERÍSTICAS"), 70, QStringLiteral("Desc")},
                                       {QStringLiteral("FABRICACIÓN AÑO"), 18, QStringLiteral("Agno"), Qt::AlignCenter},
                                       {QStringLiteral("N/ I"), 12, QStringLiteral("NI"), Qt::AlignCenter},
                                       {QStringLiteral("MOTORES NUM."), 18, QStringLiteral("Num"), Qt::AlignCenter},
                                       {QStringLiteral("POTENCIA (CV)"), 22, QStringLiteral("Potencia"), Qt::AlignRight | Qt::AlignVCenter},
                                       {QStringLiteral("CAPACIDAD O RENDIMIENTO HORARIO"), 50, QStringLiteral("Rend")}};

// Draws one installations table of kInstalacionesPorHoja rows, used by sheet 4 and by each
// continuation sheet, and returns the y just past the note under it.
double TablaInstalaciones(Section& s, const QString& prefijo, double y) {
    y = TablaFija(s, prefijo, 0, y, kInstalaciones, report756::kInstalacionesPorHoja, 8);
    s.addLabel({}, {0, y + 1, 190, 8},
               QStringLiteral("NOTA: Describir con mayor amplitud los Elementos que limitan la capacidad de producción "
                              "presisando el rendimiento en cada Producto."))
        .setFontSize(6.5).setAlignment(Qt::AlignLeft | Qt::AlignTop).setFit(report::TextFit::Shrink);
    // The note sits 1 below the table and is 8 tall, so adding 10 leaves one unit of space after
    // it.
    return y + 10;
}

// Writes the installations of one sheet (0-based) into its table; on the third and later
// sheets the power is printed with two decimals.
void RellenarHojaInstalaciones(report::Report& r, const QString& prefijo, const InstalacionesDeclaracion& datos, int hoja) {
    // hoja is 0-based: hoja 0 takes rows 0 to kInstalacionesPorHoja - 1, hoja 1 the next block,
    // and so on; a hoja past the end gives no rows.
    const std::size_t desde = std::size_t(hoja) * report756::kInstalacionesPorHoja;
    std::vector<QStringList> filas;
    for (std::size_t i = desde; i < datos.filas.size() && i < desde + report756::kInstalacionesPorHoja; ++i) {
        QStringList fila = datos.filas[i];
        // hoja >= 2 means from the third sheet on; potencias holds the power with a decimal point
        // so it can be read as a number, and fila[4] is the power column of kInstalaciones.
        if (hoja >= 2 && !datos.potencias[i].isEmpty())
            fila[4] = db::formatValue(Valor(Numero(Valor(datos.potencias[i]))), QStringLiteral("Fixed"));
        filas.push_back(fila);
    }
    // The table is addressed by the same prefix and row count that TablaInstalaciones used to draw
    // it.
    RellenarTablaFija(r, prefijo, kInstalaciones, report756::kInstalacionesPorHoja, filas, QStringLiteral("instalaciones"));
}

// Runs a named stored query with the file number as a long parameter and turns each row into the
// four cells of kMaterias or kProductos: uppercased description, code formatted with points,
// quantity as an amount and uppercased unit.
std::vector<QStringList> Materias(const QString& consulta, int32_t expediente) {
    std::vector<QStringList> filas;
    for (db::Recordset r = gDatos->conexionCompartida()->storedQuery(consulta, {Valor::largo(expediente)}); !r.isEOF();
         r.MoveNext())
        filas.push_back({Mayus(r["Descripcion"]), FormatearCodigoPuntos(Texto(r["Materia"])), Importe(r["cantidad"]),
                         Mayus(r["MEDIDA"])});
    return filas;
}

} // namespace

// Lists the file's ponds in a table: the header repeats the column titles and the detail prints
// one pond per row.
subreportBalsasVertidos::subreportBalsasVertidos() {
    ProtegerSubinforme(*this);
    // Each entry pairs the printed title with the column name that is both the field's data name
    // and the key of the cells built at start; the widths 10 + 22 + 26 + 26 + 30 + 26 + 26 + 24
    // add up to 190.
    const struct {
        const char* titulo;
        const char* campo;
        double w;
    } columnas[] = {{"Nº", "ID_BALSA", 10},         {"Huso", "HUSO", 22},          {"Coordenada X (UTM)", "NU_C_X", 26},
                    {"Coordenada Y (UTM)", "NU_C_Y", 26}, {"Objeto", "OBJETO", 30},     {"Dimensión", "DIMENSION", 26},
                    {"Riesgo", "RIESGO", 26},         {"Volumen Máximo", "NU_VOLUMEN_MAX", 24}};
    Section& cab = reportHeader();
    cab.setHeight(6);
    Section& d = detail();
    d.setHeight(5);
    // x advances by each width, so each header cell sits exactly above its detail field.
    double x = 0;
    QStringList campos;
    for (const auto& c : columnas) {
        cab.addLabel({}, {x, 0, c.w, 6}, QString::fromUtf8(c.titulo)).setFontSize(6).setBold(true)
            .setAlignment(Qt::AlignCenter).setFill(QColor(235, 235, 235)).setFit(report::TextFit::Shrink)
            .setBorders(Qt::TopEdge | Qt::BottomEdge | Qt::LeftEdge | Qt::RightEdge);
        // The field is named fldBalsa plus the column, for example fldBalsaHUSO, and bound to the
        // data named HUSO.
        d.addField(QStringLiteral("fldBalsa") + QString::fromLatin1(c.campo), {x, 0, c.w, 5}, QString::fromLatin1(c.campo))
            .setFontSize(7).setPadding(0.5).setAlignment(Qt::AlignCenter).setFit(report::TextFit::Fit)
            .setCaption(QString::fromUtf8(c.titulo)).setBorders(Qt::BottomEdge | Qt::LeftEdge | Qt::RightEdge);
        campos << QString::fromLatin1(c.campo);
        x += c.w;
    }
    // campos is captured by value; its order is the order of the cells pushed for each row below.
    onStart([this, campos](report::Report&) {
        // Read from the ponds' own table and each code described in its own domain, so a pond
        // whose codes match no domain value, or two, is printed once.
        std::vector<QStringList> filas;
        // The file number is written into the query text; ordering by ID_BALSA fixes the printed
        // order.
        db::Recordset r = gDatos->LeerLista(
            QStringLiteral("SELECT * FROM VORND_BALSAS_VERTIDOS WHERE CI_EXPEDIENTE = %1 ORDER BY ID_BALSA").arg(ci_expediente));
        // An empty code gives an empty cell without a lookup; otherwise the domain's description
        // is trimmed and uppercased.
        auto desc = [](const char* dominio, const Valor& codigo) {
            const QString c = Entero(codigo);
            return c.isEmpty() ? c : DescripcionDominioTexto(QString::fromLatin1(dominio), c).trimmed().toUpper();
        };
        // The cells must follow the order of columnas; the volume is left empty when null and
        // otherwise printed with two decimals.
        for (; !r.isEOF(); r.MoveNext())
            filas.push_back({Entero(r["ID_BALSA"]), desc("LOVA_HUSOS", r["CD_HUSO"]), Texto(r["NU_C_X"]),
                             Texto(r["NU_C_Y"]), desc("VORN_BALSA_OBJETO", r["CD_OBJETO"]),
                             desc("VORN_BALSA_DIMENSION", r["CD_DIMENSION"]), desc("VORN_BALSA_RIESGO", r["CD_RIESGO"]),
                             r["NU_VOLUMEN_MAX"].isNullOrEmpty() ? QString()
                                                                 : db::formatValue(r["NU_VOLUMEN_MAX"], QStringLiteral("0.00"))});
        // FilasDeTexto pairs each row's cells with campos, which become the data names the detail
        // fields are bound to.
        setRowSource(FilasDeTexto(campos, std::move(filas)));
    });
}

// Prints the installation sheets after the first as detail rows, one page per sheet, reading the
// rows from the shared instalaciones.
report756_3::report756_3() {
    ProtegerSubinforme(*this);
    Section& d = detail();
    // Each detail row starts a new page, so every fetched row is a whole continuation sheet.
    d.setNewPage(report::NewPage::Before);
    DibujarCabecera(d, {QStringLiteral("ANEXO 2"), {}, kCodigo, QStringLiteral("Cont")});
    d.addLabel("lblFichaCont", {30, 16, 90, 5}, QStringLiteral("FICHA - DECLARACIÓN")).setBold(true).setAlignment(Qt::AlignCenter);
    d.addField("lblHojaCont", {120, 16, 30, 5}).setFontSize(7.5).setBold(true);
    // The table starts two units below the heading block.
    double y = kAltoCabecera + 2;
    Titulo(d, y, {}, QStringLiteral("DATOS DE LAS INSTALACIONES (continuación)"));
    y = TablaInstalaciones(d, "fldInstCont", y + 7);
    d.setHeight(y);
    // hoja_ starts at 1, the sheet already printed by sheet 4 itself.
    onStart([this](report::Report&) { hoja_ = 1; });
    // Pre-increment: with instalaciones->hojas at 3, fetches give hoja_ 2 and 3 and the third
    // fetch reaches 4 and stops; with one sheet, or no instalaciones set, nothing is fetched.
    onFetch([this]() { return instalaciones && ++hoja_ <= instalaciones->hojas; });
    d.onFormat([this](report::FormatContext&) {
        // Continuation sheets read 4.2, 4.3 and so on, after the "Hoja 4.1" that sheet 4 prints
        // when they exist.
        item("lblHojaCont").setText(QStringLiteral("Hoja 4.%1 de 5").arg(hoja_));
        // hoja_ - 1 turns the 1-based sheet number into the 0-based block
        // RellenarHojaInstalaciones expects; hoja_ 3 is block 2, whose powers get two decimals.
        RellenarHojaInstalaciones(*this, "fldInstCont", *instalaciones, hoja_ - 1);
    });
}

// Lays out all five sheets here; the data is filled only when the report starts.
report756::report756() {
    setTitle(QStringLiteral("Declaración de una inscripción en el Tesmora de Valdorien"));
    prodEnv_ = std::make_shared<subreportProdEnv>();
    balsas_ = std::make_shared<subreportBalsasVertidos>();
    continuacion_ = std::make_shared<report756_3>();
    instalaciones_ = std::make_shared<InstalacionesDeclaracion>();
    // Shared, not copied: what RellenarInstalaciones writes into instalaciones_ is what the
    // continuation subreport reads when it fetches.
    continuacion_->instalaciones = instalaciones_;

    // Sheet 1: general data, holder, industry, power and energy.
    Section& h1 = reportHeader();
    CabeceraHoja(h1, 1);
    // Rellenar writes the province into this hidden field; the sheet 1 format handler reads it
    // back to choose between final and draft.
    h1.addField("fldDelegacion", {0, 0, 10, 4}).setVisible(false); // decides between final and draft
    // From here each sheet tracks y, the top of its next line, starting just below the heading
    // drawn by CabeceraHoja.
    double y = kAltoCabecera + 1;
    h1.addLabel({}, {0, y, 6, 4.5}, QStringLiteral("de")).setFontSize(7.5);
    h1.addField("fldTiposProyecto", {6, y, 184, 4.5}).setFontSize(7.5).setBold(true).setFit(report::TextFit::Fit)
        .setCanGrow(true).setCaption(QStringLiteral("Tipos de proyecto"));
    y += 6;
    Dato(h1, "fldNumRegistro", 0, y, 20, 25, QStringLiteral("Nº Registro:"));
    Dato(h1, "fldRegSanitario", 47, y, 32, 30, QStringLiteral("Nº Registro Sanitario:"));
    Dato(h1, "fldFecha", 111, y, 10, 20, QStringLiteral("Fecha"));
    y += 5.5;
    Dato(h1, "fldExpediente", 0, y, 25, 30, QStringLiteral("Expediente Nº.:"));
    Dato(h1, "fldFechaMarcha", 57, y, 35, 25, QStringLiteral("Fecha puesta en marcha"));
    y += 7;
    Titulo(h1, y, {}, QStringLiteral("DATOS DE LA EMPRESA / TITULAR DE LA EMPRESA"));
    y += 6.5;
    FilaCasillas(h1, y, {
        {"fldNombreTit", QStringLiteral("Nombre o Razón Social:"), 145},
        {"fldCIFTit", QStringLiteral("DNI / NIE / CIF.:"), 45},
    });
    y += 9.5;
    // BloqueDomicilio returns the y for the next row, so the row of boxes that follows starts
    // right under the address.
    y = BloqueDomicilio(h1, y, QStringLiteral("Domicilio Social"), QStringLiteral("fldTit"));
    FilaCasillas(h1, y, {
        {"fldMunicipioTit", QStringLiteral("Municipio:"), 55},
        {"fldProvinciaTit", QStringLiteral("Provincia:"), 35},
        {"fldCPTit", QStringLiteral("C. Postal:"), 18},
        {"fldTelefonoTit", QStringLiteral("Teléfono:"), 24},
        {"fldFaxTit", QStringLiteral("Fax:"), 24},
        {"fldEmailTit", QStringLiteral("E-mail:"), 34},
    });
    y += 10;
    Dato(h1, "fldEstablecimientos", 0, y, 80, 20, QStringLiteral("Nº establecimientos industriales que posee la empresa:"));
    y += 6;
    h1.addLabel({}, {0, y, 30, 4}, QStringLiteral("Naturaleza Jurídica:")).setFontSize(7);
    // chkNaturaleza1 to chkNaturaleza5 follow this order, and RellenarGenerales marks the one
    // whose number equals C_NATURALEZA.
    const char* naturalezas[] = {"INDIV.", "S.L.", "S.A.", "COOP.", "OTRAS"};
    for (int i = 0; i < 5; ++i)
        Marca(h1, QStringLiteral("chkNaturaleza%1").arg(i + 1), 30 + i * 22, y, QString::fromLatin1(naturalezas[i]), 16);
    y += 5.5;
    Dato(h1, "fldCapital", 0, y, 27, 30, QStringLiteral("CAPITAL SOCIAL:"));
    h1.addLabel({}, {58, y, 22, 4.5}, QStringLiteral("Miles de Euros")).setFontSize(6.5);
    Dato(h1, "fldExtranjero", 82, y, 12, 15, QStringLiteral("% ext.:"));
    Dato(h1, "fldProcedencia", 112, y, 20, 58, QStringLiteral("Procedencia:"));
    y += 7;
    Titulo(h1, y, {}, QStringLiteral("DATOS DE LA INDUSTRIA"));
    y += 6.5;
    Casilla(h1, "fldNombre", 0, y, 190, QStringLiteral("Nombre:"));
    y += 9.5;
    y = BloqueDomicilio(h1, y, QStringLiteral("Domicilio de la Instalación"), QStringLiteral("fldInd"));
    FilaCasillas(h1, y, {
        {"fldMunicipio", QStringLiteral("Término Municipal:"), 60},
        {"fldProvincia", QStringLiteral("Provincia:"), 45},
        {"fldCP", QStringLiteral("C. Postal:"), 25},
        {"fldTelefono", QStringLiteral("Teléfono:"), 30},
        {"fldFax", QStringLiteral("Fax:"), 30},
    });
    y += 10;
    h1.addLabel({}, {0, y, 40, 4}, QStringLiteral("Sistema de explotación:")).setFontSize(7);
    Marca(h1, "chkPropia", 40, y, QStringLiteral("PROPIA"), 20);
    Marca(h1, "chkArrendamiento", 68, y, QStringLiteral("ARRENDAMIENTO"), 30);
    h1.addLabel({}, {105, y, 35, 4}, QStringLiteral("TERRENOS Y SOLARES:")).setFontSize(7).setBold(true);
    y += 5.5;
    Dato(h1, "fldSupTotal", 105, y, 40, 45, QStringLiteral("Superficie total (m2)"));
    Dato(h1, "fldSupCubierta", 105, y + 5.5, 40, 45, QStringLiteral("Superficie cubierta (m2)"));
    h1.addLabel({}, {0, y, 30, 4.5}, QStringLiteral("PERSONAL: (Nº)")).setFontSize(7).setBold(true);
    Dato(h1, "fldTecnicos", 0, y + 5.5, 16, 12, QStringLiteral("Técnicos:"));
    Dato(h1, "fldAdministrativos", 30, y + 5.5, 25, 12, QStringLiteral("Administrativos:"));
    Dato(h1, "fldFijos", 0, y + 11, 16, 12, QStringLiteral("Obreros Fijo"));
    Dato(h1, "fldJornales", 30, y + 11, 25, 12, QStringLiteral("Eventual Nº Jornales"));
    Dato(h1, "fldTotal", 70, y + 11, 12, 18, QStringLiteral("TOTAL"));
    y += 17;
    h1.addLabel({}, {0, y, 45, 4.5}, QStringLiteral("RÉGIMEN DE FABRICACIÓN:")).setFontSize(7).setBold(true);
    Dato(h1, "fldHoras", 45, y, 30, 15, QStringLiteral("Nº de horas diarias:"));
    Dato(h1, "fldDias", 95, y, 30, 15, QStringLiteral("Nº de días al año:"));
    y += 7;
    // The power title takes the left 93 units; the energy title beside it is a filled label from x
    // 97.
    Titulo(h1, y, {}, QStringLiteral("POTENCIA:"), 93);
    h1.addLabel({}, {97, y, 93, 5.5}, QStringLiteral("CONSUMO ANUAL DE ENERGÍA:")).setBold(true).setFontSize(8.5)
        .setFill(QColor(225, 225, 225)).setPadding(0.8);
    y += 6.5;
    const char* potencias[][2] = {{"fldKwMotor", "Motores y otros receptores eléctricos (KW)"},
                                  {"fldKwTermico", "Mot. Térmicos no acoplados a generad. Eléct. (KW)"},
                                  {"fldKvaTransformador", "Potencia en transformadores (KVA)"},
                                  {"fldKwGenerador", "Generadores eléctricos (KW)"},
                                  {"fldM2Vapor", "Generadores de vapor (m2. super. calef) "},
                                  {"fldKwOtras", "Otras fuentes de energía"}};
    // Six power rows, 5 apart, on the left half.
    for (int i = 0; i < 6; ++i)
        Dato(h1, QString::fromLatin1(potencias[i][0]), 0, y + i * 5, 68, 25, QString::fromUtf8(potencias[i][1]));
    const char* consumos[][2] = {{"fldKwElectrica", "Energía Eléctrica (Kwh)"}, {"fldTmFueloil", "Fuel-oil (Tm)"},
                                 {"fldTmGasoil", "Gasoil (Tm)"},                {"fldTmGasolina", "Gasolina (Tm)"},
                                 {"fldTmCarbon", "Carbón (Tm)"},                {"fldTmPropano", "Propano (Tm)"},
                                 {"fldM3Natural", "Gas natural (m3)"},          {"fldM3Ciudad", "Gas ciudad (m3)"},
                                 {"fldTmOtros", "Otros (Tm)"}};
    // The nine consumptions fill two columns at x 97 and 144, row by row: i = 4, coal, goes to the
    // first column of row 2 at y + 10, and the last, i = 8, to row 4 at y + 20.
    for (int i = 0; i < 9; ++i)
        Dato(h1, QString::fromLatin1(consumos[i][0]), 97 + (i % 2) * 47, y + (i / 2) * 5, 24, 22, QString::fromUtf8(consumos[i][1]));
    // The six power rows take 30 units, the taller block, plus one.
    y += 31;
    h1.setHeight(y);
    // Sheet 1 ends its own page; the following sheets ask for a new page before them.
    h1.setNewPage(report::NewPage::After);

    // Sheet 2: water, activities, raw materials and products.
    Section& h2 = addGroup(QStringLiteral("Hoja2")).header();
    // Sheet 2 is the header of a group named Hoja2.
    CabeceraHoja(h2, 2);
    y = kAltoCabecera + 1;
    Titulo(h2, y, {}, QStringLiteral("INSTALACIÓN DE AGUA:"));
    y += 6.5;
    Marca(h2, "chkAguaSi", 0, y, QStringLiteral("SI"), 8);
    Marca(h2, "chkAguaNo", 16, y, QStringLiteral("NO"), 8);
    h2.addLabel({}, {32, y, 22, 4}, QStringLiteral("Procedencia:")).setFontSize(7);
    const char* procedencias[][2] = {{"chkPozo", "POZO"}, {"chkRio", "RÍO"}, {"chkEmbalse", "EMBALSE"}, {"chkRed", "RED"}};
    for (int i = 0; i < 4; ++i)
        Marca(h2, QString::fromLatin1(procedencias[i][0]), 55 + i * 22, y, QString::fromUtf8(procedencias[i][1]), 15);
    y += 5.5;
    Dato(h2, "fldConsumoAgua", 0, y, 32, 25, QStringLiteral("Consumo (m3 / hora)"));
    Dato(h2, "fldCapacidadDeposito", 62, y, 30, 25, QStringLiteral("Capacidad depósito"));
    y += 6;
    // Each treatment gives a name part, the label text and the unit; the name part builds
    // chkPreviaSi, chkPreviaNo and fldPrevia, the names RellenarGenerales fills.
    const char* tratamientos[][3] = {{"Previa", "Depuración previa", "%"},
                                     {"Desmineraliza", "Desmineralización", "l / h"},
                                     {"Recirculacion", "Recirculación", "%"}};
    // Three blocks 64 apart, at x 0, 64 and 128, with the NO mark 4.5 under the SI mark.
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::fromLatin1(tratamientos[i][0]);
        const double x = i * 64;
        h2.addLabel({}, {x, y, 28, 4}, QString::fromUtf8(tratamientos[i][1])).setFontSize(7);
        Marca(h2, "chk" + n + "Si", x + 28, y, QStringLiteral("SI:"), 5);
        h2.addField("fld" + n, {x + 38, y, 12, 4}).setFontSize(7).setBorders(Qt::BottomEdge).setFit(report::TextFit::Fit)
            .setCaption(QString::fromUtf8(tratamientos[i][1]));
        h2.addLabel({}, {x + 50, y, 6, 4}, QString::fromUtf8(tratamientos[i][2])).setFontSize(6.5);
        Marca(h2, "chk" + n + "No", x + 28, y + 4.5, QStringLiteral("NO"), 8);
    }
    y += 11;
    Titulo(h2, y, {}, QStringLiteral("ACTIVIDADES:"));
    // 13 activity rows, the same count RellenarGenerales fills.
    y = TablaFija(h2, "fldAct", 0, y + 6.5, kActividades, 13) + 2;
    h2.addLabel({}, {0, y, 93, 5}, QStringLiteral("CONSUMO ANUAL DE MATERIAS PRIMAS")).setFontSize(7).setBold(true);
    h2.addLabel({}, {96, y, 94, 5}, QStringLiteral("PRODUCTOS A OBTENER ANUALMENTE")).setFontSize(7).setBold(true);
    y += 5;
    // The two tables start at the same y side by side; y is taken from the products table, both
    // having 25 rows of 4.2.
    TablaFija(h2, "fldMat", 0, y, kMaterias, 25, 4.2);
    y = TablaFija(h2, "fldProd", 96, y, kProductos, 25, 4.2);
    h2.setHeight(y + 1);
    h2.setNewPage(report::NewPage::Before);

    // Sheet 3: the packer's block, storage and location.
    Section& h3 = detail();
    CabeceraHoja(h3, 3);
    y = kAltoCabecera + 1;
    h3.addLabel("lblEnvasadores", {0, y, 190, 5.5},
                QStringLiteral("DATOS SOBRE ENVASADORES DE VINOS Y BEBIDAS ALCOHÓLICAS DE VALDORIEN"))
        .setBold(true).setFontSize(8.5).setFill(QColor(225, 225, 225)).setPadding(0.8).setCanShrink(true);
    // The packer's heading and subreport are shown only when the register's sector makes the
    // industry a packer, as decided in the sheet 3 format handler.
    h3.addSubReport("subreportProdEnv", {0, y + 6.5, 190, 5}, prodEnv_).setCanShrink(true);
    y += 13;
    Titulo(h3, y, {}, QStringLiteral("DATOS DE LOS DEPÓSITOS, CÁMARAS, ALMACENES Y SILOS"));
    // 11 rows, the same count RellenarUbicacion fills.
    y = TablaFija(h3, "fldDep", 0, y + 6.5, kDepositos, 11) + 3;
    Titulo(h3, y, {}, QStringLiteral("LOCALIZACIÓN GEOGRÁFICA DEL ESTABLECIMIENTO: COORDENADAS UTM (huso 30)"));
    y += 6.5;
    h3.addLabel({}, {0, y, 12, 4}, QStringLiteral("Huso:")).setFontSize(7);
    // RellenarUbicacion marks one of these when CD_HUSO reads "29" or "30".
    Marca(h3, "chkHuso29", 12, y, QStringLiteral("29"), 8);
    Marca(h3, "chkHuso30", 28, y, QStringLiteral("30"), 8);
    Dato(h3, "fldUtmX", 50, y, 6, 45, QStringLiteral("X"));
    Dato(h3, "fldUtmY", 105, y, 6, 45, QStringLiteral("Y"));
    y += 6;
    h3.addLabel({}, {0, y, 120, 4}, QStringLiteral("SISTEMA DE REFERENCIA UTILIZADO PARA EL CÁLCULO DE LAS COORDENADAS:"))
        .setFontSize(7);
    // chkSistema1 to chkSistema3 match CD_SIST_REFERENCIA values "1", "2" and "3" in
    // RellenarUbicacion.
    Marca(h3, "chkSistema1", 122, y, QStringLiteral("WGS 84"), 14);
    Marca(h3, "chkSistema2", 145, y, QStringLiteral("ED 50"), 14);
    Marca(h3, "chkSistema3", 168, y, QStringLiteral("ETRS 89"), 16);
    y += 6;
    h3.setHeight(y);
    h3.setNewPage(report::NewPage::Before);

    // Sheet 4: installations; continuation sheets follow it.
    Section& h4 = addGroup(QStringLiteral("Hoja4")).footer();
    // The group of sheet 4 closes after sheet 3; its header is unused.
    CabeceraHoja(h4, 4);
    y = kAltoCabecera + 1;
    Titulo(h4, y, {}, QStringLiteral("DATOS DE LAS INSTALACIONES"));
    y = TablaInstalaciones(h4, "fldInst", y + 6.5);
    // The continuation subreport sits under sheet 4's table and is hidden by RellenarInstalaciones
    // when all rows fit on one sheet.
    h4.addSubReport("report756_3", {0, y, 190, 1}, continuacion_).setCanShrink(true);
    h4.setHeight(y + 1);
    h4.setNewPage(report::NewPage::Before);

    // Sheet 5: waste water, ponds, turnover, remarks and signature.
    Section& h5 = reportFooter();
    CabeceraHoja(h5, 5);
    y = kAltoCabecera + 1;
    Titulo(h5, y, {}, QStringLiteral("VERTIDOS RESIDUALES"));
    y += 6.5;
    h5.addLabel({}, {0, y, 35, 4}, QStringLiteral("Depuración completa:")).setFontSize(7);
    Marca(h5, "chkDepuracionSi", 35, y, QStringLiteral("SI"), 8);
    Marca(h5, "chkDepuracionNo", 50, y, QStringLiteral("NO"), 8);
    h5.addLabel({}, {70, y, 20, 4}, QStringLiteral("Vertidos:")).setFontSize(7);
    Marca(h5, "chkVertidosSi", 90, y, QStringLiteral("SI"), 8);
    Marca(h5, "chkVertidosNo", 105, y, QStringLiteral("NO"), 8);
    y += 5.5;
    const char* destinos[][2] = {{"chkCauce", "CAUCE PÚBLICO"}, {"chkPozoNegro", "POZO NEGRO"}, {"chkRedVertido", "RED"},
                                 {"chkCampo", "CAMPO"},         {"chkFosa", "FOSA SÉPTICA"},     {"chkAcequia", "ACEQUIA"}};
    // Six destinations 31.5 apart across the width.
    for (int i = 0; i < 6; ++i)
        Marca(h5, QString::fromLatin1(destinos[i][0]), i * 31.5, y, QString::fromUtf8(destinos[i][1]), 25);
    y += 7;
    h5.addLabel({}, {0, y, 70, 4.5}, QStringLiteral("DEPÓSITOS DE EFLUENTES O DE LODOS (BALSAS):")).setFontSize(7).setBold(true);
    Marca(h5, "chkBalsasSi", 72, y, QStringLiteral("SI"), 8);
    Marca(h5, "chkBalsasNo", 87, y, QStringLiteral("NO"), 8);
    y += 5;
    h5.addLabel({}, {0, y, 190, 4}, QStringLiteral("(en caso afirmativo enumerarlas a continuación)")).setFontSize(6.5);
    // One row per pond from subreportBalsasVertidos; the SI and NO marks above come from a
    // separate count of the same table.
    h5.addSubReport("subreportBalsasVertidos", {0, y + 4.5, 190, 5}, balsas_).setCanShrink(true);
    y += 10;
    h5.addLabel("lblLeyendaBalsas", {0, y, 190, 10},
                QStringLiteral("Objeto: balsa de evaporación, de almacenamiento o de decantación de efluentes o lodos. "
                               "Dimensión: según el volumen máximo del depósito. Riesgo: según la proximidad a cauces, "
                               "pozos o zonas habitadas. Las descripciones de cada código son las del Tesmora de Valdorien."))
        .setFontSize(6).setAlignment(Qt::AlignLeft | Qt::AlignTop).setFit(report::TextFit::Shrink);
    y += 11;
    h5.addLabel({}, {0, y, 45, 4.5}, QStringLiteral("VOLUMEN DE FACTURACIÓN:")).setFontSize(7).setBold(true);
    h5.addField("fldFacturacion", {45, y, 35, 4.5}).setFontSize(7.5).setBorders(Qt::BottomEdge)
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter).setFit(report::TextFit::Fit)
        .setCaption(QStringLiteral("Volumen de facturación"));
    h5.addLabel({}, {81, y, 8, 4.5}, QStringLiteral("€")).setFontSize(7);
    // Which of these two is marked comes from LG_FACTURACION, not from the amount printed beside
    // them.
    Marca(h5, "chkFacturacionMenor", 92, y, QStringLiteral("hasta 120.000 €"), 28);
    Marca(h5, "chkFacturacionMayor", 128, y, QStringLiteral("más de 120.000 €"), 30);
    y += 7;
    Casilla(h5, "fldObservaciones", 0, y, 190, QStringLiteral("OBSERVACIONES"), 20);
    y += 26;
    // The signature is filled by the last step of Rellenar.
    BloqueFirma(h5, y, QStringLiteral("EL/LA TITULAR DE LA EMPRESA O REPRESENTANTE"));
    h5.setHeight(y + 26);
    h5.setNewPage(report::NewPage::Before);

    // The packer's block and the draft marks are decided as the sheets are laid out.
    h1.onFormat([this](report::FormatContext&) {
        // An empty province makes a draft: the marks on sheets 1 to 4 are shown and printing is
        // disallowed; any province hides them and allows printing.
        const bool borrador = item("fldDelegacion").text().isEmpty();
        for (int hoja = 1; hoja <= 4; ++hoja)
            item(QStringLiteral("imgBorrador%1").arg(hoja)).setVisible(borrador);
        setPrintingAllowed(!borrador);
    });
    h3.onFormat([this](report::FormatContext&) {
        // envasador_ is set by RellenarGenerales from the register's sector and must be known
        // before sheet 3 is formatted.
        item("lblEnvasadores").setVisible(envasador_);
        item("subreportProdEnv").setVisible(envasador_);
    });

    // Filling runs at start, before any section is formatted.
    onStart([this](report::Report&) { Rellenar(); });
}

// Fills the sheets step by step and reports progress at 25, 50, 75 and 100 through the optional
// progreso callback.
void report756::Rellenar() {
    // Each read on its own: a missing row leaves its boxes empty and the rest is still filled.
    prodEnv_->ci_expediente = ci_expediente;
    // Both subreports receive the file number here, before they start; each runs its own query in
    // its start handler.
    prodEnv_->numLineas = 17;
    balsas_->ci_expediente = ci_expediente;
    // Written first, so the draft choice does not depend on any of the later reads.
    item("fldDelegacion").setText(provincia);
    // Reset on every run; only the register read in RellenarGenerales can set it to true.
    envasador_ = false;
    // Both stay 0 when their step fails, and the later steps then query with 0.
    int32_t solicitud = 0;
    double registro = 0;
    PasoInforme([&] {
        // ObtenerCodExpDecla writes the request's code into solicitud through its out parameter;
        // the register comes from the request read by file number.
        gDataDeclaracion->ObtenerCodExpDecla(ci_expediente, solicitud);
        db::Recordset s = gDataDeclaracion->ObtenerSolicitud(ci_expediente);
        registro = s.RecordCount() ? Numero(s["CI_REGISTRO"]) : 0;
    });
    // progreso is optional; an unset callback skips the report of progress.
    const auto avance = [this](int valor) {
        if (progreso) progreso(valor);
    };
    PasoInforme([&] { RellenarGenerales(solicitud, registro); });
    avance(25);
    PasoInforme([&] {
        // Both tables have 25 rows, matching the counts in the layout.
        RellenarTablaFija(*this, "fldMat", kMaterias, 25, Materias(QStringLiteral("Consulta Consumo Anual"), ci_expediente),
                          QStringLiteral("materias primas"));
        RellenarTablaFija(*this, "fldProd", kProductos, 25,
                          Materias(QStringLiteral("Consulta Produccion Anual"), ci_expediente), QStringLiteral("productos"));
    });
    avance(50);
    PasoInforme([&] { RellenarInstalaciones(); });
    avance(75);
    PasoInforme([&] { RellenarUbicacion(registro); });
    PasoInforme([&] {
        // The signer is the request's representative, printed as written.
        db::Recordset s = gDataDeclaracion->ObtenerSolicitud(solicitud);
        RellenarFirma(*this, ciudad, dia, mes, agno, QStringLiteral("Fdo:"),
                      s.RecordCount() ? Texto(s["T_NOMBRE_REP"]) : QString());
    });
    avance(100);
}

// Fills sheet 1, the water and activities of sheet 2 and the waste water, ponds, turnover and
// remarks of sheet 5.
void report756::RellenarGenerales(int32_t solicitud, double registro) {
    auto set = [this](const QString& campo, const QString& t) { item(campo).setText(t); };
    // Project type codes and the words printed for them; type 50 is handled on its own and any
    // other code is skipped.
    static const QHash<int, QString> kTipos = {
        {10, "Instalación"},   {21, "Ampliación"},        {22, "Reducción"},          {23, "Perfeccionamiento"},
        {24, "Sustitución"},   {25, "Cambio actividad"},  {26, "Traslado"},           {27, "Cese funcionamiento"},
        {28, "Cambio titularidad"}, {29, "Arrendamiento"}, {30, "Legalización"},
        {40, "Servicios de ingeniería, diseño y consultoría."}, {41, "Asistencia técnica"}};
    // Each block is read on its own: a failing read leaves only its own boxes empty.
    PasoInforme([&] {
        QString tipos;
        for (db::Recordset t = gDataDeclaracion->ObtenerSolicitudesTipos(solicitud); !t.isEOF(); t.MoveNext()) {
            const int tipo = int(Numero(t["C_TIPO_PROYECTO"]));
            // Type 50 is put in front: types 21, 50 and 26 give ", Ampliación", then ", Adec.
            // Registral, Ampliación", then ", Adec. Registral, Ampliación, Traslado", and the
            // leading ", " is dropped below.
            if (tipo == 50)
                tipos = QStringLiteral(", Adec. Registral") + tipos;
            else if (kTipos.contains(tipo))
                tipos += QStringLiteral(", ") + kTipos.value(tipo);
        }
        // With no types, tipos stays empty and nothing is cut.
        if (tipos.startsWith(QLatin1String(", ")))
            tipos = tipos.mid(2);
        set("fldTiposProyecto", tipos);
        set("fldFecha", QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    });
    PasoInforme([&] {
        db::Recordset ind = gDatos->LeerLista(QStringLiteral("SELECT * FROM VORN_INDUSTRIAS WHERE CI_EXPEDIENTE = %1").arg(ci_expediente));
        if (ind.RecordCount() > 0) {
            // Each nonzero part goes through RellenarCeros with width 2 or 5; a zero part leaves
            // its side of the "/" empty, so both zero print just "/".
            const double pk = Numero(ind["C_PROV_KEV"]), nk = Numero(ind["C_NUM_KEV"]);
            set("fldNumRegistro", (pk != 0 ? RellenarCeros(Entero(ind["C_PROV_KEV"]), 2) : QString()) + QStringLiteral("/") +
                                      (nk != 0 ? RellenarCeros(Entero(ind["C_NUM_KEV"]), 5) : QString()));
            set("fldEstablecimientos", Miles(ind["N_ESTABLECIMIENTO"]));
            set("fldNombre", Mayus(ind["T_NOMBRE"]));
            RellenarDireccion(*this, ind, {}, QStringLiteral("fldInd"), true);
            const double prov = Numero(ind["C_PROVINCIA_IND"]);
            set("fldMunicipio", NombreMunicipio(prov, Numero(ind["C_MUNICIPIO_IND"])).toUpper());
            set("fldProvincia", NombreProvincia(prov).toUpper());
            set("fldCP", CodigoPostal(ind["N_POSTAL"]));
            set("fldTelefono", Mayus(ind["T_TELEFONO"]));
            set("fldFax", Mayus(ind["T_FAX"]));
            // L_EXPLOTACION "P" marks own operation and "A" leasing; any other value marks
            // neither.
            const QString explotacion = Mayus(ind["L_EXPLOTACION"]);
            set("chkPropia", X(explotacion == QLatin1String("P")));
            set("chkArrendamiento", X(explotacion == QLatin1String("A")));
            set("fldSupTotal", Importe(ind["M2_SUPERFICIE_TOTAL"]));
            set("fldSupCubierta", Importe(ind["M2_SUPERFICIE_CUBIERTA"]));
            set("fldTecnicos", Miles(ind["N_TECNICO"]));
            set("fldAdministrativos", Miles(ind["N_ADMINISTRATIVO"]));
            set("fldFijos", Miles(ind["N_FIJOS"]));
            set("fldJornales", Miles(ind["N_JORNALES_EVENTUALES"]));
            // The total adds technicians, administrative staff, fixed workers and N_OTROS, printed
            // with no decimals.
            const double total = Numero(ind["N_TECNICO"]) + Numero(ind["N_ADMINISTRATIVO"]) + Numero(ind["N_FIJOS"]) +
                                 Numero(ind["N_OTROS"]);
            set("fldTotal", db::displayNumber(total, 0));
            set("fldHoras", Horas(ind["N_HORAS_SEMANA"]));
            set("fldDias", Entero(ind["N_DIAS_AGNO"]));
            set("fldFacturacion", ind["NU_VOLUMEN_FACTURACION"].isNullOrEmpty()
                                      ? QString()
                                      : db::formatValue(ind["NU_VOLUMEN_FACTURACION"], QStringLiteral("#,###,##0.00")));
            // LG_FACTURACION zero marks "up to 120.000 €" and any other value "more than"; one of
            // the two is marked whenever the industry row exists.
            const bool menor = Numero(ind["LG_FACTURACION"]) == 0;
            set("chkFacturacionMenor", X(menor));
            set("chkFacturacionMayor", X(!menor));
            set("fldObservaciones", Mayus(ind["T_OBSERVACIONES"]));
        }
    });
    PasoInforme([&] {
        db::Recordset tit = gDataDeclaracion->ObtenerTitulares(ci_expediente);
        if (tit.RecordCount() > 0) {
            set("fldNombreTit", Mayus(tit["T_NOMBRE_TIT"]));
            set("fldCIFTit", Mayus(tit["T_CIFNIF_TIT"]));
            RellenarDireccion(*this, tit, QStringLiteral("_TIT"), QStringLiteral("fldTit"), true);
            const double prov = Numero(tit["C_PROVINCIA_TIT"]);
            set("fldMunicipioTit", NombreMunicipio(prov, Numero(tit["C_MUNICIPIO_TIT"])).toUpper());
            set("fldProvinciaTit", NombreProvincia(prov).toUpper());
            set("fldCPTit", CodigoPostal(tit["N_POSTAL_TIT"]));
            set("fldTelefonoTit", Mayus(tit["T_TELEFONO_TIT"]));
            set("fldFaxTit", Mayus(tit["T_FAX_TIT"]));
            set("fldEmailTit", Texto(tit["E_MAIL_TIT"]));
            // C_NATURALEZA 1 to 5 marks the matching box; any other value marks none.
            const int naturaleza = int(Numero(tit["C_NATURALEZA"]));
            for (int i = 1; i <= 5; ++i)
                set(QStringLiteral("chkNaturaleza%1").arg(i), X(naturaleza == i));
            set("fldCapital", Importe(tit["IE_CAPITAL_SOCIAL"]));
            set("fldExtranjero", Texto(tit["P_EXTRANJERO"]));
            set("fldProcedencia", Mayus(tit["T_PROCEDENCIA"]));
        }
    });
    PasoInforme([&] {
        // registro is written with no decimals into the query text; without a register row the
        // sanitary number stays empty and envasador_ stays false.
        db::Recordset reg = gDatos->LeerLista(QStringLiteral("SELECT C_SANITARIO, C_SECTOR FROM VORN_REGISTROS WHERE CI_REGISTRO = %1")
                                                  .arg(QString::number(registro, 'f', 0)));
        if (reg.RecordCount() > 0) {
            set("fldRegSanitario", Mayus(reg["C_SANITARIO"]));
            // Sector 10 shows the packer's block on sheet 3.
            envasador_ = Numero(reg["C_SECTOR"]) == 10;
        }
    });
    // Reads every column of a table's rows for the given file number; the steps below read only
    // the first row.
    auto fila = [](const QString& tabla, int32_t n) {
        return gDatos->LeerLista(QStringLiteral("SELECT * FROM %1 WHERE CI_EXPEDIENTE = %2").arg(tabla).arg(n));
    };
    PasoInforme([&] {
        db::Recordset pot = fila(QStringLiteral("VORN_POTENCIAS"), ci_expediente);
        // Boxes are filled only when a row exists, each field from the column paired with it.
        if (pot.RecordCount() > 0)
            for (const auto& [campo, columna] : {std::pair{"fldKwMotor", "KW_MOTOR"}, {"fldKwTermico", "KW_TERMICO"},
                                                 {"fldKvaTransformador", "KVA_TRANSFORMADOR"}, {"fldKwGenerador", "KW_GEN_ELECTRICO"},
                                                 {"fldM2Vapor", "M2_GEN_VAPOR"}, {"fldKwOtras", "KW_OTRAS"}})
                set(QString::fromLatin1(campo), Importe(pot[QString::fromLatin1(columna)]));
    });
    PasoInforme([&] {
        db::Recordset con = fila(QStringLiteral("VORN_CONSUMOS_ANUALES"), ci_expediente);
        if (con.RecordCount() > 0)
            for (const auto& [campo, columna] :
                 {std::pair{"fldKwElectrica", "KW_ELECTRICA"}, {"fldTmFueloil", "TM_FUELOIL"}, {"fldTmGasoil", "TM_GASOIL"},
                  {"fldTmGasolina", "TM_GASOLINA"}, {"fldTmCarbon", "TM_CARBON"}, {"fldTmPropano", "TM_PROPANO"},
                  {"fldM3Natural", "M3_NATURAL"}, {"fldM3Ciudad", "M3_CIUDAD"}, {"fldTmOtros", "TM_OTROS"}})
                set(QString::fromLatin1(campo), Importe(con[QString::fromLatin1(columna)]));
    });
    PasoInforme([&] {
        db::Recordset agua = fila(QStringLiteral("VORN_INSTALACIONES_AGUA"), ci_expediente);
        if (agua.RecordCount() > 0) {
            // A flag counts as set when its column is nonzero.
            auto si = [&](const char* c) { return Numero(agua[QString::fromLatin1(c)]) != 0; };
            const bool instalacion = si("L_INSTALACION");
            set("chkAguaSi", X(instalacion));
            set("chkAguaNo", X(!instalacion));
            // Water sources are marked only when there is an installation; otherwise their boxes
            // stay empty.
            if (instalacion)
                for (const auto& [campo, columna] : {std::pair{"chkPozo", "L_POZO"}, {"chkRio", "L_RIO"},
                                                     {"chkEmbalse", "L_EMBALSE"}, {"chkRed", "L_RED"}})
                    set(QString::fromLatin1(campo), X(si(columna)));
            set("fldConsumoAgua", Importe(agua["M3H_CONSUMO"]));
            set("fldCapacidadDeposito", Importe(agua["M3_CAPACIDAD"]));
            // For each treatment both SI and NO are written, and its value only when SI; the names
            // match those laid out on sheet 2.
            for (const auto& [n, marca, valor] : {std::tuple{"Previa", "L_PREVIA", "P_DEPURA_PREVIA"},
                                                  {"Desmineraliza", "L_DESMINERALIZACION", "LH_DESMINERALIZA"},
                                                  {"Recirculacion", "L_RECIRCULACION", "P_RECIRCULACION"}}) {
                const QString nombre = QString::fromLatin1(n);
                set("chk" + nombre + "Si", X(si(marca)));
                set("chk" + nombre + "No", X(!si(marca)));
                set("fld" + nombre, si(marca) ? Texto(agua[QString::fromLatin1(valor)]) : QString());
            }
        }
    });
    PasoInforme([&] {
        db::Recordset ver = fila(QStringLiteral("VORN_VERTIDOS_RESIDUALES"), ci_expediente);
        // Stays false when there is no row, so "NO" is then marked for waste water.
        bool algunDestino = false;
        if (ver.RecordCount() > 0) {
            const bool depura = Numero(ver["L_DEPURACION"]) != 0;
            set("chkDepuracionSi", X(depura));
            set("chkDepuracionNo", X(!depura));
            for (const auto& [campo, columna] : {std::pair{"chkCauce", "L_CAUCE_PUBLICO"}, {"chkPozoNegro", "L_POZO_NEGRO"},
                                                 {"chkRedVertido", "L_RED"}, {"chkCampo", "L_CAMPO"},
                                                 {"chkFosa", "L_FOSA_SEPTICA"}, {"chkAcequia", "L_ACEQUIA"}}) {
                const bool marcado = Numero(ver[QString::fromLatin1(columna)]) != 0;
                algunDestino = algunDestino || marcado;
                set(QString::fromLatin1(campo), X(marcado));
            }
        }
        set("chkVertidosSi", X(algunDestino));
        set("chkVertidosNo", X(!algunDestino));
        // Without any destination the purification marks are cleared, whatever L_DEPURACION holds.
        if (!algunDestino) {
            set("chkDepuracionSi", {});
            set("chkDepuracionNo", {});
        }
    });
    PasoInforme([&] {
        // Only the count matters here; the rows themselves are printed by subreportBalsasVertidos.
        const bool balsas = fila(QStringLiteral("VORND_BALSAS_VERTIDOS"), ci_expediente).RecordCount() > 0;
        set("chkBalsasSi", X(balsas));
        set("chkBalsasNo", X(!balsas));
    });
    // Units that read "DESCONOCIDO" print as empty cells.
    PasoInforme([&] {
        std::vector<QStringList> actividades;
        for (db::Recordset a = gDataDeclaracion->ObtenerActividadesIndustria(ci_expediente); !a.isEOF(); a.MoveNext())
            actividades.push_back({Mayus(a["Descripcion"]), Texto(a["Actividad"]), Importe(a["Cantidad"]),
                                   MayusDistinto(a["Medida"], "DESCONOCIDO")});
        RellenarTablaFija(*this, "fldAct", kActividades, 13, actividades, QStringLiteral("actividades"));
    });
}

// Reads the installations, sorts them by ORDEN, stores them in the shared instalaciones_, sets the
// sheet count and fills sheet 4's table with the first block.
void report756::RellenarInstalaciones() {
    InstalacionesDeclaracion& d = *instalaciones_;
    // Cleared first so that a second run does not append to the rows of the first.
    d = {};
    // Keeps the sort key, whether it parsed, the six cells and the power text with a decimal
    // point.
    struct Fila {
        double orden;
        bool numerico;
        QStringList texto;
        QString potencia;
    };
    std::vector<Fila> filas;
    db::Recordset r = gDatos->conexionCompartida()->storedQuery(QStringLiteral("Consulta Instalaciones"),
                                                                {Valor::largo(ci_expediente)});
    for (; !r.isEOF(); r.MoveNext()) {
        bool ok = false;
        const double orden = Texto(r["ORDEN"]).toDouble(&ok);
        // The power is kept twice: as printed text in the cells, and with commas replaced by
        // points for the reformatting on later sheets.
        filas.push_back({orden, ok,
                         {Mayus(r["Instalacion"]), Entero(r["ano"]), Mayus(r["procedencia"]), Entero(r["num"]),
                          Texto(r["Potencia"]), Mayus(r["Rend"])},
                         Texto(r["Potencia"]).replace(QLatin1Char(','), QLatin1Char('.'))});
    }
    // ORDEN is text: "10" comes after "2".
    std::stable_sort(filas.begin(), filas.end(), [](const Fila& a, const Fila& b) {
        // Rows whose ORDEN parses come first; among them the smaller number goes first, so "2"
        // precedes "10".
        if (a.numerico != b.numerico)
            return a.numerico;
        // Two unparsed rows compare equal, and stable_sort keeps them in query order after the
        // numeric ones.
        return a.numerico && a.orden < b.orden;
    });
    for (Fila& f : filas) {
        d.filas.push_back(std::move(f.texto));
        d.potencias.push_back(f.potencia);
    }
    const int n = int(d.filas.size());
    // Ceiling division with at least one sheet: with k rows per sheet, n = 0 gives 1, n = k gives
    // 1 and n = k + 1 gives 2.
    d.hojas = std::max(1, (n + kInstalacionesPorHoja - 1) / kInstalacionesPorHoja);
    // Sheet 4 reads "Hoja 4.1" only when continuation sheets follow; they number themselves from
    // 4.2 on.
    item("lblHoja4").setText(d.hojas > 1 ? QStringLiteral("Hoja 4.1 de 5") : QStringLiteral("   Hoja 4 de 5"));
    // Hidden when one sheet holds all the rows.
    item("report756_3").setVisible(d.hojas > 1);
    // Sheet 4 takes block 0; report756_3 prints the rest from the same shared rows.
    RellenarHojaInstalaciones(*this, "fldInst", d, 0);
}

// Fills the storage table and, from the register row, the UTM coordinates, zone and reference
// system of sheet 3.
void report756::RellenarUbicacion(double registro) {
    std::vector<QStringList> depositos;
    for (db::Recordset r = gDatos->conexionCompartida()->storedQuery(QStringLiteral("Consulta Depositos"),
                                                                     {Valor::largo(ci_expediente)});
         !r.isEOF(); r.MoveNext())
        depositos.push_back({Mayus(r["Descripcion"]), Importe(r["capacidad"]), MayusDistinto(r["MEDIDA"], "DESCONOCIDA")});
    // 11 rows, as laid out on sheet 3.
    RellenarTablaFija(*this, "fldDep", kDepositos, 11, depositos, QStringLiteral("depósitos, cámaras, almacenes y silos"));
    db::Recordset reg = gDatos->LeerLista(
        QStringLiteral("SELECT C_X, C_Y, CD_HUSO, CD_SIST_REFERENCIA FROM VORN_REGISTROS WHERE CI_REGISTRO = %1")
            .arg(QString::number(registro, 'f', 0)));
    // Without a register row the coordinates and their marks stay unfilled.
    if (reg.RecordCount() == 0)
        return;
    item("fldUtmX").setText(Coordenada(reg["C_X"]));
    item("fldUtmY").setText(Coordenada(reg["C_Y"]));
    // Both values are compared as text with exact strings; any other value marks no box.
    const QString huso = Texto(reg["CD_HUSO"]), sistema = Texto(reg["CD_SIST_REFERENCIA"]);
    item("chkHuso29").setText(X(huso == QLatin1String("29")));
    item("chkHuso30").setText(X(huso == QLatin1String("30")));
    for (int i = 1; i <= 3; ++i)
        item(QStringLiteral("chkSistema%1").arg(i)).setText(X(sistema == QString::number(i)));
}
