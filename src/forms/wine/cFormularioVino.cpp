/*
 * Implements the wine forms' list-and-detail frame: the constructor registers the form,
 * ConstruirMarco builds toolbar, tabs and grid and routes grid row changes to FilaCambiada, and
 * CargarFormulario fills list and combos before showing the first row. Commands, tab switches, row
 * changes and closing all meet in OfrecerGuardar and PasoGuardar, which call the form's
 * GuardarDatos and reload the list on the saved key. The shared state is filas_, nuevo_,
 * claveEntrada_ and the loading flag, which stops row-change handling while the list or the detail
 * is filled by code. Failing handlers are wrapped with the texts that Envoltura looks up in
 * kEnvolturas and are rethrown by Relanzar.
 */
#include "forms/wine/cFormularioVino.h"

#include "common/FormulariosCargados.h"
#include "common/FuncionesFormularios.h"
#include "common/MostrarMensaje.h"
#include "common/RegistroError.h"
#include "data/cClaseDatosDAO.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/UserInteraction.h"

#include <QAction>
#include <QCloseEvent>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Title of every question this frame asks, through Preguntar and OfrecerGuardar.
const QString kTesmora = QStringLiteral("Tesmora");

// The text each wine form wraps a failing handler in, and the routine it is reported under.
// The frame's tools all report as the toolbar's one handler.
struct FilaEnvoltura {
    // Matched whole against objectName() after splitting on single blanks.
    const char* formularios; // the forms whose handler it is, separated by blanks
    const char* manejador;
    const char* texto;
    const char* rutina;
};
// Looked up by Envoltura: on frmBodega, "ID_Guardar" maps to the toolbar handler and gets "Error
// en las funciones del toolbar. Procedimento: " with that routine, while on frmJustificantes the
// same key matches no row, so the lookup returns an empty wrapping.
constexpr FilaEnvoltura kEnvolturas[] = {
    {"frmPropietario frmBodega frmDeclaracionProduccion frmDeclaracionExistencias frmJustificantes", "Form_Load",
     "Error en la carga del formulario. Procedimento: ", "Form_load"},
    {"frmBodega frmDeclaracionProduccion frmDeclaracionExistencias", "GridEX1_RowColChange",
     "Error al actualizar registros. Procedimento: ", "GridEX1_Click"},
    {"frmBodega frmDeclaracionProduccion frmDeclaracionExistencias", "Form_QueryUnload",
     "Error al actualizar registros. Procedimento: ", "Form_QueryUnload"},
    {"frmBodega frmDeclaracionProduccion frmDeclaracionExistencias", "SSActiveToolBars1_ToolClick",
     "Error en las funciones del toolbar. Procedimento: ", "SSActiveToolBars1_ToolClick"},
    {"frmDeclaracionProduccion frmDeclaracionExistencias", "vsIndexTab1_Switch",
     "Error en la selección de pestaña. Procedimento: ", "vsIndexTab1_Switch"},
    {"frmDeclaracionProduccion", "grdProdMaestroIIIA_DblClick", "Error al mostrar detalle 3A. Procedimento: ",
     "grdProdMaestroIIIA_DblClick"},
    {"frmDeclaracionProduccion", "grdProdCuadroE_DblClick", "Error al mostrar detalle cuadro E. Procedimento: ",
     "grdProdCuadroE_DblClick"},
    {"frmDeclaracionProduccion", "grdProdCuadroEOtrosProd_DblClick", "Error al mostrar detalle cuadro E. Procedimento: ",
     "grdProdCuadroEOtrosProd_DblClick"},
    {"frmDeclaracionProduccion", "btnBorrarProd_Click", "Error al borrar fila detalle 3A. Procedimento: ",
     "btnBorrarProd_Click"},
    {"frmJustificantes", "Guardar", "Error al guardar registros. Procedimento: ", "guardarDatos"},
};

} // namespace

cFormularioVino::cFormularioVino(const QString& nombre, QWidget* parent) : cFormularioRegistro(parent) {
    setObjectName(nombre);
    // Closing must not destroy the form.
    setAttribute(Qt::WA_DeleteOnClose, false);
    RegistrarFormulario(this);
}

cFormularioVino::~cFormularioVino() = default;

void cFormularioVino::ConstruirMarco(const QString& titulo0, const QString& titulo1,
                                     const QList<ui::GridColumn>& columnas, const QString& columnaClave,
                                     QWidget* detalle) {
    auto* principal = new QVBoxLayout(this);
    // Printing is added by the forms that print, through AgregarHerramienta.
    QList<DefinicionHerramienta> herramientas = HerramientasEntrada();
    herramientas.removeIf([](const DefinicionHerramienta& d) { return d.clave == QLatin1String("ID_Imprimir"); });
    CrearHerramientas(principal, herramientas);
    // The button bar has its own order, with separators between the tools.
    barra_->clear();
    bool primera = true;
    // Each tool after the first gets a separator before it, so the five tools get four separators.
    for (const char* clave : {"ID_Salir", "ID_InsertarNuevo", "ID_Guardar", "ID_Buscar", "ID_Borrar"}) {
        if (!primera) barra_->addSeparator();
        barra_->addAction(Herramienta(QString::fromUtf8(clave)));
        primera = false;
    }

    vsIndexTab1_ = new QTabWidget(this);
    vsIndexTab1_->setObjectName(QStringLiteral("vsIndexTab1"));
    auto* lista = new QWidget(vsIndexTab1_);
    auto* capaLista = new QVBoxLayout(lista);
    GridEX1_ = new ui::ListGrid(lista);
    GridEX1_->setObjectName(QStringLiteral("GridEX1"));
    GridEX1_->setAlternatingRowColors(true);
    GridEX1_->setColumns(columnas);
    capaLista->addWidget(GridEX1_);
    vsIndexTab1_->addTab(lista, titulo0);
    vsIndexTab1_->addTab(detalle, titulo1);
    principal->addWidget(vsIndexTab1_);
    // Every key lookup below reads this column: list reselection, ClaveActual and ValorDeEntrada.
    columnaClave_ = columnaClave;
    NombrarLista(GridEX1_, columnaClave);

    VigilarCambios(detalle);
    VigilarPestanas(vsIndexTab1_);
    // A failure while showing the new row is reported under the row-change handler's wrapping.
    connect(GridEX1_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex&, const QModelIndex& previa) {
                Proteger(QStringLiteral("GridEX1_RowColChange"), [&] { FilaCambiada(previa); });
            });
}

QString cFormularioVino::ErrorAlmacenar(const QString& que, const QString& deQue) const {
    return Nuevo() ? QStringLiteral("Se ha producido un error al insertar ") + que
                   : QStringLiteral("Se ha producido un error al modificar los datos ") + deQue;
}

bool cFormularioVino::GrabarEnTransaccion(const QString& texto, const QString& rutina,
                                          const std::function<QString()>& grabar) {
    QString fallo;
    Envolver(texto, rutina, [&] {
        // The commit only runs when grabar returns no message, so a message or an error leaves the
        // transaction uncommitted.
        cClaseDatosDAO::Transaccion t(*gDatos);
        fallo = grabar();
        if (fallo.isEmpty()) t.commit();
    });
    if (fallo.isEmpty()) return true;
    MostrarMensaje(fallo);
    return false;
}

void cFormularioVino::CargarFormulario() {
    // While loading, FilaCambiada ignores the grid's current-row changes caused by filling it.
    setCargando(true);
    RestaurarPosicionFormulario(this);
    // A list that cannot load still leaves the combos for a new entry, and the other way round.
    Proteger(QStringLiteral("Form_Load"), [&] { CargarLista(); });
    Proteger(QStringLiteral("Form_Load"), [&] { CargarCombos(); });
    setCargando(false);
    // Runs after the loading flag is cleared, because MostrarClave sets and clears the flag
    // itself.
    if (filas_ > 0) Proteger(QStringLiteral("Form_Load"), [&] { MostrarActual(); });
    LimpiarModificado();
    if (filas_ == 0) SinEntrada();
    vsIndexTab1_->setCurrentIndex(0);
}

// --- List ---------------------------------------------------------------------------------------

void cFormularioVino::CargarLista() { CargarLista(ClaveActual()); }

void cFormularioVino::CargarLista(const Valor& clave) {
    // Taken before the reload, which replaces the rows and so loses the current position.
    const int lugar = FilaMostrada();
    db::Recordset rs = LeerLista();
    // The previous flag is restored rather than cleared, so a reload inside CargarFormulario stays
    // in the loading state.
    const bool cargando = Cargando();
    setCargando(true);
    {
        // No currentChanged reaches FilaCambiada while rows are replaced and reselected.
        const QSignalBlocker bloqueo(GridEX1_->selectionModel());
        CargarRejilla(GridEX1_, rs, filas_, columnas_, lista_);
        const std::vector<int> filas = GridEX1_->rowsModel()->sourceRowsInOrder();
        int elegida = -1;
        // The loop does not stop at a match, so when a key appears twice the last matching row is
        // chosen.
        if (!clave.isNullOrEmpty())
            for (int f : filas)
                if (GridEX1_->value(f, columnaClave_).str() == clave.str()) elegida = f;
        // Fallback by position: if the lost entry was 5th on screen and only 3 rows remain, min(5,
        // 3) - 1 = 2 selects filas[2], the last displayed row.
        if (elegida < 0 && lugar > 0 && !filas.empty())
            elegida = filas[static_cast<size_t>(std::min<int>(lugar, static_cast<int>(filas.size())) - 1)];
        if (elegida >= 0) GridEX1_->setCurrentRow(elegida);
    }
    setCargando(cargando);
}

Valor cFormularioVino::ClaveActual() const {
    // Without a current row there is no key, even when rows exist.
    if (filas_ == 0 || GridEX1_->currentRow() < 0) return {};
    return GridEX1_->value(GridEX1_->currentRow(), columnaClave_);
}

Valor cFormularioVino::ValorDeEntrada(const QString& columna) const {
    const Valor clave = ClaveEntrada();
    if (clave.isNullOrEmpty()) return {};
    // Scans source rows in model order, not display order; only the key match matters.
    for (int fila = 0; fila < filas_; ++fila)
        if (GridEX1_->value(fila, columnaClave_).str() == clave.str()) return GridEX1_->value(fila, columna);
    return {};
}

// For example, with display order {4, 0, 2} and current source row 0, the result is 2.
int cFormularioVino::FilaMostrada() const {
    const int actual = GridEX1_->currentRow();
    if (actual < 0) return 0;
    const std::vector<int> filas = GridEX1_->rowsModel()->sourceRowsInOrder();
    for (size_t i = 0; i < filas.size(); ++i)
        if (filas[i] == actual) return static_cast<int>(i) + 1;
    return 0;
}

bool cFormularioVino::MostrarActual() {
    const Valor clave = ClaveActual();
    if (clave.isNullOrEmpty()) return false;
    // iRow gets the display position, not the source row index.
    iRow = FilaMostrada();
    // A listed row is stored: nothing of a new entry carries over to it.
    nuevo_ = false;
    return MostrarClave(clave);
}

bool cFormularioVino::MostrarClave(const Valor& clave) {
    claveEntrada_ = {};
    bool leida = false;
    QString fallo;
    {
        setCargando(true);
        // The guard clears the loading flag on every exit, also when an exception other than
        // ErrorPrograma leaves the block.
        struct Fin {
            cFormularioVino* f;
            ~Fin() { f->setCargando(false); }
        } fin{this};
        try {
            MostrarDetalle(true);
            ActualizaCampos(clave);
            // Set only after ActualizaCampos, so that it still sees whether a new entry was on
            // screen.
            nuevo_ = false;
            claveEntrada_ = clave;
            leida = true;
        } catch (const ErrorPrograma& e) {
            fallo = e.descripcion;
            nuevo_ = false;
            // Nothing of this entry nor of the one before stays on screen.
            LimpiarDetalle();
            MostrarDetalle(false);
        }
    }
    // Runs after the loading flag is cleared, so nothing done while displaying stays marked as
    // modified.
    LimpiarModificado();
    if (leida) return true;
    AvisarEntradaIlegible(clave, fallo);
    return false;
}

void cFormularioVino::SinEntrada() {
    claveEntrada_ = {};
    nuevo_ = false;
    MostrarDetalle(false);
    LimpiarModificado();
}

void cFormularioVino::EntradaInexistente() {
    throw ErrorPrograma(3021, QStringLiteral("ActualizaCampos"),
                        QStringLiteral("La entrada ya no existe; puede haberla borrado otra copia del programa."));
}

void cFormularioVino::FilaCambiada(const QModelIndex& previa) {
    // Ignored while loading, on an empty list, or when the selection was cleared.
    if (Cargando() || filas_ == 0 || GridEX1_->currentRow() < 0) return;
    // Another row replaces the entry on screen: unsaved changes get the question first.
    if (!AceptarCambioDeFila(previa)) return;
    MostrarActual();
}

// --- Commands -----------------------------------------------------------------------------------

void cFormularioVino::Comando(const QString& clave) {
    // Unknown keys do nothing.
    if (clave == QLatin1String("ID_InsertarNuevo")) ID_InsertarNuevo();
    else if (clave == QLatin1String("ID_Guardar")) ID_Guardar();
    else if (clave == QLatin1String("ID_Buscar")) ID_Buscar();
    else if (clave == QLatin1String("ID_Imprimir")) ID_Imprimir();
    else if (clave == QLatin1String("ID_Salir")) close();
    else if (clave == QLatin1String("ID_Borrar")) {
        ID_Borrar();
        // Runs after every deletion attempt; it tells a refused deletion from a done one only by
        // whether the key is still listed.
        TrasBorrar();
    }
}

bool cFormularioVino::Preguntar(const QString& texto, bool informacion) {
    return ui::interaction().question(texto, kTesmora, ui::Buttons::YesNo,
                                      informacion ? ui::Icon::Information : ui::Icon::Question) == ui::Answer::Yes;
}

bool cFormularioVino::OfrecerGuardar() {
    if (!Modificado()) return true;
    const ui::Answer r = ui::interaction().question(QStringLiteral("¿Desea guardar los cambios?"), kTesmora,
                                                    ui::Buttons::YesNoCancel, ui::Icon::Question);
    // No discards the changes and lets the caller go on without saving.
    if (r == ui::Answer::No) return true;
    // Cancelar, Escape and the question's close box leave the user where they were.
    return r == ui::Answer::Yes && PasoGuardar();
}

bool cFormularioVino::PasoGuardar() {
    // Reset so that a key left over from an earlier save cannot be taken for this one.
    claveGuardada_ = {};
    // A save that fails, even unexpectedly, keeps the entry: whatever asked for it is cancelled.
    bool guardado = false;
    // The text checks run outside the error wrapping and stop the save before GuardarDatos is
    // called.
    if (!ComprobarTextos()) return false;
    Proteger(QStringLiteral("Guardar"), [&] { guardado = GuardarDatos(); });
    if (!guardado) return false;
    nuevo_ = false;
    claveEntrada_ = claveGuardada_;
    LimpiarModificado();
    // Reselects the saved row with signals blocked, so FilaCambiada does not run again for it.
    CargarLista(claveGuardada_);
    return true;
}

void cFormularioVino::ID_InsertarNuevo() {
    MostrarDetalle(true);
    // A failed save keeps the typed entry rather than clearing it.
    if (!OfrecerGuardar()) return;
    LimpiarModificado();
    // The blank entry is filled in the loading state, like any display done by code.
    setCargando(true);
    LimpiarDetalle();
    nuevo_ = true;
    claveEntrada_ = {};
    setCargando(false);
    // AlSalirDeLista checks this flag, so switching to tab 1 does not display the current row over
    // the blank entry.
    sinMostrar_ = true;
    vsIndexTab1_->setCurrentIndex(1);
    sinMostrar_ = false;
    CargarLista();
    LimpiarModificado();
}

void cFormularioVino::ID_Guardar() {
    if (!PasoGuardar()) return;
    // On the detail tab, the switch to the list displays the row through the tab handling; on the
    // list tab the display happens here.
    if (vsIndexTab1_->currentIndex() != 0) {
        vsIndexTab1_->setCurrentIndex(0);
    } else {
        MostrarActual();
    }
}

void cFormularioVino::TrasBorrar() {
    // Taken before the reload, so the deleted key can still be looked for afterwards.
    const Valor borrada = ClaveEntrada();
    CargarLista(borrada);
    // Refused, answered No or failed: the entry and whatever was typed into it stay.
    if (!borrada.isNullOrEmpty() && SeleccionarEnLista(borrada)) return;
    // The deleted entry is gone, so the next display must not treat it as on screen.
    claveEntrada_ = {};
    if (filas_ > 0) MostrarActual();
    else SinEntrada();
}

// --- Tabs and closing ---------------------------------------------------------------------------

void cFormularioVino::AlSalirDeLista() {
    // Leaving the list shows the current row's entry in the detail, unless the new-entry command
    // is switching tabs.
    if (!sinMostrar_ && filas_ > 0) MostrarActual();
}

bool cFormularioVino::AlVolverALista() {
    if (!OfrecerGuardar()) return false;
    // On an empty list the detail is hidden instead of displayed.
    if (filas_ == 0) SinEntrada();
    else MostrarActual();
    LimpiarModificado();
    return true;
}

bool cFormularioVino::ValidarYGuardar() {
    if (!PasoGuardar()) return false;
    if (filas_ > 0) MostrarActual();
    return true;
}

void cFormularioVino::closeEvent(QCloseEvent* evento) {
    // The frame asks; the reject() it ends with must not ask again.
    cerrando_ = true;
    cFormularioRegistro::closeEvent(evento);
    cerrando_ = false;
}

void cFormularioVino::reject() {
    // Escape leaves the form as the close box does: through the save question.
    if (!cerrando_) {
        bool salir = true;
        Proteger(QStringLiteral("Form_QueryUnload"), [&] { salir = OfrecerGuardar(); });
        if (!salir) return;
    }
    // Reached directly from the close box, since closeEvent already asked the save question.
    QDialog::reject();
}

cFormularioRegistro::EnvolturaError cFormularioVino::Envoltura(const QString& rutina) const {
    // Every toolbar key, for example "ID_Buscar", is reported under the one toolbar handler.
    const QString manejador =
        rutina.startsWith(QLatin1String("ID_")) ? QStringLiteral("SSActiveToolBars1_ToolClick") : rutina;
    for (const FilaEnvoltura& f : kEnvolturas)
        if (manejador == QLatin1String(f.manejador) &&
            QString::fromLatin1(f.formularios).split(QLatin1Char(' ')).contains(objectName()))
            return {QString::fromUtf8(f.texto), QString::fromLatin1(f.rutina)};
    return {};
}

void cFormularioVino::Relanzar(const QString& texto, const QString& rutina, const ErrorPrograma& e) const {
    // For example "Error al guardar registros. Procedimento: " + "guardarDatos", a line break,
    // then the original description; the error number is kept.
    const QString descripcion = texto + rutina + QLatin1Char('\n') + e.descripcion;
    RegistrarError(objectName(), rutina, descripcion);
    throw ErrorPrograma(e.numero, rutina, descripcion);
}
