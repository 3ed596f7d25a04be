/*
 * Shared pick-list dialog. The caller sets sTabla, sWhere and the target controls oControl1 to
 * oControl7, then Mostrar loads the list once and runs the dialog modally. ObtenerLista reads the
 * list into base_, the filterable source, and vista_, the rows shown, and CargaGrid copies vista_
 * into a grid. The letter buttons and the search box filter base_ into vista_ and reload a grid.
 * Choosing a row writes its columns into the controls and accepts, and done unloads the instance
 * unless a keep box is checked.
 */
#include "forms/lookup/frmLookUp.h"

#include "ui_frmLookUp.h"

#include "app/Globales.h"
#include "common/FormulariosCargados.h"
#include "common/MostrarMensaje.h"
#include "common/RegistroError.h"
#include "data/cDataComun.h"
#include "data/wine/DaoVORND_DECL_EXIST_BODEGAS.h"
#include "data/wine/DaoVORND_DECL_EXIST_PROPIETARIOS.h"
#include "data/wine/DaoVORNP_DENOMCOM_PROD.h"
#include "forms/lookup/AsignarValorControl.h"
#include "forms/lookup/FiltroLista.h"
#include "platform/db/Connection.h"
#include "platform/db/ErrorPrograma.h"
#include "platform/ui/ListGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace {

const QString kNoHayFilas = QStringLiteral("«No hay filas»");
const QString kMantener = QStringLiteral("Mantener cargada la lista después de seleccionar una fila");
const char* const kLetras[] = {"Todos", "123", "abc", "def", "ghi", "jkl", "mnñ", "opq", "rst", "uvw", "xyz"};

// Widths are given in twips, as the lists were laid out; 15 twips make a pixel at 96 dpi.
int Pixeles(int twips) {
    // Rounds to the nearest pixel, with a remainder of 8 or more going up: 850 twips gives 857 /
    // 15 = 57 pixels, and 800 gives 53.
    return (twips + 7) / 15;
}

// Restores the cursor on every way out of Cargar, including its early return and its swallowed
// errors.
class CursorEspera {
public:
    CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QApplication::restoreOverrideCursor(); }
    CursorEspera(const CursorEspera&) = delete;
    CursorEspera& operator=(const CursorEspera&) = delete;
};

} // namespace

// The instance is created on first use; Descargar clears it, so the next call builds a fresh one.
frmLookUp& frmLookUp::Compartido() {
    if (!compartido_)
        compartido_ = new frmLookUp();
    return *compartido_;
}

bool frmLookUp::Cargado() {
    return !compartido_.isNull();
}

frmLookUp::frmLookUp() : ui_(std::make_unique<Ui::frmLookUp>()) {
    ui_->setupUi(this);
    RegistrarFormulario(this);

    for (int i = 0; i < 11; ++i) {
        auto* boton = new QPushButton(QString::fromUtf8(kLetras[i]), ui_->tabAlfabetico);
        boton->setObjectName(QStringLiteral("cmdBuscar_%1").arg(i));
        boton->setAutoDefault(false);
        ui_->layLetras->addWidget(boton);
        // Each button captures its own index, which cmdBuscar_Click uses to pick that button's
        // caption for the patterns.
        connect(boton, &QPushButton::clicked, this, [this, i] { cmdBuscar_Click(i); });
        cmdBuscar_[i] = boton;
    }
    ui_->layLetras->addStretch();
    cmdBuscar_[0]->setEnabled(false);

    for (int i = 0; i < 2; ++i) {
        chkMantener_[i] = new QCheckBox(kMantener, this);
        chkMantener_[i]->setObjectName(QStringLiteral("chkMantener_%1").arg(i));
    }
    ui_->layAlfabetico->addWidget(chkMantener_[0]);
    chkMantener_[0]->setVisible(false);
    ui_->layMantener->addWidget(chkMantener_[1]);
    // The two boxes mirror each other; setting a box to the state it already has emits no toggled
    // signal, so the mirroring stops after one step.
    for (int i = 0; i < 2; ++i)
        connect(chkMantener_[i], &QCheckBox::toggled, this,
                [this, i](bool marcado) { chkMantener_[1 - i]->setChecked(marcado); });

    connect(ui_->txtBuscar, &QLineEdit::textChanged, this,
            [this](const QString& texto) { ui_->cmdBuscarAhora->setEnabled(!texto.isEmpty()); });
    // Enter in the search box searches; it must not reach the window, where Enter chooses.
    ui_->txtBuscar->installEventFilter(this);
    connect(ui_->cmdBuscarAhora, &QPushButton::clicked, this, [this] { cmdBuscarAhora_Click(); });
    for (ui::ListGrid* rejilla : {ui_->grdLook, ui_->grdBuscar}) {
        rejilla->setAlternatingRowColors(false);
        connect(rejilla, &QAbstractItemView::doubleClicked, this, [this, rejilla] { Elegir(rejilla); });
    }
}

frmLookUp::~frmLookUp() = default;

int frmLookUp::Mostrar() {
    Cargar();
    return exec();
}

void frmLookUp::Cargar() {
    // Runs once per instance; later Mostrar calls show the rows already loaded.
    if (cargado_)
        return;
    cargado_ = true;
    // Placeholder grid content for an empty list: a single cell holding «No hay filas».
    filasVacias_ = ui::ValueArray(1, 1);
    filasVacias_.set(0, 0, kNoHayFilas);
    CursorEspera espera;
    // When the title already equals sTabla, no list is read.
    if (windowTitle() == sTabla)
        return;
    setWindowTitle(sTabla);
    // Each step goes on whatever the previous one managed.
    try {
        ObtenerLista();
    } catch (const std::exception&) {
    }
    try {
        CargaGrid(ui_->grdLook);
    } catch (const std::exception&) {
    }
}

void frmLookUp::ObtenerLista() {
    // The wine lists go to vista_ alone with base_ reset, so AplicarFiltro refuses them and the
    // letter buttons and search box leave them unchanged.
    const auto vino = [this](db::Recordset lista) {
        base_.reset();
        vista_ = std::move(lista);
    };
    if (sTabla == QLatin1String("Consulta Actividades"))
        base_ = gDataComun->ObtenerActividades();
    else if (sTabla == QLatin1String("Consulta Tipos Depositos"))
        base_ = gDataComun->ObtenerTiposCamara();
    else if (sTabla == QLatin1String("Consulta Materia"))
        base_ = gDataComun->ObtenerMaterias();
    else if (sTabla == QLatin1String("Consulta Productos Envasadores"))
        base_ = gDataComun->ObtenerProductosEnv();
    else if (sTabla == QLatin1String("Consulta Bodegas"))
        return vino(DaoVORND_DECL_EXIST_BODEGAS().LeerListaBusqueda());
    else if (sTabla == QStringLiteral("Consulta Propietarios"))
        return vino(DaoVORND_DECL_EXIST_PROPIETARIOS().LeerListaBusqueda());
    else if (sTabla == QStringLiteral("Consulta Denominación Comunitaria"))
        return vino(DaoVORNP_DENOMCOM_PROD().LeerListaBusqueda());
    else if (sTabla == QLatin1String("Consulta Proveedores"))
        return vino(DaoVORND_DECL_EXIST_PROPIETARIOS().LeerListaBusquedaProveedores());
    else if (sTabla == QLatin1String("Consulta Productores"))
        return vino(DaoVORND_DECL_EXIST_PROPIETARIOS().LeerListaBusquedaProductores());
    else {
        if (!gBD)
            throw ErrorPrograma(91, QStringLiteral("frmLookUp"),
                                QStringLiteral("No hay base de datos abierta."));
        // sWhere splits at its first '|' into two parameters: "A|B" gives "A" and "B", and "A|B|C"
        // gives "A" and "B|C". An empty sWhere gives no parameters.
        std::vector<Valor> parametros;
        if (!sWhere.isEmpty()) {
            const qsizetype barra = sWhere.indexOf(QLatin1Char('|'));
            if (barra < 0) {
                parametros.emplace_back(sWhere);
            } else {
                parametros.emplace_back(sWhere.left(barra));
                parametros.emplace_back(sWhere.mid(barra + 1));
            }
        }
        base_ = gBD->storedQuery(sTabla, parametros);
    }
    // The view starts as the whole list.
    vista_ = *base_;
}

void frmLookUp::CargaGrid(ui::ListGrid* rejilla) {
    rejilla->setUpdatesEnabled(false);
    const int campos = vista_.fieldCount();
    QList<ui::GridColumn> columnas;
    for (int c = 0; c < campos; ++c)
        columnas.append({.key = vista_.field(c).name, .caption = vista_.field(c).name});
    // Widths are set for all three columns of a three-field list, the single column of a one-field
    // list, or otherwise only the first two; any other column keeps the grid's default.
    if (campos == 3) {
        columnas[0].width = Pixeles(2600);
        columnas[1].width = Pixeles(800);
        columnas[2].width = Pixeles(850);
    } else if (campos == 1) {
        columnas[0].width = Pixeles(4500);
    } else {
        if (campos > 0)
            columnas[0].width = Pixeles(3000);
        if (campos > 1)
            columnas[1].width = Pixeles(1200);
    }
    rejilla->clearSortKeys();
    rejilla->setColumns(columnas);

    const int filas = vista_.RecordCount();
    const bool vacia = filas == 0;
    ui::ValueArray valores;
    // An empty list shows the placeholder, and the flag set below keeps SetDatos from choosing it.
    if (vacia) {
        valores = filasVacias_;
    } else {
        // ValueArray is indexed column first, as set(c, f) shows.
        valores = ui::ValueArray(campos, filas);
        // The search grid holds its rows as text, the alphabetic one the values themselves.
        const bool texto = rejilla == ui_->grdBuscar;
        for (int f = 0; f < filas; ++f)
            for (int c = 0; c < campos; ++c) {
                const Valor& v = vista_.at(f, c);
                valores.set(c, f, texto ? Valor(v.str()) : v);
            }
    }
    (rejilla == ui_->grdLook ? lookVacia_ : buscarVacia_) = vacia;
    rejilla->setValues(std::move(valores));
    rejilla->refetch();
    // Nothing counts as chosen until the user picks a row.
    rejilla->selectionModel()->clearSelection();
    rejilla->setUpdatesEnabled(true);
    rejilla->viewport()->update();
}

void frmLookUp::AplicarFiltro(const QStringList& patrones) {
    if (!base_)
        throw ErrorPrograma(91, QStringLiteral("frmLookUp"), QStringLiteral("La lista no admite filtros."));
    vista_ = FiltrarPrimerCampo(*base_, patrones);
}

void frmLookUp::cmdBuscar_Click(int indice) {
    // A filter that cannot be applied changes nothing.
    try {
        // Index 0 removes the filter and disables its own button; any letter enables it again.
        if (indice == 0) {
            AplicarFiltro({});
            cmdBuscar_[0]->setEnabled(false);
        } else {
            AplicarFiltro(PatronesIniciales(cmdBuscar_[indice]->text()));
            cmdBuscar_[0]->setEnabled(true);
        }
        CargaGrid(ui_->grdLook);
    } catch (const std::exception&) {
    }
}

void frmLookUp::cmdBuscarAhora_Click() {
    try {
        // The typed text is searched anywhere in the first field: "50%" becomes "*50%*". Enter can
        // search an empty box, whose pattern "**" keeps every row with a non-Null first field.
        AplicarFiltro({PatronContiene(ui_->txtBuscar->text())});
        CargaGrid(ui_->grdBuscar);
    } catch (const std::exception&) {
    }
}

void frmLookUp::SetDatos(ui::ListGrid* rejilla) {
    const int fila = rejilla->currentRow();
    if (fila < 0 || (rejilla == ui_->grdLook ? lookVacia_ : buscarVacia_))
        return;
    // oControl1 takes column 1 and oControl2 column 0; the rest take columns 2 to 6 in order. Null
    // controls are skipped.
    const std::pair<QWidget*, int> destinos[] = {{oControl1, 1}, {oControl2, 0}, {oControl3, 2},
                                                 {oControl4, 3}, {oControl5, 4}, {oControl6, 5},
                                                 {oControl7, 6}};
    try {
        for (const auto& [control, columna] : destinos) {
            if (!control)
                continue;
            // Controls written before a missing column keep their new values.
            if (columna >= rejilla->columnCount())
                throw ErrorPrograma(9, QStringLiteral("frmLookUp"),
                                    QStringLiteral("Subíndice fuera del intervalo"));
            AsignarValorControl(control, rejilla->tableModel()->value(fila, columna).str());
        }
    } catch (const ErrorPrograma& e) {
        // The error number is kept; the origin becomes SetDatos and the description gets a prefix.
        throw ErrorPrograma(e.numero, QStringLiteral("SetDatos"),
                            QStringLiteral("Error al asignar valor al elemento. Procedimento: SetDatos\r\n") +
                                e.descripcion);
    }
    // Reached only after every control is written; done may then unload the dialog.
    accept();
}

void frmLookUp::Elegir(ui::ListGrid* rejilla) {
    try {
        SetDatos(rejilla);
    } catch (const ErrorPrograma& e) {
        RegistrarError(QStringLiteral("frmLookUp"), e.origen, e.descripcion);
        MostrarMensaje(e.descripcion);
    } catch (const std::exception& e) {
        RegistrarError(QStringLiteral("frmLookUp"), QStringLiteral("SetDatos"), QString::fromUtf8(e.what()));
        MostrarMensaje(QString::fromUtf8(e.what()));
    }
}

void frmLookUp::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter chooses from the current tab's grid once either grid has a selection. It is
        // consumed either way, so it never reaches QDialog's default-button handling.
        if (ui_->grdLook->selectionModel()->hasSelection() ||
            ui_->grdBuscar->selectionModel()->hasSelection())
            Elegir(ui_->tabBusqueda->currentIndex() == 0 ? ui_->grdLook : ui_->grdBuscar);
        e->accept();
        return;
    case Qt::Key_Escape:
        e->accept();
        reject();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

// Enter in the search box runs the search and is stopped here, before keyPressEvent could choose a
// row.
bool frmLookUp::eventFilter(QObject* objeto, QEvent* e) {
    if (objeto == ui_->txtBuscar && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            cmdBuscarAhora_Click();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, e);
}

bool frmLookUp::Mantener() const {
    return chkMantener_[0]->isChecked() || chkMantener_[1]->isChecked();
}

void frmLookUp::done(int resultado) {
    QDialog::done(resultado);
    // A kept instance stays loaded and hidden, with its lists, for the next Mostrar.
    if (!Mantener())
        Descargar();
}

void frmLookUp::closeEvent(QCloseEvent* e) {
    // A hidden, kept instance is closed only when the program unloads its windows.
    if (!isVisible()) {
        e->accept();
        Descargar();
        return;
    }
    QDialog::closeEvent(e);
}

void frmLookUp::Descargar() {
    // The shared pointer is cleared only when it points to this instance, so unloading an older
    // instance does not drop a newer one.
    if (compartido_ == this)
        compartido_ = nullptr;
    // The lists are released at once; the object itself is deleted later by the event loop.
    base_.reset();
    vista_ = db::Recordset();
    deleteLater();
}
