/*
 * Builds and runs the dialog that adds or edits one Anexo III line of the production declaration.
 * The caller prepares it with iniciarControl, then setCampana, then the value setters. showEvent
 * picks receipt mode or member mode depending on whether a receipt number is present. In receipt
 * mode the supplier fields are locked; in member mode the user types NIF, name, province and
 * yield, and the declarant's NIF brings in the name DECLARANTE and the stored province. The area
 * is recomputed whenever a volume or the yield changes, and Aceptar validates before insertaEnGrid
 * copies the fields into the caller's grdProdCuadroB line.
 */
#include "forms/wine/frmDetalleCuadroB.h"

#include "common/Funciones.h"
#include "common/MostrarMensaje.h"
#include "data/wine/DaoLOVA_PROVINCIAS.h"
#include "data/wine/DaoVORND_DECL_EXIST_PROPIETARIOS.h"
#include "data/wine/DaoVORND_DECL_PROD_3A_DETALLE.h"
#include "data/wine/DaoVORNP_DECL_PROD_PRODUCTOS.h"
#include "data/wine/DaoVORNP_DENOMCOM_PROD.h"
#include "forms/lookup/frmLookUp.h"
#include "forms/register/cFormularioRegistro.h"
#include "forms/register/cRejillaEditable.h"
#include "forms/wine/cDomicilioVino.h"
#include "forms/wine/frmDeclaracionProduccionRejillas.h"
#include "platform/db/Conversion.h"
#include "platform/ui/UserInteraction.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace rejillasProduccion;
using cifrasProduccion::Cifra;
using cifrasProduccion::DosDecimales;

namespace {

// The name written for the declarant's own line. TX_CIFNIF_LostFocus clears the name only when it
// is exactly this text.
const QString kDeclarante = QStringLiteral("DECLARANTE");

const auto texto = cifrasProduccion::Texto;

// The widget is created with padre as its Qt parent, so it is deleted with the dialog and carries
// the object name given.
template <typename W> W* control(QWidget* padre, const char* nombre) {
    auto* w = new W(padre);
    w->setObjectName(QString::fromUtf8(nombre));
    return w;
}

QPushButton* boton(QWidget* padre, const char* nombre, const QString& texto) {
    auto* b = control<QPushButton>(padre, nombre);
    b->setText(texto);
    return b;
}

// Locks a field by making it read-only and painting its background, rather than disabling it;
// unlocking restores the normal look.
void Bloquear(QLineEdit* l, bool bloquear) {
    l->setReadOnly(bloquear);
    if (bloquear) cFormularioRegistro::PintarFondo(l, cFormularioRegistro::kColorDeshabilitado);
    else cFormularioRegistro::PintarNormal(l);
}

} // namespace

// Builds the layouts and connections, then loads the denominations and provinces. The vineyard
// combo holds only an empty entry until setCampana fills it. The constructor ends in member mode.
frmDetalleCuadroB::frmDetalleCuadroB(LlamadorCuadroB& llamador, ElegirJustificante elegir, QWidget* parent)
    : cDialogoDetalle(llamador, parent), cuadroB_(llamador), elegir_(std::move(elegir)) {
    setObjectName(QStringLiteral("frmDetalleCuadroB"));
    setWindowTitle(QStringLiteral("Producto"));
    auto* capa = new QVBoxLayout(this);

    auto* producto = new QGridLayout;
    cboDenomComuni = control<QComboBox>(this, "cboDenomComuni");
    cboDenomComuni->setMinimumContentsLength(30);
    btnBuscarDenominaciones = boton(this, "btnBuscarDenominaciones", QStringLiteral("..."));
    cboTipoVinedo = control<QComboBox>(this, "cboTipoVinedo");
    txtCodigoBusqueda_ = control<QLineEdit>(this, "txtCodigoBusqueda");
    // Hidden: it only receives the code picked in frmLookUp by btnBuscarDenominaciones_Click.
    txtCodigoBusqueda_->setVisible(false);
    producto->addWidget(new QLabel(QStringLiteral("Denominación Comunitaria"), this), 0, 0);
    producto->addWidget(cboDenomComuni, 0, 1);
    producto->addWidget(btnBuscarDenominaciones, 0, 2);
    producto->addWidget(new QLabel(QStringLiteral("Tipo de Viñedo"), this), 1, 0);
    producto->addWidget(cboTipoVinedo, 1, 1);
    capa->addLayout(producto);

    auto* volumenes = new QGridLayout;
    const auto cantidad = [&](const char* nombre, const QString& etiqueta, int fila) {
        auto* l = control<QLineEdit>(this, nombre);
        l->setAlignment(Qt::AlignRight);
        l->setMaximumWidth(120);
        volumenes->addWidget(new QLabel(etiqueta, this), fila, 0);
        volumenes->addWidget(l, fila, 1, Qt::AlignLeft);
        return l;
    };
    NU_HLTINTO = cantidad("NU_HLTINTO", QStringLiteral("Tinto (hl)"), 0);
    NU_HLROSADO = cantidad("NU_HLROSADO", QStringLiteral("Rosado (hl)"), 1);
    NU_HLBLANCO = cantidad("NU_HLBLANCO", QStringLiteral("Blancos (hl)"), 2);
    NU_SUPERFICIE = cantidad(
        "NU_SUPERFICIE", QStringLiteral("Superficie (ha)                         [Tinto + Rosado + Blanco] / Rendimiento"),
        3);
    // The area is only ever computed, by ActualizaCampos, so the field is locked and cannot take
    // focus.
    Bloquear(NU_SUPERFICIE, true);
    NU_SUPERFICIE->setFocusPolicy(Qt::NoFocus);
    capa->addLayout(volumenes);

    auto* modos = new QHBoxLayout;
    opJustificante = control<QRadioButton>(this, "opJustificante");
    opJustificante->setText(QStringLiteral("Justificante Asociado"));
    opSocioProveedor = control<QRadioButton>(this, "opSocioProveedor");
    opSocioProveedor->setText(QStringLiteral("Socio Cooperativa"));
    modos->addWidget(opJustificante);
    modos->addWidget(opSocioProveedor);
    modos->addStretch();
    capa->addLayout(modos);

    auto* marco = control<QGroupBox>(this, "fraSuministrador");
    marco->setTitle(QStringLiteral("Suministrador / Socio"));
    auto* g = new QGridLayout(marco);
    lblReferencia_ = new QLabel(QStringLiteral("Nº Justificante (Anexo IV)"), marco);
    NU_REFERENCIA = control<QLineEdit>(marco, "NU_REFERENCIA");
    // The receipt number is only set or cleared through code (setJustificante,
    // limpiarDatosJustificante, ModoSocio).
    Bloquear(NU_REFERENCIA, true);
    btnJustificantes = boton(marco, "btnJustificantes", QStringLiteral("Seleccionar Justificante"));
    btnEliminarJustificantes = boton(marco, "btnEliminarJustificantes", QStringLiteral("Eliminar datos"));
    lblNif = control<QLabel>(marco, "lblNif");
    TX_CIFNIF = control<QLineEdit>(marco, "TX_CIFNIF");
    // At most 9 characters, and the validator below lets through only letters and digits.
    TX_CIFNIF->setMaxLength(9);
    btnObtenerDeclarante = boton(marco, "btnObtenerDeclarante", QStringLiteral("Obtener Datos Declarante"));
    lblNombre = control<QLabel>(marco, "lblNombre");
    TX_PROVEEDOR = control<QLineEdit>(marco, "TX_PROVEEDOR");
    TX_PROVEEDOR->setMaxLength(100);
    cboProvincia = control<QComboBox>(marco, "cboProvincia");
    NU_RENDIMIENTO = control<QLineEdit>(marco, "NU_RENDIMIENTO");
    NU_RENDIMIENTO->setAlignment(Qt::AlignRight);
    NU_RENDIMIENTO->setMaximumWidth(120);
    g->addWidget(lblReferencia_, 0, 0);
    g->addWidget(NU_REFERENCIA, 0, 1);
    g->addWidget(btnJustificantes, 0, 2);
    g->addWidget(btnEliminarJustificantes, 0, 3);
    g->addWidget(lblNif, 1, 0);
    g->addWidget(TX_CIFNIF, 1, 1);
    g->addWidget(btnObtenerDeclarante, 1, 2, 1, 2);
    g->addWidget(lblNombre, 2, 0);
    g->addWidget(TX_PROVEEDOR, 2, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Provincia"), marco), 3, 0);
    g->addWidget(cboProvincia, 3, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Rendimiento  (hl/ha)"), marco), 4, 0);
    g->addWidget(NU_RENDIMIENTO, 4, 1, Qt::AlignLeft);
    capa->addWidget(marco);

    auto* botones = new QHBoxLayout;
    btnAceptar = boton(this, "btnAceptar", QStringLiteral("Aceptar"));
    btnSalir = boton(this, "btnSalir", QStringLiteral("Salir"));
    botones->addStretch();
    botones->addWidget(btnAceptar);
    botones->addWidget(btnSalir);
    capa->addLayout(botones);

    // Every change to a volume or the yield recomputes the area, including changes made by setText
    // from the setters, with any error handled by Proteger.
    for (QLineEdit* l : {NU_HLTINTO, NU_HLROSADO, NU_HLBLANCO, NU_RENDIMIENTO}) {
        l->setValidator(ValidadorCantidad(l));
        connect(l, &QLineEdit::textChanged, this, [this] {
            Proteger(QStringLiteral("ActualizaCampos"), [this] { ActualizaCampos(); });
        });
    }
    TX_CIFNIF->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Za-z]*")), TX_CIFNIF));
    // editingFinished fires on Enter or when the field loses focus.
    connect(TX_CIFNIF, &QLineEdit::editingFinished, this,
            [this] { Proteger(QStringLiteral("TX_CIFNIF_LostFocus"), [this] { TX_CIFNIF_LostFocus(); }); });
    connect(opJustificante, &QRadioButton::clicked, this, [this] { ModoJustificante(); });
    connect(opSocioProveedor, &QRadioButton::clicked, this,
            [this] { Proteger(QStringLiteral("opSocioProveedor_Click"), [this] { ModoSocio(); }); });
    connect(btnJustificantes, &QPushButton::clicked, this,
            [this] { Proteger(QStringLiteral("btnJustificantes_Click"), [this] { btnJustificantes_Click(); }); });
    connect(btnEliminarJustificantes, &QPushButton::clicked, this, [this] {
        Proteger(QStringLiteral("btnEliminarJustificantes_Click"), [this] { btnEliminarJustificantes_Click(); });
    });
    connect(btnObtenerDeclarante, &QPushButton::clicked, this, [this] {
        Proteger(QStringLiteral("volcarInformacionDeclarante"), [this] { volcarInformacionDeclarante(); });
    });
    connect(btnBuscarDenominaciones, &QPushButton::clicked, this, [this] {
        Proteger(QStringLiteral("btnBuscarDenominaciones_Click"), [this] { btnBuscarDenominaciones_Click(); });
    });
    // activated fires only on the user's choice, so idTipoProductoB_ follows what the user picks;
    // setIdTipoProductoB stores the value itself when the code selects.
    connect(cboTipoVinedo, &QComboBox::activated, this,
            [this] { idTipoProductoB_ = cboTipoVinedo->currentData().toInt(); });
    ConectarBotones(btnAceptar, btnSalir);

    cargaDatosDenominacionComunitaria();
    cargaDatosProvincia();
    cboTipoVinedo->addItem(QString(), 0);
    // Member mode is the starting state; showEvent chooses the mode again when the dialog is
    // shown.
    ModoSocio();
}

frmDetalleCuadroB::~frmDetalleCuadroB() = default;

// The line is written into the caller's grid named kCuadroB.
cRejillaEditable* frmDetalleCuadroB::RejillaDestino() { return cuadroB_.RejillaDetalle(kCuadroB); }

// --- Loading ------------------------------------------------------------------------------------

void frmDetalleCuadroB::cargaDatosDenominacionComunitaria() {
    // Entry 0 is empty with data 0, so validarProducto's "<= 0" check catches a missing choice.
    // Errors are rethrown with their number kept and this procedure's message in front.
    try {
        cboDenomComuni->clear();
        cboDenomComuni->addItem(QString(), 0);
        for (db::Recordset r = DaoVORNP_DENOMCOM_PROD().LeerLista(); !r.isEOF(); r.MoveNext())
            cboDenomComuni->addItem(texto(r["TX_DESCRIPCION"]), r["ID_CODPROD"].toInt32());
    } catch (const ErrorPrograma& e) {
        throw ErrorPrograma(e.numero, QStringLiteral("cargaDatosDenominacionComunitaria"),
                            QStringLiteral("Error en la carga de denominaciones comunitarias. Procedimento: "
                                           "cargaDatosDenominacionComunitaria\n") +
                                e.descripcion);
    }
}

void frmDetalleCuadroB::cargaDatosProvincia() {
    try {
        cboProvincia->clear();
        cboProvincia->addItem(QString(), 0);
        for (db::Recordset r = DaoLOVA_PROVINCIAS().LeerLista(0); !r.isEOF(); r.MoveNext())
            cboProvincia->addItem(texto(r["D_PROVINCIA"]), r["C_PROVINCIA"].toInt32());
        // The combo starts with no selection (index -1) rather than the empty entry, which is why
        // insertaEnGrid checks currentIndex first.
        cboProvincia->setCurrentIndex(-1);
    } catch (const ErrorPrograma& e) {
        throw ErrorPrograma(e.numero, QStringLiteral("cargaDatosProvincia"),
                            QStringLiteral("Error en la carga de provincias. Procedimento: cargaDatosProvincia\n") +
                                e.descripcion);
    }
}

// Rebuilds the vineyard list for the campaign. Clearing the combo drops the selection, so a type
// stored earlier in idTipoProductoB_ is selected again at the end.
void frmDetalleCuadroB::setCampana(int32_t campana) {
    campana_ = campana;
    try {
        cboTipoVinedo->clear();
        cboTipoVinedo->addItem(QString(), 0);
        // The rows are collected first because the count is known only after reading them all. For
        // example, 5 types offer the first 3, and 2 or fewer offer only the empty entry.
        QList<std::pair<QString, int32_t>> tipos;
        for (db::Recordset r = DaoVORNP_DECL_PROD_PRODUCTOS().LeerListaProductos3b(campana); !r.isEOF(); r.MoveNext())
            tipos.append({texto(r["TX_DESCRIPCION"]), r["ID_TIPO_PRODUCTO"].toInt32()});
        // The last two vineyard types are for receipts only.
        for (qsizetype i = 0; i + 2 < tipos.size(); ++i) cboTipoVinedo->addItem(tipos[i].first, tipos[i].second);
    } catch (const ErrorPrograma& e) {
        throw ErrorPrograma(e.numero, QStringLiteral("cargaDatosTipoVinedo"),
                            QStringLiteral("Error en la carga de Tipo de Viñedo. Procedimento: cargaDatosTipoVinedo\n") +
                                e.descripcion);
    }
    if (idTipoProductoB_ > 0) setIdTipoProductoB(idTipoProductoB_);
}

// The area is computed only when empty, so an area passed in by setValoresProducto stays until a
// volume or the yield changes. The mode follows NU_REFERENCIA: a number set by setJustificante
// gives receipt mode, while ModoSocio also clears any receipt.
void frmDetalleCuadroB::showEvent(QShowEvent* e) {
    if (NU_SUPERFICIE->text().isEmpty()) ActualizaCampos();
    if (NU_REFERENCIA->text().trimmed().isEmpty()) {
        opSocioProveedor->setChecked(true);
        Proteger(QStringLiteral("Form_Load"), [this] { ModoSocio(); });
    } else {
        opJustificante->setChecked(true);
        ModoJustificante();
    }
    cDialogoDetalle::showEvent(e);
}

// --- State set by the callers -------------------------------------------------------------------

void frmDetalleCuadroB::iniciarControl() {
    // Must run before setCampana, since it resets campana_ to 0; it also empties the excluded
    // receipts and the chosen denomination and vineyard type.
    idSecReferencia_ = 0;
    cboDenomComuni->setCurrentIndex(0);
    campana_ = 0;
    excluidos_.clear();
    idTipoProductoB_ = 0;
    cboTipoVinedo->setCurrentIndex(0);
}

void frmDetalleCuadroB::setValoresProducto(const QString& tinto, const QString& rosado, const QString& blanco,
                                           const QString& superficie) {
    NU_HLTINTO->setText(tinto);
    NU_HLROSADO->setText(rosado);
    NU_HLBLANCO->setText(blanco);
    // Each volume's setText above recomputes the area; the area is set last so the grid's value is
    // what shows.
    NU_SUPERFICIE->setText(superficie);
}

void frmDetalleCuadroB::setDenominacionComunitaria(int32_t codigo) {
    vinoCampos::SeleccionarDato(cboDenomComuni, codigo);
}

void frmDetalleCuadroB::setIdTipoProductoB(int32_t tipo) {
    idTipoProductoB_ = tipo;
    // With only the empty entry loaded, the id is just stored, and setCampana selects it once the
    // list exists.
    if (cboTipoVinedo->count() > 1) vinoCampos::SeleccionarDato(cboTipoVinedo, tipo);
}

void frmDetalleCuadroB::setRendimiento(double rendimiento) {
    // Setting the text also recomputes the area through textChanged.
    NU_RENDIMIENTO->setText(db::defaultNumberText(rendimiento));
}

// A number of 0 or less clears the receipt and unlocks the product combos. Otherwise
// ModoJustificante runs before NU_REFERENCIA is filled, so it still sees the old text; the
// denomination is therefore locked explicitly afterwards, and cboTipoVinedo is left as it was.
void frmDetalleCuadroB::setJustificante(int32_t idSecReferencia, int32_t nuReferencia) {
    if (nuReferencia <= 0) {
        idSecReferencia_ = 0;
        NU_REFERENCIA->clear();
        cboDenomComuni->setEnabled(true);
        btnBuscarDenominaciones->setEnabled(true);
        cboTipoVinedo->setEnabled(true);
        return;
    }
    idSecReferencia_ = idSecReferencia;
    opJustificante->setChecked(true);
    ModoJustificante();
    NU_REFERENCIA->setText(QString::number(nuReferencia));
    cboDenomComuni->setEnabled(false);
    btnBuscarDenominaciones->setEnabled(false);
}

void frmDetalleCuadroB::setProvincia(int32_t codigo, const QString& /*nombre*/) {
    // By its code: names need not be unique or spelt alike.
    vinoCampos::SeleccionarDato(cboProvincia, codigo);
}

void frmDetalleCuadroB::setPropietarios(const QString& nif, const QString& nombre) {
    TX_CIFNIF->setText(nif.trimmed());
    TX_PROVEEDOR->setText(nombre.trimmed());
    // For the declarant, the name becomes DECLARANTE and the province comes from the stored
    // record, replacing what was just set.
    if (esDeclarante(nif)) volcarInformacionDeclarante();
}

void frmDetalleCuadroB::limpiarDatosJustificante() {
    NU_REFERENCIA->clear();
    TX_CIFNIF->clear();
    TX_PROVEEDOR->clear();
    // The yield is set to "0", which also resets the area to zero through textChanged.
    NU_RENDIMIENTO->setText(QStringLiteral("0"));
    idSecReferencia_ = 0;
    cboProvincia->setCurrentIndex(-1);
}

bool frmDetalleCuadroB::esDeclarante(const QString& nif) const {
    const QString propio = cuadroB_.NifDeclarante().trimmed();
    // The comparison is trimmed and case-insensitive. An empty declarant NIF matches nothing, so
    // an empty field never counts as the declarant.
    return !propio.isEmpty() && nif.trimmed().compare(propio, Qt::CaseInsensitive) == 0;
}

// Locks the denomination while a receipt number is present and recomputes the area from the
// current fields.
void frmDetalleCuadroB::actualizarDatosCuadroB() {
    const bool conJustificante = !NU_REFERENCIA->text().trimmed().isEmpty();
    cboDenomComuni->setEnabled(!conJustificante);
    btnBuscarDenominaciones->setEnabled(!conJustificante);
    ActualizaCampos();
}

// --- Modes --------------------------------------------------------------------------------------

void frmDetalleCuadroB::ModoJustificante() {
    const bool conJustificante = !NU_REFERENCIA->text().trimmed().isEmpty();
    cboDenomComuni->setEnabled(!conJustificante);
    btnBuscarDenominaciones->setEnabled(!conJustificante);
    btnJustificantes->setEnabled(true);
    for (QLineEdit* l : {TX_CIFNIF, TX_PROVEEDOR, NU_RENDIMIENTO}) Bloquear(l, true);
    cboProvincia->setEnabled(false);
    lblNif->setText(QStringLiteral("NIF Proveedor"));
    lblNombre->setText(QStringLiteral("Nombre Proveedor"));
    for (QWidget* w : std::initializer_list<QWidget*>{lblReferencia_, NU_REFERENCIA, btnJustificantes,
                                                      btnEliminarJustificantes})
        w->setVisible(true);
    btnObtenerDeclarante->setVisible(false);
}

// Drops any receipt and unlocks NIF and yield. Name and province stay locked only when the NIF is
// the declarant's, in which case the declarant's data is loaded again.
void frmDetalleCuadroB::ModoSocio() {
    cboDenomComuni->setEnabled(true);
    btnBuscarDenominaciones->setEnabled(true);
    cboTipoVinedo->setEnabled(true);
    NU_REFERENCIA->clear();
    idSecReferencia_ = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{lblReferencia_, NU_REFERENCIA, btnJustificantes,
                                                      btnEliminarJustificantes})
        w->setVisible(false);
    btnObtenerDeclarante->setVisible(true);
    Bloquear(TX_CIFNIF, false);
    Bloquear(NU_RENDIMIENTO, false);
    if (esDeclarante(TX_CIFNIF->text())) volcarInformacionDeclarante();
    else BloquearDeclarante(false);
    lblNif->setText(QStringLiteral("NIF Socio"));
    lblNombre->setText(QStringLiteral("Nombre Socio"));
}

void frmDetalleCuadroB::BloquearDeclarante(bool bloquear) {
    Bloquear(TX_PROVEEDOR, bloquear);
    cboProvincia->setEnabled(!bloquear);
}

// Fills NIF, the name DECLARANTE and the stored province, then locks name and province. With no
// record, the province is looked up as 0.
void frmDetalleCuadroB::volcarInformacionDeclarante() {
    try {
        const QString nif = cuadroB_.NifDeclarante().trimmed();
        TX_CIFNIF->setText(nif);
        TX_PROVEEDOR->setText(kDeclarante);
        const std::optional<entVORND_DECL_EXIST_PROPIETARIOS> p = DaoVORND_DECL_EXIST_PROPIETARIOS().Leer(nif);
        const int32_t provincia = p ? p->fld_CD_PROVINCIA : 0;
        vinoCampos::SeleccionarDato(cboProvincia, provincia);
        BloquearDeclarante(true);
        // Without a stored province the user must still be able to choose one.
        if (provincia <= 0) cboProvincia->setEnabled(true);
    } catch (const ErrorPrograma& e) {
        throw ErrorPrograma(e.numero, QStringLiteral("volcarInformacionDeclarante"),
                            QStringLiteral("Error al validar registros. Procedimento: volcarInformacionDeclarante\n") +
                                e.descripcion);
    }
}

void frmDetalleCuadroB::TX_CIFNIF_LostFocus() {
    // Acts only in member mode; in receipt mode these fields are locked.
    if (!opSocioProveedor->isChecked()) return;
    if (esDeclarante(TX_CIFNIF->text())) {
        volcarInformacionDeclarante();
    } else {
        // A member's line of its own: the declarant's name is not theirs.
        if (TX_PROVEEDOR->isReadOnly() && TX_PROVEEDOR->text() == kDeclarante) TX_PROVEEDOR->clear();
        BloquearDeclarante(false);
    }
}

// Unreadable text counts as 0. For example, 10 + 0 + 5 hl at a yield of 5 gives 3,00, and a yield
// of 0 gives zero.
void frmDetalleCuadroB::ActualizaCampos() {
    NU_SUPERFICIE->setText(cifrasProduccion::Superficie(Cifra(NU_HLTINTO->text()), Cifra(NU_HLROSADO->text()),
                                                        Cifra(NU_HLBLANCO->text()), Cifra(NU_RENDIMIENTO->text())));
}

// --- Buttons ------------------------------------------------------------------------------------

void frmDetalleCuadroB::btnJustificantes_Click() {
    try {
        int32_t disponibles = 0;
        try {
            disponibles = DaoVORND_DECL_PROD_3A_DETALLE().ContarJustificantesDisponibles(campana_, excluidos_);
        } catch (const ErrorPrograma& e) {
            throw ErrorPrograma(e.numero, QStringLiteral("comprobarExistJustificantesDisponibles"),
                                QStringLiteral("Error al Comprobar justificantes disponibles. Procedimento: "
                                               "comprobarExistJustificantesDisponibles\n") +
                                    e.descripcion);
        }
        if (disponibles == 0) {
            MostrarMensaje(QStringLiteral("No hay justificantes disponibles para la campaña ") +
                           QString::number(campana_));
            return;
        }
        if (elegir_) elegir_(*this, campana_, excluidos_, this);
    } catch (const ErrorPrograma& e) {
        throw ErrorPrograma(e.numero, QStringLiteral("btnJustificantes_Click"),
                            QStringLiteral("Error al seleccionar justificantes. Procedimento: btnJustificantes_Click\n") +
                                e.descripcion);
    }
}

// Clears the receipt and supplier data and unlocks the product combos; with the yield now "0" the
// area recomputes to zero.
void frmDetalleCuadroB::btnEliminarJustificantes_Click() {
    limpiarDatosJustificante();
    cboDenomComuni->setEnabled(true);
    btnBuscarDenominaciones->setEnabled(true);
    cboTipoVinedo->setEnabled(true);
    ActualizaCampos();
}

// frmLookUp is shared, so all three target controls are set on every call. The code is read right
// after Mostrar returns, and the hidden field is cleared first so that a lookup with no choice
// leaves no code from before; only a code above 0 is selected.
void frmDetalleCuadroB::btnBuscarDenominaciones_Click() {
    frmLookUp& l = frmLookUp::Compartido();
    l.oControl1 = txtCodigoBusqueda_; // the code column: the choice is taken by key
    l.oControl2 = nullptr;
    l.oControl3 = nullptr;
    l.sTabla = QStringLiteral("Consulta Denominación Comunitaria");
    txtCodigoBusqueda_->clear();
    l.Mostrar();
    bool ok = false;
    const int32_t codigo = txtCodigoBusqueda_->text().trimmed().toInt(&ok);
    if (ok && codigo > 0) setDenominacionComunitaria(codigo);
}

// --- Aceptar ------------------------------------------------------------------------------------

bool frmDetalleCuadroB::Rechazar(QWidget* campo, const QString& mensaje) {
    MostrarMensaje(mensaje);
    campo->setFocus();
    return false;
}

// Checks run in order and the first failure focuses its field. The vineyard type passes when
// either the combo or idTipoProductoB_ holds one, so a stored type that is not among those offered
// still passes.
bool frmDetalleCuadroB::validarProducto() {
    if (cboDenomComuni->currentData().toInt() <= 0)
        return Rechazar(cboDenomComuni, QStringLiteral("El campo Denominación Comunitaria debe estar relleno. Debe "
                                                       "introducir Denominación Comunitaria."));
    if (cboTipoVinedo->currentData().toInt() <= 0 && idTipoProductoB_ <= 0)
        return Rechazar(cboTipoVinedo,
                        QStringLiteral("El campo Tipo de Viñedo debe estar relleno. Debe introducir Tipo de Viñedo."));
    const QString nif = TX_CIFNIF->text().trimmed();
    bool empresa = false;
    // The NIF is checked only when filled; empresa is an output that is not read here.
    if (!nif.isEmpty() && !ComprobarNIFCIF(nif, empresa))
        return Rechazar(TX_CIFNIF, QStringLiteral("El campo N.I.F./C.I.F. no cumple el algoritmo."));
    if (opSocioProveedor->isChecked()) {
        if (nif.isEmpty()) {
            // In member mode an empty NIF asks whether to copy the declarant's data; answering No
            // keeps the dialog open with focus on the NIF.
            const bool volcar =
                ui::interaction().question(
                    QStringLiteral(" El campo N.I.F./C.I.F. debe estar relleno. ¿Desea volcar la información del "
                                   "declarante?"),
                    QStringLiteral("Tesmora"), ui::Buttons::YesNo, ui::Icon::Question) == ui::Answer::Yes;
            if (!volcar) {
                TX_CIFNIF->setFocus();
                return false;
            }
            volcarInformacionDeclarante();
        }
        if (TX_PROVEEDOR->text().trimmed().isEmpty())
            return Rechazar(TX_PROVEEDOR,
                            QStringLiteral("El campo Proveedor debe estar relleno. Debe introducir Proveedor."));
        if (cboProvincia->currentData().toInt() <= 0)
            return Rechazar(cboProvincia,
                            QStringLiteral("El campo Provincia debe estar relleno. Debe introducir Provincia."));
    } else if (NU_REFERENCIA->text().trimmed().isEmpty() && !esDeclarante(nif)) {
        return Rechazar(btnJustificantes, QStringLiteral("El campo Nº Justificante debe estar relleno. Debe "
                                                         "introducir Nº Justificante."));
    }
    return true;
}

void frmDetalleCuadroB::Aceptar() {
    // The area is recomputed first, so the grid gets an area that matches the current volumes and
    // yield even when showEvent kept a stored one.
    ActualizaCampos();
    bool valido = false;
    try {
        valido = validarProducto();
    } catch (const ErrorPrograma& e) {
        throw ErrorPrograma(e.numero, QStringLiteral("validarProducto"),
                            QStringLiteral("Error al validar registros. Procedimento: validarProducto\n") + e.descripcion);
    }
    if (!valido) return;
    insertaEnGrid();
    accept();
}

void frmDetalleCuadroB::insertaEnGrid() {
    try {
        cRejillaEditable& r = Destino();
        // When editing, the existing cells are the starting point, so columns not written here
        // (Secuencial, the RowIds, Estado) survive. A new line gets its declaration and type and
        // an empty Estado, and GuardarDatosDetalleIIIA inserts it.
        QStringList fila = Editando() ? r.Fila(FilaEditada()) : QStringList();
        while (fila.size() < colB::Columnas) fila << QString();
        if (!Editando()) {
            fila[colB::Declaracion] = QString::number(idSecProduccion_);
            fila[colB::Tipo] = QString::number(idTipoProducto_);
        }
        const int32_t codigo = cboDenomComuni->currentData().toInt();
        fila[colB::Producto] = cboDenomComuni->currentText();
        fila[colB::CodProd] = codigo > 0 ? QString::number(codigo) : QString();
        fila[colB::Tinto] = DosDecimales(Cifra(NU_HLTINTO->text()));
        fila[colB::Rosado] = DosDecimales(Cifra(NU_HLROSADO->text()));
        fila[colB::Blanco] = DosDecimales(Cifra(NU_HLBLANCO->text()));
        fila[colB::Rendimiento] = NU_RENDIMIENTO->text().trimmed();
        fila[colB::Superficie] = NU_SUPERFICIE->text();
        // The combo's choice is used when above 0; otherwise the stored idTipoProductoB_ is used.
        const int32_t vinedo = cboTipoVinedo->currentData().toInt() > 0 ? cboTipoVinedo->currentData().toInt()
                                                                         : idTipoProductoB_;
        fila[colB::Vinedo] = vinedo > 0 ? QString::number(vinedo) : QString();
        fila[colB::Proveedor] = TX_PROVEEDOR->text().trimmed();
        fila[colB::Nif] = TX_CIFNIF->text().trimmed();
        // The empty entry or no selection leaves both province cells empty.
        const int32_t provincia = cboProvincia->currentIndex() >= 0 ? cboProvincia->currentData().toInt() : 0;
        fila[colB::Provincia] = provincia > 0 ? cboProvincia->currentText() : QString();
        fila[colB::CodProvincia] = provincia > 0 ? QString::number(provincia) : QString();
        fila[colB::Referencia] = NU_REFERENCIA->text().trimmed();
        // No receipt is written as an empty cell, which getJustificantesSesion skips.
        fila[colB::IdSecReferencia] = idSecReferencia_ > 0 ? QString::number(idSecReferencia_) : QString();
        Escribir(fila);
    } catch (const ErrorPrograma& e) {
        throw ErrorPrograma(e.numero, QStringLiteral("insertaEnGrid"),
                            QStringLiteral("Error al insertar registros detalle 3A. Procedimento: insertaEnGrid\n") +
                                e.descripcion);
    }
}
