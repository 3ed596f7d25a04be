#pragma once

#include "forms/register/cDialogoDetalle.h"

#include <memory>

namespace Ui {
class frmConsumo;
}

// One row of the annual declaration's raw materials (caption "Consumo Anual de Materias Primas",
// grid VSFlexGrid1) or products (any other caption, grid VSFlexGrid2): description, quantity,
// unit. The caller sets the caption, then shows it for a new row or calls Editar first.
class frmConsumo : public cDialogoDetalle {
    Q_OBJECT
public:
    explicit frmConsumo(LlamadorDetalle& llamador, QWidget* parent = nullptr);
    ~frmConsumo() override;

    // Copies data row `fila` (the quantity without its commas) into the fields and edits it.
    // False, and nothing is copied, for a row that is no entry.
    bool Editar(int fila);

    Ui::frmConsumo* formulario() const { return ui_.get(); }

protected:
    cRejillaEditable* RejillaDestino() override;
    void Aceptar() override;

private:
    bool Materias() const;
    void Combo1_Click();

    std::unique_ptr<Ui::frmConsumo> ui_;
};
