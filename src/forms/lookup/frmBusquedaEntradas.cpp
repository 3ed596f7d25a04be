/*
 * Search dialog over the owner's entry list. The constructor names the dialog after its subclass,
 * registers it and connects the button, and showEvent fills in missing choices. sscBuscar_Click
 * records and normalises the typed text and hands it to Buscar. Buscar walks the list in display
 * order from the row after or before the current one and moves the owner's list at most once.
 * ErrorPrograma failures are logged under the dialog's name and shown, not passed on.
 */
#include "forms/lookup/frmBusquedaEntradas.h"

#include "ui_frmBusquedaEntradas.h"

#include "common/FormulariosCargados.h"
#include "common/MostrarMensaje.h"
#include "common/RegistroError.h"
#include "forms/lookup/PropietarioBusquedaEntradas.h"
#include "platform/db/ErrorPrograma.h"
#include "platform/ui/ListGrid.h"

#include <vector>

frmBusquedaEntradas::frmBusquedaEntradas(PropietarioBusquedaEntradas& propietario, const QString& nombre,
                                         QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::frmBusquedaEntradas>()), propietario_(propietario) {
    ui_->setupUi(this);
    setObjectName(nombre);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    RegistrarFormulario(this);
    connect(ui_->sscBuscar, &QPushButton::clicked, this, [this] { sscBuscar_Click(); });
}

frmBusquedaEntradas::~frmBusquedaEntradas() = default;

void frmBusquedaEntradas::showEvent(QShowEvent* e) {
    // A first opening with nothing chosen would fail every search; start on the first column,
    // downwards. Later openings keep what the user chose.
    if (!ui_->ssoCIFNIF->isChecked() && !ui_->ssoNombre->isChecked() && !ui_->ssoNumero->isChecked())
        ui_->ssoCIFNIF->setChecked(true);
    if (!ui_->ssoArriba->isChecked() && !ui_->ssoAbajo->isChecked())
        ui_->ssoAbajo->setChecked(true);
    QDialog::showEvent(e);
}

void frmBusquedaEntradas::sscBuscar_Click() {
    try {
        // Every searched text joins the history, repeated ones too.
        QComboBox* combo = ui_->cmbBusqueda;
        const QString escrito = combo->currentText();
        // The text is added as typed, before trimming, while the box then shows the trimmed
        // upper-case form.
        combo->addItem(escrito);
        const QString texto = escrito.trimmed().toUpper();
        combo->setEditText(texto);
        Buscar(texto);
    } catch (const ErrorPrograma& e) {
        RegistrarError(objectName(), QStringLiteral("sscBuscar_Click"), e.descripcion);
        MostrarMensaje(e.descripcion);
    }
}

int frmBusquedaEntradas::Buscar(const QString& texto) {
    ui::ListGrid* lista = propietario_.ListaEntradas();
    // Rows as the list shows them, numbered from 1.
    const std::vector<int> filas = lista->rowsModel()->sourceRowsInOrder();
    const int ultima = static_cast<int>(filas.size());
    // This stays 0 when the current row is not among the shown rows; a downward search then starts
    // at row 1.
    int actual = 0;
    for (int i = 0; i < ultima; ++i)
        if (filas[static_cast<size_t>(i)] == lista->currentRow())
            actual = i + 1;

    // With no option checked, columna stays -1 and the range stays 1 to 0, so nothing is scanned
    // and the not-found message follows.
    int columna = -1;
    if (ui_->ssoCIFNIF->isChecked())
        columna = 1;
    else if (ui_->ssoNombre->isChecked())
        columna = 2;
    else if (ui_->ssoNumero->isChecked())
        columna = 0;

    int desde = 1, hasta = 0, paso = 1;
    if (columna >= 0 && ui_->ssoAbajo->isChecked()) {
        // An empty list also stops here, because actual and ultima are both 0.
        if (actual == ultima) {
            MostrarMensaje(QStringLiteral("Se encuentra en la última fila"));
            return 0;
        }
        desde = actual + 1;
        hasta = ultima;
    } else if (columna >= 0 && ui_->ssoArriba->isChecked()) {
        if (actual == 1) {
            MostrarMensaje(QStringLiteral("Se encuentra en la primera fila"));
            return 0;
        }
        desde = actual - 1;
        hasta = 1;
        paso = -1;
    }

    const qsizetype n = texto.size();
    // The list moves once, to the row found: each move loads an entry in the owner.
    for (int fila = desde; columna >= 0 && fila * paso <= hasta * paso && fila >= 1; fila += paso) {
        const int origen = filas[static_cast<size_t>(fila - 1)];
        const QString celda = lista->tableModel()->value(origen, columna).str();
        // The cell's first n characters, upper-cased and trimmed, must equal the text: "B12" finds
        // "b1234".
        if (celda.left(n).toUpper().trimmed() == texto) {
            lista->setCurrentRow(origen);
            propietario_.iRow = fila;
            return fila;
        }
    }
    MostrarMensaje(QStringLiteral("No se ha encontrado ninguna solicitud"));
    // After a failed search the list goes back to the first shown row.
    if (ultima > 0)
        lista->setCurrentRow(filas.front());
    return 0;
}
