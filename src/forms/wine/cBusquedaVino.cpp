/*
 * Builds the shared search dialog in code and runs its search over the owner's list. The
 * constructor lays out the text combo, one radio button per criterion, the direction and the
 * button. With enMarco these go inside a "Buscar" group box, while capa_ stays the outer layout.
 * The button handler records the typed text, upper-cases it and hands it to Buscar. Buscar walks
 * the list in display order from the current row. Proteger catches ErrorPrograma from the handler,
 * and the two subclasses only supply criteria, names and messages.
 */
#include "forms/wine/cBusquedaVino.h"

#include "common/FormulariosCargados.h"
#include "common/MostrarMensaje.h"
#include "common/RegistroError.h"
#include "forms/lookup/PropietarioBusquedaEntradas.h"
#include "platform/db/ErrorPrograma.h"
#include "platform/ui/ListGrid.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <vector>

cBusquedaVino::cBusquedaVino(PropietarioBusquedaEntradas& lista, const QString& nombre, const QString& titulo,
                             const QList<Criterio>& criterios, const QString& noEncontrado,
                             const QString& textoBoton, bool enMarco, QWidget* parent)
    : QDialog(parent), lista_(lista), criterios_(criterios), noEncontrado_(noEncontrado) {
    setObjectName(nombre);
    setWindowTitle(titulo);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    RegistrarFormulario(this);

    capa_ = new QVBoxLayout(this);
    // Without enMarco the widgets go straight into capa_. With it they go into the box, so a
    // subclass part added to Capa() lands below the box.
    QWidget* busqueda = this;
    QVBoxLayout* capaBusqueda = capa_;
    if (enMarco) {
        auto* marco = new QGroupBox(QStringLiteral("Buscar"), this);
        marco->setObjectName(QStringLiteral("fraBuscar"));
        capaBusqueda = new QVBoxLayout(marco);
        capa_->addWidget(marco);
        busqueda = marco;
    }
    auto* fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("Buscar: "), busqueda));
    cmbBusqueda = new QComboBox(busqueda);
    cmbBusqueda->setObjectName(QStringLiteral("cmbBusqueda"));
    cmbBusqueda->setEditable(true);
    // Enter adds no item; sscBuscar_Click adds the text itself.
    cmbBusqueda->setInsertPolicy(QComboBox::NoInsert);
    cmbBusqueda->setMinimumContentsLength(20);
    fila->addWidget(cmbBusqueda, 1);
    capaBusqueda->addLayout(fila);

    auto* opciones = new QHBoxLayout;
    auto* criterio = new QGroupBox(QStringLiteral("Búsqueda"), busqueda);
    criterio->setObjectName(QStringLiteral("fraBusqueda"));
    auto* capaCriterio = new QVBoxLayout(criterio);
    for (const Criterio& c : criterios_) {
        auto* o = new QRadioButton(c.texto, criterio);
        // Named after the criterion's column, e.g. column 2 gives "ssoCriterio2".
        o->setObjectName(QStringLiteral("ssoCriterio%1").arg(c.columna));
        capaCriterio->addWidget(o);
        opciones_ << o;
    }
    auto* direccion = new QGroupBox(QStringLiteral("Dirección"), busqueda);
    direccion->setObjectName(QStringLiteral("fraDireccion"));
    auto* capaDireccion = new QVBoxLayout(direccion);
    ssoArriba = new QRadioButton(QStringLiteral("&Arriba"), direccion);
    ssoArriba->setObjectName(QStringLiteral("ssoArriba"));
    ssoAbajo = new QRadioButton(QStringLiteral("Abaj&o"), direccion);
    ssoAbajo->setObjectName(QStringLiteral("ssoAbajo"));
    capaDireccion->addWidget(ssoArriba);
    capaDireccion->addWidget(ssoAbajo);
    capaDireccion->addStretch();
    opciones->addWidget(criterio);
    opciones->addWidget(direccion);
    capaBusqueda->addLayout(opciones);

    sscBuscar = new QPushButton(textoBoton, busqueda);
    sscBuscar->setObjectName(QStringLiteral("sscBuscar"));
    // As the dialog's default button, Enter presses it.
    sscBuscar->setDefault(true);
    capaBusqueda->addWidget(sscBuscar, 0, Qt::AlignRight);

    // With nothing chosen every search would fail: start on the first criterion, downwards.
    if (!opciones_.isEmpty()) opciones_.front()->setChecked(true);
    ssoAbajo->setChecked(true);
    connect(sscBuscar, &QPushButton::clicked, this, [this] { sscBuscar_Click(); });
}

cBusquedaVino::~cBusquedaVino() = default;

void cBusquedaVino::Proteger(const QString& rutina, const std::function<void()>& cuerpo) {
    try {
        // Only ErrorPrograma is caught; any other exception leaves the slot.
        cuerpo();
    } catch (const ErrorPrograma& e) {
        RegistrarError(objectName(), rutina, e.descripcion);
        MostrarMensaje(e.descripcion);
    }
}

void cBusquedaVino::sscBuscar_Click() {
    Proteger(QStringLiteral("sscBuscar_Click"), [&] {
        const QString escrito = cmbBusqueda->currentText();
        // The raw text is kept before trimming, so the history holds what was typed, repeats
        // included.
        cmbBusqueda->addItem(escrito);
        const QString texto = escrito.trimmed().toUpper();
        // The box then shows the normalised text that is searched.
        cmbBusqueda->setEditText(texto);
        Buscar(texto);
    });
}

int cBusquedaVino::Buscar(const QString& texto) {
    ui::ListGrid* lista = lista_.ListaEntradas();
    // Source rows in display order. actual becomes the 1-based place of the current row, or 0 when
    // the current row is not among them.
    const std::vector<int> filas = lista->rowsModel()->sourceRowsInOrder();
    const int ultima = static_cast<int>(filas.size());
    int actual = 0;
    for (int i = 0; i < ultima; ++i)
        if (filas[static_cast<size_t>(i)] == lista->currentRow()) actual = i + 1;

    int columna = -1;
    for (int i = 0; i < opciones_.size(); ++i)
        if (opciones_[i]->isChecked()) columna = criterios_[i].columna - 1;
    const bool abajo = ssoAbajo->isChecked();
    const bool arriba = ssoArriba->isChecked();

    // No criterion, no direction or an empty list skips the search and falls through to the
    // not-found message.
    if (columna >= 0 && (abajo || arriba) && ultima > 0) {
        // With actual 0 a downward search starts at row 1. An upward one starts at 0, so the loop
        // does not run and the search ends not found.
        if (abajo && actual == ultima) {
            MostrarMensaje(QStringLiteral("Se encuentra en la última fila"));
            return 0;
        }
        if (arriba && actual == 1) {
            MostrarMensaje(QStringLiteral("Se encuentra en la primera fila"));
            return 0;
        }
        const int paso = abajo ? 1 : -1;
        // The list moves once, to the row found: each move displays an entry in the form.
        for (int fila = actual + paso; fila >= 1 && fila <= ultima; fila += paso) {
            const int origen = filas[static_cast<size_t>(fila - 1)];
            const QString celda = lista->tableModel()->text(origen, columna);
            // Only the first texto.size() characters are compared, upper-cased and trimmed. "B12"
            // matches "b1234", and an empty text matches the next row in the chosen direction.
            if (celda.left(texto.size()).toUpper().trimmed() == texto) {
                lista->setCurrentRow(origen);
                // iRow gets the display place, not the source row.
                lista_.iRow = fila;
                return fila;
            }
        }
    }
    MostrarMensaje(noEncontrado_);
    // Not found: the list returns to its first displayed row.
    if (ultima > 0) lista->setCurrentRow(filas.front());
    return 0;
}

frmBusquedaProp::frmBusquedaProp(PropietarioBusquedaEntradas& lista, QWidget* parent)
    : cBusquedaVino(lista, QStringLiteral("frmBusquedaProp"), QStringLiteral("Busqueda de Entradas"),
                    {{QStringLiteral("CIF/NIF"), 1}, {QStringLiteral("Nombre"), 2}},
                    QStringLiteral("No se ha encontrado ningún propietario"), QStringLiteral("&Buscar"), false,
                    parent) {}

frmBusquedaBodegas::frmBusquedaBodegas(PropietarioBusquedaEntradas& lista, QWidget* parent)
    : cBusquedaVino(lista, QStringLiteral("frmBusquedaBodegas"), QStringLiteral("Busqueda de Entradas"),
                    {{QStringLiteral("Matricula (K.E.V)"), 2},
                     {QStringLiteral("Nombre Bodega"), 3},
                     {QStringLiteral("Rotulo"), 4}},
                    QStringLiteral("No se ha encontrado ninguna bodega"), QStringLiteral("&Buscar"), false, parent) {}
