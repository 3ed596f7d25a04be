/*
 * A form for registration requests, with a list of saved requests on one tab and one request's
 * entry on another. ActualizaCampos reads a request by file number from several tables through
 * gDatos into the widgets, holding setCargando on while it fills. The Click handlers keep the
 * project-type options, the KEV and RE register fields and the sector rules consistent with each
 * other. ValidarSolicitud checks the fields in screen order. GuardarSolicitud rewrites every table
 * of the request inside one transaction, each step deleting old rows before inserting. The global
 * gInscripcion exposes the loaded form to data-layer hooks and is cleared by the destructor.
 */
#include "forms/register/frmInscripcion.h"

#include "ui_frmInscripcion.h"

#include "app/frmDelegacion.h"
#include "common/FuncionesFormularios.h"
#include "common/MostrarMensaje.h"
#include "common/RegistroError.h"
#include "data/cClaseDatosDAO.h"
#include "data/cDataComun.h"
#include "data/cDataComunicaciones.h"
#include "data/cDataDeclaracion.h"
#include "forms/lookup/frmBusquedaEntradas.h"
#include "forms/lookup/frmLookUp.h"
#include "forms/register/VistaPreviaRegistro.h"
#include "forms/register/cDeclarativasRegistro.h"
#include "platform/db/Connection.h"
#include "platform/db/Conversion.h"
#include "platform/ui/FormattedLineEdit.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/UserInteraction.h"
#include "reports/report755_1B.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The loaded request form, for the data layer's insert rule on notification provinces.
frmInscripcion* gInscripcion = nullptr;

// Both hooks read the live form through gInscripcion. With no form loaded, inscripcionCargada and
// inscripcionSinProvinciaNotif both return false.
void InstalarGanchos(GanchosDatos& g) {
    g.inscripcionCargada = [] { return gInscripcion != nullptr; };
    g.inscripcionSinProvinciaNotif = [] {
        return gInscripcion && gInscripcion->findChild<QComboBox*>(QStringLiteral("Combo5"))->currentText().isEmpty();
    };
}

// Title of the question boxes this form raises.
const QString kTesmora = QStringLiteral("Tesmora");
// Combo1 text that marks a services company. It enables the service options and stores
// C_TIPO_INDUSTRIA 2.
const QString kServicios = QStringLiteral("EMPRESA DE SERVICIOS");
const QString kAgroalimentaria = QStringLiteral("INDUSTRIA AGROALIMENTARIA");
// The documents layout and its scroll bar work in twips and convert to pixels with this factor.
constexpr int kTwipsPorPixel = 15;

// Whole-number text with no decimals, used in WHERE clauses and padded fields. For example,
// num(1234.0) gives "1234".
QString num(double n) { return QString::number(n, 'f', 0); }

// A NULL or empty value becomes an empty string.
QString texto(const Valor& v) { return v.isNullOrEmpty() ? QString() : v.str(); }

// A NULL or empty value becomes 0.
double numero(const Valor& v) { return v.isNullOrEmpty() ? 0 : v.toDouble(); }

// A stored number shown with zeros on the left; empty when absent or 0.
QString ceros(const Valor& v, int longitud) {
    // For example, N_POSTAL 8001 with longitud 5 shows as "08001", while 0 or NULL leaves the
    // field empty.
    const double n = numero(v);
    return n == 0 ? QString() : RellenarCeros(num(n), longitud);
}

Valor valorTexto(const QString& t) { return Valor(t); }

// What a formatted field stores; validation has refused what cannot be stored, so a failure
// here stops the save instead of writing an empty value.
Valor valorCampo(const ui::FormattedLineEdit* campo) {
    // The error carries the field's object name and caption, so the message names the field that
    // stopped the save.
    if (std::optional<Valor> v = campo->storedValue()) return *v;
    throw ErrorPrograma(3421, campo->objectName(),
                        QStringLiteral("El campo \"%1\" no contiene un número válido.").arg(campo->caption()));
}


} // namespace

frmInscripcion::frmInscripcion(QWidget* parent) : cFormularioRegistro(parent), ui_(new Ui::frmInscripcion) {
    ui_->setupUi(this);
    // Abrir keeps the form on its own stack, so closing must not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    RegistrarLlamador(QStringLiteral("Inscripcion"));
    RegistrarFormulario(this);
    // Set before the hooks are installed so that they see this form. The destructor clears it only
    // while it still points here.
    gInscripcion = this;
    // The default hooks and, when gDatos exists, its own hooks get the same two lambdas.
    InstalarGanchos(cClaseDatosDAO::ganchosPorDefecto());
    if (gDatos) InstalarGanchos(gDatos->ganchos());
    auto* principal = qobject_cast<QVBoxLayout*>(layout());
    CrearHerramientas(principal, HerramientasEntrada(QStringLiteral("Copia la solicitud seleccionada")));
    // The list is keyed by its "expediente" column, whose value ActualizaCampos receives whenever
    // a row is shown.
    PrepararListaEntradas(
        ui_->GridEX1,
        {.numero = QStringLiteral("expediente"), .cif = QStringLiteral("cif"), .nombre = QStringLiteral("industria")},
        {
            {.key = "MatriculaKEV", .caption = "Matrícula (K.E.V.)", .width = 120},
            {.key = "MatriculaRE", .caption = "Matrícula (R.E.)", .width = 120},
        });

    // The pick-list button stays small beside its combo; the tax number and e-mail boxes in the last
    // column would otherwise shrink to a few characters.
    ui_->btnBuscarActividad->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui_->btnBuscarActividad->setFixedWidth(32);
    ui_->btnBuscarActividad->setToolTip(QStringLiteral("Búsqueda alfabética de actividades"));
    ui_->Combo4->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Widths in digit advances: 15 for the tax number and 24 for the e-mail.
    ui_->fpText2->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 15);
    ui_->fpText7->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 24);

    // Hidden templates of the control arrays.
    ui_->chkSeccion_0->setVisible(false);
    // These templates only set the look, such as the bold font that CargarDeclarativas gives new
    // declarative boxes; they are never shown.
    ui_->chkSeccion_0->setEnabled(false);
    ui_->chkDeclarativas_0->setVisible(false);
    QFont negrita = ui_->chkDeclarativas_0->font();
    negrita.setBold(true);
    ui_->chkDeclarativas_0->setFont(negrita);
    ui_->cboTipoEmpresaTam->setVisible(false);
    ui_->lblTipoEmpresaTam->setVisible(false);
    ui_->optArtesania->setVisible(false);
    ui_->lblArtesania->setVisible(false);

    // The documents panel: built here because its size follows the master data.
    panel8_ = new QWidget(ui_->fraDocumentos);
    // The panel is placed by hand inside fraDocumentos and moved by scrollDocumentos, so it gets
    // no layout.
    panel8_->setObjectName(QStringLiteral("panel8"));
    auto* docs1 = new QGroupBox(QStringLiteral("Documentos"), panel8_);
    docs1->setObjectName(QStringLiteral("SSDocumentos1"));
    auto* docs2 = new QGroupBox(panel8_);
    docs2->setObjectName(QStringLiteral("SSDocumentos2"));
    auto* chk2 = new QCheckBox(docs2);
    chk2->setObjectName(QStringLiteral("chkDocumentos2"));
    auto* l2 = new QGridLayout(docs2);
    auto* letras = new QLineEdit(docs2);
    letras->setObjectName(QStringLiteral("TX_LETRAS"));
    letras->setMaxLength(100);
    auto* fecha = new QDateEdit(docs2);
    fecha->setObjectName(QStringLiteral("FH_LETRAS"));
    fecha->setCalendarPopup(true);
    fecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    auto* proc = new QLineEdit(docs2);
    proc->setObjectName(QStringLiteral("TX_PROCEDIMIENTO"));
    proc->setMaxLength(100);
    l2->addWidget(chk2, 0, 0);
    l2->addWidget(new QLabel(QStringLiteral("Los documentos relacionados en los artículos 7.2 letras"), docs2), 0, 1);
    l2->addWidget(letras, 0, 2);
    l2->addWidget(new QLabel(QStringLiteral("ya obran en poder de la Administración los cuales fueron presentados"),
                             docs2),
                  1, 1, 1, 2);
    l2->addWidget(new QLabel(QStringLiteral("con fecha"), docs2), 2, 1);
    l2->addWidget(fecha, 2, 2);
    l2->addWidget(new QLabel(QStringLiteral("para el procedimiento"), docs2), 3, 1);
    l2->addWidget(proc, 3, 2);
    // Filtering fraDocumentos lets eventFilter lay the panel out again whenever the frame is
    // resized.
    ui_->fraDocumentos->installEventFilter(this);
    // ColocarDocumentos shows the scroll bar only when the panel is taller than the frame.
    ui_->scrollDocumentos->setVisible(false);
    connect(ui_->scrollDocumentos, &QScrollBar::valueChanged, this, &frmInscripcion::scrollDocumentos_Change);
    // Ticking the box shows or hides the letters and date fields of documents already submitted.
    connect(chk2, &QCheckBox::clicked, this, [this] { chkDocumentos2_Click(); });

    // Colours the user sees for mandatory and read-only fields.
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui_->Combo1, ui_->fpText1, ui_->fpText2, ui_->cboSector, ui_->TX_NVIAC, ui_->Combo2, ui_->Combo3,
             ui_->fpText4, ui_->Combo4, ui_->fpText8, ui_->fpText9, ui_->fpText5, ui_->fpText18, ui_->fpText17,
             ui_->fpText11, ui_->TX_NVIAC_REP, ui_->Combo7, ui_->Combo6, ui_->fpText15})
        PintarFondo(w, kColorObligatorio);
    // Read-only, and filled by MostrarDivision from the chosen activity.
    PintarFondo(ui_->fpText19, kColorDeshabilitado);
    PintarFondo(ui_->fpText20, kColorDeshabilitado);

    FormatearCampos();
    // Change tracking is attached after the formats are set, so setting them does not count as a
    // change.
    VigilarCambios(this);
    VigilarPestanas(ui_->vsIndexTab1);

    // Zeros on the left when a field is left.
    for (QLineEdit* nif : {ui_->fpText2, ui_->fpText17, ui_->fpText26})
        CompletarAlSalir(nif, [](const QString& t) {
            // Tax numbers that start with a digit are padded to 9 characters, so "1234567X"
            // becomes "01234567X". Those starting with a letter, and empty ones, stay as typed.
            return !t.isEmpty() && t.at(0).isDigit() ? RellenarCeros(t, 9) : t;
        });
    // Postal codes are padded to 5 only when not empty.
    for (QLineEdit* cp : {ui_->fpText4, ui_->fpText15, ui_->fpText30})
        CompletarAlSalir(cp, [](const QString& t) { return t.isEmpty() ? t : RellenarCeros(t, 5); });
    // The KEV province and number are padded without the empty check that the postal codes have.
    CompletarAlSalir(ui_->fpText10, [](const QString& t) { return RellenarCeros(t, 2); });
    CompletarAlSalir(ui_->fpText21, [](const QString& t) { return RellenarCeros(t, 5); });
    // The RE number is padded to 4 only for sector 10 and only when the field is not empty.
    CompletarAlSalir(ui_->fpRE1, [this](const QString& t) {
        return CodigoSector() == 10 && !t.isEmpty() ? RellenarCeros(t, 4) : t;
    });
    // Editing any part of the communication number decides again whether its date is shown.
    for (QLineEdit* parte : std::initializer_list<QLineEdit*>{ui_->fpNumComunicacionProv, ui_->fpNumComunicacionSerie,
                                                              ui_->fpNumComunicacionAnyo})
        connect(parte, &QLineEdit::editingFinished, this, [this] { MostrarFechaComunicacion(); });

    // Builds a slot that runs a member function through Proteger under the routine name. rutina
    // points to a string literal, so it outlives the connection.
    auto proteger = [this](const char* rutina, auto metodo) {
        return [this, rutina, metodo] { Proteger(QString::fromUtf8(rutina), [&] { (this->*metodo)(); }); };
    };
    // activated fires only on a user's choice, never on setCurrentIndex, so loading a request does
    // not trigger these handlers.
    connect(ui_->cboComunicacion, &QComboBox::activated, this,
            proteger("cboComunicacion_Click", &frmInscripcion::cboComunicacion_Click));
    connect(ui_->cboSector, &QComboBox::activated, this, proteger("cboSector_Click", &frmInscripcion::cboSector_Click));
    connect(ui_->Combo2, &QComboBox::activated, this, proteger("Combo2_Click", &frmInscripcion::Combo2_Click));
    // Choosing a representative or notification province refills its own municipality combo.
    connect(ui_->Combo7, &QComboBox::activated, this, [this] {
        Proteger(QStringLiteral("Combo7_Validate"), [&] { cListasRegistro::LlenarMunicipios(ui_->Combo7, ui_->Combo6); });
    });
    connect(ui_->Combo5, &QComboBox::activated, this, [this] {
        Proteger(QStringLiteral("Combo5_Validate"), [&] { cListasRegistro::LlenarMunicipios(ui_->Combo5, ui_->Combo8); });
    });
    connect(ui_->Combo4, &QComboBox::activated, this, proteger("Combo4_Validate", &frmInscripcion::MostrarDivision));
    connect(ui_->Combo1, &QComboBox::activated, this, proteger("Combo1_Click", &frmInscripcion::Combo1_Click));
    connect(ui_->SSOption1, &QRadioButton::clicked, this, proteger("SSOption1_Click", &frmInscripcion::SSOption1_Click));
    connect(ui_->SSOption2, &QRadioButton::clicked, this, proteger("SSOption2_Click", &frmInscripcion::SSOption2_Click));
    connect(ui_->SSOption3, &QRadioButton::clicked, this, proteger("SSOption3_Click", &frmInscripcion::SSOption34_Click));
    connect(ui_->SSOption4, &QRadioButton::clicked, this, proteger("SSOption4_Click", &frmInscripcion::SSOption34_Click));
    connect(ui_->SSCheck2, &QCheckBox::clicked, this, proteger("SSCheck2_Click", &frmInscripcion::SSCheck2_Click));
    connect(ui_->btnCargarDeclarativas, &QPushButton::clicked, this,
            proteger("btnCargarDeclarativas_Click", &frmInscripcion::btnCargarDeclarativas_Click));
    connect(ui_->btnBuscarActividad, &QPushButton::clicked, this, [this] {
        Proteger(QStringLiteral("btnBuscarActividad_Click"), [&] {
            cListasRegistro::BuscarActividad(ui_->Combo4);
        });
    });

    // Runs last, once every widget, the documents panel and every connection exist.
    Form_Load();
}

frmInscripcion::~frmInscripcion() {
    // Cleared only if no newer form has taken the global since.
    if (gInscripcion == this) gInscripcion = nullptr;
}

// Refuses while the database is not open; otherwise runs the form modally on the stack and
// destroys it on return.
void frmInscripcion::Abrir(QWidget* parent) {
    if (!ComprobarBaseDatosAbierta()) return;
    frmInscripcion f(parent);
    f.exec();
}

// --- Loading ------------------------------------------------------------------------------------

void frmInscripcion::Form_Load() {
    RestaurarPosicionFormulario(this);
    // mes holds today's date as dd/MM/yyyy text.
    mes = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // A failed read of the list or of the sections and documents is dropped, and the form opens
    // with whatever did load.
    try {
        CargarListaSolicitudes();
    } catch (const ErrorPrograma&) {
    }
    LlenarCombos();
    LimpiarTipoProyecto();
    try {
        CrearOpSeccionesAfectadas();
        CargarDocumentos();
    } catch (const ErrorPrograma&) {
    }
    // With requests in the list, the current row's request is shown; with none, the entry panels
    // are hidden.
    if (filas_ > 0) {
        Proteger(QStringLiteral("Form_Load"), [&] {
            ActualizaCampos(ValorColumnaRejilla(ui_->GridEX1, QStringLiteral("expediente")).toDouble());
        });
        iRow = FilaMostrada();
    }
    // Loading is not a change, so closing right away asks nothing.
    LimpiarModificado();
    if (filas_ == 0) {
        MostrarEntrada(false);
    }
    ui_->vsIndexTab1->setCurrentIndex(0);
}

void frmInscripcion::CargarListaSolicitudes() {
    // filas_ and columnas_ are passed for RellenarLista to set; the commands test filas_ to see
    // whether the list is empty.
    db::Recordset rs = gDataDeclaracion->ObtenerInscripcion();
    RellenarLista(rs, filas_, columnas_, lista_);
}

void frmInscripcion::LlenarCombos() {
    // Each list is filled in its own step, so a data error in one is dropped and the others still
    // load.
    auto paso = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const ErrorPrograma&) {
        }
    };
    paso([&] {
        cListasRegistro::LlenarActividades(ui_->Combo4);
    });
    paso([&] { cListasRegistro::LlenarProvincias(ui_->Combo2, QStringLiteral("S"), false); });
    paso([&] { cListasRegistro::LlenarProvincias(ui_->Combo7, {}, false); });
    paso([&] { cListasRegistro::LlenarProvincias(ui_->Combo5, {}, true); });
    paso([&] {
        ui_->cboTipoEmpresaTam->clear();
        // The leading empty item lets the company size and the sector stay unset.
        ui_->cboTipoEmpresaTam->addItem(QString());
        for (db::Recordset r = gDataComun->ObtenerValoresDominio(QStringLiteral("VORN_TIPO_INDUSTRIA"), -1, {}, {});
             !r.isEOF(); r.MoveNext())
            ui_->cboTipoEmpresaTam->addItem(texto(r["D_DESC"]));
    });
    paso([&] {
        ui_->cboSector->clear();
        ui_->cboSector->addItem(QString());
        // The sector code is kept as item data; ActualizaCampos and cboSector_Click find items
        // with findData.
        for (db::Recordset r = gDataComun->ObtenerSectores({}); !r.isEOF(); r.MoveNext())
            ui_->cboSector->addItem(texto(r["D_SECTOR"]), r["C_SECTOR"].toInt32());
    });
    paso([&] {
        // CargarTiposVia runs once, before the three street-type combos are filled from it.
        listas_.CargarTiposVia();
        listas_.LlenarTipoVia(ui_->cboTipoVia);
    });
    paso([&] { listas_.LlenarTipoVia(ui_->cboTipoViaRep); });
    paso([&] { listas_.LlenarTipoVia(ui_->cboTipoViaNot); });
    paso([&] { LlenarComunicaciones(); });
}




void frmInscripcion::LlenarComunicaciones() {
    ui_->cboComunicacion->clear();
    // Items read as tax number, a space, then the name, with the communication id as data.
    for (db::Recordset r = gDataComunicaciones->ObtenerComunicacion(true, 0); !r.isEOF(); r.MoveNext())
        ui_->cboComunicacion->addItem(texto(r["TX_CIFNIF"]) + QLatin1Char(' ') + texto(r["TX_NOMBRE"]),
                                      r["ID_COMUNICACION"].toDouble());
    // Nothing is selected after the fill.
    ui_->cboComunicacion->setCurrentIndex(-1);
}

int frmInscripcion::BuscaIndiceComunicacion(double comunicacion) const {
    // The last match wins. It returns -1 when the id is absent, and setCurrentIndex(-1) then
    // leaves no selection.
    int r = -1;
    for (int i = 0; i < ui_->cboComunicacion->count(); ++i)
        if (ui_->cboComunicacion->itemData(i).toDouble() == comunicacion) r = i;
    return r;
}

// Shows or hides the whole entry area, not the list.
void frmInscripcion::MostrarEntrada(bool visible) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui_->Combo1, ui_->lblTipoIndustria, ui_->SSFrameIndustria, ui_->SSFrameRepresentante,
             ui_->SSFrameTipoProyecto, ui_->SSFrameNotificacion, ui_->SSDeclarativas, ui_->fraDocumentos,
             ui_->fpNumComunicacionProv, ui_->fpNumComunicacionSerie, ui_->fpNumComunicacionAnyo, ui_->lblBarra1,
             ui_->lblBarra2, ui_->lblNumComunicacion, ui_->fpFhComunicacion, ui_->lblFhComunicacion,
             ui_->cboComunicacion, ui_->lblComunicacion, ui_->SSFrameSeccionesAfectadas})
        w->setVisible(visible);
    // Hiding also disables the KEV and RE fields. Showing checks the communication date again and
    // lays out the documents panel, whose frame only now has a real size.
    if (!visible) {
        ui_->scrollDocumentos->setVisible(false);
        for (QWidget* w : std::initializer_list<QWidget*>{ui_->fpText10, ui_->fpText21, ui_->fpRE1, ui_->fpRE2})
            w->setEnabled(false);
    } else {
        MostrarFechaComunicacion();
        ColocarDocumentos();
    }
}

// Sets the digit counts and captions of the numeric fields. valorCampo's error message names a
// field by this caption.
void frmInscripcion::FormatearCampos() {
    const struct {
        ui::FormattedLineEdit* campo;
        int digitos;
        const char* nombre;
    } enteros[] = {
        {ui_->fpNumComunicacionSerie, 3, "Serie del Nº Comunicación"},
        {ui_->fpNumComunicacionAnyo, 2, "Año del Nº Comunicación"},
        {ui_->fpText10, 2, "Matrícula (K.E.V.) - provincia"},
        {ui_->fpText21, 5, "Matrícula (K.E.V.) - número"},
        {ui_->fpRE1, 4, "Matrícula (R.E.)"},
        {ui_->fpText4, 5, "Código Postal"},
        {ui_->fpText15, 5, "Código Postal del representante"},
        {ui_->fpText30, 5, "Código postal notificación"},
    };
    // For example, fpText21 with 5 digits takes at most five digits, and its KEV number is padded
    // to that length on display.
    for (const auto& e : enteros) {
        e.campo->setDigits(e.digitos);
        e.campo->setCaption(QString::fromUtf8(e.nombre));
    }
    // Counts are shown with "," between thousands.
    ui_->fpText9->setGroupedDigits(5);
    ui_->fpText9->setCaption(QStringLiteral("Nº de Establecimientos que posee incluido éste"));
}

void frmInscripcion::FilaListaCambiada(const QModelIndex& previa) {
    // Ignored while a request is being filled, when the list is empty, or when it has no current
    // row.
    if (Cargando() || filas_ == 0 || ui_->GridEX1->currentRow() < 0) return;
    // Another row replaces the entry on screen: pending changes are offered first.
    if (!AceptarCambioDeFila(previa)) return;
    ActualizaCampos(ValorColumnaRejilla(ui_->GridEX1, QStringLiteral("expediente")).toDouble());
    iRow = FilaMostrada();
}

// With copia the fields load from request n but ci_expediente becomes 0, so the next save creates
// a new request from them.
void frmInscripcion::ActualizaCampos(double n, bool copia) {
    LimpiarTipoProyecto();
    ci_expediente = copia ? 0 : n;
    // Fin resets the loading flag on any exit, including an exception thrown by a read below.
    setCargando(true);
    struct Fin {
        frmInscripcion* f;
        ~Fin() { f->setCargando(false); }
    } fin{this};

    // Industry.
    int provincia = 0;
    // Each LeerFila loads one row of that table. When the row is missing, the widgets of that
    // block keep their previous content.
    if (gDatos->LeerFila(QStringLiteral("VORN_INDUSTRIAS"), QStringLiteral("CI_EXPEDIENTE = ") + num(n))) {
        auto c = [](const char* col) { return gDatos->campo(QStringLiteral("VORN_INDUSTRIAS"), QString::fromUtf8(col)); };
        ui_->fpText1->setText(texto(c("T_NOMBRE")));
        ui_->fpText2->setText(texto(c("T_CIFNIF")));
        listas_.MostrarTipoVia(ui_->cboTipoVia, texto(c("TX_TVIA")));
        ui_->TX_NVIAC->setText(texto(c("TX_NVIAC")).trimmed());
        ui_->TX_NUMER->setText(texto(c("TX_NUMER")).trimmed());
        ui_->TX_CNUMER->setText(texto(c("TX_CNUMER")).trimmed());
        ui_->TX_KMT->setText(texto(c("TX_KMT")).trimmed());
        ui_->TX_BLOQ->setText(texto(c("TX_BLOQ")).trimmed());
        ui_->TX_PORT->setText(texto(c("TX_PORT")).trimmed());
        ui_->TX_ESCA->setText(texto(c("TX_ESCA")).trimmed());
        ui_->TX_PLAN->setText(texto(c("TX_PLAN")).trimmed());
        ui_->TX_PUER->setText(texto(c("TX_PUER")).trimmed());
        provincia = static_cast<int>(numero(c("C_PROVINCIA_IND")));
        // The order matters: province first, then its municipalities, then the municipality,
        // because Seleccionar on Combo3 needs the list that LlenarMunicipios has just filled.
        cListasRegistro::Seleccionar(ui_->Combo2, cListasRegistro::NombreProvincia(provincia));
        cListasRegistro::LlenarMunicipios(ui_->Combo2, ui_->Combo3);
        cListasRegistro::Seleccionar(ui_->Combo3, cListasRegistro::NombreMunicipio(provincia, static_cast<int>(numero(c("C_MUNICIPIO_IND")))));
        ui_->fpText4->setText(ceros(c("N_POSTAL"), 5));
        ui_->fpText5->setText(texto(c("T_TELEFONO")));
        ui_->fpText6->setText(texto(c("T_FAX")));
        ui_->fpText7->setText(texto(c("E_MAIL")));
        const Valor notifProv = c("C_PROVINCIA_NOTIF");
        const Valor notifMun = c("C_MUNICIPIO_NOTIF");
        listas_.MostrarTipoVia(ui_->cboTipoViaNot, texto(c("TX_TVIA_NOT")));
        ui_->TX_NVIAC_NOT->setText(texto(c("TX_NVIAC_NOT")).trimmed());
        ui_->TX_NUMER_NOT->setText(texto(c("TX_NUMER_NOT")).trimmed());
        ui_->TX_CNUMER_NOT->setText(texto(c("TX_CNUMER_NOT")).trimmed());
        ui_->TX_KMT_NOT->setText(texto(c("TX_KMT_NOT")).trimmed());
        ui_->TX_BLOQ_NOT->setText(texto(c("TX_BLOQ_NOT")).trimmed());
        ui_->TX_PORT_NOT->setText(texto(c("TX_PORT_NOT")).trimmed());
        ui_->TX_ESCA_NOT->setText(texto(c("TX_ESCA_NOT")).trimmed());
        ui_->TX_PLAN_NOT->setText(texto(c("TX_PLAN_NOT")).trimmed());
        ui_->TX_PUER_NOT->setText(texto(c("TX_PUER_NOT")).trimmed());
        ui_->fpText29->setText(texto(c("T_FAX_NOTIF")).trimmed());
        ui_->fpText25->setText(texto(c("T_TELEFONO_NOTIF")).trimmed());
        const Valor cpNot = c("N_POSTAL_NOTIF");
        // A NULL postal code leaves the field empty; a stored 0 shows as "00000".
        ui_->fpText30->setText(cpNot.isNullOrEmpty() ? QString() : RellenarCeros(num(numero(cpNot)), 5));
        const int pn = static_cast<int>(numero(notifProv));
        cListasRegistro::Seleccionar(ui_->Combo5, cListasRegistro::NombreProvincia(pn));
        cListasRegistro::LlenarMunicipios(ui_->Combo5, ui_->Combo8);
        cListasRegistro::Seleccionar(ui_->Combo8, notifMun.isNullOrEmpty() ? QString()
                                                          : cListasRegistro::NombreMunicipio(pn, static_cast<int>(numero(notifMun))));
        ui_->fpText8->setText(texto(c("T_ROTULO")));
        ui_->fpText9->setText(db::displayNumber(numero(c("N_ESTABLECIMIENTO")), 0));
        const int tipo = static_cast<int>(numero(c("C_TIPO_INDUSTRIA")));
        // C_TIPO_INDUSTRIA 1 selects item 0, 2 selects item 1, and anything else selects nothing.
        // Combo1_Click then applies the services rule.
        ui_->Combo1->setCurrentIndex(tipo == 2 ? 1 : (tipo == 1 ? 0 : -1));
        Combo1_Click();
        const double kevP = numero(c("C_PROV_KEV"));
        const double kevN = numero(c("C_NUM_KEV"));
        // CerrarSector01 below clears the KEV text, so the stored values are parked in the "valor"
        // property and shown at the end, once the project types have settled.
        ui_->fpText10->setProperty("valor", kevP);
        ui_->fpText21->setProperty("valor", kevN);
    }
    // Main activity.
    ui_->Combo4->setCurrentIndex(-1);
    // Only the activity code is stored; it is shown through its description from the activity
    // master list.
    if (gDatos->LeerFila(QStringLiteral("VORN_ACTIVIDADES_INDUSTRIA"), QStringLiteral("CI_EXPEDIENTE = ") + num(n))) {
        const QString act = texto(gDatos->campo(QStringLiteral("VORN_ACTIVIDADES_INDUSTRIA"), QStringLiteral("C_ACTIVIDAD")));
        db::Recordset r = gDataComun->ObtenerActividadesSubdivisiones(act);
        if (r.RecordCount() > 0) cListasRegistro::Seleccionar(ui_->Combo4, texto(r["D_ACTIVIDAD"]));
    }
    // Options are closed and cleared here; the request's stored types are replayed further down.
    CerrarSector01();
    CerrarVino();

    // Request.
    fechaEntrada_ = QDate::currentDate();
    // The entry date stays today when the request has no row or no F_ENTRADA.
    if (gDatos->LeerFila(QStringLiteral("VORN_SOLICITUDES"), QStringLiteral("CI_EXPEDIENTE = ") + num(n))) {
        auto c = [](const char* col) { return gDatos->campo(QStringLiteral("VORN_SOLICITUDES"), QString::fromUtf8(col)); };
        ui_->fpText18->setText(texto(c("T_NOMBRE_REP")));
        ui_->fpText17->setText(texto(c("T_CIFNIF_REP")));
        ui_->fpText11->setText(texto(c("T_CARGO_REP")));
        listas_.MostrarTipoVia(ui_->cboTipoViaRep, texto(c("TX_TVIA_REP")));
        ui_->TX_NVIAC_REP->setText(texto(c("TX_NVIAC_REP")).trimmed());
        ui_->TX_NUMER_REP->setText(texto(c("TX_NUMER_REP")).trimmed());
        ui_->TX_CNUMER_REP->setText(texto(c("TX_CNUMER_REP")).trimmed());
        ui_->TX_KMT_REP->setText(texto(c("TX_KMT_REP")).trimmed());
        ui_->TX_BLOQ_REP->setText(texto(c("TX_BLOQ_REP")).trimmed());
        ui_->TX_PORT_REP->setText(texto(c("TX_PORT_REP")).trimmed());
        ui_->TX_ESCA_REP->setText(texto(c("TX_ESCA_REP")).trimmed());
        ui_->TX_PLAN_REP->setText(texto(c("TX_PLAN_REP")).trimmed());
        ui_->TX_PUER_REP->setText(texto(c("TX_PUER_REP")).trimmed());
        const int pr = static_cast<int>(numero(c("C_PROVINCIA_REP")));
        const QString nombrePr = cListasRegistro::NombreProvincia(pr);
        ui_->Combo7->setCurrentIndex(-1);
        ui_->Combo6->clear();
        if (!nombrePr.isEmpty()) {
            cListasRegistro::Seleccionar(ui_->Combo7, nombrePr);
            cListasRegistro::LlenarMunicipios(ui_->Combo7, ui_->Combo6);
            cListasRegistro::Seleccionar(ui_->Combo6, cListasRegistro::NombreMunicipio(pr, static_cast<int>(numero(c("C_MUNICIPIO_REP")))));
        }
        ui_->fpText15->setText(ceros(c("N_POSTAL_REP"), 5));
        ui_->fpText14->setText(texto(c("T_TELEFONO_REP")));
        ui_->fpText13->setText(texto(c("T_FAX_REP")));
        ui_->fpText12->setText(texto(c("E_MAIL_REP")));
        ui_->fpText22->setText(texto(c("T_AUTOR")));
        ui_->SSCheck15->setChecked(!texto(c("T_AUTOR")).isEmpty());
        ui_->fpText23->setText(texto(c("T_TITULACION")));
        ui_->fpText26->setText(texto(c("TX_CIFNIF_AUTOR")));
        ui_->fpText27->setText(texto(c("TX_ESPECIALIDAD")));
        const Valor fc = c("FH_COMUNICACION");
        ui_->fpFhComunicacion->setDate(fc.isNullOrEmpty() ? QDate::currentDate() : fc.toDate().date());
        // TX_COMUNICACION is stored as province\series\year. Any other number of parts leaves all
        // three fields empty, so "08\012\19" fills them and "08\012" does not.
        const QStringList partes = texto(c("TX_COMUNICACION")).split(QLatin1Char('\\'));
        const bool tres = partes.size() == 3;
        ui_->fpNumComunicacionProv->setText(tres ? partes[0] : QString());
        ui_->fpNumComunicacionSerie->setText(tres ? partes[1] : QString());
        ui_->fpNumComunicacionAnyo->setText(tres ? partes[2] : QString());
        MostrarFechaComunicacion();
        // The linked communication is selected by id; an absent id leaves no selection.
        ui_->cboComunicacion->setCurrentIndex(BuscaIndiceComunicacion(numero(c("ID_COMUNICACION"))));
        const Valor fe = c("F_ENTRADA");
        if (!fe.isNullOrEmpty()) fechaEntrada_ = fe.toDate().date();
        // Documents already submitted.
        const Valor letras = c("TX_LETRAS"), fl = c("FH_LETRAS"), proc = c("TX_PROCEDIMIENTO");
        // The documents-panel controls are built in code, so they are found by object name.
        auto* chk2 = findChild<QCheckBox*>(QStringLiteral("chkDocumentos2"));
        // The box is ticked when any one of letters, date or procedure is stored.
        chk2->setChecked(!texto(letras).isEmpty() || !fl.isNullOrEmpty() || !texto(proc).isEmpty());
        findChild<QLineEdit*>(QStringLiteral("TX_LETRAS"))->setText(texto(letras));
        findChild<QDateEdit*>(QStringLiteral("FH_LETRAS"))
            ->setDate(fl.isNullOrEmpty() ? QDate::currentDate() : fl.toDate().date());
        findChild<QLineEdit*>(QStringLiteral("TX_PROCEDIMIENTO"))->setText(texto(proc));
        chkDocumentos2_Click();
    }
    // SSCheck2 shows only for requests entered before 2010.
    VisibilidadAdecuacion(fechaEntrada_);

    // Section boxes are rebuilt from master data, then ticked from the section codes of the stored
    // project types.
    CrearOpSeccionesAfectadas();
    for (db::Recordset r = gDataDeclaracion->ObtenerTiposProyecto(n, {}); !r.isEOF(); r.MoveNext())
        activarSeccionesAfectadas(texto(r["CD_SECCION_AFECTADA"]));
    MostrarDivision();

    // Register row.
    ciRegistro_ = 0;
    {
        // The request row links to its VORN_REGISTROS row; ciRegistro_ stays 0 when there is none.
        db::Recordset r = gDatos->LeerLista(QStringLiteral("SELECT CI_REGISTRO FROM VORN_SOLICITUDES WHERE CI_EXPEDIENTE = ") +
                                            num(n));
        if (r.RecordCount() > 0) ciRegistro_ = numero(r["CI_REGISTRO"]);
    }
    ui_->cboSector->setCurrentIndex(-1);
    // The sector combo's data is the sector code, so findData gives the index; an unknown code
    // gives -1 and no selection.
    if (gDatos->LeerFila(QStringLiteral("VORN_REGISTROS"), QStringLiteral("CI_REGISTRO = ") + num(ciRegistro_))) {
        auto c = [](const char* col) { return gDatos->campo(QStringLiteral("VORN_REGISTROS"), QString::fromUtf8(col)); };
        const Valor tam = c("LG_TIPO_INDUSTRIA");
        cListasRegistro::Seleccionar(ui_->cboTipoEmpresaTam,
                    tam.isNullOrEmpty() ? QString()
                                        : DescripcionDominio(QStringLiteral("VORN_TIPO_INDUSTRIA"), tam.toInt32()));
        const int sector = static_cast<int>(numero(c("C_SECTOR")));
        const int idx = ui_->cboSector->findData(sector);
        ui_->cboSector->setCurrentIndex(idx);
    }
    // The bottler number, or an empty Valor when VORN_INDUSTRIAS has no such column.
    const Valor re = gDatos->tieneCampo(QStringLiteral("VORN_INDUSTRIAS"), QStringLiteral("NU_REGISTRO_ENV"))
                         ? gDatos->campo(QStringLiteral("VORN_INDUSTRIAS"), QStringLiteral("NU_REGISTRO_ENV"))
                         : Valor();
    // Declaratives and documents.
    BorrarDeclarativas();
    // Declaratives are created for the ticked sections only, then ticked by id from the request's
    // stored ones.
    CargarDeclarativas(FiltroSeccionesAfectadas());
    for (db::Recordset r = gDataDeclaracion->ObtenerDeclarativasSolicitud(n, {}); !r.isEOF(); r.MoveNext())
        for (QCheckBox* b : chkDeclarativas_)
            if (b->property("tag").toString() == texto(r["id_declarativa"])) b->setChecked(true);
    // Document widgets are rebuilt; each stored document then ticks its box and fills its free
    // text, matched by the "tag" code.
    CargarDocumentos();
    for (db::Recordset r = gDataDeclaracion->ObtenerDocumentosSolicitudDesc(n, 0); !r.isEOF(); r.MoveNext()) {
        const QString doc = texto(r["C_DOCUMENTO"]);
        for (QCheckBox* b : chkDocumentos_)
            if (b->property("tag").toString() == doc) b->setChecked(true);
        for (QPlainTextEdit* p : fpDocumentos_)
            if (p->property("tag").toString() == doc) p->setPlainText(texto(r["TX_ESPECIFICAR"]));
    }
    // Loading ends before the stored types are replayed through the Click handlers. The changes
    // those handlers mark are cleared by LimpiarModificado at the end.
    setCargando(false);
    provinciaCambiada_ = false;
    // The options are closed again, and sections and the declaratives button are locked, so a
    // loaded request keeps its sections.
    CerrarSector01();
    CerrarVino();
    habilitarSeccionesAfectadas(false);
    // Called with false, so sector 01 reopens on SSOption1; the loop below then replays the stored
    // types.
    habilitarTipoProyectos(false);

    // Stored project types.
    for (db::Recordset r = gDataDeclaracion->ObtenerSolicitudesTipos(n); !r.isEOF(); r.MoveNext()) {
        // Each stored type replays its option. For example, type 24 selects SSOption2 and ticks
        // SSCheck6 (24 − 18); 30 and 60 select SSOption3 and SSOption4.
        const int t = static_cast<int>(numero(r["C_TIPO_PROYECTO"]));
        if (t == 10) {
            Opcion(ui_->SSOption1, true);
            SSOption1_Click();
        } else if (t == 30 || t == 60) {
            Opcion(t == 30 ? ui_->SSOption3 : ui_->SSOption4, true);
            SSOption34_Click();
        } else if (t >= 21 && t <= 29) {
            Opcion(ui_->SSOption2, true);
            SSOption2_Click();
            findChild<QCheckBox*>(QStringLiteral("SSCheck%1").arg(t - 18))->setChecked(true);
        } else if (t == 40) {
            Opcion(ui_->optServicioIngenieria, true);
        } else if (t == 41) {
            Opcion(ui_->optServicioAsistencia, true);
        } else if (t == 50) {
            ui_->SSCheck2->setChecked(true);
        } else if (t == 100) {
            Opcion(ui_->optInclusionVino, true);
        } else if (t == 110) {
            Opcion(ui_->optBajaVino, true);
        } else if (t == 200) {
            Opcion(ui_->optArtesania, true);
        }
    }
    // Register numbers, once the project types have settled: the project types that ask for
    // them keep them editable even when the stored number is missing.
    const bool matriculas = ModificacionElegida() || ui_->SSCheck2->isChecked();
    const bool envasador = CodigoSector() == 10;
    // A packer with a stored nonzero bottler number shows it padded to 4, together with the
    // province letters; otherwise the RE fields close and clear.
    if (envasador && !re.isNullOrEmpty() && numero(re) != 0) {
        ui_->fpRE1->setText(RellenarCeros(num(numero(re)), 4));
        ui_->fpRE2->setText(LetrasProvincia());
    } else {
        CamposRE(false);
    }
    // A packer with register numbers required gets open RE fields even when no number was stored.
    if (envasador && matriculas) {
        CamposRE(true);
        ui_->fpRE2->setText(LetrasProvincia());
    }
    const double kevP = ui_->fpText10->property("valor").toDouble();
    const double kevN = ui_->fpText21->property("valor").toDouble();
    if (matriculas) CamposKEV(true);
    // Stored KEV values are shown padded, for example 8 as "08". A missing value locks its field
    // unless register numbers are required.
    if (kevP != 0) {
        ui_->fpText10->setText(RellenarCeros(num(kevP), 2));
    } else if (!matriculas) {
        ui_->fpText10->setEnabled(false);
    }
    if (kevN != 0) {
        ui_->fpText21->setText(RellenarCeros(num(kevN), 5));
    } else if (!matriculas) {
        ui_->fpText21->setEnabled(false);
    }
    // The replays above marked changes, and they are cleared here.
    LimpiarModificado();
}

// --- Look-ups -----------------------------------------------------------------------------------








QString frmInscripcion::LetrasProvincia() const {
    // Upper case first: only capital vowels lose their accents.
    return QuitarAcentos(ui_->Combo2->currentText().left(2).toUpper());
}

// Looks the sector up by its description on every call. It returns -1 when nothing is chosen or no
// row matches.
int frmInscripcion::CodigoSector() const {
    if (ui_->cboSector->currentText().isEmpty()) return -1;
    db::Recordset r = gDataComun->ObtenerSectores(ui_->cboSector->currentText());
    return r.RecordCount() > 0 ? r["C_SECTOR"].toInt32() : -1;
}

// --- Field behaviour ----------------------------------------------------------------------------

void frmInscripcion::MostrarFechaComunicacion() {
    // The date shows when any part of the number is filled.
    const bool alguna = !ui_->fpNumComunicacionProv->text().isEmpty() || !ui_->fpNumComunicacionSerie->text().isEmpty() ||
                        !ui_->fpNumComunicacionAnyo->text().isEmpty();
    // It also requires the entry panel to be shown. While the form itself is hidden, as during
    // loading before the first show, only the numbers decide.
    const bool entrada = ui_->fpNumComunicacionProv->isVisibleTo(this) || !isVisible();
    ui_->fpFhComunicacion->setVisible(alguna && entrada);
    ui_->lblFhComunicacion->setVisible(alguna && entrada);
}

void frmInscripcion::MostrarDivision() {
    cListasRegistro::MostrarDivision(ui_->Combo4->currentText(), ui_->fpText19, ui_->fpText20);
}

// The service options are enabled only for kServicios; any other type also unsets them.
void frmInscripcion::Combo1_Click() {
    const bool servicios = ui_->Combo1->currentText() == kServicios;
    ui_->sspActividadServicios->setEnabled(servicios);
    if (!servicios) {
        Opcion(ui_->optServicioIngenieria, false);
        Opcion(ui_->optServicioAsistencia, false);
    }
}

void frmInscripcion::Combo2_Click() {
    // Changing the industry province empties and refills the municipalities.
    ui_->Combo3->clear();
    MarcarModificado();
    provinciaCambiada_ = true;
    cListasRegistro::LlenarMunicipios(ui_->Combo2, ui_->Combo3);
    // For a packer that needs register numbers, this also updates the RE province letters.
    if (CodigoSector() == 10 && (ModificacionElegida() || ui_->SSCheck2->isChecked()))
        ui_->fpRE2->setText(LetrasProvincia());
}

void frmInscripcion::cboSector_Click() {
    // The change is marked before any question, even when the user then restores sector 10.
    MarcarModificado();
    // Choosing sector 10 opens the RE fields only when register numbers are required; it never
    // closes them.
    if (CodigoSector() == 10) {
        if (ModificacionElegida() || ui_->SSCheck2->isChecked()) {
            CamposRE(true);
            ui_->fpRE2->setText(LetrasProvincia());
        }
        return;
    }
    // Leaving sector 10 on a saved request whose declaration has packed products asks first. Yes
    // deletes the product, brand and packaging data; No restores sector 10.
    if (ci_expediente != 0) {
        int32_t decla = 0;
        // decla is the declaration's file number; a failed lookup or 0 skips the question.
        if (gDataDeclaracion->ObtenerCodExpDecla(ci_expediente, decla) && decla != 0 &&
            gDataComun->ObtenerProductoEnv(decla).RecordCount() > 0) {
            const ui::Answer a = ui::interaction().question(
                QStringLiteral("La solicitud es de tipo envasador y si se cambia se ELIMINARÁN los datos "
                               "correspondientes a productos, marcas y envases. ¿Desea continuar?"),
                kTesmora, ui::Buttons::YesNo, ui::Icon::Question);
            if (a == ui::Answer::Yes) {
                gDataDeclaracion->EliminarProdMarcaEnv(decla);
            } else {
                // setCurrentIndex does not emit activated, so restoring sector 10 does not
                // re-enter this handler.
                ui_->cboSector->setCurrentIndex(ui_->cboSector->findData(10));
                return;
            }
        }
    }
    // Every other case leaves the RE fields closed and empty.
    ui_->fpRE1->clear();
    ui_->fpRE2->clear();
    CamposRE(false);
}

void frmInscripcion::cboComunicacion_Click() {
    // Ignored while loading. A user choice marks a change, and only a real selection offers to
    // copy the communication's data.
    if (Cargando()) return;
    MarcarModificado();
    if (ui_->cboComunicacion->currentIndex() < 0) return;
    if (ui::interaction().question(
            QStringLiteral("¿Desea cargar los datos de la comunicación seleccionada en esta solicitud?"), kTesmora,
            ui::Buttons::YesNo, ui::Icon::Information) == ui::Answer::Yes)
        CargarDatosComunicacion(ui_->cboComunicacion->currentData().toDouble());
}

// Copies a communication's industry, address, notification and representative data into the
// fields; a missing row changes nothing. Project types, sections and documents stay as they were.
void frmInscripcion::CargarDatosComunicacion(double comunicacion) {
    const QString t = QStringLiteral("VORND_COMUNICACIONES");
    if (!gDatos->LeerFila(t, QStringLiteral("ID_COMUNICACION = ") + num(comunicacion))) return;
    auto c = [&](const char* col) { return gDatos->campo(t, QString::fromUtf8(col)); };
    ui_->fpText1->setText(texto(c("TX_NOMBRE")));
    ui_->fpText2->setText(texto(c("TX_CIFNIF")));
    listas_.MostrarTipoVia(ui_->cboTipoVia, texto(c("TX_TVIA")));
    // Each street part is copied into the industry address and into its _NOT notification twin,
    // both matched by object name.
    for (const char* s : {"TX_NVIAC", "TX_NUMER", "TX_CNUMER", "TX_KMT", "TX_BLOQ", "TX_PORT", "TX_ESCA", "TX_PLAN", "TX_PUER"}) {
        findChild<QLineEdit*>(QString::fromUtf8(s))->setText(texto(c(s)).trimmed());
        findChild<QLineEdit*>(QString::fromUtf8(s) + QStringLiteral("_NOT"))
            ->setText(texto(gDatos->campo(t, QString::fromUtf8(s) + QStringLiteral("_NOT"))).trimmed());
    }
    const int p = static_cast<int>(numero(c("CD_PROVINCIA")));
    cListasRegistro::Seleccionar(ui_->Combo2, cListasRegistro::NombreProvincia(p));
    cListasRegistro::LlenarMunicipios(ui_->Combo2, ui_->Combo3);
    cListasRegistro::Seleccionar(ui_->Combo3, cListasRegistro::NombreMunicipio(p, static_cast<int>(numero(c("CD_MUNICIPIO")))));
    ui_->fpText4->setText(ceros(c("NU_POSTAL"), 5));
    ui_->fpText5->setText(texto(c("TX_TELEFONO")));
    ui_->fpText6->setText(texto(c("TX_FAX")));
    ui_->fpText7->setText(texto(c("TX_MAIL")));
    db::Recordset a = gDataComun->ObtenerActividadesSubdivisiones(texto(c("CD_ACTIVIDAD")));
    if (a.RecordCount() > 0) cListasRegistro::Seleccionar(ui_->Combo4, texto(a["D_ACTIVIDAD"]));
    MostrarDivision();
    ui_->fpText8->setText(texto(c("TX_ROTULO")));
    ui_->fpText9->setText(db::displayNumber(numero(c("NU_ESTABLECIMIENTO")), 0));
    const int tipo = static_cast<int>(numero(c("CD_TIPO_INDUSTRIA")));
    // Only 1 and 2 change the industry type; other values keep the current choice, which
    // Combo1_Click then applies.
    if (tipo == 1 || tipo == 2) ui_->Combo1->setCurrentIndex(tipo - 1);
    Combo1_Click();
    listas_.MostrarTipoVia(ui_->cboTipoViaNot, texto(c("TX_TVIA_NOT")));
    ui_->fpText29->setText(texto(c("TX_FAX_NOT")));
    ui_->fpText25->setText(texto(c("TX_TELEFONO_NOT")));
    ui_->fpText30->setText(ceros(c("NU_POSTAL_NOT"), 5));
    const int pn = static_cast<int>(numero(c("CD_PROVINCIA_NOT")));
    cListasRegistro::Seleccionar(ui_->Combo5, cListasRegistro::NombreProvincia(pn));
    cListasRegistro::LlenarMunicipios(ui_->Combo5, ui_->Combo8);
    cListasRegistro::Seleccionar(ui_->Combo8, cListasRegistro::NombreMunicipio(pn, static_cast<int>(numero(c("CD_MUNICIPIO_NOT")))));
    ui_->fpText18->setText(texto(c("TX_NOMBRE_REP")));
    ui_->fpText17->setText(texto(c("TX_CIFNIF_REP")));
    ui_->fpText11->setText(texto(c("TX_CARGO_REP")));
}

// --- Project types, sections, declaratives, documents --------------------------------------------

void frmInscripcion::Opcion(QRadioButton* opcion, bool valor) {
    // An option can only be unset with its group's exclusivity suspended.
    const bool exclusiva = opcion->autoExclusive();
    // Exclusivity is suspended only to unset; setting keeps it, so checking one option still
    // unchecks its group mates.
    if (!valor) opcion->setAutoExclusive(false);
    opcion->setChecked(valor);
    opcion->setAutoExclusive(exclusiva);
}

bool frmInscripcion::ModificacionElegida() const {
    // SSOption2, SSOption3 and SSOption4; with any of them ValidarSolicitud requires the KEV and,
    // for packers, the RE.
    return ui_->SSOption2->isChecked() || ui_->SSOption3->isChecked() || ui_->SSOption4->isChecked();
}

// Compares with 1 January 2010; dates on that day or later give false.
bool frmInscripcion::AntesDe2010(const QDate& fecha) const { return fecha < QDate(2010, 1, 1); }

void frmInscripcion::VisibilidadAdecuacion(const QDate& entrada) { ui_->SSCheck2->setVisible(AntesDe2010(entrada)); }

// The nine kinds of modification: cleared and locked while no modification is chosen.
void frmInscripcion::ApagarModificaciones() {
    // SSCheck3 to SSCheck11, found by object name.
    for (int i = 3; i <= 11; ++i) {
        auto* c = findChild<QCheckBox*>(QStringLiteral("SSCheck%1").arg(i));
        c->setChecked(false);
        c->setEnabled(false);
    }
}

// The KEV number, and for packers the bottler's mark with the province letters.
void frmInscripcion::AbrirMatriculas() {
    // The KEV fields always open; the RE fields and their province letters open only for a packer.
    CamposKEV(true);
    if (CodigoSector() == 10) {
        CamposRE(true);
        ui_->fpRE2->setText(LetrasProvincia());
    }
}

void frmInscripcion::LimpiarTipoProyecto() {
    // Unsets every project-type option, SSCheck2 and the modification kinds, and locks the service
    // options.
    for (QRadioButton* o : {ui_->SSOption1, ui_->SSOption2, ui_->SSOption3, ui_->SSOption4, ui_->optServicioIngenieria,
                            ui_->optServicioAsistencia, ui_->optInclusionVino, ui_->optBajaVino, ui_->optArtesania})
        Opcion(o, false);
    ui_->SSCheck2->setChecked(false);
    ApagarModificaciones();
    ui_->sspActividadServicios->setEnabled(false);
}

void frmInscripcion::CamposKEV(bool si) {
    for (QLineEdit* l : {ui_->fpText10, ui_->fpText21}) {
        l->setEnabled(si);
        // Closing clears the KEV text; opening keeps what is there.
        if (!si) l->clear();
        PintarFondo(l, si ? kColorObligatorio : kColorDeshabilitado);
    }
}

void frmInscripcion::CamposRE(bool si) {
    ui_->fpRE1->setEnabled(si);
    PintarFondo(ui_->fpRE1, si ? kColorObligatorio : kColorDeshabilitado);
    // fpRE2 is never editable, because it only shows the province letters that the code sets.
    ui_->fpRE2->setEnabled(false);
    PintarFondo(ui_->fpRE2, kColorDeshabilitado);
    if (!si) {
        ui_->fpRE1->clear();
        ui_->fpRE2->clear();
    }
}

void frmInscripcion::SSOption1_Click() {
    // Type 10 rules out register numbers and modification kinds, so all of them are closed and
    // cleared.
    MarcarModificado();
    ui_->SSCheck2->setChecked(false);
    ApagarModificaciones();
    CamposKEV(false);
    CamposRE(false);
}

void frmInscripcion::SSOption2_Click() {
    MarcarModificado();
    // SSOption2 is the only option that unlocks the nine modification kinds.
    for (int i = 3; i <= 11; ++i) findChild<QCheckBox*>(QStringLiteral("SSCheck%1").arg(i))->setEnabled(true);
    AbrirMatriculas();
}

void frmInscripcion::SSOption34_Click() {
    // SSOption3 and SSOption4 share a handler: no modification kinds, but register numbers.
    MarcarModificado();
    ApagarModificaciones();
    AbrirMatriculas();
}

void frmInscripcion::SSCheck2_Click() {
    MarcarModificado();
    // Unticking does nothing more than mark the change.
    if (!ui_->SSCheck2->isChecked()) return;
    // Ticking unsets the options that conflict with it; SSOption2 is not among them.
    for (QRadioButton* o : {ui_->optServicioIngenieria, ui_->optServicioAsistencia, ui_->SSOption1, ui_->SSOption3,
                            ui_->SSOption4})
        Opcion(o, false);
    CamposKEV(true);
    if (CodigoSector() == 10) {
        CamposRE(true);
        // The RE letters are set only when an industry province is chosen.
        if (!ui_->Combo2->currentText().isEmpty()) ui_->fpRE2->setText(LetrasProvincia());
    }
}

void frmInscripcion::AbrirSector01(bool desdeBoton) {
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->SSOption1, ui_->SSOption2, ui_->SSOption3, ui_->SSOption4,
                                                      ui_->SSCheck2})
        w->setEnabled(true);
    // Starts on SSOption1, which closes KEV and RE; the two enables that follow leave the KEV
    // fields editable but painted as disabled.
    Opcion(ui_->SSOption1, true);
    SSOption1_Click();
    ui_->fpText10->setEnabled(true);
    ui_->fpText21->setEnabled(true);
    // From the declaratives button the form moves on to SSOption2, opening the modification kinds
    // and register numbers. When loading, the stored types are replayed later instead.
    if (desdeBoton) {
        Opcion(ui_->SSOption2, true);
        SSOption2_Click();
    }
}

void frmInscripcion::CerrarSector01() {
    // Disables and unsets the four main options and SSCheck2, and closes the modification kinds,
    // the KEV fields and the RE fields.
    for (QRadioButton* o : {ui_->SSOption1, ui_->SSOption2, ui_->SSOption3, ui_->SSOption4}) {
        o->setEnabled(false);
        Opcion(o, false);
    }
    ui_->SSCheck2->setEnabled(false);
    ui_->SSCheck2->setChecked(false);
    ApagarModificaciones();
    CamposKEV(false);
    CamposRE(false);
}

void frmInscripcion::AbrirVino() {
    // Both wine options are enabled and set through Opcion, which keeps their exclusivity as it
    // was.
    ui_->optInclusionVino->setEnabled(true);
    ui_->optBajaVino->setEnabled(true);
    Opcion(ui_->optInclusionVino, true);
    Opcion(ui_->optBajaVino, true);
}

void frmInscripcion::CerrarVino() {
    for (QRadioButton* o : {ui_->optInclusionVino, ui_->optBajaVino}) {
        o->setEnabled(false);
        Opcion(o, false);
    }
}

void frmInscripcion::AbrirArtesania(bool abrir) {
    // Enables and sets the craft option together, or disables and unsets it.
    ui_->optArtesania->setEnabled(abrir);
    Opcion(ui_->optArtesania, abrir);
}

void frmInscripcion::CrearOpSeccionesAfectadas() {
    try {
        // Deletes the previous section boxes and adds one for each master row, with the section
        // code in the "tag" property, named chkSeccion_1, chkSeccion_2 and so on.
        qDeleteAll(chkSeccion_);
        chkSeccion_.clear();
        auto* lay = qobject_cast<QVBoxLayout*>(ui_->fraSecciones->layout());
        int i = 1;
        for (db::Recordset r = gDataComun->ObtenerSecciones(); !r.isEOF(); r.MoveNext(), ++i) {
            auto* c = new QCheckBox(texto(r["T_DESCRIPCION"]), ui_->fraSecciones);
            c->setObjectName(QStringLiteral("chkSeccion_%1").arg(i));
            c->setProperty("tag", texto(r["D_VALOR"]));
            lay->addWidget(c);
            VigilarCambiosControl(c);
            chkSeccion_.append(c);
        }
    } catch (const ErrorPrograma& e) {
        // A data error is rethrown with this routine's name added to its text.
        throw ErrorPrograma(e.numero, QStringLiteral("CrearOpSeccionesAfectadas"),
                            QStringLiteral("Error al crear opciones afectadas. Procedimento: CrearOpSeccionesAfectadas\n") +
                                e.descripcion);
    }
}

void frmInscripcion::activarSeccionesAfectadas(const QString& seccion) {
    // Ticks every box whose code matches; an unknown code ticks nothing.
    for (QCheckBox* c : chkSeccion_)
        if (c->property("tag").toString() == seccion) c->setChecked(true);
}

void frmInscripcion::habilitarSeccionesAfectadas(bool si) {
    for (QCheckBox* c : chkSeccion_) c->setEnabled(si);
    ui_->btnCargarDeclarativas->setEnabled(si);
}

bool frmInscripcion::comprobarSeccionesAfectadas() {
    // True when there are no sections to choose from, or when at least one is ticked.
    if (chkSeccion_.isEmpty()) return true;
    for (QCheckBox* c : chkSeccion_)
        if (c->isChecked()) return true;
    return false;
}

// For example, ticked sections 01 and 03 give "( CD_SECCION_AFECTADA = 01 OR CD_SECCION_AFECTADA =
// 03)", with each code passed through db::quoteText. No ticked section gives an empty string.
QString frmInscripcion::FiltroSeccionesAfectadas() {
    QString f;
    for (QCheckBox* c : chkSeccion_) {
        if (!c->isChecked()) continue;
        // Section codes come from the master data; quoted all the same.
        f += (f.isEmpty() ? QStringLiteral(" CD_SECCION_AFECTADA = ") : QStringLiteral(" OR CD_SECCION_AFECTADA = ")) +
             db::quoteText(c->property("tag").toString());
    }
    return f.isEmpty() ? QString() : QStringLiteral("(") + f + QStringLiteral(")");
}

void frmInscripcion::BorrarDeclarativas() {
    qDeleteAll(chkDeclarativas_);
    chkDeclarativas_.clear();
}

void frmInscripcion::CargarDeclarativas(const QString& filtro) {
    // An empty filter loads nothing, so a request with no ticked section gets no declaratives.
    if (filtro.isEmpty()) return;
    const QList<QCheckBox*> nuevas =
        DeclarativasRegistro::Crear(ui_->SSDeclarativas, qobject_cast<QVBoxLayout*>(ui_->SSDeclarativas->layout()),
                                    QStringLiteral("1"), filtro, ui_->chkDeclarativas_0->font());
    for (QCheckBox* c : nuevas) VigilarCambiosControl(c);
    chkDeclarativas_.append(nuevas);
}

void frmInscripcion::habilitarTipoProyectos(bool desdeBoton) {
    // Does nothing when there are no sections.
    if (chkSeccion_.isEmpty()) return;
    try {
        // Every project-type group is closed first, then each ticked section opens its own: 01 the
        // main options, 02 wine, 03 craft.
        CerrarSector01();
        CerrarVino();
        AbrirArtesania(false);
        for (QCheckBox* c : chkSeccion_) {
            if (!c->isChecked()) continue;
            const QString s = c->property("tag").toString();
            if (s == QLatin1String("01")) AbrirSector01(desdeBoton);
            if (s == QLatin1String("02")) AbrirVino();
            if (s == QLatin1String("03")) AbrirArtesania(true);
        }
    } catch (const ErrorPrograma& e) {
        throw ErrorPrograma(e.numero, QStringLiteral("habilitarTipoProyectos"),
                            QStringLiteral("Error al habilitar tipos de proyecto. Procedimento: habilitarTipoProyectos\n") +
                                e.descripcion);
    }
}

void frmInscripcion::btnCargarDeclarativas_Click() {
    // Needs at least one ticked section and a Yes. Declaratives are then rebuilt for the filter,
    // the sections lock, and project types open with desdeBoton true.
    if (!comprobarSeccionesAfectadas() || chkSeccion_.isEmpty()) {
        MostrarMensaje(QStringLiteral("Debe seleccionar al menos una sección afectada y pulsar el botón Cargar Declarativas."));
        ui_->btnCargarDeclarativas->setFocus();
        return;
    }
    // Taken before the question, from the sections ticked at the time of the click.
    const QString filtro = FiltroSeccionesAfectadas();
    if (ui::interaction().question(QStringLiteral(" Se va a proceder a cargar declarativas correspondientes a las "
                                                  "secciones afectadas.  ¿Desea continuar?"),
                                   kTesmora, ui::Buttons::YesNo, ui::Icon::Question) != ui::Answer::Yes)
        return;
    try {
        BorrarDeclarativas();
        CargarDeclarativas(filtro);
        habilitarSeccionesAfectadas(false);
        habilitarTipoProyectos(true);
        MarcarModificado();
    } catch (const ErrorPrograma& e) {
        throw ErrorPrograma(e.numero, QStringLiteral("btnCargarDeclarativas_Click"),
                            QStringLiteral("Error al cargar declarativas. Procedimento: btnCargarDeclarativas_Click\n") +
                                e.descripcion);
    }
}

void frmInscripcion::CargarDocumentos() {
    // Every earlier document widget is deleted before the rebuild, so the lists and the panel stay
    // in step.
    qDeleteAll(lblDocumentos_);
    qDeleteAll(chkDocumentos_);
    qDeleteAll(fpDocumentos_);
    lblDocumentos_.clear();
    chkDocumentos_.clear();
    fpDocumentos_.clear();
    auto* docs1 = panel8_->findChild<QGroupBox*>(QStringLiteral("SSDocumentos1"));
    int i = 1;
    for (db::Recordset r = gDataComun->ObtenerDocumentos(); !r.isEOF(); r.MoveNext(), ++i) {
        const QString doc = texto(r["C_DOCUMENTO"]);
        const QString desc = texto(r["D_DOCUMENTO"]);
        // A negative N_ORDEN marks a bold heading label; any other row gets a checkbox.
        if (numero(r["N_ORDEN"]) < 0) {
            auto* l = new QLabel(desc, docs1);
            l->setObjectName(QStringLiteral("lblDocumentos_%1").arg(i));
            l->setProperty("tag", doc);
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
            l->setWordWrap(true);
            lblDocumentos_.append(l);
        } else {
            auto* c = new QCheckBox(desc, docs1);
            c->setObjectName(QStringLiteral("chkDocumentos_%1").arg(i));
            c->setProperty("tag", doc);
            VigilarCambiosControl(c);
            chkDocumentos_.append(c);
            // A free-text box is added only when L_ESPECIFICAR is "S". It carries the same "tag"
            // code as its checkbox, which GuardarDocumentos uses to pair them.
            if (texto(r["L_ESPECIFICAR"]) == QLatin1String("S")) {
                auto* p = new QPlainTextEdit(docs1);
                p->setObjectName(QStringLiteral("fpDocumentos_%1").arg(i));
                p->setProperty("tag", doc);
                VigilarCambiosControl(p);
                fpDocumentos_.append(p);
            }
        }
    }
    // Laid out at once, so a rebuild on a loaded form does not wait for a resize.
    ColocarDocumentos();
}

// Stacks the document widgets top to bottom, sizes the two groups and the panel, and sets the
// scroll range.
void frmInscripcion::ColocarDocumentos() {
    // Heights in twips as the master data's layout was designed, drawn at 15 twips a pixel.
    auto* docs1 = panel8_->findChild<QGroupBox*>(QStringLiteral("SSDocumentos1"));
    auto* docs2 = panel8_->findChild<QGroupBox*>(QStringLiteral("SSDocumentos2"));
    // At least 300 pixels wide, so a frame that is not yet sized still gets a usable layout.
    const int ancho = std::max(ui_->fraDocumentos->width(), 300);
    const int izquierda = 10;
    int y = 20;
    const QObjectList hijos = docs1->children();
    // children() keeps creation order, so each free-text box lands under its checkbox.
    for (QObject* o : hijos) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w) continue;
        int alto = 0;
        int sangria = 0;
        if (qobject_cast<QLabel*>(w)) {
            alto = 200;
        } else if (qobject_cast<QCheckBox*>(w)) {
            alto = 400;
        } else if (qobject_cast<QPlainTextEdit*>(w)) {
            alto = 800;
            sangria = 250;
        }
        // A document's free-text box shows about three lines; its size hint would make it several times taller.
        const int altoPx = qobject_cast<QPlainTextEdit*>(w)
                               ? std::max(alto / kTwipsPorPixel, w->fontMetrics().lineSpacing() * 3 + 8)
                               : std::max(alto / kTwipsPorPixel, w->sizeHint().height());
        // For example, a checkbox of 400 twips is at least 26 pixels tall, and a text box is
        // indented 250 twips, 16 pixels. Labels grow to the height their wrapped text needs.
        w->setGeometry(izquierda + sangria / kTwipsPorPixel, y, ancho - 30 - sangria / kTwipsPorPixel,
                       qobject_cast<QLabel*>(w) ? std::max(altoPx, w->heightForWidth(ancho - 30)) : altoPx);
        y += w->height();
    }
    // Bottom margin of 200 twips, which is 13 pixels.
    docs1->setGeometry(0, 0, ancho, y + 200 / kTwipsPorPixel);
    docs2->adjustSize();
    docs2->setGeometry(0, docs1->height(), ancho, docs2->sizeHint().height());
    // The scroll value is in twips, so a value of 1500 shifts the panel up 100 pixels.
    panel8_->setGeometry(0, -ui_->scrollDocumentos->value() / kTwipsPorPixel, ancho, docs1->height() + docs2->height());
    // The overflow in twips: a panel 200 pixels taller than the frame gives a range and page step
    // of 3000.
    const int diferencia = (panel8_->height() - ui_->fraDocumentos->height()) * kTwipsPorPixel;
    if (diferencia > 0) {
        ui_->scrollDocumentos->setRange(0, diferencia);
        ui_->scrollDocumentos->setSingleStep(400);
        ui_->scrollDocumentos->setPageStep(diferencia);
        // Shown only while the frame itself is shown.
        ui_->scrollDocumentos->setVisible(ui_->fraDocumentos->isVisibleTo(this));
    } else {
        // When everything fits, the scroll is reset, so a shorter document list is not left
        // shifted.
        ui_->scrollDocumentos->setValue(0);
        ui_->scrollDocumentos->setVisible(false);
    }
}

// Pixels from twips, the same conversion ColocarDocumentos uses.
void frmInscripcion::scrollDocumentos_Change(int valor) { panel8_->move(0, -valor / kTwipsPorPixel); }

void frmInscripcion::chkDocumentos2_Click() {
    const bool si = findChild<QCheckBox*>(QStringLiteral("chkDocumentos2"))->isChecked();
    // Only letters and date follow the box; TX_PROCEDIMIENTO stays as it is.
    for (const char* n : {"TX_LETRAS", "FH_LETRAS"}) {
        auto* w = findChild<QWidget*>(QString::fromUtf8(n));
        w->setEnabled(si);
        w->setVisible(si);
    }
}

void frmInscripcion::resizeEvent(QResizeEvent* e) {
    cFormularioRegistro::resizeEvent(e);
    // The form's own resize also moves the documents panel.
    ColocarDocumentos();
}

bool frmInscripcion::eventFilter(QObject* o, QEvent* e) {
    // The frame's resize re-lays the panel; every event still goes on to the base filter.
    if (o == ui_->fraDocumentos && e->type() == QEvent::Resize) ColocarDocumentos();
    return cFormularioRegistro::eventFilter(o, e);
}

// --- New request, validation ---------------------------------------------------------------------

void frmInscripcion::NuevaSolicitud() {
    // Clears the entry for a new request while loading is on.
    setCargando(true);
    ui_->Combo1->setCurrentIndex(0);
    // Every line edit is emptied except those inside combo boxes, and that includes the
    // documents-panel fields.
    for (QLineEdit* l : findChildren<QLineEdit*>())
        if (!l->parent() || !qobject_cast<QComboBox*>(l->parent())) l->clear();
    for (QComboBox* c : {ui_->cboTipoVia, ui_->cboTipoViaRep, ui_->cboTipoViaNot}) c->setCurrentIndex(0);
    for (QComboBox* c : {ui_->Combo3, ui_->Combo6, ui_->Combo8}) c->clear();
    for (QComboBox* c : {ui_->Combo2, ui_->Combo7, ui_->Combo5, ui_->cboComunicacion}) c->setCurrentIndex(-1);
    // The master lists are refilled, which also leaves their selections empty.
    LlenarCombos();
    ui_->cboSector->setCurrentIndex(-1);
    ui_->SSCheck15->setChecked(false);
    ui_->fpFhComunicacion->setDate(QDate::currentDate());
    MostrarFechaComunicacion();
    LimpiarTipoProyecto();
    Combo1_Click();
    findChild<QDateEdit*>(QStringLiteral("FH_LETRAS"))->setDate(QDate::currentDate());
    findChild<QCheckBox*>(QStringLiteral("chkDocumentos2"))->setChecked(false);
    chkDocumentos2_Click();
    CrearOpSeccionesAfectadas();
    BorrarDeclarativas();
    CargarDocumentos();
    CerrarSector01();
    CerrarVino();
    fechaEntrada_ = QDate::currentDate();
    VisibilidadAdecuacion(fechaEntrada_);
    habilitarSeccionesAfectadas(true);
    // A new request starts from empty rows, not from the last one shown.
    for (const char* t : {"VORN_INDUSTRIAS", "VORN_REGISTROS"})
        gDatos->LeerFila(QString::fromUtf8(t), QStringLiteral("1 = 0"));
    // No register is linked until the save assigns one.
    ciRegistro_ = 0;
    setCargando(false);
}

bool frmInscripcion::ValidarSolicitud() {
    // Checks follow the screen order and stop at the first failure, which RechazarCampo reports on
    // that field.
    auto falla = [this](QWidget* campo, const char* mensaje) { return RechazarCampo(campo, QString::fromUtf8(mensaje)); };
    bool esEmpresa = false;
    if (!ComprobarCamposFormateados()) return false;
    if (ui_->Combo1->currentText().isEmpty()) return falla(ui_->Combo1, "Debe elegir el Tipo de Industria");
    const QString prov = ui_->fpNumComunicacionProv->text(), serie = ui_->fpNumComunicacionSerie->text(),
                  anyo = ui_->fpNumComunicacionAnyo->text();
    // The communication number is all or nothing: once any part is filled, the province must pass
    // EsProvinciaRegion and the series and year are required.
    if (!prov.isEmpty() || !serie.isEmpty() || !anyo.isEmpty()) {
        if (!EsProvinciaRegion(prov))
            return falla(ui_->fpNumComunicacionProv, "El número de comunicación no tiene una provincia correcta");
        if (serie.isEmpty()) return falla(ui_->fpNumComunicacionSerie, "Debe introducir la serie del Nº de Comunicación");
        if (anyo.isEmpty()) return falla(ui_->fpNumComunicacionAnyo, "Debe introducir el año del Nº de Comunicación");
    }
    // Each free-text document specification is limited to 4000 characters.
    for (QPlainTextEdit* p : fpDocumentos_)
        if (p->toPlainText().size() > 4000)
            return falla(p, "La especificación de un documento no puede superar los 4000 caracteres");
    if (ui_->fpText1->text().isEmpty()) return falla(ui_->fpText1, "Debe introducir el nombre de la Industria");
    if (ui_->fpText2->text().isEmpty()) return falla(ui_->fpText2, "Debe introducir el N.I.F./C.I.F. de la Industria");
    if (!ComprobarNIFCIF(ui_->fpText2->text(), esEmpresa))
        return falla(ui_->fpText2, "El N.I.F./C.I.F. de la Industria no cumple el algoritmo");
    if (ui_->cboSector->currentText().isEmpty()) return falla(ui_->cboSector, "Debe introducir el sector de la Industria");
    if (ui_->TX_NVIAC->text().isEmpty()) return falla(ui_->TX_NVIAC, "Debe introducir el domicilio de la Industria");
    if (ui_->Combo2->currentText().isEmpty()) return falla(ui_->Combo2, "Debe elegir la provincia de la Industria");
    if (ui_->Combo3->currentText().isEmpty()) return falla(ui_->Combo3, "Debe elegir el municipio de la Industria");
    if (ui_->fpText4->text().isEmpty()) return falla(ui_->fpText4, "Debe introducir el código postal de la Industria");
    if (ui_->Combo4->currentText().isEmpty()) return falla(ui_->Combo4, "Debe elegir la actividad de Industria");
    if (ui_->fpText8->text().isEmpty()) return falla(ui_->fpText8, "Debe introducir el rotulo de la Industria");
    if (ui_->fpText9->text().isEmpty())
        return falla(ui_->fpText9, "Debe introducir el número de establecimientos de la Industria");
    if (ui_->fpText5->text().isEmpty()) return falla(ui_->fpText5, "El teléfono de la Industria es obligatorio.");
    // Register numbers are required only with a modification option or SSCheck2. A KEV province
    // above 52 is refused, for example 53.
    if (ModificacionElegida() || ui_->SSCheck2->isChecked()) {
        if (ui_->fpText10->text().isEmpty()) return falla(ui_->fpText10, "Debe introducir el KEV de la Industria");
        if (ui_->fpText21->text().isEmpty()) return falla(ui_->fpText21, "Debe introducir el KEV de la Industria");
        if (ui_->fpText10->text().toInt() > 52)
            return falla(ui_->fpText10, "Código de la provincia en el KEV de la Industria incorrecto");
        if (CodigoSector() == 10 && ui_->fpRE1->text().isEmpty())
            return falla(ui_->fpRE1, "Debe introducir el RE de la Industria");
    }
    // A missing section only shows a message and does not stop the later checks; the result is
    // still false at the end.
    bool secciones = true;
    if (!comprobarSeccionesAfectadas()) {
        MostrarMensaje(QStringLiteral("Debe seleccionar al menos una sección afectada y pulsar el botón Cargar Declarativas."));
        secciones = false;
    }
    if (ui_->fpText18->text().isEmpty()) return falla(ui_->fpText18, "Debe introducir el nombre del representante");
    if (ui_->fpText17->text().isEmpty())
        return falla(ui_->fpText17, "Debe introducir el N.I.F./C.I.F. del representante");
    if (!ComprobarNIFCIF(ui_->fpText17->text(), esEmpresa))
        return falla(ui_->fpText17, "El N.I.F./C.I.F. del representante no cumple el algoritmo");
    if (ui_->fpText11->text().isEmpty()) return falla(ui_->fpText11, "Debe introducir el cargo del representante");
    if (ui_->TX_NVIAC_REP->text().isEmpty())
        return falla(ui_->TX_NVIAC_REP, "Debe introducir el domicilio del representante");
    if (ui_->Combo7->currentText().isEmpty()) return falla(ui_->Combo7, "Debe elegir la provincia del representante");
    if (ui_->Combo6->currentText().isEmpty()) return falla(ui_->Combo6, "Debe elegir el municipio del representante");
    if (ui_->fpText15->text().isEmpty())
        return falla(ui_->fpText15, "Debe introducir el código postal del representante");
    // The count is read with the field's own format, so grouped text such as "12,345" reads as
    // 12345 and is refused.
    const std::optional<double> est = ui::FormattedLineEdit::number(ui_->fpText9->format(), ui_->fpText9->text());
    if (est && *est >= 10000)
        return falla(ui_->fpText9, "El campo número de establecimientos debe ser menor que 10000");
    // A notification postal code may be empty or full; 1 to 4 characters are refused.
    const int cpNot = static_cast<int>(ui_->fpText30->text().size());
    if (cpNot >= 1 && cpNot <= 4) return falla(ui_->fpText30, "El código postal de notificación debe tener 5 dígitos");
    if (!ui_->fpText26->text().isEmpty() && !ComprobarNIFCIF(ui_->fpText26->text(), esEmpresa))
        return falla(ui_->fpText26, "El N.I.F./C.I.F. del autor del proyecto no cumple el algoritmo");
    // With the previous-documents box ticked, letters and procedure are required, but the date is
    // not.
    if (findChild<QCheckBox*>(QStringLiteral("chkDocumentos2"))->isChecked()) {
        auto* letras = findChild<QLineEdit*>(QStringLiteral("TX_LETRAS"));
        auto* procedimiento = findChild<QLineEdit*>(QStringLiteral("TX_PROCEDIMIENTO"));
        if (letras->text().isEmpty()) return falla(letras, "Debe introducir las letras de los documentos ya presentados");
        if (procedimiento->text().isEmpty())
            return falla(procedimiento,
                         "Debe introducir el procedimiento para el que se presentaron los documentos previamente");
    }
    // SSOption2 needs at least one of SSCheck3 to SSCheck11.
    if (ui_->SSOption2->isChecked()) {
        bool alguna = false;
        for (int i = 3; i <= 11; ++i) alguna |= findChild<QCheckBox*>(QStringLiteral("SSCheck%1").arg(i))->isChecked();
        if (!alguna) return falla(ui_->SSCheck3, "Debe seleccionar alguna opción de Modificación");
    }
    if (ui_->Combo1->currentText() == kServicios && !ui_->optServicioIngenieria->isChecked() &&
        !ui_->optServicioAsistencia->isChecked())
        return falla(ui_->optServicioIngenieria, "Debe seleccionar al menos una actividad de la Empresa de Servicios");
    // True only when every check passed and the sections were in order.
    return secciones;
}

// --- Saving -------------------------------------------------------------------------------------

bool frmInscripcion::GuardarSolicitud() {
    // The work is done on local copies, so a rolled-back save leaves ci_expediente and ciRegistro_
    // as they were.
    double expediente = ci_expediente;
    double registro = 0;
    bool nuevoRegistro = false;
    // The register comes first, for its number; the industry next, for a new file number; then the
    // request row linking both; then the rows keyed by the file number.
    const bool hecho = GuardarEnTransaccion([&] {
        GuardarRegistro(registro, nuevoRegistro);
        GuardarIndustria(expediente);
        GuardarSolicitudFila(expediente, registro);
        GuardarTiposProyecto(expediente);
        GuardarActividad(expediente);
        GuardarDeclarativas(expediente);
        GuardarDocumentos(expediente);
    });
    if (!hecho) return false;
    // Only a committed save gives the request its numbers.
    ci_expediente = expediente;
    ciRegistro_ = registro;
    LimpiarModificado();
    CargarListaSolicitudes();
    return true;
}

// An existing request keeps its register number. A new one takes 1 when the Numero column is 0,
// otherwise Registro + 1, so 41 gives 42.
void frmInscripcion::GuardarRegistro(double& registro, bool& nuevo) {
    const QString t = QStringLiteral("VORN_REGISTROS");
    db::Recordset sol = gDatos->LeerLista(QStringLiteral("SELECT CI_REGISTRO FROM VORN_SOLICITUDES WHERE CI_EXPEDIENTE = ") +
                                          num(ci_expediente));
    nuevo = ci_expediente == 0 || sol.RecordCount() == 0;
    if (!nuevo) {
        registro = numero(sol["CI_REGISTRO"]);
    } else {
        db::Recordset r = gDataDeclaracion->ObtenerIdRegistro();
        registro = numero(r["Numero"]) == 0 ? 1 : numero(r["Registro"]) + 1;
    }
    // Province code from the combo, used only to find the municipality code below.
    const int provincia = cListasRegistro::CodigoProvincia(ui_->Combo2->currentText());
    db::Recordset cp = gDatos->Conexion().storedQuery(QStringLiteral("Consulta Provincia"), {Valor(ui_->Combo2->currentText())});
    gDatos->campo(t, "CI_REGISTRO", Valor(registro));
    gDatos->campo(t, "C_NIVEL", Valor("XXXX"));
    gDatos->campo(t, "C_PROVINCIA", cp.RecordCount() > 0 ? cp["provincia"] : Valor::nulo());
    gDatos->campo(t, "C_SECTOR", Valor(CodigoSector()));
    gDatos->campo(t, "N_REGISTRO", Valor(0));
    gDatos->campo(t, "C_SANITARIO", Valor(""));
    // The start date is set only on a new register, as yyyyMMdd text.
    if (nuevo) gDatos->campo(t, "F_ENMARCHA", Valor(QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))));
    gDatos->campo(t, "L_INVALIDO", Valor("N"));
    gDatos->campo(t, "T_OBSERVACIONES", Valor(""));
    gDatos->campo(t, "C_MUNICIPIO_IND", Valor(cListasRegistro::CodigoMunicipio(provincia, ui_->Combo3->currentText())));
    gDatos->campo(t, "T_NOMBRE", valorTexto(ui_->fpText1->text()));
    gDatos->campo(t, "T_CIFNIF", valorTexto(ui_->fpText2->text()));
    gDatos->campo(t, "T_ROTULO", valorTexto(ui_->fpText8->text()));
    gDatos->campo(t, "TX_TVIA", valorTexto(listas_.CodigoTipoVia(ui_->cboTipoVia)));
    for (const char* s : {"TX_NVIAC", "TX_NUMER", "TX_CNUMER", "TX_KMT", "TX_BLOQ", "TX_PORT", "TX_ESCA", "TX_PLAN", "TX_PUER"})
        gDatos->campo(t, QString::fromUtf8(s), valorTexto(findChild<QLineEdit*>(QString::fromUtf8(s))->text()));
    gDatos->campo(t, "N_POSTAL", valorCampo(ui_->fpText4));
    gDatos->campo(t, "T_TELEFONO", valorTexto(ui_->fpText5->text()));
    gDatos->campo(t, "E_MAIL", valorTexto(ui_->fpText7->text()));
    gDatos->campo(t, "LG_TIPO_INDUSTRIA",
                  ui_->cboTipoEmpresaTam->currentText().isEmpty()
                      ? Valor::nulo()
                      : Valor(ValorDominio(QStringLiteral("VORN_TIPO_INDUSTRIA"), ui_->cboTipoEmpresaTam->currentText())));
    // The update is a delete then an insert: the old register row is removed before Nuevo writes
    // the buffer.
    if (!nuevo) gDataComun->EliminarRegistro(registro);
    gDatos->Nuevo(t, false);
    // Only an existing register can have a declaration to update.
    if (nuevo) return;
    // A declaration based on this request follows its sector and bottler number.
    db::Recordset d = gDatos->LeerLista(
        QStringLiteral("SELECT S2.CI_REGISTRO AS CI_REGISTRO_2, S2.CI_EXPEDIENTE AS CI_EXPEDIENTE_2 FROM "
                       "((VORN_REGISTROS R INNER JOIN VORN_SOLICITUDES S ON R.CI_REGISTRO = S.CI_REGISTRO) INNER JOIN "
                       "VORN_INDUSTRIAS I ON S.CI_EXPEDIENTE = I.CI_EXPEDIENTE) INNER JOIN VORN_SOLICITUDES S2 ON "
                       "I.COD_EXP_DECLA = S2.CI_EXPEDIENTE WHERE R.CI_REGISTRO = ") +
        num(registro));
    // The join goes register, request, industry, then the declaration's request through
    // COD_EXP_DECLA; with no row there is no declaration.
    if (d.RecordCount() == 0) return;
    gDataDeclaracion->ModificarRegistroSector(CodigoSector(), d["CI_REGISTRO_2"].toInt32());
    // An empty RE clears the declaration's bottler number; otherwise it is stored as an integer.
    if (ui_->fpRE1->text().isEmpty())
        gDataDeclaracion->ModificarIndustriaREaNulo(numero(d["CI_EXPEDIENTE_2"]));
    else
        gDataDeclaracion->ModificarIndustriaRE(ui_->fpRE1->text().toInt(), numero(d["CI_EXPEDIENTE_2"]));
}

void frmInscripcion::GuardarIndustria(double& expediente) {
    const QString t = QStringLiteral("VORN_INDUSTRIAS");
    int32_t decla = 0;
    const bool nueva = expediente == 0;
    // A new request takes the next file number: 1 when NUMERO is 0, otherwise EXPEDIENTE + 1.
    if (nueva) {
        db::Recordset r = gDataComun->ObtenerIndustriasIdExpediente();
        expediente = numero(r["NUMERO"]) == 0 ? 1 : numero(r["EXPEDIENTE"]) + 1;
    } else {
        // An existing request reads its declaration number and reloads its own row, so columns not
        // set here keep their stored values.
        gDataDeclaracion->ObtenerCodExpDecla(expediente, decla);
        gDatos->LeerFila(t, QStringLiteral("CI_EXPEDIENTE = ") + num(expediente));
    }
    const int provincia = cListasRegistro::CodigoProvincia(ui_->Combo2->currentText());
    const int municipio = cListasRegistro::CodigoMunicipio(provincia, ui_->Combo3->currentText());
    const int provNot = cListasRegistro::CodigoProvincia(ui_->Combo5->currentText());
    const int munNot = cListasRegistro::CodigoMunicipio(provNot, ui_->Combo8->currentText());
    // valorCampo throws for a number it cannot store, which aborts the whole transaction.
    const Valor establecimientos = valorCampo(ui_->fpText9);
    // Writes the street type and the nine street parts to a table, adding sufijoCol to column
    // names and sufijoCampo to widget names.
    auto direccion = [&](const QString& tabla, const QString& sufijoCol, const QString& sufijoCampo) {
        gDatos->campo(tabla, "TX_TVIA" + sufijoCol, valorTexto(listas_.CodigoTipoVia(ui_->cboTipoVia)));
        for (const char* s : {"TX_NVIAC", "TX_NUMER", "TX_CNUMER", "TX_KMT", "TX_BLOQ", "TX_PORT", "TX_ESCA", "TX_PLAN", "TX_PUER"})
            gDatos->campo(tabla, QString::fromUtf8(s) + sufijoCol,
                          valorTexto(findChild<QLineEdit*>(QString::fromUtf8(s) + sufijoCampo)->text()));
    };
    gDatos->campo(t, "CI_EXPEDIENTE", Valor(expediente));
    gDatos->campo(t, "C_PROVINCIA_IND", Valor(provincia));
    gDatos->campo(t, "C_MUNICIPIO_IND", Valor(municipio));
    gDatos->campo(t, "T_NOMBRE", valorTexto(ui_->fpText1->text()));
    gDatos->campo(t, "T_CIFNIF", valorTexto(ui_->fpText2->text()));
    direccion(t, {}, {});
    gDatos->campo(t, "T_ROTULO", valorTexto(ui_->fpText8->text()));
    gDatos->campo(t, "N_ESTABLECIMIENTO", establecimientos);
    gDatos->campo(t, "L_EXPLOTACION", Valor(false));
    gDatos->campo(t, "M2_SUPERFICIE_TOTAL", Valor(0));
    gDatos->campo(t, "M2_SUPERFICIE_CUBIERTA", Valor(0));
    gDatos->campo(t, "T_TELEFONO", valorTexto(ui_->fpText5->text()));
    gDatos->campo(t, "T_FAX", valorTexto(ui_->fpText6->text()));
    gDatos->campo(t, "E_MAIL", valorTexto(ui_->fpText7->text()));
    gDatos->campo(t, "N_POSTAL", valorCampo(ui_->fpText4));
    gDatos->campo(t, "T_TIPO_DOCUMENTO", Valor("I"));
    gDatos->campo(t, "C_PROV_KEV", valorCampo(ui_->fpText10));
    gDatos->campo(t, "C_NUM_KEV", valorCampo(ui_->fpText21));
    // Notification province and municipality are written only when a province is chosen; a
    // municipality code of 0 writes NULL.
    if (provNot > 0) {
        gDatos->campo(t, "C_PROVINCIA_NOTIF", Valor(provNot));
        gDatos->campo(t, "C_MUNICIPIO_NOTIF", munNot > 0 ? Valor(munNot) : Valor::nulo());
    }
    gDatos->campo(t, "TX_TVIA_NOT", valorTexto(listas_.CodigoTipoVia(ui_->cboTipoViaNot)));
    for (const char* s : {"TX_NVIAC", "TX_NUMER", "TX_CNUMER", "TX_KMT", "TX_BLOQ", "TX_PORT", "TX_ESCA", "TX_PLAN", "TX_PUER"})
        gDatos->campo(t, QString::fromUtf8(s) + "_NOT",
                      valorTexto(findChild<QLineEdit*>(QString::fromUtf8(s) + "_NOT")->text()));
    gDatos->campo(t, "T_TELEFONO_NOTIF", valorTexto(ui_->fpText25->text()));
    gDatos->campo(t, "T_FAX_NOTIF", valorTexto(ui_->fpText29->text()));
    gDatos->campo(t, "N_POSTAL_NOTIF", valorCampo(ui_->fpText30));
    // A new industry starts with declaration 0.
    gDatos->campo(t, "COD_EXP_DECLA", Valor(nueva ? 0 : decla));
    gDatos->campo(t, "C_TIPO_INDUSTRIA", Valor(ui_->Combo1->currentText() == kServicios ? 2 : 1));
    gDatos->campo(t, "C_SECTOR", Valor(CodigoSector()));
    gDatos->campo(t, "NU_REGISTRO_ENV", valorCampo(ui_->fpRE1));
    // New rows get a NULL date and place. An existing row is deleted before Nuevo inserts it
    // again.
    if (nueva) {
        gDatos->campo(t, "FECHA", Valor::nulo());
        gDatos->campo(t, "LUGAR", Valor::nulo());
    } else {
        gDataDeclaracion->EliminarIndustrias(expediente);
    }
    gDatos->Nuevo(t, false);
    // With no declaration the save of the industry ends here.
    if (decla == 0) return;

    // The declaration based on this request carries the same industry and holder data.
    if (gDatos->LeerFila(t, QStringLiteral("CI_EXPEDIENTE = ") + num(decla))) {
        gDatos->campo(t, "C_PROVINCIA_IND", Valor(provincia));
        gDatos->campo(t, "C_MUNICIPIO_IND", Valor(municipio));
        gDatos->campo(t, "T_NOMBRE", valorTexto(ui_->fpText1->text()));
        gDatos->campo(t, "T_CIFNIF", valorTexto(ui_->fpText2->text()));
        direccion(t, {}, {});
        gDatos->campo(t, "N_ESTABLECIMIENTO", establecimientos);
        gDatos->campo(t, "N_POSTAL", valorCampo(ui_->fpText4));
        gDatos->campo(t, "T_TELEFONO", valorTexto(ui_->fpText5->text()));
        gDatos->campo(t, "T_FAX", valorTexto(ui_->fpText6->text()));
        gDatos->campo(t, "E_MAIL", valorTexto(ui_->fpText7->text()));
        gDatos->campo(t, "C_PROV_KEV", valorCampo(ui_->fpText10));
        gDatos->campo(t, "C_NUM_KEV", valorCampo(ui_->fpText21));
        gDatos->campo(t, "C_SECTOR", Valor(CodigoSector()));
        gDataDeclaracion->EliminarIndustrias(decla);
        gDatos->Nuevo(t, false);
    }
    const QString tt = QStringLiteral("VORN_TITULARES");
    // The declaration's holder row takes the industry's name, tax number, address and contact
    // fields, with the _TIT column suffix.
    if (gDatos->LeerFila(tt, QStringLiteral("CI_EXPEDIENTE = ") + num(decla))) {
        gDatos->campo(tt, "C_PROVINCIA_TIT", Valor(provincia));
        gDatos->campo(tt, "C_MUNICIPIO_TIT", Valor(municipio));
        gDatos->campo(tt, "T_NOMBRE_TIT", valorTexto(ui_->fpText1->text()));
        gDatos->campo(tt, "T_CIFNIF_TIT", valorTexto(ui_->fpText2->text()));
        direccion(tt, QStringLiteral("_TIT"), {});
        gDatos->campo(tt, "N_POSTAL_TIT", valorCampo(ui_->fpText4));
        gDatos->campo(tt, "T_TELEFONO_TIT", valorTexto(ui_->fpText5->text()));
        gDatos->campo(tt, "T_FAX_TIT", valorTexto(ui_->fpText6->text()));
        gDatos->campo(tt, "E_MAIL_TIT", valorTexto(ui_->fpText7->text()));
        gDataDeclaracion->EliminarTitulares(decla);
        gDatos->Nuevo(tt, false);
    }
}

void frmInscripcion::GuardarSolicitudFila(double expediente, double registro) {
    const QString t = QStringLiteral("VORN_SOLICITUDES");
    // LeerFila with "1 = 0" starts from an empty buffer, so any column not set below is left unset
    // in the new row.
    gDatos->LeerFila(t, QStringLiteral("1 = 0"));
    const int pr = cListasRegistro::CodigoProvincia(ui_->Combo7->currentText());
    gDatos->campo(t, "CI_EXPEDIENTE", Valor(expediente));
    gDatos->campo(t, "CI_REGISTRO", Valor(registro));
    gDatos->campo(t, "C_PROVINCIA_IND", Valor(cListasRegistro::CodigoProvincia(ui_->Combo2->currentText())));
    gDatos->campo(t, "C_NIVEL", Valor("0"));
    gDatos->campo(t, "L_SITUACION_INICIAL", Valor(false));
    gDatos->campo(t, "L_SITUACION_ACTUAL", Valor(false));
    // The representative's province is written only when found. An unmatched or empty municipality
    // leaves that column unset.
    if (pr > 0) {
        gDatos->campo(t, "C_PROVINCIA_REP", Valor(pr));
        db::Recordset m = gDataComun->ObtenerMunicipios(pr, 0, ui_->Combo6->currentText());
        if (!ui_->Combo6->currentText().isEmpty() && m.RecordCount() > 0)
            gDatos->campo(t, "C_MUNICIPIO_REP", m["C_MUNICIPIO"]);
    }
    // The entry date becomes today on every save, and fechaEntrada_ follows it below.
    gDatos->campo(t, "F_ENTRADA", Valor(QDate::currentDate()));
    gDatos->campo(t, "T_NOMBRE_REP", valorTexto(ui_->fpText18->text()));
    gDatos->campo(t, "T_CIFNIF_REP", valorTexto(ui_->fpText17->text()));
    gDatos->campo(t, "T_CARGO_REP", valorTexto(ui_->fpText11->text()));
    gDatos->campo(t, "TX_TVIA_REP", valorTexto(listas_.CodigoTipoVia(ui_->cboTipoViaRep)));
    for (const char* s : {"TX_NVIAC", "TX_NUMER", "TX_CNUMER", "TX_KMT", "TX_BLOQ", "TX_PORT", "TX_ESCA", "TX_PLAN", "TX_PUER"})
        gDatos->campo(t, QString::fromUtf8(s) + "_REP",
                      valorTexto(findChild<QLineEdit*>(QString::fromUtf8(s) + "_REP")->text()));
    gDatos->campo(t, "N_POSTAL_REP", valorCampo(ui_->fpText15));
    gDatos->campo(t, "T_TELEFONO_REP", valorTexto(ui_->fpText14->text()));
    gDatos->campo(t, "T_FAX_REP", valorTexto(ui_->fpText13->text()));
    gDatos->campo(t, "E_MAIL_REP", valorTexto(ui_->fpText12->text()));
    gDatos->campo(t, "T_AUTOR", valorTexto(ui_->fpText22->text()));
    gDatos->campo(t, "T_TITULACION", valorTexto(ui_->fpText23->text()));
    gDatos->campo(t, "TX_CIFNIF_AUTOR", valorTexto(ui_->fpText26->text()));
    gDatos->campo(t, "TX_ESPECIALIDAD", valorTexto(ui_->fpText27->text()));
    const QString prov = ui_->fpNumComunicacionProv->text();
    const bool hayNumero = !prov.isEmpty() || !ui_->fpNumComunicacionSerie->text().isEmpty() ||
                           !ui_->fpNumComunicacionAnyo->text().isEmpty();
    // The date is stored only when some part of the number is filled.
    gDatos->campo(t, "FH_COMUNICACION", hayNumero ? Valor(ui_->fpFhComunicacion->date()) : Valor::nulo());
    // For example, province "08", series "12" and year "9" store "08\012\09". An empty province
    // stores NULL even when series and year are filled.
    gDatos->campo(t, "TX_COMUNICACION",
                  prov.isEmpty() ? Valor::nulo()
                                 : Valor(prov + QLatin1Char('\\') + RellenarCeros(ui_->fpNumComunicacionSerie->text(), 3) +
                                         QLatin1Char('\\') + RellenarCeros(ui_->fpNumComunicacionAnyo->text(), 2)));
    gDatos->campo(t, "ID_COMUNICACION", ui_->cboComunicacion->currentIndex() < 0
                                            ? Valor::nulo()
                                            : Valor(ui_->cboComunicacion->currentData().toDouble()));
    // With the box unticked, letters and procedure are stored empty and the date NULL.
    const bool previos = findChild<QCheckBox*>(QStringLiteral("chkDocumentos2"))->isChecked();
    gDatos->campo(t, "TX_LETRAS", Valor(previos ? findChild<QLineEdit*>(QStringLiteral("TX_LETRAS"))->text() : QString()));
    gDatos->campo(t, "FH_LETRAS", previos ? Valor(findChild<QDateEdit*>(QStringLiteral("FH_LETRAS"))->date()) : Valor::nulo());
    gDatos->campo(t, "TX_PROCEDIMIENTO",
                  Valor(previos ? findChild<QLineEdit*>(QStringLiteral("TX_PROCEDIMIENTO"))->text() : QString()));
    // The old request row goes first, then Nuevo inserts the new one.
    gDataDeclaracion->EliminarSolicitud(expediente);
    gDatos->Nuevo(t, false);
    fechaEntrada_ = QDate::currentDate();
}

void frmInscripcion::GuardarTiposProyecto(double expediente) {
    const QString t = QStringLiteral("VORN_SOLICITUDES_TIPO");
    // Deletes the request's types, then writes one row for each chosen option. This is the inverse
    // of the replay in ActualizaCampos.
    gDataDeclaracion->EliminarSolicitudesTipo(expediente);
    QList<int> tipos;
    if (ui_->SSOption1->isChecked()) tipos << 10;
    // Modification kinds map to 18 + index, so SSCheck7 gives type 25.
    if (ui_->SSOption2->isChecked())
        for (int i = 3; i <= 11; ++i)
            if (findChild<QCheckBox*>(QStringLiteral("SSCheck%1").arg(i))->isChecked()) tipos << 18 + i;
    if (ui_->SSOption3->isChecked()) tipos << 30;
    if (ui_->SSOption4->isChecked()) tipos << 60;
    if (ui_->optServicioIngenieria->isChecked()) tipos << 40;
    if (ui_->optServicioAsistencia->isChecked()) tipos << 41;
    // Type 50 is written only while today is before 2010.
    if (ui_->SSCheck2->isChecked() && AntesDe2010(QDate::currentDate())) tipos << 50;
    if (ui_->optInclusionVino->isChecked()) tipos << 100;
    if (ui_->optBajaVino->isChecked()) tipos << 110;
    if (ui_->optArtesania->isChecked()) tipos << 200;
    for (int tipo : tipos) {
        gDatos->LeerFila(t, QStringLiteral("1 = 0"));
        gDatos->campo(t, "CI_EXPEDIENTE", Valor(expediente));
        gDatos->campo(t, "C_TIPO_PROYECTO", Valor(tipo));
        gDatos->Nuevo(t, false);
    }
}

void frmInscripcion::GuardarActividad(double expediente) {
    const QString t = QStringLiteral("VORN_ACTIVIDADES_INDUSTRIA");
    // One activity row with quantity 0; no chosen activity writes NULL.
    gDataDeclaracion->EliminarActividadesIndustria(expediente);
    const QString actividad = cListasRegistro::CodigoActividad(ui_->Combo4->currentText());
    gDatos->LeerFila(t, QStringLiteral("1 = 0"));
    gDatos->campo(t, "CI_EXPEDIENTE", Valor(expediente));
    gDatos->campo(t, "N_CANTIDAD", Valor(0));
    gDatos->campo(t, "C_ACTIVIDAD", actividad.isEmpty() ? Valor::nulo() : Valor(actividad));
    gDatos->Nuevo(t, false);
}

void frmInscripcion::GuardarDeclarativas(double expediente) {
    // The old declaratives are deleted, then DeclarativasRegistro::Guardar writes the current
    // boxes.
    gDataComun->EliminarDeclarativas(expediente, false);
    DeclarativasRegistro::Guardar(chkDeclarativas_, expediente, 0);
}

void frmInscripcion::GuardarDocumentos(double expediente) {
    const QString t = QStringLiteral("VORN_DOCUMENTOS_SOLICITUD");
    gDataDeclaracion->EliminarDocumentosSolicitud(expediente);
    // One row for each ticked document; unticked ones are dropped with the old rows.
    for (QCheckBox* c : chkDocumentos_) {
        if (!c->isChecked()) continue;
        const QString doc = c->property("tag").toString();
        QPlainTextEdit* espec = nullptr;
        for (QPlainTextEdit* p : fpDocumentos_)
            if (p->property("tag").toString() == doc) espec = p;
        gDatos->LeerFila(t, QStringLiteral("1 = 0"));
        gDatos->campo(t, "CI_EXPEDIENTE", Valor(expediente));
        gDatos->campo(t, "C_APLICACION", Valor("VORN"));
        gDatos->campo(t, "C_DOCUMENTO", Valor(doc));
        // fechaEntrada_ was set to today by GuardarSolicitudFila earlier in the same save.
        gDatos->campo(t, "F_SOLICITUD", Valor(fechaEntrada_));
        gDatos->campo(t, "F_PRESENTACION", Valor(QDate::currentDate()));
        // True only for a document that has a free-text box, whose text is stored with it.
        gDatos->campo(t, "L_NECESARIO", Valor(espec != nullptr));
        gDatos->campo(t, "TX_ESPECIFICAR", Valor(espec ? espec->toPlainText() : QString()));
        gDatos->Nuevo(t, false);
    }
}

// --- Commands -----------------------------------------------------------------------------------

void frmInscripcion::Comando(const QString& clave) {
    // Unknown keys are ignored.
    if (clave == QLatin1String("ID_InsertarNuevo")) ID_InsertarNuevo();
    else if (clave == QLatin1String("ID_Guardar")) ID_Guardar();
    else if (clave == QLatin1String("ID_Buscar")) ID_Buscar();
    else if (clave == QLatin1String("ID_Imprimir")) ID_Imprimir();
    else if (clave == QLatin1String("ID_Salir")) close();
    else if (clave == QLatin1String("ID_Borrar")) ID_Borrar();
    else if (clave == QLatin1String("id_copia")) id_copia();
}

void frmInscripcion::PrepararNueva() {
    // Cleared before and after, so the filling in NuevaSolicitud and the list refill do not count
    // as changes.
    LimpiarModificado();
    NuevaSolicitud();
    ui_->vsIndexTab1->setCurrentIndex(1);
    ui_->Combo1->setFocus();
    CargarListaSolicitudes();
    LimpiarModificado();
    ci_expediente = 0;
}

void frmInscripcion::ID_InsertarNuevo() {
    // The entry is shown before the save question. A cancelled question keeps the current request.
    MostrarEntrada(true);
    if (!OfrecerGuardarCambios()) return;
    PrepararNueva();
}

void frmInscripcion::ID_Guardar() {
    // The list comes up on the entry just saved: the refill keeps it current.
    if (ValidarSolicitud() && GuardarSolicitud()) ui_->vsIndexTab1->setCurrentIndex(0);
    // Refilled even when the check or the save failed.
    CargarListaSolicitudes();
}

void frmInscripcion::ID_Buscar() {
    // The search dialog is created once, parented to this form, and reused.
    if (!busqueda_) busqueda_ = new frmBusquedaI(*this, this);
    busqueda_->exec();
}

ui::ListGrid* frmInscripcion::ListaEntradas() { return ui_->GridEX1; }

void frmInscripcion::ID_Imprimir() {
    // Prints report755_1B for the request on screen, and only when the list has entries.
    ImprimirConFirma(filas_ > 0, *this, QStringLiteral("Inscripcion"), [this] {
        auto informe = std::make_shared<report755_1B>();
        informe->ci_expediente = num(ci_expediente);
        informe->ci_registro = ciRegistro_;
        MostrarFormularioRegistro(informe, *this, QStringLiteral("Inscripción en el Tesmora de Valdorien"), this);
    });
    // The Anual and Declaracion callers, when they exist, get bImprimir cleared after the print.
    for (const char* otro : {"Anual", "Declaracion"})
        if (LlamadorDelegacion* l = LlamadorDelegacion::Buscar(QString::fromUtf8(otro))) l->bImprimir = false;
}

void frmInscripcion::ID_Borrar() {
    if (filas_ == 0) {
        MostrarMensaje(QStringLiteral("No existen entradas para borrar"));
        return;
    }
    // The request on screen, never the list's current row.
    const double n = ci_expediente;
    if (n == 0) return;
    // A request whose industry has a declaration (COD_EXP_DECLA not 0) cannot be deleted here.
    db::Recordset ind = gDataDeclaracion->ObtenerIndustrias(n);
    if (ind.RecordCount() > 0 && numero(ind["COD_EXP_DECLA"]) != 0) {
        MostrarMensaje(QStringLiteral("Imposible eliminar la solitud declarada con nombre ") + texto(ind["T_NOMBRE"]) +
                       QStringLiteral(". Deberá eliminar primero la declaración."));
        return;
    }
    if (!ConfirmarBorrado()) return;
    // All or nothing, as a save is.
    const bool hecho = GuardarEnTransaccion([&] {
        // The register goes first, through the request's CI_REGISTRO, then every table keyed by
        // the file number.
        db::Recordset sol = gDataDeclaracion->ObtenerSolicitud(n);
        if (sol.RecordCount() > 0 && !sol["CI_REGISTRO"].isNullOrEmpty())
            gDataComun->EliminarRegistro(numero(sol["CI_REGISTRO"]));
        gDataDeclaracion->EliminarIndustrias(n);
        gDataDeclaracion->EliminarSolicitud(n);
        gDataDeclaracion->EliminarSolicitudesTipo(n);
        gDataDeclaracion->EliminarActividadesIndustria(n);
        gDataComun->EliminarDeclarativas(n, false);
        gDataDeclaracion->EliminarDocumentosSolicitud(n);
    });
    if (hecho) ci_expediente = 0; // the deleted request is on screen no more
    CargarListaSolicitudes();
    if (!hecho) return;
    // After a delete, the list's current row is shown; when none remain, the entry is hidden.
    if (filas_ > 0) {
        ActualizaCampos(ValorColumnaRejilla(ui_->GridEX1, QStringLiteral("expediente")).toDouble());
        iRow = FilaMostrada();
    } else {
        MostrarEntrada(false);
    }
}

void frmInscripcion::id_copia() {
    if (filas_ == 0) {
        MostrarMensaje(QStringLiteral("No existe ninguna solicitud sobre la que poder hacer una copia."));
        return;
    }
    MostrarEntrada(true);
    // Pending changes are offered for saving first, and cancelling stops the copy.
    if (!OfrecerGuardarCambios()) return;
    // The request on screen is copied (after a save through the question, the one saved).
    const double origen = ci_expediente;
    if (origen == 0) return;
    PrepararNueva();
    LimpiarModificado();
    ci_expediente = 0;
    // The origin row is selected in the list before its data loads with copia set, which keeps
    // ci_expediente at 0.
    SeleccionarEnLista(Valor(origen));
    ActualizaCampos(origen, true);
    // A copy starts a new request: its sections can be chosen again.
    habilitarSeccionesAfectadas(true);
    iRow = FilaMostrada();
    // Marked as changed, so leaving offers to save the copy as a new request.
    MarcarModificado();
}

// --- Tabs and closing -------------------------------------------------------------------------------

bool frmInscripcion::AlVolverALista() {
    // Back to the list: refused if the save question is cancelled. Otherwise the current row's
    // request is reloaded, dropping unsaved edits, or the entry is hidden when the list is empty.
    if (!OfrecerGuardarCambios()) return false;
    if (filas_ == 0) {
        MostrarEntrada(false);
    } else {
        ActualizaCampos(ValorColumnaRejilla(ui_->GridEX1, QStringLiteral("expediente")).toDouble());
        iRow = FilaMostrada();
    }
    LimpiarModificado();
    return true;
}

// Nothing is written unless validation passes.
bool frmInscripcion::ValidarYGuardar() { return ValidarSolicitud() && GuardarSolicitud(); }
