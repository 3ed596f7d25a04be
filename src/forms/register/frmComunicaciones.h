#pragma once

#include "app/LlamadorDelegacion.h"
#include "forms/lookup/PropietarioBusquedaEntradas.h"
#include "forms/register/LlamadorDetalle.h"
#include "forms/register/cFormularioRegistro.h"
#include "forms/register/cListasRegistro.h"
#include "platform/ui/ValueArray.h"

#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QVBoxLayout;
class QWidget;
class RejillaDetalle;
class cRejillaEditable;
class frmBusquedaC;

namespace ui {
class FormattedLineEdit;
class ListGrid;
} // namespace ui

// Communications of changes to the register: the list of stored communications and the tabs of
// one. This file holds the list, the commands and the save; each data tab keeps its building,
// loading, checks and saving in a file of its own (frmComunicaciones<Tab>.cpp).
class frmComunicaciones : public cFormularioRegistro,
                          public LlamadorDelegacion,
                          public PropietarioBusquedaEntradas,
                          public LlamadorDetalle {
    Q_OBJECT
public:
    explicit frmComunicaciones(QWidget* parent = nullptr);
    ~frmComunicaciones() override;

    // The main window's command: the form, modally.
    static void Abrir(QWidget* parent = nullptr);

    ui::ListGrid* ListaEntradas() override;
    cRejillaEditable* RejillaDetalle(const QString& nombre) override;

    // Shows communication n; a copy is loaded as a new, unsaved communication.
    // False when the communication could not be read: the form then shows none.
    bool ActualizaCampos(double n, bool copia = false);
    void NuevaComunicacion();
    bool ValidarComunicacion();
    // False when a step failed; the stored communication is then as it was.
    bool GuardarComunicacion();
    int filasLista() const { return filas_; }

    QTabWidget* pestanas() const { return vsIndexTab1; }

protected:
    void Comando(const QString& clave) override;
    bool AlVolverALista() override;
    bool ValidarYGuardar() override;
    Valor ClaveEntrada() const override { return Valor(Id_Comunicacion); }

private:
    void Form_Load();
    void CargarLista();
    void LlenarCombos();
    void MostrarEntrada(bool visible);
    void FilaListaCambiada(const QModelIndex& previa) override;
    double ComunicacionDeLista() const;

    void ID_InsertarNuevo();
    void ID_Guardar();
    void ID_Buscar();
    void ID_Imprimir();
    void ID_Borrar();
    void id_copia();
    // The communication on screen in the preview, with the office, place and date chosen.
    void ImprimirComunicacion();

    // "&Datos de la Industria" (frmComunicacionesIndustria.cpp).
    void ConstruirIndustria(QWidget* pagina);
    void CargarIndustria();
    void LimpiarIndustria();
    bool ValidarIndustria();
    bool ValidarEstablecimientos();
    void GuardarIndustria();
    void LG_INICIO_Click();
    void LG_CESE_Click();

    // "Datos del representante legal/Notificación" (frmComunicacionesRepresentante.cpp).
    void ConstruirRepresentante(QWidget* pagina);
    void CargarRepresentante();
    void LimpiarRepresentante();
    bool ValidarRepresentante();
    bool ValidarNotificacion();
    void GuardarRepresentante();

    // "Declaración de actividad" (frmComunicacionesActividad.cpp).
    void ConstruirActividad(QWidget* pagina);
    void CargarActividad();
    void LimpiarActividad();
    bool ValidarActividad();
    void GuardarActividad();
    void MostrarDivision();

    // "Consumo/Producción anual" (frmComunicacionesConsumo.cpp).
    void ConstruirConsumo(QWidget* pagina);
    void CargarConsumo(double n);
    void LimpiarConsumo();
    void GuardarConsumo(double n);
    void AnadirFila(bool materias);
    void EditarFila(bool materias, int fila);
    void EliminarFila(bool materias);

    // "Declarativas" (frmComunicacionesDeclarativas.cpp).
    void ConstruirDeclarativas(QWidget* pagina);
    void CrearDeclarativas();
    void CargarDeclarativas(double n);
    void GuardarDeclarativas(double n);

    // Address block shared by the industry and notification frames: street type, street and
    // the other eight fields, named after their columns with `sufijo`.
    QWidget* CrearDomicilio(QWidget* padre, const QString& sufijo, QComboBox*& tipoVia);
    // The captions and names of one contact block: province, municipality, postal code, phone,
    // fax and e-mail.
    struct BloqueContacto {
        QString sufijo; // after CD_PROVINCIA, CD_MUNICIPIO, NU_POSTAL, TX_TELEFONO and TX_FAX
        QString provincia, municipio, postal, telefono, fax;
        QString correo; // the e-mail field's name
        bool sinMunicipio; // LlenarMunicipios leaves the municipality unchosen
    };
    // Builds that block on `g` from row `fila` (province and municipality, then postal code and
    // phone, then fax and e-mail); choosing a province lists its municipalities.
    void CrearContacto(QWidget* marco, QGridLayout* g, int fila, const BloqueContacto& b, QComboBox*& provincia,
                       QComboBox*& municipio, ui::FormattedLineEdit*& postal);
    void CargarDomicilio(const QString& sufijo, QComboBox* tipoVia);
    void GuardarDomicilio(const QString& sufijo, QComboBox* tipoVia);
    // The combo's province code (0 when none) and the municipality chosen in that province.
    static int CodigoCombo(const QComboBox* combo);
    QLineEdit* Campo(const QString& nombre) const;
    static QLineEdit* NuevoCampo(QWidget* padre, const QString& nombre, int longitud);

    QString Tabla() const;

    QTabWidget* vsIndexTab1 = nullptr;
    ui::ListGrid* GridEX1 = nullptr;
    ui::ValueArray lista_;
    int filas_ = 0;
    int columnas_ = 0;
    cListasRegistro listas_;
    // Kept for the form's lifetime so its search history survives between searches.
    frmBusquedaC* busqueda_ = nullptr;

    // Industry tab.
    QWidget* paginaIndustria_ = nullptr;
    QComboBox* CD_TIPO_INDUSTRIA = nullptr;
    QCheckBox* LG_INICIO = nullptr;
    QCheckBox* LG_CESE = nullptr;
    QRadioButton* optTemporal = nullptr;
    QRadioButton* optDefinitivo = nullptr;
    QGroupBox* SSFrameIndustria = nullptr;
    QComboBox* cboTipoVia = nullptr;
    QComboBox* CD_PROVINCIA = nullptr;
    QComboBox* CD_MUNICIPIO = nullptr;
    ui::FormattedLineEdit* NU_POSTAL = nullptr;
    ui::FormattedLineEdit* NU_ESTABLECIMIENTO = nullptr;

    // Representative and notification tab.
    QGroupBox* SSFrameRepresentante = nullptr;
    QGroupBox* SSFrameNotificacion = nullptr;
    QComboBox* cboTipoViaNot = nullptr;
    QComboBox* CD_PROVINCIA_NOT = nullptr;
    QComboBox* CD_MUNICIPIO_NOT = nullptr;
    ui::FormattedLineEdit* NU_POSTAL_NOT = nullptr;

    // Activity tab.
    QGroupBox* SSFrameActividad = nullptr;
    QDateEdit* FH_COMUNICACION = nullptr;
    QComboBox* CD_ACTIVIDAD = nullptr;
    QPushButton* btnBuscarActividad = nullptr;
    QLineEdit* txtDivision = nullptr;
    QLineEdit* txtSubdivision = nullptr;
    ui::FormattedLineEdit* NU_JORNALES_EVENTUALES = nullptr;
    QCheckBox* chkFacturacionMenor = nullptr;
    QCheckBox* chkFacturacionMayor = nullptr;

    // Materials tab.
    QGroupBox* SSFrameConsumo = nullptr;
    cRejillaEditable* materias_ = nullptr;
    cRejillaEditable* productos_ = nullptr;
    ::RejillaDetalle* VSFlexGrid4 = nullptr;
    ::RejillaDetalle* VSFlexGrid5 = nullptr;

    // Statements tab.
    QGroupBox* SSDeclarativas = nullptr;
    QVBoxLayout* listaDeclarativas_ = nullptr;
    QList<QCheckBox*> chkDeclarativas_;
    // The day wages as read: written back while the field keeps the text they showed.
    Valor jornalesGuardados_;
};
