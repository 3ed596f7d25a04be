#pragma once

#include "forms/register/cDialogoDetalle.h"

#include <QString>

#include <cstdint>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace ui {
class FormattedLineEdit;
}

// "Detalle de productos": the stock of one concept of a stock declaration. The amounts in
// hectolitres are editable for product lines only (Editar); the total is always their sum. In
// edit mode "Aceptar" writes total, tinto, rosado, blanco and remarks (columns 1 to 5) back to
// the edited row of the caller's grid "grdProdExt"; "Salir" writes nothing.
class frmDetalleProducto : public cDialogoDetalle {
    Q_OBJECT
public:
    explicit frmDetalleProducto(LlamadorDetalle& llamador, QWidget* parent = nullptr);
    ~frmDetalleProducto() override;

    // Whether the three amounts can be typed.
    void Editar(bool editarNumericos);
    void Nuevo(bool nuevo);
    void NU_CAMP(int32_t campana);
    // In edit mode: fills the fields, locks the description and the amounts as Editar said.
    void asignarValores(const QString& descripcion, const QString& total, const QString& tinto,
                        const QString& rosado, const QString& blanco, const QString& observaciones);

    static constexpr int kLongitudObservaciones = 150;

    QLineEdit* txtProducto;
    ui::FormattedLineEdit* txtTinto;
    ui::FormattedLineEdit* txtRosado;
    ui::FormattedLineEdit* txtBlanco;
    QLineEdit* txtTotal;
    QPlainTextEdit* txtObservaciones;
    QPushButton* btnAceptar;
    QPushButton* btnSalir;

protected:
    cRejillaEditable* RejillaDestino() override;
    void Aceptar() override;

private:
    void SumarTotal();
    // Refuses an edit of the remarks that would pass their length, as a formatted field does.
    void LimitarObservaciones();

    bool bEditarNumericos = false;
    bool bNuevo = true;
    int32_t campana_ = 0;
    QString observaciones_; // the remarks as last accepted
};
