#pragma once

#include "forms/register/cDialogoDetalle.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Detail Cuadro E": the must and wine volumes of one product type of the production
// declaration, or in other-products mode the hectolitres obtained of one other product. It edits
// a row of the caller's grid grdProdCuadroE or grdProdCuadroEOtrosProd; "Aceptar" writes the
// values back formatted "0.00", "Salir" leaves the row as it was.
class frmDetalleCuadroE : public cDialogoDetalle {
    Q_OBJECT
public:
    explicit frmDetalleCuadroE(LlamadorDetalle& llamador, QWidget* parent = nullptr);

    // Edits data row `fila` of the main grid, or of the other products with `otros`. False for a
    // row that is no entry.
    bool Editar(bool otros, int fila);
    bool OtrosProductos() const { return otros_; }

    QLineEdit* txtProducto;
    QLineEdit *txtMostoTinto, *txtMostoRosado, *txtMostoBlanco, *txtMostoTotal;
    QLineEdit *txtVinoTinto, *txtVinoRosado, *txtVinoBlanco, *txtVinoTotal;
    QPushButton* btnAceptar;
    QPushButton* btnSalir;

protected:
    cRejillaEditable* RejillaDestino() override;
    void Aceptar() override;

private:
    void Totales();

    bool otros_ = false;
    QGroupBox* fraMostos_;
    QGroupBox* fraVinos_;
    QLabel* lblMostoTinto_;
    QList<QWidget*> soloCuadroE_; // hidden in other-products mode
};
