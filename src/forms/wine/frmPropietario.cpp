/*
 * Edits the owner and supplier table, one row per tax number, in a form whose kind (0 to 4) picks
 * the captions, the list query and the role a new entry starts with ticked. The constructor builds
 * the detail widgets and passes them to ConstruirMarco with a two-column list keyed by "cifnif",
 * and the protected members below are the cFormularioVino hooks this form overrides. Role check
 * boxes refuse to drop a role that declarations or receipts still name, and deletion checks those
 * links again inside a transaction. The flags bCargaForm, bProdGuardar and preguntandoNif_ keep
 * the handlers quiet during construction, during a save and while a duplicate question is open.
 */
#include "forms/wine/frmPropietario.h"

#include "common/FuncionesFormularios.h"
#include "common/LimiteColumna.h"
#include "common/MostrarMensaje.h"
#include "common/RegistroError.h"
#include "data/cClaseDatosDAO.h"
#include "data/wine/DaoVORND_DECL_EXISTENCIAS.h"
#include "data/wine/DaoVORND_DECL_PRODUCCION.h"
#include "data/wine/DaoVORND_DECL_PROD_3B.h"
#include "data/wine/DaoVORNP_NATU_JURIDICA.h"
#include "forms/wine/cBusquedaVino.h"
#include "forms/wine/cDomicilioVino.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Four captions per form kind, in UTF-8, looked up through titulos().
struct Titulos {
    const char* ventana;
    const char* pestana1;
    const char* marco;
    const char* nombre;
};

// By kind: caption (and list tab), detail tab, detail frame, label of the name field.
const Titulos kTitulos[] = {
    {"Propietarios", "Datos de los Propietarios", "Datos del Propietario", "Apellidos y Nombre del Propietario"},
    {"Proveedores", "Datos de los Proveedores", "Datos del Proveedor",
     "Apellidos y Nombre del Proveedor\rJustificante Compra-Venta"},
    {"Productores", "Datos de los Productores", "Datos del Productor", "Apellidos y Nombre del Productor"},
    {"Propietarios Almacenistas", "Datos del Propietario", "Datos del Propietario",
     "Apellidos y Nombre del Propietario"},
    {"Propietarios Productores", "Datos del Propietario", "Datos del Propietario",
     "Apellidos y Nombre del Propietario"},
};

// Any kind outside 0..4 falls back to row 0, so kind 7 shows the owners' captions instead of
// reading past the array.
const Titulos& titulos(int tipo) { return kTitulos[tipo >= 0 && tipo <= 4 ? tipo : 0]; }

// Null or empty values become an empty string and anything else is trimmed, so a padded key "B12
// " is handled as "B12".
QString texto(const Valor& v) { return v.isNullOrEmpty() ? QString() : v.str().trimmed(); }

// Builds the duplicate question with the normalised tax number appended.
QString duplicado(const QString& nif) {
    return QStringLiteral(" Ya existe un titular con ese CIF/NIF. ¿Desea mostrar el titular con CIF/NIF ") + nif +
           QStringLiteral("?");
}

} // namespace

frmPropietario::frmPropietario(int TipoFormulario, QWidget* parent)
    : cFormularioVino(QStringLiteral("frmPropietario"), parent), tipo_(TipoFormulario) {
    // Stays false until construction ends, so the role-click handlers return without querying
    // while the form is still being filled.
    bCargaForm = false;
    detalle_ = new QWidget(this);
    auto* capa = new QVBoxLayout(detalle_);

    // Roles.
    auto* roles = new QHBoxLayout;
    fraPropietario_ = new QGroupBox(QStringLiteral("Propietario"), detalle_);
    fraPropietario_->setObjectName(QStringLiteral("fraPropietario"));
    auto* capaRoles = new QHBoxLayout(fraPropietario_);
    auto* tipo = new QLabel(QStringLiteral("Tipo:"), fraPropietario_);
    tipo->setObjectName(QStringLiteral("lblTipo"));
    QFont negrita = tipo->font();
    negrita.setBold(true);
    tipo->setFont(negrita);
    LG_PRODUCTOR = new QCheckBox(QStringLiteral("Productor"), fraPropietario_);
    LG_PRODUCTOR->setObjectName(QStringLiteral("LG_PRODUCTOR"));
    LG_ALMACENISTA = new QCheckBox(QStringLiteral("Almacenista"), fraPropietario_);
    LG_ALMACENISTA->setObjectName(QStringLiteral("LG_ALMACENISTA"));
    capaRoles->addWidget(tipo);
    capaRoles->addWidget(LG_PRODUCTOR);
    capaRoles->addWidget(LG_ALMACENISTA);
    LG_PROVEEDOR = new QCheckBox(QStringLiteral("Proveedor"), detalle_);
    LG_PROVEEDOR->setObjectName(QStringLiteral("LG_PROVEEDOR"));
    roles->addWidget(fraPropietario_);
    roles->addWidget(LG_PROVEEDOR);
    roles->addStretch();
    capa->addLayout(roles);

    // The owner's fields.
    frame1_ = new QGroupBox(detalle_);
    frame1_->setObjectName(QStringLiteral("frame1"));
    auto* capaDatos = new QVBoxLayout(frame1_);
    auto* propios = new QGridLayout;
    lblNombre_ = new QLabel(frame1_);
    lblNombre_->setObjectName(QStringLiteral("lblNombre"));
    TX_NOMBRE_RS = new QLineEdit(frame1_);
    TX_NOMBRE_RS->setObjectName(QStringLiteral("TX_NOMBRE_RS"));
    TX_CIFNIF = new QLineEdit(frame1_);
    TX_CIFNIF->setObjectName(QStringLiteral("TX_CIFNIF"));
    // Only letters, digits and spaces can be typed; case and outer spaces are settled later by
    // NormalizarNIF.
    TX_CIFNIF->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9 ]*")), TX_CIFNIF));
    cboID_TIPOJURIDICO = new QComboBox(frame1_);
    cboID_TIPOJURIDICO->setObjectName(QStringLiteral("cboID_TIPOJURIDICO"));
    propios->addWidget(lblNombre_, 0, 0);
    propios->addWidget(TX_NOMBRE_RS, 0, 1, 1, 3);
    propios->addWidget(new QLabel(QStringLiteral("N.I.F. / C.I.F."), frame1_), 1, 0);
    propios->addWidget(TX_CIFNIF, 1, 1);
    propios->addWidget(new QLabel(QStringLiteral("Tipo juridico"), frame1_), 1, 2);
    propios->addWidget(cboID_TIPOJURIDICO, 1, 3);
    propios->setColumnStretch(3, 1);
    capaDatos->addLayout(propios);
    domicilio = new cDomicilioVino(frame1_);
    // Each field's maximum length is taken from its column in this table, so typed text cannot
    // outgrow the stored value.
    const QString tabla = QStringLiteral("VORND_DECL_EXIST_PROPIETARIOS");
    LimitarAColumna(TX_NOMBRE_RS, tabla, QStringLiteral("TX_NOMBRE_RS"), QStringLiteral("Nombre"));
    LimitarAColumna(TX_CIFNIF, tabla, QStringLiteral("TX_CIFNIF"), QStringLiteral("N.I.F. / C.I.F."));
    domicilio->LimitarAColumnas(tabla);
    capaDatos->addWidget(domicilio);
    capa->addWidget(frame1_);
    capa->addStretch();

    // The required fields, including the address's province and municipality, get the mandatory
    // background colour.
    for (QWidget* w : std::initializer_list<QWidget*>{TX_NOMBRE_RS, TX_CIFNIF, cboID_TIPOJURIDICO,
                                                       domicilio->CD_PROVINCIA, domicilio->CD_MUNICIPIO})
        PintarFondo(w, kColorObligatorio);

    const Titulos& t = titulos(tipo_);
    // Integer division gives list column widths of 154 and 643; the tax-number column is also the
    // key the list selects by.
    ConstruirMarco(QString::fromUtf8(t.ventana), QString::fromUtf8(t.pestana1),
                   {
                       {.key = "cifnif", .caption = "C.I.F/N.I.F", .width = 2310 / 15, .alignment = Qt::AlignCenter},
                       {.key = "propietario", .caption = "Nombre", .width = 9645 / 15},
                   },
                   QStringLiteral("cifnif"), detalle_);
    PonerTitulos();

    // editingFinished fires on Return or on losing focus, which is when the duplicate check runs;
    // each handler goes through Proteger under a name of its own.
    connect(TX_CIFNIF, &QLineEdit::editingFinished, this,
            [this] { Proteger(QStringLiteral("TX_CIFNIF_LostFocus"), [&] { TX_CIFNIF_LostFocus(); }); });
    connect(LG_PROVEEDOR, &QCheckBox::clicked, this,
            [this] { Proteger(QStringLiteral("LG_PROVEEDOR_Click"), [&] { LG_PROVEEDOR_Click(); }); });
    // The lambda captures the clicked box, so RolPropietario_Click can re-tick that one, and the
    // handler's name becomes for example "LG_PRODUCTOR_Click".
    for (QCheckBox* c : {LG_PRODUCTOR, LG_ALMACENISTA})
        connect(c, &QCheckBox::clicked, this, [this, c] {
            Proteger(c->objectName() + QStringLiteral("_Click"), [&] { RolPropietario_Click(c); });
        });

    // Created before CargarFormulario, because LeerLista, ActualizaCampos and GuardarDatos all
    // read or write through it.
    oDataPropietarios = std::make_unique<DaoVORND_DECL_EXIST_PROPIETARIOS>();
    CargarFormulario();
    bCargaForm = true;
}

frmPropietario::~frmPropietario() = default;

// Does nothing when the database is not open; otherwise the form lives on the stack and is
// destroyed when its modal loop ends.
void frmPropietario::Abrir(int TipoFormulario, QWidget* parent) {
    if (!ComprobarBaseDatosAbierta()) return;
    frmPropietario f(TipoFormulario, parent);
    f.exec();
}

// Only outer spaces go and case is raised, so " b12 x " becomes "B12 X".
QString frmPropietario::NormalizarNIF(const QString& nif) { return nif.trimmed().toUpper(); }

void frmPropietario::PonerTitulos() {
    const Titulos& t = titulos(tipo_);
    setWindowTitle(QString::fromUtf8(t.ventana));
    frame1_->setTitle(QString::fromUtf8(t.marco));
    // The label keeps its line break.
    lblNombre_->setText(QString::fromUtf8(t.nombre).replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

// --- Lists --------------------------------------------------------------------------------------

db::Recordset frmPropietario::LeerLista() {
    db::Recordset r;
    Envolver(QStringLiteral("Error en la carga de propietarios. Procedimento: "), QStringLiteral("cargaJgrPropietario"),
             [&] {
                 // Kind 1 lists suppliers, 2 and 4 producers and 3 warehouse-keepers; 0 and any
                 // other value get the full owners' list.
                 switch (tipo_) {
                 case 1: r = oDataPropietarios->LeerListaProveedores(); break;
                 case 2:
                 case 4: r = oDataPropietarios->LeerListaProductores(); break;
                 case 3: r = oDataPropietarios->LeerListaAlmacenistas(); break;
                 default: r = oDataPropietarios->LeerListaPropietarios(); break;
                 }
             });
    return r;
}

void frmPropietario::CargarCombos() {
    Envolver(QStringLiteral("Error en la carga de provincias. Procedimento: "), QStringLiteral("cargaDatosProvincia"),
             [&] { domicilio->CargarProvincias(false); });
    Envolver(QStringLiteral("Error en la carga de tipos de vía. Procedimento: "), QStringLiteral("cargarTipoVia"),
             [&] { domicilio->CargarTiposVia(); });
    Envolver(QStringLiteral("Error en la carga de naturaleza jurídica. Procedimento: "),
             QStringLiteral("cargaTipoJuridico"), [&] {
                 cboID_TIPOJURIDICO->clear();
                 // A blank first item with empty data lets the legal type stay unset, and index -1
                 // then shows no selection until an entry is loaded.
                 cboID_TIPOJURIDICO->addItem(QString(), QString());
                 for (db::Recordset r = DaoVORNP_NATU_JURIDICA().LeerListaPrincipal(); !r.isEOF(); r.MoveNext())
                     cboID_TIPOJURIDICO->addItem(texto(r["TX_DESCRIPCION"]), texto(r["ID_TIPOJURIDICO"]));
                 cboID_TIPOJURIDICO->setCurrentIndex(-1);
             });
}

// --- One entry ----------------------------------------------------------------------------------

void frmPropietario::ActualizaCampos(const Valor& clave) {
    // An empty or null key loads nothing and leaves the tax-number field and the new-entry state
    // as they were.
    const QString nif = texto(clave);
    if (nif.isEmpty()) return;
    Envolver(QStringLiteral("Error en la Actualización de datos. Procedimento: "), QStringLiteral("ActualizaCampos"),
             [&] {
                 // The row is read by the trimmed tax number, and EntradaInexistente is called
                 // when no row has it.
                 const std::optional<entVORND_DECL_EXIST_PROPIETARIOS> e = oDataPropietarios->Leer(nif);
                 if (!e) EntradaInexistente();
                 TX_NOMBRE_RS->setText(e->fld_TX_NOMBRE_RS);
                 TX_CIFNIF->setText(e->fld_TX_CIFNIF);
                 domicilio->Mostrar(DatosDomicilio::De(*e));
                 // Stored ids are trimmed before they are matched against the combo's item data.
                 vinoCampos::SeleccionarDato(cboID_TIPOJURIDICO, e->fld_ID_TIPOJURIDICO.trimmed());
                 LG_PRODUCTOR->setChecked(e->fld_LG_PRODUCTOR);
                 LG_ALMACENISTA->setChecked(e->fld_LG_ALMACENISTA);
                 LG_PROVEEDOR->setChecked(e->fld_LG_PROVEEDOR);
                 // Reached from a new entry: the stored third party takes this kind's role too.
                 if (Nuevo()) MarcarRolDelTipo();
             });
    // A loaded entry's tax number is its key, so the field is locked and greyed; LimpiarDetalle
    // unlocks it again for a new entry.
    TX_CIFNIF->setReadOnly(true);
    PintarFondo(TX_CIFNIF, kColorDeshabilitado);
    setNuevo(false);
    // Clearing the mark after the fields are filled keeps the loaded values from counting as user
    // changes.
    LimpiarModificado();
}

// Kind 0 ticks nothing, so a plain owner entry starts with no role.
void frmPropietario::MarcarRolDelTipo() {
    switch (tipo_) {
    case 1: LG_PROVEEDOR->setChecked(true); break;
    case 2:
    case 4: LG_PRODUCTOR->setChecked(true); break;
    case 3: LG_ALMACENISTA->setChecked(true); break;
    default: break;
    }
}

void frmPropietario::LimpiarDetalle() {
    // The field is unlocked before clearing so a new tax number can be typed, and the kind's role
    // is ticked last, after every box was cleared.
    TX_CIFNIF->setReadOnly(false);
    PintarFondo(TX_CIFNIF, kColorObligatorio);
    TX_CIFNIF->clear();
    TX_NOMBRE_RS->clear();
    cboID_TIPOJURIDICO->setCurrentIndex(-1);
    domicilio->Limpiar();
    for (QCheckBox* c : {LG_PRODUCTOR, LG_ALMACENISTA, LG_PROVEEDOR}) c->setChecked(false);
    MarcarRolDelTipo();
}

void frmPropietario::MostrarDetalle(bool visible) {
    // The list stays visible; only the roles frame, the supplier box and the data frame are shown
    // or hidden.
    for (QWidget* w : std::initializer_list<QWidget*>{fraPropietario_, frame1_, LG_PROVEEDOR}) w->setVisible(visible);
}

bool frmPropietario::PreguntarDuplicado(const QString& nif) {
    // Set while the message box is open, because it takes focus from TX_CIFNIF, whose
    // editingFinished would otherwise ask the same question again.
    preguntandoNif_ = true;
    const bool si = Preguntar(duplicado(nif));
    preguntandoNif_ = false;
    // On Yes the stored entry replaces what was typed.
    if (si) MostrarClave(Valor(nif));
    return si;
}

void frmPropietario::TX_CIFNIF_LostFocus() {
    // Read-only means a stored entry is on screen, whose key cannot change, so there is nothing to
    // check.
    if (TX_CIFNIF->isReadOnly() || preguntandoNif_) return;
    const QString nif = NormalizarNIF(TX_CIFNIF->text());
    // The field is rewritten only when normalisation changed the text.
    if (nif != TX_CIFNIF->text()) TX_CIFNIF->setText(nif);
    // During GuardarDatos the save runs its own duplicate check, so the question is not asked
    // twice; a tax number not yet stored is simply kept.
    if (nif.isEmpty() || bProdGuardar || !oDataPropietarios->Leer(nif)) return;
    // After the stored entry is shown, the form is marked modified so the role ticked for this
    // kind is written by the next save.
    if (PreguntarDuplicado(nif)) MarcarModificado();
}

bool frmPropietario::GuardarDatos() {
    // Set for the whole save and cleared by Fin's destructor on every return, including when an
    // exception leaves the function.
    bProdGuardar = true;
    struct Fin {
        bool& b;
        ~Fin() { b = false; }
    } fin{bProdGuardar};

    const QString nif = NormalizarNIF(TX_CIFNIF->text());
    if (nif != TX_CIFNIF->text()) TX_CIFNIF->setText(nif);
    // An empty tax number is refused before any database access, and the caller gets false.
    if (nif.isEmpty()) {
        MostrarMensaje(QStringLiteral("El campo N.I.F./C.I.F. debe estar relleno. Debe introducir N.I.F./C.I.F. \n"));
        return false;
    }
    bool hecho = false;
    Envolver(QStringLiteral("Error al grabar datos de propietarios. Procedimento: "),
             QStringLiteral("guardarDatosPropietarios"), [&] {
                 // A new entry never overwrites a stored one.
                 if (Nuevo() && oDataPropietarios->Leer(nif)) {
                     // The save stops here and returns false whatever the answer; on Yes the
                     // stored entry is shown and marked modified, ready for another save.
                     if (PreguntarDuplicado(nif)) MarcarModificado();
                     return;
                 }
                 entVORND_DECL_EXIST_PROPIETARIOS e;
                 e.fld_TX_CIFNIF = nif;
                 e.fld_TX_NOMBRE_RS = TX_NOMBRE_RS->text();
                 domicilio->Leer().Copiar(e);
                 // With no selection the legal type is stored as an empty string, the same as the
                 // blank first item.
                 e.fld_ID_TIPOJURIDICO =
                     cboID_TIPOJURIDICO->currentIndex() < 0 ? QString() : cboID_TIPOJURIDICO->currentData().toString();
                 e.fld_LG_PRODUCTOR = LG_PRODUCTOR->isChecked();
                 e.fld_LG_ALMACENISTA = LG_ALMACENISTA->isChecked();
                 e.fld_LG_PROVEEDOR = LG_PROVEEDOR->isChecked();
                 const QString que = QStringLiteral("propietario");
                 const QString deQue = QStringLiteral("del propietario");
                 QString fallo;
                 try {
                     // ValidarYAlmacenar returns an empty string on success and the message to
                     // show otherwise.
                     fallo = ValidarYAlmacenar(*oDataPropietarios, e, que, deQue);
                 } catch (const ErrorPrograma& err) {
                     // Another copy of the program may have stored the same tax number meanwhile.
                     RegistrarError(objectName(), QStringLiteral("guardarDatosPropietarios"), err.descripcion);
                     // The error's own description goes to the log, while the user sees the
                     // general store-failure message.
                     fallo = ErrorAlmacenar(que, deQue);
                 }
                 if (!fallo.isEmpty()) {
                     MostrarMensaje(fallo);
                     return;
                 }
                 // The key is locked and remembered only after a successful store, so a failed
                 // save leaves the entry new and editable.
                 TX_CIFNIF->setReadOnly(true);
                 PintarFondo(TX_CIFNIF, kColorDeshabilitado);
                 setNuevo(false);
                 setClaveGuardada(Valor(nif));
                 hecho = true;
             });
    return hecho;
}

// --- Roles and links ----------------------------------------------------------------------------

int frmPropietario::DeclaracionesExistencias(const QString& nif) {
    // Each counter returns how many rows the list query yields for the tax number; the callers
    // only test whether it is above zero.
    return DaoVORND_DECL_EXISTENCIAS().LeerListaPrincipal(-1, true, nif).RecordCount();
}

int frmPropietario::DeclaracionesProduccion(const QString& nif) {
    return DaoVORND_DECL_PRODUCCION().LeerListaPrincipal(-1, true, nif).RecordCount();
}

int frmPropietario::Justificantes(const QString& nif) {
    return DaoVORND_DECL_PROD_3B()
        .LeerListaPrincipal(0, true, DaoVORND_DECL_PROD_3B::Todos, QString(), nif)
        .RecordCount();
}

void frmPropietario::LG_PROVEEDOR_Click() {
    const QString nif = NormalizarNIF(TX_CIFNIF->text());
    // Ignored during construction and while no tax number is typed, since the links are looked up
    // by it.
    if (!bCargaForm || nif.isEmpty()) return;
    // Only unticking is checked: if receipts name this supplier, the box is ticked again and the
    // message explains why.
    if (!LG_PROVEEDOR->isChecked() && Justificantes(nif) > 0) {
        MostrarMensaje(QStringLiteral("El Proveedor con CIFNIF  ") + nif +
                       QStringLiteral(" no se puede ser cambiado al estar vinculado a Justificantes de Compra - Venta."));
        LG_PROVEEDOR->setChecked(true);
    }
}

void frmPropietario::RolPropietario_Click(QCheckBox* pulsada) {
    const QString nif = NormalizarNIF(TX_CIFNIF->text());
    if (!bCargaForm || nif.isEmpty()) return;
    // First rule: stock declarations need at least one owner role, so unticking the last of the
    // two re-ticks the box just clicked.
    if (!LG_PRODUCTOR->isChecked() && !LG_ALMACENISTA->isChecked() && DeclaracionesExistencias(nif) > 0) {
        MostrarMensaje(QStringLiteral("El propietario con CIFNIF  ") + nif +
                       QStringLiteral(" no se puede cambiar al estar vinculado a Declaraciones de Existencias."));
        pulsada->setChecked(true);
    }
    // Second rule: production declarations need the producer role. For example, with Almacenista
    // still ticked, unticking Productor passes the first rule but is undone here if production
    // declarations exist.
    if (!LG_PRODUCTOR->isChecked() && DeclaracionesProduccion(nif) > 0) {
        MostrarMensaje(QStringLiteral("El Propietario con CIFNIF  ") + nif +
                       QStringLiteral(" no se puede cambiar al estar vinculado a Declaraciones de Producción."));
        LG_PRODUCTOR->setChecked(true);
    }
}

QString frmPropietario::ComprobarVinculacionesTerceros(const QString& nif) {
    QString r;
    Envolver(QStringLiteral("Error al comprobar las posibles vinculaciones del tercero. Procedimento: "),
             QStringLiteral("ComprobarVinculacionesTerceros"), [&] {
                 // The links are checked in this order and only the first one found is reported;
                 // an empty result means the delete may go ahead.
                 if (DeclaracionesExistencias(nif) > 0)
                     r = QStringLiteral("El propietario con CIFNIF  ") + nif +
                         QStringLiteral(" no se puede eliminar al estar vinculado a Declaraciones de Existencias.");
                 else if (Justificantes(nif) > 0)
                     r = QStringLiteral("El Proveedor con CIFNIF  ") + nif +
                         QStringLiteral(" no se puede eliminar al estar vinculado a Justificantes de Compra - Venta.");
                 else if (DeclaracionesProduccion(nif) > 0)
                     r = QStringLiteral("El Propietario con CIFNIF  ") + nif +
                         QStringLiteral(" no se puede eliminar al estar vinculado a Declaraciones de Producción.");
             });
    return r;
}

void frmPropietario::ID_Borrar() {
    // An empty list has nothing to delete, whatever the detail shows.
    if (filasLista() == 0) {
        MostrarMensaje(QStringLiteral("No existen entradas para borrar"));
        return;
    }
    // The owner on screen is the one checked and deleted, never the list's current row.
    const QString nif = texto(ClaveEntrada());
    // With no entry loaded on screen there is nothing to delete, and no message is shown.
    if (nif.isEmpty()) return;
    const QString vinculo = ComprobarVinculacionesTerceros(nif);
    if (!vinculo.isEmpty()) {
        MostrarMensaje(vinculo);
        return;
    }
    borrarPropietario(nif);
}

bool frmPropietario::borrarPropietario(const QString& nif) {
    bool hecho = false;
    Envolver(QStringLiteral("Error al borrar registro. Procedimento: "), QStringLiteral("borrarPropietario"), [&] {
        // A refused confirmation returns with hecho false and the row untouched.
        if (!ConfirmarBorrado()) return;
        const std::optional<entVORND_DECL_EXIST_PROPIETARIOS> e = oDataPropietarios->Leer(nif);
        // On the suppliers' form, an entry that also has an owner role needs a second explicit
        // Yes, because the whole row with all its roles is removed.
        if (e && tipo_ == 1 && (e->fld_LG_PRODUCTOR || e->fld_LG_ALMACENISTA) &&
            !Preguntar(QStringLiteral("El proveedor existe también como propietario, si lo borra, se borrará también el "
                                      "propietario. ¿Seguro que desea borrarlos?"),
                       true))
            return;
        // The same applies on the plain owners' form for an entry that is also a supplier; kinds 2
        // to 4 ask nothing more.
        if (e && tipo_ == 0 && e->fld_LG_PROVEEDOR &&
            !Preguntar(QStringLiteral("El propietario existe también como proveedor, si lo borra, se borrará también el "
                                      "proveedor. ¿Seguro que desea borrarlos?"),
                       true))
            return;
        // The links are looked at again with the delete, in one transaction: another copy of the
        // program may have named the owner while the questions were open.
        QString vinculo;
        {
            // The transaction is committed only when Borrar reports success.
            cClaseDatosDAO::Transaccion t(*gDatos);
            vinculo = ComprobarVinculacionesTerceros(nif);
            if (vinculo.isEmpty()) {
                hecho = oDataPropietarios->Borrar(nif);
                if (hecho) t.commit();
            }
        }
        // The message is shown after the transaction block has closed, so no dialog is open while
        // the transaction is.
        if (!vinculo.isEmpty()) MostrarMensaje(vinculo);
    });
    return hecho;
}

void frmPropietario::ID_Buscar() {
    // Kept for the form's lifetime so its search history survives between searches.
    if (!busqueda_) busqueda_ = new frmBusquedaProp(*this, this);
    // The search dialog runs modally each time; it is created on first use with the form as
    // parent, so it is deleted along with the form.
    busqueda_->exec();
}
