#pragma once

#include <QDialog>

#include <memory>

class QTimer;

namespace Ui {
class frmAcercaDe;
}

// The about box: the program's version, the date of its executable, the last master-data load,
// and a description that types itself out each time the window is shown.
class frmAcercaDe : public QDialog {
    Q_OBJECT
public:
    explicit frmAcercaDe(QWidget* parent = nullptr);
    ~frmAcercaDe() override;

    // Fills the labels. A missing load record is created; any other database error leaves the
    // labels set so far.
    void Cargar();
    // Cargar, then the window modally.
    int Mostrar();
    static void Abrir(QWidget* parent = nullptr);

    // The text the description types out.
    static QString Descripcion();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void Timer1_Timer();
    void CargarUltimaCarga();

    std::unique_ptr<Ui::frmAcercaDe> ui_;
    QTimer* Timer1 = nullptr;
    int escritos_ = 0;
};
