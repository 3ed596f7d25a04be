/*
 * Drives the annual declaration form: a list of stored declarations and, beside it, the tabs of
 * the one shown, whose loading, checks and saving live in the per-tab methods this class calls.
 * The constructor builds every tab before Form_Load fills the list and shows its current row.
 * Inserting and returning to the list ask OfrecerGuardarCambios first, and a row change asks
 * AceptarCambioDeFila. ci_expediente is the shared state: 0 means a new, unsaved declaration, and
 * GuardarAnual, ID_Borrar and the report act on it. Saves and deletes run inside
 * GuardarEnTransaccion, so a step that throws leaves the stored declaration as it was.
 */
#include "forms/register/frmAnual.h"

#include "ui_frmAnual.h"

#include "app/frmDelegacion.h"
#include "app/frmVistaPrevia.h"
#include "common/FuncionesFormularios.h"
#include "common/MostrarMensaje.h"
#include "data/cClaseDatosDAO.h"
#include "data/cDataAnual.h"
#include "data/cDataComun.h"
#include "data/cDataDeclaracion.h"
#include "forms/lookup/frmBusquedaEntradas.h"
#include "forms/register/VistaPreviaRegistro.h"
#include "forms/register/cRejillaEditable.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/UserInteraction.h"
#include "reports/report757.h"

#include <QVBoxLayout>

namespace {
// Title of the information box shown when the packed-products tab is refused.
const QString kTesmora = QStringLiteral("Tesmora");
// Index of the packed-products tab in vsIndexTab1; fpRE1_LostFocus enables and disables the same
// index.
constexpr int kPestanaEnvases = 4;
} // namespace

frmAnual::frmAnual(QWidget* parent) : cFormularioRegistro(parent), ui_(new Ui::frmAnual) {
    ui_->setupUi(this);
    // Abrir keeps the form on its own stack, so closing must not also delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    RegistrarLlamador(QStringLiteral("Anual"));
    setErrorGuardarNumeroPrimero(true);
    RegistrarFormulario(this);
    CrearHerramientas(qobject_cast<QVBoxLayout*>(layout()), HerramientasEntrada());
    // The list shows number, tax id and name; CargarFilaActual reads CI_EXPEDIENTE back from the
    // current row.
    PrepararListaEntradas(ui_->GridEX1, {.numero = QStringLiteral("CI_EXPEDIENTE"), .cif = QStringLiteral("T_CIFNIF"),
                                         .nombre = QStringLiteral("T_NOMBRE")});

    // These calls create the detail grids materias_, productos_ and envases_ that Form_Load fills,
    // so they must run before it.
    PrepararIndustria();
    PrepararDeclarante();
    PrepararConsumo();
    PrepararEnvases();

    // Change watching starts only after every tab's widgets are set up.
    VigilarCambios(this);
    VigilarPestanas(ui_->vsIndexTab1);
    Form_Load();
}

frmAnual::~frmAnual() = default;

void frmAnual::Abrir(QWidget* parent) {
    if (!ComprobarBaseDatosAbierta()) return;
    frmAnual f(parent);
    f.exec();
}

ui::ListGrid* frmAnual::ListaEntradas() { return ui_->GridEX1; }

cRejillaEditable* frmAnual::RejillaDetalle(const QString& nombre) {
    if (nombre == QLatin1String("VSFlexGrid1")) return materias_.get();
    if (nombre == QLatin1String("VSFlexGrid2")) return productos_.get();
    if (nombre == QLatin1String("grdProdEnv")) return envases_.get();
    return nullptr;
}

// --- Loading ------------------------------------------------------------------------------------

void frmAnual::Form_Load() {
    RestaurarPosicionFormulario(this);
    // Each step is guarded on its own, so a failure reading the list still lets the combo lists
    // fill.
    Proteger(QStringLiteral("Form_Load"), [&] { CargarListaAnual(); });
    Proteger(QStringLiteral("Form_Load"), [&] {
        LlenarListasIndustria();
        LlenarListasDeclarante();
    });
    // With an empty list there is nothing to show, so the entry frames are hidden.
    if (filas_ > 0) {
        Proteger(QStringLiteral("Form_Load"), [&] { CargarFilaActual(); });
    } else {
        MostrarEntrada(false);
    }
    // Filling the form at start is not an edit.
    LimpiarModificado();
    ui_->vsIndexTab1->setCurrentIndex(0);
}

void frmAnual::CargarListaAnual() {
    // filas_ and columnas_ are set from these rows and drive every empty-list check in the form.
    db::Recordset rs = gDataAnual->ObtenerAnual(0);
    RellenarLista(rs, filas_, columnas_, lista_);
}

void frmAnual::CargarFilaActual() {
    // The row's CI_EXPEDIENTE becomes the declaration on screen, and iRow records the row shown.
    ActualizaCampos(ValorColumnaRejilla(ui_->GridEX1, QStringLiteral("CI_EXPEDIENTE")).toDouble());
    iRow = FilaMostradaLista();
}

void frmAnual::ActualizaCampos(double n) {
    ci_expediente = n;
    // While Cargando is true, widget changes made by the Cargar methods are not edits and
    // FilaListaCambiada ignores row changes; Fin clears the flag even if a Cargar call throws.
    setCargando(true);
    struct Fin {
        frmAnual* f;
        ~Fin() { f->setCargando(false); }
    } fin{this};
    CargarIndustria(n);
    CargarDeclarante(n);
    CargarConsumo(n);
    CargarEnvases(n);
    setCargando(false);
    LimpiarModificado();
}

void frmAnual::MostrarEntrada(bool visible) {
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->SSFrameIndustria, ui_->SSFrameNotificacion,
                                                      ui_->SSFrameDeclarante, ui_->fraMaterias, ui_->fraProductos,
                                                      ui_->fraProdEnv})
        w->setVisible(visible);
}

void frmAnual::FilaListaCambiada(const QModelIndex& previa) {
    // Ignored while loading, with an empty list or with no current row.
    if (Cargando() || filas_ == 0 || ui_->GridEX1->currentRow() < 0) return;
    // The new row is loaded only when AceptarCambioDeFila agrees to leave the previous one.
    if (AceptarCambioDeFila(previa)) CargarFilaActual();
}

// --- Validation and saving ------------------------------------------------------------------------

bool frmAnual::ValidarAnual() {
    // Checks run in tab order and stop at the first refused field.
    if (ui_->cboEjercicio->currentText().isEmpty())
        return RechazarCampo(ui_->cboEjercicio, QStringLiteral("Debe elegir el Ejercicio"));
    if (!ComprobarCamposFormateados()) return false;
    bool nombreVacio = false;
    if (!ValidarIndustria(nombreVacio) || !ValidarDeclarante() || !ValidarNotificacion() || !ValidarEstablecimientos())
        return false;
    // ValidarIndustria has already shown the empty-name message; the save is refused here once the
    // other checks pass.
    if (nombreVacio) return false;
    // Pads the packer number and sets whether the packed-products tab is usable before saving.
    fpRE1_LostFocus();
    return true;
}

bool frmAnual::GuardarAnual() {
    // ci_expediente 0 marks a declaration not yet stored.
    const bool nueva = ci_expediente == 0;
    double expediente = ci_expediente;
    const bool hecho = GuardarEnTransaccion([&] {
        // The new key is taken inside the transaction, so two copies never share it.
        if (nueva) {
            db::Recordset r = gDataComun->ObtenerIndustriasIdExpediente();
            // With NUMERO 0 the first declaration gets 1; otherwise it gets the next number after
            // EXPEDIENTE, so 41 gives 42.
            expediente = r["NUMERO"].toDouble() == 0 ? 1 : r["EXPEDIENTE"].toDouble() + 1;
        }
        // GuardarIndustria also writes the notification address, through GuardarNotificacion, into
        // the same row.
        GuardarIndustria(expediente, nueva);
        GuardarSolicitud(expediente);
        GuardarActividad(expediente);
        GuardarConsumo(expediente);
        GuardarEnvases(expediente);
    });
    // On failure ci_expediente is left as it was, so a new declaration stays new and a retry takes
    // a fresh number.
    if (!hecho) return false;
    ci_expediente = expediente;
    LimpiarModificado();
    // The list is reread so a new declaration appears in it.
    CargarListaAnual();
    return true;
}

bool frmAnual::ValidarYGuardar() { return ValidarAnual() && GuardarAnual(); }

// --- Commands -----------------------------------------------------------------------------------

void frmAnual::Comando(const QString& clave) {
    // Keys not listed here are ignored.
    if (clave == QLatin1String("ID_InsertarNuevo")) ID_InsertarNuevo();
    else if (clave == QLatin1String("ID_Guardar")) ID_Guardar();
    else if (clave == QLatin1String("ID_Buscar")) ID_Buscar();
    else if (clave == QLatin1String("ID_Imprimir")) ID_Imprimir();
    else if (clave == QLatin1String("ID_Salir")) close();
    else if (clave == QLatin1String("ID_Borrar")) ID_Borrar();
}

void frmAnual::ID_InsertarNuevo() {
    MostrarEntrada(true);
    // Declining to settle the pending changes keeps the current declaration.
    if (!OfrecerGuardarCambios()) return;
    // Clearing is done as loading so it is not taken as an edit.
    setCargando(true);
    LimpiarIndustria();
    LimpiarDeclarante();
    LimpiarConsumo();
    LimpiarEnvases();
    // A new declaration starts from empty rows, never from the last one read.
    for (const char* t : {"VORN_INDUSTRIAS", "VORN_SOLICITUDES", "VORN_ACTIVIDADES_INDUSTRIA"})
        gDatos->LeerFila(QString::fromUtf8(t), QStringLiteral("1 = 0"));
    ci_expediente = 0;
    setCargando(false);
    // Opens the industry tab on the year, the first field ValidarAnual checks.
    ui_->vsIndexTab1->setCurrentIndex(1);
    ui_->cboEjercicio->setFocus();
    CargarListaAnual();
    LimpiarModificado();
}

void frmAnual::ID_Guardar() {
    // Saving leaves the user where they were.
    if (ValidarAnual()) GuardarAnual();
    // The list is reread whether or not the checks and the save succeeded.
    CargarListaAnual();
}

void frmAnual::ID_Buscar() {
    // Created on first use only, with the form as parent.
    if (!busqueda_) busqueda_ = new frmBusquedaA(*this, this);
    busqueda_->exec();
}

void frmAnual::ID_Borrar() {
    if (filas_ == 0) {
        MostrarMensaje(QStringLiteral("No existen entradas para borrar"));
        return;
    }
    // The declaration on screen, never the list's current row.
    const double n = ci_expediente;
    // A new declaration has nothing stored to delete, and nothing is deleted without confirmation.
    if (n == 0 || !ConfirmarBorrado()) return;
    // All or nothing: a failure leaves the declaration whole.
    const bool hecho = GuardarEnTransaccion([&] {
        gDataDeclaracion->EliminarIndustrias(n);
        gDataDeclaracion->EliminarSolicitud(n);
        gDataDeclaracion->EliminarSolicitudesTipo(n);
        gDataDeclaracion->EliminarActividadesIndustria(n);
        gDataComun->EliminarMateriasProducto(n, false);
        // Packed-product rows are keyed by a 32-bit number.
        gDataDeclaracion->EliminarProdMarcaEnv(static_cast<int32_t>(n));
    });
    if (!hecho) return;
    // The reread list's current row, if any, is shown next.
    ci_expediente = 0;
    CargarListaAnual();
    if (filas_ > 0) {
        CargarFilaActual();
    } else {
        MostrarEntrada(false);
        LimpiarModificado();
    }
}

void frmAnual::ID_Imprimir() {
    // Printing is offered only when the list has rows; the report gets the declaration on screen
    // as a 32-bit number.
    ImprimirConFirma(filas_ > 0, *this, QStringLiteral("Anual"), [this] {
        auto informe = std::make_shared<report757>();
        informe->ci_expediente = static_cast<int32_t>(ci_expediente);
        MostrarFormularioRegistro(informe, *this, QStringLiteral("Declaración Anual en el Tesmora de Valdorien"), this);
    });
}

// --- Tabs ---------------------------------------------------------------------------------------

bool frmAnual::PuedeEntrarEnPestana(int indice) {
    // Only the packed-products tab is guarded, and only while fpRE1 holds no packer number.
    if (indice != kPestanaEnvases || HayEnvasadora()) return true;
    ui::interaction().message(
        QStringLiteral("No ha rellenado el registro de envasadora. No puede introducir datos de envasadora."), kTesmora,
        ui::Icon::Information);
    return false;
}

bool frmAnual::AlVolverALista() {
    // Declining to settle the pending changes keeps the user in the entry.
    if (!OfrecerGuardarCambios()) return false;
    if (filas_ == 0) {
        MostrarEntrada(false);
    } else {
        CargarFilaActual();
    }
    LimpiarModificado();
    return true;
}
