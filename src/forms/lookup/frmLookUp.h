#pragma once

#include "platform/db/Recordset.h"
#include "platform/ui/ValueArray.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <array>
#include <memory>
#include <optional>

class QCheckBox;
class QPushButton;

namespace Ui {
class frmLookUp;
}
namespace ui {
class ListGrid;
}

// "Búsqueda alfabética": a pick list for the search buttons beside the long combo boxes. The
// caller sets one or more of oControl1 … oControl7 and sTabla (and sWhere for a stored query
// with parameters) on the shared instance and calls Mostrar(); when it returns, the chosen row's
// values are already in the caller's controls.
//
// Closing with a "Mantener cargada la lista…" box ticked only hides the dialog: the next showing
// reuses its list, filter and grids whatever sTabla then says. Otherwise closing unloads it and
// the next Compartido() is a new instance.
class frmLookUp : public QDialog {
    Q_OBJECT
public:
    // The shared instance, created when none is loaded.
    static frmLookUp& Compartido();
    static bool Cargado();

    ~frmLookUp() override;

    // Controls of the caller that receive the chosen row: oControl1 column 1, oControl2 column 0,
    // oControl3 column 2 and so on up to oControl7 column 6. An unset (or destroyed) one is skipped.
    QPointer<QWidget> oControl1, oControl2, oControl3, oControl4, oControl5, oControl6, oControl7;
    // The list to show; also the window caption.
    QString sTabla;
    // Parameters of a stored query: one value, or two separated by "|".
    QString sWhere;

    // Loads the list unless it is already loaded, then shows the dialog modally.
    int Mostrar();
    // Loads the list named by sTabla the first time; later calls change nothing. Failures leave
    // whatever could be loaded, at worst an empty grid.
    void Cargar();

    // Writes the current row of the grid into the caller's controls and closes. A control that
    // refuses its value raises an error with source "SetDatos" and the dialog stays open.
    // Nothing happens without a current row or on the "«No hay filas»" row.
    void SetDatos(ui::ListGrid* rejilla);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

public slots:
    void done(int resultado) override;

private:
    frmLookUp();

    void ObtenerLista();
    void CargaGrid(ui::ListGrid* rejilla);
    void AplicarFiltro(const QStringList& patrones);
    void cmdBuscar_Click(int indice);
    void cmdBuscarAhora_Click();
    void Elegir(ui::ListGrid* rejilla);
    bool Mantener() const;
    void Descargar();

    std::unique_ptr<Ui::frmLookUp> ui_;
    std::array<QPushButton*, 11> cmdBuscar_{};
    std::array<QCheckBox*, 2> chkMantener_{};

    bool cargado_ = false;
    // Nothing for the lists that cannot be filtered.
    std::optional<db::Recordset> base_;
    db::Recordset vista_;
    ui::ValueArray filasVacias_;
    // Whether each grid shows only the "«No hay filas»" row.
    bool lookVacia_ = false;
    bool buscarVacia_ = false;

    static inline QPointer<frmLookUp> compartido_;
};
