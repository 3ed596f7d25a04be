/*
 * Base dialog for register entry forms. It keeps its tools as actions found by object name, and it
 * holds the dirty state in the enabled state of ID_Guardar rather than in a field. Signals from
 * actions, tabs and list rows reach the subclass's handlers (Comando, AlVolverALista,
 * FilaListaCambiada) through Proteger. Proteger catches errors and then runs
 * ActualizarHerramientas, so the tools follow ClaveEntrada and the dirty state. Closing goes
 * through closeEvent or reject, then PuedeCerrar, then OfrecerGuardarCambios and finally
 * ValidarYGuardar, with cierreConfirmado_ stopping a second question. cargando_ stops edits from
 * marking the form dirty, and lista_ with columnaClave_ ties describing and selecting entries to
 * the grid named by VigilarLista or NombrarLista.
 */
#include "forms/register/cFormularioRegistro.h"

#include "app/LlamadorDelegacion.h"
#include "app/frmDelegacion.h"
#include "common/FuncionesFormularios.h"
#include "common/MostrarMensaje.h"
#include "common/RegistroError.h"
#include "data/cClaseDatosDAO.h"
#include "forms/lookup/PropietarioBusquedaEntradas.h"
#include "platform/ui/FormattedLineEdit.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/UserInteraction.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QIcon>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

const QColor cFormularioRegistro::kColorObligatorio(255, 192, 192);
const QColor cFormularioRegistro::kColorDeshabilitado(255, 255, 192);

cFormularioRegistro::cFormularioRegistro(QWidget* parent) : QDialog(parent) {}

cFormularioRegistro::~cFormularioRegistro() = default;

// Searches only direct children by object name. AgregarHerramienta parents every action to the
// form and names it by its key, so each built tool is found, and each caller tolerates nullptr
// before CrearHerramientas has run.
QAction* cFormularioRegistro::Herramienta(const QString& clave) const {
    return findChild<QAction*>(clave, Qt::FindDirectChildrenOnly);
}

// A form without a save tool never counts as modified, so OfrecerGuardarCambios returns true at
// once for it.
bool cFormularioRegistro::Modificado() const {
    QAction* guardar = Herramienta(QStringLiteral("ID_Guardar"));
    return guardar && guardar->isEnabled();
}

// Enabling save and then refreshing the tools turns ID_Imprimir off as soon as the entry differs
// from what is stored.
void cFormularioRegistro::MarcarModificado() {
    if (QAction* guardar = Herramienta(QStringLiteral("ID_Guardar"))) guardar->setEnabled(true);
    ActualizarHerramientas();
}

void cFormularioRegistro::LimpiarModificado() {
    if (QAction* guardar = Herramienta(QStringLiteral("ID_Guardar"))) guardar->setEnabled(false);
    ActualizarHerramientas();
}

// A text key counts as stored when it is non-blank after trimming, and any other kind when its
// numeric value is non-zero. Example: "  " gives false, 0.0 gives false, 17 gives true.
bool cFormularioRegistro::EntradaGuardada() const {
    const Valor clave = ClaveEntrada();
    if (clave.isNullOrEmpty()) return false;
    return clave.tipo() == Valor::Tipo::Text ? !clave.str().trimmed().isEmpty() : clave.toDouble() != 0;
}

// A stored entry with pending edits keeps ID_Borrar and id_copia on but turns ID_Imprimir off. A
// key with no action is skipped.
void cFormularioRegistro::ActualizarHerramientas() {
    const bool guardada = EntradaGuardada();
    const bool comoGuardada = guardada && !Modificado();
    const auto poner = [this](const char* clave, bool si) {
        if (QAction* a = Herramienta(QString::fromLatin1(clave))) a->setEnabled(si);
    };
    poner("ID_Borrar", guardada);
    poner("id_copia", guardada);
    poner("ID_Imprimir", comoGuardada);
    poner("ID_Buscar", PuedeBuscar());
}

// lista_ is a QPointer, so a destroyed grid reads as null and turns the search off.
bool cFormularioRegistro::PuedeBuscar() const { return EntradaGuardada() && lista_ && lista_->rowCount() > 0; }

void cFormularioRegistro::NombrarLista(ui::ListGrid* lista, const QString& columnaClave) {
    lista_ = lista;
    columnaClave_ = columnaClave;
}

// Matching is by trimmed text, not by value. Example: caption "Nº Entrada" and key 3 give "Nº
// Entrada 3", and the first row whose key cell reads "3" adds up to two non-blank other columns.
// With no list or no key column, only the bare value comes back, which is empty for a null key.
QString cFormularioRegistro::DescribirEntrada(const Valor& clave) const {
    const QString valor = clave.isNullOrEmpty() ? QString() : clave.str().trimmed();
    if (!lista_) return valor;
    const int columna = lista_->columnIndex(columnaClave_);
    if (columna < 0) return valor;
    QString texto = lista_->column(columna).caption + QLatin1Char(' ') + valor;
    for (int fila = 0; fila < lista_->rowCount(); ++fila) {
        if (lista_->tableModel()->value(fila, columna).str().trimmed() != valor) continue;
        QStringList mas;
        // The loop stops after two values and skips the key column itself.
        for (int c = 0; c < lista_->columnCount() && mas.size() < 2; ++c) {
            if (c == columna) continue;
            const Valor v = lista_->tableModel()->value(fila, c);
            if (!v.isNullOrEmpty() && !v.str().trimmed().isEmpty()) mas << v.str().trimmed();
        }
        if (!mas.isEmpty()) texto += QStringLiteral(" (") + mas.join(QStringLiteral(", ")) + QLatin1Char(')');
        // Only the first matching row is used.
        break;
    }
    return texto;
}

bool cFormularioRegistro::ConfirmarBorrado() {
    const QString texto = QStringLiteral("¿Está seguro que quiere eliminar la entrada?\n") + DescribirEntrada(ClaveEntrada());
    // Only an explicit Yes confirms; any other answer means no deletion.
    return ui::interaction().question(texto, QStringLiteral("Tesmora"), ui::Buttons::YesNo, ui::Icon::Question) ==
           ui::Answer::Yes;
}

void cFormularioRegistro::AvisarEntradaIlegible(const Valor& clave, const QString& motivo) {
    MostrarMensaje(QStringLiteral("No se ha podido leer la entrada ") + DescribirEntrada(clave) +
                   QStringLiteral(". No se muestra ninguna entrada.\n") + motivo);
}

void cFormularioRegistro::PintarFondo(QWidget* control, const QColor& color) {
    // A style sheet survives the platform style, which may ignore palette backgrounds.
    control->setStyleSheet(QStringLiteral("background-color: rgb(%1,%2,%3);")
                               .arg(color.red())
                               .arg(color.green())
                               .arg(color.blue()));
}

// This clears the whole style sheet, not just the background, so any other style set on the
// control is lost too; PintarFondo likewise replaces it.
void cFormularioRegistro::PintarNormal(QWidget* control) { control->setStyleSheet(QString()); }

namespace {

// The desktop theme's icon and the usual shortcut of the tools every form shares. Tools that
// act on typed text (delete, copy) get no shortcut: Supr and Ctrl+C belong to the text boxes.
struct AspectoHerramienta {
    const char* clave;
    const char* tema;
    QStyle::StandardPixmap reserva;
    QKeySequence::StandardKey atajo;
};

// Looked up by object name. A tool key not listed here gets neither an icon nor a shortcut, and
// the style's pixmap is used when the theme lacks the named icon.
constexpr AspectoHerramienta kAspectos[] = {
    {"ID_InsertarNuevo", "document-new", QStyle::SP_FileIcon, QKeySequence::New},
    {"ID_Guardar", "document-save", QStyle::SP_DialogSaveButton, QKeySequence::Save},
    {"ID_Buscar", "edit-find", QStyle::SP_FileDialogContentsView, QKeySequence::Find},
    {"ID_Imprimir", "document-print", QStyle::SP_FileDialogDetailedView, QKeySequence::Print},
    {"ID_Borrar", "edit-delete", QStyle::SP_TrashIcon, QKeySequence::UnknownKey},
    {"ID_Salir", "application-exit", QStyle::SP_DialogCloseButton, QKeySequence::UnknownKey},
    {"id_copia", "edit-copy", QStyle::SP_FileDialogNewFolder, QKeySequence::UnknownKey},
};

void VestirHerramienta(QAction* accion, const QStyle* estilo) {
    for (const AspectoHerramienta& a : kAspectos) {
        if (accion->objectName() != QLatin1String(a.clave)) continue;
        accion->setIcon(QIcon::fromTheme(QString::fromLatin1(a.tema), estilo->standardIcon(a.reserva)));
        // Entries with UnknownKey leave any existing shortcut untouched.
        if (a.atajo != QKeySequence::UnknownKey) accion->setShortcut(QKeySequence(a.atajo));
        return;
    }
}

} // namespace

// The menu bar and toolbar must exist before AgregarHerramienta runs, because it dereferences
// barra_ and menu_. Inserting at index 0 plus setMenuBar puts both above the form's own contents.
void cFormularioRegistro::CrearHerramientas(QVBoxLayout* principal,
                                            const QList<DefinicionHerramienta>& herramientas) {
    menu_ = new QMenuBar(this);
    menu_->setObjectName(QStringLiteral("mnuFormulario"));
    barra_ = new QToolBar(this);
    barra_->setObjectName(QStringLiteral("SSActiveToolBars1"));
    barra_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (const DefinicionHerramienta& d : herramientas) AgregarHerramienta(d);
    principal->insertWidget(0, barra_);
    principal->setMenuBar(menu_);
}

// The list order sets the toolbar order and the order menus are created in, so Archivo precedes
// Edición. The copy tool has no menu and appears on the toolbar only.
QList<cFormularioRegistro::DefinicionHerramienta> cFormularioRegistro::HerramientasEntrada(const QString& ayudaCopia) {
    QList<DefinicionHerramienta> h{
        {"ID_InsertarNuevo", "Insertar &Nuevo", "&Archivo", {}},
        {"ID_Guardar", "&Guardar", "&Archivo", {}},
        {"ID_Buscar", "Buscar", "&Archivo", {}},
        {"ID_Imprimir", "Im&primir", "&Archivo", {}},
        {"ID_Salir", "&Salir", "&Archivo", {}},
        {"ID_Borrar", "Borrar", "&Edición", {}},
    };
    if (!ayudaCopia.isEmpty()) h.append({"id_copia", "copia", {}, ayudaCopia});
    return h;
}

// The numero key is both the first column and the key column given to VigilarLista. Row changes
// reach FilaListaCambiada through Proteger under "GridEX1_RowColChange", so Envoltura can wrap
// their errors by that name. Moves made with the selection model's signals blocked never reach it.
void cFormularioRegistro::PrepararListaEntradas(ui::ListGrid* lista, const ColumnasEntrada& c,
                                                const QList<ui::GridColumn>& mas) {
    const Qt::Alignment derecha = Qt::AlignRight | Qt::AlignVCenter;
    QList<ui::GridColumn> columnas{
        {.key = c.numero, .caption = QStringLiteral("Nº Entrada"), .width = 80, .alignment = derecha},
        {.key = c.cif, .caption = QStringLiteral("C.I.F. Industria"), .width = 110},
        {.key = c.nombre, .caption = QStringLiteral("Nombre Industria"), .width = c.anchoNombre},
    };
    columnas.append(mas);
    lista->setColumns(columnas);
    VigilarLista(lista, c.numero);
    connect(lista->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex&, const QModelIndex& previa) {
                Proteger(QStringLiteral("GridEX1_RowColChange"), [&] { FilaListaCambiada(previa); });
            });
}

// Menus are matched by their visible text, including the ampersand, so "&Archivo" and "Archivo"
// would give two separate menus.
QAction* cFormularioRegistro::AgregarHerramienta(const DefinicionHerramienta& d) {
    auto* accion = new QAction(d.texto, this);
    accion->setObjectName(d.clave);
    if (!d.ayuda.isEmpty()) accion->setToolTip(d.ayuda);
    VestirHerramienta(accion, style());
    barra_->addAction(accion);
    if (!d.menu.isEmpty()) {
        QMenu* menu = nullptr;
        for (QAction* a : menu_->actions())
            if (a->menu() && a->text() == d.menu) menu = a->menu();
        if (!menu) menu = menu_->addMenu(d.menu);
        menu->addAction(accion);
    }
    // The key is copied into the lambda because `d` is a reference that need not outlive this
    // call.
    const QString clave = d.clave;
    connect(accion, &QAction::triggered, this, [this, clave] { Proteger(clave, [&] { Comando(clave); }); });
    return accion;
}

void cFormularioRegistro::VigilarPestanas(QTabWidget* pestanas) {
    pestanas_ = pestanas;
    // Seeding with the current index makes the first real change compare against the tab actually
    // shown.
    pestanaActual_ = pestanas->currentIndex();
    // The bar's own signal: it is sent even while a form blocks the tab widget's signals, so the
    // frame always knows which tab is current.
    connect(pestanas->tabBar(), &QTabBar::currentChanged, this, &cFormularioRegistro::PestanaCambiada);
}

void cFormularioRegistro::PestanaCambiada(int indice) {
    if (cambiandoPestana_ || !pestanas_) return;
    const int anterior = pestanaActual_;
    // Updated before the handlers run, so PestanaActual() inside them already reports the new tab.
    pestanaActual_ = indice;
    if (indice == anterior) return;
    // If a handler throws, Proteger swallows the error and `aceptado` keeps this initial value. A
    // failed return to the list (index 0) is reverted, while a failed move to a data tab keeps
    // that tab.
    bool aceptado = indice != 0;
    Proteger(QStringLiteral("vsIndexTab1_Switch"), [&] {
        if (indice == 0)
            aceptado = AlVolverALista();
        else if ((aceptado = PuedeEntrarEnPestana(indice)))
            AlSalirDeLista();
    });
    // A refusal puts the previous tab back, unless the handler itself showed another one (the
    // tab of a refused field).
    if (!aceptado && pestanas_->currentIndex() == indice) {
        // setCurrentIndex emits currentChanged again, and the guard makes that nested call return
        // at once. Example: from tab 2 to 0 with AlVolverALista false, tab 2 comes back and
        // pestanaActual_ ends at 2.
        cambiandoPestana_ = true;
        pestanas_->setCurrentIndex(anterior);
        cambiandoPestana_ = false;
    }
    // Re-read because a handler may have shown yet another tab, such as RechazarCampo showing a
    // refused field.
    pestanaActual_ = pestanas_->currentIndex();
}

bool cFormularioRegistro::OfrecerGuardarCambios() {
    if (!Modificado()) return true;
    const ui::Answer r = ui::interaction().question(QStringLiteral("¿Desea guardar los cambios?"),
                                                    QStringLiteral("Tesmora"), ui::Buttons::YesNoCancel,
                                                    ui::Icon::Question);
    if (r == ui::Answer::No) return true;
    // Cancelar, Escape and the question's close box leave the user where they were.
    if (r != ui::Answer::Yes) return false;
    // A save that fails validation or commit returns false, so the caller stays put with the form
    // still dirty.
    return ValidarYGuardar();
}

void cFormularioRegistro::VigilarLista(ui::ListGrid* lista, const QString& columnaClave) {
    NombrarLista(lista, columnaClave);
    // Each refetch re-selects the entry on screen. Calling this twice on the same grid connects
    // twice.
    connect(lista, &ui::ListGrid::refetched, this, [this] { SeguirEntradaEnLista(); });
}

bool cFormularioRegistro::SeguirEntradaEnLista() { return SeleccionarEnLista(ClaveEntrada()); }

bool cFormularioRegistro::SeleccionarEnLista(const Valor& clave) {
    // Key 0 or an empty key never matches, so the grid is left as it is for a new entry.
    if (!lista_ || clave.isNullOrEmpty() || clave == Valor(0.0)) return false;
    const int columna = lista_->columnIndex(columnaClave_);
    if (columna < 0) return false;
    for (int fila = 0; fila < lista_->rowCount(); ++fila) {
        // Cells are compared with Valor's equality, not as text as in DescribirEntrada.
        if (!(lista_->tableModel()->value(fila, columna) == clave)) continue;
        if (lista_->currentRow() != fila) {
            // The entry is on screen already: the row change must not load it again.
            const QSignalBlocker bloqueo(lista_->selectionModel());
            lista_->setCurrentRow(fila);
            // The view is repainted explicitly because the selection model's signals were blocked
            // during the change.
            lista_->viewport()->update();
        }
        // iRow is kept only on forms that also derive from PropietarioBusquedaEntradas.
        if (auto* propietario = dynamic_cast<PropietarioBusquedaEntradas*>(this))
            propietario->iRow = FilaMostradaLista();
        return true;
    }
    return false;
}

// Gives the position of the current row in display order. Example: display order [4,1,7] with
// current row 1 returns 2, while a row not in the order returns 0.
int cFormularioRegistro::FilaMostradaLista() const {
    if (!lista_) return 0;
    const int actual = lista_->currentRow();
    if (actual < 0) return 0;
    const std::vector<int> filas = lista_->rowsModel()->sourceRowsInOrder();
    for (size_t i = 0; i < filas.size(); ++i)
        if (filas[i] == actual) return static_cast<int>(i) + 1;
    return 0;
}

// lista_ must be set, since it is dereferenced. Saving and restoring cargando_ keeps an enclosing
// load's flag set, and the blocker stops the refill from reaching row-change handling.
void cFormularioRegistro::RellenarLista(db::Recordset& rs, int& filas, int& columnas, ui::ValueArray& valores) {
    filas = 0;
    const bool cargando = cargando_;
    cargando_ = true;
    const QSignalBlocker bloqueo(lista_->selectionModel());
    CargarRejilla(lista_, rs, filas, columnas, valores);
    cargando_ = cargando;
}

bool cFormularioRegistro::AceptarCambioDeFila(const QModelIndex& previa) {
    if (!Modificado() || !lista_) return true;
    // The target key is read before the question, because a save refills the list and
    // SeguirEntradaEnLista would move the current row back to the saved entry.
    const Valor destino = ValorColumnaRejilla(lista_, columnaClave_);
    if (!OfrecerGuardarCambios()) {
        const QSignalBlocker bloqueo(lista_->selectionModel());
        lista_->setCurrentIndex(previa);
        return false;
    }
    // A save refills the list and keeps the saved entry current; the row asked for wins.
    SeleccionarEnLista(destino);
    return true;
}

// Only ErrorPrograma and std::exception are caught; anything else leaves the call.
void cFormularioRegistro::ProtegerImpresion(const std::function<void()>& cuerpo) {
    try {
        cuerpo();
    } catch (const ErrorPrograma& e) {
        ui::interaction().message(QStringLiteral("Error: ") + e.descripcion, QStringLiteral("Tesmora"), ui::Icon::Information);
    } catch (const std::exception& e) {
        ui::interaction().message(QStringLiteral("Error: ") + QString::fromUtf8(e.what()), QStringLiteral("Tesmora"),
                                  ui::Icon::Information);
    }
}

void cFormularioRegistro::ImprimirConFirma(bool hayEntradas, LlamadorDelegacion& firma, const QString& llamador,
                                           const std::function<void()>& imprimir) {
    if (!hayEntradas) {
        MostrarMensaje(QStringLiteral("Debe seleccionar alguna solicitud para imprimir"));
        return;
    }
    // firma.bImprimir is read after the dialog returns, so clearing it first means only this
    // dialog's answer can start printing. It is cleared again afterwards even if printing threw.
    firma.bImprimir = false;
    ProtegerImpresion([&] {
        frmDelegacion delegacion(this);
        delegacion.formularioLLamador = llamador;
        delegacion.Mostrar();
        if (firma.bImprimir) imprimir();
    });
    firma.bImprimir = false;
}

// The first tab containing the field is shown. A null field only shows the message.
bool cFormularioRegistro::RechazarCampo(QWidget* campo, const QString& mensaje) {
    MostrarMensaje(mensaje);
    if (!campo) return false;
    if (pestanas_) {
        for (int i = 0; i < pestanas_->count(); ++i) {
            if (pestanas_->widget(i)->isAncestorOf(campo)) {
                pestanas_->setCurrentIndex(i);
                break;
            }
        }
    }
    // The user must be able to put right what is asked for.
    if (!campo->isEnabled()) campo->setEnabled(true);
    campo->setFocus(Qt::OtherFocusReason);
    return false;
}

bool cFormularioRegistro::ComprobarTextos() {
    QWidget* campo = nullptr;
    // An empty message means every text is acceptable; otherwise `campo` receives the offending
    // control.
    const QString mensaje = CaracterNoAdmitido(this, &campo);
    return mensaje.isEmpty() || RechazarCampo(campo, mensaje);
}

bool cFormularioRegistro::ComprobarCamposFormateados() {
    if (!ComprobarTextos()) return false;
    for (ui::FormattedLineEdit* campo : findChildren<ui::FormattedLineEdit*>()) {
        // Disabled fields are skipped, as are fields whose storedValue() is true and fields still
        // showing the text MostrarGuardado set. Only the first failing field is refused.
        if (!campo->isEnabled() || campo->storedValue() || SinTocar(campo)) continue;
        return RechazarCampo(campo, campo->unreadableMessage());
    }
    return true;
}

namespace {
// The name of the dynamic property that holds the text a field was given by MostrarGuardado.
const char* const kTextoGuardado = "textoGuardado";
}

void cFormularioRegistro::MostrarGuardado(QLineEdit* campo, const QString& guardado) {
    campo->setText(guardado);
    campo->setProperty(kTextoGuardado, guardado);
}

bool cFormularioRegistro::SinTocar(const QLineEdit* campo) {
    const QVariant guardado = campo->property(kTextoGuardado);
    // A field never passed to MostrarGuardado has no valid property, so it never counts as
    // untouched.
    return guardado.isValid() && campo->text() == guardado.toString();
}

// textEdited and activated fire only on user action, while dateChanged and textChanged fire on
// code changes too, which is why cargando_ must be set while loading. Non-checkable buttons and
// unlisted widget types are ignored.
void cFormularioRegistro::VigilarCambiosControl(QWidget* w) {
    auto marcar = [this] {
        if (!cargando_) MarcarModificado();
    };
    if (auto* l = qobject_cast<QLineEdit*>(w)) {
        connect(l, &QLineEdit::textEdited, this, marcar);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        connect(c, &QComboBox::activated, this, marcar);
        if (c->isEditable()) connect(c, &QComboBox::editTextChanged, this, marcar);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        if (b->isCheckable()) connect(b, &QAbstractButton::clicked, this, marcar);
    } else if (auto* d = qobject_cast<QDateEdit*>(w)) {
        connect(d, &QDateEdit::dateChanged, this, marcar);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        connect(p, &QPlainTextEdit::textChanged, this, marcar);
    }
}

void cFormularioRegistro::VigilarCambios(QWidget* raiz) {
    // Only controls that exist at call time are covered, and calling this twice connects each
    // control twice.
    for (QWidget* w : raiz->findChildren<QWidget*>()) VigilarCambiosControl(w);
}

QString cFormularioRegistro::TextoErrorGuardar(const ErrorPrograma& e) const {
    QStringList lineas{QStringLiteral("Descripción: ") + e.descripcion, QStringLiteral("Dll del error: 0"),
                       QStringLiteral("Destino: ") + e.origen,
                       QStringLiteral("Número del error: ") + QString::number(e.numero)};
    // Example: with the flag set, the lines read Número, Destino, Dll and Descripción, in that
    // order.
    if (errorNumeroPrimero_) std::reverse(lineas.begin(), lineas.end());
    return lineas.join(QLatin1Char('\n'));
}

bool cFormularioRegistro::GuardarEnTransaccion(const std::function<void()>& pasos) {
    try {
        // commit is reached only when every step returned; a throw skips it and the transaction
        // object goes out of scope uncommitted.
        cClaseDatosDAO::Transaccion t(*gDatos);
        pasos();
        t.commit();
        return true;
    } catch (const ErrorPrograma& e) {
        RegistrarError(objectName(), QStringLiteral("Guardar"), e.descripcion);
        ui::interaction().message(TextoErrorGuardar(e), QStringLiteral("Tesmora"), ui::Icon::Critical);
    } catch (const std::exception& e) {
        // A plain std::exception becomes error number 5 with the form's name as its origin, so
        // both paths log and show the same box.
        const ErrorPrograma err(5, objectName(), QString::fromUtf8(e.what()));
        RegistrarError(objectName(), QStringLiteral("Guardar"), err.descripcion);
        ui::interaction().message(TextoErrorGuardar(err), QStringLiteral("Tesmora"), ui::Icon::Critical);
    }
    return false;
}

void cFormularioRegistro::Proteger(const QString& rutina, const std::function<void()>& cuerpo) {
    QString descripcion;
    bool registrado = false;
    try {
        cuerpo();
        // Whatever the handler did to the entry on screen, the tools follow it.
        ActualizarHerramientas();
        return;
    } catch (const ErrorPrograma& e) {
        descripcion = e.descripcion;
        // A routine that wraps its own failure has recorded it under its name already.
        registrado = gRegistroError.rutina == e.origen && gRegistroError.descripcion == e.descripcion;
    } catch (const std::exception& e) {
        descripcion = QString::fromUtf8(e.what());
    }
    const EnvolturaError envoltura = Envoltura(rutina);
    // A wrapped failure is always recorded under Envoltura's routine name, with its text as a
    // prefix. An unwrapped one is recorded under `rutina` only if not recorded already.
    if (!envoltura.texto.isEmpty()) {
        descripcion = envoltura.texto + envoltura.rutina + QLatin1Char('\n') + descripcion;
        RegistrarError(objectName(), envoltura.rutina, descripcion);
    } else if (!registrado) {
        RegistrarError(objectName(), rutina, descripcion);
    }
    MostrarMensaje(descripcion);
    ActualizarHerramientas();
}

void cFormularioRegistro::CompletarAlSalir(QLineEdit* campo, std::function<QString(const QString&)> completar) {
    // setText does not emit textEdited, so completing a field never marks the form dirty by
    // itself.
    connect(campo, &QLineEdit::editingFinished, this, [campo, completar] {
        const QString nuevo = completar(campo->text());
        if (nuevo != campo->text()) campo->setText(nuevo);
    });
}

bool cFormularioRegistro::PuedeCerrar() {
    // This starts false, so an error thrown inside the save question keeps the form open.
    bool cerrar = false;
    Proteger(QStringLiteral("Form_QueryUnload"), [&] { cerrar = OfrecerGuardarCambios(); });
    return cerrar;
}

void cFormularioRegistro::closeEvent(QCloseEvent* evento) {
    if (!cierreConfirmado_ && !PuedeCerrar()) {
        evento->ignore();
        return;
    }
    // QDialog's own close rejects the dialog; the question has been answered already.
    const bool antes = cierreConfirmado_;
    // The flag is set while QDialog's close runs, so the reject it triggers does not ask again.
    // The previous value is restored afterwards.
    cierreConfirmado_ = true;
    evento->accept();
    QDialog::closeEvent(evento);
    cierreConfirmado_ = antes;
}

void cFormularioRegistro::reject() {
    // Once the close has been confirmed, this goes straight to QDialog::reject without asking.
    if (!cierreConfirmado_ && !PuedeCerrar()) return;
    const bool antes = cierreConfirmado_;
    cierreConfirmado_ = true;
    QDialog::reject();
    cierreConfirmado_ = antes;
}
