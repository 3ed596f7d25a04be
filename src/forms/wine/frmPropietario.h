#pragma once

#include "data/wine/DaoVORND_DECL_EXIST_PROPIETARIOS.h"
#include "forms/wine/cFormularioVino.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class cDomicilioVino;
class frmBusquedaProp;

// Owners and suppliers: one row per tax number, with the producer, warehouse-keeper and supplier
// roles. The kind (TipoFormulario, fixed while open) chooses the list, the titles and the role a
// new entry starts with.
class frmPropietario : public cFormularioVino {
    Q_OBJECT
public:
    // 0 owners, 1 suppliers, 2 producers, 3 warehouse-keeping owners, 4 producing owners.
    explicit frmPropietario(int TipoFormulario, QWidget* parent = nullptr);
    ~frmPropietario() override;

    // The main window's commands: the form of that kind, modally.
    static void Abrir(int TipoFormulario, QWidget* parent = nullptr);

    int TipoFormulario() const { return tipo_; }
    // Tax numbers are kept trimmed and in capitals.
    static QString NormalizarNIF(const QString& nif);

    QLineEdit* TX_CIFNIF;
    QLineEdit* TX_NOMBRE_RS;
    QComboBox* cboID_TIPOJURIDICO;
    QCheckBox *LG_PRODUCTOR, *LG_ALMACENISTA, *LG_PROVEEDOR;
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
    void PonerTitulos();
    void TX_CIFNIF_LostFocus();
    // The duplicate question; on Yes displays the stored owner with the kind's role ticked.
    bool PreguntarDuplicado(const QString& nif);
    void LG_PROVEEDOR_Click();
    void RolPropietario_Click(QCheckBox* pulsada);
    // First link that forbids deleting the owner, as its message; empty when none.
    QString ComprobarVinculacionesTerceros(const QString& nif);
    bool borrarPropietario(const QString& nif);
    void MarcarRolDelTipo();

    // Declarations and receipts that name the tax number.
    static int DeclaracionesExistencias(const QString& nif);
    static int DeclaracionesProduccion(const QString& nif);
    static int Justificantes(const QString& nif);

    int tipo_;
    bool bCargaForm = false;
    bool bProdGuardar = false;
    bool preguntandoNif_ = false;
    std::unique_ptr<DaoVORND_DECL_EXIST_PROPIETARIOS> oDataPropietarios;
    QWidget* detalle_ = nullptr;
    QGroupBox* fraPropietario_ = nullptr;
    QGroupBox* frame1_ = nullptr;
    QLabel* lblNombre_ = nullptr;
    frmBusquedaProp* busqueda_ = nullptr;
};
