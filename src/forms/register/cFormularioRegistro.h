#pragma once

#include "platform/db/ErrorPrograma.h"

#include <QColor>
#include <QDialog>
#include <QString>

#include <functional>
#include <initializer_list>

class QAction;
class QLineEdit;
class QMenuBar;
class QTabWidget;
class QToolBar;
class QVBoxLayout;
class QWidget;

// The frame every register entry form shares: a list tab and data tabs, toolbar and menu tools
// by key, the dirty state (the enabled state of ID_Guardar), the save question when leaving the
// list or closing, the field colours and saving inside one transaction.
class cFormularioRegistro : public QDialog {
    Q_OBJECT
public:
    explicit cFormularioRegistro(QWidget* parent = nullptr);
    ~cFormularioRegistro() override;

    // A toolbar or menu tool by key; nullptr when the form has none.
    QAction* Herramienta(const QString& clave) const;

    bool Modificado() const;
    void MarcarModificado();
    void LimpiarModificado();

    static const QColor kColorObligatorio; // (255,192,192)
    static const QColor kColorDeshabilitado; // (255,255,192)
    static void PintarFondo(QWidget* control, const QColor& color);
    static void PintarNormal(QWidget* control);

protected:
    struct DefinicionHerramienta {
        QString clave;
        QString texto;
        QString menu;  // empty: toolbar only
        QString ayuda; // tooltip
    };
    // Builds the menu bar and toolbar (SSActiveToolBars1) at the top of `principal`; each tool's
    // trigger goes to Comando(clave), guarded so no error leaves the slot.
    void CrearHerramientas(QVBoxLayout* principal, std::initializer_list<DefinicionHerramienta> herramientas);
    virtual void Comando(const QString& clave) = 0;

    // The tab strip whose first tab is the list; switching to it offers to save pending changes.
    void VigilarPestanas(QTabWidget* pestanas);
    // Called when the user moves to the list tab from a data tab. False keeps the previous tab.
    virtual bool AlVolverALista() = 0;
    // Called when the user moves to any data tab.
    virtual void AlSalirDeLista() {}

    // Saving pending changes when the window closes: validate and save, false when refused.
    virtual bool ValidarYGuardar() = 0;

    // Every edit of a line, combo, check, option, date or text box under `raiz` marks the form
    // dirty, except while `Cargando()` is true.
    void VigilarCambios(QWidget* raiz);
    // The same for one control built at run time.
    void VigilarCambiosControl(QWidget* control);
    bool Cargando() const { return cargando_; }
    void setCargando(bool cargando) { cargando_ = cargando; }

    // Runs `pasos` inside one transaction of the application database: a failing step rolls
    // every step back and shows the error box. True when committed.
    bool GuardarEnTransaccion(const std::function<void()>& pasos);
    // The box a failed save shows.
    static QString TextoErrorGuardar(const ErrorPrograma& e);

    // Runs a handler; any error is recorded and shown instead of leaving the slot.
    void Proteger(const QString& rutina, const std::function<void()>& cuerpo);

    // Left-pads the field with zeros when the user leaves it, as `completar` decides.
    void CompletarAlSalir(QLineEdit* campo, std::function<QString(const QString&)> completar);

    void closeEvent(QCloseEvent* evento) override;

    QToolBar* barra_ = nullptr;
    QMenuBar* menu_ = nullptr;

private:
    void PestanaCambiada(int indice);

    QTabWidget* pestanas_ = nullptr;
    int pestanaActual_ = 0;
    bool cambiandoPestana_ = false;
    bool cargando_ = false;
};
