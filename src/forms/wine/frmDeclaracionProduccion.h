#pragma once

#include "data/wine/DaoVORND_DECL_PRODUCCION.h"
#include "forms/wine/ListaVino.h"
#include "forms/wine/cDestinoJustificante.h"
#include "forms/wine/cFormularioVino.h"
#include "forms/wine/frmDetalleCuadroB.h"

#include <memory>
#include <vector>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class cRejillaEditable;
class RejillaDetalle;
class frmBusquedaDeclProduccion;

// "Declaración de Producción (Anexos II y III)": one production declaration per winery, producer
// and campaign, on five tabs: the list, the header with the read-only Cuadro C, Cuadro E (main and
// other products), the Anexo III master and the Anexo III lines.
//
// A new declaration starts with the campaign, which loads the campaign's product types; then
// winery and producer are chosen (by key) and confirmed, which unlocks the rest. Once stored, its
// number, campaign, winery and producer no longer change. Totals and Cuadro C follow the lines.
// The whole save is one transaction: nothing of a failed save is stored, and the form stays dirty.
class frmDeclaracionProduccion : public cFormularioVino, public ListaVinoDeclaraciones, public LlamadorCuadroB {
    Q_OBJECT
public:
    // `elegir` opens the receipts list for choosing one for an Anexo III line.
    explicit frmDeclaracionProduccion(QWidget* parent = nullptr, ElegirJustificante elegir = {});
    ~frmDeclaracionProduccion() override;

    // The main window's command: the form, modally.
    static void Abrir(QWidget* parent = nullptr, ElegirJustificante elegir = {});

    using cFormularioVino::iRow;
    ui::ListGrid* ListaEntradas() override { return cFormularioVino::ListaEntradas(); }
    // Reloads the list with the campaign filter of the search dialog.
    void cargaJgrDeclaraciones() override;

    // LlamadorDetalle / LlamadorCuadroB
    cRejillaEditable* RejillaDetalle(const QString& nombre) override;
    QString NifDeclarante() const override;

    // Receipt keys used by the lines not marked deleted, saved or not.
    std::vector<int32_t> getJustificantesSesion() const;
    // The campaign of the declaration on screen; 0 before one was loaded.
    int32_t Campana() const { return campana_; }

    // Header (tab 1).
    QLineEdit* ID_SECPRODUCCION;
    QComboBox* cboNU_CAMP;
    QLineEdit* CD_NUMERO_KEV;
    QComboBox* cboBodega;
    QPushButton* btnBuscarBodegas;
    QLineEdit* TX_CIFNIF;
    QComboBox* cboPropietario;
    QPushButton* btnBuscarPropietario;
    QDateEdit* FH_FIRMA;
    QLineEdit* TX_LUGAR;
    QLineEdit* TX_DENOMORIGEN;
    QLineEdit* TX_REGISTRO;
    QLineEdit* ID_NIDPB; // hidden: the chosen winery's code
    ::RejillaDetalle* grdProdCuadroC;
    // Cuadro E (tab 2).
    ::RejillaDetalle* grdProdCuadroE;
    ::RejillaDetalle* grdProdCuadroEOtrosProd;
    // Anexo III master (tab 3).
    ::RejillaDetalle* grdProdMaestroIIIA;
    // Anexo III lines (tab 4).
    QComboBox* cboMaestroIIIA;
    ::RejillaDetalle* grdProdCuadroB;
    QPushButton* btnNuevoProd;
    QPushButton* btnBorrarProd;

    // Row-level actions, also what the grids' double click and Enter run.
    void btnNuevoProd_Click();
    void EditarLinea(int fila);
    void btnBorrarProd_Click();
    void EditarCuadroE(bool otros, int fila);
    void grdProdMaestroIIIA_DblClick(int fila);

protected:
    db::Recordset LeerLista() override;
    void CargarCombos() override;
    void ActualizaCampos(const Valor& clave) override;
    void LimpiarDetalle() override;
    bool GuardarDatos() override;
    void MostrarDetalle(bool visible) override;
    void ID_Borrar() override;
    void ID_Buscar() override;
    void AlSalirDeLista() override;
    bool eventFilter(QObject* objeto, QEvent* e) override;
    // Coming back to the form refreshes the list (another copy of the program may have saved).
    void changeEvent(QEvent* e) override;

private:
    // Construction, one piece per tab.
    QWidget* CrearCabecera();
    // The campaign, winery and producer selectors, built once the frame watches the header.
    void CrearSeleccion();
    // A filter that lists nothing must stay removable.
    bool PuedeBuscar() const override {
        return cFormularioVino::PuedeBuscar() || (bFiltrar && filasLista() == 0);
    }
    QWidget* CrearCuadroE();
    QWidget* CrearMaestro();
    QWidget* CrearDetalle();
    void ID_Imprimir() override;

    // Header (frmDeclaracionProduccionCabecera.cpp).
    void cargarEjercicios();
    void cargaDatosBodegas();
    void cargaDatosPropietarios();
    void cargaProductosAsocCampana();
    void cboBodega_Click(bool confirmar);
    void cboPropietario_Click(bool confirmar);
    void btnBuscarBodegas_Click();
    void btnBuscarPropietario_Click();
    void ComprobarConfirmacion();
    // Selection (matrícula, combos, search buttons) and the rest of the editable controls.
    void EstadoEdicion(bool seleccionBloqueada, bool restoHabilitado);
    void HabilitarSeleccion(bool habilitar);
    void MostrarCabecera(const entVORND_DECL_PRODUCCION& e);
    // Inside the save transaction: the header. Empty on success, else the message to show.
    QString GuardarCabecera(entVORND_DECL_PRODUCCION& e);
    QString Matricula() const;

    // Cuadro E and the Anexo III master and Cuadro C (frmDeclaracionProduccionCuadros.cpp).
    // Stored rows of the declaration, or (0) the campaign's types with zero volumes.
    void CargarCuadroE(int32_t idSecProduccion, bool otros);
    void RellenarCuadroE(db::Recordset rs, bool otros);
    void CargarDatosMaestroIIIA(int32_t idSecProduccion);
    void CargarMaestroInicial();
    void cargaComboMaestroIIIA();
    void cargarCuardroC();
    void calcularTotalesMaestroIIIA();
    void CalcularTotalesCuadroC();
    // Totals, Cuadro C figures and the type filter after the lines changed.
    void LineasCambiadas();
    void GuardarDatosCuadroE(int32_t idSecProduccion, bool otros);
    void GuardarDatosMaestroIIIA(int32_t idSecProduccion);

    // Anexo III lines (frmDeclaracionProduccionDetalle.cpp).
    void CargarDatosDetalleIIIA(int32_t idSecProduccion, int32_t tipo);
    void mostrarDetalleIIIA();
    // The message of the first line missing its designation or vineyard; empty when none.
    QString validarDetalleIIIA() const;
    void GuardarDatosDetalleIIIA(int32_t idSecProduccion, const QString& nifProductor);
    int32_t TipoElegido() const;
    bool ComprobarProductor();
    std::unique_ptr<frmDetalleCuadroB> NuevoDialogoB();

    std::unique_ptr<DaoVORND_DECL_PRODUCCION> oDataDeclaracion;
    ElegirJustificante elegir_;
    cRejillaEditable* cuadroC_;
    cRejillaEditable* cuadroE_;
    cRejillaEditable* otrosProductos_;
    cRejillaEditable* maestro_;
    cRejillaEditable* cuadroB_;
    QList<QGroupBox*> marcos_; // the frames of tabs 1 to 4 that hide with an empty list
    QGroupBox* fraCuadroC_ = nullptr;
    QGridLayout* rejillaCabecera_ = nullptr;
    QLineEdit* txtNifBusqueda_ = nullptr; // the producers look-up writes the chosen NIF here
    int32_t campana_ = 0;
    int pestanaPrevia_ = 0;
    bool fijandoBodega_ = false;
    frmBusquedaDeclProduccion* busqueda_ = nullptr;
};
