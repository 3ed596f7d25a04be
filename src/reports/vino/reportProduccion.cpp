/*
 * Lays out and fills Anexo II, the production declaration. reportProduccion stacks the owner and
 * winery blocks, Cuadro C (subreportResumen3AProd) and Cuadro E (subreportProdProd), and ends with
 * a footer for the annex counts and the signature. At the parent's start, Rellenar copies the
 * declaration id and campaign into both subreports before they run. It then fills the heading,
 * owner, winery and annex boxes. Each subreport loads its rows at its own start into a list shared
 * with its detail format callback, which writes the current row. Cuadro E also moves three named
 * products out of the table into boxes A, B and C.
 */
#include "reports/vino/reportProduccion.h"

#include "data/wine/DaoVORND_DECL_PRODUCCION.h"
#include "data/wine/DaoVORND_DECL_PROD_3A.h"
#include "data/wine/DaoVORND_DECL_PROD_3A_DETALLE.h"
#include "data/wine/DaoVORND_DECL_PROD_3B.h"
#include "data/wine/DaoVORNR_DECL_PROD_PRODUCTOS.h"
#include "reports/FormularioImpreso.h"
#include "reports/vino/BloquesVino.h"

#include <array>

using namespace impreso;
using namespace impreso::vino;

namespace {

const QString kTitulo = QStringLiteral("DECLARACIÓN DE PRODUCCIÓN DE MOSTO Y VINO. CAMPAÑA");

// A row of a ruled table: fields side by side, the first left aligned, the rest amounts.
void FilaTabla(report::Section& d, const QStringList& campos, const std::vector<double>& anchos) {
    // Fields are laid out left to right, each starting where the previous one ends; with widths
    // {100, 30, 30, 30} they start at 0, 100, 130 and 160. anchos needs at least as many entries
    // as campos.
    double x = 0;
    for (qsizetype i = 0; i < campos.size(); ++i) {
        const double w = anchos[std::size_t(i)];
        report::Item& f = d.addField(campos[i], {x, 0, w, 5}).setFontSize(7).setPadding(0.6)
                              .setBorders(Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge).setStretch(true)
                              .setCaption(campos[i]);
        // The first field is a description that may grow; the others are right-aligned amounts
        // fitted to their cell.
        if (i == 0)
            f.setCanGrow(true).setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        else
            f.setFit(report::TextFit::Fit).setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        x += w;
    }
}

struct FilaResumen {
    QString descripcion;
    double hl = 0, superficie = 0;
};

// Six amounts in column order: must red, rosé and white, then wine red, rosé and white.
struct FilaCuadroE {
    QString descripcion;
    std::array<double, 6> hl{}; // must red, rosé, white; wine red, rosé, white
};

} // namespace

subreportResumen3AProd::subreportResumen3AProd() {
    ProtegerSubinformeVino(*this);
    // The widths add up to 190, the printed width used by the other tables.
    const std::vector<double> anchos = {100, 30, 30, 30};
    report::Section& cab = reportHeader();
    cab.setHeight(7);
    CabeceraTabla(cab, 0, 7, {{QStringLiteral("PRODUCTO"), 100}, {QStringLiteral("HECTOLITROS"), 30},
                              {QStringLiteral("SUPERFICIE (ha)"), 30}, {QStringLiteral("RENDIMIENTO (hl/ha)"), 30}});
    report::Section& d = detail();
    d.setHeight(5);
    FilaTabla(d, {"fldTX_DESCRIPCION", "fldNU_HLTOTAL", "fldNU_TOTALSUPERFICIE", "fldRENDIMIENTO"}, anchos);

    auto filas = std::make_shared<FilasInforme<FilaResumen>>();
    onStart([this, filas](report::Report&) {
        filas->filas.clear();
        for (db::Recordset r = DaoVORND_DECL_PROD_3A_DETALLE().LeerListaResumenProduccion3A(ID_SECPRODUCCION, NU_CAMP);
             !r.isEOF(); r.MoveNext())
            filas->filas.push_back({Texto(r[QStringLiteral("TX_DESCRIPCION")]), Cantidad(r[QStringLiteral("NU_HLTOTAL")]),
                                    Cantidad(r[QStringLiteral("NU_TOTALSUPERFICIE")])});
        filas->Asignar(*this);
    });
    d.onFormat([filas](report::FormatContext& ctx) {
        const FilaResumen& f = (*filas)[ctx.row().index()];
        ctx.item(QStringLiteral("fldTX_DESCRIPCION")).setText(f.descripcion);
        ctx.item(QStringLiteral("fldNU_HLTOTAL")).setText(Hectolitros(f.hl));
        ctx.item(QStringLiteral("fldNU_TOTALSUPERFICIE")).setText(Hectolitros(f.superficie));
        // Yield is hectolitres per hectare, for example 120 hl over 8 ha gives UnDecimal(15); a
        // surface of zero or less prints "0,00" instead of dividing.
        ctx.item(QStringLiteral("fldRENDIMIENTO"))
            .setText(f.superficie > 0 ? UnDecimal(f.hl / f.superficie) : QStringLiteral("0,00"));
    });
}

subreportProdProd::subreportProdProd() {
    ProtegerSubinformeVino(*this);
    // 54 for the product plus eight columns of 17 gives 190.
    const std::vector<double> anchos = {54, 17, 17, 17, 17, 17, 17, 17, 17};
    report::Section& cab = reportHeader();
    cab.setHeight(11);
    CabeceraTabla(cab, 0, 11, {{QStringLiteral("PRODUCTO"), 54}});
    // A two-level heading: the product cell spans the full 11; two group headings of 68 (four
    // columns of 17) start at x 54, with the four sub-columns of each below them at y 5.
    CabeceraTabla(cab, 0, 5, {{QStringLiteral("MOSTOS SIN CONCENTRAR (hl)"), 68}, {QStringLiteral("VINOS (hl)"), 68}}, 54);
    const QString col[] = {QStringLiteral("TINTO"), QStringLiteral("ROSADO"), QStringLiteral("BLANCO"),
                           QStringLiteral("TOTAL")};
    std::vector<ColumnaVino> sub;
    for (int g = 0; g < 2; ++g)
        for (const QString& c : col) sub.push_back({c, 17});
    CabeceraTabla(cab, 5, 6, sub, 54);

    report::Section& d = detail();
    d.setHeight(5);
    FilaTabla(d, {"fldTX_DESCRIPCION", "fldNU_MHLTINTO", "fldNU_MHLROSADO", "fldNU_MHLBLANCO", "fldTOTAL_MOSTO",
                  "fldNU_VHLTINTO", "fldNU_VHLROSADO", "fldNU_VHLBLANCO", "fldTOTAL_VINO"},
              anchos);

    report::Section& pie = reportFooter();
    pie.setHeight(18);
    pie.addLabel({}, {0, 2, 190, 4}, QStringLiteral("OTROS PRODUCTOS (hl)")).setFontSize(7).setBold(true);
    // Boxes A, B and C sit in rows 3.7 apart starting at y 7, which gives 7, 10.7 and 14.4.
    const struct {
        const char* campo;
        const char* titulo;
    } casillas[] = {{"fldCasillaA", "A) Mosto concentrado"},
                    {"fldCasillaB", "B) Zumo de uva"},
                    {"fldCasillaC", "C) Mosto concentrado rectificado"}};
    for (int i = 0; i < 3; ++i) {
        pie.addLabel({}, {0, 7 + i * 3.7, 60, 3.7}, QString::fromUtf8(casillas[i].titulo)).setFontSize(7);
        pie.addField(QString::fromLatin1(casillas[i].campo), {60, 7 + i * 3.7, 30, 3.7}).setFontSize(7)
            .setAlignment(Qt::AlignRight | Qt::AlignVCenter).setBorders(Qt::BottomEdge).setPadding(0.6)
            .setFit(report::TextFit::Fit).setCaption(QString::fromUtf8(casillas[i].titulo));
    }

    auto filas = std::make_shared<FilasInforme<FilaCuadroE>>();
    onStart([this, filas](report::Report&) {
        filas->filas.clear();
        // Boxes A, B and C hold these products wherever they stand in the list; they are not
        // table rows.
        const QString enCasilla[] = {QStringLiteral("Mosto Concentrado"), QStringLiteral("Zumo de Uva"),
                                     QStringLiteral("Mosto Concentrado Rectificado")};
        QString casillas[3];
        const char* const columnas[] = {"NU_MHLTINTO", "NU_MHLROSADO", "NU_MHLBLANCO",
                                        "NU_VHLTINTO", "NU_VHLROSADO", "NU_VHLBLANCO"};
        for (db::Recordset r = DaoVORNR_DECL_PROD_PRODUCTOS().LeerListaProductosProd(ID_SECPRODUCCION, false, false,
                                                                                     false, {});
             !r.isEOF(); r.MoveNext()) {
            FilaCuadroE f;
            f.descripcion = Texto(r[QStringLiteral("TX_DESCRIPCION")]);
            for (int i = 0; i < 6; ++i) f.hl[std::size_t(i)] = Cantidad(r[QString::fromLatin1(columnas[i])]);
            // A matched product fills its box and is kept out of the table; if a description
            // repeats, the last one read wins.
            bool usada = false;
            for (int c = 0; c < 3; ++c)
                if (f.descripcion == enCasilla[c]) {
                    // The box shows only the first amount, must red; the other five are not
                    // printed.
                    casillas[c] = Hectolitros(f.hl[0]);
                    usada = true;
                }
            if (!usada) filas->filas.push_back(f);
        }
        // The boxes are filled once per run, at start, before any row is formatted.
        item(QStringLiteral("fldCasillaA")).setText(casillas[0]);
        item(QStringLiteral("fldCasillaB")).setText(casillas[1]);
        item(QStringLiteral("fldCasillaC")).setText(casillas[2]);
        filas->Asignar(*this);
    });
    d.onFormat([filas](report::FormatContext& ctx) {
        const FilaCuadroE& f = (*filas)[ctx.row().index()];
        ctx.item(QStringLiteral("fldTX_DESCRIPCION")).setText(f.descripcion);
        const char* const campos[] = {"fldNU_MHLTINTO", "fldNU_MHLROSADO", "fldNU_MHLBLANCO",
                                      "fldNU_VHLTINTO", "fldNU_VHLROSADO", "fldNU_VHLBLANCO"};
        for (int i = 0; i < 6; ++i) ctx.item(QString::fromLatin1(campos[i])).setText(Hectolitros(f.hl[std::size_t(i)]));
        // Both totals are computed from the three colour columns, not read from the database.
        ctx.item(QStringLiteral("fldTOTAL_MOSTO")).setText(Hectolitros(f.hl[0] + f.hl[1] + f.hl[2]));
        ctx.item(QStringLiteral("fldTOTAL_VINO")).setText(Hectolitros(f.hl[3] + f.hl[4] + f.hl[5]));
    });
}

reportProduccion::reportProduccion() {
    setTitle(QStringLiteral("Declaración de Producción (Anexo II)"));
    resumen_ = std::make_shared<subreportResumen3AProd>();
    productos_ = std::make_shared<subreportProdProd>();
    const double w = kAnchoVertical;
    report::Section& d = detail();
    double y = CabeceraYTitulo(d, w, QStringLiteral("ANEXO II"));
    // Two boxes, 130 + 60 = 190 wide; the next block starts 11 below.
    FilaCasillas(d, y, {{"fldTX_DENOMORIGEN", QStringLiteral("DENOMINACIÓN DE ORIGEN"), 130},
                        {"fldTX_REGISTRO", QStringLiteral("Nº DE REGISTRO EN LA D.O."), 60}});
    y += 11;
    OpcionesPropietario prop;
    prop.naturaleza = true;
    y = BloquePropietario(d, y, w, QStringLiteral("1.  DATOS DEL PRODUCTOR"), prop);
    y += 1.5;
    y = BloqueBodega(d, y, w, QStringLiteral("2.  DATOS DE LA BODEGA"));
    y += 1.5;
    Titulo(d, y, {}, QStringLiteral("CUADRO C.  RESUMEN DE LOS DATOS DEL ANEXO III"), w);
    y += 6.5;
    // The Cuadro C subreport is placed at a nominal height of 5 and may shrink; the next title
    // follows 6 below.
    d.addSubReport("subreportResumen3AProd", {0, y, w, 5}, resumen_).setCanShrink(true);
    y += 6;
    Titulo(d, y, {}, QStringLiteral("CUADRO E.  MOSTOS Y VINOS OBTENIDOS"), w);
    y += 6.5;
    d.addSubReport("subreportProdProd", {0, y, w, 5}, productos_).setCanShrink(true);
    d.setHeight(y + 6);

    report::Section& pie = reportFooter();
    Titulo(pie, 2, {}, QStringLiteral("ANEXOS QUE SE ACOMPAÑAN"), w);
    Marca(pie, "fldAnexo3A", 0, 10, QStringLiteral("Anexo III. Nº de productos:"), 40);
    pie.addField("fldNumAnexo3A", {46, 10, 15, 4}).setFontSize(8).setBorders(Qt::BottomEdge)
        .setAlignment(Qt::AlignCenter).setCaption(QStringLiteral("Productos del Anexo III"));
    Marca(pie, "fldAnexo3B", 80, 10, QStringLiteral("Anexo IV. Nº de justificantes:"), 45);
    pie.addField("fldNumAnexo3B", {131, 10, 15, 4}).setFontSize(8).setBorders(Qt::BottomEdge)
        .setAlignment(Qt::AlignCenter).setCaption(QStringLiteral("Justificantes"));
    BloqueLugarFecha(pie, 20, w);
    pie.addLabel({}, {40, 28, 110, 4}, QStringLiteral("EL DECLARANTE")).setFontSize(7.5).setAlignment(Qt::AlignCenter);
    pie.addLabel({}, {40, 40, 110, 4}, QStringLiteral("Fdo.:")).setFontSize(7.5);
    pie.setHeight(46);

    onStart([this](report::Report&) { Proteger([this] { Rellenar(); }); });
}

void reportProduccion::Rellenar() {
    // The subreport keys are set at the parent's start, before either subreport reads its rows.
    resumen_->ID_SECPRODUCCION = ID_SECPRODUCCION;
    resumen_->NU_CAMP = NU_CAMP;
    productos_->ID_SECPRODUCCION = ID_SECPRODUCCION;
    const auto d = DaoVORND_DECL_PRODUCCION().Leer(ID_SECPRODUCCION);
    const entVORND_DECL_PRODUCCION e = d.value_or(entVORND_DECL_PRODUCCION{});
    // When the declaration is missing, the title falls back to the campaign set by the caller.
    RellenarTitulo(*this, kTitulo, d ? e.fld_NU_CAMP : NU_CAMP, true);
    item(QStringLiteral("fldTX_DENOMORIGEN")).setText(e.fld_TX_DENOMORIGEN.trimmed());
    item(QStringLiteral("fldTX_REGISTRO")).setText(e.fld_TX_REGISTRO.trimmed());
    RellenarLugarFecha(*this, e.fld_TX_LUGAR, d ? e.fld_FH_FIRMA : QDateTime());
    OpcionesPropietario prop;
    prop.naturaleza = true;
    RellenarPropietario(*this, e.fld_TX_CIFNIF, prop, false);
    RellenarBodega(*this, e.fld_ID_NIDPB, false);

    // The Anexo III box is ticked and the count printed only when there is at least one product;
    // with none, the box gets X(false) and the count stays blank.
    const int productos = DaoVORND_DECL_PROD_3A().LeerListaProduccionInforme(ID_SECPRODUCCION, false).RecordCount();
    item(QStringLiteral("fldAnexo3A")).setText(X(productos > 0));
    item(QStringLiteral("fldNumAnexo3A")).setText(productos > 0 ? QString::number(productos) : QString());
    // The receipt count is handled the same way from the Anexo 3B list for the declaration.
    const int recibos = DaoVORND_DECL_PROD_3B().LeerListaProduccion3BProducto(ID_SECPRODUCCION).RecordCount();
    item(QStringLiteral("fldAnexo3B")).setText(X(recibos > 0));
    item(QStringLiteral("fldNumAnexo3B")).setText(recibos > 0 ? QString::number(recibos) : QString());
}
