/*
 * Maintains purchase-sale receipts in a list and detail form, and also serves as a chooser that
 * hands one receipt to a production-declaration line. Abrir opens it over every receipt. Elegir
 * opens it over the available receipts of a campaign, minus the excluded keys, with every tool and
 * both detail frames disabled; a double-click there passes the shown receipt to the given
 * cDestinoJustificante. The list loads on the first show, because callers set its kind, campaign
 * and exclusions between construction and exec. A new receipt needs its campaign accepted first,
 * which loads that campaign's vineyard types and unlocks the other fields. Saving and deleting
 * each run inside a transaction.
 */
#include "forms/wine/frmJustificantes.h"

#include "common/FuncionesFormularios.h"
#include "common/MostrarMensaje.h"
#include "data/cClaseDatosDAO.h"
#include "reports/vino/ImpresosVino.h"
#include "data/wine/DaoLOVA_PROVINCIAS.h"
#include "data/wine/DaoVORND_DECL_EXIST_PROPIETARIOS.h"
#include "data/wine/DaoVORNP_DECL_PROD_PRODUCTOS.h"
#include "data/wine/DaoVORNP_DENOMCOM_PROD.h"
#include "forms/lookup/frmLookUp.h"
#include "forms/wine/cDomicilioVino.h"
#include "forms/wine/frmBusquedaJustificantes.h"
#include "platform/db/Connection.h"
#include "platform/ui/FormattedLineEdit.h"
#include "platform/ui/ListGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Window title used in choosing mode.
const QString kTituloElegir = QStringLiteral("Justificantes de Compra - Venta Disponibles");
// The first campaign the year list offers.
constexpr int kPrimeraCampana = 2011;

// Null or empty values give an empty string; any other value is trimmed.
QString texto(const Valor& v) { return v.isNullOrEmpty() ? QString() : v.str().trimmed(); }

// The code of the chosen item; 0 for the empty entry or none.
int32_t codigo(const QComboBox* c) { return c->currentIndex() > 0 ? c->currentData().toInt() : 0; }

// Fills a code combo from a list: an empty entry, then each row's text with its code as item data.
void llenar(QComboBox* c, db::Recordset r, const QString& columnaTexto, const QString& columnaCodigo) {
    c->clear();
    // Index 0 is the empty entry with null data; codigo reads data only above index 0, so this
    // entry maps to 0.
    c->addItem(QString(), QVariant());
    // Each row's code is stored as int item data, which codigo reads back.
    for (; !r.isEOF(); r.MoveNext()) c->addItem(texto(r[columnaTexto]), r[columnaCodigo].toInt32());
    c->setCurrentIndex(0);
}

QLabel* etiqueta(const QString& t, QWidget* padre) { return new QLabel(t, padre); }

template <typename W> W* control(QWidget* padre, const char* nombre) {
    auto* w = new W(padre);
    w->setObjectName(QString::fromUtf8(nombre));
    return w;
}

} // namespace

frmJustificantes::frmJustificantes(QWidget* parent) : cFormularioVino(QStringLiteral("frmJustificantes"), parent) {
    setWindowTitle(QStringLiteral("Justificantes de Compra-Venta (Anexo IV)"));
    auto* detalle = new QWidget(this);
    auto* capa = new QVBoxLayout(detalle);

    frame1_ = control<QGroupBox>(detalle, "frame1");
    auto* g = new QGridLayout(frame1_);
    ID_SECREFERENCIA = control<QLineEdit>(frame1_, "ID_SECREFERENCIA");
    // Hidden holder of the shown receipt's key; GuardarDatos reads it when saving an existing
    // receipt.
    ID_SECREFERENCIA->setVisible(false);
    ID_SECREFERENCIA->setReadOnly(true);
    NU_REFERENCIA = control<QLineEdit>(frame1_, "NU_REFERENCIA");
    // Whole numbers that fit the column, so a reference can never be negative or overflow.
    vinoCampos::SoloDigitos(NU_REFERENCIA, 9);
    cboNU_CAMP = control<QComboBox>(frame1_, "cboNU_CAMP");
    // Editable so that a year outside the list can be typed; NoInsert keeps typed years out of the
    // list, and the length is capped at four digits.
    cboNU_CAMP->setEditable(true);
    cboNU_CAMP->setInsertPolicy(QComboBox::NoInsert);
    cboNU_CAMP->lineEdit()->setMaxLength(4);
    FH_FIRMA = control<QDateEdit>(frame1_, "FH_FIRMA");
    FH_FIRMA->setCalendarPopup(true);
    FH_FIRMA->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    TX_LUGAR = control<QLineEdit>(frame1_, "TX_LUGAR");
    TX_LUGAR->setMaxLength(50);
    TX_CIFNIF_PROVEEDOR = control<QLineEdit>(frame1_, "TX_CIFNIF_PROVEEDOR");
    // It mirrors the supplier chosen in the combo or the look-up.
    TX_CIFNIF_PROVEEDOR->setReadOnly(true);
    cboProveedor = control<QComboBox>(frame1_, "cboProveedor");
    btnBuscarProveedor = control<QPushButton>(frame1_, "btnBuscarProveedor");
    btnBuscarProveedor->setText(QStringLiteral("..."));
    btnBuscarProveedor->setMaximumWidth(30);
    cboNaturaleza = control<QComboBox>(frame1_, "cboNaturaleza");
    NU_CANTIDAD = control<ui::FormattedLineEdit>(frame1_, "NU_CANTIDAD");
    // Quantity: up to 10 whole digits and 2 decimals.
    NU_CANTIDAD->setDecimal(10, 2);
    NU_CANTIDAD->setCaption(QStringLiteral("Cantidad"));
    CD_PROVINCIA = control<QComboBox>(frame1_, "CD_PROVINCIA");
    cboTipoVinedo = control<QComboBox>(frame1_, "cboTipoVinedo");
    NU_RENDIMIENTO = control<ui::FormattedLineEdit>(frame1_, "NU_RENDIMIENTO");
    NU_RENDIMIENTO->setDecimal(7, 2);
    NU_RENDIMIENTO->setCaption(QStringLiteral("Rendimiento"));
    NU_DOCUMENTO = control<ui::FormattedLineEdit>(frame1_, "NU_DOCUMENTO");
    // Whole number of up to 9 digits.
    NU_DOCUMENTO->setDigits(9);
    NU_DOCUMENTO->setCaption(QStringLiteral("Nº del Documento"));

    // A label and its field on row `r`, from column `c`, `ancho` columns wide.
    const auto campo = [&](const char* texto, QWidget* w, int r, int c, int ancho) {
        g->addWidget(etiqueta(QString::fromUtf8(texto), frame1_), r, c);
        g->addWidget(w, r, c + 1, 1, ancho);
    };
    campo("Nº Referencia", NU_REFERENCIA, 0, 0, 1);
    campo("Campaña", cboNU_CAMP, 0, 2, 1);
    campo("Fecha Firma", FH_FIRMA, 1, 0, 1);
    campo("Lugar", TX_LUGAR, 1, 2, 2);
    campo("Proveedor", TX_CIFNIF_PROVEEDOR, 2, 0, 1);
    auto* proveedor = new QHBoxLayout;
    proveedor->addWidget(cboProveedor, 1);
    proveedor->addWidget(btnBuscarProveedor);
    // The supplier combo and its look-up button share row 2, columns 2 to 4, beside the read-only
    // NIF.
    g->addLayout(proveedor, 2, 2, 1, 3);
    campo("Naturaleza", cboNaturaleza, 3, 0, 4);
    campo("Cantidad", NU_CANTIDAD, 4, 0, 1);
    campo("Obtenido en", CD_PROVINCIA, 5, 0, 2);
    campo("Tipo de Viñedo", cboTipoVinedo, 6, 0, 4);
    campo("Rendimiento", NU_RENDIMIENTO, 7, 0, 1);
    campo("Nº del Documento", NU_DOCUMENTO, 7, 2, 1);
    g->setColumnStretch(4, 1);
    capa->addWidget(frame1_);

    fraComprador_ = control<QGroupBox>(detalle, "fraComprador");
    fraComprador_->setTitle(QStringLiteral("Datos de la Declaración de Producción asociada al justificante"));
    auto* c = new QGridLayout(fraComprador_);
    TX_CIFNIF_COMPRADOR = control<QLineEdit>(fraComprador_, "TX_CIFNIF_COMPRADOR");
    TX_COMPRADOR = control<QLineEdit>(fraComprador_, "TX_COMPRADOR");
    ID_SECPRODUCCION = control<QLineEdit>(fraComprador_, "ID_SECPRODUCCION");
    // They show the declaration that uses the receipt; nothing typed there would be stored.
    for (QLineEdit* l : {TX_CIFNIF_COMPRADOR, TX_COMPRADOR, ID_SECPRODUCCION}) {
        l->setReadOnly(true);
        l->setFocusPolicy(Qt::NoFocus);
        PintarFondo(l, kColorDeshabilitado);
    }
    c->addWidget(etiqueta(QStringLiteral("Comprador"), fraComprador_), 0, 0);
    c->addWidget(TX_CIFNIF_COMPRADOR, 0, 1);
    c->addWidget(TX_COMPRADOR, 0, 2);
    c->addWidget(etiqueta(QStringLiteral("Nº Declaración Asociada"), fraComprador_), 1, 0);
    c->addWidget(ID_SECPRODUCCION, 1, 1);
    c->setColumnStretch(2, 1);
    capa->addWidget(fraComprador_);
    capa->addStretch();

    // Mandatory fields get the mandatory colour; the NIF mirror is painted as disabled because it
    // is read-only.
    for (QWidget* w : std::initializer_list<QWidget*>{NU_REFERENCIA, cboNU_CAMP, TX_LUGAR, cboProveedor, cboNaturaleza,
                                                       NU_CANTIDAD, CD_PROVINCIA, cboTipoVinedo, NU_RENDIMIENTO})
        PintarFondo(w, kColorObligatorio);
    PintarFondo(TX_CIFNIF_PROVEEDOR, kColorDeshabilitado);

    // Hidden field in which the supplier look-up writes its result (oControl1 in
    // btnBuscarProveedor_Click).
    nifBuscado_ = new QLineEdit(this);
    nifBuscado_->setObjectName(QStringLiteral("nifBuscado"));
    nifBuscado_->setVisible(false);

    ConstruirMarco(QStringLiteral("&Justificantes"), QStringLiteral("&Detalle del Justificante"),
                   {
                       {.key = "id_secreferencia", .caption = "ID_SECREFERENCIA"},
                       {.key = "nu_referencia", .caption = "Nº Referencia", .width = 90},
                       {.key = "nu_camp", .caption = "Año", .width = 50},
                       {.key = "cifnif", .caption = "Cif/Nif Proveedor", .width = 100},
                       {.key = "Proveedor", .caption = "Proveedor", .width = 200},
                       {.key = "id_codprod", .caption = "Cód.Naturaleza"},
                       {.key = "naturaleza", .caption = "Naturaleza ", .width = 150},
                       {.key = "cantidad", .caption = "Cantidad (hl)", .width = 80, .alignment = Qt::AlignRight | Qt::AlignVCenter},
                       {.key = "cod_provincia", .caption = "Cod. Provincia"},
                       {.key = "Provincia", .caption = "Obtenido en"},
                       {.key = "id_tipo_producto", .caption = "Cod.Tipo Producto"},
                       {.key = "producto", .caption = "Tipo de Viñedo", .width = 120},
                       {.key = "nu_rendimiento", .caption = "Rendimiento", .width = 80,
                        .alignment = Qt::AlignRight | Qt::AlignVCenter},
                       {.key = "fh_firma", .caption = "Fecha Firma", .format = "dd/mm/yyyy", .width = 80},
                       {.key = "tx_lugar", .caption = "Lugar"},
                       {.key = "nu_documento", .caption = "Documento ", .width = 80},
                       {.key = "id_secproduccion_decl", .caption = "Nº Declaración Prod.", .width = 120},
                       {.key = "cifnifComprador", .caption = "Cif/Nif Comprador"},
                   },
                   QStringLiteral("id_secreferencia"), detalle);
    // Hides columns by position: key, nature code, province code and name, product-type code,
    // place and buyer NIF. Adding or moving a column in the list above shifts these indexes.
    for (int oculta : {0, 5, 8, 9, 10, 14, 17}) ListaEntradas()->setColumnHidden(oculta, true);
    // The user cannot reorder the columns.
    ListaEntradas()->header()->setSectionsMovable(false);

    // The printing tool sits on the button bar only, and follows the list tools.
    barra_->addSeparator();
    AgregarHerramienta({QStringLiteral("ID_Imprimir"), QStringLiteral("Imprimir"), {}, {}});
    // Choosing mode keeps every tool off, whatever the frame enables.
    for (QAction* a : findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
        connect(a, &QAction::changed, this, [this, a] {
            if (elegir_ && a->isEnabled()) a->setEnabled(false);
        });

    // A year of the list is taken by activated; a typed year the list does not hold by Enter, once.
    connect(cboNU_CAMP, &QComboBox::activated, this, [this] {
        // A typed year that is not in the list is left to the Enter handler below, so the same
        // text is never handled by both.
        if (cboNU_CAMP->findText(cboNU_CAMP->currentText()) < 0) return;
        Proteger(QStringLiteral("cboNU_CAMP_Click"), [&] { cboNU_CAMP_Click(); });
    });
    vinoCampos::EnterSoloEnCombo(cboNU_CAMP);
    connect(cboNU_CAMP->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        // Only text that is not in the list is handled here; listed years go through activated.
        if (cboNU_CAMP->findText(cboNU_CAMP->currentText()) < 0)
            Proteger(QStringLiteral("cboNU_CAMP_Click"), [&] { cboNU_CAMP_Click(); });
    });
    connect(cboProveedor, &QComboBox::activated, this,
            [this] { Proteger(QStringLiteral("cboProveedor_Click"), [&] { cboProveedor_Click(); }); });
    connect(btnBuscarProveedor, &QPushButton::clicked, this,
            [this] { Proteger(QStringLiteral("btnBuscarProveedor_Click"), [&] { btnBuscarProveedor_Click(); }); });
    connect(ListaEntradas(), &QAbstractItemView::doubleClicked, this,
            [this] { Proteger(QStringLiteral("GridEX1_DblClick"), [&] { GridEX1_DblClick(); }); });

    // Created last; nothing reads from it until the first show loads the form.
    oDataJustificantes = std::make_unique<DaoVORND_DECL_PROD_3B>();
}

frmJustificantes::~frmJustificantes() = default;

void frmJustificantes::Abrir(QWidget* parent) {
    // Without an open database the form is not created.
    if (!ComprobarBaseDatosAbierta()) return;
    frmJustificantes f(parent);
    // Maintenance mode: every receipt, campaign 0, no exclusions, tools enabled.
    f.setTipoJustificanteMostrar(Todos);
    f.VisualizarDiponibles(false);
    f.setCampana(0);
    f.setFiltroJustificante({});
    f.exec();
}

void frmJustificantes::Elegir(cDestinoJustificante& destino, int32_t campana, const std::vector<int32_t>& excluidos,
                              QWidget* padre) {
    // Modal; destino must stay alive until exec returns, because the double-click handler writes
    // to it.
    frmJustificantes f(padre);
    f.setCampana(campana);
    f.setTipoJustificanteMostrar(Disponibles);
    f.VisualizarDiponibles(true);
    f.setFiltroJustificante(excluidos);
    f.setDestino(&destino);
    f.exec();
}

// Maintenance mode leaves tools and frames as the frame set them. Choosing mode disables every
// direct action and both frames, so the detail can only be read.
void frmJustificantes::VisualizarDiponibles(bool elegir) {
    elegir_ = elegir;
    if (!elegir) return;
    setWindowTitle(kTituloElegir);
    for (QAction* a : findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) a->setEnabled(false);
    frame1_->setEnabled(false);
    fraComprador_->setEnabled(false);
}

void frmJustificantes::showEvent(QShowEvent* e) {
    // The callers set the list's kind, campaign and exclusions between creating and showing.
    if (!cargado_) {
        // The flag is set before loading, so showing the form again does not reload it.
        cargado_ = true;
        CargarFormulario();
    }
    cFormularioVino::showEvent(e);
}

// --- Lists --------------------------------------------------------------------------------------

db::Recordset frmJustificantes::LeerLista() {
    // r keeps its default value unless the read inside Envolver completes.
    db::Recordset r;
    Envolver(QStringLiteral("Error en la carga de justificantes. Procedimento: "),
             QStringLiteral("cargaJgrJustificante"), [&] {
                 // Filters by the campaign, the kind (all or available), and the excluded receipt
                 // keys.
                 r = oDataJustificantes->LeerListaPrincipal(nFiltroNuCamp, true, TipoJustificanteMostrado,
                                                            DaoVORND_DECL_PROD_3B::FiltroExcluidos(excluidos_),
                                                            QString());
             });
    return r;
}

void frmJustificantes::cargaJgrJustificante() {
    if (!cargado_) return; // the list loads when the form shows
    CargarLista();
    // With rows, the detail frames are shown with the current receipt; with none, SinEntrada runs.
    if (filasLista() > 0) {
        MostrarDetalle(true);
        MostrarActual();
    } else {
        SinEntrada();
    }
}

void frmJustificantes::CargarCombos() {
    Envolver(QStringLiteral("Error en la carga de Proveedores. Procedimento: "), QStringLiteral("cargaDatosProveedores"),
             [&] {
                 cboProveedor->clear();
                 // The empty entry carries an empty NIF; suppliers keep their NIF text as data,
                 // whereas llenar stores integer codes.
                 cboProveedor->addItem(QString(), QString());
                 for (db::Recordset r = DaoVORND_DECL_EXIST_PROPIETARIOS().LeerListaBusquedaProveedores(); !r.isEOF();
                      r.MoveNext())
                     cboProveedor->addItem(texto(r["Propietario"]), texto(r["CIFNIF"]));
                 cboProveedor->setCurrentIndex(0);
             });
    Envolver(QStringLiteral("Error en la carga de Naturaleza. Procedimento: "), QStringLiteral("cargaDatosNaturaleza"),
             [&] {
                 llenar(cboNaturaleza, DaoVORNP_DENOMCOM_PROD().LeerLista(), QStringLiteral("TX_DESCRIPCION"),
                        QStringLiteral("ID_CODPROD"));
             });
    Envolver(QStringLiteral("Error en la carga de provincias. Procedimento: "), QStringLiteral("cargaDatosProvincia"),
             [&] {
                 llenar(CD_PROVINCIA, DaoLOVA_PROVINCIAS().LeerLista(0), QStringLiteral("D_PROVINCIA"),
                        QStringLiteral("C_PROVINCIA"));
             });
    // The years are rebuilt with the other combos.
    cargarEjercicios();
}

void frmJustificantes::cargarEjercicios() {
    Envolver(QStringLiteral("Error en la carga años de campaña. Procedimento: "), QStringLiteral("cargarEjercicios"),
             [&] {
                 cboNU_CAMP->clear();
                 for (int anio = QDate::currentDate().year(); anio >= kPrimeraCampana; --anio)
                     cboNU_CAMP->addItem(QString::number(anio));
                 // No year is current and the edit text is blank, so nothing counts as chosen
                 // until the user picks or types a year.
                 cboNU_CAMP->setCurrentIndex(-1);
                 cboNU_CAMP->setEditText(QString());
             });
}

// The vineyard types belong to a campaign, so this list is reloaded whenever the campaign changes.
void frmJustificantes::cargaDatosTipoVinedo(int32_t campana) {
    Envolver(QStringLiteral("Error en la carga de Tipo de Viñedo. Procedimento: "), QStringLiteral("cargaDatosTipoVinedo"),
             [&] {
                 llenar(cboTipoVinedo, DaoVORNP_DECL_PROD_PRODUCTOS().LeerListaProductos3b(campana),
                        QStringLiteral("TX_DESCRIPCION"), QStringLiteral("ID_TIPO_PRODUCTO"));
             });
}

QString frmJustificantes::NombreProveedor(const QString& nif) const {
    const int i = nif.isEmpty() ? -1 : cboProveedor->findData(nif);
    // Index 0 is the empty entry, so only a real supplier yields a name; an unknown or empty NIF
    // gives an empty string.
    return i > 0 ? cboProveedor->itemText(i) : QString();
}

// --- One receipt --------------------------------------------------------------------------------

void frmJustificantes::BloquearDetalle(bool bloquear) {
    // Reference and campaign are not in this list; callers lock and unlock them separately.
    for (QWidget* w : std::initializer_list<QWidget*>{FH_FIRMA, TX_LUGAR, cboProveedor, btnBuscarProveedor, cboNaturaleza,
                                                       NU_CANTIDAD, CD_PROVINCIA, cboTipoVinedo, NU_RENDIMIENTO,
                                                       NU_DOCUMENTO})
        w->setEnabled(!bloquear);
}

void frmJustificantes::ActualizaCampos(const Valor& clave) {
    const int32_t id = clave.isNullOrEmpty() ? 0 : clave.toInt32();
    // A missing or non-positive key loads nothing and also skips the locking done at the end.
    if (id <= 0) return;
    Envolver(QStringLiteral("Error en la Actualización de datos. Procedimento: "), QStringLiteral("ActualizaCampos"), [&] {
        const std::optional<entVORND_DECL_PROD_3B> e = oDataJustificantes->Leer(id);
        if (!e) EntradaInexistente();
        ID_SECREFERENCIA->setText(QString::number(e->fld_ID_SECREFERENCIA));
        NU_REFERENCIA->setText(QString::number(e->fld_NU_REFERENCIA));
        TX_LUGAR->setText(e->fld_TX_LUGAR);
        // If the saved year is not in the list, it is put into the edit text with index -1, so it
        // still shows and is saved unchanged.
        cargarEjercicios();
        const int anio = cboNU_CAMP->findText(QString::number(e->fld_NU_CAMP));
        cboNU_CAMP->setCurrentIndex(anio);
        if (anio < 0) cboNU_CAMP->setEditText(QString::number(e->fld_NU_CAMP));
        // The quantity is text as older versions stored it ("1.500", "12,345"): shown and kept as is.
        MostrarGuardado(NU_CANTIDAD, e->fld_NU_CANTIDAD);
        NU_RENDIMIENTO->setText(Valor(e->fld_NU_RENDIMIENTO).str());
        // A document number of 0 or less is shown empty.
        NU_DOCUMENTO->setText(e->fld_NU_DOCUMENTO > 0 ? QString::number(e->fld_NU_DOCUMENTO) : QString());
        // The stored date, so that saving an edit keeps it.
        FH_FIRMA->setDate(e->fld_FH_FIRMA.date());
        vinoCampos::SeleccionarDato(cboProveedor, e->fld_TX_CIFNIF.trimmed());
        TX_CIFNIF_PROVEEDOR->setText(e->fld_TX_CIFNIF.trimmed());
        vinoCampos::SeleccionarDato(cboNaturaleza, e->fld_ID_CODPROD);
        vinoCampos::SeleccionarDato(CD_PROVINCIA, e->fld_CD_PROVINCIA);
        // The saved campaign's types are loaded before the type is selected; otherwise the combo
        // could hold another campaign's list.
        cargaDatosTipoVinedo(e->fld_NU_CAMP);
        vinoCampos::SeleccionarDato(cboTipoVinedo, e->fld_ID_TIPO_PRODUCTO);

        // The declaration of the list row on screen; any other row of this receipt asks the lines.
        QString declaracion, comprador;
        ui::ListGrid* lista = ListaEntradas();
        const int fila = lista->currentRow();
        // When the list's current row is this receipt, its columns already hold the link, which
        // saves a query.
        if (fila >= 0 && lista->value(fila, QStringLiteral("id_secreferencia")).toInt32() == id) {
            declaracion = texto(lista->value(fila, QStringLiteral("id_secproduccion_decl")));
            comprador = texto(lista->value(fila, QStringLiteral("cifnifComprador")));
        } else if (const auto v = oDataJustificantes->LeerVinculo(id)) {
            declaracion = QString::number(v->ID_SECPRODUCCION);
            comprador = v->TX_CIFNIF_COMPRADOR;
        }
        ID_SECPRODUCCION->setText(declaracion);
        TX_CIFNIF_COMPRADOR->setText(comprador);
        // Cleared first, so a buyer whose record is not found shows no name rather than the
        // previous receipt's.
        TX_COMPRADOR->clear();
        if (!comprador.isEmpty())
            if (const auto p = DaoVORND_DECL_EXIST_PROPIETARIOS().Leer(comprador)) TX_COMPRADOR->setText(p->fld_TX_NOMBRE_RS);
    });
    // An existing receipt keeps its reference and campaign fixed; every other field opens, and the
    // form is marked not new and unmodified.
    NU_REFERENCIA->setReadOnly(true);
    PintarFondo(NU_REFERENCIA, kColorDeshabilitado);
    cboNU_CAMP->setEnabled(false);
    BloquearDetalle(false);
    setNuevo(false);
    LimpiarModificado();
}

void frmJustificantes::LimpiarDetalle() {
    // The key is taken when the receipt is saved, so two copies of the program never share one.
    for (QLineEdit* l : std::initializer_list<QLineEdit*>{ID_SECREFERENCIA, ID_SECPRODUCCION, NU_REFERENCIA, TX_LUGAR,
                                                       TX_CIFNIF_COMPRADOR, TX_COMPRADOR, NU_DOCUMENTO,
                                                       TX_CIFNIF_PROVEEDOR})
        l->clear();
    cargarEjercicios();
    cboNU_CAMP->setEnabled(true);
    // Each combo goes to its empty first entry, or to no entry if it was never filled.
    for (QComboBox* c : {cboProveedor, cboNaturaleza, CD_PROVINCIA}) c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    // Stays empty until a campaign is accepted in cboNU_CAMP_Click.
    cboTipoVinedo->clear();
    MostrarGuardado(NU_CANTIDAD, QStringLiteral("0,0"));
    NU_RENDIMIENTO->setText(QStringLiteral("0,0"));
    FH_FIRMA->setDate(QDate::currentDate());
    NU_REFERENCIA->setReadOnly(false);
    PintarFondo(NU_REFERENCIA, kColorObligatorio);
    // The campaign comes first: the other fields open once it is accepted.
    BloquearDetalle(true);
}

void frmJustificantes::MostrarDetalle(bool visible) {
    frame1_->setVisible(visible);
    fraComprador_->setVisible(visible);
}

// Asks for confirmation, parses the year, loads that campaign's types and requires at least one
// besides the empty entry; only then is the campaign locked and the detail unlocked.
void frmJustificantes::cboNU_CAMP_Click() {
    const QString anio = cboNU_CAMP->currentText().trimmed();
    // Nothing to accept: locking an empty campaign would leave the receipt without one for good.
    if (!cboNU_CAMP->isEnabled() || anio.isEmpty()) return;
    if (!Preguntar(QStringLiteral(" Se va a proceder a cargar los Tipos de Viñedos correspondientes a la campaña ") + anio +
                   QStringLiteral(" ¿Desea continuar?"))) {
        // Declining returns the focus to the year and changes nothing.
        cboNU_CAMP->setFocus();
        return;
    }
    bool numero = false;
    const int32_t campana = anio.toInt(&numero);
    if (!numero) {
        MostrarMensaje(QStringLiteral("El valor intrucido no es válido. Debe introducir año de campaña."));
        return;
    }
    Envolver(QStringLiteral("Error al cargar productos de campaña. Procedimento: "),
             QStringLiteral("cargaProductosAsocCampana"), [&] { cargaDatosTipoVinedo(campana); });
    // A count of 1 means only the empty entry, so the campaign has no types; the campaign stays
    // editable so another year can be tried.
    if (cboTipoVinedo->count() <= 1) {
        MostrarMensaje(QStringLiteral("No hay Tipos de Viñedos correspondientes a la campaña ") + anio +
                       QStringLiteral(". Introduzca otro año de campaña."));
        return;
    }
    cboNU_CAMP->setEnabled(false);
    BloquearDetalle(false);
}

void frmJustificantes::cboProveedor_Click() {
    Envolver(QStringLiteral("Error en la carga Proveedores. Procedimento: "), QStringLiteral("cboProveedor_Click"), [&] {
        // Choosing the empty entry clears the NIF.
        TX_CIFNIF_PROVEEDOR->setText(cboProveedor->currentIndex() > 0 ? cboProveedor->currentData().toString()
                                                                       : QString());
        MarcarModificado();
    });
}

void frmJustificantes::btnBuscarProveedor_Click() {
    // The look-up hands back the supplier's NIF (its second column): two suppliers may share a name.
    frmLookUp& l = frmLookUp::Compartido();
    l.oControl1 = nifBuscado_;
    // Only the first output control is used; the others are cleared so that the shared look-up
    // writes nothing into controls set by an earlier user.
    l.oControl2 = l.oControl3 = l.oControl4 = l.oControl5 = l.oControl6 = l.oControl7 = nullptr;
    l.sTabla = QStringLiteral("Consulta Proveedores");
    // Cleared first, so a leftover NIF is never taken as this look-up's answer.
    nifBuscado_->clear();
    if (l.Mostrar() != QDialog::Accepted) return;
    const QString nif = nifBuscado_->text().trimmed();
    const int i = nif.isEmpty() ? -1 : cboProveedor->findData(nif);
    // An empty NIF, or one not among the combo's suppliers, leaves the current choice as it is.
    if (i <= 0) return;
    cboProveedor->setCurrentIndex(i);
    TX_CIFNIF_PROVEEDOR->setText(nif);
    MarcarModificado();
}

bool frmJustificantes::GuardarDatos() {
    const QString referencia = NU_REFERENCIA->text().trimmed();
    if (referencia.isEmpty()) {
        MostrarMensaje(QStringLiteral("El campo NºReferencia debe estar relleno. Debe introducir NºReferencia. \r\n"));
        return false;
    }
    // Only digits can be typed; a reference of 0 is refused by the table's own checks.
    bool numero = false;
    const int32_t nReferencia = referencia.toInt(&numero);
    // A reference of 0 passes this check.
    if (!numero || nReferencia < 0) {
        MostrarMensaje(QStringLiteral("El campo NºReferencia debe ser un número mayor que cero. Debe introducir "
                                      "NºReferencia. \r\n"));
        return false;
    }
    if (!ComprobarCamposFormateados()) return false;
    const QString anio = cboNU_CAMP->currentText().trimmed();
    // An empty year gives campaign 0; text that is not a number is refused.
    const int32_t campana = anio.isEmpty() ? 0 : anio.toInt(&numero);
    if (!anio.isEmpty() && !numero) {
        MostrarMensaje(QStringLiteral("El valor intrucido no es válido. Debe introducir año de campaña."));
        return false;
    }

    entVORND_DECL_PROD_3B e;
    // Midnight UTC, so the stored value carries only the chosen day.
    e.fld_FH_FIRMA = QDateTime(FH_FIRMA->date(), QTime(0, 0), Qt::UTC);
    // A new receipt starts with key 0; Grabar replaces it with the next sequence value.
    e.fld_ID_SECREFERENCIA = Nuevo() ? 0 : vinoCampos::Numero(ID_SECREFERENCIA);
    e.fld_NU_REFERENCIA = nReferencia;
    e.fld_TX_LUGAR = TX_LUGAR->text();
    e.fld_NU_CANTIDAD = CantidadGuardable();
    const std::optional<Valor> rendimiento = NU_RENDIMIENTO->storedValue();
    // An empty or missing stored value saves 0.
    e.fld_NU_RENDIMIENTO = rendimiento && !rendimiento->isNullOrEmpty() ? rendimiento->toDouble() : 0;
    e.fld_NU_DOCUMENTO = vinoCampos::Numero(NU_DOCUMENTO);
    e.fld_NU_CAMP = campana;
    e.fld_CD_PROVINCIA = codigo(CD_PROVINCIA);
    e.fld_TX_CIFNIF = TX_CIFNIF_PROVEEDOR->text().trimmed();
    e.fld_ID_TIPO_PRODUCTO = codigo(cboTipoVinedo);
    e.fld_ID_CODPROD = codigo(cboNaturaleza);

    // Grabar reports a refusal as message text; in that case the form keeps its state and returns
    // false.
    if (!GrabarEnTransaccion(QStringLiteral("Error al grabar datos de justificantes. Procedimento: "),
                             QStringLiteral("guardarDatosjustificantes"), [&] { return Grabar(e); }))
        return false;
    // Shows the key Grabar assigned and hands it to the frame as the saved entry's key.
    ID_SECREFERENCIA->setText(QString::number(e.fld_ID_SECREFERENCIA));
    NU_REFERENCIA->setReadOnly(true);
    setNuevo(false);
    setClaveGuardada(Valor::largo(e.fld_ID_SECREFERENCIA));
    return true;
}

QString frmJustificantes::CantidadGuardable() const {
    // An untouched field saves its stored text unchanged. A typed value drops trailing separators,
    // so "1500," is saved as "1500" and "12.5." as "12.5".
    if (SinTocar(NU_CANTIDAD)) return NU_CANTIDAD->text();
    // A typed number keeps its text, but never a separator with nothing after it.
    QString t = NU_CANTIDAD->ungroupedText();
    while (t.endsWith(QLatin1Char(',')) || t.endsWith(QLatin1Char('.'))) t.chop(1);
    return t;
}

QString frmJustificantes::Grabar(entVORND_DECL_PROD_3B& e) {
    // Edited receipts keep their key and skip the uniqueness check; their reference cannot change
    // because the field is read-only.
    const bool nuevo = Nuevo();
    if (nuevo) {
        // References are unique across every campaign.
        if (oDataJustificantes->LeerNReferencia(e.fld_NU_REFERENCIA))
            return QStringLiteral("El Nº Referencia introducido pertenece a otro justificante.\r\n");
        // Both the uniqueness read and the key assignment run inside the transaction opened by
        // GrabarEnTransaccion.
        e.fld_ID_SECREFERENCIA = oDataJustificantes->GetSiguienteIdSecReferencia();
    }
    return ValidarYAlmacenar(*oDataJustificantes, e, QStringLiteral("justificante"), QStringLiteral("del justificante"));
}

// --- Commands -----------------------------------------------------------------------------------

void frmJustificantes::ID_Borrar() {
    if (filasLista() == 0) {
        MostrarMensaje(QStringLiteral("No existen entradas para borrar"));
        return;
    }
    // The receipt on screen is the one checked and deleted, never the list's current row.
    const int32_t id = ClaveEntrada().isNullOrEmpty() ? 0 : ClaveEntrada().toInt32();
    // Without a valid key nothing is asked or deleted.
    if (id <= 0) return;
    const QString referencia = texto(ValorDeEntrada(QStringLiteral("nu_referencia")));
    Envolver(QStringLiteral("Error al borrar registro. Procedimento: "), QStringLiteral("borrarJustificante"), [&] {
        if (!ConfirmarBorrado()) return;
        QString fallo;
        {
            // Checked and deleted together, so no line can name it in between.
            cClaseDatosDAO::Transaccion t(*gDatos);
            // If a declaration uses the receipt, the transaction ends without commit and the
            // message is built. It is shown only after the transaction has closed, so no
            // transaction stays open while the user reads it.
            if (const auto v = oDataJustificantes->LeerVinculo(id)) {
                fallo = QStringLiteral("La Justificante con Nº Referencia ") + referencia +
                        QStringLiteral(" no se puede eliminar. Está vinculado a la Declaración de Producción ") +
                        QString::number(v->ID_SECPRODUCCION) + QStringLiteral(" del Productor ") +
                        v->TX_CIFNIF_COMPRADOR + QStringLiteral(".");
            } else {
                oDataJustificantes->Borrar(id);
                t.commit();
            }
        }
        if (!fallo.isEmpty()) MostrarMensaje(fallo);
    });
}

void frmJustificantes::ID_Imprimir() {
    const Valor clave = ClaveEntrada();
    // Printing needs a receipt on screen, and below also a linked declaration.
    if (filasLista() == 0 || clave.isNullOrEmpty()) {
        MostrarMensaje(QStringLiteral("Debe seleccionar algún justificante para imprimir"));
        return;
    }
    const int32_t id = clave.toInt32();
    ProtegerImpresion([&] {
        if (!oDataJustificantes->LeerVinculo(id)) {
            MostrarMensaje(QStringLiteral("Este justificante no tiene declaración asociada."));
            return;
        }
        MostrarJustificante(id, this);
    });
}

void frmJustificantes::ID_Buscar() {
    // Kept for the form's lifetime so its search history survives between searches.
    if (!busqueda_) busqueda_ = new frmBusquedaJustificantes(*this, this);
    busqueda_->exec();
}

void frmJustificantes::GridEX1_DblClick() {
    // Only acts in choosing mode, with a destination and a current row that has a key.
    if (!elegir_ || !destino_ || filasLista() == 0 || ClaveActual().isNullOrEmpty()) return;
    // The detail shows the chosen row's receipt; what it shows is what the line receives.
    MostrarActual();
    const int32_t id = ClaveActual().toInt32();
    // An empty reference gives 0.
    const int32_t referencia = NU_REFERENCIA->text().toInt();
    const QString nif = TX_CIFNIF_PROVEEDOR->text().trimmed();
    const int32_t provincia = codigo(CD_PROVINCIA);
    // The province name is passed only when a province is chosen.
    const QString nombreProvincia = provincia > 0 ? CD_PROVINCIA->currentText() : QString();
    const std::optional<Valor> r = NU_RENDIMIENTO->storedValue();
    const double rendimiento = r && !r->isNullOrEmpty() ? r->toDouble() : 0;

    cDestinoJustificante& d = *destino_;
    d.limpiarDatosJustificante();
    // If the supplier is the declarant, the line gets no receipt key and no designation, and the
    // name "DECLARANTE".
    if (d.esDeclarante(nif)) {
        // The declarant's own grapes: the line takes the supply, not the receipt.
        d.setPropietarios(nif, QStringLiteral("DECLARANTE"));
        d.setProvincia(provincia, nombreProvincia);
        d.setRendimiento(rendimiento);
    } else {
        d.setJustificante(id, referencia);
        d.setProvincia(provincia, nombreProvincia);
        d.setRendimiento(rendimiento);
        if (codigo(cboNaturaleza) > 0) d.setDenominacionComunitaria(codigo(cboNaturaleza));
        d.setPropietarios(nif, NombreProveedor(nif));
    }
    // Called after all setters so the line is refreshed once with the full set of values; accept
    // then closes the chooser.
    d.actualizarDatosCuadroB();
    accept();
}
