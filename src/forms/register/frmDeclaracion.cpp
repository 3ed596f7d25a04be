/*
 * Window for declarations: a list tab of existing declarations plus eight data tabs for the one on
 * screen. Loading flows through Form_Load, then ActualizaCampos, then cargarDatosDeclaracion,
 * which calls each tab's loader with the Cargando flag set so that filled fields do not count as
 * changes. A new declaration starts from a request chosen in PrepararParaSolicitud, which sets
 * ci_expediente to 0 and solicitud_ to the request. GuardarDeclaracion writes every tab in one
 * transaction. ci_expediente is the declaration that save, print, copy and delete act on, and
 * ReiniciarTitulo drops solicitud_ together with the title.
 */
#include "forms/register/frmDeclaracion.h"

#include "app/frmDelegacion.h"
#include "app/frmVistaPrevia.h"
#include "common/FuncionesFormularios.h"
#include "common/MostrarMensaje.h"
#include "common/RegistroError.h"
#include "data/cClaseDatosDAO.h"
#include "data/cDataComun.h"
#include "data/cDataDeclaracion.h"
#include "forms/lookup/frmBusquedaEntradas.h"
#include "forms/lookup/frmInscripcionesDisponibles.h"
#include "forms/register/VistaPreviaRegistro.h"
#include "forms/register/cRejillaEditable.h"
#include "forms/register/frmDeclaracionControles.h"
#include "platform/db/Connection.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/UserInteraction.h"
#include "reports/report756.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QDate>
#include <QProgressBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace declaracion;

namespace {
// Title of the question boxes this window raises.
const QString kTesmora = QStringLiteral("Tesmora");
const QString kTitulo = QStringLiteral("Declaración");
const QString kSinSolicitudes = QStringLiteral("No existen solicitudes sobre las que hacer declaraciones");
} // namespace

// The list must stay tab 0: MostrarEntrada shows or hides only tabs from index 1 on, and several
// commands return to index 0.
frmDeclaracion::frmDeclaracion(QWidget* parent) : cFormularioRegistro(parent) {
    setObjectName(QStringLiteral("frmDeclaracion"));
    setWindowTitle(kTitulo);
    RegistrarLlamador(QStringLiteral("Declaracion"));
    RegistrarFormulario(this);
    auto* principal = new QVBoxLayout(this);
    CrearHerramientas(principal, HerramientasEntrada(QStringLiteral(
                                     "Copia la declaración seleccionada y la aplica a una solicitud existente.")));

    vsIndexTab1 = new QTabWidget(this);
    vsIndexTab1->setObjectName(QStringLiteral("vsIndexTab1"));
    // Every tab title on view: the window opens as wide as its tabs need.
    vsIndexTab1->setUsesScrollButtons(false);
    principal->addWidget(vsIndexTab1);

    auto* lista = new QWidget(vsIndexTab1);
    auto* l = new QVBoxLayout(lista);
    GridEX1 = new ui::ListGrid(lista);
    GridEX1->setObjectName(QStringLiteral("GridEX1"));
    // The list's expediente column is what ValorColumnaRejilla reads below to know which
    // declaration to load.
    PrepararListaEntradas(
        GridEX1, {.numero = QStringLiteral("expediente"), .cif = QStringLiteral("cif"), .nombre = QStringLiteral("industria")},
        {
            {.key = "Dep_solicicitud", .caption = "Solicitud", .width = 80, .alignment = Qt::AlignRight | Qt::AlignVCenter},
            {.key = "Identificador", .caption = "Identificador", .width = 160},
        });
    // This bar runs from 0 to 100 and is driven only by ImprimirDeclaracion.
    progreso1 = new QProgressBar(lista);
    progreso1->setObjectName(QStringLiteral("progreso1"));
    progreso1->setRange(0, 100);
    progreso1->setValue(0);
    l->addWidget(GridEX1);
    l->addWidget(progreso1);

    vsIndexTab1->addTab(lista, QStringLiteral("&Industria"));
    vsIndexTab1->addTab(CrearPestanaTitular(), QStringLiteral("Datos de la Empresa/\n&Titular de la Empresa"));
    vsIndexTab1->addTab(CrearPestanaIndustria(), QStringLiteral("&Datos de la\nIndustria"));
    vsIndexTab1->addTab(CrearPestanaEnergia(), QStringLiteral("Potencia - &Consumo /\nInst. Agua"));
    vsIndexTab1->addTab(CrearPestanaActividades(), QStringLiteral("Datos de &los depósitos,\ncámaras.../ Actividades"));
    vsIndexTab1->addTab(CrearPestanaMaterias(), QStringLiteral("Consumo Anual de &Materias\nPrimas y Productos"));
    vsIndexTab1->addTab(CrearPestanaInstalaciones(), QStringLiteral("Datos de las\nI&nstalaciones"));
    vsIndexTab1->addTab(CrearPestanaVertidos(), QStringLiteral("&Vertidos Residuales/\nObservaciones"));
    vsIndexTab1->addTab(CrearPestanaProductos(), QStringLiteral("&Productos, marcas\ny envases"));
    // With their titles on two lines the nine tabs fit one row of a screen 1280 wide, and the
    // window opens that wide; a smaller screen shortens the titles rather than hiding tabs.
    vsIndexTab1->setElideMode(Qt::ElideRight);

    VigilarCambios(this);
    VigilarPestanas(vsIndexTab1);
    // The width is the larger of 1000 and the tab bar's preferred width plus two layout margins.
    // For example, a 1200 pixel bar with 11 pixel margins gives 1222.
    resize(std::max(1000, vsIndexTab1->tabBar()->sizeHint().width() + 2 * style()->pixelMetric(QStyle::PM_LayoutLeftMargin)), 720);
    // Runs last, once every widget exists, so the window opens already loaded.
    Form_Load();
}

frmDeclaracion::~frmDeclaracion() = default;

// Without an open database the call returns with nothing shown. Otherwise the form is modal and is
// destroyed when exec returns.
void frmDeclaracion::Abrir(QWidget* parent) {
    if (!ComprobarBaseDatosAbierta()) return;
    frmDeclaracion f(parent);
    f.exec();
}

ui::ListGrid* frmDeclaracion::ListaEntradas() { return GridEX1; }

// --- Loading ------------------------------------------------------------------------------------

void frmDeclaracion::Form_Load() {
    RestaurarPosicionFormulario(this);
    // Each step is guarded separately, so a failure loading the domains does not stop the list
    // from loading.
    Proteger(QStringLiteral("Form_Load"), [&] { CargarDominios(); });
    Proteger(QStringLiteral("Form_Load"), [&] { CargarListaDeclaraciones(); });
    LimpiarCampos();
    // filas_ is set by CargarListaDeclaraciones. With no declarations, the data tabs stay hidden.
    if (filas_ > 0) {
        Proteger(QStringLiteral("Form_Load"), [&] {
            ActualizaCampos(ValorColumnaRejilla(GridEX1, QStringLiteral("expediente")).toDouble());
        });
        iRow = FilaMostradaLista();
    } else {
        MostrarEntrada(false);
    }
    // Loading is not a change, so the modified flag is cleared only after everything above has
    // run.
    LimpiarModificado();
    vsIndexTab1->setCurrentIndex(0);
}

void frmDeclaracion::CargarDominios() {
    domicilio_.CargarTiposVia();
    domicilio_.LlenarTipoVia(cboTipoViaTit);
    domicilio_.LlenarTipoVia(cboTipoVia);
    cListasRegistro::LlenarProvincias(Combo5, {}, false);
    cListasRegistro::LlenarProvincias(Combo2, QStringLiteral("S"), false);
    auto tabla = [](const char* dominio, TablaCodigos& t) {
        // Each table is reset before filling, so a second load does not append duplicate entries.
        t = {};
        for (db::Recordset r = gDataComun->ObtenerValoresDominio(QString::fromUtf8(dominio), -1, {}, {}); !r.isEOF();
             r.MoveNext())
            t.entradas.push_back({r.value(0).toInt32(), Texto(r.value(1)), Texto(r.value(2))});
    };
    tabla("LOVA_HUSOS", husos_);
    tabla("VORN_BALSA_OBJETO", objetos_);
    tabla("VORN_BALSA_DIMENSION", dimensiones_);
    tabla("VORN_BALSA_RIESGO", riesgos_);
    cboHuso->clear();
    // The time-zone combo shows each entry's second text and keeps its code as the item data.
    for (const EntradaCodigo& e : husos_.entradas) cboHuso->addItem(e.texto2, e.codigo);
    cboHuso->setCurrentIndex(-1);
}

void frmDeclaracion::CargarListaDeclaraciones() {
    db::Recordset rs = gDataDeclaracion->ObtenerDeclaracion(0);
    filas_ = 0;
    // The previous Cargando state is restored rather than forced off. Blocking the selection model
    // stops the refill from firing FilaListaCambiada.
    const bool cargando = Cargando();
    setCargando(true);
    const QSignalBlocker bloqueo(GridEX1->selectionModel());
    CargarRejilla(GridEX1, rs, filas_, columnas_, lista_);
    setCargando(cargando);
}

void frmDeclaracion::MostrarEntrada(bool visible) {
    // Hides or shows every direct child of each data tab. This is how an empty list leaves the
    // data tabs blank.
    for (int i = 1; i < vsIndexTab1->count(); ++i)
        for (QWidget* marco : vsIndexTab1->widget(i)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            marco->setVisible(visible);
    // The products frame follows the sector, not the list.
    if (visible) SSFrame22->setVisible(SSFrame22->property("envasador").toBool());
}

void frmDeclaracion::ReiniciarTitulo() {
    solicitud_ = 0;
    setWindowTitle(kTitulo);
}

// Ignored while loading, with an empty list or with no current row. If AceptarCambioDeFila
// refuses, the declaration already shown stays on screen.
void frmDeclaracion::FilaListaCambiada(const QModelIndex& previa) {
    if (Cargando() || filas_ == 0 || GridEX1->currentRow() < 0) return;
    if (!AceptarCambioDeFila(previa)) return;
    ReiniciarTitulo();
    ActualizaCampos(ValorColumnaRejilla(GridEX1, QStringLiteral("expediente")).toDouble());
    iRow = FilaMostradaLista();
}

// A declaration whose VORN_INDUSTRIAS row is gone raises error 3021. On any ErrorPrograma, the
// screen is emptied with ci_expediente and ciRegistro_ set to 0, so nothing can be saved over the
// entry, and the error is reported instead of rethrown.
void frmDeclaracion::ActualizaCampos(double n) {
    ci_expediente = n;
    MostrarEntrada(true);
    // Every tab starts empty: nothing of the entry shown before survives a row this declaration
    // lacks (its holder) or a read that fails half-way.
    LimpiarCampos();
    try {
        if (!gDatos->LeerFila(QStringLiteral("VORN_INDUSTRIAS"), QStringLiteral("CI_EXPEDIENTE = ") + Num(n)))
            throw ErrorPrograma(3021, QStringLiteral("cargarDatosDeclaracion"), QStringLiteral("La declaración ya no existe."));
        cargarDatosDeclaracion(n, true);
    } catch (const ErrorPrograma& e) {
        LimpiarCampos();
        ci_expediente = 0;
        ciRegistro_ = 0;
        MostrarEntrada(false);
        LimpiarModificado();
        AvisarEntradaIlegible(Valor(n), e.descripcion);
    }
}

// Returns -1 when the request has no industry row or its sector is null.
int frmDeclaracion::SectorDeExpediente(double expediente) const {
    db::Recordset r = gDataComun->ObtenerIndustriasSector(expediente);
    return r.RecordCount() > 0 && !r.value(0).isNullOrEmpty() ? r.value(0).toInt32() : -1;
}

// completo is false only when copying into a new declaration. In that case ciRegistro_ is kept,
// and the sector is taken from solicitud_ rather than from n.
void frmDeclaracion::cargarDatosDeclaracion(double n, bool completo) {
    setCargando(true);
    // The destructor clears Cargando on every exit, including the rethrow below.
    struct Fin {
        frmDeclaracion* f;
        ~Fin() { f->setCargando(false); }
    } fin{this};
    try {
        CargarTitular(n, completo);
        CargarIndustria(n, completo);
        CargarEnergia(n);
        double registro = 0;
        db::Recordset sol = gDataDeclaracion->ObtenerSolicitud(n);
        // Stays 0 when the declaration has no request row.
        if (sol.RecordCount() > 0) registro = Numero(sol["CI_REGISTRO"]);
        if (completo) ciRegistro_ = registro;
        CargarVertidos(n, registro);
        // Products are loaded in the form used when the sector code is 10.
        CargarRejillas(n, SectorDeExpediente(completo ? n : solicitud_) == 10);
    } catch (const ErrorPrograma& e) {
        RegistrarError(objectName(), QStringLiteral("cargarDatosDeclaracion"), e.descripcion);
        // The error is logged and rethrown under this function's name. Totals and the modified
        // flag are refreshed only after a load that succeeds.
        throw ErrorPrograma(e.numero, QStringLiteral("cargarDatosDeclaracion"), e.descripcion);
    }
    refrescaTotales();
    LimpiarModificado();
}

// Clearing happens under Cargando so it does not mark the form modified. The flag ends false
// whatever it was before.
void frmDeclaracion::LimpiarCampos() {
    setCargando(true);
    LimpiarEmpresa();
    LimpiarEnergia();
    LimpiarVertidos();
    LimpiarRejillas();
    refrescaTotales();
    setCargando(false);
}

// --- Checks and saving --------------------------------------------------------------------------

bool frmDeclaracion::ValidarDeclaracion() {
    if (!ComprobarCamposFormateados()) return false;
    // A products grid with two rows or fewer counts as having no products, and saving goes on only
    // after a Yes.
    if (grdProdEnv->Rows() <= 2 &&
        ui::interaction().question(QStringLiteral("La Ficha de Declaración no tiene productos, marcas o envases "
                                                  "asociados ¿Desea continuar?"),
                                   kTesmora, ui::Buttons::YesNo, ui::Icon::Question) != ui::Answer::Yes)
        return false;
    // Save may be pressed with the cursor still in a percentage box, before its own check ran.
    for (const auto& [campo, mensaje] : {std::pair{fpText24, kPorcentajeCapital}, std::pair{fpText45, kPorcentajeDepuracion},
                                         std::pair{fpText47, kPorcentajeRecirculacion}})
        if (PorcentajeExcedido(campo)) return RechazarCampo(campo, QString::fromUtf8(mensaje));
    if (!ValidarTitular() || !ValidarIndustria()) return false;
    // consumo_[0] is the electrical consumption box, the only one of its group that is required.
    if (consumo_[0]->text().isEmpty())
        return RechazarCampo(consumo_[0],
                             QStringLiteral("Debe introducir el consumo en kw de energía eléctrica de la industria"));
    if (fpText53->text().isEmpty())
        return RechazarCampo(fpText53, QStringLiteral("Debe introducir el consumo de agua en m3/h de la industria"));
    if (!ValidarLocalizacion() || !ValidarVertidos() || !ValidarRegistroSanitario()) return false;
    // The box takes up to 2000 characters, but VORN_INDUSTRIAS.T_OBSERVACIONES keeps 255: more would
    // fail inside the save with the engine's error instead of a message about the box.
    constexpr int kLargoObservaciones = 255;
    if (Text1->toPlainText().size() > kLargoObservaciones)
        return RechazarCampo(Text1, QStringLiteral("El campo \"Observaciones\" admite como máximo %1 caracteres y tiene "
                                                   "%2. Acórtelo y vuelva a guardar.")
                                        .arg(kLargoObservaciones)
                                        .arg(Text1->toPlainText().size()));
    return true;
}

// The steps work on a local copy of the number, which the industry step may assign for a new
// declaration. Industry therefore runs first, before the steps that store that number.
bool frmDeclaracion::GuardarDeclaracion() {
    double expediente = ci_expediente;
    const bool nueva = expediente == 0;
    const bool hecho = GuardarEnTransaccion([&] {
        GuardarIndustria(expediente, nueva);
        GuardarSolicitudYRegistro(expediente, nueva);
        GuardarTitular(expediente);
        GuardarEnergia(expediente);
        GuardarVertidos(expediente);
        GuardarRejillas(expediente);
    });
    if (!hecho) return false;
    // Only a committed save gives the declaration its number.
    ci_expediente = expediente;
    ReiniciarTitulo();
    LimpiarModificado();
    // The list is reloaded so a new or changed declaration appears in it. ReiniciarTitulo above
    // has already dropped the request link.
    CargarListaDeclaraciones();
    return true;
}

// Both the request row and the register row are rewritten in full: the old row is deleted and the
// filled buffer inserted. This must run inside the caller's transaction.
void frmDeclaracion::GuardarSolicitudYRegistro(double expediente, bool nueva) {
    const QString ts = QStringLiteral("VORN_SOLICITUDES");
    const QString tr = QStringLiteral("VORN_REGISTROS");
    const bool existe = !nueva && gDatos->LeerFila(ts, QStringLiteral("CI_EXPEDIENTE = ") + Num(expediente));
    double registro = 0;
    if (existe) {
        registro = Numero(gDatos->campo(ts, QStringLiteral("CI_REGISTRO")));
    } else {
        // A filter that matches no row leaves an empty buffer in which to build the new request
        // row.
        gDatos->LeerFila(ts, QStringLiteral("1 = 0"));
        db::Recordset r = gDataDeclaracion->ObtenerIdRegistro();
        // The new register number is 1 when Numero is 0, and otherwise Registro plus one. For
        // example, Registro 41 gives 42.
        registro = Numero(r["Numero"]) == 0 ? 1 : Numero(r["Registro"]) + 1;
    }
    const int provincia = cListasRegistro::CodigoProvincia(Combo2->currentText());
    gDatos->campo(ts, "CI_EXPEDIENTE", Valor(expediente));
    gDatos->campo(ts, "CI_REGISTRO", Valor(registro));
    gDatos->campo(ts, "C_NIVEL", Valor("XXXX"));
    gDatos->campo(ts, "F_ENTRADA", Valor(QDate::currentDate()));
    gDatos->campo(ts, "C_PROVINCIA", Valor(provincia));
    gDatos->campo(ts, "C_SECTOR", Valor(0));

    // The sector and size come from the request's register row for a new declaration, from the
    // declaration's own otherwise.
    Valor sector(0), tamano = Valor::nulo();
    db::Recordset origen = gDatos->Conexion().query(
        QStringLiteral("SELECT R.C_SECTOR, R.LG_TIPO_INDUSTRIA FROM VORN_REGISTROS R INNER JOIN VORN_SOLICITUDES S ON "
                       "R.CI_REGISTRO = S.CI_REGISTRO WHERE S.CI_EXPEDIENTE = ?"),
        {Valor(nueva ? solicitud_ : expediente)});
    const bool conOrigen = origen.RecordCount() > 0;
    if (conOrigen) {
        sector = origen.value(0);
        tamano = origen.value(1);
    }
    // The old row goes before Nuevo inserts the buffer that was read from it and then changed.
    if (existe) gDataDeclaracion->EliminarSolicitud(expediente);
    gDatos->Nuevo(ts, false);

    // An existing register row is read only for a saved declaration. Otherwise an empty buffer is
    // prepared.
    const bool registroExiste = existe && gDatos->LeerFila(tr, QStringLiteral("CI_REGISTRO = ") + Num(registro));
    if (!registroExiste) gDatos->LeerFila(tr, QStringLiteral("1 = 0"));
    gDatos->campo(tr, "CI_REGISTRO", Valor(registro));
    gDatos->campo(tr, "C_NIVEL", Valor("XXXX"));
    gDatos->campo(tr, "C_PROVINCIA", Valor(provincia));
    // Without an origin row, the sector is written as 0 and the industry type is left untouched.
    gDatos->campo(tr, "C_SECTOR", conOrigen ? sector : Valor(0));
    if (conOrigen) gDatos->campo(tr, "LG_TIPO_INDUSTRIA", tamano);
    gDatos->campo(tr, "N_REGISTRO", Valor(0));
    gDatos->campo(tr, "C_SANITARIO", Valor(RegistroSanitario()));
    // The start date is written only for a new declaration, as yyyyMMdd text.
    if (nueva) gDatos->campo(tr, "F_ENMARCHA", Valor(QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))));
    gDatos->campo(tr, "CD_SIST_REFERENCIA", Valor(CodigoSistema()));
    gDatos->campo(tr, "CD_HUSO", Valor(CodigoHuso()));
    // Coordinates are normalised by NumeroConPunto and rounded to four decimals, and an empty box
    // writes Null. For example, 712345.123456 becomes 712345.1235.
    auto coordenada = [](const QLineEdit* c) {
        const QString t = NumeroConPunto(c->text());
        return t.isEmpty() ? Valor::nulo() : Valor(std::round(t.toDouble() * 10000.0) / 10000.0);
    };
    gDatos->campo(tr, "C_X", coordenada(fpText51));
    gDatos->campo(tr, "C_Y", coordenada(fpText52));
    if (registroExiste) gDataComun->EliminarRegistro(registro);
    gDatos->Nuevo(tr, false);
    // Keeps the register number written, for later saves of the same declaration.
    ciRegistro_ = registro;
}

// --- Commands -----------------------------------------------------------------------------------

void frmDeclaracion::Comando(const QString& clave) {
    // A key not listed here does nothing.
    if (clave == QLatin1String("ID_InsertarNuevo")) ID_InsertarNuevo();
    else if (clave == QLatin1String("ID_Guardar")) ID_Guardar();
    else if (clave == QLatin1String("ID_Buscar")) ID_Buscar();
    else if (clave == QLatin1String("ID_Imprimir")) ID_Imprimir();
    else if (clave == QLatin1String("ID_Salir")) close();
    else if (clave == QLatin1String("ID_Borrar")) ID_Borrar();
    else if (clave == QLatin1String("id_copia")) id_copia();
}

bool frmDeclaracion::PrepararParaSolicitud() {
    frmInscripcionesDisponibles disponibles(this);
    disponibles.exec();
    // A value of 0 means no request was chosen, and the screen is left as it was.
    const double solicitud = disponibles.varValor;
    if (solicitud == 0) return false;
    // Nothing may save over the entry that was on screen from here on.
    ci_expediente = 0;
    ciRegistro_ = 0;
    solicitud_ = solicitud;
    setWindowTitle(QStringLiteral("Declaración dependiente de la solicitud con código expediente ") + Num(solicitud));
    MostrarEntrada(true);
    LimpiarCampos();
    setCargando(true);
    CargarDatosSolicitudDeclaracion(solicitud);
    MostrarProductos(SectorDeExpediente(solicitud) == 10);
    setCargando(false);
    LimpiarModificado();
    // The new declaration opens on the holder tab rather than the list.
    vsIndexTab1->setCurrentIndex(1);
    CargarListaDeclaraciones();
    // Cleared again because reloading the list follows the first clear.
    LimpiarModificado();
    return true;
}

void frmDeclaracion::ID_InsertarNuevo() {
    // Availability is checked before the pending-changes question, so the user is not asked for
    // nothing.
    if (gDataDeclaracion->ObtenerInscripcionesDisponibles().RecordCount() == 0) {
        MostrarMensaje(kSinSolicitudes);
        return;
    }
    // Pending changes are settled before the screen is replaced.
    if (!OfrecerGuardarCambios()) return;
    PrepararParaSolicitud();
}

void frmDeclaracion::id_copia() {
    if (filas_ == 0) {
        MostrarMensaje(QStringLiteral("No existen declaraciones sobre las que poder hacer una copia."));
        return;
    }
    if (gDataDeclaracion->ObtenerInscripcionesDisponibles().RecordCount() == 0) {
        MostrarMensaje(kSinSolicitudes);
        return;
    }
    if (!OfrecerGuardarCambios()) return;
    // The declaration on screen is copied (after a save through the question, the one saved).
    const Valor origen(ci_expediente);
    if (ci_expediente == 0 || !PrepararParaSolicitud()) return;
    SeleccionarEnLista(origen);
    // The source's data fill the new declaration while its number stays 0, so the next save
    // creates a new declaration. MarcarModificado makes the copy count as unsaved.
    cargarDatosDeclaracion(origen.toDouble(), false);
    iRow = FilaMostradaLista();
    MarcarModificado();
}

void frmDeclaracion::ID_Guardar() {
    if (!ValidarDeclaracion() || !GuardarDeclaracion()) return;
    // Reloads the saved declaration by its number, now set for a new one as well.
    ActualizaCampos(ci_expediente);
}

void frmDeclaracion::SSCommand3_Click() {
    // Same save as ID_Guardar, but afterwards it returns to the list tab instead of reloading the
    // entry.
    if (!ValidarDeclaracion() || !GuardarDeclaracion()) return;
    ReiniciarTitulo();
    vsIndexTab1->setCurrentIndex(0);
}

void frmDeclaracion::ID_Buscar() {
    // The search form is created once, owned by this window and reused.
    if (!busqueda_) busqueda_ = new frmBusquedaD(*this, this);
    busqueda_->exec();
}

void frmDeclaracion::ID_Imprimir() {
    ImprimirConFirma(filas_ > 0, *this, QStringLiteral("Declaracion"), [this] { ImprimirDeclaracion(); });
}

void frmDeclaracion::ImprimirDeclaracion() {
    // The printed form reads the declaration on screen from the database and fills its sheets
    // itself; the bar follows its four steps.
    progreso1->setValue(1);
    // The report receives the declaration number as int32_t and a callback that moves the bar
    // through its steps.
    auto informe = std::make_shared<report756>();
    informe->ci_expediente = static_cast<int32_t>(ci_expediente);
    informe->progreso = [this](int valor) { progreso1->setValue(valor); };
    MostrarFormularioRegistro(informe, *this, QStringLiteral("Declaración de una inscripción en el Tesmora de Valdorien"),
                              this, [this] { progreso1->setValue(100); });
}

void frmDeclaracion::ID_Borrar() {
    if (filas_ == 0) {
        MostrarMensaje(QStringLiteral("No existen entradas para borrar"));
        return;
    }
    // The declaration on screen, never the list's current row.
    const double n = ci_expediente;
    if (n == 0 || !ConfirmarBorrado()) return;
    // All or nothing: the request is unlinked only when the declaration is gone.
    const bool hecho = GuardarEnTransaccion([&] {
        int32_t solicitud = 0;
        // A request that points to this declaration is reset to 0 before the declaration's rows
        // are deleted.
        if (gDataDeclaracion->ObtenerCodExpDecla(n, solicitud) && solicitud != 0)
            gDataDeclaracion->ModificarIndustriaCodExpDecla(0, solicitud);
        gDataDeclaracion->EliminarIndustrias(n);
        gDataDeclaracion->EliminarTitulares(n);
        gDataDeclaracion->EliminarPotencias(n);
        gDataDeclaracion->EliminarConsumosAnuales(n);
        gDataDeclaracion->EliminarInstalacionesAgua(n);
        gDataDeclaracion->EliminarVertidos(n);
        gDataDeclaracion->EliminarActividadesIndustria(n);
        gDataComun->EliminarMateriasProducto(n, false);
        gDataDeclaracion->EliminarCamaras(n);
        gDataDeclaracion->EliminarDatosInstalaciones(n);
        gDataDeclaracion->EliminarProdMarcaEnv(static_cast<int32_t>(n));
        gDataDeclaracion->EliminarBalsas(n);
        gDataDeclaracion->EliminarSolicitud(n);
    });
    if (!hecho) return;
    // Clears the number only if it still names the deleted declaration.
    if (ci_expediente == n) ci_expediente = 0;
    CargarListaDeclaraciones();
    // After a delete, the list's current row is shown, or the data tabs are hidden when the list
    // is empty.
    if (filas_ > 0) {
        ActualizaCampos(ValorColumnaRejilla(GridEX1, QStringLiteral("expediente")).toDouble());
        iRow = FilaMostradaLista();
    } else {
        MostrarEntrada(false);
    }
}

// --- Tabs and closing ---------------------------------------------------------------------------

bool frmDeclaracion::AlVolverALista() {
    // Returns false, keeping the entry on screen, when the pending changes are not settled.
    if (!OfrecerGuardarCambios()) return false;
    ReiniciarTitulo();
    if (filas_ == 0) {
        MostrarEntrada(false);
    } else {
        ActualizaCampos(ValorColumnaRejilla(GridEX1, QStringLiteral("expediente")).toDouble());
        iRow = FilaMostradaLista();
    }
    LimpiarModificado();
    return true;
}

// Saves only after every check passes.
bool frmDeclaracion::ValidarYGuardar() { return ValidarDeclaracion() && GuardarDeclaracion(); }
