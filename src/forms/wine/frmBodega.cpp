/*
 * Edits wineries and warehouses: a list of them and a detail page with the kind, the name, the
 * sign, the number of agrarian industries, the register number and the cDomicilioVino address
 * block. The register number joins a read-only province part, mirrored from the address province,
 * and a five-digit number typed by the user. The constructor builds the widgets, passes them to
 * ConstruirMarco with the list keyed by "codigo", then creates the DAO and calls CargarFormulario.
 * The overrides fill the list and combos, show, clear and save one entry, delete it and open the
 * search. Saving runs Grabar inside a transaction, where a new entry first gets its code and the
 * register number is checked against every other winery.
 */
#include "forms/wine/frmBodega.h"

#include "common/Funciones.h"
#include "common/FuncionesFormularios.h"
#include "common/LimiteColumna.h"
#include "common/MostrarMensaje.h"
#include "data/cClaseDatosDAO.h"
#include "forms/wine/cBusquedaVino.h"
#include "forms/wine/cDomicilioVino.h"
#include "platform/db/Connection.h"
#include "platform/ui/ListGrid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A null or empty value gives an empty string; anything else gives its text with outer spaces
// removed.
QString texto(const Valor& v) { return v.isNullOrEmpty() ? QString() : v.str().trimmed(); }

// Builds the register number as shown to the user: the province padded by RellenarCeros to 2
// digits, a slash, then the number padded to 5.
QString matricula(int32_t provincia, int32_t numero) {
    return RellenarCeros(QString::number(provincia), 2) + QLatin1Char('/') + RellenarCeros(QString::number(numero), 5);
}

} // namespace

// Widgets are built before ConstruirMarco, which receives the finished detail page, and the DAO
// exists before CargarFormulario runs.
frmBodega::frmBodega(QWidget* parent) : cFormularioVino(QStringLiteral("frmBodega"), parent) {
    setWindowTitle(QStringLiteral("Bodegas"));
    auto* detalle = new QWidget(this);
    auto* capa = new QVBoxLayout(detalle);

    auto* tipo = new QHBoxLayout;
    lblTipoBodega_ = new QLabel(QStringLiteral("Tipo de Bodega"), detalle);
    lblTipoBodega_->setObjectName(QStringLiteral("lblTipoBodega"));
    // The label is bold, and the two options beside it carry the kind stored as fld_LG_BODEGA.
    QFont negrita = lblTipoBodega_->font();
    negrita.setBold(true);
    lblTipoBodega_->setFont(negrita);
    opLG_BODEGA = new QRadioButton(QStringLiteral("Bodega"), detalle);
    opLG_BODEGA->setObjectName(QStringLiteral("opLG_BODEGA"));
    opLG_ALMACEN = new QRadioButton(QStringLiteral("Almacén"), detalle);
    opLG_ALMACEN->setObjectName(QStringLiteral("opLG_ALMACEN"));
    tipo->addWidget(lblTipoBodega_);
    tipo->addWidget(opLG_BODEGA);
    tipo->addWidget(opLG_ALMACEN);
    tipo->addStretch();
    capa->addLayout(tipo);

    fraDatos_ = new QGroupBox(detalle);
    fraDatos_->setObjectName(QStringLiteral("fraDatos"));
    auto* capaDatos = new QVBoxLayout(fraDatos_);
    auto* propios = new QGridLayout;
    // The winery's key stays hidden and read-only: it is filled only from a stored entry or after
    // a save.
    ID_NIDPB = new QLineEdit(fraDatos_);
    ID_NIDPB->setObjectName(QStringLiteral("ID_NIDPB"));
    ID_NIDPB->setVisible(false);
    ID_NIDPB->setReadOnly(true);
    TX_NOMBRE_RS = new QLineEdit(fraDatos_);
    TX_NOMBRE_RS->setObjectName(QStringLiteral("TX_NOMBRE_RS"));
    TX_ROTULO = new QLineEdit(fraDatos_);
    TX_ROTULO->setObjectName(QStringLiteral("TX_ROTULO"));
    NU_INDUSTRIAS = new QLineEdit(fraDatos_);
    NU_INDUSTRIAS->setObjectName(QStringLiteral("NU_INDUSTRIAS"));
    // At most 6 digits are accepted; GuardarDatos stores an empty field as -1.
    vinoCampos::SoloDigitos(NU_INDUSTRIAS, 6);
    propios->addWidget(new QLabel(QStringLiteral("Nombre de la bodega"), fraDatos_), 0, 0);
    propios->addWidget(TX_NOMBRE_RS, 0, 1);
    propios->addWidget(new QLabel(QStringLiteral("Rótulo de la bodega"), fraDatos_), 1, 0);
    propios->addWidget(TX_ROTULO, 1, 1);
    propios->addWidget(new QLabel(QStringLiteral("Nº de industrias agrarias"), fraDatos_), 2, 0);
    propios->addWidget(NU_INDUSTRIAS, 2, 1, Qt::AlignLeft);
    NU_INDUSTRIAS->setMaximumWidth(80);
    capaDatos->addLayout(propios);

    // The register number row is added to the address block's own grid at row 0, so it sits above
    // that block's fields.
    domicilio = new cDomicilioVino(fraDatos_);
    domicilio->textoErrorProvincia = QStringLiteral("Error en la carga municipios. Procedimento: ");
    // Read-only: its text comes only from EscribirProvinciaKEV, which follows the province chosen
    // in the address.
    CD_PROVINCIA_KEV = new QLineEdit(domicilio);
    CD_PROVINCIA_KEV->setObjectName(QStringLiteral("CD_PROVINCIA_KEV"));
    CD_PROVINCIA_KEV->setReadOnly(true);
    CD_PROVINCIA_KEV->setMaximumWidth(40);
    CD_NUMERO_KEV = new QLineEdit(domicilio);
    CD_NUMERO_KEV->setObjectName(QStringLiteral("CD_NUMERO_KEV"));
    // Only digits, at most 5; on leaving the field the connection below pads them with zeros.
    vinoCampos::SoloDigitos(CD_NUMERO_KEV, 5);
    CD_NUMERO_KEV->setMaximumWidth(80);
    CD_NUMERO_KEV->setToolTip(QStringLiteral("Seleccione provincia para obtener 2 primeros dígitos "));
    auto* kev = new QHBoxLayout;
    kev->addWidget(CD_PROVINCIA_KEV);
    kev->addWidget(new QLabel(QStringLiteral("/"), domicilio));
    kev->addWidget(CD_NUMERO_KEV);
    kev->addStretch();
    domicilio->Rejilla()->addWidget(new QLabel(QStringLiteral("Matrícula (K.E.V.)"), domicilio), 0, 0);
    domicilio->Rejilla()->addLayout(kev, 0, 1, 1, 3);
    capaDatos->addWidget(domicilio);
    capa->addWidget(fraDatos_);
    // The matrícula heads the address block: Tab reaches it before the province, not after the telephone.
    QWidget::setTabOrder(NU_INDUSTRIAS, CD_PROVINCIA_KEV);
    QWidget::setTabOrder(CD_PROVINCIA_KEV, CD_NUMERO_KEV);
    QWidget::setTabOrder(CD_NUMERO_KEV, domicilio->CD_PROVINCIA);
    capa->addStretch();
    // Name, sign and address fields have their lengths tied to the columns of this table, under
    // the captions shown in messages.
    const QString tabla = QStringLiteral("VORND_DECL_EXIST_BODEGAS");
    LimitarAColumna(TX_NOMBRE_RS, tabla, QStringLiteral("TX_NOMBRE_RS"), QStringLiteral("Nombre de la bodega"));
    LimitarAColumna(TX_ROTULO, tabla, QStringLiteral("TX_ROTULO"), QStringLiteral("Rótulo de la bodega"));
    domicilio->LimitarAColumnas(tabla);

    // Mandatory fields get the mandatory background; the province part of the register number gets
    // the disabled one because it cannot be typed.
    for (QWidget* w : std::initializer_list<QWidget*>{TX_NOMBRE_RS, CD_NUMERO_KEV, NU_INDUSTRIAS,
                                                       domicilio->CD_PROVINCIA, domicilio->CD_MUNICIPIO})
        PintarFondo(w, kColorObligatorio);
    PintarFondo(CD_PROVINCIA_KEV, kColorDeshabilitado);

    // The code column has width 0 and is hidden below; the name and sign columns are 4995 / 15 =
    // 333 wide by integer division.
    ConstruirMarco(QStringLiteral("&Bodegas"), QStringLiteral("&Datos de las Bodegas"),
                   {
                       {.key = "codigo", .caption = "Código", .width = 0},
                       {.key = "matricula_kev", .caption = "Matricula (K.E.V)", .width = 120,
                        .alignment = Qt::AlignCenter},
                       {.key = "nombre", .caption = "Nombre de la Bodega", .width = 4995 / 15},
                       {.key = "rotulo", .caption = "Rótulo", .width = 4995 / 15},
                   },
                   QStringLiteral("codigo"), detalle);
    ListaEntradas()->setColumnHidden(0, true);

    // Choosing a province in the address rewrites the province part of the register number.
    connect(domicilio, &cDomicilioVino::provinciaElegida, this, [this] { EscribirProvinciaKEV(); });
    connect(CD_NUMERO_KEV, &QLineEdit::editingFinished, this, [this] {
        // Pads the typed number to 5 digits, so "42" shows as a five-digit number ending in 42;
        // the text is rewritten only when padding changed it.
        const QString t = vinoCampos::Ceros(CD_NUMERO_KEV->text(), 5);
        if (t != CD_NUMERO_KEV->text()) CD_NUMERO_KEV->setText(t);
    });

    // Set up before CargarFormulario, so that LeerLista, ActualizaCampos and Grabar find it
    // whenever CargarFormulario reaches them.
    oDataBodegas = std::make_unique<DaoVORND_DECL_EXIST_BODEGAS>();
    CargarFormulario();
}

frmBodega::~frmBodega() = default;

// Returns without showing anything when the database check fails; otherwise the form is modal and
// is destroyed when exec returns.
void frmBodega::Abrir(QWidget* parent) {
    if (!ComprobarBaseDatosAbierta()) return;
    frmBodega f(parent);
    f.exec();
}

// Fills the list through Envolver, which gets the error caption and the procedure name used in its
// message.
db::Recordset frmBodega::LeerLista() {
    db::Recordset r;
    Envolver(QStringLiteral("Error en la carga de Bodegas. Procedimento: "), QStringLiteral("cargaJgrBodegas"),
             [&] { r = oDataBodegas->LeerListaPrincipal(); });
    return r;
}

// Provinces are loaded before the street types, each under its own error message.
void frmBodega::CargarCombos() {
    Envolver(QStringLiteral("Error en la carga de provincias. Procedimento: "), QStringLiteral("cargaDatosProvincia"),
             [&] { domicilio->CargarProvincias(true); });
    Envolver(QStringLiteral("Error en la carga de Tipos de Vía. Procedimento: "), QStringLiteral("cargarTipoVia"),
             [&] { domicilio->CargarTiposVia(); });
}

// A province of 3 gives "03"; no province (0 or less) clears the field.
void frmBodega::EscribirProvinciaKEV() {
    const int32_t p = domicilio->Provincia();
    CD_PROVINCIA_KEV->setText(p > 0 ? RellenarCeros(QString::number(p), 2) : QString());
}

// A null, empty or non-positive key leaves the detail as it is.
void frmBodega::ActualizaCampos(const Valor& clave) {
    const int32_t codigo = clave.isNullOrEmpty() ? 0 : clave.toInt32();
    if (codigo <= 0) return;
    Envolver(QStringLiteral("Error al actualizar registros. Procedimento: "), QStringLiteral("ActualizaCampos"), [&] {
        const std::optional<entVORND_DECL_EXIST_BODEGAS> e = oDataBodegas->Leer(codigo);
        if (!e) EntradaInexistente();
        ID_NIDPB->setText(QString::number(e->fld_ID_NIDPB));
        TX_NOMBRE_RS->setText(e->fld_TX_NOMBRE_RS);
        TX_ROTULO->setText(e->fld_TX_ROTULO);
        // -1 is how GuardarDatos stores an empty number of industries, so any negative value shows
        // as an empty field.
        NU_INDUSTRIAS->setText(e->fld_NU_INDUSTRIAS < 0 ? QString() : QString::number(e->fld_NU_INDUSTRIAS));
        // A stored number of 0 or less shows empty, which GuardarDatos then rejects until one is
        // typed.
        CD_NUMERO_KEV->setText(e->fld_CD_NUMERO_KEV > 0 ? vinoCampos::Ceros(QString::number(e->fld_CD_NUMERO_KEV), 5)
                                                        : QString());
        domicilio->Mostrar(DatosDomicilio::De(*e));
        // Runs after the address is shown, so the province part matches the province just loaded.
        EscribirProvinciaKEV();
        // A kind stored Null shows neither option, so the save asks for it.
        for (QRadioButton* o : {opLG_BODEGA, opLG_ALMACEN}) o->setAutoExclusive(!e->fld_LG_BODEGA_NULO);
        opLG_BODEGA->setChecked(!e->fld_LG_BODEGA_NULO && e->fld_LG_BODEGA);
        opLG_ALMACEN->setChecked(!e->fld_LG_BODEGA_NULO && !e->fld_LG_BODEGA);
        // Exclusivity comes back once both options are set, so the user's clicks still pick
        // exactly one. While it is on, Qt ignores setChecked(false) on the checked button of a
        // group.
        for (QRadioButton* o : {opLG_BODEGA, opLG_ALMACEN}) o->setAutoExclusive(true);
        setNuevo(false);
    });
    // Runs after every field holds the stored values, so loading them is not counted as an edit.
    LimpiarModificado();
}

void frmBodega::LimpiarDetalle() {
    // The code is taken when the entry is saved, so two copies of the program never share one.
    ID_NIDPB->clear();
    // A new entry starts as a winery (the first option), with an empty address and no register
    // number.
    domicilio->Limpiar();
    opLG_BODEGA->setChecked(true);
    for (QLineEdit* l : {TX_NOMBRE_RS, TX_ROTULO, CD_PROVINCIA_KEV, CD_NUMERO_KEV, NU_INDUSTRIAS}) l->clear();
}

// The kind row and the data frame are hidden or shown together.
void frmBodega::MostrarDetalle(bool visible) {
    for (QWidget* w : std::initializer_list<QWidget*>{fraDatos_, lblTipoBodega_, opLG_BODEGA, opLG_ALMACEN})
        w->setVisible(visible);
}

// Checks run in order: register number typed, then a code for an existing entry; only then is the
// entity built and written.
bool frmBodega::GuardarDatos() {
    if (CD_NUMERO_KEV->text().trimmed().isEmpty()) {
        MostrarMensaje(QStringLiteral(
            "El campo Matricula (K.E.V) debe ser mayor que cero. Debe introducir Matricula (K.E.V)."));
        return false;
    }
    if (!Nuevo() && ID_NIDPB->text().trimmed().isEmpty()) {
        MostrarMensaje(
            QStringLiteral("El campo Código de Bodega debe ser mayor que cero. Debe introducir Código de Bodega."));
        return false;
    }
    entVORND_DECL_EXIST_BODEGAS e;
    // A new entry starts with code 0; Grabar replaces it with the next code before anything is
    // written.
    e.fld_ID_NIDPB = Nuevo() ? 0 : vinoCampos::Numero(ID_NIDPB);
    e.fld_TX_NOMBRE_RS = TX_NOMBRE_RS->text();
    e.fld_TX_ROTULO = TX_ROTULO->text();
    domicilio->Leer().Copiar(e);
    // An empty field is stored as -1, which ActualizaCampos shows as empty again.
    e.fld_NU_INDUSTRIAS = NU_INDUSTRIAS->text().trimmed().isEmpty() ? -1 : vinoCampos::Numero(NU_INDUSTRIAS);
    e.fld_LG_BODEGA = opLG_BODEGA->isChecked();
    // True only when neither option is checked, which ActualizaCampos produces for a kind stored
    // as Null.
    e.fld_LG_BODEGA_NULO = !opLG_BODEGA->isChecked() && !opLG_ALMACEN->isChecked();
    e.fld_CD_NUMERO_KEV = vinoCampos::Numero(CD_NUMERO_KEV);

    // Grabar receives e by reference, so a code assigned inside the transaction is in e when this
    // returns.
    if (!GrabarEnTransaccion(QStringLiteral("Error al guardar datos de bodegas. Procedimento: "),
                             QStringLiteral("guardarDatosBodegas"), [&] { return Grabar(e); }))
        return false;
    // After success the form shows the code that was stored and marks that key as the saved one,
    // so the list can find the entry again.
    ID_NIDPB->setText(QString::number(e.fld_ID_NIDPB));
    setNuevo(false);
    setClaveGuardada(Valor::largo(e.fld_ID_NIDPB));
    return true;
}

// The next code is taken only for a new entry, before the register number check, and inside the
// caller's transaction.
QString frmBodega::Grabar(entVORND_DECL_EXIST_BODEGAS& e) {
    const bool nuevo = Nuevo();
    if (nuevo) e.fld_ID_NIDPB = oDataBodegas->GetSiguienteIdSecBodegas();
    // The register number as it is stored: the winery's province and the number.
    const std::optional<entVORND_DECL_EXIST_BODEGAS> otra = oDataBodegas->LeerKEV(e.fld_CD_PROVINCIA, e.fld_CD_NUMERO_KEV);
    // Another row with the same province and number blocks the save, unless it is this entry
    // itself. Editing code 7 and finding code 7 passes; finding code 9 returns the message with
    // that register number.
    if (otra && (nuevo || otra->fld_ID_NIDPB != e.fld_ID_NIDPB))
        return QStringLiteral("Ya existe una bodega con la Matricula (K.E.V.) ") +
               matricula(e.fld_CD_PROVINCIA, e.fld_CD_NUMERO_KEV);
    // With no clash, ValidarYAlmacenar checks the entity and writes it; its result is the fault
    // text or empty.
    return ValidarYAlmacenar(*oDataBodegas, e, QStringLiteral("la bodega"), QStringLiteral("de la bodega"));
}

void frmBodega::ID_Borrar() {
    // With an empty list there is nothing on screen to delete.
    if (filasLista() == 0) {
        MostrarMensaje(QStringLiteral("No existen entradas para borrar"));
        return;
    }
    // The winery on screen, never the list's current row.
    const int32_t codigo = ClaveEntrada().toInt32();
    if (codigo <= 0) return;
    // The register number is read from the list before the transaction, only to build the
    // messages.
    const QString kev = texto(ValorDeEntrada(QStringLiteral("matricula_kev")));
    Envolver(QStringLiteral("Error en la carga del formulario. Procedimento: "), QStringLiteral("ID_Borrar"), [&] {
        if (!ConfirmarBorrado()) return;
        const QString inicio = QStringLiteral("La Bodega con Matrícula (K.E.V.)  ") + kev;
        QString fallo;
        {
            // Checked and deleted together, so no declaration can name it in between; the
            // message waits until the transaction is over.
            cClaseDatosDAO::Transaccion t(*gDatos);
            if (oDataBodegas->GetNumDeclaracionesExistenciasAsoc(codigo) > 0) {
                fallo = inicio + QStringLiteral(" no se puede eliminar al estar vinculada a Declaraciones de Existencias.");
            } else if (oDataBodegas->GetNumDeclaracionesProdAsoc(codigo) > 0) {
                fallo = inicio + QStringLiteral(" no se puede eliminar al estar vinculada a Declaraciones de Producción.");
            } else {
                oDataBodegas->Borrar(codigo);
                // Only the deletion path commits; a refused deletion leaves the scope without
                // commit.
                t.commit();
            }
        }
        // An empty fallo means the winery was deleted or the confirmation was declined.
        if (!fallo.isEmpty()) MostrarMensaje(fallo);
    });
}

void frmBodega::ID_Buscar() {
    // The search dialog is created on first use, owned by this form, and reused with its state on
    // later searches.
    if (!busqueda_) busqueda_ = new frmBusquedaBodegas(*this, this);
    busqueda_->exec();
}
