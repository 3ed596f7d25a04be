#pragma once

#include "forms/register/cDialogoDetalle.h"
#include "forms/wine/cDestinoJustificante.h"

#include <cstdint>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// What the Anexo III line dialog needs of the form that keeps the lines: the grid
// grdProdCuadroB (RejillaDetalle) and the declaring producer.
class LlamadorCuadroB : public LlamadorDetalle {
public:
    // TX_CIFNIF of the production declaration.
    virtual QString NifDeclarante() const = 0;
};

// "Producto": one Anexo III line of a production declaration. The line is backed by a
// purchase-sale receipt ("Justificante Asociado", chosen from the receipts list through the
// ElegirJustificante it is given) or delivered by a cooperative member or the declarant ("Socio
// Cooperativa"). A new line goes into the grid's empty last row, an edited one (editado) keeps its
// row, its keys and its mark; "Salir" writes nothing.
class frmDetalleCuadroB : public cDialogoDetalle, public cDestinoJustificante {
    Q_OBJECT
public:
    frmDetalleCuadroB(LlamadorCuadroB& llamador, ElegirJustificante elegir, QWidget* parent = nullptr);
    ~frmDetalleCuadroB() override;

    // Clears receipt key, designation, campaign, receipt exclusions and vineyard type.
    void iniciarControl();
    void NuevoRegistro(bool nuevo) { nuevo_ = nuevo; }
    void setIdSecProduccion(int32_t id) { idSecProduccion_ = id; }
    void setIdTipoProducto(int32_t tipo) { idTipoProducto_ = tipo; }
    // Also loads the campaign's vineyard types.
    void setCampana(int32_t campana);
    // The receipts already used on the declaration (saved or not), kept out of the chooser.
    void setFiltroJustificantes(std::vector<int32_t> excluidos) { excluidos_ = std::move(excluidos); }
    void setValoresProducto(const QString& tinto, const QString& rosado, const QString& blanco,
                            const QString& superficie);
    void setIdTipoProductoB(int32_t tipo);

    // cDestinoJustificante
    void limpiarDatosJustificante() override;
    bool esDeclarante(const QString& nif) const override;
    void setPropietarios(const QString& nif, const QString& nombre) override;
    void setJustificante(int32_t idSecReferencia, int32_t nuReferencia) override;
    void setProvincia(int32_t codigo, const QString& nombre) override;
    void setRendimiento(double rendimiento) override;
    void setDenominacionComunitaria(int32_t codigo) override;
    void actualizarDatosCuadroB() override;

    // Checks on "Aceptar"; the first fault is shown, its field gets the focus and false comes back.
    bool validarProducto();
    // NIF, "DECLARANTE" and the producer's province; name and province locked.
    void volcarInformacionDeclarante();
    int32_t idSecReferencia() const { return idSecReferencia_; }

    QComboBox* cboDenomComuni;
    QPushButton* btnBuscarDenominaciones;
    QComboBox* cboTipoVinedo;
    QLineEdit *NU_HLTINTO, *NU_HLROSADO, *NU_HLBLANCO, *NU_SUPERFICIE;
    QRadioButton* opJustificante;
    QRadioButton* opSocioProveedor;
    QLineEdit* NU_REFERENCIA;
    QPushButton* btnJustificantes;
    QPushButton* btnEliminarJustificantes;
    QLabel* lblNif;
    QLineEdit* TX_CIFNIF;
    QPushButton* btnObtenerDeclarante;
    QLabel* lblNombre;
    QLineEdit* TX_PROVEEDOR;
    QComboBox* cboProvincia;
    QLineEdit* NU_RENDIMIENTO;
    QPushButton* btnAceptar;
    QPushButton* btnSalir;

protected:
    cRejillaEditable* RejillaDestino() override;
    void Aceptar() override;
    void showEvent(QShowEvent* e) override;

private:
    void cargaDatosDenominacionComunitaria();
    void cargaDatosProvincia();
    void ModoJustificante();
    void ModoSocio();
    void ActualizaCampos(); // the area
    void TX_CIFNIF_LostFocus();
    void btnJustificantes_Click();
    void btnEliminarJustificantes_Click();
    void btnBuscarDenominaciones_Click();
    void BloquearDeclarante(bool bloquear);
    void insertaEnGrid();
    bool Rechazar(QWidget* campo, const QString& mensaje);

    LlamadorCuadroB& cuadroB_;
    ElegirJustificante elegir_;
    bool nuevo_ = true;
    int32_t idSecProduccion_ = 0;
    int32_t idTipoProducto_ = 0;
    int32_t campana_ = 0;
    std::vector<int32_t> excluidos_;
    int32_t idSecReferencia_ = 0;
    int32_t idTipoProductoB_ = 0;
    QLabel* lblReferencia_;
    QLineEdit* txtCodigoBusqueda_; // the look-up writes the chosen designation's code here
};
