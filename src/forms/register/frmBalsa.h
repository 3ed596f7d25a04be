#pragma once

#include "forms/register/cDialogoDetalle.h"

#include <memory>

class QComboBox;

namespace Ui {
class frmBalsa;
}

// "Balsas de Vertidos Residuales": one row of the declaration's ponds grid grdBalsas. The
// combos list domain descriptions, each item carrying the domain's numeric value; the reference
// systems are those of the chosen time zone.
class frmBalsa : public cDialogoDetalle {
    Q_OBJECT
public:
    explicit frmBalsa(LlamadorDetalle& llamador, QWidget* parent = nullptr);
    ~frmBalsa() override;

    // A new pond: proposes 1 for an empty grid, else the last pond's number + 1.
    void Nueva();
    // Copies data row `fila` into the fields and edits it. False, and nothing is copied, for a
    // row that is no entry.
    bool Editar(int fila);

    Ui::frmBalsa* formulario() const { return ui_.get(); }

protected:
    cRejillaEditable* RejillaDestino() override;
    void Aceptar() override;

private:
    void CargarCombos();
    static void CargarDominio(QComboBox* combo, const QString& dominio, const QString& codigo = {});
    // The reference systems of the time zone with that code.
    void CargaCboSistReferencia(const QString& huso);
    void cboHuso_Click();

    std::unique_ptr<Ui::frmBalsa> ui_;
};
