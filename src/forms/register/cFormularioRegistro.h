#pragma once

#include "platform/db/ErrorPrograma.h"
#include "platform/db/Recordset.h"
#include "platform/db/Valor.h"
#include "platform/ui/ValueTableModel.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class LlamadorDelegacion;
class QAction;
class QLineEdit;
class QModelIndex;
class QMenuBar;
class QTabWidget;
class QToolBar;
class QVBoxLayout;
class QWidget;

namespace ui {
class ListGrid;
class ValueArray;
}

// The frame every register entry form shares: a list tab and data tabs, toolbar and menu tools
// by key, the dirty state (the enabled state of ID_Guardar), the one save question, the field
// colours and saving inside one transaction.
//
// How a form uses it:
// - Build the tools with CrearHerramientas and answer them in Comando(clave).
// - VigilarCambios(raiz) once the controls exist: every edit then marks the form dirty, except
//   while Cargando() is set (loading an entry never marks it).
// - VigilarPestanas(tabs) with the list on tab 0. Every change of tab, by the user or by code
//   (signals blocked on the tab widget or not), is seen: moving to a data tab calls AlSalirDeLista,
//   moving back to the list calls AlVolverALista, which starts with OfrecerGuardarCambios and may
//   refuse the switch.
// - VigilarLista(grid, keyColumn) and ClaveEntrada(): whenever the grid is refilled, the row of
//   the entry on screen becomes current again (without being loaded again), so after a save the
//   list, iRow and the tools all point at the entry just saved. A new, unsaved entry (key 0 or
//   empty) leaves the grid on its first row.
// - Every way out of unsaved work goes through OfrecerGuardarCambios ("¿Desea guardar los
//   cambios?"; Yes runs ValidarYGuardar, No discards, Cancelar (also Escape and the question's
//   close box) leaves the user where they were): the form calls it before a new entry, a copy or
//   a row change; the frame calls it on the close box, ID_Salir (close()), Escape (reject()) and
//   when the main window unloads the form. A refused or failed save keeps the form open and dirty.
// - The entry on screen has an identity, ClaveEntrada(): its stored key, or Empty/0 while new or
//   when none is shown. ActualizarHerramientas derives the tools that act on it (ID_Borrar,
//   id_copia, ID_Imprimir) and ID_Buscar from that identity and the dirty state; it runs after
//   every change of the dirty state and after every handler the frame guards, so no way of
//   reaching a screen leaves a tool on that cannot act on what is shown.
// - Validation refuses a field with RechazarCampo(campo, mensaje): the message is shown, the
//   field's tab comes up, the field is made editable and gets the cursor. ComprobarCamposFormateados
//   refuses the first formatted field whose text cannot be stored as its column's kind.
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

    // The key of the entry on screen (see ClaveEntrada); true when it is a stored one.
    Valor ClaveEnPantalla() const { return ClaveEntrada(); }
    bool EntradaGuardada() const;
    // Deleting, copying and printing only for a stored entry (printing only while it is as
    // stored, since the printed form reads the database); searching as PuedeBuscar says.
    void ActualizarHerramientas();

    static const QColor kColorObligatorio; // (255,192,192)
    static const QColor kColorDeshabilitado; // (255,255,192)
    static void PintarFondo(QWidget* control, const QColor& color);
    static void PintarNormal(QWidget* control);

    // The one save question. True when the caller may go on (nothing pending, "No", or a save
    // that passed validation and committed); false leaves the form as it is.
    bool OfrecerGuardarCambios();

    // Escape and ID_Salir-like rejections ask first, as the close box does.
    void reject() override;

protected:
    struct DefinicionHerramienta {
        QString clave;
        QString texto;
        QString menu;  // empty: toolbar only
        QString ayuda; // tooltip
    };
    // Builds the menu bar and toolbar (SSActiveToolBars1) at the top of `principal`; each tool's
    // trigger goes to Comando(clave), guarded so no error leaves the slot.
    void CrearHerramientas(QVBoxLayout* principal, const QList<DefinicionHerramienta>& herramientas);
    // The tools of an entry form in their order (new, save, search, print, exit, delete); a
    // non-empty `ayudaCopia` adds the copy tool with that tip.
    static QList<DefinicionHerramienta> HerramientasEntrada(const QString& ayudaCopia = {});

    // The keys of the list columns every entry form starts with.
    struct ColumnasEntrada {
        QString numero; // "Nº Entrada", also the key column of the list
        QString cif;    // "C.I.F. Industria"
        QString nombre; // "Nombre Industria"
        int anchoNombre = 320;
    };
    // Sets the list grid's columns (the three shared ones, then `mas`), follows it by the entry
    // number (VigilarLista) and sends the rows the user makes current to FilaListaCambiada.
    void PrepararListaEntradas(ui::ListGrid* lista, const ColumnasEntrada& columnas,
                               const QList<ui::GridColumn>& mas = {});
    // A row of the list became current; `previa` is the row that was.
    virtual void FilaListaCambiada(const QModelIndex& /*previa*/) {}
    // One more tool after those CrearHerramientas built, on the button bar and in its menu (made
    // when new), with the theme's icon and usual key; its trigger goes to Comando(clave) as well.
    QAction* AgregarHerramienta(const DefinicionHerramienta& d);
    virtual void Comando(const QString& clave) = 0;

    // The tab strip whose first tab is the list; switching to it offers to save pending changes.
    void VigilarPestanas(QTabWidget* pestanas);
    // Called when the list tab becomes current from a data tab. False puts the previous tab back.
    virtual bool AlVolverALista() = 0;
    // Called when any data tab becomes current.
    virtual void AlSalirDeLista() {}
    // Asked before a data tab becomes current; false (after telling the user why) keeps the tab
    // that was current.
    virtual bool PuedeEntrarEnPestana(int /*indice*/) { return true; }
    // The tab the frame knows as current (the list is 0).
    int PestanaActual() const { return pestanaActual_; }

    // The list grid of the first tab and the key column of its rows (see the header comment).
    void VigilarLista(ui::ListGrid* lista, const QString& columnaClave);
    // The key of the entry on screen; Empty or 0 for one not saved yet or when none is shown.
    virtual Valor ClaveEntrada() const { return {}; }
    // Whether the search tool is on: while a stored entry is shown and the list has rows to search
    // in (a search replaces the entry on screen, so a new one is settled first).
    virtual bool PuedeBuscar() const;
    // Names the list grid and its key column without following refills (see VigilarLista).
    void NombrarLista(ui::ListGrid* lista, const QString& columnaClave);
    // How the user recognises an entry: the key column's caption and value, then what the list
    // row shows in its next two columns ("Nº Entrada 3 (B12345678, Bodegas Ribera)").
    QString DescribirEntrada(const Valor& clave) const;
    // "¿Está seguro que quiere eliminar la entrada?" naming the entry on screen; true on Yes.
    bool ConfirmarBorrado();
    // An entry that could not be read: says which and why. The caller clears the screen.
    void AvisarEntradaIlegible(const Valor& clave, const QString& motivo);
    // Makes the row of the entry on screen current without loading it again; false when the
    // entry is not listed. Runs by itself after every refill of the grid.
    bool SeguirEntradaEnLista();
    // Makes the row whose key column holds `clave` current, without loading it; false when
    // no row holds it.
    bool SeleccionarEnLista(const Valor& clave);
    // The grid's current row from 1 in display order; 0 when none.
    int FilaMostradaLista() const;
    // Refills the list grid from `rs` without loading any entry; `filas` gets its row count.
    void RellenarLista(db::Recordset& rs, int& filas, int& columnas, ui::ValueArray& valores);
    // The user moved to another row of the list: with unsaved changes the save question comes
    // first. False when the entry on screen stays (the previous row is current again); true when
    // the row asked for is current and may be loaded.
    bool AceptarCambioDeFila(const QModelIndex& previa);
    // Runs a printing routine; an error shows "Error: " and its description.
    void ProtegerImpresion(const std::function<void()>& cuerpo);
    // The print tool of an entry form. With no entry listed: "Debe seleccionar alguna solicitud
    // para imprimir". Otherwise the office, place and date dialog for `llamador`, then `imprimir`
    // only when it was answered; `firma.bImprimir` is cleared before and after, so a cancelled
    // dialog never prints with an earlier answer. Errors go through ProtegerImpresion.
    void ImprimirConFirma(bool hayEntradas, LlamadorDelegacion& firma, const QString& llamador,
                          const std::function<void()>& imprimir);

    // Validation and saving of pending changes, used by the save question.
    virtual bool ValidarYGuardar() = 0;

    // Refuses a field: shows the message, brings up its tab, makes it editable and puts the
    // cursor in it. Always false, so a check can `return RechazarCampo(...)`.
    bool RechazarCampo(QWidget* campo, const QString& mensaje);
    // Every enabled formatted field under the form must hold a value its column can store, and
    // every text box only characters an entry and its submission file can keep; the first that
    // does not is refused naming it. True when all can be stored.
    bool ComprobarCamposFormateados();
    // The text-box half of that check (CaracterNoAdmitido).
    bool ComprobarTextos();
    // A stored value a field cannot show exactly is shown as stored: while the field keeps that
    // text, the check passes it and SinTocar tells the save to write the stored value back.
    static void MostrarGuardado(QLineEdit* campo, const QString& guardado);
    static bool SinTocar(const QLineEdit* campo);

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
    // The box a failed save shows: description first, or, on the forms that set
    // setErrorGuardarNumeroPrimero, the number first and the description last.
    QString TextoErrorGuardar(const ErrorPrograma& e) const;
    void setErrorGuardarNumeroPrimero(bool primero) { errorNumeroPrimero_ = primero; }

    // Runs a handler; any error is recorded and shown instead of leaving the slot, wrapped in the
    // handler's text when Envoltura gives one.
    void Proteger(const QString& rutina, const std::function<void()>& cuerpo);
    // The text a handler's failure is wrapped in ("... Procedimento: "), and the routine name it
    // is reported under; none by default.
    struct EnvolturaError {
        QString texto;
        QString rutina;
    };
    virtual EnvolturaError Envoltura(const QString& /*rutina*/) const { return {}; }

    // Left-pads the field with zeros when the user leaves it, as `completar` decides.
    void CompletarAlSalir(QLineEdit* campo, std::function<QString(const QString&)> completar);

    void closeEvent(QCloseEvent* evento) override;

    QToolBar* barra_ = nullptr;
    QMenuBar* menu_ = nullptr;

private:
    void PestanaCambiada(int indice);
    // The save question on the way out; false keeps the form open.
    bool PuedeCerrar();

    QPointer<QTabWidget> pestanas_;
    int pestanaActual_ = 0;
    bool cambiandoPestana_ = false;
    bool cargando_ = false;
    bool errorNumeroPrimero_ = false;
    // Set while a close already confirmed runs through QDialog's own close and reject.
    bool cierreConfirmado_ = false;
    QPointer<ui::ListGrid> lista_;
    QString columnaClave_;
};
