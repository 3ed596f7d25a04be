// Cuadro E (main and other products), the Anexo III master with its totals, and Cuadro C.
#include "forms/wine/frmDeclaracionProduccion.h"

#include "data/wine/DaoVORND_DECL_PROD_3A.h"
#include "data/wine/DaoVORNR_DECL_PROD_PRODUCTOS.h"
#include "forms/register/cRejillaEditable.h"
#include "forms/wine/frmDeclaracionProduccionRejillas.h"
#include "forms/wine/frmDetalleCuadroE.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

using namespace rejillasProduccion;
using cifrasProduccion::Cifra;
using cifrasProduccion::DosDecimales;
using cifrasProduccion::UnDecimal;

namespace {

// Loads, edits, totals and saves the product grids of the production declaration: the main and
// other products of Cuadro E, the Anexo III master with its Cuadro B lines, and Cuadro C. Each
// load reads either a stored declaration by its number or the campaign's list through campana_,
// and each save walks the data rows from 1 to FilasDatos. Totals run upwards:
// calcularTotalesMaestroIIIA sums Cuadro B lines into the master, CalcularTotalesCuadroC sums the
// master into Cuadro C, and LineasCambiadas calls them in that order.
const auto texto = cifrasProduccion::Texto;
// Takes the text of a record value, reads it as a number and shows it with two decimals.
QString cifra(const Valor& v) { return DosDecimales(Cifra(texto(v))); }

} // namespace

// --- Cuadro E -----------------------------------------------------------------------------------

void frmDeclaracionProduccion::CargarCuadroE(int32_t idSecProduccion, bool otros) {
    // A positive idSecProduccion reads the products stored for that declaration; 0 reads the
    // campaign's list through campana_, as a new declaration does.
    Envolver(otros ? QStringLiteral("Error en la carga de otros productos del Cuadro E. Procedimento: ")
                   : QStringLiteral("Error en la carga de productos. Procedimento: "),
             otros ? QStringLiteral("CargarCuadroEOtrosProd") : QStringLiteral("CargarCuadroE"), [&] {
                 DaoVORNR_DECL_PROD_PRODUCTOS d;
                 RellenarCuadroE(idSecProduccion > 0 ? d.LeerListaCuadroEProd(idSecProduccion, otros)
                                                     : d.LeerListaCuadroE(campana_, otros),
                                 otros);
             });
}

void frmDeclaracionProduccion::RellenarCuadroE(db::Recordset r, bool otros) {
    // otros picks the other-products grid, whose rows have five cells, instead of the main grid,
    // whose rows have twelve.
    cRejillaEditable* g = otros ? otrosProductos_ : cuadroE_;
    g->Limpiar();
    // MoveFirst rewinds the recordset before reading.
    for (r.MoveFirst(); !r.isEOF(); r.MoveNext()) {
        if (otros) {
            g->AgregarFila({texto(r["ID_TIPO_PRODUCTO"]), texto(r["TX_DESCRIPCION"]), cifra(r["NU_MHLTINTO"]), {},
                            texto(r["ROWID"])});
            continue;
        }
        // The colour columns are summed after parsing: 10, 5 and 2.5 give 17.5, which goes through
        // DosDecimales into the total cell.
        const double m = Cifra(texto(r["NU_MHLTINTO"])) + Cifra(texto(r["NU_MHLROSADO"])) +
                         Cifra(texto(r["NU_MHLBLANCO"]));
        const double v = Cifra(texto(r["NU_VHLTINTO"])) + Cifra(texto(r["NU_VHLROSADO"])) +
                         Cifra(texto(r["NU_VHLBLANCO"]));
        // The empty sixth cell separates the three colours from their total; ROWID is kept last
        // for the save.
        g->AgregarFila({texto(r["ID_TIPO_PRODUCTO"]), texto(r["TX_DESCRIPCION"]), cifra(r["NU_MHLTINTO"]),
                        cifra(r["NU_MHLROSADO"]), cifra(r["NU_MHLBLANCO"]), {}, DosDecimales(m),
                        cifra(r["NU_VHLTINTO"]), cifra(r["NU_VHLROSADO"]), cifra(r["NU_VHLBLANCO"]), DosDecimales(v),
                        texto(r["ROWID"])});
    }
}

void frmDeclaracionProduccion::EditarCuadroE(bool otros, int fila) {
    cRejillaEditable* g = otros ? otrosProductos_ : cuadroE_;
    // Nothing opens before a campaign is loaded, on a row outside the data, or on a row without a
    // product type.
    if (campana_ <= 0 || !g->EsFilaDatos(fila) || g->TextMatrix(fila, colE::Tipo).isEmpty()) return;
    frmDetalleCuadroE d(*this, this);
    // Editar can refuse the row, in which case no dialog is shown; only an accepted dialog marks
    // the form as changed.
    if (!d.Editar(otros, fila)) return;
    if (d.exec() == QDialog::Accepted) MarcarModificado();
}

void frmDeclaracionProduccion::GuardarDatosCuadroE(int32_t idSecProduccion, bool otros) {
    cRejillaEditable* g = otros ? otrosProductos_ : cuadroE_;
    // An empty grid is first filled with the campaign's list, so the declaration still gets one
    // record per product.
    if (g->FilasDatos() == 0) CargarCuadroE(0, otros);
    DaoVORNR_DECL_PROD_PRODUCTOS d;
    for (int f = 1; f <= g->FilasDatos(); ++f) {
        entVORNR_DECL_PROD_PRODUCTOS e;
        e.fld_ID_SECPRODUCCION = idSecProduccion;
        e.fld_ID_TIPO_PRODUCTO = g->TextMatrix(f, colE::Tipo).toInt();
        if (otros) {
            e.fld_NU_MHLTINTO = Cifra(g->TextMatrix(f, colO::Hectolitros));
        } else {
            e.fld_NU_MHLTINTO = Cifra(g->TextMatrix(f, colE::MTinto));
            e.fld_NU_MHLROSADO = Cifra(g->TextMatrix(f, colE::MRosado));
            e.fld_NU_MHLBLANCO = Cifra(g->TextMatrix(f, colE::MBlanco));
            e.fld_NU_VHLTINTO = Cifra(g->TextMatrix(f, colE::VTinto));
            e.fld_NU_VHLROSADO = Cifra(g->TextMatrix(f, colE::VRosado));
            e.fld_NU_VHLBLANCO = Cifra(g->TextMatrix(f, colE::VBlanco));
        }
        // A row without a stored identifier is new, whatever the declaration.
        const QString rowid = g->TextMatrix(f, otros ? int(colO::RowId) : int(colE::RowId)).trimmed();
        e.fld_ROWID = rowid.toInt();
        // Empty or non-numeric ROWID text becomes 0 and so inserts; any failure throws with code
        // 3021, naming the product.
        const bool hecho = e.fld_ROWID > 0 ? d.Actualizar(e) : d.Insertar(e);
        if (!hecho)
            throw ErrorPrograma(3021, QStringLiteral("GuardarDatosCuadroE"),
                                QStringLiteral("No se ha podido guardar el producto ") +
                                    g->TextMatrix(f, colE::Descripcion) + QStringLiteral(" del Cuadro E."));
    }
}

// --- Anexo III master ---------------------------------------------------------------------------

void frmDeclaracionProduccion::CargarDatosMaestroIIIA(int32_t idSecProduccion) {
    Envolver(QStringLiteral("Error en la carga de productos del cuadro IIIA. Procedimento: "),
             QStringLiteral("CargarDatosMaestroIIIA"), [&] {
                 // Cuadro B is cleared together with the master because CargarDatosDetalleIIIA is
                 // called once per master row to load that type's lines.
                 maestro_->Limpiar();
                 cuadroB_->Limpiar();
                 // Blocks the combo's signals for the whole refill, the final setCurrentIndex
                 // included.
                 const QSignalBlocker bloqueo(cboMaestroIIIA);
                 cboMaestroIIIA->clear();
                 for (db::Recordset r = DaoVORND_DECL_PROD_3A().LeerListaProduccion(idSecProduccion, true); !r.isEOF();
                      r.MoveNext()) {
                     const int32_t tipo = r["ID_TIPO_PRODUCTO"].toInt32();
                     maestro_->AgregarFila({texto(r["ID_SECPRODUCCION"]), texto(r["ID_TIPO_PRODUCTO"]),
                                            texto(r["TX_DESCRIPCION"]), {}, {}, {}, {}, {}, {}, texto(r["ROWID"])});
                     cboMaestroIIIA->addItem(texto(r["TX_DESCRIPCION"]), tipo);
                     CargarDatosDetalleIIIA(idSecProduccion, tipo);
                 }
                 // The first entry is chosen when there is one, and none otherwise.
                 cboMaestroIIIA->setCurrentIndex(cboMaestroIIIA->count() > 0 ? 0 : -1);
             });
}

void frmDeclaracionProduccion::CargarMaestroInicial() {
    Envolver(QStringLiteral("Error en la carga de productos del cuadro IIIA. Procedimento: "),
             QStringLiteral("CargarDatosMaestroIIIA"), [&] {
                 // These are the rows of a new declaration: the number comes from
                 // ID_SECPRODUCCION, and the empty ROWID makes GuardarDatosMaestroIIIA insert
                 // them.
                 maestro_->Limpiar();
                 for (db::Recordset r = DaoVORND_DECL_PROD_3A().LeerListaInicial(campana_); !r.isEOF(); r.MoveNext())
                     maestro_->AgregarFila({ID_SECPRODUCCION->text(), texto(r["ID_TIPO_PRODUCTO"]),
                                            texto(r["TX_DESCRIPCION"]), {}, {}, {}, {}, {}, {}, {}});
             });
    // The combo is filled separately, from the campaign's product types.
    cargaComboMaestroIIIA();
}

void frmDeclaracionProduccion::cargaComboMaestroIIIA() {
    Envolver(QStringLiteral("Error en la carga de Maestro IIIA. Procedimento: "), QStringLiteral("cargaComboMaestroIIIA"),
             [&] {
                 const QSignalBlocker bloqueo(cboMaestroIIIA);
                 cboMaestroIIIA->clear();
                 for (db::Recordset r = DaoVORND_DECL_PROD_3A().LeerListaTipoProducto(campana_); !r.isEOF();
                      r.MoveNext())
                     cboMaestroIIIA->addItem(texto(r["TX_DESCRIPCION"]), r["ID_TIPO_PRODUCTO"].toInt32());
                 cboMaestroIIIA->setCurrentIndex(cboMaestroIIIA->count() > 0 ? 0 : -1);
             });
}

void frmDeclaracionProduccion::grdProdMaestroIIIA_DblClick(int fila) {
    if (!maestro_->EsFilaDatos(fila)) return;
    // The master row's type is looked up among the combo's data; a type the combo lacks does
    // nothing.
    const int i = cboMaestroIIIA->findData(maestro_->TextMatrix(fila, colM::Tipo).toInt());
    if (i < 0) return;
    cboMaestroIIIA->setCurrentIndex(i);
    mostrarDetalleIIIA();
    Pestanas()->setCurrentIndex(4);
}

void frmDeclaracionProduccion::calcularTotalesMaestroIIIA() {
    Envolver(QStringLiteral("Error al calcular totales en el maestro 3A. Procedimento: "),
             QStringLiteral("calcularTotalesMaestroIIIA"), [&] {
                 // For each master row that has a type, sums the Cuadro B lines of that type,
                 // skipping those marked kEliminada: lines of 3 and 4.5 tinto give 7.5.
                 for (int m = 1; m <= maestro_->FilasDatos(); ++m) {
                     const QString tipo = maestro_->TextMatrix(m, colM::Tipo);
                     if (tipo.isEmpty()) continue;
                     double t = 0, r = 0, b = 0, rend = 0, sup = 0;
                     for (int f = 1; f <= cuadroB_->FilasDatos(); ++f) {
                         if (cuadroB_->TextMatrix(f, colB::Tipo) != tipo ||
                             cuadroB_->TextMatrix(f, colB::Estado) == kEliminada)
                             continue;
                         t += Cifra(cuadroB_->TextMatrix(f, colB::Tinto));
                         r += Cifra(cuadroB_->TextMatrix(f, colB::Rosado));
                         b += Cifra(cuadroB_->TextMatrix(f, colB::Blanco));
                         // Yields are added, not averaged, and shown with one decimal.
                         rend += Cifra(cuadroB_->TextMatrix(f, colB::Rendimiento));
                         sup += Cifra(cuadroB_->TextMatrix(f, colB::Superficie));
                     }
                     maestro_->setTextMatrix(m, colM::Tinto, DosDecimales(t));
                     maestro_->setTextMatrix(m, colM::Rosado, DosDecimales(r));
                     maestro_->setTextMatrix(m, colM::Blanco, DosDecimales(b));
                     maestro_->setTextMatrix(m, colM::Rendimiento, UnDecimal(rend));
                     maestro_->setTextMatrix(m, colM::Superficie, DosDecimales(sup));
                 }
             });
}

void frmDeclaracionProduccion::GuardarDatosMaestroIIIA(int32_t idSecProduccion) {
    if (maestro_->FilasDatos() == 0) CargarMaestroInicial();
    DaoVORND_DECL_PROD_3A d;
    for (int f = 1; f <= maestro_->FilasDatos(); ++f) {
        const int32_t rowid = maestro_->TextMatrix(f, colM::RowId).trimmed().toInt();
        // A row whose ROWID still has a stored record is skipped; every other row is inserted with
        // only its declaration and type, so the totals are not stored here.
        if (rowid > 0 && d.Leer(rowid)) continue;
        entVORND_DECL_PROD_3A e;
        e.fld_ID_SECPRODUCCION = idSecProduccion;
        e.fld_ID_TIPO_PRODUCTO = maestro_->TextMatrix(f, colM::Tipo).toInt();
        if (!d.Insertar(e))
            throw ErrorPrograma(3021, QStringLiteral("GuardarDatosMaestroIIIA"),
                                QStringLiteral("No se ha podido guardar el producto ") +
                                    maestro_->TextMatrix(f, colM::Descripcion) + QStringLiteral(" del Anexo III."));
    }
}

// --- Cuadro C -----------------------------------------------------------------------------------

void frmDeclaracionProduccion::cargarCuardroC() {
    Envolver(QStringLiteral("Error en la carga del Cuadro C. Procedimento: "), QStringLiteral("cargarCuardroC"), [&] {
        // One row per product type of the campaign, with all figures zero until
        // CalcularTotalesCuadroC runs.
        cuadroC_->Limpiar();
        for (db::Recordset r = DaoVORND_DECL_PROD_3A().LeerListaTipoProducto(campana_); !r.isEOF(); r.MoveNext())
            cuadroC_->AgregarFila({texto(r["ID_TIPO_PRODUCTO"]), texto(r["TX_DESCRIPCION"]), DosDecimales(0),
                                   DosDecimales(0), {}, UnDecimal(0)});
    });
}

void frmDeclaracionProduccion::CalcularTotalesCuadroC() {
    Envolver(QStringLiteral("Error al actualizar registros. Procedimento: "), QStringLiteral("CalcularTotalesCuadroC"),
             [&] {
                 for (int c = 1; c <= cuadroC_->FilasDatos(); ++c) {
                     const QString tipo = cuadroC_->TextMatrix(c, colC::Tipo);
                     double cantidad = 0, superficie = 0;
                     for (int m = 1; m <= maestro_->FilasDatos(); ++m) {
                         // Master rows of the same type add up all three colours.
                         if (maestro_->TextMatrix(m, colM::Tipo) != tipo) continue;
                         cantidad += Cifra(maestro_->TextMatrix(m, colM::Tinto)) +
                                     Cifra(maestro_->TextMatrix(m, colM::Rosado)) +
                                     Cifra(maestro_->TextMatrix(m, colM::Blanco));
                         superficie += Cifra(maestro_->TextMatrix(m, colM::Superficie));
                     }
                     cuadroC_->setTextMatrix(c, colC::Cantidad, DosDecimales(cantidad));
                     cuadroC_->setTextMatrix(c, colC::Superficie, DosDecimales(superficie));
                     // Yield is quantity over surface, or 0 when either is zero so nothing is
                     // divided by zero: 120 over 8 gives 15, shown with one decimal.
                     cuadroC_->setTextMatrix(c, colC::Rendimiento,
                                             UnDecimal(cantidad != 0 && superficie != 0 ? cantidad / superficie : 0));
                 }
             });
}

// Order matters: Cuadro C reads the master totals, so the master is summed first, and the detail
// view is refreshed last.
void frmDeclaracionProduccion::LineasCambiadas() {
    calcularTotalesMaestroIIIA();
    CalcularTotalesCuadroC();
    mostrarDetalleIIIA();
}
