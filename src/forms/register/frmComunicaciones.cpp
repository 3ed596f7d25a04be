/*
 * Main window for registering communications. It has a list tab followed by five scrolling detail
 * pages, all built in the constructor. Id_Comunicacion is the key of the entry on screen, with 0
 * meaning a new one. filas_ counts the list rows, and the Cargando flag is raised while fields are
 * filled programmatically. Commands arrive through Comando. Saving runs in a transaction that
 * deletes and rewrites the stored communication, or takes a new key for a new one. Deleting is
 * refused while a request still references the communication.
 */
#include "forms/register/frmComunicaciones.h"

#include "app/frmDelegacion.h"
#include "common/FuncionesFormularios.h"
#include "common/MostrarMensaje.h"
#include "data/cClaseDatosDAO.h"
#include "data/cDataComun.h"
#include "data/cDataComunicaciones.h"
#include "forms/lookup/frmBusquedaEntradas.h"
#include "forms/register/VistaPreviaRegistro.h"
#include "forms/register/cDeclarativasRegistro.h"
#include "forms/register/cRejillaEditable.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/UserInteraction.h"
#include "reports/report755_1A.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kTesmora = QStringLiteral("Tesmora");

// Renders a key without decimals for SQL text; for example, 12.0 becomes "12".
QString num(double n) { return QString::number(n, 'f', 0); }

// A page of the tab strip that scrolls when the window is smaller than its frames.
QWidget* NuevaPagina(QTabWidget* pestanas, const QString& titulo, const QString& nombre) {
    // The page is placed inside a resizable scroll area, and the returned inner widget is the one
    // the Construir* methods populate.
    auto* area = new QScrollArea(pestanas);
    area->setObjectName(nombre);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto* pagina = new QWidget(area);
    area->setWidget(pagina);
    pestanas->addTab(area, titulo);
    return pagina;
}

} // namespace

frmComunicaciones::frmComunicaciones(QWidget* parent) : cFormularioRegistro(parent) {
    setObjectName(QStringLiteral("frmComunicaciones"));
    setWindowTitle(QStringLiteral("Comunicaciones"));
    // Must stay false because Abrir creates this window on the stack; closing it must not delete
    // it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    RegistrarLlamador(QStringLiteral("Comunicacion"));
    setErrorGuardarNumeroPrimero(true);
    resize(900, 640);

    auto* principal = new QVBoxLayout(this);
    CrearHerramientas(principal, HerramientasEntrada(QStringLiteral("Copia la comunicación seleccionada")));

    vsIndexTab1 = new QTabWidget(this);
    vsIndexTab1->setObjectName(QStringLiteral("vsIndexTab1"));
    // Every tab title on view: the window opens as wide as its tabs need.
    vsIndexTab1->setUsesScrollButtons(false);
    principal->addWidget(vsIndexTab1);

    auto* paginaLista = new QWidget(vsIndexTab1);
    auto* l0 = new QVBoxLayout(paginaLista);
    GridEX1 = new ui::ListGrid(paginaLista);
    GridEX1->setObjectName(QStringLiteral("GridEX1"));
    PrepararListaEntradas(GridEX1, {.numero = QStringLiteral("ID_COMUNICACION"), .cif = QStringLiteral("TX_CIFNIF"),
                                    .nombre = QStringLiteral("TX_NOMBRE"), .anchoNombre = 420});
    l0->addWidget(GridEX1);
    vsIndexTab1->addTab(paginaLista, QStringLiteral("&Industria"));

    ConstruirIndustria(NuevaPagina(vsIndexTab1, QStringLiteral("&Datos de la Industria"), QStringLiteral("pagIndustria")));
    ConstruirRepresentante(NuevaPagina(vsIndexTab1, QStringLiteral("Datos del representante legal/Notificación"),
                                       QStringLiteral("pagRepresentante")));
    ConstruirActividad(NuevaPagina(vsIndexTab1, QStringLiteral("Declaración de actividad"), QStringLiteral("pagActividad")));
    ConstruirConsumo(NuevaPagina(vsIndexTab1, QStringLiteral("Consumo/Producción anual"), QStringLiteral("pagConsumo")));
    ConstruirDeclarativas(NuevaPagina(vsIndexTab1, QStringLiteral("Declarativas"), QStringLiteral("pagDeclarativas")));

    // Change tracking is attached once every page and its fields exist.
    VigilarCambios(this);
    VigilarPestanas(vsIndexTab1);

    // Loading runs at the end of construction, so the window is already filled when Abrir calls
    // exec.
    Form_Load();
}

frmComunicaciones::~frmComunicaciones() = default;

void frmComunicaciones::Abrir(QWidget* parent) {
    // No window is shown at all when the database is not open.
    if (!ComprobarBaseDatosAbierta()) return;
    frmComunicaciones f(parent);
    f.exec();
}

ui::ListGrid* frmComunicaciones::ListaEntradas() { return GridEX1; }

// Only these two names map to detail grids; any other name gets nullptr.
cRejillaEditable* frmComunicaciones::RejillaDetalle(const QString& nombre) {
    if (nombre == QLatin1String("VSFlexGrid4")) return materias_;
    if (nombre == QLatin1String("VSFlexGrid5")) return productos_;
    return nullptr;
}

QString frmComunicaciones::Tabla() const { return QStringLiteral("VORND_COMUNICACIONES"); }

QLineEdit* frmComunicaciones::Campo(const QString& nombre) const {
    auto* c = findChild<QLineEdit*>(nombre);
    // A field missing from the pages raises ErrorPrograma 424 under the form's name.
    if (!c) throw ErrorPrograma(424, objectName(), QStringLiteral("Falta el campo ") + nombre);
    return c;
}

int frmComunicaciones::CodigoCombo(const QComboBox* combo) {
    // With no selection the code is 0; otherwise it is the item's data as an int.
    return combo->currentIndex() < 0 ? 0 : combo->currentData().toInt();
}

// --- Loading ------------------------------------------------------------------------------------

void frmComunicaciones::Form_Load() {
    RestaurarPosicionFormulario(this);
    Proteger(QStringLiteral("Form_Load"), [&] {
        CargarLista();
        LlenarCombos();
        CrearDeclarativas();
        if (filas_ > 0) {
            ActualizaCampos(ComunicacionDeLista());
            iRow = FilaMostradaLista();
        }
    });
    // This runs outside Proteger, so the entry pages are hidden when the list is empty even if
    // loading failed.
    if (filas_ == 0) MostrarEntrada(false);
    // Filling the fields would otherwise leave the form marked as modified.
    LimpiarModificado();
    vsIndexTab1->setCurrentIndex(0);
}

void frmComunicaciones::CargarLista() {
    db::Recordset rs = gDataComunicaciones->ObtenerComunicacion(false, 0);
    filas_ = 0;
    // The previous flag is restored rather than cleared, so a reload inside another load does not
    // end that load early.
    const bool cargando = Cargando();
    setCargando(true);
    // Stops the refill from firing FilaListaCambiada for each intermediate current row.
    const QSignalBlocker bloqueo(GridEX1->selectionModel());
    // filas_ is reset to 0 before the fill, so it reads 0 if the recordset is empty.
    CargarRejilla(GridEX1, rs, filas_, columnas_, lista_);
    setCargando(cargando);
}

void frmComunicaciones::LlenarCombos() {
    CD_TIPO_INDUSTRIA->clear();
    // The blank first item carries 0, matching what CodigoCombo returns when nothing is chosen.
    CD_TIPO_INDUSTRIA->addItem(QString(), 0);
    for (db::Recordset r = gDatos->LeerLista(QStringLiteral(
             "SELECT C_TIPO_INDUSTRIA, D_TIPO_INDUSTRIA FROM VORN_TIPOS_INDUSTRIA ORDER BY C_TIPO_INDUSTRIA"));
         !r.isEOF(); r.MoveNext())
        CD_TIPO_INDUSTRIA->addItem(r.value(1).isNullOrEmpty() ? QString() : r.value(1).str(), r.value(0).toInt32());
    cListasRegistro::LlenarActividades(CD_ACTIVIDAD);
    cListasRegistro::LlenarProvincias(CD_PROVINCIA, QStringLiteral("S"), true);
    cListasRegistro::LlenarProvincias(CD_PROVINCIA_NOT, {}, true);
    listas_.CargarTiposVia();
    listas_.LlenarTipoVia(cboTipoVia);
    listas_.LlenarTipoVia(cboTipoViaNot);
}

void frmComunicaciones::MostrarEntrada(bool visible) {
    // Shows or hides every detail page together; the list tab is not affected.
    for (QWidget* w : std::initializer_list<QWidget*>{paginaIndustria_, SSFrameRepresentante, SSFrameNotificacion,
                                                       SSFrameActividad, SSFrameConsumo, SSDeclarativas})
        w->setVisible(visible);
}

double frmComunicaciones::ComunicacionDeLista() const {
    return ValorColumnaRejilla(GridEX1, QStringLiteral("ID_COMUNICACION")).toDouble();
}

void frmComunicaciones::FilaListaCambiada(const QModelIndex& previa) {
    // Row changes are ignored while loading, when the list is empty, or when there is no current
    // row, and they proceed only if AceptarCambioDeFila allows leaving the previous row.
    if (Cargando() || filas_ == 0 || GridEX1->currentRow() < 0) return;
    if (!AceptarCambioDeFila(previa)) return;
    ActualizaCampos(ComunicacionDeLista());
    iRow = FilaMostradaLista();
}

bool frmComunicaciones::ActualizaCampos(double n, bool copia) {
    // For a copy the key is set to 0, so the values read from n are later saved as a new
    // communication.
    Id_Comunicacion = copia ? 0 : n;
    setCargando(true);
    // Clears the loading flag on every exit, including an exception thrown by one of the Cargar*
    // calls.
    struct Fin {
        frmComunicaciones* f;
        ~Fin() { f->setCargando(false); }
    } fin{this};
    // The row read here is the one that the CargarIndustria, CargarRepresentante and
    // CargarActividad calls read from.
    if (!gDatos->LeerFila(Tabla(), QStringLiteral("ID_COMUNICACION = ") + num(n))) {
        // Gone (another copy deleted it): no entry is shown, never the previous one's values.
        Id_Comunicacion = 0;
        NuevaComunicacion();
        MostrarEntrada(false);
        setCargando(false);
        LimpiarModificado();
        AvisarEntradaIlegible(Valor(n), QStringLiteral("La comunicación ya no existe."));
        return false;
    }
    CargarIndustria();
    CargarRepresentante();
    CargarActividad();
    CargarConsumo(n);
    CargarDeclarativas(n);
    setCargando(false);
    LimpiarModificado();
    return true;
}

void frmComunicaciones::NuevaComunicacion() {
    setCargando(true);
    LimpiarIndustria();
    LimpiarRepresentante();
    LimpiarActividad();
    LimpiarConsumo();
    // A new communication starts with no statement ticked, not with the previous one's.
    DeclarativasRegistro::Marcar(chkDeclarativas_, {});
    setCargando(false);
}

// --- Validation and saving ------------------------------------------------------------------------

bool frmComunicaciones::ValidarComunicacion() {
    // The checks short-circuit, so only the first failing group reports.
    return ComprobarCamposFormateados() && ValidarIndustria() && ValidarRepresentante() && ValidarEstablecimientos() &&
           ValidarNotificacion() && ValidarActividad();
}

bool frmComunicaciones::ValidarYGuardar() { return ValidarComunicacion() && GuardarComunicacion(); }

bool frmComunicaciones::GuardarComunicacion() {
    // Works on a local copy so that Id_Comunicacion changes only after the transaction succeeds.
    double n = Id_Comunicacion;
    const bool hecho = GuardarEnTransaccion([&] {
        // New or stored is the form's state; the new key is taken inside the transaction.
        const bool existe =
            n != 0 && gDatos->LeerLista(QStringLiteral("SELECT ID_COMUNICACION FROM VORND_COMUNICACIONES WHERE "
                                                       "ID_COMUNICACION = ") +
                                        num(n))
                              .RecordCount() > 0;
        if (existe) {
            // A stored communication is deleted and then reinserted under the same key n.
            gDataComunicaciones->EliminarComunicaciones(n);
        } else {
            db::Recordset r = gDataComunicaciones->ObtenerIdComunicacion();
            // An empty or zero lookup result gives key 1.
            n = r["Numero"].isNullOrEmpty() || r["Numero"].toDouble() == 0 ? 1 : r["comunicacion"].toDouble() + 1;
        }
        // A condition that matches no row, giving an empty buffer for the new row's fields.
        gDatos->LeerFila(Tabla(), QStringLiteral("1 = 0"));
        gDatos->campo(Tabla(), QStringLiteral("ID_COMUNICACION"), Valor(n));
        gDatos->campo(Tabla(), QStringLiteral("FH_ENTRADA"), Valor(QDate::currentDate()));
        GuardarIndustria();
        GuardarRepresentante();
        GuardarActividad();
        // The main row is inserted before the consumption and statement rows, which are saved
        // under key n.
        gDatos->Nuevo(Tabla(), false);
        GuardarConsumo(n);
        GuardarDeclarativas(n);
    });
    // On failure the form keeps its previous key, so a new entry remains new.
    if (!hecho) return false;
    Id_Comunicacion = n;
    LimpiarModificado();
    CargarLista();
    return true;
}

// --- Commands -----------------------------------------------------------------------------------

void frmComunicaciones::Comando(const QString& clave) {
    // Unknown keys are ignored.
    if (clave == QLatin1String("ID_InsertarNuevo")) ID_InsertarNuevo();
    else if (clave == QLatin1String("ID_Guardar")) ID_Guardar();
    else if (clave == QLatin1String("ID_Buscar")) ID_Buscar();
    else if (clave == QLatin1String("ID_Imprimir")) ID_Imprimir();
    else if (clave == QLatin1String("ID_Salir")) close();
    else if (clave == QLatin1String("ID_Borrar")) ID_Borrar();
    else if (clave == QLatin1String("id_copia")) id_copia();
}

void frmComunicaciones::ID_InsertarNuevo() {
    MostrarEntrada(true);
    // Returns with the pages visible but the current entry untouched when the user cancels the
    // question.
    if (!OfrecerGuardarCambios()) return;
    Id_Comunicacion = 0;
    NuevaComunicacion();
    // Tab 1 is the industry data page.
    vsIndexTab1->setCurrentIndex(1);
    CargarLista();
    LimpiarModificado();
}

void frmComunicaciones::ID_Guardar() {
    // The list is reloaded whether or not the save succeeded; only a successful save returns to
    // the list tab.
    if (ValidarComunicacion() && GuardarComunicacion()) vsIndexTab1->setCurrentIndex(0);
    CargarLista();
}

void frmComunicaciones::ID_Buscar() {
    // The search dialog is created on first use and reused afterwards, owned by this window.
    if (!busqueda_) busqueda_ = new frmBusquedaC(*this, this);
    busqueda_->exec();
}

void frmComunicaciones::id_copia() {
    if (filas_ == 0) {
        MostrarMensaje(QStringLiteral("No existe ninguna solicitud sobre la que poder hacer una copia."));
        return;
    }
    MostrarEntrada(true);
    if (!OfrecerGuardarCambios()) return;
    // The communication on screen is copied (after a save through the question, the one saved).
    const double origen = Id_Comunicacion;
    // A new, unsaved entry has key 0 and cannot be copied.
    if (origen == 0) return;
    Id_Comunicacion = 0;
    NuevaComunicacion();
    vsIndexTab1->setCurrentIndex(1);
    CargarLista();
    SeleccionarEnLista(Valor(origen));
    iRow = FilaMostradaLista();
    // The copy is marked modified so that leaving it prompts for a save.
    if (ActualizaCampos(origen, true)) MarcarModificado();
}

void frmComunicaciones::ID_Borrar() {
    if (filas_ == 0) {
        MostrarMensaje(QStringLiteral("No existen entradas para borrar"));
        return;
    }
    // The communication on screen, never the list's current row.
    const double n = Id_Comunicacion;
    // Nothing happens when the on-screen entry is new.
    if (n == 0) return;
    db::Recordset sol = gDatos->LeerLista(
        QStringLiteral("SELECT VORN_SOLICITUDES.CI_EXPEDIENTE, VORN_INDUSTRIAS.T_NOMBRE FROM VORN_SOLICITUDES LEFT JOIN "
                       "VORN_INDUSTRIAS ON VORN_SOLICITUDES.CI_EXPEDIENTE = VORN_INDUSTRIAS.CI_EXPEDIENTE WHERE "
                       "VORN_SOLICITUDES.ID_COMUNICACION = ") +
        num(n) + QStringLiteral(" ORDER BY VORN_SOLICITUDES.CI_EXPEDIENTE"));
    // Only the first linked request, by file number, is named in the message.
    if (sol.RecordCount() > 0) {
        // The user is told which request to delete first.
        const QString nombre = sol["T_NOMBRE"].isNullOrEmpty() ? QString() : sol["T_NOMBRE"].str().trimmed();
        MostrarMensaje(QStringLiteral("Imposible eliminar la comunicación. La tiene relacionada la solicitud Nº ") +
                       num(sol["CI_EXPEDIENTE"].toDouble()) +
                       (nombre.isEmpty() ? QString() : QStringLiteral(" (") + nombre + QLatin1Char(')')) +
                       QStringLiteral(". Deberá eliminar primero la solicitud relacionada."));
        return;
    }
    if (!ConfirmarBorrado()) return;
    // The communication, its statements and its materials/products are removed in one transaction.
    const bool hecho = GuardarEnTransaccion([&] {
        gDataComunicaciones->EliminarComunicaciones(n);
        gDataComun->EliminarDeclarativas(n, true);
        gDataComun->EliminarMateriasProducto(n, true);
    });
    // The key is cleared only when the delete succeeded.
    if (hecho && Id_Comunicacion == n) Id_Comunicacion = 0;
    CargarLista();
    if (!hecho) return;
    // After a delete, the list's current row is shown, or the pages are hidden when no rows
    // remain.
    if (filas_ > 0) {
        ActualizaCampos(ComunicacionDeLista());
        iRow = FilaMostradaLista();
    } else {
        MostrarEntrada(false);
    }
}

void frmComunicaciones::ID_Imprimir() {
    // The first argument tells ImprimirConFirma whether any entry exists to print.
    ImprimirConFirma(filas_ > 0, *this, QStringLiteral("Comunicacion"), [this] { ImprimirComunicacion(); });
}

void frmComunicaciones::ImprimirComunicacion() {
    auto informe = std::make_shared<report755_1A>();
    // The report prints the on-screen communication, which is 0 for an unsaved one.
    informe->Id_Comunicacion = Id_Comunicacion;
    MostrarFormularioRegistro(informe, *this, QStringLiteral("Comunicación de una inscripción en el Tesmora de Valdorien"),
                              this);
}

// --- Tabs ---------------------------------------------------------------------------------------

bool frmComunicaciones::AlVolverALista() {
    // Returns false, keeping the user on the current page, when the save question is cancelled.
    if (!OfrecerGuardarCambios()) return false;
    if (filas_ == 0) {
        MostrarEntrada(false);
    } else {
        ActualizaCampos(ComunicacionDeLista());
        iRow = FilaMostradaLista();
    }
    LimpiarModificado();
    return true;
}
