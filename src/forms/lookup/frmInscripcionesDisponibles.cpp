/*
 * Dialog listing the registration requests available for a new declaration. The constructor fills
 * the combo box from ObtenerInscripcionesDisponibles. btnSeleccionar_Click stores the chosen
 * request's number in varValor and accepts.
 */
#include "forms/lookup/frmInscripcionesDisponibles.h"

#include "ui_frmInscripcionesDisponibles.h"

#include "common/FormulariosCargados.h"
#include "data/cDataDeclaracion.h"
#include "platform/db/Recordset.h"

frmInscripcionesDisponibles::frmInscripcionesDisponibles(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::frmInscripcionesDisponibles>()) {
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    RegistrarFormulario(this);
    connect(ui_->btnSeleccionar, &QPushButton::clicked, this, [this] { btnSeleccionar_Click(); });

    db::Recordset solicitudes = gDataDeclaracion->ObtenerInscripcionesDisponibles();
    for (solicitudes.MoveFirst(); !solicitudes.isEOF(); solicitudes.MoveNext()) {
        // Column 0 is the file number and column 2 the name shown after it; a Null or empty number
        // is kept as 0.
        const Valor& expediente = solicitudes.value(0);
        // The number travels with the item, so it is never read back from the text.
        ui_->cboInscripcionesDiponibles->addItem(expediente.str() + QLatin1Char(' ') +
                                                     solicitudes.value(2).str(),
                                                 expediente.isNullOrEmpty() ? 0.0 : expediente.toDouble());
    }
    // No request is preselected, so the button does nothing until the user picks one.
    ui_->cboInscripcionesDiponibles->setCurrentIndex(-1);
    varValor = 0;
}

frmInscripcionesDisponibles::~frmInscripcionesDisponibles() = default;

void frmInscripcionesDisponibles::btnSeleccionar_Click() {
    QComboBox* combo = ui_->cboInscripcionesDiponibles;
    // Returns with the dialog still open and varValor left at 0.
    if (combo->currentText().isEmpty() || combo->currentIndex() < 0)
        return;
    varValor = combo->currentData().toDouble();
    accept();
}
