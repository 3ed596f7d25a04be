#pragma once

#include "forms/lookup/PropietarioBusquedaEntradas.h"
#include "forms/register/cFormularioRegistro.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ValueArray.h"
#include "platform/ui/ValueTableModel.h"

#include <QList>
#include <QString>

#include <functional>

class QTabWidget;
class QWidget;

namespace ui {
class ListGrid;
}

// The list-and-detail frame of the wine-sector forms, on the register forms' frame: tab 0 holds
// the unbound list GridEX1, tab 1 the detail of one entry. The frame runs the shared commands
// (new entry, save, search, exit), the tab switches, the row changes, the save question and
// closing; a form supplies its list, how to show, clear and save one entry, and how to delete.
//
// New or stored is the form's state (Nuevo()): the new-entry command sets it, displaying an entry
// clears it. The entry on screen is known by its key (ClaveEntrada()), set only by a display that
// succeeded or a save; an entry that cannot be read leaves the form showing none. The list keeps
// its current row by key across reloads, and a save leaves it on the saved entry. A save that
// fails keeps the entry on screen, dirty, and cancels whatever asked for it (new entry, tab
// switch, row change, close, Escape).
class cFormularioVino : public cFormularioRegistro, public PropietarioBusquedaEntradas {
    Q_OBJECT
public:
    ~cFormularioVino() override;

    ui::ListGrid* ListaEntradas() override { return GridEX1_; }
    int filasLista() const { return filas_; }
    bool Nuevo() const { return nuevo_; }

protected:
    cFormularioVino(const QString& nombre, QWidget* parent);

    // Builds toolbar, tabs and grid; `detalle` becomes tab 1. `columnaClave` is the key of the
    // grid column that identifies an entry.
    void ConstruirMarco(const QString& titulo0, const QString& titulo1, const QList<ui::GridColumn>& columnas,
                        const QString& columnaClave, QWidget* detalle);
    // The shared load steps; call at the end of the form's constructor.
    void CargarFormulario();

    // What each form supplies.
    virtual db::Recordset LeerLista() = 0;
    virtual void CargarCombos() = 0;
    // Displays the stored entry of the key and leaves the form in the stored state.
    virtual void ActualizaCampos(const Valor& clave) = 0;
    // Empties the detail for a new entry. A stored entry that ActualizaCampos cannot find raises
    // an error (EntradaInexistente), so the frame clears the screen instead of keeping it.
    virtual void LimpiarDetalle() = 0;
    // Checks and writes the entry; false (with the message shown) keeps it on screen. On success
    // sets the saved entry's key with setClaveGuardada.
    virtual bool GuardarDatos() = 0;
    virtual void MostrarDetalle(bool visible) = 0;
    virtual void ID_Borrar() = 0;
    virtual void ID_Buscar() = 0;
    // The printing tool, on the forms that add one (AgregarHerramienta "ID_Imprimir").
    virtual void ID_Imprimir() {}

    // Reloads the list and puts it back on the row of `clave` (the current row's key when
    // absent); when that entry is gone, on the row at the same place.
    void CargarLista();
    void CargarLista(const Valor& clave);
    // The key of the current row; Empty when the list is empty.
    Valor ClaveActual() const;
    // The list's `columna` in the row of the entry on screen; Empty when it is not listed.
    Valor ValorDeEntrada(const QString& columna) const;
    // Displays the current row's entry and sets iRow. When it cannot be read the detail is
    // cleared and hidden, the form shows no entry and the message names it; false then.
    bool MostrarActual();
    // The same for the stored entry of `clave`, listed or not; ActualizaCampos still sees
    // whether a new entry was on screen (Nuevo()).
    bool MostrarClave(const Valor& clave);
    // No entry on screen: the detail hidden, nothing new or stored, nothing to save.
    void SinEntrada();
    // The error ActualizaCampos raises for a key whose row is gone.
    [[noreturn]] static void EntradaInexistente();
    Valor ClaveEntrada() const override { return nuevo_ ? Valor() : claveEntrada_; }
    bool PuedeBuscar() const override { return filas_ > 0 && EntradaGuardada(); }
    // The save step of the toolbar, the tab switch and closing.
    bool PasoGuardar();
    // After a deletion: reload, then display the current row or hide the empty detail.
    void TrasBorrar();
    void setClaveGuardada(const Valor& clave) { claveGuardada_ = clave; }
    void setNuevo(bool nuevo) { nuevo_ = nuevo; }
    // Yes/No question titled "Tesmora".
    static bool Preguntar(const QString& texto, bool informacion = false);
    // Raises the error again wrapped as the forms report it: texto + rutina, a line break and the
    // error's description; the error record is filled first.
    [[noreturn]] void Relanzar(const QString& texto, const QString& rutina, const ErrorPrograma& e) const;
    // Runs `cuerpo`, wrapping any error with Relanzar.
    template <typename F> void Envolver(const QString& texto, const QString& rutina, F&& cuerpo) {
        try {
            cuerpo();
        } catch (const ErrorPrograma& e) {
            Relanzar(texto, rutina, e);
        }
    }

    // The last step of a save: the table's own checks, then insert (a new entry) or update.
    // Returns the checks' faults, or the failed-store message (ErrorAlmacenar); empty when stored.
    template <typename Datos, typename Entidad>
    QString ValidarYAlmacenar(Datos& datos, Entidad& e, const QString& que, const QString& deQue) const {
        const QString faltas = datos.Validar(e);
        if (!faltas.isEmpty()) return faltas;
        if (Nuevo() ? datos.Insertar(e) : datos.Actualizar(e)) return {};
        return ErrorAlmacenar(que, deQue);
    }
    // "Se ha producido un error al insertar " + que for a new entry, else "Se ha producido un
    // error al modificar los datos " + deQue.
    QString ErrorAlmacenar(const QString& que, const QString& deQue) const;
    // Runs `grabar` in one transaction, committed only when it returns no message. The message is
    // shown once the transaction is over, so no other copy of the program waits on it; an error
    // is wrapped as Envolver does with `texto` and `rutina`. True when stored.
    bool GrabarEnTransaccion(const QString& texto, const QString& rutina, const std::function<QString()>& grabar);

    QTabWidget* Pestanas() const { return vsIndexTab1_; }

    EnvolturaError Envoltura(const QString& rutina) const override;
    void Comando(const QString& clave) override;
    bool AlVolverALista() override;
    void AlSalirDeLista() override;
    bool ValidarYGuardar() override;
    void closeEvent(QCloseEvent* evento) override;
    void reject() override;

private:
    void ID_InsertarNuevo();
    void ID_Guardar();
    void FilaCambiada(const QModelIndex& previa);
    // The current row from 1 in display order; 0 when none.
    int FilaMostrada() const;
    // Asks to save pending changes; false when the user wants them saved and the save failed.
    bool OfrecerGuardar();

    ui::ListGrid* GridEX1_ = nullptr;
    QTabWidget* vsIndexTab1_ = nullptr;
    ui::ValueArray lista_;
    int filas_ = 0;
    int columnas_ = 0;
    QString columnaClave_;
    Valor claveGuardada_;
    Valor claveEntrada_; // the stored entry on screen; Empty when none is
    bool nuevo_ = false;
    bool sinMostrar_ = false; // the new-entry command switches tabs without displaying a row
    bool cerrando_ = false;   // the close box already asked; Escape has not
};
