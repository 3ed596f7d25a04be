#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class frmInscripcionesDisponibles;
}

// "Inscripciones disponibles": the choice of the registration request a new declaration is based
// on. The caller opens it modally (only when there is at least one request to offer) and then
// reads varValor.
class frmInscripcionesDisponibles : public QDialog {
    Q_OBJECT
public:
    // Reads the requests on offer; database errors are left to the caller.
    explicit frmInscripcionesDisponibles(QWidget* parent = nullptr);
    ~frmInscripcionesDisponibles() override;

    // The file number (CI_EXPEDIENTE) of the chosen request; 0 when none was chosen. Kept as the
    // column's own type so that every file number comes through whole.
    double varValor = 0;

private:
    void btnSeleccionar_Click();

    std::unique_ptr<Ui::frmInscripcionesDisponibles> ui_;
};
