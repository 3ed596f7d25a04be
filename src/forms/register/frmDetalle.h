#pragma once

#include "forms/register/cDialogoDetalle.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace Ui {
class frmDetalle;
}

// One row of the activities, raw materials, products, storage or packed-products grid of the
// calling form. The caller sets tipoGrid and the caption (and comunicacion or declaracionAnual for
// the communication and annual forms), then shows it for a new row or calls Editar first.
//
// tipoGrid: 1 activities (VSFlexGrid3), 2 raw materials (VSFlexGrid4), 3 products (VSFlexGrid5),
// 4 storage (VSFlexGrid6), 5 products with brand and packaging (grdProdEnv).
class frmDetalle : public cDialogoDetalle {
    Q_OBJECT
public:
    explicit frmDetalle(LlamadorDetalle& llamador, QWidget* parent = nullptr);
    ~frmDetalle() override;

    int16_t tipoGrid = 0;
    // The caller is the communication form (modes 2 and 3).
    bool comunicacion = false;
    // Mode 5 works on the annual declaration's grid.
    bool declaracionAnual = false;

    // Copies data row `fila` of the target grid into the fields and edits it (editado). False,
    // and nothing is copied, for a row that is no entry.
    bool Editar(int fila);

    Ui::frmDetalle* formulario() const { return ui_.get(); }

protected:
    cRejillaEditable* RejillaDestino() override;
    void Aceptar() override;
    void showEvent(QShowEvent* e) override;

private:
    // Lays the dialog out for tipoGrid and fills the item list; once.
    void Cargar();
    void Combo1_Click();
    void CargarDatosSubproductosEnv(const QString& producto);
    void btnBuscarMateria_Click();
    // The mode whose rules the caption selects for checking duplicates and writing.
    int ModoPorTitulo() const;

    std::unique_ptr<Ui::frmDetalle> ui_;
    bool cargado_ = false;
    QString codigo_; // code of the chosen activity or material
};
