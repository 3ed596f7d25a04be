/*
 * Builds the Anexo IV purchase-sale receipt as a portrait form with one detail section, laid out
 * top to bottom by advancing a running y offset. The onStart handler loads every receipt into
 * `recibos` before any page is drawn. It also fills the buyer block once and sets the title and
 * the captions of the six origin boxes from the first receipt's campaign. The onFormat handler
 * then fills the vendor and product fields of one receipt per detail row. `recibos` and
 * `comprador_` are shared pointers captured by both lambdas, so the data read at start is still
 * there when rows are formatted.
 */
#include "reports/vino/reportProduccion3B.h"

#include "data/wine/DaoVORND_DECL_PRODUCCION.h"
#include "data/wine/DaoVORND_DECL_PROD_3A_DETALLE.h"
#include "data/wine/DaoVORND_DECL_PROD_3B.h"
#include "platform/ui/UserInteraction.h"
#include "reports/FormularioImpreso.h"
#include "reports/vino/BloquesVino.h"

#include <memory>

using namespace impreso;
using namespace impreso::vino;

namespace {

const QString kTitulo = QStringLiteral("JUSTIFICANTE DE COMPRA-VENTA DE UVA Y MOSTO. CAMPAÑA");

struct Recibo {
    QString referencia, nif, naturaleza, cantidad, provincia, lugar, documento;
    QDateTime fecha;
    double rendimiento = 0;
    int lg3b = 0;
    int32_t campana = 0;
};

} // namespace

reportProduccion3B::reportProduccion3B() {
    setTitle(QStringLiteral("Justificantes de Compra-Venta (Anexo IV)"));
    const double w = kAnchoVertical;
    report::Section& d = detail();
    // Each block helper returns or takes the current y, and the fixed increments after each call
    // leave room for the block just drawn, so moving one block means shifting every later offset.
    double y = CabeceraYTitulo(d, w, QStringLiteral("ANEXO IV"));
    d.addLabel({}, {0, y, 50, 6}, QStringLiteral("JUSTIFICANTE Nº")).setBold(true).setFontSize(9)
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    d.addField("fldNU_REFERENCIA", {52, y, 40, 6}).setBold(true).setFontSize(9).setBorders(Qt::BottomEdge)
        .setAlignment(Qt::AlignCenter).setFit(report::TextFit::Fit).setCaption(QStringLiteral("Nº de justificante"));
    y += 9;
    OpcionesPropietario vendedor;
    vendedor.sufijo = QStringLiteral("_PROV");
    y = BloquePropietario(d, y, w, QStringLiteral("1.  DATOS DEL VENDEDOR (PROVEEDOR)"), vendedor);
    y += 1.5;
    OpcionesPropietario comprador;
    y = BloquePropietario(d, y, w, QStringLiteral("2.  DATOS DEL COMPRADOR (DECLARANTE)"), comprador);
    y += 1.5;
    Titulo(d, y, {}, QStringLiteral("3.  PRODUCTO OBJETO DE LA COMPRA-VENTA"), w);
    y += 6.5;
    FilaCasillas(d, y, {{"fldTX_DESCRIPCION", QStringLiteral("NATURALEZA DEL PRODUCTO"), 90},
                        {"fldNU_CANTIDAD", QStringLiteral("CANTIDAD (kg / hl)"), 30},
                        {"fldD_PROVINCIA", QStringLiteral("PROVINCIA DE OBTENCIÓN"), 40},
                        {"fldNU_RENDIMIENTO", QStringLiteral("RENDIMIENTO MEDIO"), 30}});
    y += 11;
    d.addLabel({}, {0, y, 60, 4}, QStringLiteral("PROCEDENCIA DE LA UVA:")).setFontSize(6.5).setBold(true);
    y += 4.5;
    // The six origin boxes sit in two columns 95 apart and three rows 5 apart: n=1 gives x 0 at y,
    // n=2 gives x 95 at y, n=3 gives x 0 at y+5, and n=6 gives x 95 at y+10. The following y += 16
    // clears all three rows.
    for (int n = 1; n <= 6; ++n) {
        const double x = ((n - 1) % 2) * 95, fy = y + ((n - 1) / 2) * 5;
        Marca(d, QStringLiteral("fldID_TIPO_PRODUCTO3B%1").arg(n), x, fy, {});
        // The captions are left empty here and set in onStart, once the campaign is known.
        d.addLabel(QStringLiteral("lblID_TIPO_PRODUCTO3B%1").arg(n), {x + 5, fy, 88, 4}, {}).setFontSize(7)
            .setFit(report::TextFit::Shrink);
    }
    y += 16;
    Casilla(d, "fldNU_DOCUMENTO", 0, y, 60, QStringLiteral("Nº DE DOCUMENTO DE ACOMPAÑAMIENTO"));
    y += 14;
    BloqueLugarFecha(d, y, w);
    y += 9;
    d.addLabel({}, {0, y, 95, 4}, QStringLiteral("EL VENDEDOR")).setFontSize(7.5).setAlignment(Qt::AlignCenter);
    d.addLabel({}, {95, y, 95, 4}, QStringLiteral("EL COMPRADOR")).setFontSize(7.5).setAlignment(Qt::AlignCenter);
    y += 16;
    d.addLabel({}, {10, y, 80, 4}, QStringLiteral("Fdo.:")).setFontSize(7.5);
    d.addLabel({}, {105, y, 80, 4}, QStringLiteral("Fdo.:")).setFontSize(7.5);
    d.setHeight(y + 5);

    auto recibos = std::make_shared<FilasInforme<Recibo>>();
    auto comprador_ = std::make_shared<QString>();
    // Runs before formatting, so the rows and the buyer are cleared first and a second run of the
    // same report does not keep the previous run's receipts.
    onStart([this, recibos, comprador_](report::Report&) {
        setOrientation(report::Orientation::Portrait);
        recibos->filas.clear();
        comprador_->clear();
        Proteger([&] {
            int32_t declaracion = ID_SECPRODUCCION;
            db::Recordset filas;
            // With a reference, the declaration (and so the buyer) comes from the first linked
            // line. Without any linked line, `declaracion` becomes 0 and `filas` stays a default
            // recordset, so nothing is read.
            if (ID_SECREFERENCIA > 0) {
                // One receipt, printed only while a line of a declaration names it.
                db::Recordset lineas = DaoVORND_DECL_PROD_3A_DETALLE().LeerListaProduccion3AVinculadoA3B(ID_SECREFERENCIA);
                if (lineas.RecordCount() > 0) {
                    declaracion = int32_t(Numero(lineas[QStringLiteral("ID_SECPRODUCCION")]));
                    filas = DaoVORND_DECL_PROD_3B().LeerListaProduccion3BPorReferencia(ID_SECREFERENCIA);
                } else {
                    declaracion = 0;
                }
            } else {
                filas = DaoVORND_DECL_PROD_3B().LeerListaProduccion3BProducto(ID_SECPRODUCCION);
            }
            // The buyer's NIF is read only for a real declaration; otherwise `comprador_` stays
            // empty and the buyer block is filled from an empty NIF.
            if (declaracion > 0)
                if (const auto dec = DaoVORND_DECL_PRODUCCION().Leer(declaracion)) *comprador_ = dec->fld_TX_CIFNIF;
            // The fieldCount() check keeps the loop off the default, never-queried recordset left
            // by the reference path when no line links to it.
            for (; filas.fieldCount() > 0 && !filas.isEOF(); filas.MoveNext()) {
                Recibo r;
                r.referencia = Entero(filas[QStringLiteral("NU_REFERENCIA")]);
                r.nif = Texto(filas[QStringLiteral("TX_CIFNIF")]);
                r.naturaleza = Texto(filas[QStringLiteral("TX_DESCRIPCION")]);
                r.cantidad = Texto(filas[QStringLiteral("NU_CANTIDAD")]);
                r.provincia = Texto(filas[QStringLiteral("D_PROVINCIA")]);
                r.rendimiento = Cantidad(filas[QStringLiteral("NU_RENDIMIENTO")]);
                r.lg3b = int(Numero(filas[QStringLiteral("LG_3B")]));
                r.campana = int32_t(Numero(filas[QStringLiteral("NU_CAMP")]));
                const double documento = Numero(filas[QStringLiteral("NU_DOCUMENTO")]);
                // Only a positive document number is shown, printed without decimals: 1234.0
                // becomes "1234", and 0 leaves the box blank.
                r.documento = documento > 0 ? QString::number(documento, 'f', 0) : QString();
                r.lugar = Texto(filas[QStringLiteral("TX_LUGAR")]);
                const Valor f = filas[QStringLiteral("FH_FIRMA")];
                // A null or empty signing date becomes an invalid QDateTime rather than a
                // converted value.
                r.fecha = f.isNullOrEmpty() ? QDateTime() : f.toDate();
                recibos->filas.push_back(r);
            }
            // The buyer is the same on every receipt, so it is filled once here, while the vendor
            // changes per row and is filled in onFormat.
            RellenarPropietario(*this, *comprador_, OpcionesPropietario{}, false);
        });
        recibos->Asignar(*this);
        RellenarLugarFecha(*this, {}, {});
        // With no receipts, the run is cancelled after the optional message and nothing below
        // runs, so the title and captions are never set.
        if (recibos->size() == 0) {
            if (avisarSinProductos)
                ui::interaction().message(QStringLiteral("No hay productos en el Anexo 3B."), QStringLiteral("Tesmora"),
                                          ui::Icon::Information);
            cancel();
            return;
        }
        // The campaign of the first receipt alone sets the title and the box captions for every
        // page.
        const int32_t campana = (*recibos)[0].campana;
        RellenarTitulo(*this, kTitulo, campana, true);
        // Captions are keyed by box number 1 to 6; a number missing from the map gives an empty
        // caption through QMap::value.
        const QMap<int, QString> tipos = ProductosPorCasilla(campana, QStringLiteral("LG_3B"));
        for (int n = 1; n <= 6; ++n) item(QStringLiteral("lblID_TIPO_PRODUCTO3B%1").arg(n)).setText(tipos.value(n));
    });
    d.onFormat([this, recibos](report::FormatContext& ctx) {
        // The row index is the position in `recibos`, which onStart filled in recordset order.
        const int i = ctx.row().index();
        const Recibo& r = (*recibos)[i];
        Proteger([&] {
            // The same "_PROV" suffix as the vendor block in the layout, so the vendor's fields,
            // not the buyer's, receive this receipt's owner.
            OpcionesPropietario vendedor;
            vendedor.sufijo = QStringLiteral("_PROV");
            RellenarPropietario(*this, r.nif, vendedor, false);
        });
        item(QStringLiteral("fldNU_REFERENCIA")).setText(r.referencia);
        item(QStringLiteral("fldTX_DESCRIPCION")).setText(r.naturaleza);
        item(QStringLiteral("fldNU_CANTIDAD")).setText(r.cantidad);
        item(QStringLiteral("fldD_PROVINCIA")).setText(r.provincia);
        item(QStringLiteral("fldNU_RENDIMIENTO")).setText(UnDecimal(r.rendimiento));
        item(QStringLiteral("fldNU_DOCUMENTO")).setText(r.documento);
        // Only the box whose number equals LG_3B is marked; an LG_3B of 0 or above 6 leaves all
        // six boxes empty.
        for (int n = 1; n <= 6; ++n) item(QStringLiteral("fldID_TIPO_PRODUCTO3B%1").arg(n)).setText(X(n == r.lg3b));
        RellenarLugarFecha(*this, r.lugar, r.fecha);
        // One page per receipt.
        ctx.section().setNewPage(i + 1 < recibos->size() ? report::NewPage::After : report::NewPage::None);
    });
}
