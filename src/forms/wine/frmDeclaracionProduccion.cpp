/*
 * Builds and runs the modal production declaration form. It first creates five editable grid
 * models: Cuadro C, Cuadro E, other products, the Anexo III master and the Anexo III lines. It
 * then builds the header, the list frame, the selectors and the three data tabs, which bind views
 * to those models. Double click and Enter on each grid run the same row editors. ActualizaCampos
 * loads one declaration and clears the dirty flag, and LimpiarDetalle prepares a new one with a
 * proposed number. GuardarDatos validates, then writes the header and every grid in one
 * transaction, and ID_Borrar removes a declaration the same way.
 */
#include "forms/wine/frmDeclaracionProduccion.h"

#include "common/FuncionesFormularios.h"
#include "common/MostrarMensaje.h"
#include "data/cClaseDatosDAO.h"
#include "data/wine/DaoVORND_DECL_PROD_3A_DETALLE.h"
#include "forms/register/cRejillaEditable.h"
#include "forms/wine/frmBusquedaDeclaraciones.h"
#include "forms/wine/frmDeclaracionProduccionRejillas.h"
#include "forms/wine/frmDetalleCuadroE.h"
#include "platform/db/Connection.h"
#include "platform/ui/ListGrid.h"
#include "reports/vino/ImpresosVino.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

using namespace rejillasProduccion;

namespace {

// Object names of the master and Cuadro C grids; RejillaDetalle maps these same names back to
// their models, so a view's name and its lookup key must stay equal.
const QString kMaestro = QStringLiteral("grdProdMaestroIIIA");
const QString kCuadroC = QStringLiteral("grdProdCuadroC");

// A shown column: figures are right-aligned and text (cifra false) left-aligned, both centred
// vertically; for example Visible("Producto", 170, false) gives a 170-wide left-aligned column.
ColumnaRejilla Visible(const QString& titulo, int ancho, bool cifra = true) {
    return {.titulo = titulo,
            .alineacion = cifra ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter,
            .ancho = ancho};
}
// A hidden column, untitled unless a title is given; it still takes its slot, so every column
// after it keeps its position in the model.
ColumnaRejilla Oculta(const QString& titulo = {}) { return {.titulo = titulo, .oculta = true}; }

::RejillaDetalle* Vista(QWidget* padre, const QString& nombre, cRejillaEditable* modelo) {
    // The view only displays the model handed in; the model is parented to the form, so
    // RejillaDetalle lookups reach the same data the view shows.
    auto* v = new ::RejillaDetalle(padre);
    v->setObjectName(nombre);
    v->setRejilla(modelo);
    return v;
}

// A titled group box named from a UTF-8 literal; the tab builders collect these in marcos_ so they
// can be hidden together.
QGroupBox* Marco(QWidget* padre, const char* nombre, const QString& titulo) {
    auto* m = new QGroupBox(titulo, padre);
    m->setObjectName(QString::fromUtf8(nombre));
    return m;
}

} // namespace

// Order matters: the models exist before the tab builders bind views to them, the header is built
// before ConstruirMarco receives it, the selectors come after it, and CargarFormulario runs last.
frmDeclaracionProduccion::frmDeclaracionProduccion(QWidget* parent, ElegirJustificante elegir)
    : cFormularioVino(QStringLiteral("frmDeclaracionProduccion"), parent), elegir_(std::move(elegir)) {
    setWindowTitle(QStringLiteral("Declaración de Producción (Anexos II y III)"));
    oDataDeclaracion = std::make_unique<DaoVORND_DECL_PRODUCCION>();

    // Cuadro C: the untitled hidden column sits between surface and yield, so yield is the sixth
    // column (index 5).
    cuadroC_ = new cRejillaEditable({Oculta(QStringLiteral("ID_TIPO_PRODUCTO")),
                                     Visible(QStringLiteral("Destino de la Producción"), 300, false),
                                     Visible(QStringLiteral("Cantidad(hl)"), 110),
                                     Visible(QStringLiteral("Sup.Viñedo(ha)"), 110), Oculta(),
                                     Visible(QStringLiteral("Rendimiento(hl/ha)"), 130)},
                                    this);
    // Two blocks of red, rosé and white with a total: musts, with a hidden column before their
    // total, then wines; the hidden ROWID closes the row.
    const QList<ColumnaRejilla> cuadroE{Oculta(QStringLiteral("ID_TIPO_PRODUCTO")),
                                        Visible(QStringLiteral("Descripción"), 260, false),
                                        Visible(QStringLiteral("Tintos(hl)"), 85),
                                        Visible(QStringLiteral("Rosados(hl)"), 85),
                                        Visible(QStringLiteral("Blancos(hl)"), 85),
                                        Oculta(),
                                        Visible(QStringLiteral("Total"), 85),
                                        Visible(QStringLiteral("Tintos(hl)"), 85),
                                        Visible(QStringLiteral("Rosados(hl)"), 85),
                                        Visible(QStringLiteral("Blancos(hl)"), 85),
                                        Visible(QStringLiteral("Total"), 85),
                                        Oculta(QStringLiteral("ROWID"))};
    cuadroE_ = new cRejillaEditable(cuadroE, this);
    // Other products carry a single volume; the hidden ROWID is the last of five columns.
    otrosProductos_ = new cRejillaEditable({Oculta(QStringLiteral("ID_TIPO_PRODUCTO")),
                                            Visible(QStringLiteral("Descripción"), 260, false),
                                            Visible(QStringLiteral("Hectolitros obtenidos"), 150), Oculta(),
                                            Oculta(QStringLiteral("ROWID"))},
                                           this);
    // The declaration and product type keys stay hidden in the first two columns, and the visible
    // totals follow them.
    maestro_ = new cRejillaEditable({Oculta(QStringLiteral("ID_SECPRODUCCION")),
                                     Oculta(QStringLiteral("ID_TIPO_PRODUCTO")),
                                     Visible(QStringLiteral("Hectolitros obtenidos"), 260, false), Oculta(),
                                     Visible(QStringLiteral("Total Tinto(hl)"), 110),
                                     Visible(QStringLiteral("Total Rosado(hl)"), 110),
                                     Visible(QStringLiteral("Total Blanco(hl)"), 110),
                                     Visible(QStringLiteral("Total Rendimiento(hl/ha)"), 150),
                                     Visible(QStringLiteral("Total Superficie(ha)"), 130), Oculta()},
                                    this);
    // Anexo III lines: 21 columns, 11 shown; the hidden ones hold the keys, the province code,
    // both ROWIDs, the receipt reference and the state.
    cuadroB_ = new cRejillaEditable({Oculta(QStringLiteral("ID_SECPRODUCCION")),
                                     Oculta(QStringLiteral("ID_TIPO_PRODUCTO")),
                                     Visible(QStringLiteral("Producto"), 170, false),
                                     Oculta(QStringLiteral("NU_SECUENCIAL")),
                                     Oculta(),
                                     Oculta(QStringLiteral("Cod.Denom.Comunitaria")),
                                     Visible(QStringLiteral("Tinto(hl)"), 75),
                                     Visible(QStringLiteral("Rosado(hl)"), 75),
                                     Visible(QStringLiteral("Blanco(hl)"), 75),
                                     Visible(QStringLiteral("Rendimiento(hl/ha)"), 125),
                                     Visible(QStringLiteral("Superficie (ha)"), 90),
                                     Visible(QStringLiteral("Viñedo Origen"), 95),
                                     Visible(QStringLiteral("Suministrador/Socio"), 170, false),
                                     Visible(QStringLiteral("N.I.F."), 85, false),
                                     Visible(QStringLiteral("Nº Referencia"), 85),
                                     Visible(QStringLiteral("Provincia"), 110, false),
                                     Oculta(QStringLiteral("Código Provincia")),
                                     Oculta(QStringLiteral("ROWID DETALLE")),
                                     Oculta(QStringLiteral("ROWID 3A")),
                                     Oculta(QStringLiteral("ID_SECREFERENCIA")),
                                     Oculta(QStringLiteral("Estado"))},
                                    this);

    // Built before ConstruirMarco, which takes it as the header widget.
    QWidget* cabecera = CrearCabecera();
    // List columns keyed by id_secproduccion; ID_Imprimir reads nu_camp from the same row. Widths
    // are written as quotients, for example 1200 / 15 gives 80, and three columns set no width.
    ConstruirMarco(QStringLiteral("&Declaraciones"), QStringLiteral("Detalle Anexo &II"),
                   {
                       {.key = "id_secproduccion", .caption = "Nº Declaración", .width = 1200 / 15},
                       {.key = "matricula", .caption = "Matricula (K.E.V.)", .width = 1395 / 15},
                       {.key = "bodega", .caption = "Bodega", .width = 3495 / 15},
                       {.key = "cifnif", .caption = "C.I.F./N.I.F. Productor", .width = 1770 / 15},
                       {.key = "propietario", .caption = "Productor", .width = 3495 / 15},
                       {.key = "nu_camp", .caption = "Campaña", .width = 1005 / 15},
                       {.key = "fecha", .caption = "Fecha Firma", .format = "dd/mm/yyyy"},
                       {.key = "lugar", .caption = "Lugar de la firma", .width = 3000 / 15},
                       {.key = "denominacion", .caption = "Denominación de Origen"},
                       {.key = "registro", .caption = "Nº de Registro de la Bodega"},
                   },
                   QStringLiteral("id_secproduccion"), cabecera);
    // The selectors are confirmed, not edited: choosing them never marks the entry dirty by itself.
    CrearSeleccion();
    // Appended after the frame's list and header tabs, so Cuadro E is tab 2, the master is tab 3
    // and the lines are tab 4.
    Pestanas()->addTab(CrearCuadroE(), QStringLiteral("Detalle Anexo II &Cuadro E"));
    Pestanas()->addTab(CrearMaestro(), QStringLiteral("&Maestro de Anexos III"));
    Pestanas()->addTab(CrearDetalle(), QStringLiteral("Detalle Anexo III"));
    // After the frame's own handler, so AlSalirDeLista still sees the tab that was left.
    connect(Pestanas()->tabBar(), &QTabBar::currentChanged, this,
            [this] { pestanaPrevia_ = Pestanas()->currentIndex(); });

    // The tool's id is the same name as the ID_Imprimir override.
    barra_->addSeparator();
    AgregarHerramienta({QStringLiteral("ID_Imprimir"), QStringLiteral("&Imprimir"), {}, {}});

    // The filter lets eventFilter turn Enter on these grids into the edit that a double click
    // runs.
    for (::RejillaDetalle* g : {grdProdCuadroE, grdProdCuadroEOtrosProd, grdProdMaestroIIIA, grdProdCuadroB})
        g->installEventFilter(this);
    // The model row is passed plus one, so the first row (0) reaches EditarCuadroE as 1.
    connect(grdProdCuadroE, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        Proteger(QStringLiteral("grdProdCuadroE_DblClick"), [&] { EditarCuadroE(false, i.row() + 1); });
    });
    connect(grdProdCuadroEOtrosProd, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        Proteger(QStringLiteral("grdProdCuadroEOtrosProd_DblClick"), [&] { EditarCuadroE(true, i.row() + 1); });
    });
    connect(grdProdMaestroIIIA, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        Proteger(QStringLiteral("grdProdMaestroIIIA_DblClick"), [&] { grdProdMaestroIIIA_DblClick(i.row() + 1); });
    });
    connect(grdProdCuadroB, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        // Cuadro B rows go to EditarLinea, also counted from 1.
        Proteger(QStringLiteral("grProdCuadroB_DblClick"), [&] { EditarLinea(i.row() + 1); });
    });

    // Last, so the load fills grids and combos that all exist by now.
    CargarFormulario();
}

frmDeclaracionProduccion::~frmDeclaracionProduccion() = default;

void frmDeclaracionProduccion::Abrir(QWidget* parent, ElegirJustificante elegir) {
    if (!ComprobarBaseDatosAbierta()) return;
    // A stack dialog destroyed when exec returns, so each call builds a fresh form.
    frmDeclaracionProduccion f(parent, std::move(elegir));
    f.exec();
}

// --- Tabs ---------------------------------------------------------------------------------------

QWidget* frmDeclaracionProduccion::CrearCuadroE() {
    auto* pestana = new QWidget(this);
    auto* capa = new QVBoxLayout(pestana);
    auto* marco = Marco(pestana, "fraCuadroE", QString());
    auto* m = new QVBoxLayout(marco);
    auto* titulos = new QHBoxLayout;
    // 260 equals the Descripción column width, so the MOSTOS and VINOS titles start over the
    // figure columns.
    titulos->addSpacing(260);
    titulos->addWidget(new QLabel(QStringLiteral("MOSTOS SIN CONCENTRAR"), marco), 1, Qt::AlignCenter);
    titulos->addWidget(new QLabel(QStringLiteral("VINOS"), marco), 1, Qt::AlignCenter);
    m->addLayout(titulos);
    grdProdCuadroE = Vista(marco, kCuadroE, cuadroE_);
    // Stretch 3 against 1 for the grid below, so the main grid takes three quarters of the spare
    // height.
    m->addWidget(grdProdCuadroE, 3);
    m->addWidget(new QLabel(QStringLiteral("OTROS PRODUCTOS"), marco));
    grdProdCuadroEOtrosProd = Vista(marco, kOtrosProductos, otrosProductos_);
    m->addWidget(grdProdCuadroEOtrosProd, 1);
    capa->addWidget(marco);
    // Collected so MostrarDetalle can hide or show this frame with the others.
    marcos_ << marco;
    return pestana;
}

QWidget* frmDeclaracionProduccion::CrearMaestro() {
    auto* pestana = new QWidget(this);
    auto* capa = new QVBoxLayout(pestana);
    auto* marco = Marco(pestana, "fraMaestroIIIA", QString());
    auto* m = new QVBoxLayout(marco);
    grdProdMaestroIIIA = Vista(marco, kMaestro, maestro_);
    m->addWidget(grdProdMaestroIIIA);
    capa->addWidget(marco);
    marcos_ << marco;
    return pestana;
}

QWidget* frmDeclaracionProduccion::CrearDetalle() {
    auto* pestana = new QWidget(this);
    auto* capa = new QVBoxLayout(pestana);
    auto* marco =
        Marco(pestana, "fraDetalleIIIA", QStringLiteral("Detalle Anexo III - Detalle del producto entregado "));
    auto* m = new QVBoxLayout(marco);
    auto* tipo = new QHBoxLayout;
    // A change of its index reloads the lines grid below through mostrarDetalleIIIA.
    cboMaestroIIIA = new QComboBox(marco);
    cboMaestroIIIA->setObjectName(QStringLiteral("cboMaestroIIIA"));
    cboMaestroIIIA->setMinimumContentsLength(30);
    tipo->addWidget(new QLabel(QStringLiteral("Tipo de Producto"), marco));
    tipo->addWidget(cboMaestroIIIA);
    tipo->addStretch();
    m->addLayout(tipo);
    grdProdCuadroB = Vista(marco, kCuadroB, cuadroB_);
    m->addWidget(grdProdCuadroB);
    auto* botones = new QHBoxLayout;
    btnNuevoProd = new QPushButton(QStringLiteral("Añadir fila"), marco);
    btnNuevoProd->setObjectName(QStringLiteral("btnNuevoProd"));
    btnBorrarProd = new QPushButton(QStringLiteral("Eliminar fila"), marco);
    btnBorrarProd->setObjectName(QStringLiteral("btnBorrarProd"));
    botones->addStretch();
    botones->addWidget(btnNuevoProd);
    botones->addWidget(btnBorrarProd);
    m->addLayout(botones);
    capa->addWidget(marco);
    marcos_ << marco;

    // currentIndexChanged also fires on changes made in code, such as clear() in LimpiarDetalle
    // moving the index of a filled combo to -1, so mostrarDetalleIIIA runs then too.
    connect(cboMaestroIIIA, &QComboBox::currentIndexChanged, this,
            [this] { Proteger(QStringLiteral("cboMaestroIIIA_Click"), [this] { mostrarDetalleIIIA(); }); });
    connect(btnNuevoProd, &QPushButton::clicked, this,
            [this] { Proteger(QStringLiteral("btnNuevoProd_Click"), [this] { btnNuevoProd_Click(); }); });
    connect(btnBorrarProd, &QPushButton::clicked, this,
            [this] { Proteger(QStringLiteral("btnBorrarProd_Click"), [this] { btnBorrarProd_Click(); }); });
    return pestana;
}

bool frmDeclaracionProduccion::eventFilter(QObject* objeto, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        // Only Return and Enter on the four filtered grids are handled here; every other key and
        // event goes on to the base filter.
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (objeto == grdProdCuadroE) {
                Proteger(QStringLiteral("grdProdCuadroE_KeyPress"),
                         [&] { EditarCuadroE(false, grdProdCuadroE->FilaActual()); });
                // Returning true consumes the key, so the grid does not also act on it.
                return true;
            }
            if (objeto == grdProdCuadroEOtrosProd) {
                Proteger(QStringLiteral("grdProdCuadroEOtrosProd_KeyPress"),
                         [&] { EditarCuadroE(true, grdProdCuadroEOtrosProd->FilaActual()); });
                return true;
            }
            if (objeto == grdProdMaestroIIIA) {
                Proteger(QStringLiteral("grdProdMaestroIIIA_KeyPress"),
                         [&] { grdProdMaestroIIIA_DblClick(grdProdMaestroIIIA->FilaActual()); });
                return true;
            }
            if (objeto == grdProdCuadroB) {
                Proteger(QStringLiteral("grProdCuadroB_KeyPress"), [&] { EditarLinea(grdProdCuadroB->FilaActual()); });
                return true;
            }
        }
    }
    return cFormularioVino::eventFilter(objeto, e);
}

void frmDeclaracionProduccion::changeEvent(QEvent* e) {
    // The base handler runs first; the refresh follows only when the window gains activation, the
    // form is not loading and the list exists.
    cFormularioVino::changeEvent(e);
    if (e->type() != QEvent::ActivationChange || !isActiveWindow() || Cargando() || !ListaEntradas()) return;
    Proteger(QStringLiteral("Form_Activate"), [this] {
        // On the list with nothing pending the detail follows; otherwise only the list.
        if (PestanaActual() == 0 && !Modificado()) {
            cargaJgrDeclaraciones();
        } else {
            CargarLista();
        }
    });
}

void frmDeclaracionProduccion::AlSalirDeLista() {
    // Only leaving the list shows its current row; between data tabs the entry stays as edited.
    if (pestanaPrevia_ == 0) cFormularioVino::AlSalirDeLista();
}

void frmDeclaracionProduccion::MostrarDetalle(bool visible) {
    // Every frame in marcos_ changes together, whichever tab added it.
    for (QGroupBox* m : marcos_) m->setVisible(visible);
}

// Returns the model behind a grid name for the detail dialogs; an unknown name gives nullptr, so
// callers must check the result.
cRejillaEditable* frmDeclaracionProduccion::RejillaDetalle(const QString& nombre) {
    if (nombre == kCuadroE) return cuadroE_;
    if (nombre == kOtrosProductos) return otrosProductos_;
    if (nombre == kCuadroB) return cuadroB_;
    if (nombre == kMaestro) return maestro_;
    if (nombre == kCuadroC) return cuadroC_;
    return nullptr;
}

// --- List ---------------------------------------------------------------------------------------

db::Recordset frmDeclaracionProduccion::LeerLista() {
    db::Recordset r;
    Envolver(QStringLiteral("Error en la carga de Declaraciones. Procedimento: "), QStringLiteral("cargaJgrDeclaraciones"),
             [&] {
                 // Filters by campaign only when the filter is on and a campaign is set; otherwise
                 // -1 is passed, so bFiltrar with nFiltroNuCamp 0 still reads -1.
                 r = oDataDeclaracion->LeerListaPrincipal(bFiltrar && nFiltroNuCamp != 0 ? nFiltroNuCamp : -1, true,
                                                          {});
             });
    return r;
}

void frmDeclaracionProduccion::cargaJgrDeclaraciones() {
    // With rows, the frames come back and the current row is shown only on the list tab, so an
    // open data tab is not reloaded here; an empty list goes to SinEntrada.
    CargarLista();
    if (filasLista() > 0) {
        MostrarDetalle(true);
        if (PestanaActual() == 0) MostrarActual();
    } else {
        SinEntrada();
    }
}

void frmDeclaracionProduccion::CargarCombos() {
    cargarEjercicios();
    cargaDatosBodegas();
    cargaDatosPropietarios();
}

// --- One declaration ----------------------------------------------------------------------------

void frmDeclaracionProduccion::ActualizaCampos(const Valor& clave) {
    // An empty or non-positive key loads nothing; for example, an empty key gives 0 and returns
    // before any read.
    const int32_t id = clave.isNullOrEmpty() ? 0 : clave.toInt32();
    if (id <= 0) return;
    Envolver(QStringLiteral("Error al actualizar registros. Procedimento: "), QStringLiteral("ActualizaCampos"), [&] {
        const std::optional<entVORND_DECL_PRODUCCION> e = oDataDeclaracion->Leer(id);
        if (!e) EntradaInexistente();
        MostrarCabecera(*e);
        // Cuadro E is loaded twice: the main products, then the other products (otros true).
        CargarCuadroE(id, false);
        CargarCuadroE(id, true);
        CargarDatosMaestroIIIA(id);
        cargarCuardroC();
        // Totals and Cuadro C are derived once the master and lines are in place.
        LineasCambiadas();
        // A stored declaration: selection locked and the rest enabled.
        EstadoEdicion(true, true);
        setNuevo(false);
    });
    // Outside Envolver and after the whole load, so the values written by loading do not count as
    // edits.
    LimpiarModificado();
}

void frmDeclaracionProduccion::LimpiarDetalle() {
    // Stays 0 until a campaign is chosen; GuardarDatos stores campana_, not the combo's text.
    campana_ = 0;
    FH_FIRMA->setDate(QDate::currentDate());
    CD_NUMERO_KEV->clear();
    ID_NIDPB->clear();
    // A proposal only: the number is taken when the declaration is saved.
    Envolver(QStringLiteral("Error en la carga del formulario. Procedimento: "), QStringLiteral("ID_InsertarNuevo"),
             [&] { ID_SECPRODUCCION->setText(QString::number(oDataDeclaracion->GetSiguienteIdSecProduccion())); });
    for (QLineEdit* l : {TX_CIFNIF, TX_LUGAR, TX_DENOMORIGEN, TX_REGISTRO}) l->clear();
    cboNU_CAMP->setEditText(QString());
    cboNU_CAMP->setCurrentIndex(-1);
    cboNU_CAMP->setEnabled(true);
    cboBodega->setCurrentIndex(0);
    cboPropietario->setCurrentIndex(0);
    // All five models are emptied, read-only Cuadro C included.
    for (cRejillaEditable* r : {cuadroC_, cuadroE_, otrosProductos_, maestro_, cuadroB_}) r->Limpiar();
    cboMaestroIIIA->clear();
    // Selection locked and the rest disabled; the campaign combo was enabled just above.
    EstadoEdicion(true, false);
}

bool frmDeclaracionProduccion::GuardarDatos() {
    QString falta;
    // Line checks come before the header checks, so a line problem is reported even when the
    // number is empty.
    Envolver(QStringLiteral("Error en validación del detalle IIIA. Procedimento: "), QStringLiteral("validarDetalleIIIA"),
             [&] { falta = validarDetalleIIIA(); });
    if (!falta.isEmpty()) {
        MostrarMensaje(falta);
        return false;
    }
    // Only emptiness is checked; text such as "abc" passes here and becomes 0 in the entity below.
    if (ID_SECPRODUCCION->text().trimmed().isEmpty()) {
        MostrarMensaje(QStringLiteral(
            "El campo NºDeclaración debe ser mayor que cero. Debe introducir NºDeclaración."));
        return false;
    }
    entVORND_DECL_PRODUCCION e;
    e.fld_ID_SECPRODUCCION = ID_SECPRODUCCION->text().trimmed().toInt();
    e.fld_ID_NIDPB = ID_NIDPB->text().trimmed().toInt();
    e.fld_TX_CIFNIF = TX_CIFNIF->text().trimmed();
    // The campaign comes from campana_, not from the combo.
    e.fld_NU_CAMP = campana_;
    e.fld_TX_LUGAR = TX_LUGAR->text();
    // Midnight UTC of the chosen date, so the stored time carries no local offset.
    e.fld_FH_FIRMA = QDateTime(FH_FIRMA->date(), QTime(0, 0), Qt::UTC);
    e.fld_TX_DENOMORIGEN = TX_DENOMORIGEN->text();
    e.fld_TX_REGISTRO = TX_REGISTRO->text();
    // The DAO's own checks: a non-empty text stops the save before any write.
    const QString faltas = oDataDeclaracion->Validar(e);
    if (!faltas.isEmpty()) {
        MostrarMensaje(faltas);
        return false;
    }

    // Header, Cuadro E, other products, Anexo III master and lines: all or nothing.
    QString fallo;
    Envolver(QStringLiteral("Error al guardar. Procedimento: "), QStringLiteral("guardarDatos"), [&] {
        // Only commit() keeps the writes; each return before it leaves the transaction
        // uncommitted.
        cClaseDatosDAO::Transaccion t(*gDatos);
        Envolver(QStringLiteral("Error al guardar datos de declaraciones. Procedimento: "),
                 QStringLiteral("guardarDatosDeclaraciones"), [&] { fallo = GuardarCabecera(e); });
        // A header failure skips every grid save.
        if (!fallo.isEmpty()) return;
        const QString productos = QStringLiteral("Error al guardar datos de productos. Procedimento: ");
        Envolver(productos, QStringLiteral("GuardarDatosCuadroE"),
                 [&] { GuardarDatosCuadroE(e.fld_ID_SECPRODUCCION, false); });
        Envolver(productos, QStringLiteral("GuardarDatosCuadroEOtrosProd"),
                 [&] { GuardarDatosCuadroE(e.fld_ID_SECPRODUCCION, true); });
        Envolver(productos, QStringLiteral("GuardarDatosMaestroIIIA"),
                 [&] { GuardarDatosMaestroIIIA(e.fld_ID_SECPRODUCCION); });
        Envolver(productos, QStringLiteral("GuardarDatosDetalleIIIA"),
                 [&] { GuardarDatosDetalleIIIA(e.fld_ID_SECPRODUCCION, e.fld_TX_CIFNIF); });
        t.commit();
    });
    // Shown once the transaction is over, so no other copy of the program waits on the message.
    if (!fallo.isEmpty()) {
        MostrarMensaje(fallo);
        return false;
    }
    // e went to GuardarCabecera by reference, so the number written back and kept as the saved key
    // is the stored one, not necessarily the proposal shown.
    ID_SECPRODUCCION->setText(QString::number(e.fld_ID_SECPRODUCCION));
    setNuevo(false);
    setClaveGuardada(Valor::largo(e.fld_ID_SECPRODUCCION));
    return true;
}

void frmDeclaracionProduccion::ID_Borrar() {
    // Checked first, so an empty list gets a message instead of a silent return.
    if (filasLista() == 0) {
        MostrarMensaje(QStringLiteral("No existen entradas para borrar"));
        return;
    }
    // The declaration on screen, never the list's current row.
    const int32_t id = ClaveEntrada().isNullOrEmpty() ? 0 : ClaveEntrada().toInt32();
    if (id <= 0 || !ConfirmarBorrado()) return;
    // Lines, Anexo III rows and Cuadro E rows go with the header, or nothing goes.
    Envolver(QStringLiteral("Error en el borrado de declaración. Procedimento: "), QStringLiteral("BorrarDeclaracion"),
             [&] {
                 cClaseDatosDAO::Transaccion t(*gDatos);
                 DaoVORND_DECL_PROD_3A_DETALLE().BorrarDeclaracion(id);
                 oDataDeclaracion->Borrar(id);
                 t.commit();
             });
}

void frmDeclaracionProduccion::ID_Buscar() {
    // Created on first use, parented to the form and then reused, so its filter stays between
    // searches.
    if (!busqueda_) busqueda_ = new frmBusquedaDeclProduccion(*this, this);
    busqueda_->exec();
}

void frmDeclaracionProduccion::ID_Imprimir() {
    if (filasLista() == 0) {
        MostrarMensaje(QStringLiteral("Debe seleccionar alguna solicitud para imprimir"));
        return;
    }
    // The key of the entry on screen, as in ID_Borrar; with no key or 0 nothing is printed.
    const int32_t id = ClaveEntrada().isNullOrEmpty() ? 0 : ClaveEntrada().toInt32();
    if (id <= 0) return;
    // The campaign is read from the list row's nu_camp column, not from campana_.
    const int32_t campana = ValorDeEntrada(QStringLiteral("nu_camp")).toInt32();
    // The three printed forms run under the hourglass themselves, one preview after the other.
    ProtegerImpresion([&] { MostrarProduccion(id, campana, this); });
}
