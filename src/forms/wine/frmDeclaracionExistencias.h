#pragma once

#include "data/wine/DaoVORND_DECL_EXISTENCIAS.h"
#include "data/wine/DaoVORNR_DECL_EXIST_PRODUCTOS.h"
#include "forms/register/LlamadorDetalle.h"
#include "forms/wine/ListaVino.h"
#include "forms/wine/cFormularioVino.h"

#include <QHash>

#include <memory>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class RejillaDetalle;
class cRejillaEditable;
class frmBusquedaDeclExistencias;

// "Declaración de Existencias": the stock an owner holds in one winery at the end of a campaign,
// in hectolitres of red, rosé and white for each concept of the campaign's catalogue. The
// concepts form a tree (product lines, their subtotals, the totals) shown in NU_ORDEN order, in
// which the product lines come right before their subtotal and the subtotals before their total;
// only product lines are typed, the rest is computed (CalcularTotales) and stored alike.
//
// Tabs: the list, the header ("Datos de la Declaración": campaign first, then winery, owner,
// date and place of signature) and the products grid grdProdExt. A new declaration starts with
// only its number and campaign usable; loading the campaign's concepts unlocks the rest. The
// header and every product row are written in one transaction.
class frmDeclaracionExistencias : public cFormularioVino, public ListaVinoDeclaraciones, public LlamadorDetalle {
    Q_OBJECT
public:
    // Columns of grdProdExt.
    enum ColumnaProducto {
        colDescripcion = 0,
        colTotal = 1,
        colTinto = 2,
        colRosado = 3,
        colBlanco = 4,
        colObservaciones = 5,
        colTipoProducto = 6,
        colEditable = 7,
        colConceptoPadre = 8,
        colIdProds = 9,
    };

    explicit frmDeclaracionExistencias(QWidget* parent = nullptr);
    ~frmDeclaracionExistencias() override;

    // The main window's command: the form, modally.
    static void Abrir(QWidget* parent = nullptr);

    // The search dialog's view of the form (iRow is the frame's and the dialog's each; the row
    // change the dialog makes keeps the frame's up to date).
    ui::ListGrid* ListaEntradas() override { return cFormularioVino::ListaEntradas(); }
    void cargaJgrDeclaraciones() override;

    // The totals and subtotals of a products grid, computed in place from its product lines.
    static void CalcularTotales(cRejillaEditable& rejilla);

    // frmDetalleProducto's caller.
    cRejillaEditable* RejillaDetalle(const QString& nombre) override;
    void refrescaTotales() override;

    // Header (tab "Datos de la Declaración").
    QLineEdit* ID_SECEXISTENCIAS;
    QComboBox* cboNU_CAMP;
    QLineEdit* CD_NUMERO_KEV; // read-only register number of the winery
    QComboBox* cboBodega;     // item data: ID_NIDPB
    QPushButton* btnBuscarBodegas;
    QLineEdit* ID_NIDPB; // hidden; the look-up writes the chosen code into it
    QLineEdit* TX_CIFNIF; // read-only; the owner combo and look-up fill it
    QComboBox* cboPropietario; // item data: TX_CIFNIF
    QPushButton* btnBuscarPropietario;
    QDateEdit* FH_FIRMA;
    QLineEdit* TX_LUGAR;
    // Products (tab "Productos").
    ::RejillaDetalle* grdProdExt;

    // The campaign's question and load, as choosing a year in the combo runs it.
    void cargaProductosAsocCampana();
    // Opens the product dialog on a data row of the grid (double click or Enter).
    void EditarProducto(int fila);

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
    bool AlVolverALista() override;
    // The search stays at hand, so a filter that leaves nothing can be undone.
    bool PuedeBuscar() const override {
        return cFormularioVino::PuedeBuscar() || (bFiltrar && filasLista() == 0);
    }
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QWidget* CrearCabecera();
    QWidget* CrearProductos();
    void CrearImprimir();

    void cargarEjercicios();
    void cargaDatosBodegas();
    void cargaDatosPropietarios();
    void cboBodega_Click();
    void cboPropietario_Click();
    void btnBuscarBodegas_Click();
    void btnBuscarPropietario_Click();
    // Selects the winery of the code in ID_NIDPB and shows its register number.
    void MostrarBodega();
    // Winery, owner, date, place and products: usable together.
    void HabilitarSeleccion(bool habilitar);
    void ID_Imprimir() override;

    // Products tab.
    void CargarDatosProductos(db::Recordset& rs);
    void CalcularTotales();
    // The texts of an amount as the grid shows it ("12,5"); an empty text stays empty.
    static QString TextoCantidad(double cantidad);

    // Saving, inside the one transaction: the header (the fault to show, or empty once written),
    // then every product row; `insertadas` gets the grid rows inserted and their new keys.
    QString GrabarCabecera(entVORND_DECL_EXISTENCIAS& e);
    void GuardarDatosProductos(int32_t numero, QList<QPair<int, int32_t>>& insertadas);
    void BorrarDeclaracion(int32_t numero);

    std::unique_ptr<DaoVORND_DECL_EXISTENCIAS> oDataDeclaracion;
    std::unique_ptr<DaoVORNR_DECL_EXIST_PRODUCTOS> oDataProductos;
    QGroupBox* fraDeclaracion_ = nullptr;
    QGroupBox* fraProductos_ = nullptr;
    cRejillaEditable* rejilla_ = nullptr;
    frmBusquedaDeclExistencias* busqueda_ = nullptr;
    QHash<int32_t, QString> matriculas_; // register number of each winery by code
    int32_t numeroPropuesto_ = 0;        // the number a new declaration was offered
    bool enLista_ = true;                // the list tab is the current one
};
