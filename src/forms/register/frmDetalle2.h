#pragma once

#include "forms/register/cDialogoDetalle.h"

#include <memory>

namespace Ui {
class frmDetalle2;
}

// "Declarativas": adds one of the statements of annex type "1A" in force to the communication
// form's grid VSFlexGrid1. It only adds; a statement already in the grid is refused.
class frmDetalle2 : public cDialogoDetalle {
    Q_OBJECT
public:
    explicit frmDetalle2(LlamadorDetalle& llamador, QWidget* parent = nullptr);
    ~frmDetalle2() override;

    Ui::frmDetalle2* formulario() const { return ui_.get(); }

protected:
    cRejillaEditable* RejillaDestino() override;
    void Aceptar() override;

private:
    std::unique_ptr<Ui::frmDetalle2> ui_;
};
