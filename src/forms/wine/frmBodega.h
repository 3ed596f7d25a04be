#pragma once

#include "data/wine/DaoVORND_DECL_EXIST_BODEGAS.h"
#include "forms/wine/cFormularioVino.h"

#include <memory>

class QLabel;
class QLineEdit;
class QRadioButton;
class QGroupBox;
class cDomicilioVino;
class frmBusquedaBodegas;

// Wineries and warehouses, each with its register number ("Matrícula (K.E.V.)": the province of
// the winery and a five-digit number), unique among them.
class frmBodega : public cFormularioVino {
    Q_OBJECT
public:
    explicit frmBodega(QWidget* parent = nullptr);
    ~frmBodega() override;

    // The main window's command: the form, modally.
    static void Abrir(QWidget* parent = nullptr);

    QLineEdit* ID_NIDPB; // hidden; empty for a new entry, whose code is taken when it is saved
    QLineEdit* TX_NOMBRE_RS;
    QLineEdit* TX_ROTULO;
    QLineEdit* CD_PROVINCIA_KEV; // read-only mirror of the province
    QLineEdit* CD_NUMERO_KEV;
    QLineEdit* NU_INDUSTRIAS;
    QRadioButton* opLG_BODEGA;
    QRadioButton* opLG_ALMACEN;
    cDomicilioVino* domicilio;

protected:
    db::Recordset LeerLista() override;
    void CargarCombos() override;
    void ActualizaCampos(const Valor& clave) override;
    void LimpiarDetalle() override;
    bool GuardarDatos() override;
    void MostrarDetalle(bool visible) override;
    void ID_Borrar() override;
    void ID_Buscar() override;

private:
    void EscribirProvinciaKEV();
    // Inside the save transaction: the fault to show, or empty once written.
    QString Grabar(entVORND_DECL_EXIST_BODEGAS& e);

    std::unique_ptr<DaoVORND_DECL_EXIST_BODEGAS> oDataBodegas;
    QLabel* lblTipoBodega_ = nullptr;
    QGroupBox* fraDatos_ = nullptr;
    frmBusquedaBodegas* busqueda_ = nullptr;
};
