#pragma once

#include "data/wine/DaoVORND_DECL_PROD_3B.h"
#include "forms/wine/ListaVino.h"
#include "forms/wine/cDestinoJustificante.h"
#include "forms/wine/cFormularioVino.h"

#include <cstdint>
#include <memory>
#include <vector>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class frmBusquedaJustificantes;
namespace ui {
class FormattedLineEdit;
}

// Purchase-sale receipts (Anexo IV). Managing mode lists, enters, changes, deletes and prints
// them; choosing mode (VisualizarDiponibles) only lists the available receipts of a campaign and
// hands the one double-clicked to the Anexo III line dialog.
//
// The list settings are set before the form is shown: the list loads when it first shows.
class frmJustificantes : public cFormularioVino, public ListaVinoJustificantes {
    Q_OBJECT
public:
    explicit frmJustificantes(QWidget* parent = nullptr);
    ~frmJustificantes() override;

    // The main window's command: every receipt, for managing, modally.
    static void Abrir(QWidget* parent = nullptr);
    // Matches ElegirJustificante: the available receipts of the campaign less `excluidos`, for
    // choosing, modally; a double click hands the receipt to `destino`.
    static void Elegir(cDestinoJustificante& destino, int32_t campana, const std::vector<int32_t>& excluidos,
                       QWidget* padre);

    void setTipoJustificanteMostrar(int tipo) { TipoJustificanteMostrado = tipo; }
    void VisualizarDiponibles(bool elegir);
    void setCampana(int32_t campana) override { nFiltroNuCamp = campana; }
    int32_t getCampana() const override { return nFiltroNuCamp; }
    // A filter that lists nothing must stay removable.
    bool PuedeBuscar() const override {
        return cFormularioVino::PuedeBuscar() ||
               (filasLista() == 0 && (nFiltroNuCamp != 0 || TipoJustificanteMostrado != Todos));
    }
    // Receipts the list leaves out (those already used on the calling declaration).
    void setFiltroJustificante(const std::vector<int32_t>& excluidos) { excluidos_ = excluidos; }
    // Where choosing mode hands the receipt.
    void setDestino(cDestinoJustificante* destino) { destino_ = destino; }
    void cargaJgrJustificante() override;

    ui::ListGrid* ListaEntradas() override { return cFormularioVino::ListaEntradas(); }
    bool bVisualizarDisponibles() const { return elegir_; }

    QLineEdit* ID_SECREFERENCIA; // hidden; empty for a new receipt, whose key is taken when saved
    QLineEdit* NU_REFERENCIA;
    QComboBox* cboNU_CAMP;
    QDateEdit* FH_FIRMA;
    QLineEdit* TX_LUGAR;
    QLineEdit* TX_CIFNIF_PROVEEDOR;
    QComboBox* cboProveedor;
    QPushButton* btnBuscarProveedor;
    QComboBox* cboNaturaleza;
    ui::FormattedLineEdit* NU_CANTIDAD;
    QComboBox* CD_PROVINCIA;
    QComboBox* cboTipoVinedo;
    ui::FormattedLineEdit* NU_RENDIMIENTO;
    ui::FormattedLineEdit* NU_DOCUMENTO;
    QLineEdit* TX_CIFNIF_COMPRADOR;
    QLineEdit* TX_COMPRADOR;
    QLineEdit* ID_SECPRODUCCION;

protected:
    db::Recordset LeerLista() override;
    void CargarCombos() override;
    void ActualizaCampos(const Valor& clave) override;
    void LimpiarDetalle() override;
    bool GuardarDatos() override;
    void MostrarDetalle(bool visible) override;
    void ID_Borrar() override;
    void ID_Buscar() override;
    void showEvent(QShowEvent* e) override;

private:
    void ID_Imprimir() override;
    void cargarEjercicios();
    void cargaDatosTipoVinedo(int32_t campana);
    void cboNU_CAMP_Click();
    void cboProveedor_Click();
    void btnBuscarProveedor_Click();
    void GridEX1_DblClick();
    // Locks or unlocks the fields a new receipt fills once its campaign is accepted.
    void BloquearDetalle(bool bloquear);
    // The quantity to store: the stored text while untouched, else the typed one.
    QString CantidadGuardable() const;
    // Inside the save transaction: the fault to show, or empty once written.
    QString Grabar(entVORND_DECL_PROD_3B& e);
    // The supplier's name as the supplier combo holds it; empty when the NIF is not a supplier.
    QString NombreProveedor(const QString& nif) const;

    std::unique_ptr<DaoVORND_DECL_PROD_3B> oDataJustificantes;
    std::vector<int32_t> excluidos_;
    cDestinoJustificante* destino_ = nullptr;
    bool elegir_ = false;
    bool cargado_ = false;
    QGroupBox* frame1_ = nullptr;
    QGroupBox* fraComprador_ = nullptr;
    QLineEdit* nifBuscado_ = nullptr; // receives the supplier NIF the look-up chose
    frmBusquedaJustificantes* busqueda_ = nullptr;
};
