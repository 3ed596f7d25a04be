#pragma once

#include "app/LlamadorDelegacion.h"
#include "common/Funciones.h"
#include "forms/lookup/PropietarioBusquedaEntradas.h"
#include "forms/register/cFormularioRegistro.h"
#include "forms/register/cListasRegistro.h"
#include "platform/ui/ValueArray.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPlainTextEdit;
class QRadioButton;
class frmBusquedaI;

namespace Ui {
class frmInscripcion;
}

// Registration requests: the list of stored requests and the tabs of one request.
class frmInscripcion : public cFormularioRegistro, public LlamadorDelegacion, public PropietarioBusquedaEntradas {
    Q_OBJECT
public:
    explicit frmInscripcion(QWidget* parent = nullptr);
    ~frmInscripcion() override;

    // The main window's command: the form, modally.
    static void Abrir(QWidget* parent = nullptr);

    ui::ListGrid* ListaEntradas() override;

    // Fills every tab for file n; a copy is loaded as a new, unsaved request.
    void ActualizaCampos(double n, bool copia = false);
    int BuscaIndiceComunicacion(double comunicacion) const;
    void NuevaSolicitud();
    bool ValidarSolicitud();
    // False when a step failed; nothing was then changed.
    bool GuardarSolicitud();
    int CodigoSector() const;
    int filasLista() const { return filas_; }
    double registroActual() const { return ciRegistro_; }

    Ui::frmInscripcion* formulario() const { return ui_.get(); }

protected:
    void Comando(const QString& clave) override;
    bool AlVolverALista() override;
    bool ValidarYGuardar() override;
    Valor ClaveEntrada() const override { return Valor(ci_expediente); }
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Form_Load();
    void CargarListaSolicitudes();
    void LlenarCombos();
    void LlenarComunicaciones();
    void MostrarEntrada(bool visible);
    void FilaListaCambiada(const QModelIndex& previa) override;
    // The current row of the list from 1, in display order; 0 when none.
    int FilaMostrada() const { return FilaMostradaLista(); }
    // The formatted fields: what each keeps and how messages name it.
    void FormatearCampos();

    void ID_InsertarNuevo();
    void ID_Guardar();
    void ID_Buscar();
    void ID_Imprimir();
    void ID_Borrar();
    void id_copia();
    void PrepararNueva();

    // Look-ups between combo texts and codes.
    QString LetrasProvincia() const;

    // Related communication, sector, province and activity.
    void cboComunicacion_Click();
    void CargarDatosComunicacion(double comunicacion);
    void cboSector_Click();
    void Combo2_Click();
    void MostrarDivision();
    void MostrarFechaComunicacion();
    void Combo1_Click();

    // Project types, sections, declaratives and documents.
    void LimpiarTipoProyecto();
    void AbrirSector01(bool desdeBoton);
    void CerrarSector01();
    void AbrirVino();
    void CerrarVino();
    void AbrirArtesania(bool abrir);
    void ApagarModificaciones();
    void AbrirMatriculas();
    void SSOption1_Click();
    void SSOption2_Click();
    void SSOption34_Click();
    void SSCheck2_Click();
    void CamposKEV(bool habilitar);
    void CamposRE(bool habilitar);
    void CrearOpSeccionesAfectadas();
    void activarSeccionesAfectadas(const QString& seccion);
    void habilitarSeccionesAfectadas(bool habilitar);
    bool comprobarSeccionesAfectadas();
    QString FiltroSeccionesAfectadas();
    void CargarDeclarativas(const QString& filtro);
    void BorrarDeclarativas();
    void habilitarTipoProyectos(bool desdeBoton);
    void btnCargarDeclarativas_Click();
    void CargarDocumentos();
    void ColocarDocumentos();
    void scrollDocumentos_Change(int valor);
    void chkDocumentos2_Click();
    void VisibilidadAdecuacion(const QDate& entrada);
    bool AntesDe2010(const QDate& fecha) const;
    bool ModificacionElegida() const;

    // Saving steps.
    void GuardarRegistro(double& registro, bool& nuevoRegistro);
    void GuardarIndustria(double& expediente);
    void GuardarSolicitudFila(double expediente, double registro);
    void GuardarTiposProyecto(double expediente);
    void GuardarActividad(double expediente);
    void GuardarDeclarativas(double expediente);
    void GuardarDocumentos(double expediente);

    static void Opcion(QRadioButton* opcion, bool valor);

    std::unique_ptr<Ui::frmInscripcion> ui_;
    ui::ValueArray lista_;
    int filas_ = 0;
    int columnas_ = 0;
    double ciRegistro_ = 0;
    cListasRegistro listas_;
    bool provinciaCambiada_ = false;
    QDate fechaEntrada_;
    QList<QCheckBox*> chkSeccion_;
    QList<QCheckBox*> chkDeclarativas_;
    QList<QLabel*> lblDocumentos_;
    QList<QCheckBox*> chkDocumentos_;
    QList<QPlainTextEdit*> fpDocumentos_;
    QWidget* panel8_ = nullptr;
    // Kept for the form's lifetime so its search history survives between searches.
    frmBusquedaI* busqueda_ = nullptr;
};
