/*
 * Lays out and fills Anexo III in landscape, with one block of sheets per product obtained.
 * reportProduccion3A reads the declaration's 3A products at start and gets one detail row per
 * product. Each detail format sets the embedded subreportProd3AProd's declaration, product type
 * and LG_3A, so the subreport run for that row lists that product's lines. The subreport groups
 * its lines into sheets of kLineasPorHoja rows. Each sheet header carries forward the sums of the
 * earlier sheets, and each footer shows running sums up to its last line, labelled TOTAL on the
 * final sheet. Rellenar also hands the campaign's product names and vineyard-type names to the
 * subreport for its checkboxes and legend.
 */
#include "reports/vino/reportProduccion3A.h"

#include "data/wine/DaoVORND_DECL_PRODUCCION.h"
#include "data/wine/DaoVORND_DECL_PROD_3A.h"
#include "data/wine/DaoVORND_DECL_PROD_3A_DETALLE.h"
#include "platform/ui/UserInteraction.h"
#include "reports/FormularioImpreso.h"
#include "reports/vino/BloquesVino.h"

#include <array>

using namespace impreso;
using namespace impreso::vino;

namespace {

const QString kTitulo = QStringLiteral("DECLARACIÓN DE UVA Y MOSTO OBTENIDOS. CAMPAÑA");

// One line of a product's sheet; lg3b picks which of the four vineyard-type boxes is ticked.
struct LineaAnexo {
    QString descripcion, proveedor, nif, referencia, provincia;
    double tinto = 0, rosado = 0, blanco = 0, rendimiento = 0, superficie = 0;
    int lg3b = 0;
};

// One product of the declaration; lg3a is compared with 1 to 7 to tick the product box in the
// sheet header.
struct Producto3A {
    int32_t tipo = 0, lg3a = 0;
};

// Columns of a line: name, x, width. The four vineyard-type boxes follow the surface.
struct Col {
    const char* campo;
    double x, ancho;
};
// The column geometry shared by the header, detail and sum rows.
constexpr Col kDescripcion{"fldTX_DESCRIPCION", 0, 45};
constexpr Col kTinto{"fldNU_HLTINTO", 45, 18};
constexpr Col kRosado{"fldNU_HLROSADO", 63, 18};
constexpr Col kBlanco{"fldNU_HLBLANCO", 81, 18};
constexpr Col kRendimiento{"fldNU_RENDIMIENTO", 99, 18};
constexpr Col kSuperficie{"fldNU_SUPERFICIE", 117, 18};
// The four vineyard-type boxes of width 8 start at 135 and end at 167, where the supplier column
// begins.
constexpr double kXTipos = 135, kAnchoTipo = 8;
constexpr Col kProveedor{"fldTX_PROVEEDOR", 167, 40};
constexpr Col kNif{"fldTX_CIFNIF", 207, 20};
constexpr Col kReferencia{"fldNU_REFERENCIA", 227, 18};
constexpr Col kProvincia{"fldD_PROVINCIA", 245, 22};
constexpr Col kCodigo{"fldTX_CODIGO", 267, 10};
constexpr double kAlto = 5.5;

// Every line cell has the height kAlto, fits its text, has side and bottom rules, and uses its own
// name as caption.
report::Item& CeldaLinea(report::Section& s, const QString& nombre, double x, double y, double w, Qt::Alignment a) {
    return s.addField(nombre, {x, y, w, kAlto}).setFontSize(7).setPadding(0.5).setAlignment(a | Qt::AlignVCenter)
        .setFit(report::TextFit::Fit).setBorders(Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge).setCaption(nombre);
}

// A row of the four sums (red, rosé, white, surface) under their columns, with its caption.
void FilaSumas(report::Section& s, double y, const QString& prefijo, const QString& rotulo) {
    // The caption text set here is the default; the footer callback replaces the "fldSum" caption
    // on each sheet.
    s.addField(prefijo + QStringLiteral("Rotulo"), {0, y, 45, kAlto}).setText(rotulo).setFontSize(7).setBold(true)
        .setPadding(0.5).setAlignment(Qt::AlignRight | Qt::AlignVCenter)
        .setBorders(Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge | Qt::TopEdge);
    for (const auto& [suf, col] : {std::pair{"Tinto", kTinto}, std::pair{"Rosado", kRosado},
                                   std::pair{"Blanco", kBlanco}, std::pair{"Superficie", kSuperficie}})
        CeldaLinea(s, prefijo + QLatin1String(suf), col.x, y, col.ancho, Qt::AlignRight).setBold(true)
            .setBorders(Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge | Qt::TopEdge);
}

// With vacias set, all four cells are cleared instead of printing zeros.
void PonerSumas(report::Report& r, const QString& prefijo, const std::array<double, 4>& s, bool vacias) {
    const char* sufijos[] = {"Tinto", "Rosado", "Blanco", "Superficie"};
    for (int i = 0; i < 4; ++i)
        r.item(prefijo + QLatin1String(sufijos[i])).setText(vacias ? QString() : Hectolitros(s[std::size_t(i)]));
}

// Red, rosé, white and surface of lines [0, hasta).
std::array<double, 4> Sumas(const FilasInforme<LineaAnexo>& l, int hasta) {
    std::array<double, 4> s{};
    for (int i = 0; i < hasta && i < l.size(); ++i) {
        s[0] += l[i].tinto;
        s[1] += l[i].rosado;
        s[2] += l[i].blanco;
        s[3] += l[i].superficie;
    }
    return s;
}

} // namespace

subreportProd3AProd::subreportProd3AProd() {
    ProtegerSubinformeVino(*this);
    report::Group& hoja = addGroup(QStringLiteral("Hoja"));
    // The group key is the sheet number, index / kLineasPorHoja, so each run of kLineasPorHoja
    // lines forms one sheet and row kLineasPorHoja opens the second.
    hoja.setKey([](const report::RowView& r) { return QString::number(r.index() / kLineasPorHoja); });

    report::Section& cab = hoja.header();
    cab.addLabel({}, {0, 0, 60, 5}, QStringLiteral("PRODUCTO OBTENIDO:")).setFontSize(7.5).setBold(true);
    cab.addField("fldImpreso", {207, 0, 70, 5}).setFontSize(9).setBold(true)
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The seven product boxes are spread evenly across the page width; each label starts 5 after
    // its box and is 6 narrower than a step.
    const double paso = kAnchoApaisado / 7;
    for (int n = 1; n <= 7; ++n) {
        Marca(cab, QStringLiteral("fldLG_TIPO_PRODUCTO3A%1").arg(n), (n - 1) * paso, 5.5, {});
        cab.addLabel(QStringLiteral("lblLG_TIPO_PRODUCTO3A%1").arg(n), {(n - 1) * paso + 5, 5, paso - 6, 5}, {})
            .setFontSize(6).setFit(report::TextFit::Shrink);
    }
    const double y = 11.5;
    CabeceraTabla(cab, y, 10, {{QStringLiteral("DESIGNACIÓN"), 45}});
    CabeceraTabla(cab, y, 4, {{QStringLiteral("HECTOLITROS"), 54}}, 45);
    CabeceraTabla(cab, y + 4, 6, {{QStringLiteral("TINTO"), 18}, {QStringLiteral("ROSADO"), 18}, {QStringLiteral("BLANCO"), 18}}, 45);
    CabeceraTabla(cab, y, 10, {{QStringLiteral("RENDIMIENTO (hl/ha)"), 18}, {QStringLiteral("SUPERFICIE (ha)"), 18}}, 99);
    CabeceraTabla(cab, y, 4, {{QStringLiteral("TIPO DE VIÑEDO (*)"), 32}}, kXTipos);
    CabeceraTabla(cab, y + 4, 6, {{"1", 8}, {"2", 8}, {"3", 8}, {"4", 8}}, kXTipos);
    CabeceraTabla(cab, y, 4, {{QStringLiteral("PROVEEDOR"), 60}}, 167);
    CabeceraTabla(cab, y + 4, 6, {{QStringLiteral("NOMBRE"), 40}, {QStringLiteral("N.I.F."), 20}}, 167);
    CabeceraTabla(cab, y, 10, {{QStringLiteral("Nº JUSTIFICANTE"), 18}, {QStringLiteral("PROVINCIA"), 22},
                               {QStringLiteral("CÓDIGO"), 10}}, 227);
    // The header ends with the carried-forward row, filled by the header callback.
    FilaSumas(cab, y + 10, QStringLiteral("fldAnt"), QStringLiteral("SUMA ANTERIOR"));
    cab.setHeight(y + 10 + kAlto);

    report::Section& d = detail();
    d.setHeight(kAlto);
    for (const Col& c : {kDescripcion, kTinto, kRosado, kBlanco, kRendimiento, kSuperficie, kProveedor, kNif,
                         kReferencia, kProvincia, kCodigo})
        CeldaLinea(d, QString::fromLatin1(c.campo), c.x, 0, c.ancho,
              (c.x > 0 && c.x < kXTipos) || c.x == kReferencia.x ? Qt::AlignRight : Qt::AlignLeft);
    // One centred, bold cell per vineyard type, ticked from the line's lg3b.
    for (int n = 1; n <= 4; ++n)
        CeldaLinea(d, QStringLiteral("fldLG_3B%1").arg(n), kXTipos + (n - 1) * kAnchoTipo, 0, kAnchoTipo, Qt::AlignHCenter)
            .setBold(true);

    report::Section& pie = hoja.footer();
    FilaSumas(pie, 0, QStringLiteral("fldSum"), QStringLiteral("SUMA Y SIGUE"));
    pie.addField("fldLeyendaTipos", {0, kAlto + 1, kAnchoApaisado, 4}).setFontSize(6).setFit(report::TextFit::Fit);
    pie.setHeight(kAlto + 5);

    auto lineas = std::make_shared<FilasInforme<LineaAnexo>>();
    // Lines are read for the ID_SECPRODUCCION and ID_TIPO_PRODUCTO that the parent sets in its
    // detail format before this subreport runs.
    onStart([this, lineas](report::Report&) {
        lineas->filas.clear();
        for (db::Recordset r = DaoVORND_DECL_PROD_3A_DETALLE().LeerListaProduccion3AProducto(ID_SECPRODUCCION,
                                                                                            ID_TIPO_PRODUCTO);
             !r.isEOF(); r.MoveNext()) {
            LineaAnexo l;
            l.descripcion = Texto(r[QStringLiteral("TX_DESCRIPCION")]);
            l.tinto = Cantidad(r[QStringLiteral("NU_HLTINTO")]);
            l.rosado = Cantidad(r[QStringLiteral("NU_HLROSADO")]);
            l.blanco = Cantidad(r[QStringLiteral("NU_HLBLANCO")]);
            l.rendimiento = Cantidad(r[QStringLiteral("NU_RENDIMIENTO")]);
            l.superficie = Cantidad(r[QStringLiteral("NU_SUPERFICIE")]);
            l.lg3b = int(Numero(r[QStringLiteral("LG_3B")]));
            l.proveedor = Texto(r[QStringLiteral("TX_PROVEEDOR")]);
            l.nif = Texto(r[QStringLiteral("TX_CIFNIF")]);
            l.referencia = Entero(r[QStringLiteral("NU_REFERENCIA")]);
            l.provincia = Texto(r[QStringLiteral("D_PROVINCIA")]);
            lineas->filas.push_back(l);
        }
        // Product labels come from productos3A by box number; a number with no entry gives an
        // empty label.
        for (int n = 1; n <= 7; ++n)
            item(QStringLiteral("lblLG_TIPO_PRODUCTO3A%1").arg(n)).setText(productos3A.value(n));
        QStringList leyenda;
        // Only vineyard types 1 to 4 go into the legend, since only four boxes exist; with none,
        // the legend is blank.
        for (auto it = tiposVinedo.cbegin(); it != tiposVinedo.cend(); ++it)
            if (it.key() >= 1 && it.key() <= 4) leyenda << QString::number(it.key()) + QStringLiteral(": ") + it.value();
        item(QStringLiteral("fldLeyendaTipos"))
            .setText(leyenda.isEmpty() ? QString() : QStringLiteral("(*) Tipo de viñedo. ") + leyenda.join(QStringLiteral("; ")));
        lineas->Asignar(*this);
    });
    cab.onFormat([this, lineas](report::FormatContext& ctx) {
        // The header is formatted with the first row of its sheet, so the sheet number is that
        // index / kLineasPorHoja + 1.
        const int primera = ctx.row().index();
        ctx.item(QStringLiteral("fldImpreso"))
            .setText(QStringLiteral("IMPRESO Nº ") + QString::number(primera / kLineasPorHoja + 1));
        for (int n = 1; n <= 7; ++n) ctx.item(QStringLiteral("fldLG_TIPO_PRODUCTO3A%1").arg(n)).setText(X(n == LG_3A));
        // The sheets before this one, carried forward; nothing on the first.
        PonerSumas(*this, QStringLiteral("fldAnt"), Sumas(*lineas, primera), primera == 0);
    });
    d.onFormat([lineas](report::FormatContext& ctx) {
        const LineaAnexo& l = (*lineas)[ctx.row().index()];
        auto poner = [&](const char* campo, const QString& t) { ctx.item(QString::fromLatin1(campo)).setText(t); };
        poner(kDescripcion.campo, l.descripcion);
        poner(kTinto.campo, Hectolitros(l.tinto));
        poner(kRosado.campo, Hectolitros(l.rosado));
        poner(kBlanco.campo, Hectolitros(l.blanco));
        poner(kRendimiento.campo, UnDecimal(l.rendimiento));
        poner(kSuperficie.campo, Hectolitros(l.superficie));
        for (int n = 1; n <= 4; ++n) ctx.item(QStringLiteral("fldLG_3B%1").arg(n)).setText(X(n == l.lg3b));
        poner(kProveedor.campo, l.proveedor);
        poner(kNif.campo, l.nif);
        poner(kReferencia.campo, l.referencia);
        poner(kProvincia.campo, l.provincia);
        // The code column is always printed empty.
        poner(kCodigo.campo, {});
    });
    pie.onFormat([this, lineas](report::FormatContext& ctx) {
        // The footer sees the sheet's last row; more lines follow only when the next index is
        // still inside the list.
        const int ultima = ctx.row().index();
        const bool quedan = ultima + 1 < lineas->size();
        item(QStringLiteral("fldSumRotulo")).setText(quedan ? QStringLiteral("SUMA Y SIGUE") : QStringLiteral("TOTAL"));
        // The sums are cumulative up to this sheet's last line, so the final footer labelled TOTAL
        // covers every line.
        PonerSumas(*this, QStringLiteral("fldSum"), Sumas(*lineas, ultima + 1), false);
        // Every sheet is a page of its own.
        ctx.section().setNewPage(quedan ? report::NewPage::After : report::NewPage::None);
    });
}

reportProduccion3A::reportProduccion3A() {
    setTitle(QStringLiteral("Anexo III"));
    setOrientation(report::Orientation::Landscape);
    lineas_ = std::make_shared<subreportProd3AProd>();
    const double w = kAnchoApaisado;

    report::Section& cab = pageHeader();
    double y = CabeceraYTitulo(cab, w, QStringLiteral("ANEXO III"));
    OpcionesPropietario prop;
    prop.postalYTelefono = false;
    y = BloquePropietario(cab, y, w, QStringLiteral("DATOS DEL DECLARANTE"), prop);
    cab.setHeight(y + 2);

    report::Section& d = detail();
    d.addSubReport("subreportProd3AProd", {0, 0, w, 5}, lineas_).setCanShrink(true);
    d.setHeight(5);

    report::Section& pie = pageFooter();
    BloqueLugarFecha(pie, 1, w);
    pie.addLabel({}, {w - 60, 1, 60, 6}, QStringLiteral("Firma del declarante:")).setFontSize(7)
        .setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pie.setHeight(8);

    auto productos = std::make_shared<FilasInforme<Producto3A>>();
    onStart([this, productos](report::Report&) {
        // The orientation is set again at each start, as well as in the constructor.
        setOrientation(report::Orientation::Landscape);
        productos->filas.clear();
        // The heading and the product sheets are read apart: a declaration or owner that cannot be
        // read leaves its boxes empty but never hides the products behind "no products".
        Proteger([this] { Rellenar(); });
        Proteger([this, productos] {
            for (db::Recordset r = DaoVORND_DECL_PROD_3A().LeerListaProduccionInforme(ID_SECPRODUCCION, false); !r.isEOF();
                 r.MoveNext())
                productos->filas.push_back({int32_t(Numero(r[QStringLiteral("ID_TIPO_PRODUCTO")])),
                                            int32_t(Numero(r[QStringLiteral("LG_3A")]))});
        });
        productos->Asignar(*this);
        // With no products the report cancels, showing a message only when avisarSinProductos is
        // set; DocumentoProduccion turns this into a notice.
        if (productos->size() == 0) {
            if (avisarSinProductos)
                ui::interaction().message(QStringLiteral("No hay productos en el Anexo 3A."), QStringLiteral("Tesmora"),
                                          ui::Icon::Information);
            cancel();
        }
    });
    d.onFormat([this, productos](report::FormatContext& ctx) {
        const int i = ctx.row().index();
        // The keys must be set in the detail format, before the embedded subreport runs for this
        // row; otherwise every row would list the same product.
        lineas_->ID_SECPRODUCCION = ID_SECPRODUCCION;
        lineas_->ID_TIPO_PRODUCTO = (*productos)[i].tipo;
        lineas_->LG_3A = (*productos)[i].lg3a;
        // The next product starts on a sheet of its own.
        ctx.section().setNewPage(i + 1 < productos->size() ? report::NewPage::After : report::NewPage::None);
    });
}

void reportProduccion3A::Rellenar() {
    const auto d = DaoVORND_DECL_PRODUCCION().Leer(ID_SECPRODUCCION);
    const entVORND_DECL_PRODUCCION e = d.value_or(entVORND_DECL_PRODUCCION{});
    RellenarTitulo(*this, kTitulo, e.fld_NU_CAMP, true);
    RellenarLugarFecha(*this, e.fld_TX_LUGAR, d ? e.fld_FH_FIRMA : QDateTime());
    OpcionesPropietario prop;
    prop.postalYTelefono = false;
    RellenarPropietario(*this, e.fld_TX_CIFNIF, prop, false);
    // Both name maps come from the declaration's campaign, which is the default value when the
    // declaration could not be read.
    lineas_->productos3A = ProductosPorCasilla(e.fld_NU_CAMP, QStringLiteral("LG_3A"));
    lineas_->tiposVinedo = ProductosPorCasilla(e.fld_NU_CAMP, QStringLiteral("LG_3B"));
}
