#pragma once

#include "app/LlamadorDelegacion.h"
#include "common/Funciones.h"
#include "forms/lookup/PropietarioBusquedaEntradas.h"
#include "forms/register/LlamadorDetalle.h"
#include "forms/register/cFormularioRegistro.h"
#include "forms/register/cListasRegistro.h"
#include "platform/ui/ValueArray.h"

#include <memory>

class QModelIndex;
class QPushButton;
class RejillaDetalle;
class cRejillaEditable;
class frmBusquedaA;

namespace Ui {
class frmAnual;
}

// Annual activity declarations: the list of stored declarations and the tabs of one. Each tab
// keeps its loading, checks and saving in a file of its own (frmAnualIndustria, frmAnualDeclarante,
// frmAnualConsumo, frmAnualEnvases); this file holds the list, the tools and the order of things.
class frmAnual : public cFormularioRegistro,
                 public LlamadorDelegacion,
                 public PropietarioBusquedaEntradas,
                 public LlamadorDetalle {
    Q_OBJECT
public:
    explicit frmAnual(QWidget* parent = nullptr);
    ~frmAnual() override;

    // The main window's command: the form, modally.
    static void Abrir(QWidget* parent = nullptr);

    ui::ListGrid* ListaEntradas() override;
    cRejillaEditable* RejillaDetalle(const QString& nombre) override;

    // Fills every tab for file n.
    void ActualizaCampos(double n);
    bool ValidarAnual();
    // False when a step failed; the stored declaration is then as it was.
    bool GuardarAnual();
    int filasLista() const { return filas_; }

    Ui::frmAnual* formulario() const { return ui_.get(); }

protected:
    void Comando(const QString& clave) override;
    bool AlVolverALista() override;
    bool PuedeEntrarEnPestana(int indice) override;
    bool ValidarYGuardar() override;
    Valor ClaveEntrada() const override { return Valor(ci_expediente); }

private:
    void Form_Load();
    void CargarListaAnual();
    void MostrarEntrada(bool visible);
    void FilaListaCambiada(const QModelIndex& previa) override;
    void CargarFilaActual();

    void ID_InsertarNuevo();
    void ID_Guardar();
    void ID_Buscar();
    void ID_Imprimir();
    void ID_Borrar();

    // "Datos de la Industria" (frmAnualIndustria.cpp).
    void PrepararIndustria();
    void LlenarListasIndustria();
    void LimpiarIndustria();
    void CargarIndustria(double n);
    // Every check of the tab but the number of establishments; `nombreVacio` tells the empty name.
    bool ValidarIndustria(bool& nombreVacio);
    bool ValidarEstablecimientos();
    void GuardarIndustria(double expediente, bool nueva);
    void GuardarActividad(double expediente);
    void fpRE1_LostFocus();
    void Combo2_Click();
    bool HayEnvasadora() const;

    // "Datos del declarante" (frmAnualDeclarante.cpp).
    void PrepararDeclarante();
    void LlenarListasDeclarante();
    void LimpiarDeclarante();
    void CargarDeclarante(double n);
    bool ValidarDeclarante();
    bool ValidarNotificacion();
    void GuardarNotificacion();
    void GuardarSolicitud(double expediente);

    // "Consumo-Producción Anual" (frmAnualConsumo.cpp).
    void PrepararConsumo();
    void LimpiarConsumo();
    void CargarConsumo(double n);
    void GuardarConsumo(double expediente);
    void AbrirConsumo(bool materias, int fila);
    void EliminarFilaConsumo(bool materias);
    void ContarConsumo();
    // The data rows of a detail grid, to tell whether a dialog changed them.
    static QList<QStringList> FilasDe(const cRejillaEditable& rejilla);

    // "Productos, marcas y envases" (frmAnualEnvases.cpp).
    void PrepararEnvases();
    void LimpiarEnvases();
    void CargarEnvases(double n);
    void GuardarEnvases(double expediente);
    void AbrirEnvase(int fila);
    void EliminarFilaEnvase();

    std::unique_ptr<Ui::frmAnual> ui_;
    ui::ValueArray lista_;
    int filas_ = 0;
    int columnas_ = 0;
    cListasRegistro listas_;
    std::unique_ptr<cRejillaEditable> materias_;
    std::unique_ptr<cRejillaEditable> productos_;
    std::unique_ptr<cRejillaEditable> envases_;
    // Kept for the form's lifetime so its search history survives between searches.
    frmBusquedaA* busqueda_ = nullptr;
};
