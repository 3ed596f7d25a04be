#pragma once

#include "app/LlamadorDelegacion.h"
#include "common/Funciones.h"
#include "forms/lookup/PropietarioBusquedaEntradas.h"
#include "forms/register/LlamadorDetalle.h"
#include "forms/register/cListasRegistro.h"
#include "forms/register/cFormularioRegistro.h"
#include "platform/ui/ValueArray.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QModelIndex;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class RejillaDetalle;
class cRejillaEditable;
class frmBusquedaD;

namespace ui {
class FormattedLineEdit;
class ListGrid;
} // namespace ui

// Declarations that complete a registration request: the list of stored declarations and the
// tabs of one. Each data tab keeps its building, loading, checks and saving in a file of its own
// (frmDeclaracionEmpresa, frmDeclaracionEnergia, frmDeclaracionRejillas, frmDeclaracionVertidos);
// this file holds the frame: list, commands, the save sequence and printing.
class frmDeclaracion : public cFormularioRegistro,
                       public LlamadorDelegacion,
                       public PropietarioBusquedaEntradas,
                       public LlamadorDetalle {
    Q_OBJECT
public:
    explicit frmDeclaracion(QWidget* parent = nullptr);
    ~frmDeclaracion() override;

    // The main window's command: the form, modally.
    static void Abrir(QWidget* parent = nullptr);

    ui::ListGrid* ListaEntradas() override;
    cRejillaEditable* RejillaDetalle(const QString& nombre) override;
    void refrescaTotales() override;

    // Loads declaration n in full.
    void ActualizaCampos(double n);
    bool ValidarDeclaracion();
    // False when a step failed; nothing was then changed.
    bool GuardarDeclaracion();

    int filasLista() const { return filas_; }
    // The request a new declaration or a copy is being prepared for; 0 otherwise.
    double solicitudActual() const { return solicitud_; }

protected:
    void Comando(const QString& clave) override;
    bool AlVolverALista() override;
    bool ValidarYGuardar() override;
    Valor ClaveEntrada() const override { return Valor(ci_expediente); }

private:
    // --- Frame (frmDeclaracion.cpp) ---
    void Form_Load();
    void CargarListaDeclaraciones();
    void CargarDominios();
    void MostrarEntrada(bool visible);
    void FilaListaCambiada(const QModelIndex& previa) override;
    void ReiniciarTitulo();
    void ID_InsertarNuevo();
    void ID_Guardar();
    void ID_Buscar();
    void ID_Imprimir();
    void ImprimirDeclaracion();
    void ID_Borrar();
    void id_copia();
    void SSCommand3_Click();
    // Offers the requests without a declaration and prepares the screen for the chosen one;
    // false when none was chosen (the screen is then as it was).
    bool PrepararParaSolicitud();
    // Every field and grid empty, the options at their defaults.
    void LimpiarCampos();
    void cargarDatosDeclaracion(double n, bool completo);
    // The request's industry row into the identity fields of both entry tabs.
    void CargarDatosSolicitudDeclaracion(double solicitud);
    int SectorDeExpediente(double expediente) const;
    void GuardarSolicitudYRegistro(double expediente, bool nueva);

    // --- Holder and industry tabs (frmDeclaracionEmpresa.cpp) ---
    QWidget* CrearPestanaTitular();
    QWidget* CrearPestanaIndustria();
    // Province, municipality and postal code on row `fila` of `g`, phone and fax on the next;
    // choosing a province fills its municipalities. `de` follows the province, municipality and
    // postal code captions; `nombres` are the five controls' names in that order.
    void FilasProvincia(QWidget* marco, QGridLayout* g, int fila, const QString& de, const QStringList& nombres,
                        QComboBox*& provincia, QComboBox*& municipio, ui::FormattedLineEdit*& postal,
                        QLineEdit*& telefono, QLineEdit*& fax);
    void LimpiarEmpresa();
    void CargarTitular(double n, bool completo);
    void CargarIndustria(double n, bool completo);
    bool ValidarTitular();
    bool ValidarIndustria();
    void GuardarIndustria(double& expediente, bool nueva);
    void GuardarTitular(double expediente);
    void ComprobarHoras();
    void ComprobarDias();

    // --- Power, consumption and water tab (frmDeclaracionEnergia.cpp) ---
    QWidget* CrearPestanaEnergia();
    void LimpiarEnergia();
    void CargarEnergia(double n);
    void GuardarEnergia(double expediente);
    void ActualizarAgua();

    // --- The seven grids (frmDeclaracionRejillas.cpp) ---
    QWidget* CrearPestanaActividades();
    QWidget* CrearPestanaMaterias();
    QWidget* CrearPestanaInstalaciones();
    QWidget* CrearPestanaProductos();
    QWidget* CrearRejillaBalsas(QWidget* padre);
    void LimpiarRejillas();
    void CargarRejillas(double n, bool envasador);
    void GuardarRejillas(double expediente);
    void AbrirDetalle(int tipo, int fila);
    void AbrirInstalacion(int fila);
    void AbrirBalsa(int fila);
    void QuitarFila(const QString& rejilla);
    void MostrarProductos(bool envasador);

    // --- Waste water, observations and location tab (frmDeclaracionVertidos.cpp) ---
    QWidget* CrearPestanaVertidos();
    void LimpiarVertidos();
    void CargarVertidos(double n, double registro);
    bool ValidarLocalizacion();
    bool ValidarVertidos();
    bool ValidarRegistroSanitario();
    void GuardarVertidos(double expediente);
    QString RegistroSanitario() const;
    void PintarRegistroSanitario();
    void chkVertidos_Click(bool si);
    void chkBalsas_Click(bool si);
    void cboHuso_Click();
    void CargaCboSistReferencia(const QString& huso);
    void ActualizarCoordenadas();
    QString CodigoHuso() const;
    QString CodigoSistema() const;

    // --- State ---
    QTabWidget* vsIndexTab1 = nullptr;
    ui::ListGrid* GridEX1 = nullptr;
    QProgressBar* progreso1 = nullptr;
    ui::ValueArray lista_;
    int filas_ = 0;
    int columnas_ = 0;
    double solicitud_ = 0;
    double ciRegistro_ = 0;
    cListasRegistro domicilio_;
    TablaCodigos husos_, sistemas_, objetos_, dimensiones_, riesgos_;
    frmBusquedaD* busqueda_ = nullptr;

    // Holder tab.
    QLineEdit *fpText12 = nullptr, *fpText13 = nullptr, *fpText16 = nullptr, *fpText19 = nullptr, *fpText20 = nullptr,
              *fpText25 = nullptr;
    QComboBox *cboTipoViaTit = nullptr, *Combo5 = nullptr, *Combo1 = nullptr;
    std::array<QLineEdit*, 9> TX_DOMICILIO_TIT{};
    ui::FormattedLineEdit *fpText15 = nullptr, *fpText22 = nullptr, *txtCapitalSocial = nullptr, *fpText24 = nullptr;
    std::array<QRadioButton*, 5> naturaleza_{};
    // Industry tab.
    QLineEdit *fpText1 = nullptr, *fpText2 = nullptr, *fpText59 = nullptr, *fpText5 = nullptr, *fpText6 = nullptr;
    QComboBox *cboTipoVia = nullptr, *Combo2 = nullptr, *Combo3 = nullptr;
    std::array<QLineEdit*, 9> TX_DOMICILIO{};
    ui::FormattedLineEdit *fpText4 = nullptr, *fpText10 = nullptr, *fpText21 = nullptr, *fpText7 = nullptr,
                          *fpText8 = nullptr, *fpText28 = nullptr, *fpText29 = nullptr, *fpText9 = nullptr,
                          *fpText26 = nullptr, *fpText27 = nullptr, *fpText58 = nullptr, *txtJornalesEventuales = nullptr,
                          *NU_VOLUMEN_FACTURACION = nullptr;
    QRadioButton *SSOption6 = nullptr, *SSOption7 = nullptr, *SSOption18 = nullptr;
    QCheckBox *chkFacturacionMayor120 = nullptr, *chkFacturacionMenor120 = nullptr;
    // Power, consumption and water tab.
    std::array<ui::FormattedLineEdit*, 6> potencia_{};
    std::array<ui::FormattedLineEdit*, 9> consumo_{};
    QRadioButton *SSOption8 = nullptr, *SSOption9 = nullptr, *SSOption10 = nullptr, *SSOption11 = nullptr,
                 *SSOption12 = nullptr, *SSOption13 = nullptr, *SSOption14 = nullptr, *SSOption15 = nullptr;
    std::array<QCheckBox*, 4> procedencia_{};
    ui::FormattedLineEdit *fpText53 = nullptr, *fpText56 = nullptr, *fpText45 = nullptr, *fpText46 = nullptr,
                          *fpText47 = nullptr;
    // Grids.
    cRejillaEditable *VSFlexGrid1 = nullptr, *VSFlexGrid3 = nullptr, *VSFlexGrid4 = nullptr, *VSFlexGrid5 = nullptr,
                     *VSFlexGrid6 = nullptr, *grdBalsas = nullptr, *grdProdEnv = nullptr;
    QList<::RejillaDetalle*> vistas_;
    QLineEdit *fpText18 = nullptr, *fpText54 = nullptr;
    QGroupBox* SSFrame22 = nullptr;
    // Waste water tab.
    QCheckBox *chkVertidosSi = nullptr, *chkVertidosNo = nullptr, *chkBalsasSi = nullptr, *chkBalsasNo = nullptr;
    QRadioButton *SSOption16 = nullptr, *SSOption17 = nullptr;
    std::array<QCheckBox*, 6> destinos_{};
    QWidget* balsas_ = nullptr;
    QLineEdit *fpText60 = nullptr, *fpText50 = nullptr, *fpNumRegSanitarioProv = nullptr, *fpText51 = nullptr,
              *fpText52 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QComboBox *cboHuso = nullptr, *cboSistReferencia = nullptr;
    // Stored values the fields cannot show exactly, written back while the user leaves them be:
    // the hours and days as read, and a health-register number not shaped "a.b/cc".
    Valor horasGuardadas_, diasGuardados_;
    QString sanitarioGuardado_;
    // The register and number last told about, so reloading the same entry after a save is quiet.
    QString sanitarioAvisado_;
};
