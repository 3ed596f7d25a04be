// The Anexo III lines of the production declaration (grdProdCuadroB): loading, the type filter,
// adding, editing and marking lines deleted, the completeness check and storing them.
#include "forms/wine/frmDeclaracionProduccion.h"

#include "common/MostrarMensaje.h"
#include "data/wine/DaoVORND_DECL_EXIST_PROPIETARIOS.h"
#include "data/wine/DaoVORND_DECL_PROD_3A_DETALLE.h"
#include "forms/register/cRejillaEditable.h"
#include "forms/wine/frmDeclaracionProduccionRejillas.h"

#include <QComboBox>
#include <QLineEdit>

using namespace rejillasProduccion;
using cifrasProduccion::Cifra;
using cifrasProduccion::DosDecimales;

namespace {

// Texto trims a stored value and gives an empty string for Null, so every cell filled below holds
// plain text.
const auto texto = cifrasProduccion::Texto;
// A key column: empty for Null and 0.
QString clave(const Valor& v) {
    const QString t = texto(v);
    // Only the exact text "0" is blanked. A stored "00" or "0.0" would stay as it is and count as
    // a filled key.
    return t == QLatin1String("0") ? QString() : t;
}

} // namespace

// Appends one grid line per stored product of the given declaration and type. cuadroB_ is not
// cleared first, so lines of several types can share the grid, and mostrarDetalleIIIA hides the
// ones that are not of the chosen type. Any DAO error is handled by Envolver with the message
// given here.
void frmDeclaracionProduccion::CargarDatosDetalleIIIA(int32_t idSecProduccion, int32_t tipo) {
    Envolver(QStringLiteral("Error en la carga de productos del cuadro IIIA. Procedimento: "),
             QStringLiteral("CargarDatosDetalleIIIA"), [&] {
                 for (db::Recordset r = DaoVORND_DECL_PROD_3A_DETALLE().LeerListaProductosProd(idSecProduccion, tipo);
                      !r.isEOF(); r.MoveNext()) {
                     QStringList f;
                     // The line is sized to all colB::Columnas cells before any index is used.
                     // Estado stays empty, which marks a stored, unchanged line that
                     // GuardarDatosDetalleIIIA skips.
                     for (int c = 0; c < colB::Columnas; ++c) f << QString();
                     f[colB::Declaracion] = QString::number(idSecProduccion);
                     f[colB::Tipo] = QString::number(tipo);
                     f[colB::Producto] = texto(r["TX_DESCRIPCION"]);
                     f[colB::Secuencial] = texto(r["NU_SECUENCIAL"]);
                     f[colB::CodProd] = clave(r["ID_CODPROD"]);
                     // Volumes are reread through Cifra and written with two decimals, so a stored
                     // 12.5 shows as 12,50. Text that Cifra cannot read shows as zero.
                     f[colB::Tinto] = DosDecimales(Cifra(texto(r["NU_HLTINTO"])));
                     f[colB::Rosado] = DosDecimales(Cifra(texto(r["NU_HLROSADO"])));
                     f[colB::Blanco] = DosDecimales(Cifra(texto(r["NU_HLBLANCO"])));
                     // The yield as stored: one decimal would round the value the line keeps.
                     f[colB::Rendimiento] = texto(r["NU_RENDIMIENTO"]);
                     f[colB::Superficie] = DosDecimales(Cifra(texto(r["NU_SUPERFICIE"])));
                     f[colB::Vinedo] = clave(r["ID_TIPO_PRODUCTO_B"]);
                     f[colB::Proveedor] = texto(r["TX_PROVEEDOR"]);
                     f[colB::Nif] = texto(r["TX_CIFNIF"]);
                     f[colB::Referencia] = texto(r["NU_REFERENCIA"]);
                     f[colB::Provincia] = texto(r["TX_PROVINCIA"]);
                     f[colB::CodProvincia] = texto(r["CD_PROVINCIA"]);
                     // RowIdDetalle is the key GuardarDatosDetalleIIIA relies on: above 0 means
                     // the line is updated or removed, while empty or 0 means it is inserted.
                     f[colB::RowIdDetalle] = texto(r["ROWID_DETALLE"]);
                     f[colB::RowId3A] = texto(r["ROWID_3A"]);
                     // An empty IdSecReferencia means the line has no receipt.
                     // getJustificantesSesion counts only ids above 0.
                     f[colB::IdSecReferencia] = clave(r["ID_SECREFERENCIA"]);
                     cuadroB_->AgregarFila(f);
                 }
             });
}

int32_t frmDeclaracionProduccion::TipoElegido() const {
    // Gives 0 when nothing is selected. Callers treat 0 or less as "no type": they add nothing and
    // hide every line.
    return cboMaestroIIIA->currentIndex() >= 0 ? cboMaestroIIIA->currentData().toInt() : 0;
}

// With no type chosen, every data line is hidden. Otherwise only the lines of that type not marked
// Eliminada stay visible. Data rows are numbered from 1 in cuadroB_ but from 0 in grdProdCuadroB,
// so row f is widget row f - 1.
void frmDeclaracionProduccion::mostrarDetalleIIIA() {
    Envolver(QStringLiteral("Error al mostrar los elementos del detalle 3A. Procedimento: "),
             QStringLiteral("mostrarDetalleIIIA"), [&] {
                 const int32_t tipo = TipoElegido();
                 // The type is compared as text, so a Tipo cell must hold the plain number ("3",
                 // not "03"), as both CargarDatosDetalleIIIA and the dialog write it.
                 const QString t = QString::number(tipo);
                 for (int f = 1; f <= cuadroB_->FilasDatos(); ++f)
                     grdProdCuadroB->setRowHidden(f - 1, tipo <= 0 || cuadroB_->TextMatrix(f, colB::Tipo) != t ||
                                                             cuadroB_->TextMatrix(f, colB::Estado) == kEliminada);
             });
}

// Adding or editing needs the declarant's NIF, because the dialog compares and copies it through
// NifDeclarante. The message is shown and false is returned when it is empty.
bool frmDeclaracionProduccion::ComprobarProductor() {
    if (!NifDeclarante().isEmpty()) return true;
    MostrarMensaje(QStringLiteral("Para añadir productos es necesario especificar el Productor de la Declaración de "
                                  "Producción. Rellene el campo Productor."));
    return false;
}

// iniciarControl runs before setCampana because it resets campana_ and the vineyard type to 0;
// setCampana then loads the vineyard types of campana_. The receipt ids of lines not deleted are
// handed to the dialog as its filter.
std::unique_ptr<frmDetalleCuadroB> frmDeclaracionProduccion::NuevoDialogoB() {
    auto d = std::make_unique<frmDetalleCuadroB>(*this, elegir_, this);
    d->iniciarControl();
    d->setCampana(campana_);
    d->setFiltroJustificantes(getJustificantesSesion());
    return d;
}

// Opens the dialog for a new line of the chosen type. Nothing happens without a producer, a type
// above 0 and a campaign above 0. On Aceptar the dialog itself writes the line into the grid
// (insertaEnGrid), so here only the form is flagged modified.
void frmDeclaracionProduccion::btnNuevoProd_Click() {
    if (!ComprobarProductor()) return;
    const int32_t tipo = TipoElegido();
    if (tipo <= 0 || campana_ <= 0) return;
    bool aceptado = false;
    Envolver(QStringLiteral("Error al crear nuevo producto. Procedimento: "), QStringLiteral("btnNuevoProd_Click"), [&] {
        std::unique_ptr<frmDetalleCuadroB> d = NuevoDialogoB();
        d->NuevoRegistro(true);
        // The declaration id comes from the ID_SECPRODUCCION field; empty or non-numeric text
        // gives 0.
        d->setIdSecProduccion(ID_SECPRODUCCION->text().trimmed().toInt());
        d->setIdTipoProducto(tipo);
        aceptado = d->exec() == QDialog::Accepted;
    });
    // LineasCambiadas runs once Envolver returns, whether or not the dialog was accepted.
    LineasCambiadas();
    if (aceptado) MarcarModificado();
}

// Opens the dialog on an existing data line that has a Declaracion cell, filling the dialog from
// that line's trimmed cells.
void frmDeclaracionProduccion::EditarLinea(int fila) {
    if (!ComprobarProductor()) return;
    if (campana_ <= 0 || !cuadroB_->EsFilaDatos(fila) || cuadroB_->TextMatrix(fila, colB::Declaracion).isEmpty())
        return;
    bool aceptado = false;
    Envolver(QStringLiteral("Error al mostrar detalle de producto cuadro B. Procedimento: "),
             QStringLiteral("grProdCuadroB_DblClick"), [&] {
                 const auto celda = [&](int col) { return cuadroB_->TextMatrix(fila, col).trimmed(); };
                 std::unique_ptr<frmDetalleCuadroB> d = NuevoDialogoB();
                 d->NuevoRegistro(false);
                 d->editado(fila);
                 d->setValoresProducto(celda(colB::Tinto), celda(colB::Rosado), celda(colB::Blanco),
                                       celda(colB::Superficie));
                 // Optional cells are passed only when filled, so empty ones leave the dialog's
                 // defaults: the empty denomination entry and no vineyard type.
                 if (!celda(colB::CodProd).isEmpty()) d->setDenominacionComunitaria(celda(colB::CodProd).toInt());
                 if (!celda(colB::Vinedo).isEmpty()) d->setIdTipoProductoB(celda(colB::Vinedo).toInt());
                 // Cifra reads either decimal mark; setRendimiento then rewrites the value in the
                 // dialog's own number text.
                 if (!celda(colB::Rendimiento).isEmpty()) d->setRendimiento(Cifra(celda(colB::Rendimiento)));
                 // A receipt needs both its id and its number. With either one missing,
                 // setJustificante(0, 0) clears the receipt and unlocks the product combos.
                 if (!celda(colB::IdSecReferencia).isEmpty() && !celda(colB::Referencia).isEmpty())
                     d->setJustificante(celda(colB::IdSecReferencia).toInt(), celda(colB::Referencia).toInt());
                 else
                     d->setJustificante(0, 0);
                 if (!celda(colB::CodProvincia).isEmpty() && !celda(colB::Provincia).isEmpty())
                     d->setProvincia(celda(colB::CodProvincia).toInt(), celda(colB::Provincia));
                 // For the declarant's NIF, setPropietarios also replaces the name and province
                 // with the declarant's data.
                 if (!celda(colB::Nif).isEmpty() && !celda(colB::Proveedor).isEmpty())
                     d->setPropietarios(celda(colB::Nif), celda(colB::Proveedor));
                 aceptado = d->exec() == QDialog::Accepted;
             });
    LineasCambiadas();
    if (!aceptado) return;
    // Only the lines edited here are written back; the others stay as stored.
    cuadroB_->setTextMatrix(fila, colB::Estado, kModificada);
    MarcarModificado();
}

void frmDeclaracionProduccion::btnBorrarProd_Click() {
    const int fila = grdProdCuadroB->FilaActual();
    // Only a visible data line with a Declaracion cell can be marked. Hidden rows belong to
    // another type or are already marked Eliminada.
    if (!cuadroB_->EsFilaDatos(fila) || grdProdCuadroB->isRowHidden(fila - 1) ||
        cuadroB_->TextMatrix(fila, colB::Declaracion).isEmpty())
        return;
    // Only marked: a stored line leaves the table when the declaration is saved.
    cuadroB_->setTextMatrix(fila, colB::Estado, kEliminada);
    MarcarModificado();
    LineasCambiadas();
}

// Receipt ids of the lines not marked Eliminada, so a receipt freed by deleting a line can be
// chosen again. Empty, non-numeric and 0 cells are skipped, and duplicates are kept.
std::vector<int32_t> frmDeclaracionProduccion::getJustificantesSesion() const {
    std::vector<int32_t> usados;
    for (int f = 1; f <= cuadroB_->FilasDatos(); ++f) {
        if (cuadroB_->TextMatrix(f, colB::Estado) == kEliminada) continue;
        bool ok = false;
        const int32_t id = cuadroB_->TextMatrix(f, colB::IdSecReferencia).trimmed().toInt(&ok);
        if (ok && id > 0) usados.push_back(id);
    }
    return usados;
}

// Returns the message for the first line in grid order that is not deleted and lacks a
// denomination or a vineyard type, or an empty string when every such line is complete. A line
// missing both gets both "Debe introducir" lines.
QString frmDeclaracionProduccion::validarDetalleIIIA() const {
    for (int f = 1; f <= cuadroB_->FilasDatos(); ++f) {
        if (cuadroB_->TextMatrix(f, colB::Estado) == kEliminada) continue;
        const bool sinDenominacion = cuadroB_->TextMatrix(f, colB::CodProd).trimmed().isEmpty();
        const bool sinVinedo = cuadroB_->TextMatrix(f, colB::Vinedo).trimmed().isEmpty();
        if (!sinDenominacion && !sinVinedo) continue;
        QString descripcion;
        const int i = cboMaestroIIIA->findData(cuadroB_->TextMatrix(f, colB::Tipo).toInt());
        // The type's name is looked up in cboMaestroIIIA; a type missing from that combo leaves
        // the name empty in the message.
        if (i >= 0) descripcion = cboMaestroIIIA->itemText(i);
        QString m = QStringLiteral("Hay datos incompletos para el detalle del tipo de producto ") + descripcion +
                    QStringLiteral(". \n");
        if (sinDenominacion) m += QStringLiteral("Debe introducir Denominación Comunitaria.\n");
        if (sinVinedo) m += QStringLiteral("Debe introducir Viñedo.\n");
        return m;
    }
    return {};
}

// Writes the grid back as follows: deleted stored lines are removed, lines without RowIdDetalle
// are inserted, lines marked Modificada are updated, and unchanged stored lines are skipped. The
// first failed insert or update throws ErrorPrograma 3021 and ends the loop at that line.
void frmDeclaracionProduccion::GuardarDatosDetalleIIIA(int32_t idSecProduccion, const QString& nifProductor) {
    // With an empty grid no DAO is created.
    if (cuadroB_->FilasDatos() == 0) return;
    DaoVORND_DECL_PROD_3A_DETALLE d;
    QString provinciaProductor;
    // provinciaLeida makes the producer's province be read at most once per save. The result is
    // reused by every later declarant line without a province, even when none was found.
    bool provinciaLeida = false;
    for (int f = 1; f <= cuadroB_->FilasDatos(); ++f) {
        const auto celda = [&](int col) { return cuadroB_->TextMatrix(f, col).trimmed(); };
        const int32_t rowid = celda(colB::RowIdDetalle).toInt();
        if (celda(colB::Estado) == kEliminada) {
            // A line that was never stored has nothing to remove.
            if (rowid > 0) d.BorrarDeDeclaracion(rowid, idSecProduccion);
            continue;
        }
        // A stored line that was not edited is left as stored.
        if (rowid > 0 && celda(colB::Estado) != kModificada) continue;
        entVORND_DECL_PROD_3A_DETALLE e;
        e.fld_ROWID = rowid;
        e.fld_ID_SECPRODUCCION = idSecProduccion;
        e.fld_ID_TIPO_PRODUCTO = celda(colB::Tipo).toInt();
        // Each line without Secuencial asks the DAO for a new id.
        e.fld_NU_SECUENCIAL = celda(colB::Secuencial).isEmpty() ? d.GetSiguienteIdSecDetalle()
                                                                : celda(colB::Secuencial).toInt();
        e.fld_NU_HLTINTO = Cifra(celda(colB::Tinto));
        e.fld_NU_HLROSADO = Cifra(celda(colB::Rosado));
        e.fld_NU_HLBLANCO = Cifra(celda(colB::Blanco));
        e.fld_NU_SUPERFICIE = Cifra(celda(colB::Superficie));
        e.fld_NU_RENDIMIENTO = Cifra(celda(colB::Rendimiento));
        e.fld_ID_TIPO_PRODUCTO_B = celda(colB::Vinedo).toInt();
        e.fld_ID_CODPROD = celda(colB::CodProd).toInt();
        e.fld_ID_SECREFERENCIA = celda(colB::IdSecReferencia).toInt();
        e.fld_TX_PROVEEDOR = celda(colB::Proveedor);
        e.fld_TX_CIFNIF = celda(colB::Nif);
        e.fld_CD_PROVINCIA = celda(colB::CodProvincia);
        if (e.fld_ID_SECREFERENCIA <= 0) {
            // The declarant's own delivery.
            e.fld_ID_SECREFERENCIA = 0;
            // The defaults fill only empty fields, so a line with no receipt but its own NIF and
            // name keeps them. A line with no NIF takes nifProductor.
            if (e.fld_TX_PROVEEDOR.isEmpty()) e.fld_TX_PROVEEDOR = QStringLiteral("DECLARANTE");
            if (e.fld_TX_CIFNIF.isEmpty()) e.fld_TX_CIFNIF = nifProductor;
            if (e.fld_CD_PROVINCIA.isEmpty()) {
                if (!provinciaLeida) {
                    const std::optional<entVORND_DECL_EXIST_PROPIETARIOS> p =
                        DaoVORND_DECL_EXIST_PROPIETARIOS().Leer(nifProductor);
                    // The province stays empty when the producer has no record or its province is
                    // 0 or less.
                    if (p && p->fld_CD_PROVINCIA > 0) provinciaProductor = QString::number(p->fld_CD_PROVINCIA);
                    provinciaLeida = true;
                }
                e.fld_CD_PROVINCIA = provinciaProductor;
            }
        }
        // A rowid above 0 is updated; a rowid of 0, including unreadable text, is inserted.
        const bool hecho = rowid > 0 ? d.Actualizar(e) : d.Insertar(e);
        if (!hecho)
            throw ErrorPrograma(3021, QStringLiteral("GuardarDatosDetalleIIIA"),
                                QStringLiteral("No se ha podido guardar la línea de ") + celda(colB::Proveedor) +
                                    QStringLiteral(" del Anexo III."));
    }
}
