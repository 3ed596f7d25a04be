// The seven detail grids of a declaration: activities, storage, raw materials, products,
// installations, ponds and products with brand and packaging. Rows are edited through the
// detail dialogs; the grids reach the database only when the declaration is saved.
#include "forms/register/frmDeclaracion.h"

#include "common/MostrarMensaje.h"
#include "data/cClaseDatosDAO.h"
#include "data/cDataComun.h"
#include "data/cDataDeclaracion.h"
#include "forms/register/cRejillaEditable.h"
#include "forms/register/frmBalsa.h"
#include "forms/register/frmDeclaracionControles.h"
#include "forms/register/frmDetalle.h"
#include "forms/register/frmInstalacion.h"
#include "platform/db/Connection.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace declaracion;

namespace {

// Builds the seven detail grids with their add, remove and edit buttons, sends double clicks to
// the matching dialog, and loads and saves every grid against its table. Each cRejillaEditable
// holds the cells, and a ::RejillaDetalle view shows it; views are appended to vistas_ in creation
// order and carry their grid's object name, which is how clicks, QuitarFila and RejillaDetalle
// find a grid. Data rows run from 1 to FilasDatos(). CargarRejillas clears all grids and refills
// them from their queries; GuardarRejillas deletes each table's rows for the expediente and
// inserts one row per grid row, turning shown descriptions back into codes.
constexpr Qt::Alignment kDerecha = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentro = Qt::AlignCenter;

// The button starts with the page as parent; MarcoRejilla or CrearRejillaBalsas later moves it
// into its frame.
QPushButton* Boton(QWidget* padre, const QString& nombre, const QString& texto, const QString& ayuda) {
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    b->setToolTip(ayuda);
    return b;
}

// Null or empty input is kept; otherwise it is rounded to the given places, e.g. with 4,
// 123.456789 becomes 1234567.89, rounds to 1234568 and gives 123.4568.
Valor Redondeado(const Valor& v, int decimales) {
    if (v.isNullOrEmpty()) return v;
    const double f = std::pow(10.0, decimales);
    return Valor(std::round(v.toDouble() * f) / f);
}

// The first column of the master row whose text column holds `texto`; Null when none.
Valor CodigoPorTexto(const QString& sql, const std::vector<Valor>& parametros) {
    // When several master rows share the text, only the first row returned is used.
    db::Recordset r = gDatos->Conexion().query(sql, parametros);
    return r.RecordCount() > 0 ? r.value(0) : Valor::nulo();
}

// A row whose master row is missing shows its stored code instead of a description: when no
// master row has the text, a whole number is that code and is written back.
Valor CodigoOGuardado(const Valor& codigo, const QString& texto) {
    // Example: with no code found, texto " 17 " gives 17 and "Silo" stays Null; a code that was
    // found is returned whatever the text holds.
    bool numero = false;
    const int guardado = texto.trimmed().toInt(&numero);
    return codigo.isNull() && numero ? Valor(guardado) : codigo;
}

// Empty or non-numeric orders count as 0, so they sort before all numbered rows and are never
// renumbered by QuitarFila.
int Orden(const QString& t) {
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

// A linear search by object name over the seven grids; null members are skipped, and nullptr is
// returned when no grid has the name.
cRejillaEditable* frmDeclaracion::RejillaDetalle(const QString& nombre) {
    for (cRejillaEditable* r : {VSFlexGrid1, VSFlexGrid3, VSFlexGrid4, VSFlexGrid5, VSFlexGrid6, grdBalsas, grdProdEnv})
        if (r && r->objectName() == nombre) return r;
    return nullptr;
}

// A frame holding one grid with its add and remove buttons (and any further buttons).
static QGroupBox* MarcoRejilla(frmDeclaracion* formulario, QWidget* padre, const QString& titulo, cRejillaEditable* rejilla,
                               QList<::RejillaDetalle*>& vistas, const QList<QPushButton*>& botones) {
    // The view takes the grid's object name so the double-click routing in CrearPestanaProductos
    // can tell grids apart; appending to vistas_ fixes its index, which the Modificar button
    // relies on.
    auto* m = Marco(padre, titulo);
    auto* l = new QHBoxLayout(m);
    auto* vista = new ::RejillaDetalle(m);
    vista->setObjectName(rejilla->objectName());
    vista->setRejilla(rejilla);
    vistas << vista;
    l->addWidget(vista, 1);
    auto* lb = new QVBoxLayout;
    for (QPushButton* b : botones) {
        b->setParent(m);
        lb->addWidget(b);
    }
    lb->addStretch();
    l->addLayout(lb);
    Q_UNUSED(formulario);
    return m;
}

QWidget* frmDeclaracion::CrearPestanaActividades() {
    // The column order (description, code, amount, unit) must match the values added in
    // CargarRejillas and the columns 1 and 2 read in GuardarRejillas.
    VSFlexGrid3 = new cRejillaEditable({{"Actividad", FormatoCelda::Texto, Qt::AlignLeft | Qt::AlignVCenter, 320},
                                        {"Código", FormatoCelda::Texto, kCentro, 80},
                                        {"Cantidad", FormatoCelda::Importe, kDerecha, 110},
                                        {"Unidad de medida", FormatoCelda::Texto, kCentro, 130}},
                                       this);
    VSFlexGrid3->setObjectName(QStringLiteral("VSFlexGrid3"));
    VSFlexGrid6 = new cRejillaEditable({{"Clase", FormatoCelda::Texto, Qt::AlignLeft | Qt::AlignVCenter, 320},
                                        {"Volumen o Capacidad", FormatoCelda::Importe, kDerecha, 140},
                                        {"Unidad", FormatoCelda::Texto, kCentro, 100}},
                                       this);
    VSFlexGrid6->setObjectName(QStringLiteral("VSFlexGrid6"));
    auto* pagina = new QWidget;
    auto* v = new QVBoxLayout(pagina);
    auto* b6 = Boton(pagina, QStringLiteral("SSCommand6"), QStringLiteral("+"), QStringLiteral("Añadir fila"));
    auto* b5 = Boton(pagina, QStringLiteral("SSCommand5"), QStringLiteral("-"), QStringLiteral("Eliminar fila"));
    auto* b12 = Boton(pagina, QStringLiteral("SSCommand12"), QStringLiteral("+"), QStringLiteral("Añadir fila"));
    auto* b11 = Boton(pagina, QStringLiteral("SSCommand11"), QStringLiteral("-"), QStringLiteral("Eliminar fila"));
    // The storage frame is added first, so its view precedes the activities view in vistas_.
    v->addWidget(MarcoRejilla(this, pagina, QStringLiteral("Datos de los depósitos, cámaras, almacenes y silos"), VSFlexGrid6,
                              vistas_, {b12, b11}));
    v->addWidget(MarcoRejilla(this, pagina, QStringLiteral("Actividades"), VSFlexGrid3, vistas_, {b6, b5}));
    // The first argument of AbrirDetalle is the grid type indexing the titles in AbrirDetalle (1
    // activities, 2 raw materials, 3 products, 4 storage, 5 products with brand and packaging);
    // row 0 opens the dialog for a new row.
    connect(b6, &QPushButton::clicked, this, [this] { AbrirDetalle(1, 0); });
    connect(b12, &QPushButton::clicked, this, [this] { AbrirDetalle(4, 0); });
    connect(b5, &QPushButton::clicked, this, [this] { QuitarFila(QStringLiteral("VSFlexGrid3")); });
    connect(b11, &QPushButton::clicked, this, [this] { QuitarFila(QStringLiteral("VSFlexGrid6")); });
    return pagina;
}

QWidget* frmDeclaracion::CrearPestanaMaterias() {
    // Materials and products share one layout and differ only in the first caption; their code
    // column uses the dotted code format.
    auto columnas = [](const char* primera) {
        return QList<ColumnaRejilla>{{QString::fromUtf8(primera), FormatoCelda::Texto, Qt::AlignLeft | Qt::AlignVCenter, 320},
                                     {"Código", FormatoCelda::CodigoPuntos, kCentro, 110},
                                     {"Cantidad", FormatoCelda::Importe, kDerecha, 110},
                                     {"Unidad de medida", FormatoCelda::Texto, kCentro, 130}};
    };
    VSFlexGrid4 = new cRejillaEditable(columnas("Materia"), this);
    VSFlexGrid4->setObjectName(QStringLiteral("VSFlexGrid4"));
    VSFlexGrid5 = new cRejillaEditable(columnas("Productos"), this);
    VSFlexGrid5->setObjectName(QStringLiteral("VSFlexGrid5"));
    auto* pagina = new QWidget;
    auto* v = new QVBoxLayout(pagina);
    auto* b7 = Boton(pagina, QStringLiteral("SSCommand7"), QStringLiteral("+"), QStringLiteral("Añadir fila"));
    auto* b8 = Boton(pagina, QStringLiteral("SSCommand8"), QStringLiteral("-"), QStringLiteral("Eliminar fila"));
    auto* b10 = Boton(pagina, QStringLiteral("SSCommand10"), QStringLiteral("+"), QStringLiteral("Añadir fila"));
    auto* b9 = Boton(pagina, QStringLiteral("SSCommand9"), QStringLiteral("-"), QStringLiteral("Eliminar fila"));
    v->addWidget(MarcoRejilla(this, pagina, QStringLiteral("Consumo Anual de Materias Primas"), VSFlexGrid4, vistas_, {b7, b8}));
    v->addWidget(MarcoRejilla(this, pagina, QStringLiteral("Productos a obtener anualmente"), VSFlexGrid5, vistas_, {b10, b9}));
    connect(b7, &QPushButton::clicked, this, [this] { AbrirDetalle(2, 0); });
    connect(b10, &QPushButton::clicked, this, [this] { AbrirDetalle(3, 0); });
    connect(b8, &QPushButton::clicked, this, [this] { QuitarFila(QStringLiteral("VSFlexGrid4")); });
    connect(b9, &QPushButton::clicked, this, [this] { QuitarFila(QStringLiteral("VSFlexGrid5")); });
    return pagina;
}

QWidget* frmDeclaracion::CrearPestanaInstalaciones() {
    // Column 1 holds the origin, which is saved as PROCEDENCIA, column 6 (the unnamed column
    // flagged true) holds NI, and column 7 holds the order used for sorting and renumbering.
    VSFlexGrid1 = new cRejillaEditable({{"Descripción y Características", FormatoCelda::Texto, kCentro, 256},
                                        {"N / i", FormatoCelda::Texto, kCentro, 50},
                                        {"Año", FormatoCelda::Texto, kCentro, 50},
                                        {"Núm. Mot.", FormatoCelda::Miles, kDerecha, 80},
                                        {"Potencia (CV)", FormatoCelda::Miles, kDerecha, 100},
                                        {"Cap. Rend. Hor.", FormatoCelda::Texto, kDerecha, 110},
                                        {"", FormatoCelda::Texto, kDerecha, 64, true},
                                        {"Orden", FormatoCelda::Texto, kCentro, 50}},
                                       this);
    VSFlexGrid1->setObjectName(QStringLiteral("VSFlexGrid1"));
    auto* pagina = new QWidget;
    auto* v = new QVBoxLayout(pagina);
    auto* b1 = Boton(pagina, QStringLiteral("SSCommand1"), QStringLiteral("+"), QStringLiteral("Añadir fila"));
    auto* b2 = Boton(pagina, QStringLiteral("SSCommand2"), QStringLiteral("-"), QStringLiteral("Eliminar fila"));
    auto* modificar = Boton(pagina, QStringLiteral("btnModificar"), QStringLiteral("Modificar"),
                            QStringLiteral("Pone en modo edición una fila."));
    auto* grabar = Boton(pagina, QStringLiteral("SSCommand3"), QStringLiteral("Grabar"),
                         QStringLiteral("Graba y refresca el orden de la lista de instalaciones sin moverse de la pantalla "
                                        "actual."));
    auto* marco = MarcoRejilla(this, pagina, QStringLiteral("Datos de las instalaciones"), VSFlexGrid1, vistas_,
                               {b1, b2, modificar, grabar});
    v->addWidget(marco);
    auto* totales = new QHBoxLayout;
    // Both totals are read-only and are written only by refrescaTotales.
    fpText18 = Linea(pagina, QStringLiteral("fpText18"), 20);
    fpText54 = Linea(pagina, QStringLiteral("fpText54"), 20);
    for (QLineEdit* t : {fpText18, fpText54}) {
        t->setReadOnly(true);
        t->setAlignment(kDerecha);
        PintarFondo(t, kColorDeshabilitado);
    }
    totales->addStretch();
    totales->addWidget(new QLabel(QStringLiteral("Totales")));
    totales->addWidget(new QLabel(QStringLiteral("Núm. Mot")));
    totales->addWidget(fpText18);
    totales->addWidget(new QLabel(QStringLiteral("Potencia (CV)")));
    totales->addWidget(fpText54);
    v->addLayout(totales);
    connect(b1, &QPushButton::clicked, this, [this] { AbrirInstalacion(0); });
    connect(b2, &QPushButton::clicked, this, [this] { QuitarFila(QStringLiteral("VSFlexGrid1")); });
    connect(modificar, &QPushButton::clicked, this, [this] {
        ::RejillaDetalle* vista = vistas_.at(4);
        // Twips are turned into pixels at 15 per pixel, e.g. 3840 / 15 = 256, the width the first
        // column is created with; the order column is not resized.
        const int anchos[7] = {3840, 645, 570, 840, 1185, 1260, 960}; // twips
        for (int c = 0; c < 7; ++c)
            if (!vista->isColumnHidden(c)) vista->setColumnWidth(c, anchos[c] / 15);
        // Modifying needs a row: without one the dialog would add a new installation instead.
        if (!VSFlexGrid1->EsFilaDatos(vista->FilaActual())) {
            MostrarMensaje(QStringLiteral("Seleccione la instalación que desea modificar."));
            return;
        }
        AbrirInstalacion(vista->FilaActual());
    });
    connect(grabar, &QPushButton::clicked, this,
            [this] { Proteger(QStringLiteral("SSCommand3_Click"), [&] { SSCommand3_Click(); }); });
    return pagina;
}

QWidget* frmDeclaracion::CrearRejillaBalsas(QWidget* padre) {
    // Column 0 is the pond number, column 1 shows the reference-system description while the
    // column flagged true (9) keeps its code, and columns 2, 5, 6 and 7 show descriptions that are
    // turned back into codes on save.
    grdBalsas = new cRejillaEditable({{"Nº Balsa", FormatoCelda::Texto, kCentro, 60},
                                      {"Sist. Ref.", FormatoCelda::Texto, kCentro, 80},
                                      {"Huso", FormatoCelda::Texto, kCentro, 70},
                                      {"Coordenada X (UTM)", FormatoCelda::DecimalComa, kDerecha, 140},
                                      {"Coordenada Y (UTM)", FormatoCelda::DecimalComa, kDerecha, 140},
                                      {"Objeto", FormatoCelda::Texto, Qt::AlignLeft | Qt::AlignVCenter, 110},
                                      {"Dimensión", FormatoCelda::Texto, Qt::AlignLeft | Qt::AlignVCenter, 80},
                                      {"Riesgo", FormatoCelda::Texto, Qt::AlignLeft | Qt::AlignVCenter, 60},
                                      {"Volumen máximo m3", FormatoCelda::DosDecimales, kDerecha, 140},
                                      {"N_VALOR", FormatoCelda::Texto, kCentro, 60, true}},
                                     this);
    grdBalsas->setObjectName(QStringLiteral("grdBalsas"));
    auto* b4 = Boton(padre, QStringLiteral("SSCommand4"), QStringLiteral("+"), QStringLiteral("Añadir fila"));
    auto* b13 = Boton(padre, QStringLiteral("SSCommand13"), QStringLiteral("-"), QStringLiteral("Eliminar fila"));
    // No frame is made: the caller places the widget, and the view is appended to vistas_ at
    // whatever point the caller runs this.
    auto* w = new QWidget(padre);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    auto* vista = new ::RejillaDetalle(w);
    vista->setObjectName(QStringLiteral("grdBalsas"));
    vista->setRejilla(grdBalsas);
    vistas_ << vista;
    l->addWidget(vista, 1);
    auto* lb = new QVBoxLayout;
    b4->setParent(w);
    b13->setParent(w);
    lb->addWidget(b4);
    lb->addWidget(b13);
    lb->addStretch();
    l->addLayout(lb);
    connect(b4, &QPushButton::clicked, this, [this] { AbrirBalsa(0); });
    connect(b13, &QPushButton::clicked, this, [this] { QuitarFila(QStringLiteral("grdBalsas")); });
    return w;
}

QWidget* frmDeclaracion::CrearPestanaProductos() {
    // Product and subproduct are shown as text and are looked up again by text when saving.
    grdProdEnv = new cRejillaEditable({{"Producto", FormatoCelda::Texto, Qt::AlignLeft | Qt::AlignVCenter, 150},
                                       {"Subproducto", FormatoCelda::Texto, Qt::AlignLeft | Qt::AlignVCenter, 150},
                                       {"Marca", FormatoCelda::Texto, Qt::AlignLeft | Qt::AlignVCenter, 150},
                                       {"Envase", FormatoCelda::Texto, Qt::AlignLeft | Qt::AlignVCenter, 120},
                                       {"Capacidad", FormatoCelda::DecimalComa, kDerecha, 80},
                                       {"Medida", FormatoCelda::Texto, kCentro, 70},
                                       {"Producción hl", FormatoCelda::DecimalComa, kCentro, 100}},
                                      this);
    grdProdEnv->setObjectName(QStringLiteral("grdProdEnv"));
    auto* pagina = new QWidget;
    auto* v = new QVBoxLayout(pagina);
    auto* nuevo = Boton(pagina, QStringLiteral("btnNuevoProdEnv"), QStringLiteral("+"), QStringLiteral("Añadir fila"));
    auto* borrar = Boton(pagina, QStringLiteral("btnBorrarProdEnv"), QStringLiteral("-"), QStringLiteral("Eliminar fila"));
    // The frame is kept so that MostrarProductos can show or hide the whole grid.
    SSFrame22 = MarcoRejilla(this, pagina, QStringLiteral("Productos, marcas y envases"), grdProdEnv, vistas_, {nuevo, borrar});
    SSFrame22->setObjectName(QStringLiteral("SSFrame22"));
    v->addWidget(SSFrame22);
    connect(nuevo, &QPushButton::clicked, this, [this] { AbrirDetalle(5, 0); });
    connect(borrar, &QPushButton::clicked, this, [this] { QuitarFila(QStringLiteral("grdProdEnv")); });

    // Every grid: a double click edits its row, and any change marks the declaration dirty.
    for (::RejillaDetalle* vista : vistas_) {
        // This loop runs when the products page is built, so it connects only the views appended
        // up to this point; a view added later gets neither double-click nor change handling.
        const QString nombre = vista->objectName();
        connect(vista, &::RejillaDetalle::FilaElegida, this, [this, nombre](int fila) {
            if (nombre == QLatin1String("VSFlexGrid1")) AbrirInstalacion(fila);
            else if (nombre == QLatin1String("grdBalsas")) AbrirBalsa(fila);
            else if (nombre == QLatin1String("VSFlexGrid3")) AbrirDetalle(1, fila);
            else if (nombre == QLatin1String("VSFlexGrid4")) AbrirDetalle(2, fila);
            else if (nombre == QLatin1String("VSFlexGrid5")) AbrirDetalle(3, fila);
            else if (nombre == QLatin1String("VSFlexGrid6")) AbrirDetalle(4, fila);
            else if (nombre == QLatin1String("grdProdEnv")) AbrirDetalle(5, fila);
        });
        connect(vista->Rejilla(), &cRejillaEditable::Modificada, this, [this] {
            // Changes made while Cargando() is true, such as the filling done by CargarRejillas,
            // do not mark the declaration as modified.
            if (!Cargando()) MarcarModificado();
        });
    }
    return pagina;
}

// --- Adding, editing, removing ------------------------------------------------------------------

void frmDeclaracion::AbrirDetalle(int tipo, int fila) {
    // tipo must be 1 to 5; entry 0 is never used as a title.
    static const char* const kTitulos[6] = {"",
                                            "Actividades de la Industria",
                                            "Consumo Anual de Materias Primas",
                                            "Productos Obtenidos en el Ejercicio",
                                            "Datos de los depósitos, cámaras, almacenes y silos",
                                            "Productos/Marcas/Envases"};
    Proteger(QStringLiteral("AbrirDetalle"), [&] {
        frmDetalle d(*this, this);
        d.tipoGrid = static_cast<int16_t>(tipo);
        d.comunicacion = false;
        d.setWindowTitle(QString::fromUtf8(kTitulos[tipo]));
        // For an existing row the dialog is shown only if Editar accepts the row; row 0 shows it
        // empty for a new row.
        if (fila > 0 && !d.Editar(fila)) return;
        d.Mostrar();
    });
}

void frmDeclaracion::AbrirInstalacion(int fila) {
    Proteger(QStringLiteral("AbrirInstalacion"), [&] {
        frmInstalacion d(*this, this);
        if (fila > 0) {
            // A refused row ends the call without showing the dialog; row 0 goes through Nueva
            // instead.
            if (!d.Editar(fila)) return;
        } else {
            d.Nueva();
        }
        d.Mostrar();
    });
}

void frmDeclaracion::AbrirBalsa(int fila) {
    Proteger(QStringLiteral("AbrirBalsa"), [&] {
        frmBalsa d(*this, this);
        if (fila > 0) {
            if (!d.Editar(fila)) return;
        } else {
            d.Nueva();
        }
        d.Mostrar();
    });
}

void frmDeclaracion::QuitarFila(const QString& nombre) {
    cRejillaEditable* r = RejillaDetalle(nombre);
    ::RejillaDetalle* vista = nullptr;
    // The loop does not stop at the first match, so the last view showing the grid is the one
    // used.
    for (::RejillaDetalle* v : vistas_)
        if (v->Rejilla() == r) vista = v;
    if (!r || !vista) return;
    const int fila = vista->FilaActual();
    if (!r->EsFilaDatos(fila)) return;
    const bool instalaciones = r == VSFlexGrid1;
    // The order is read before the row is removed, because the row is gone afterwards.
    const int orden = instalaciones ? Orden(r->TextMatrix(fila, 7)) : 0;
    if (!r->EliminarFila(fila)) return;
    // Pond numbers are rewritten from the removed position down, e.g. removing row 2 of 4
    // renumbers the former rows 3 and 4 as "2" and "3".
    if (r == grdBalsas)
        for (int f = fila; f <= r->FilasDatos(); ++f) r->setTextMatrix(f, 0, QString::number(f));
    if (instalaciones) {
        // Orders above the removed one close the gap, e.g. removing order 3 from 1 to 5 turns 4
        // into 3 and 5 into 4.
        for (int f = 1; f <= r->FilasDatos(); ++f) {
            const int o = Orden(r->TextMatrix(f, 7));
            if (o > orden) r->setTextMatrix(f, 7, QString::number(o - 1));
        }
        refrescaTotales();
    }
    MarcarModificado();
}

void frmDeclaracion::refrescaTotales() {
    // Nothing is done until the installations grid and its totals exist.
    if (!VSFlexGrid1 || !fpText18) return;
    double motores = 0, potencia = 0;
    for (int f = 1; f <= VSFlexGrid1->FilasDatos(); ++f) {
        // Cells are shown with "," between thousands: read through the column's format.
        try {
            // Both columns share one try, so if column 4 throws after column 3 was added, that
            // row's motors stay in the total while its power does not.
            motores += Numero(VSFlexGrid1->ValorCelda(f, 3));
            potencia += Numero(VSFlexGrid1->ValorCelda(f, 4));
        } catch (const ErrorPrograma&) {
        }
    }
    fpText18->setText(TextoCelda(Valor(motores), FormatoCelda::Miles));
    fpText54->setText(TextoCelda(Valor(potencia), FormatoCelda::Importe));
}

void frmDeclaracion::MostrarProductos(bool envasador) {
    // The flag is also kept as a dynamic property on the frame.
    SSFrame22->setProperty("envasador", envasador);
    SSFrame22->setVisible(envasador);
}

// --- Loading and saving -------------------------------------------------------------------------

void frmDeclaracion::LimpiarRejillas() {
    // Unlike RejillaDetalle, there is no null check: all seven grids must already exist.
    for (cRejillaEditable* r : {VSFlexGrid1, VSFlexGrid3, VSFlexGrid4, VSFlexGrid5, VSFlexGrid6, grdBalsas, grdProdEnv})
        r->Limpiar();
}

void frmDeclaracion::CargarRejillas(double n, bool envasador) {
    LimpiarRejillas();
    for (db::Recordset r = gDataDeclaracion->ObtenerActividadesIndustria(n); !r.isEOF(); r.MoveNext()) {
        // The stored unit DESCONOCIDO is shown as an empty cell.
        const QString unidad = Texto(r["Medida"]);
        VSFlexGrid3->AgregarValores({r["Descripcion"], r["Actividad"], r["Cantidad"],
                                     Valor(unidad == QLatin1String("DESCONOCIDO") ? QString() : unidad)});
    }
    for (db::Recordset r = gDataDeclaracion->ObtenerCamarasSilos(n); !r.isEOF(); r.MoveNext())
        VSFlexGrid6->AgregarValores({r["Descripcion"], r["Capacidad"], r["Medida"]});
    // Type 1 fills raw materials and 0 fills products, matching L_CONSUMO true and false in
    // GuardarRejillas.
    for (auto [rejilla, tipo] : {std::pair{VSFlexGrid4, 1}, std::pair{VSFlexGrid5, 0}})
        for (db::Recordset r = gDataComun->ObtenerMateriasProducto(n, tipo); !r.isEOF(); r.MoveNext())
            rejilla->AgregarValores({r["Descripcion"], r["Materia"], r["Cantidad"], r["Medida"]});

    // Orders are text in the table: they are put in numeric order here.
    QList<QList<Valor>> instalaciones;
    for (db::Recordset r = gDataDeclaracion->ObtenerInstalaciones(n); !r.isEOF(); r.MoveNext())
        instalaciones << QList<Valor>{r["Instalacion"], r["procedencia"], r["ano"], r["num"],
                                      r["Potencia"],    r["Rend"],        r["Nih"], r["Orden"]};
    // The stable sort keeps the query order among equal orders, and rows whose order is not a
    // number come first.
    std::stable_sort(instalaciones.begin(), instalaciones.end(),
                     [](const QList<Valor>& a, const QList<Valor>& b) { return Orden(Texto(a[7])) < Orden(Texto(b[7])); });
    for (const QList<Valor>& i : instalaciones) VSFlexGrid1->AgregarValores(i);

    // Ponds come from their own table: one whose codes match no domain value still shows.
    db::Recordset b = gDatos->Conexion().query(
        QStringLiteral("SELECT ID_BALSA, CD_SIST_REFERENCIA, CD_HUSO, NU_C_X, NU_C_Y, CD_OBJETO, CD_DIMENSION, CD_RIESGO, "
                       "NU_VOLUMEN_MAX FROM VORND_BALSAS_VERTIDOS WHERE CI_EXPEDIENTE = ? ORDER BY ID_BALSA"),
        {Valor(n)});
    for (; !b.isEOF(); b.MoveNext()) {
        // Stored codes are turned into text through Num so that they can be compared with the
        // domain tables.
        const QString huso = b.value(2).isNullOrEmpty() ? QString() : Num(b.value(2).toDouble());
        const QString sistema = b.value(1).isNullOrEmpty() ? QString() : Num(b.value(1).toDouble());
        QString descSistema;
        // The reference-system description needs both a system and a zone; otherwise the cell
        // stays empty.
        if (!sistema.isEmpty() && !huso.isEmpty()) {
            db::Recordset s = gDataComun->ObtenerValoresDominio(QStringLiteral("LOVA_SISTEMAS_REFERENCIA"), sistema.toInt(),
                                                                huso, {});
            if (s.RecordCount() > 0) descSistema = Texto(s.value(2));
        }
        // A code the domain does not know is shown as it is, so saving keeps it.
        auto desc = [&](const TablaCodigos& t, int col) {
            if (b.value(col).isNullOrEmpty()) return QString();
            const QString codigo = Num(b.value(col).toDouble());
            const QString d = Columna2DeTexto(t, codigo);
            return d.isEmpty() ? codigo : d;
        };
        // Column 9 keeps the reference-system code itself, so saving can restore
        // CD_SIST_REFERENCIA without a reverse lookup.
        grdBalsas->AgregarValores({b.value(0), Valor(descSistema), Valor(desc(husos_, 2)), b.value(3), b.value(4),
                                   Valor(desc(objetos_, 5)), Valor(desc(dimensiones_, 6)), Valor(desc(riesgos_, 7)),
                                   b.value(8), Valor(sistema)});
    }

    if (envasador) {
        for (db::Recordset r = gDataComun->ObtenerProductoEnvDescripProd(n, true); !r.isEOF(); r.MoveNext())
            grdProdEnv->AgregarValores({r["TX_PRODUCTO"], r["TX_SUBPRODUCTO"], r["TX_MARCA"], r["TX_ENVASE"],
                                        r["NU_CAPACIDAD"], r["TX_MEDIDA"], r["NU_CANTIDAD"]});
    }
    MostrarProductos(envasador);
    // The ponds option follows whether any pond row was loaded.
    chkBalsas_Click(grdBalsas->FilasDatos() > 0);
    refrescaTotales();
}

void frmDeclaracion::GuardarRejillas(double n) {
    // Filtering with "1 = 0" leaves an empty row buffer for the table; it is called once per grid
    // row, before the row's fields are set.
    auto nueva = [](const char* tabla) {
        gDatos->LeerFila(QString::fromUtf8(tabla), QStringLiteral("1 = 0"));
        return QString::fromUtf8(tabla);
    };
    gDataDeclaracion->EliminarActividadesIndustria(n);
    for (int f = 1; f <= VSFlexGrid3->FilasDatos(); ++f) {
        const QString t = nueva("VORN_ACTIVIDADES_INDUSTRIA");
        gDatos->campo(t, "CI_EXPEDIENTE", Valor(n));
        gDatos->campo(t, "C_ACTIVIDAD", Valor(VSFlexGrid3->TextMatrix(f, 1).trimmed()));
        gDatos->campo(t, "N_CANTIDAD", Redondeado(VSFlexGrid3->ValorCelda(f, 2), 2));
        gDatos->Nuevo(t, false);
    }

    // One delete covers both grids, since both write VORN_MATERIAS_PRODUCTO and differ only in
    // L_CONSUMO.
    gDataComun->EliminarMateriasProducto(n, false);
    for (auto [rejilla, consumo] : {std::pair{VSFlexGrid4, true}, std::pair{VSFlexGrid5, false}}) {
        for (int f = 1; f <= rejilla->FilasDatos(); ++f) {
            const QString t = nueva("VORN_MATERIAS_PRODUCTO");
            gDatos->campo(t, "CI_EXPEDIENTE", Valor(n));
            gDatos->campo(t, "C_MATERIA", rejilla->ValorCelda(f, 1));
            gDatos->campo(t, "L_CONSUMO", Valor(consumo));
            gDatos->campo(t, "N_CANTIDAD", Redondeado(rejilla->ValorCelda(f, 2), 2));
            gDatos->Nuevo(t, false);
        }
    }

    gDataDeclaracion->EliminarCamaras(n);
    for (int f = 1; f <= VSFlexGrid6->FilasDatos(); ++f) {
        // The storage type is looked up by its shown description, and a whole-number description
        // is kept as the code.
        const Valor camara = CodigoOGuardado(
            CodigoPorTexto(QStringLiteral("SELECT C_CAMARA FROM VORN_TIPOS_CAMARA WHERE D_CAMARA = ?"),
                           {Valor(VSFlexGrid6->TextMatrix(f, 0))}),
            VSFlexGrid6->TextMatrix(f, 0));
        const QString t = nueva("VORN_CAMARAS_SILO");
        gDatos->campo(t, "CI_EXPEDIENTE", Valor(n));
        gDatos->campo(t, "C_CAMARA", camara);
        gDatos->campo(t, "N_CAPACIDAD", Redondeado(VSFlexGrid6->ValorCelda(f, 1), 2));
        gDatos->Nuevo(t, false);
    }

    gDataDeclaracion->EliminarDatosInstalaciones(n);
    for (int f = 1; f <= VSFlexGrid1->FilasDatos(); ++f) {
        // An empty origin is written back to the grid as "N" before being saved, so the change is
        // visible in the grid too.
        if (VSFlexGrid1->TextMatrix(f, 1).isEmpty()) VSFlexGrid1->setTextMatrix(f, 1, QStringLiteral("N"));
        const QString agno = VSFlexGrid1->TextMatrix(f, 2).trimmed();
        const QString t = nueva("VORN_DATOS_INSTALACIONES");
        gDatos->campo(t, "CI_EXPEDIENTE", Valor(n));
        gDatos->campo(t, "T_INSTALACION", Valor(VSFlexGrid1->TextMatrix(f, 0)));
        gDatos->campo(t, "NI", Valor(VSFlexGrid1->TextMatrix(f, 6)));
        gDatos->campo(t, "N_AGNO_FABRICACION", agno.isEmpty() ? Valor::nulo() : Valor(agno.toDouble()));
        gDatos->campo(t, "N_MOTORES", VSFlexGrid1->ValorCelda(f, 3));
        gDatos->campo(t, "CV_POTENCIA", VSFlexGrid1->ValorCelda(f, 4));
        gDatos->campo(t, "C_RENDIMIENTO", Valor(VSFlexGrid1->TextMatrix(f, 5)));
        gDatos->campo(t, "PROCEDENCIA", Valor(VSFlexGrid1->TextMatrix(f, 1)));
        gDatos->campo(t, "ORDEN", Valor(VSFlexGrid1->TextMatrix(f, 7)));
        gDatos->Nuevo(t, false);
    }

    gDataDeclaracion->EliminarProdMarcaEnv(static_cast<int32_t>(n));
    for (int f = 1; f <= grdProdEnv->FilasDatos(); ++f) {
        const Valor producto = CodigoOGuardado(
            CodigoPorTexto(QStringLiteral("SELECT ID_PRODUCTO FROM VORND_PRODUCTOS_ENV WHERE TX_PRODUCTO = ?"),
                           {Valor(grdProdEnv->TextMatrix(f, 0))}),
            grdProdEnv->TextMatrix(f, 0));
        // The subproduct is looked up only when the product resolved, and only among that
        // product's subproducts; otherwise it falls back to a whole-number text or null.
        const Valor subproducto = CodigoOGuardado(
            producto.isNullOrEmpty()
                ? Valor::nulo()
                : CodigoPorTexto(QStringLiteral("SELECT ID_SUBPRODUCTO FROM VORND_SUBPRODUCTOS_ENV WHERE TX_PRODUCTO = ? AND "
                                                "ID_PRODUCTO = ?"),
                                 {Valor(grdProdEnv->TextMatrix(f, 1)), producto}),
            grdProdEnv->TextMatrix(f, 1));
        const QString t = nueva("VORND_PROD_MARCA_ENV");
        gDatos->campo(t, "CI_EXPEDIENTE", Valor(n));
        gDatos->campo(t, "ID_PRODUCTO", producto);
        gDatos->campo(t, "ID_SUBPRODUCTO", subproducto);
        gDatos->campo(t, "TX_MARCA", Valor(grdProdEnv->TextMatrix(f, 2)));
        gDatos->campo(t, "TX_ENVASE", Valor(grdProdEnv->TextMatrix(f, 3)));
        gDatos->campo(t, "NU_CAPACIDAD", Redondeado(grdProdEnv->ValorCelda(f, 4), 2));
        gDatos->campo(t, "TX_MEDIDA", Valor(grdProdEnv->TextMatrix(f, 5)));
        gDatos->campo(t, "NU_CANTIDAD", Redondeado(grdProdEnv->ValorCelda(f, 6), 2));
        gDatos->Nuevo(t, false);
    }

    gDataDeclaracion->EliminarBalsas(n);
    // Ponds are always deleted, but new rows are written only when chkBalsasSi is ticked, so
    // unticking it removes every pond of the expediente.
    if (!chkBalsasSi->isChecked()) return;
    for (int f = 1; f <= grdBalsas->FilasDatos(); ++f) {
        // Reverses the description lookup made when loading; text missing from the table but
        // numeric is taken as the code itself, matching the shown-as-is case in CargarRejillas,
        // e.g. "31" with no match is saved as 31.
        auto codigo = [&](const TablaCodigos& tabla, int col) {
            const QString texto = grdBalsas->TextMatrix(f, col).trimmed();
            QString c = Columna1DeColumna2(tabla, texto);
            bool numero = false;
            if (c.isEmpty() && (texto.toDouble(&numero), numero)) c = texto;
            return c.isEmpty() ? Valor::nulo() : Valor(c.toDouble());
        };
        const QString sistema = grdBalsas->TextMatrix(f, 9).trimmed();
        const Valor volumen = grdBalsas->ValorCelda(f, 8);
        const QString t = nueva("VORND_BALSAS_VERTIDOS");
        gDatos->campo(t, "CI_EXPEDIENTE", Valor(n));
        // The pond number comes from column 0, which QuitarFila keeps consecutive.
        gDatos->campo(t, "ID_BALSA", Valor(grdBalsas->TextMatrix(f, 0).toDouble()));
        gDatos->campo(t, "CD_SIST_REFERENCIA", sistema.isEmpty() ? Valor::nulo() : Valor(sistema.toDouble()));
        gDatos->campo(t, "CD_HUSO", codigo(husos_, 2));
        gDatos->campo(t, "CD_OBJETO", codigo(objetos_, 5));
        gDatos->campo(t, "CD_DIMENSION", codigo(dimensiones_, 6));
        gDatos->campo(t, "CD_RIESGO", codigo(riesgos_, 7));
        // Coordinates keep four decimals, other amounts two.
        gDatos->campo(t, "NU_C_X", Redondeado(grdBalsas->ValorCelda(f, 3), 4));
        gDatos->campo(t, "NU_C_Y", Redondeado(grdBalsas->ValorCelda(f, 4), 4));
        // An empty maximum volume is stored as 0, unlike the other amounts, which stay empty.
        gDatos->campo(t, "NU_VOLUMEN_MAX", volumen.isNullOrEmpty() ? Valor(0) : volumen);
        gDatos->Nuevo(t, false);
    }
}
