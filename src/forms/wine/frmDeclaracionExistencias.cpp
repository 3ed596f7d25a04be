/*
 * Edits stock declarations: a header (number, campaign, winery, owner, signature date and place)
 * and a products grid on its own tab, saved together. The combos are filled on load; the winery
 * combo is driven by the hidden key ID_NIDPB, with a map from key to register number for display.
 * A new entry gets an offered number and keeps the winery, owner, date, place and grid disabled
 * until a campaign is chosen and its products are loaded. Saving writes the header, then the
 * lines, in one transaction and only then puts the new line keys into the grid. The form is also
 * the ListaVinoDeclaraciones that its search dialog filters through bFiltrar, nFiltroNuCamp and
 * cargaJgrDeclaraciones.
 */
#include "forms/wine/frmDeclaracionExistencias.h"

#include "common/Funciones.h"
#include "common/FuncionesFormularios.h"
#include "common/MostrarMensaje.h"
#include "data/cClaseDatosDAO.h"
#include "reports/vino/ImpresosVino.h"
#include "data/wine/DaoVORND_DECL_EXIST_BODEGAS.h"
#include "data/wine/DaoVORND_DECL_EXIST_PROPIETARIOS.h"
#include "forms/lookup/frmLookUp.h"
#include "forms/register/cRejillaEditable.h"
#include "forms/wine/cDomicilioVino.h"
#include "forms/wine/frmBusquedaDeclaraciones.h"
#include "platform/db/Connection.h"
#include "platform/ui/ListGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

constexpr int kPrimerEjercicio = 2011;
constexpr int kDigitosNumero = 9; // any 9-digit number fits the 32-bit key

QString texto(const Valor& v) { return v.isNullOrEmpty() ? QString() : v.str().trimmed(); }

// Pads the province to 2 digits and the number to 5 through RellenarCeros; null values become
// empty text before padding.
QString matricula(const Valor& provincia, const Valor& numero) {
    return RellenarCeros(texto(provincia), 2) + QLatin1Char('/') + RellenarCeros(texto(numero), 5);
}

// A typed whole number greater than 0 that fits the key; 0 otherwise. No query runs before it.
int32_t NumeroPositivo(const QString& tecleado) {
    // " 17 " gives 17; "0", "-5", "abc" and 2147483648 give 0.
    bool ok = false;
    const qlonglong n = tecleado.trimmed().toLongLong(&ok);
    return ok && n > 0 && n <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(n) : 0;
}

} // namespace

frmDeclaracionExistencias::frmDeclaracionExistencias(QWidget* parent)
    : cFormularioVino(QStringLiteral("frmDeclaracionExistencias"), parent) {
    setWindowTitle(QStringLiteral("Declaración de Existencias"));
    // CustomizeWindowHint shows only the hints listed, so the title bar has a title and a close
    // button and nothing else.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    oDataDeclaracion = std::make_unique<DaoVORND_DECL_EXISTENCIAS>();
    oDataProductos = std::make_unique<DaoVORNR_DECL_EXIST_PRODUCTOS>();

    QWidget* cabecera = CrearCabecera();
    // Divides by 15 and rounds to nearest: 1200 gives 80, 1395 gives 93, 3495 gives 233, 1770
    // gives 118, 3000 gives 200.
    const auto ancho = [](int twips) { return (twips + 7) / 15; };
    ConstruirMarco(QStringLiteral("&Declaraciones"), QStringLiteral("Da&tos de la Declaración"),
                   {
                       {.key = "id_secexistencias", .caption = "Nº Declaración", .width = ancho(1200)},
                       {.key = "matricula", .caption = "Matricula (K.E.V.)", .width = ancho(1395),
                        .alignment = Qt::AlignCenter},
                       {.key = "bodega", .caption = "Bodega", .width = ancho(3495)},
                       {.key = "cifnif", .caption = "C.I.F./N.I.F. Propietario", .width = ancho(1770)},
                       {.key = "propietario", .caption = "Propietario", .width = ancho(3495)},
                       {.key = "nu_camp", .caption = "Campaña"},
                       {.key = "fecha", .caption = "Fecha Firma"},
                       {.key = "lugar", .caption = "Lugar de la firma", .width = ancho(3000)},
                   },
                   QStringLiteral("id_secexistencias"), cabecera);
    // The products tab is added after ConstruirMarco, next to the tabs that call creates.
    Pestanas()->addTab(CrearProductos(), QStringLiteral("&Productos"));
    CrearImprimir();
    // Resizable: the products grid grows with the window.
    resize(900, 560);

    // Runs last, once the header, the products tab and the print tool exist.
    CargarFormulario();
}

frmDeclaracionExistencias::~frmDeclaracionExistencias() = default;

void frmDeclaracionExistencias::Abrir(QWidget* parent) {
    if (!ComprobarBaseDatosAbierta()) return;
    frmDeclaracionExistencias f(parent);
    f.exec();
}

// --- Building -----------------------------------------------------------------------------------

QWidget* frmDeclaracionExistencias::CrearCabecera() {
    auto* pagina = new QWidget(this);
    auto* capa = new QVBoxLayout(pagina);
    fraDeclaracion_ = new QGroupBox(pagina);
    fraDeclaracion_->setObjectName(QStringLiteral("fraDeclaracion"));
    auto* r = new QGridLayout(fraDeclaracion_);

    ID_SECEXISTENCIAS = new QLineEdit(fraDeclaracion_);
    ID_SECEXISTENCIAS->setObjectName(QStringLiteral("ID_SECEXISTENCIAS"));
    // At most kDigitosNumero digits, so every number typed fits NumeroPositivo's range.
    vinoCampos::SoloDigitos(ID_SECEXISTENCIAS, kDigitosNumero);
    ID_SECEXISTENCIAS->setMaximumWidth(100);
    cboNU_CAMP = new QComboBox(fraDeclaracion_);
    cboNU_CAMP->setObjectName(QStringLiteral("cboNU_CAMP"));
    // The year can be typed as well as picked; NoInsert keeps typed years out of the list, and the
    // validator allows 0 to 4 digits.
    cboNU_CAMP->setEditable(true);
    cboNU_CAMP->setInsertPolicy(QComboBox::NoInsert);
    cboNU_CAMP->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), cboNU_CAMP));
    cboNU_CAMP->setMaximumWidth(100);
    r->addWidget(new QLabel(QStringLiteral("Nº Declaración"), fraDeclaracion_), 0, 0);
    r->addWidget(ID_SECEXISTENCIAS, 0, 1);
    r->addWidget(new QLabel(QStringLiteral("Campaña"), fraDeclaracion_), 1, 0);
    r->addWidget(cboNU_CAMP, 1, 1);

    // A stored row chosen by key: its read-only code text, its combo and its look-up button.
    const auto elegido = [this, r](int fila, const QString& etiqueta, QLineEdit*& codigo, const char* nombreCodigo,
                                   QComboBox*& combo, const char* nombreCombo, QPushButton*& boton,
                                   const char* nombreBoton, const QString& ayuda) {
        codigo = new QLineEdit(fraDeclaracion_);
        codigo->setObjectName(QString::fromUtf8(nombreCodigo));
        codigo->setReadOnly(true);
        // The code fields take no focus and cannot be typed into: they change only with their
        // combo or look-up.
        codigo->setFocusPolicy(Qt::NoFocus);
        codigo->setMaximumWidth(100);
        combo = new QComboBox(fraDeclaracion_);
        combo->setObjectName(QString::fromUtf8(nombreCombo));
        // One entry per winery or owner of the office: sized by a fixed length, not by measuring them all.
        combo->setMinimumContentsLength(30);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        boton = new QPushButton(QStringLiteral("..."), fraDeclaracion_);
        boton->setObjectName(QString::fromUtf8(nombreBoton));
        boton->setToolTip(ayuda);
        boton->setFixedWidth(32);
        r->addWidget(new QLabel(etiqueta, fraDeclaracion_), fila, 0);
        r->addWidget(codigo, fila, 1);
        r->addWidget(combo, fila, 2);
        r->addWidget(boton, fila, 3);
    };
    // Row 2 is the winery, whose code field shows the register number; row 3 is the owner, whose
    // code field shows the tax number.
    elegido(2, QStringLiteral("Bodega"), CD_NUMERO_KEV, "CD_NUMERO_KEV", cboBodega, "cboBodega", btnBuscarBodegas,
            "btnBuscarBodegas", QStringLiteral("Buscar bodegas"));
    elegido(3, QStringLiteral("Propietario "), TX_CIFNIF, "TX_CIFNIF", cboPropietario, "cboPropietario",
            btnBuscarPropietario, "btnBuscarPropietario", QStringLiteral("Buscar propietarios"));
    // Hidden key of the chosen winery; its textChanged signal drives MostrarBodega, so the look-up
    // writing into it also moves the combo.
    ID_NIDPB = new QLineEdit(fraDeclaracion_);
    ID_NIDPB->setObjectName(QStringLiteral("ID_NIDPB"));
    ID_NIDPB->setVisible(false);

    FH_FIRMA = new QDateEdit(fraDeclaracion_);
    FH_FIRMA->setObjectName(QStringLiteral("FH_FIRMA"));
    FH_FIRMA->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    FH_FIRMA->setCalendarPopup(true);
    FH_FIRMA->setMaximumWidth(120);
    TX_LUGAR = new QLineEdit(fraDeclaracion_);
    TX_LUGAR->setObjectName(QStringLiteral("TX_LUGAR"));
    TX_LUGAR->setMaxLength(50);
    r->addWidget(new QLabel(QStringLiteral("Fecha Firma"), fraDeclaracion_), 4, 0);
    r->addWidget(FH_FIRMA, 4, 1);
    r->addWidget(new QLabel(QStringLiteral("Lugar de la Firma"), fraDeclaracion_), 5, 0);
    r->addWidget(TX_LUGAR, 5, 1, 1, 3);
    // Column 2, holding the combos, takes all extra width.
    r->setColumnStretch(2, 1);
    capa->addWidget(fraDeclaracion_);
    capa->addStretch();

    // Number, campaign, winery and owner are mandatory; the two code fields are shown as disabled.
    for (QWidget* w : std::initializer_list<QWidget*>{ID_SECEXISTENCIAS, cboNU_CAMP, cboBodega, cboPropietario})
        PintarFondo(w, kColorObligatorio);
    for (QWidget* w : std::initializer_list<QWidget*>{CD_NUMERO_KEV, TX_CIFNIF}) PintarFondo(w, kColorDeshabilitado);

    // activated fires only for the user's choice, so setting the campaign from code loads no
    // products.
    connect(cboNU_CAMP, &QComboBox::activated, this,
            [this] { Proteger(QStringLiteral("cboNU_CAMP_Click"), [&] { cargaProductosAsocCampana(); }); });
    // Enter on a typed year the list does not hold gives no activated signal of its own.
    vinoCampos::EnterSoloEnCombo(cboNU_CAMP);
    connect(cboNU_CAMP->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        // A year the list holds already triggers activated, so only unlisted years are handled
        // here, and no year loads twice.
        if (cboNU_CAMP->findText(cboNU_CAMP->currentText()) < 0)
            Proteger(QStringLiteral("cboNU_CAMP_Click"), [&] { cargaProductosAsocCampana(); });
    });
    connect(cboBodega, &QComboBox::activated, this,
            [this] { Proteger(QStringLiteral("cboBodega_Click"), [&] { cboBodega_Click(); }); });
    connect(cboPropietario, &QComboBox::activated, this,
            [this] { Proteger(QStringLiteral("cboPropietario_Click"), [&] { cboPropietario_Click(); }); });
    connect(ID_NIDPB, &QLineEdit::textChanged, this,
            [this] { Proteger(QStringLiteral("ID_NIDPB_Change"), [&] { MostrarBodega(); }); });
    connect(btnBuscarBodegas, &QPushButton::clicked, this,
            [this] { Proteger(QStringLiteral("btnBuscarBodegas_Click"), [&] { btnBuscarBodegas_Click(); }); });
    connect(btnBuscarPropietario, &QPushButton::clicked, this, [this] {
        Proteger(QStringLiteral("btnBuscarPropietario_Click"), [&] { btnBuscarPropietario_Click(); });
    });
    return pagina;
}

void frmDeclaracionExistencias::CrearImprimir() {
    barra_->addSeparator();
    // Adds the print tool to the File menu after a separator, then refreshes the tools so it
    // appears.
    AgregarHerramienta({QStringLiteral("ID_Imprimir"), QStringLiteral("Im&primir"), QStringLiteral("&Archivo"), {}});
    ActualizarHerramientas();
}

// --- List and combos ----------------------------------------------------------------------------

db::Recordset frmDeclaracionExistencias::LeerLista() {
    db::Recordset r;
    // -1 asks for every campaign: the filter is used only when it is on and has a campaign.
    Envolver(QStringLiteral("Error en la carga de Declaraciones. Procedimento: "),
             QStringLiteral("cargaJgrDeclaraciones"),
             [&] { r = oDataDeclaracion->LeerListaPrincipal(bFiltrar && nFiltroNuCamp != 0 ? nFiltroNuCamp : -1, true,
                                                                 QString()); });
    return r;
}

// Called by the search dialog after a filter change: reloads the list and shows its current row,
// or no entry when it is empty.
void frmDeclaracionExistencias::cargaJgrDeclaraciones() {
    CargarLista();
    if (filasLista() > 0) MostrarActual();
    else SinEntrada();
}

// Wineries, owners, then campaign years.
void frmDeclaracionExistencias::CargarCombos() {
    cargaDatosBodegas();
    cargaDatosPropietarios();
    cargarEjercicios();
}

void frmDeclaracionExistencias::cargarEjercicios() {
    Envolver(QStringLiteral("Error en la carga años de campaña. Procedimento: "), QStringLiteral("cargarEjercicios"),
             [&] {
                 cboNU_CAMP->clear();
                 // Years from the current one down to kPrimerEjercicio, newest first; index -1
                 // leaves none chosen.
                 for (int agno = QDate::currentDate().year(); agno >= kPrimerEjercicio; --agno)
                     cboNU_CAMP->addItem(QString::number(agno));
                 cboNU_CAMP->setCurrentIndex(-1);
             });
}

void frmDeclaracionExistencias::cargaDatosBodegas() {
    Envolver(QStringLiteral("Error en la carga de bodegas. Procedimento: "), QStringLiteral("cargaDatosBodegas"), [&] {
        db::Recordset r = DaoVORND_DECL_EXIST_BODEGAS().LeerListaNombres();
        cboBodega->clear();
        matriculas_.clear();
        // The blank first item carries an invalid QVariant, so choosing it clears the winery key.
        cboBodega->addItem(QString(), QVariant());
        for (r.MoveFirst(); !r.isEOF(); r.MoveNext()) {
            const int32_t codigo = r["ID_NIDPB"].toInt32();
            cboBodega->addItem(texto(r["TX_NOMBRE_RS"]), codigo);
            // Key to register number, read back by MostrarBodega to fill CD_NUMERO_KEV.
            matriculas_.insert(codigo, matricula(r["CD_PROVINCIA"], r["CD_NUMERO_KEV"]));
        }
    });
}

void frmDeclaracionExistencias::cargaDatosPropietarios() {
    Envolver(QStringLiteral("Error en la carga de propietarios. Procedimento: "),
             QStringLiteral("cargaDatosPropietarios"), [&] {
                 db::Recordset r = DaoVORND_DECL_EXIST_PROPIETARIOS().LeerNombresPropietarios();
                 cboPropietario->clear();
                 // The blank owner carries an empty tax number; every other item carries its
                 // trimmed tax number.
                 cboPropietario->addItem(QString(), QString());
                 for (r.MoveFirst(); !r.isEOF(); r.MoveNext())
                     cboPropietario->addItem(texto(r["TX_NOMBRE_RS"]), texto(r["TX_CIFNIF"]));
             });
}

void frmDeclaracionExistencias::cboBodega_Click() {
    Envolver(QStringLiteral("Error en la carga de bodegas. Procedimento: "), QStringLiteral("cboBodega_Click"), [&] {
        const QVariant codigo = cboBodega->currentData();
        // MostrarBodega follows the code; the combo is already on it.
        ID_NIDPB->setText(codigo.isValid() && !codigo.isNull() ? QString::number(codigo.toInt()) : QString());
        MostrarBodega();
    });
}

void frmDeclaracionExistencias::MostrarBodega() {
    // A key that is empty, zero or not a number counts as 0.
    const int32_t codigo = NumeroPositivo(ID_NIDPB->text());
    if (codigo > 0) {
        const int i = cboBodega->findData(codigo);
        // A key missing from the combo, or no key at all, falls back to the blank item, or to
        // index -1 when the combo is empty.
        cboBodega->setCurrentIndex(i >= 0 ? i : (cboBodega->count() > 0 ? 0 : -1));
    } else {
        cboBodega->setCurrentIndex(cboBodega->count() > 0 ? 0 : -1);
    }
    // A key missing from the map, 0 included, gives an empty register number.
    CD_NUMERO_KEV->setText(matriculas_.value(codigo));
}

void frmDeclaracionExistencias::cboPropietario_Click() {
    Envolver(QStringLiteral("Error en la carga propietarios. Procedimento: "), QStringLiteral("cboPropietario_Click"),
             [&] { TX_CIFNIF->setText(cboPropietario->currentData().toString()); });
}

void frmDeclaracionExistencias::btnBuscarBodegas_Click() {
    Envolver(QStringLiteral("Error al seleccionar bodega. Procedimento: "), QStringLiteral("btnBuscarBodegas_Click"),
             [&] {
                 const QString antes = ID_NIDPB->text();
                 frmLookUp& l = frmLookUp::Compartido();
                 // The shared look-up writes the chosen key into ID_NIDPB, and its textChanged
                 // already runs MostrarBodega.
                 l.oControl3 = ID_NIDPB;
                 l.sTabla = QStringLiteral("Consulta Bodegas");
                 l.Mostrar();
                 // An unchanged key means nothing was chosen, and the entry is not marked
                 // modified.
                 if (ID_NIDPB->text() == antes) return;
                 // A key the combo lacks is a winery added since loading: the first MostrarBodega
                 // fell back to blank, so it runs again after reloading the combo.
                 if (cboBodega->findData(NumeroPositivo(ID_NIDPB->text())) < 0) {
                     cargaDatosBodegas();
                     MostrarBodega();
                 }
                 MarcarModificado();
             });
}

void frmDeclaracionExistencias::btnBuscarPropietario_Click() {
    // The look-up hands over the tax number as well as the name, and the owner is chosen by it:
    // two owners may share a name.
    const QString antes = TX_CIFNIF->text();
    frmLookUp& l = frmLookUp::Compartido();
    l.oControl1 = TX_CIFNIF;
    l.sTabla = QStringLiteral("Consulta Propietarios");
    l.Mostrar();
    const QString nif = TX_CIFNIF->text();
    if (nif == antes) return;
    // An owner added since the form loaded (by another copy of the program) is listed first.
    if (cboPropietario->findData(nif) < 0) cargaDatosPropietarios();
    vinoCampos::SeleccionarDato(cboPropietario, nif);
    // When the owner still cannot be selected, the old tax number comes back and nothing is marked
    // modified.
    if (cboPropietario->currentData().toString() != nif) {
        TX_CIFNIF->setText(antes);
        return;
    }
    MarcarModificado();
}

void frmDeclaracionExistencias::HabilitarSeleccion(bool habilitar) {
    // Everything except the number and the campaign, which stay free while the products are not
    // loaded.
    for (QWidget* w : std::initializer_list<QWidget*>{cboBodega, btnBuscarBodegas, cboPropietario,
                                                       btnBuscarPropietario, FH_FIRMA, TX_LUGAR, grdProdExt})
        w->setEnabled(habilitar);
}

void frmDeclaracionExistencias::cargaProductosAsocCampana() {
    const QString agno = cboNU_CAMP->currentText().trimmed();
    // With the campaign locked (a stored entry) or empty, only the selection is enabled again.
    if (!cboNU_CAMP->isEnabled() || agno.isEmpty()) {
        HabilitarSeleccion(true);
        return;
    }
    // Declining leaves focus on the campaign and the selection disabled.
    if (!Preguntar(QStringLiteral(" Se va a proceder a cargar los productos correspondientes a la campaña ") + agno +
                   QStringLiteral(" ¿Desea continuar?"))) {
        cboNU_CAMP->setFocus();
        HabilitarSeleccion(false);
        return;
    }
    const int32_t campana = NumeroPositivo(agno);
    // A year that is not a positive number, such as "0", is refused after the question.
    if (campana <= 0) {
        MostrarMensaje(QStringLiteral("El valor intrucido no es válido. Debe introducir año de campaña."));
        cboNU_CAMP->setFocus();
        return;
    }
    db::Recordset r;
    Envolver(QStringLiteral("Error en la carga de productos. Procedimento: "), QStringLiteral("CargarDatosProductos"),
             [&] { r = oDataProductos->LeerListaProductos(campana); });
    CargarDatosProductos(r);
    // A campaign without products leaves the campaign open for another year.
    if (rejilla_->FilasDatos() == 0) {
        MostrarMensaje(QStringLiteral("No hay productos asociados a la campaña ") + agno +
                       QStringLiteral(". Introduzca otro año de campaña."));
        cboNU_CAMP->setFocus();
        return;
    }
    CalcularTotales();
    // Once products are loaded the campaign is locked, so the grid always matches it.
    cboNU_CAMP->setEnabled(false);
    HabilitarSeleccion(true);
}

// --- One declaration ----------------------------------------------------------------------------

void frmDeclaracionExistencias::ActualizaCampos(const Valor& clave) {
    // A null, empty or non-positive key leaves the detail as it is.
    const int32_t numero = clave.isNullOrEmpty() ? 0 : clave.toInt32();
    if (numero <= 0) return;
    Envolver(QStringLiteral("Error al actualizar registros. Procedimento: "), QStringLiteral("ActualizaCampos"), [&] {
        const std::optional<entVORND_DECL_EXISTENCIAS> e = oDataDeclaracion->Leer(numero);
        if (!e) EntradaInexistente();
        ID_SECEXISTENCIAS->setText(QString::number(e->fld_ID_SECEXISTENCIAS));
        // A stored number cannot be changed: read-only with the disabled background.
        ID_SECEXISTENCIAS->setReadOnly(true);
        PintarFondo(ID_SECEXISTENCIAS, kColorDeshabilitado);
        // Both by key: two wineries of one firm may share a name, and so may two owners.
        ID_NIDPB->setText(e->fld_ID_NIDPB > 0 ? QString::number(e->fld_ID_NIDPB) : QString());
        // Runs after the key is set, so the combo and register number follow it even if
        // textChanged did not fire for an unchanged key.
        MostrarBodega();
        vinoCampos::SeleccionarDato(cboPropietario, e->fld_TX_CIFNIF);
        TX_CIFNIF->setText(e->fld_TX_CIFNIF);
        // findText gives -1 for a year not in the list, such as one older than kPrimerEjercicio;
        // setEditText then shows it anyway.
        cboNU_CAMP->setCurrentIndex(cboNU_CAMP->findText(QString::number(e->fld_NU_CAMP)));
        cboNU_CAMP->setEditText(QString::number(e->fld_NU_CAMP));
        cboNU_CAMP->setEnabled(false);
        FH_FIRMA->setDate(e->fld_FH_FIRMA.date());
        TX_LUGAR->setText(e->fld_TX_LUGAR);
        // No offer is pending, so GrabarCabecera never takes a new number for a stored entry.
        numeroPropuesto_ = 0;
        setNuevo(false);
        db::Recordset r;
        Envolver(QStringLiteral("Error en la carga de productos. Procedimento: "),
                 QStringLiteral("CargarDatosProductos"),
                 [&] { r = oDataProductos->LeerListaProductosExist(numero); });
        CargarDatosProductos(r);
        CalcularTotales();
    });
    // Clears the modified state after the fields and grid hold the stored declaration.
    LimpiarModificado();
}

void frmDeclaracionExistencias::LimpiarDetalle() {
    FH_FIRMA->setDate(QDate::currentDate());
    CD_NUMERO_KEV->clear();
    ID_NIDPB->clear();
    // The number offered; a new declaration takes the next free one when it is saved.
    numeroPropuesto_ = 0;
    // Without an offer the user may still type a number; the new entry is cleared all the same.
    Proteger(QStringLiteral("ID_InsertarNuevo"), [&] {
        Envolver(QStringLiteral("Error en la carga del formulario. Procedimento: "), QStringLiteral("ID_InsertarNuevo"),
                 [&] { numeroPropuesto_ = oDataDeclaracion->GetSiguienteIdSecExistencias(); });
    });
    // A failed read leaves numeroPropuesto_ at 0 and the field empty for the user to type.
    ID_SECEXISTENCIAS->setText(numeroPropuesto_ > 0 ? QString::number(numeroPropuesto_) : QString());
    ID_SECEXISTENCIAS->setReadOnly(false);
    PintarFondo(ID_SECEXISTENCIAS, kColorObligatorio);
    TX_CIFNIF->clear();
    TX_LUGAR->clear();
    cboNU_CAMP->setCurrentIndex(-1);
    cboNU_CAMP->setEditText(QString());
    cboNU_CAMP->setEnabled(true);
    // Winery and owner go to their blank items; the grid is emptied and the selection stays
    // disabled until a campaign is loaded.
    cboBodega->setCurrentIndex(cboBodega->count() > 0 ? 0 : -1);
    cboPropietario->setCurrentIndex(cboPropietario->count() > 0 ? 0 : -1);
    rejilla_->Limpiar();
    HabilitarSeleccion(false);
}

void frmDeclaracionExistencias::MostrarDetalle(bool visible) {
    fraDeclaracion_->setVisible(visible);
    fraProductos_->setVisible(visible);
}

bool frmDeclaracionExistencias::GuardarDatos() {
    const QString agno = cboNU_CAMP->currentText().trimmed();
    // The grid is checked first, and the message names the campaign typed.
    if (rejilla_->FilasDatos() == 0) {
        MostrarMensaje(QStringLiteral("No hay productos asociados a la campaña ") + agno +
                       QStringLiteral(". Introduzca otro año de campaña."));
        return false;
    }
    // Checked before any query: a whole number greater than 0.
    const int32_t numero = NumeroPositivo(ID_SECEXISTENCIAS->text());
    if (numero <= 0)
        return RechazarCampo(ID_SECEXISTENCIAS, QStringLiteral("El campo NºDeclaración debe ser mayor que cero. "
                                                               "Debe introducir NºDeclaración."));
    entVORND_DECL_EXISTENCIAS e;
    e.fld_ID_SECEXISTENCIAS = numero;
    e.fld_ID_NIDPB = NumeroPositivo(ID_NIDPB->text());
    e.fld_TX_CIFNIF = TX_CIFNIF->text().trimmed();
    // A campaign that is not a positive number is stored as 0, for Validar to judge.
    e.fld_NU_CAMP = NumeroPositivo(agno);
    e.fld_TX_LUGAR = TX_LUGAR->text();
    // The signature date is stored at midnight UTC.
    e.fld_FH_FIRMA = QDateTime(FH_FIRMA->date(), QTime(0, 0), Qt::UTC);
    // Validar's text lists every fault; when it is not empty nothing is written.
    const QString faltas = oDataDeclaracion->Validar(e);
    if (!faltas.isEmpty()) {
        MostrarMensaje(faltas);
        return false;
    }

    QString fallo;
    QList<QPair<int, int32_t>> insertadas; // grid row, ID_PRODS given
    {
        // Header and lines together: any failure leaves the stored declaration as it was.
        cClaseDatosDAO::Transaccion t(*gDatos);
        Envolver(QStringLiteral("Error al guardar datos de declaraciones. Procedimento: "),
                 QStringLiteral("guardarDatosDeclaraciones"), [&] { fallo = GrabarCabecera(e); });
        // Lines are written only after the header succeeds, and the commit follows only then.
        if (fallo.isEmpty()) {
            GuardarDatosProductos(e.fld_ID_SECEXISTENCIAS, insertadas);
            t.commit();
        }
    }
    // Shown once the transaction is over, so no other copy of the program waits on the message.
    if (!fallo.isEmpty()) {
        MostrarMensaje(fallo);
        return false;
    }
    // The keys the rows were given are the form's only once they are stored.
    for (const auto& [fila, id] : insertadas) rejilla_->setTextMatrix(fila, colIdProds, QString::number(id));
    // Shows the number actually stored, which GrabarCabecera may have replaced: an offered 120
    // taken by someone else meanwhile is saved under the next free number.
    ID_SECEXISTENCIAS->setText(QString::number(e.fld_ID_SECEXISTENCIAS));
    ID_SECEXISTENCIAS->setReadOnly(true);
    PintarFondo(ID_SECEXISTENCIAS, kColorDeshabilitado);
    numeroPropuesto_ = 0;
    setNuevo(false);
    setClaveGuardada(Valor::largo(e.fld_ID_SECEXISTENCIAS));
    return true;
}

QString frmDeclaracionExistencias::GrabarCabecera(entVORND_DECL_EXISTENCIAS& e) {
    // Built first because both the insert and the update paths return it.
    const QString duplicada = QStringLiteral("Ya existe declaración de existencia con bodega ") +
                              CD_NUMERO_KEV->text() + QStringLiteral(" propietario ") + e.fld_TX_CIFNIF +
                              QStringLiteral(" para la campaña ") + QString::number(e.fld_NU_CAMP);
    if (Nuevo()) {
        // A number left as offered is taken again from the sequence; a number the user typed must
        // not already exist.
        if (e.fld_ID_SECEXISTENCIAS == numeroPropuesto_) {
            // The number offered may have been taken meanwhile by another copy of the program.
            e.fld_ID_SECEXISTENCIAS = oDataDeclaracion->GetSiguienteIdSecExistencias();
        } else if (oDataDeclaracion->Leer(e.fld_ID_SECEXISTENCIAS)) {
            return QStringLiteral("Ya existe una declaración de existencias con el NºDeclaración ") +
                   QString::number(e.fld_ID_SECEXISTENCIAS) + QStringLiteral(". Introduzca otro NºDeclaración.");
        }
        // Lines left behind under the number by an earlier deletion must not join the new one.
        oDataProductos->BorrarDeclaracion(e.fld_ID_SECEXISTENCIAS);
        // A failed insert is reported as the duplicate winery, owner and campaign message.
        if (!oDataDeclaracion->Insertar(e)) return duplicada;
    } else {
        // An update is refused when another declaration already has the same winery, owner and
        // campaign; an update that finds no row throws.
        if (oDataDeclaracion->ExisteOtra(e)) return duplicada;
        if (!oDataDeclaracion->Actualizar(e))
            throw ErrorPrograma(9000, QStringLiteral("guardarDatosDeclaraciones"),
                                QStringLiteral("La declaración nº ") + QString::number(e.fld_ID_SECEXISTENCIAS) +
                                    QStringLiteral(" ya no existe: ha sido borrada por otro usuario."));
    }
    return {};
}

void frmDeclaracionExistencias::GuardarDatosProductos(int32_t numero, QList<QPair<int, int32_t>>& insertadas) {
    Envolver(QStringLiteral("Error al guardar datos de productos. Procedimento: "),
             QStringLiteral("GuardarDatosProductos"), [&] {
                 // Rows run from 1 to FilasDatos, each becoming one line of this declaration.
                 for (int fila = 1; fila <= rejilla_->FilasDatos(); ++fila) {
                     entVORNR_DECL_EXIST_PRODUCTOS p;
                     p.fld_ID_SECEXISTENCIAS = numero;
                     const auto cantidad = [&](int col) {
                         const Valor v = ValorCelda(rejilla_->TextMatrix(fila, col), FormatoCelda::DecimalComa);
                         // Cells are read as decimal-comma numbers; an empty cell counts as 0.0.
                         return v.isNullOrEmpty() ? 0.0 : v.toDouble();
                     };
                     p.fld_NU_HLTINTO = cantidad(colTinto);
                     p.fld_NU_HLROSADO = cantidad(colRosado);
                     p.fld_NU_HLBLANCO = cantidad(colBlanco);
                     p.fld_TX_OBSERVACIONES = rejilla_->TextMatrix(fila, colObservaciones);
                     p.fld_ID_TIPO_PRODUCTO = NumeroPositivo(rejilla_->TextMatrix(fila, colTipoProducto));
                     const int32_t id = NumeroPositivo(rejilla_->TextMatrix(fila, colIdProds));
                     // A row with no key is new: it is inserted and its row and new key are kept
                     // for the caller. A row with a key is updated, and a missing row throws.
                     if (id <= 0) {
                         if (!oDataProductos->Insertar(p))
                             throw ErrorPrograma(9000, QStringLiteral("GuardarDatosProductos"),
                                                 QStringLiteral("No se ha podido insertar el producto ") +
                                                     rejilla_->TextMatrix(fila, colDescripcion).trimmed());
                         insertadas.append({fila, p.fld_ID_PRODS});
                     } else {
                         p.fld_ID_PRODS = id;
                         if (!oDataProductos->Actualizar(p))
                             throw ErrorPrograma(9000, QStringLiteral("GuardarDatosProductos"),
                                                 QStringLiteral("El producto ") +
                                                     rejilla_->TextMatrix(fila, colDescripcion).trimmed() +
                                                     QStringLiteral(" ya no existe: ha sido borrado por otro usuario."));
                     }
                 }
             });
}

// --- Commands -----------------------------------------------------------------------------------

void frmDeclaracionExistencias::ID_Borrar() {
    if (filasLista() == 0) {
        MostrarMensaje(QStringLiteral("No existen entradas para borrar"));
        return;
    }
    // The declaration on screen, never the list's current row.
    const int32_t numero = ClaveEntrada().isNullOrEmpty() ? 0 : ClaveEntrada().toInt32();
    if (numero <= 0 || !ConfirmarBorrado()) return;
    BorrarDeclaracion(numero);
}

void frmDeclaracionExistencias::BorrarDeclaracion(int32_t numero) {
    Envolver(QStringLiteral("Error en el borrado de declaración. Procedimento: "), QStringLiteral("BorrarDeclaracion"),
             [&] {
                 // Its lines go with it: a number used again must start clean.
                 cClaseDatosDAO::Transaccion t(*gDatos);
                 // Lines are deleted before the header, and both commit together.
                 oDataProductos->BorrarDeclaracion(numero);
                 oDataDeclaracion->Borrar(numero);
                 t.commit();
             });
}

void frmDeclaracionExistencias::ID_Buscar() {
    // Created once and reused; this form is the list it filters, so filter changes return here
    // through LeerLista and cargaJgrDeclaraciones.
    if (!busqueda_) busqueda_ = new frmBusquedaDeclExistencias(*this, this);
    busqueda_->exec();
}

void frmDeclaracionExistencias::ID_Imprimir() {
    if (filasLista() == 0) {
        MostrarMensaje(QStringLiteral("Debe seleccionar alguna solicitud para imprimir"));
        return;
    }
    // A null, empty or non-positive key prints nothing.
    const int32_t id = ClaveEntrada().isNullOrEmpty() ? 0 : ClaveEntrada().toInt32();
    if (id <= 0) return;
    // The printed form runs under the hourglass itself.
    ProtegerImpresion([&] { MostrarExistencias(id, this); });
}

// --- Tabs ---------------------------------------------------------------------------------------

void frmDeclaracionExistencias::AlSalirDeLista() {
    // Between the header and the products nothing is displayed again: the entry is being edited.
    if (enLista_) cFormularioVino::AlSalirDeLista();
    // Later moves between the detail tabs skip the base handling until AlVolverALista sets
    // enLista_ again.
    enLista_ = false;
}

bool frmDeclaracionExistencias::AlVolverALista() {
    // When the base class refuses the return, the form stays where it is and enLista_ is
    // unchanged.
    if (!cFormularioVino::AlVolverALista()) return false;
    enLista_ = true;
    // A new entry may have left the selection disabled; back on a non-empty list it is enabled
    // again.
    if (filasLista() > 0) HabilitarSeleccion(true);
    return true;
}
