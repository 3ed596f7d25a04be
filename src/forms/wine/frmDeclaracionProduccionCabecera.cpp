// The header tab of the production declaration: number, campaign, winery and producer, the
// signature fields and Cuadro C; the campaign load, the confirmation of winery and producer and
// the edit state.
#include "forms/wine/frmDeclaracionProduccion.h"

#include "common/Funciones.h"
#include "common/MostrarMensaje.h"
#include "data/cClaseDatosDAO.h"
#include "data/wine/DaoVORND_DECL_EXIST_BODEGAS.h"
#include "data/wine/DaoVORND_DECL_EXIST_PROPIETARIOS.h"
#include "forms/lookup/frmLookUp.h"
#include "forms/register/cRejillaEditable.h"
#include "forms/wine/cDomicilioVino.h"
#include "forms/wine/frmDeclaracionProduccionRejillas.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Builds and drives the header tab of the production declaration form: CrearCabecera lays out the
// header grid and Cuadro C, and CrearSeleccion must follow it, because it places the campaign,
// winery and producer combos in that same grid. A new declaration goes campaign first, then winery
// and producer. cargaProductosAsocCampana loads the campaign's products and opens the selectors,
// and each selection or look-up ends in ComprobarConfirmacion. Once the user confirms a
// combination that is not yet stored, EstadoEdicion locks the selectors and opens the rest of the
// form. MostrarCabecera fills the same fields from a stored declaration, GuardarCabecera updates
// or inserts it, and the member campana_ carries the chosen campaign into the loads and checks.
const auto texto = cifrasProduccion::Texto;

// Creates a named line edit inside padre; a longitud of zero or less leaves the default maximum
// length.
QLineEdit* linea(QWidget* padre, const char* nombre, int longitud = 0) {
    auto* l = new QLineEdit(padre);
    l->setObjectName(QString::fromUtf8(nombre));
    if (longitud > 0) l->setMaxLength(longitud);
    return l;
}

// Joins the province and the winery number with a slash, each first passed through RellenarCeros
// with widths 2 and 5; this is the text shown in CD_NUMERO_KEV, which the confirmation needs to be
// non-empty.
QString Matricula(int32_t provincia, int32_t numero) {
    return RellenarCeros(QString::number(provincia), 2) + QLatin1Char('/') + RellenarCeros(QString::number(numero), 5);
}

} // namespace

// Lays the header out on rejillaCabecera_ with labels in column 0 and fields from column 1. Rows 1
// to 3 of columns 1 and 2 are left for the combos that CrearSeleccion adds, so that method must
// run afterwards. Both group boxes are also kept in marcos_.
QWidget* frmDeclaracionProduccion::CrearCabecera() {
    auto* pestana = new QWidget(this);
    auto* capa = new QVBoxLayout(pestana);
    auto* marco = new QGroupBox(QStringLiteral("Detalle Declaración"), pestana);
    marco->setObjectName(QStringLiteral("fraDetalle"));
    rejillaCabecera_ = new QGridLayout(marco);
    auto* g = rejillaCabecera_;
    const auto etiqueta = [&](const QString& t, int fila) { g->addWidget(new QLabel(t, marco), fila, 0); };

    ID_SECPRODUCCION = linea(marco, "ID_SECPRODUCCION");
    // Taken when a new declaration is saved, and never changed afterwards.
    ID_SECPRODUCCION->setReadOnly(true);
    ID_SECPRODUCCION->setMaximumWidth(100);
    PintarFondo(ID_SECPRODUCCION, kColorDeshabilitado);
    // Shows the winery's registration text written by cboBodega_Click; read-only, so it is never
    // typed.
    CD_NUMERO_KEV = linea(marco, "CD_NUMERO_KEV");
    CD_NUMERO_KEV->setReadOnly(true);
    CD_NUMERO_KEV->setMaximumWidth(100);
    PintarFondo(CD_NUMERO_KEV, kColorDeshabilitado);
    // Hidden carrier of the chosen winery's numeric key: cboBodega_Click writes it, the winery
    // look-up writes into it, and its text is what LeerBodegaPropietario receives.
    ID_NIDPB = linea(marco, "ID_NIDPB");
    ID_NIDPB->setVisible(false);
    // Filled from the producer combo's data and read by NifDeclarante.
    TX_CIFNIF = linea(marco, "TX_CIFNIF");
    TX_CIFNIF->setReadOnly(true);
    TX_CIFNIF->setMaximumWidth(100);
    PintarFondo(TX_CIFNIF, kColorDeshabilitado);
    // Hidden field the producer look-up writes the chosen NIF into; btnBuscarPropietario_Click
    // reads it back afterwards.
    txtNifBusqueda_ = linea(marco, "txtNifBusqueda");
    txtNifBusqueda_->setVisible(false);
    btnBuscarBodegas = new QPushButton(QStringLiteral("..."), marco);
    btnBuscarBodegas->setObjectName(QStringLiteral("btnBuscarBodegas"));
    btnBuscarPropietario = new QPushButton(QStringLiteral("..."), marco);
    btnBuscarPropietario->setObjectName(QStringLiteral("btnBuscarPropietario"));
    FH_FIRMA = new QDateEdit(marco);
    FH_FIRMA->setObjectName(QStringLiteral("FH_FIRMA"));
    FH_FIRMA->setCalendarPopup(true);
    FH_FIRMA->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    TX_LUGAR = linea(marco, "TX_LUGAR", 50);
    PintarFondo(TX_LUGAR, kColorObligatorio);
    TX_DENOMORIGEN = linea(marco, "TX_DENOMORIGEN", 150);
    TX_REGISTRO = linea(marco, "TX_REGISTRO", 150);

    etiqueta(QStringLiteral("Nº Declaración"), 0);
    g->addWidget(ID_SECPRODUCCION, 0, 1);
    etiqueta(QStringLiteral("Campaña"), 1);
    etiqueta(QStringLiteral("Bodega"), 2);
    g->addWidget(CD_NUMERO_KEV, 2, 1);
    g->addWidget(btnBuscarBodegas, 2, 3);
    etiqueta(QStringLiteral("Productor"), 3);
    g->addWidget(TX_CIFNIF, 3, 1);
    g->addWidget(btnBuscarPropietario, 3, 3);
    etiqueta(QStringLiteral("Fecha Firma"), 4);
    g->addWidget(FH_FIRMA, 4, 1);
    etiqueta(QStringLiteral("Lugar de la Firma"), 5);
    g->addWidget(TX_LUGAR, 5, 1, 1, 3);
    etiqueta(QStringLiteral("Denominación de Origen "), 6);
    g->addWidget(TX_DENOMORIGEN, 6, 1, 1, 3);
    etiqueta(QStringLiteral("Nº de Registro de la bodega de producción en Consejo Regulador"), 7);
    g->addWidget(TX_REGISTRO, 7, 1, 1, 3);
    // Only column 2, where the winery and producer combos go, takes spare width.
    g->setColumnStretch(2, 1);
    capa->addWidget(marco);
    marcos_ << marco;

    fraCuadroC_ = new QGroupBox(
        QStringLiteral("Cuadro C - Resumen con el sumatorio de los datos que figuran en el Anexo III"), pestana);
    fraCuadroC_->setObjectName(QStringLiteral("fraCuadroC"));
    auto* c = new QVBoxLayout(fraCuadroC_);
    // The Cuadro C grid shows the cuadroC_ model that cargarCuardroC fills and
    // CalcularTotalesCuadroC totals.
    grdProdCuadroC = new ::RejillaDetalle(fraCuadroC_);
    grdProdCuadroC->setObjectName(QStringLiteral("grdProdCuadroC"));
    grdProdCuadroC->setRejilla(cuadroC_);
    c->addWidget(grdProdCuadroC);
    capa->addWidget(fraCuadroC_, 1);
    marcos_ << fraCuadroC_;

    // Each button handler runs inside Proteger under a procedure name.
    connect(btnBuscarBodegas, &QPushButton::clicked, this,
            [this] { Proteger(QStringLiteral("btnBuscarBodegas_Click"), [this] { btnBuscarBodegas_Click(); }); });
    connect(btnBuscarPropietario, &QPushButton::clicked, this, [this] {
        Proteger(QStringLiteral("btnBuscarPropietario_Click"), [this] { btnBuscarPropietario_Click(); });
    });
    // The look-up writes the chosen winery's code here: select it by that key.
    connect(ID_NIDPB, &QLineEdit::textChanged, this, [this] {
        // Skips the change that cboBodega_Click itself makes when it writes ID_NIDPB, which would
        // otherwise re-enter it; the confirmation is left to btnBuscarBodegas_Click.
        if (fijandoBodega_) return;
        Proteger(QStringLiteral("ID_NIDPB_Change"), [this] {
            // Text that is not a number becomes 0 through toInt.
            vinoCampos::SeleccionarDato(cboBodega, ID_NIDPB->text().trimmed().toInt());
            cboBodega_Click(false);
        });
    });
    return pestana;
}

void frmDeclaracionProduccion::CrearSeleccion() {
    // ID_SECPRODUCCION's parent is the header group box, so CrearCabecera must have run first;
    // rejillaCabecera_ also comes from it.
    QWidget* marco = ID_SECPRODUCCION->parentWidget();
    cboNU_CAMP = new QComboBox(marco);
    cboNU_CAMP->setObjectName(QStringLiteral("cboNU_CAMP"));
    cboNU_CAMP->setEditable(true);
    cboNU_CAMP->setInsertPolicy(QComboBox::NoInsert);
    cboNU_CAMP->setMaximumWidth(100);
    // While typing, up to four digits, or none, are accepted; cargaProductosAsocCampana later
    // demands exactly four.
    cboNU_CAMP->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), cboNU_CAMP));
    PintarFondo(cboNU_CAMP, kColorObligatorio);
    // One entry per winery or owner of the office: sized by a fixed length, not by measuring them all.
    cboBodega = new QComboBox(marco);
    cboBodega->setObjectName(QStringLiteral("cboBodega"));
    cboBodega->setMinimumContentsLength(30);
    cboBodega->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboPropietario = new QComboBox(marco);
    cboPropietario->setObjectName(QStringLiteral("cboPropietario"));
    cboPropietario->setMinimumContentsLength(30);
    cboPropietario->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The campaign goes in row 1 beside its label; the winery and producer combos sit in column 2,
    // between the code field and the look-up button.
    rejillaCabecera_->addWidget(cboNU_CAMP, 1, 1);
    rejillaCabecera_->addWidget(cboBodega, 2, 2);
    rejillaCabecera_->addWidget(cboPropietario, 3, 2);

    // A year of the list is taken by activated; a typed year the list does not hold by Enter, once.
    connect(cboNU_CAMP, &QComboBox::activated, this, [this] {
        // Every entry of the list is a four-digit year, so only a typed year can fail the later
        // format check.
        if (cboNU_CAMP->findText(cboNU_CAMP->currentText()) < 0) return;
        Proteger(QStringLiteral("cargaProductosAsocCampana"), [this] { cargaProductosAsocCampana(); });
    });
    vinoCampos::EnterSoloEnCombo(cboNU_CAMP);
    connect(cboNU_CAMP->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (cboNU_CAMP->findText(cboNU_CAMP->currentText()) < 0)
            Proteger(QStringLiteral("cargaProductosAsocCampana"), [this] { cargaProductosAsocCampana(); });
    });
    // Choices made by the user pass true, so ComprobarConfirmacion may ask to create the
    // declaration.
    connect(cboBodega, &QComboBox::activated, this,
            [this] { Proteger(QStringLiteral("cboBodega_Click"), [this] { cboBodega_Click(true); }); });
    connect(cboPropietario, &QComboBox::activated, this,
            [this] { Proteger(QStringLiteral("cboPropietario_Click"), [this] { cboPropietario_Click(true); }); });
}

// --- Lists of the combos ------------------------------------------------------------------------

void frmDeclaracionProduccion::cargarEjercicios() {
    // Lists the years from the current one down to 2011, newest first, then leaves no entry chosen
    // so the user must pick or type one.
    Envolver(QStringLiteral("Error en la carga años de campaña. Procedimento: "), QStringLiteral("cargarEjercicios"),
             [&] {
                 cboNU_CAMP->clear();
                 for (int anio = QDate::currentDate().year(); anio >= 2011; --anio)
                     cboNU_CAMP->addItem(QString::number(anio));
                 cboNU_CAMP->setCurrentIndex(-1);
             });
}

void frmDeclaracionProduccion::cargaDatosBodegas() {
    Envolver(QStringLiteral("Error en la carga de bodegas. Procedimento: "), QStringLiteral("cargaDatosBodegas"), [&] {
        cboBodega->clear();
        // Blank first entry with key 0: choosing it makes cboBodega_Click clear both code fields.
        cboBodega->addItem(QString(), 0);
        for (db::Recordset r = DaoVORND_DECL_EXIST_BODEGAS().LeerListaNombres(); !r.isEOF(); r.MoveNext())
            cboBodega->addItem(texto(r["TX_NOMBRE_RS"]), r["ID_NIDPB"].toInt32());
    });
}

void frmDeclaracionProduccion::cargaDatosPropietarios() {
    Envolver(QStringLiteral("Error en la carga de propietarios. Procedimento: "),
             QStringLiteral("cargaDatosPropietarios"), [&] {
                 cboPropietario->clear();
                 cboPropietario->addItem(QString(), QString());
                 // Blank first entry with an empty NIF, which leaves TX_CIFNIF empty and so stops
                 // ComprobarConfirmacion; every other entry's data is the producer's NIF, the key
                 // used by SeleccionarDato and cboPropietario_Click.
                 for (db::Recordset r = DaoVORND_DECL_EXIST_PROPIETARIOS().LeerNombresProductores(); !r.isEOF();
                      r.MoveNext())
                     cboPropietario->addItem(texto(r["TX_NOMBRE_RS"]), texto(r["TX_CIFNIF"]));
             });
}

// --- Display ------------------------------------------------------------------------------------

void frmDeclaracionProduccion::MostrarCabecera(const entVORND_DECL_PRODUCCION& e) {
    // Fills the header from a stored declaration without asking anything: the winery is selected
    // by key, and cboBodega_Click(false) refreshes ID_NIDPB and CD_NUMERO_KEV without the
    // confirmation prompt.
    ID_SECPRODUCCION->setText(QString::number(e.fld_ID_SECPRODUCCION));
    vinoCampos::SeleccionarDato(cboBodega, e.fld_ID_NIDPB);
    cboBodega_Click(false);
    // By key: the producer need not be in the producers' list any more.
    vinoCampos::SeleccionarDato(cboPropietario, e.fld_TX_CIFNIF);
    // Written straight from the entity rather than through cboPropietario_Click, so it holds the
    // stored NIF whatever entry the combo ended on.
    TX_CIFNIF->setText(e.fld_TX_CIFNIF);
    campana_ = e.fld_NU_CAMP;
    cboNU_CAMP->setEditText(QString::number(e.fld_NU_CAMP));
    // A stored declaration keeps its campaign: with the combo disabled, cargaProductosAsocCampana
    // returns at once.
    cboNU_CAMP->setEnabled(false);
    FH_FIRMA->setDate(e.fld_FH_FIRMA.date());
    TX_LUGAR->setText(e.fld_TX_LUGAR);
    TX_DENOMORIGEN->setText(e.fld_TX_DENOMORIGEN);
    TX_REGISTRO->setText(e.fld_TX_REGISTRO);
}

QString frmDeclaracionProduccion::Matricula() const { return CD_NUMERO_KEV->text().trimmed(); }

QString frmDeclaracionProduccion::NifDeclarante() const { return TX_CIFNIF->text().trimmed(); }

// --- Campaign, winery and producer --------------------------------------------------------------

void frmDeclaracionProduccion::cargaProductosAsocCampana() {
    // Runs only while the campaign is still open and something has been typed or chosen.
    if (!cboNU_CAMP->isEnabled() || cboNU_CAMP->currentText().trimmed().isEmpty()) return;
    const QString anio = cboNU_CAMP->currentText().trimmed();
    // The question comes before the format check; declining returns focus to the combo with
    // nothing loaded.
    if (!Preguntar(QStringLiteral(" Se va a proceder a cargar los productos correspondientes a la campaña ") + anio +
                   QStringLiteral(" ¿Desea continuar?"))) {
        cboNU_CAMP->setFocus();
        return;
    }
    // A four-digit year before anything is looked up with it.
    static const QRegularExpression kAnio(QStringLiteral("^\\d{4}$"));
    if (!kAnio.match(anio).hasMatch()) {
        MostrarMensaje(QStringLiteral("El valor intrucido no es válido. Debe introducir año de campaña."));
        cboNU_CAMP->setFocus();
        return;
    }
    const int32_t campana = anio.toInt();
    bool cargada = false;
    Envolver(QStringLiteral("Error al cargar productos de campaña. Procedimento: "),
             QStringLiteral("cargaProductosAsocCampana"), [&] {
                 // campana_ is set before loading because CargarCuadroE with id 0 reads the
                 // campaign's list through it.
                 campana_ = campana;
                 CargarCuadroE(0, false);
                 // A campaign without main Cuadro E products is rejected and campana_ is put back
                 // to 0, which also keeps ComprobarConfirmacion from going on.
                 if (cuadroE_->FilasDatos() == 0) {
                     campana_ = 0;
                     return;
                 }
                 // Then come the other products, the Anexo III master and its combo, a cleared
                 // Cuadro B, the empty Cuadro C and all totals, in that order, since the totals
                 // read the grids loaded before them.
                 CargarCuadroE(0, true);
                 CargarMaestroInicial();
                 // A new declaration starts with no lines.
                 cuadroB_->Limpiar();
                 cargarCuardroC();
                 LineasCambiadas();
                 cargada = true;
             });
    // cargada is set only at the end of the lambda, so an empty campaign and a load that stops
    // early both give this message and leave the combo open for another year.
    if (!cargada) {
        MostrarMensaje(QStringLiteral("No hay productos asociados a la campaña ") + anio +
                       QStringLiteral(". Introduzca otro año de campaña."));
        return;
    }
    cboNU_CAMP->setEnabled(false);
    // Winery and producer are chosen once the campaign's products are there.
    HabilitarSeleccion(true);
}

void frmDeclaracionProduccion::cboBodega_Click(bool confirmar) {
    Envolver(QStringLiteral("Error en la carga de bodegas. Procedimento: "), QStringLiteral("cboBodega_Click"), [&] {
        // Having no current entry counts as key 0, just as the blank first entry does.
        const int32_t id = cboBodega->currentIndex() >= 0 ? cboBodega->currentData().toInt() : 0;
        // fijandoBodega_ stays true while ID_NIDPB is rewritten, so its textChanged handler does
        // nothing; Fin puts it back to false on every way out, early return and exception
        // included.
        fijandoBodega_ = true;
        struct Fin {
            bool& b;
            ~Fin() { b = false; }
        } fin{fijandoBodega_};
        if (id <= 0) {
            ID_NIDPB->clear();
            CD_NUMERO_KEV->clear();
            return;
        }
        ID_NIDPB->setText(QString::number(id));
        // A key with no winery record leaves CD_NUMERO_KEV empty, which blocks the confirmation.
        const std::optional<entVORND_DECL_EXIST_BODEGAS> b = DaoVORND_DECL_EXIST_BODEGAS().Leer(id);
        CD_NUMERO_KEV->setText(b ? ::Matricula(b->fld_CD_PROVINCIA, b->fld_CD_NUMERO_KEV) : QString());
    });
    // Asked outside Envolver, after both code fields are set.
    if (confirmar) ComprobarConfirmacion();
}

void frmDeclaracionProduccion::cboPropietario_Click(bool confirmar) {
    Envolver(QStringLiteral("Error en la carga propietarios. Procedimento: "), QStringLiteral("cboPropietario_Click"),
             [&] { TX_CIFNIF->setText(cboPropietario->currentIndex() >= 0 ? cboPropietario->currentData().toString()
                                                                          : QString()); });
    if (confirmar) ComprobarConfirmacion();
}

void frmDeclaracionProduccion::btnBuscarBodegas_Click() {
    // The look-up form is shared, so each call sets all three target fields, nulling the ones it
    // does not use.
    frmLookUp& l = frmLookUp::Compartido();
    l.oControl1 = nullptr;
    l.oControl2 = nullptr;
    l.oControl3 = ID_NIDPB; // the code column
    l.sTabla = QStringLiteral("Consulta Bodegas");
    l.Mostrar();
    // The winery was already applied through ID_NIDPB's textChanged handler, which never confirms;
    // the only prompt for a look-up choice is raised here.
    ComprobarConfirmacion();
}

void frmDeclaracionProduccion::btnBuscarPropietario_Click() {
    frmLookUp& l = frmLookUp::Compartido();
    l.oControl1 = txtNifBusqueda_; // the NIF column
    l.oControl2 = nullptr;
    l.oControl3 = nullptr;
    l.sTabla = QStringLiteral("Consulta Productores");
    // Cleared first so that a NIF left from an earlier search is not taken when nothing is chosen;
    // an empty result leaves the producer as it was.
    txtNifBusqueda_->clear();
    l.Mostrar();
    const QString nif = txtNifBusqueda_->text().trimmed();
    if (!nif.isEmpty()) {
        vinoCampos::SeleccionarDato(cboPropietario, nif);
        cboPropietario_Click(false);
    }
    ComprobarConfirmacion();
}

void frmDeclaracionProduccion::ComprobarConfirmacion() {
    // Only a new declaration whose selectors are open, once both are chosen.
    if (Modificado() || !cboBodega->isEnabled() || campana_ <= 0 || Matricula().isEmpty() ||
        NifDeclarante().isEmpty())
        return;
    const QString nif = NifDeclarante();
    if (!Preguntar(QStringLiteral(" Se va a proceder a crear una Declaración de Producción para la Bodega ") +
                   Matricula() + QStringLiteral(" y el Productor ") + nif + QStringLiteral(" ¿Desea continuar?")))
        return;
    // The duplicate test is by winery key, NIF and campaign.
    bool existe = false;
    Envolver(QStringLiteral("Error en la carga del formulario. Procedimento: "), QStringLiteral("LeerBodegaPropietario"),
             [&] {
                 existe = oDataDeclaracion
                              ->LeerBodegaPropietario(ID_NIDPB->text(), nif, QString::number(campana_))
                              .has_value();
             });
    // On a duplicate, the selectors stay open so another winery or producer can be chosen.
    if (existe) {
        MostrarMensaje(QStringLiteral("Ya existe declaración de existencia con bodega ") + Matricula() +
                       QStringLiteral(" productor ") + nif + QStringLiteral(" para la campaña ") +
                       QString::number(campana_) + QStringLiteral(". Seleccione otra bodega o productor"));
        return;
    }
    // Locks the selectors and opens the rest of the form, then marks the form as changed.
    EstadoEdicion(true, true);
    MarcarModificado();
}

void frmDeclaracionProduccion::HabilitarSeleccion(bool habilitar) {
    // CD_NUMERO_KEV is already read-only; here it is only greyed along with the other selectors.
    for (QWidget* w : std::initializer_list<QWidget*>{CD_NUMERO_KEV, cboBodega, cboPropietario, btnBuscarBodegas,
                                                      btnBuscarPropietario})
        w->setEnabled(habilitar);
}

// seleccionBloqueada is inverted for the selectors. EstadoEdicion(true, true), as
// ComprobarConfirmacion calls it, locks winery and producer and opens the signature fields, Cuadro
// C, the Cuadro E and Anexo III containers, Cuadro B and the product buttons.
void frmDeclaracionProduccion::EstadoEdicion(bool seleccionBloqueada, bool restoHabilitado) {
    HabilitarSeleccion(!seleccionBloqueada);
    for (QWidget* w : std::initializer_list<QWidget*>{FH_FIRMA, TX_LUGAR, TX_DENOMORIGEN, TX_REGISTRO, fraCuadroC_,
                                                      grdProdCuadroE->parentWidget(), grdProdMaestroIIIA->parentWidget(),
                                                      cboMaestroIIIA->parentWidget(), cboMaestroIIIA, grdProdCuadroB,
                                                      btnNuevoProd, btnBorrarProd, grdProdMaestroIIIA})
        w->setEnabled(restoHabilitado);
}

// --- Saving -------------------------------------------------------------------------------------

QString frmDeclaracionProduccion::GuardarCabecera(entVORND_DECL_PRODUCCION& e) {
    // Built before the branch from the form's Matricula and the entity's NIF and campaign. It is
    // returned as the failure text for a new declaration, while an empty return means success.
    const QString duplicada = QStringLiteral("Ya existe declaración de existencia con bodega ") + Matricula() +
                              QStringLiteral(" propietario ") + e.fld_TX_CIFNIF + QStringLiteral(" para la campaña ") +
                              QString::number(e.fld_NU_CAMP);
    if (!Nuevo()) {
        // An update that finds nothing throws with code 3021 instead of returning a message.
        if (!oDataDeclaracion->Actualizar(e))
            throw ErrorPrograma(3021, QStringLiteral("guardarDatosDeclaraciones"),
                                QStringLiteral("La declaración Nº ") + QString::number(e.fld_ID_SECPRODUCCION) +
                                    QStringLiteral(" ya no existe en la base de datos."));
        return {};
    }
    // Checked again here: another copy of the program may have stored it since the confirmation.
    if (oDataDeclaracion->LeerBodegaPropietario(QString::number(e.fld_ID_NIDPB), e.fld_TX_CIFNIF,
                                                QString::number(e.fld_NU_CAMP)))
        return duplicada;
    // The new number is written into e, so the caller holds it after the insert; an insert failure
    // is reported with the same duplicate text.
    e.fld_ID_SECPRODUCCION = oDataDeclaracion->GetSiguienteIdSecProduccion();
    if (!oDataDeclaracion->Insertar(e)) return duplicada;
    return {};
}
