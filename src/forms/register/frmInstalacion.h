#pragma once

#include "forms/register/cDialogoDetalle.h"

#include <QComboBox>

#include <memory>

namespace Ui {
class frmInstalacion;
}

// The year list of an installation: opening it while no year is chosen chooses the current one.
class ComboAgno : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;
};

// "Datos de las instalaciones": one row of the declaration's installations grid VSFlexGrid1, with
// its place in the list (column 7). The order combo offers 1 … nOrdenes, selects nOrden and is
// enabled as bOrdenHabilitado says; Nueva() and Editar() set them as the declaration does. On
// closing the caller recomputes its totals.
class frmInstalacion : public cDialogoDetalle {
    Q_OBJECT
public:
    explicit frmInstalacion(LlamadorDetalle& llamador, QWidget* parent = nullptr);
    ~frmInstalacion() override;

    int nOrdenes = 1;
    int nOrden = 1;
    bool bOrdenHabilitado = false;

    // A new installation: the next order, which cannot be changed.
    void Nueva();
    // Copies data row `fila` into the fields (motors and power without their commas), offers the
    // orders of the rows there are and edits it. False, and nothing is copied, for a row that is no
    // entry.
    bool Editar(int fila);

    Ui::frmInstalacion* formulario() const { return ui_.get(); }

public slots:
    void done(int resultado) override;

protected:
    cRejillaEditable* RejillaDestino() override;
    void Aceptar() override;
    void showEvent(QShowEvent* e) override;

private:
    void CargarOrdenes();
    // Gives the written row its chosen place; the orders stay 1 … n, each once.
    void Reordenar(int fila, int orden);

    std::unique_ptr<Ui::frmInstalacion> ui_;
};
