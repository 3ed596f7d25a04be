/*
 * Lays out and fills the printed stock declaration. reportExistencias builds a portrait detail
 * section with the title, owner and winery blocks, and embeds subreportProdExist for the stock
 * table. At the start of each run, Rellenar passes the declaration id to the subreport, fills the
 * heading, place and date, and ticks the owner's role and the winery-or-warehouse boxes. The
 * subreport reads the declaration's product lines into a shared row list at its own start and
 * classes each line as product, total or heading. Its detail format callback draws one row per
 * entry, computing the total column and framing the total rows.
 */
#include "reports/vino/reportExistencias.h"

#include "data/wine/DaoVORND_DECL_EXISTENCIAS.h"
#include "data/wine/DaoVORND_DECL_EXIST_PROPIETARIOS.h"
#include "data/wine/DaoVORNR_DECL_EXIST_PRODUCTOS.h"
#include "reports/FormularioImpreso.h"
#include "reports/vino/BloquesVino.h"

#include <QSet>

using namespace impreso;
using namespace impreso::vino;

namespace {

// Title prefix passed to RellenarTitulo together with the declaration's campaign.
const QString kTitulo = QStringLiteral("DECLARACIÓN DE EXISTENCIAS DE VINOS Y MOSTOS EN BODEGA. CAMPAÑA");

// Producto rows carry the editable flag; a row becomes Total when an earlier row named its id as
// parent; any other row stays Encabezado and prints without amounts.
struct FilaExistencias {
    enum Clase { Producto, Total, Encabezado };
    Clase clase = Encabezado;
    QString descripcion, observaciones;
    double tinto = 0, rosado = 0, blanco = 0;
};

// Amount field names in the order the format callback fills them: the computed total first, then
// red, rosé and white.
const char* const kImportes[] = {"fldTOTAL", "fldNU_HLTINTO", "fldNU_HLROSADO", "fldNU_HLBLANCO"};

} // namespace

subreportProdExist::subreportProdExist() {
    ProtegerSubinformeVino(*this);
    // The widths add up to 62 + 4 × 22 + 40 = 190, the same length as the closing rule drawn in
    // the footer.
    const std::vector<ColumnaVino> columnas = {{QStringLiteral("PRODUCTO"), 62}, {QStringLiteral("TOTAL"), 22},
                                               {QStringLiteral("TINTO"), 22},    {QStringLiteral("ROSADO"), 22},
                                               {QStringLiteral("BLANCO"), 22},   {QStringLiteral("OBSERVACIONES"), 40}};
    report::Section& cab = reportHeader();
    cab.setHeight(6);
    CabeceraTabla(cab, 0, 6, columnas);

    report::Section& d = detail();
    d.setHeight(5);
    d.addField("fldTX_DESCRIPCION_PROD", {0, 0, 62, 5}).setFontSize(7).setPadding(0.6).setCanGrow(true)
        .setBorders(Qt::LeftEdge).setStretch(true).setCaption(QStringLiteral("Producto"));
    // The amount columns start after the 62-wide product column; after four steps of 22, x is 150,
    // where the observations field is placed.
    double x = 62;
    for (const char* campo : kImportes) {
        d.addField(QString::fromLatin1(campo), {x, 0, 22, 5}).setFontSize(7).setPadding(0.6)
            .setAlignment(Qt::AlignRight | Qt::AlignVCenter).setFit(report::TextFit::Fit).setStretch(true)
            .setCaption(QStringLiteral("Existencias"));
        x += 22;
    }
    d.addField("fldTX_OBSERVACIONES", {x, 0, 40, 5}).setFontSize(6.5).setPadding(0.6).setFit(report::TextFit::Fit)
        .setStretch(true).setCaption(QStringLiteral("Observaciones"));
    report::Section& pie = reportFooter();
    pie.setHeight(1);
    pie.addLine({}, {0, 0}, {190, 0}).setLineWidth(0.2);

    // The rows live behind a shared pointer so that the start and format callbacks see the same
    // list; each run clears the list and refills it.
    auto filas = std::make_shared<FilasInforme<FilaExistencias>>();
    onStart([this, filas](report::Report&) {
        filas->filas.clear();
        // Parents are collected while reading, so only a parent named by an earlier row counts.
        // For example, two lines with parent 10 followed by the non-editable line with id 10 make
        // that third line a Total.
        QSet<qint64> padres;
        for (db::Recordset r = DaoVORNR_DECL_EXIST_PRODUCTOS().LeerListaProductosExist(ID_SECEXISTENCIAS); !r.isEOF();
             r.MoveNext()) {
            FilaExistencias f;
            const QString padre = Texto(r[QStringLiteral("NU_CONCEPTO_PADRE")]);
            // A blank parent is skipped, so it never turns into id 0.
            if (!padre.isEmpty()) padres.insert(qint64(Numero(Valor(padre))));
            const qint64 id = qint64(Numero(r[QStringLiteral("ID_TIPO_PRODUCTO")]));
            // The editable flag wins: an editable line stays a Producto even if it is also a
            // parent.
            if (Numero(r[QStringLiteral("LG_EDITABLE")]) != 0)
                f.clase = FilaExistencias::Producto;
            else if (padres.contains(id))
                f.clase = FilaExistencias::Total; // its products came before it
            f.descripcion = Texto(r[QStringLiteral("TX_DESCRIPCION")]);
            f.observaciones = Texto(r[QStringLiteral("TX_OBSERVACIONES")]);
            f.tinto = Cantidad(r[QStringLiteral("NU_HLTINTO")]);
            f.rosado = Cantidad(r[QStringLiteral("NU_HLROSADO")]);
            f.blanco = Cantidad(r[QStringLiteral("NU_HLBLANCO")]);
            filas->filas.push_back(f);
        }
        filas->Asignar(*this);
    });
    d.onFormat([filas](report::FormatContext& ctx) {
        const FilaExistencias& f = (*filas)[ctx.row().index()];
        report::Item& desc = ctx.item(QStringLiteral("fldTX_DESCRIPCION_PROD"));
        const bool esTotal = f.clase == FilaExistencias::Total;
        const bool conImportes = f.clase != FilaExistencias::Encabezado;
        // Only a total whose description is exactly "TOTAL" is right-aligned and rewritten; other
        // totals keep their own text, aligned left.
        const bool total = esTotal && f.descripcion == QLatin1String("TOTAL");
        desc.setText(total ? QStringLiteral("TOTAL") : f.descripcion)
            .setAlignment((total ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter)
            // Totals read bold like their amounts; descriptions beginning with "3" are emphasised too.
            .setBold(esTotal || f.descripcion.startsWith(QLatin1Char('3')));
        // The total column is summed here rather than read: 10.5 red, 0 rosé and 2.25 white give
        // 12.75, passed to UnDecimal.
        const double importes[] = {f.tinto + f.rosado + f.blanco, f.tinto, f.rosado, f.blanco};
        const Qt::Edges marco = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;
        const Qt::Edges reglas = Qt::LeftEdge | Qt::RightEdge;
        // Heading rows get empty amount cells; total rows are boxed on all four edges, while the
        // other rows get only side rules.
        for (int i = 0; i < 4; ++i)
            ctx.item(QString::fromLatin1(kImportes[i]))
                .setText(conImportes ? UnDecimal(importes[i]) : QString())
                .setBorders(esTotal ? marco : reglas)
                .setBold(esTotal);
        ctx.item(QStringLiteral("fldTX_OBSERVACIONES")).setText(f.observaciones).setBorders(esTotal ? marco : reglas);
    });
}

reportExistencias::reportExistencias() {
    setTitle(QStringLiteral("Declaración de Existencias"));
    productos_ = std::make_shared<subreportProdExist>();
    const double w = kAnchoVertical;
    report::Section& d = detail();
    double y = CabeceraYTitulo(d, w, QStringLiteral("DECLARACIÓN DE EXISTENCIAS"));
    OpcionesPropietario prop;
    prop.naturaleza = true;
    y = BloquePropietario(d, y, w, QStringLiteral("1.  DATOS DEL DECLARANTE"), prop);
    Marca(d, "fldLG_PRODUCTOR", 28, y + 0.5, QStringLiteral("PRODUCTOR"), 40);
    Marca(d, "fldLG_ALMACENISTA", 80, y + 0.5, QStringLiteral("ALMACENISTA"), 40);
    d.addLabel({}, {0, y + 0.5, 28, 4}, QStringLiteral("ACTÚA COMO:")).setFontSize(6.5).setBold(true);
    y += 7;
    y = BloqueBodega(d, y, w, QStringLiteral("2.  DATOS DE LA BODEGA O ALMACÉN"));
    d.addLabel({}, {0, y + 0.5, 28, 4}, QStringLiteral("TIPO:")).setFontSize(6.5).setBold(true);
    Marca(d, "fldLG_BODEGA", 28, y + 0.5, QStringLiteral("BODEGA"), 40);
    Marca(d, "fldLG_ALMACEN", 80, y + 0.5, QStringLiteral("ALMACÉN"), 40);
    y += 7;
    Titulo(d, y, {}, QStringLiteral("3.  EXISTENCIAS (en hectolitros)"), w);
    y += 7;
    // The table is placed at a nominal height of 5 and may shrink; the detail section ends 6 below
    // its top.
    d.addSubReport("subreportProdExist", {0, y, w, 5}, productos_).setCanShrink(true);
    d.setHeight(y + 6);

    report::Section& pie = reportFooter();
    pie.setHeight(32);
    BloqueLugarFecha(pie, 6, w);
    pie.addLabel({}, {40, 14, 110, 4}, QStringLiteral("EL DECLARANTE")).setFontSize(7.5).setAlignment(Qt::AlignCenter);
    pie.addLabel({}, {40, 26, 110, 4}, QStringLiteral("Fdo.:")).setFontSize(7.5).setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // Filling runs at each start of the report, wrapped in Proteger.
    onStart([this](report::Report&) { Proteger([this] { Rellenar(); }); });
}

void reportExistencias::Rellenar() {
    // The subreport's id is set here, at the parent's start, before the subreport reads its rows.
    productos_->ID_SECEXISTENCIAS = ID_SECEXISTENCIAS;
    const auto d = DaoVORND_DECL_EXISTENCIAS().Leer(ID_SECEXISTENCIAS);
    // A missing declaration yields a default entity, so the boxes stay empty, and the signing date
    // is left empty instead of being taken from that default.
    const entVORND_DECL_EXISTENCIAS e = d.value_or(entVORND_DECL_EXISTENCIAS{});
    RellenarTitulo(*this, kTitulo, e.fld_NU_CAMP, false);
    RellenarLugarFecha(*this, e.fld_TX_LUGAR, d ? e.fld_FH_FIRMA : QDateTime());
    OpcionesPropietario prop;
    prop.naturaleza = true;
    RellenarPropietario(*this, e.fld_TX_CIFNIF, prop, true);
    std::optional<entVORND_DECL_EXIST_PROPIETARIOS> p;
    // Owner roles are looked up only for a non-blank NIF, after trimming; otherwise both role
    // boxes are unticked.
    if (!e.fld_TX_CIFNIF.trimmed().isEmpty()) p = DaoVORND_DECL_EXIST_PROPIETARIOS().Leer(e.fld_TX_CIFNIF.trimmed());
    item(QStringLiteral("fldLG_PRODUCTOR")).setText(X(p && p->fld_LG_PRODUCTOR));
    item(QStringLiteral("fldLG_ALMACENISTA")).setText(X(p && p->fld_LG_ALMACENISTA));
    const bool bodega = RellenarBodega(*this, e.fld_ID_NIDPB, true);
    item(QStringLiteral("fldLG_BODEGA")).setText(X(bodega));
    // ALMACÉN is ticked only when the declaration was read and RellenarBodega returned false.
    item(QStringLiteral("fldLG_ALMACEN")).setText(X(d && !bodega));
}
