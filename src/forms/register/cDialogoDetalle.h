#pragma once

#include "forms/register/LlamadorDetalle.h"
#include "forms/register/cRejillaEditable.h"
#include "platform/db/Recordset.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

class QAbstractButton;
class QValidator;
class cRejillaEditable;
namespace ui {
class FormattedLineEdit;
}

// What the detail dialogs share: a new entry fills the target grid's empty last row and adds a
// new empty row; an edited entry (editado) overwrites its row; another data row with the same
// key refuses the entry; either button closes and forgets the edited row.
class cDialogoDetalle : public QDialog {
    Q_OBJECT
public:
    cDialogoDetalle(LlamadorDetalle& llamador, QWidget* parent = nullptr);

    // Switches to editing data row iFila of the target grid. The header, the trailing empty row or
    // a row outside the grid is no entry: false, and the dialog stays on a new entry.
    bool editado(int iFila);
    bool Editando() const { return editando_; }
    int FilaEditada() const { return fila_; }

    // Shows the dialog modally.
    int Mostrar() { return exec(); }

public slots:
    void done(int resultado) override;

protected:
    // The grid the entry goes to, by the dialog's mode; nullptr when the caller has none.
    virtual cRejillaEditable* RejillaDestino() = 0;
    // "Aceptar": checks, writes and closes, or shows why not.
    virtual void Aceptar() = 0;

    // The target grid, or an error naming it when the caller has none.
    cRejillaEditable& Destino();
    // Whether another data row than the edited one has these keys; the message is shown then.
    bool Duplicado(const QList<int>& columnas, const QStringList& claves, const QString& mensaje);
    // Into the edited row, or into the empty last row followed by a new empty row.
    void Escribir(const QStringList& textos);

    void ConectarBotones(QAbstractButton* aceptar, QAbstractButton* salir);
    // Runs a handler; an error is recorded and shown instead of leaving the slot.
    void Proteger(const QString& rutina, const std::function<void()>& cuerpo);

    // The master row whose `columna` is the text: `columnas` of it, the text quoted as a literal.
    static db::Recordset PorDescripcion(const QString& columnas, const QString& tabla, const QString& columna,
                                        const QString& texto);
    // A unit as shown: "DESCONOCIDA" and "DESCONOCIDO" stand for none.
    static QString UnidadVisible(const Valor& unidad);
    // Quantities: digits and up to two decimals after "," or ".".
    static QValidator* ValidadorCantidad(QObject* padre, int decimales = 2);
    // A quantity box read the Spanish way ("1.250,5"), named `titulo` in its messages.
    static void CampoCantidad(ui::FormattedLineEdit* campo, const QString& titulo);
    // The box's number with "." before the decimals, empty when the box is; false, after telling
    // the user, when what it holds is no number.
    static bool LeerCantidad(const ui::FormattedLineEdit* campo, QString& conPunto);
    // A grid cell's amount as a quantity box shows it ("1.250.000,00" gives "1250000").
    static QString CantidadDeCelda(const QString& celda, FormatoCelda formato = FormatoCelda::Importe);
    static double Redondear2(double d);

    LlamadorDetalle& llamador_;

private:
    bool editando_ = false;
    int fila_ = 0;
};
