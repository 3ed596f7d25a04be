#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class frmUbicacionBD;
}

// Asks where the database file is when it is not in the expected folder. "&Aceptar" opens
// "Vorn.mdb" of the chosen file's folder; "&Cancelar" (or closing the window) means the main
// window is not shown.
class frmUbicacionBD : public QDialog {
    Q_OBJECT
public:
    explicit frmUbicacionBD(QWidget* parent = nullptr);
    ~frmUbicacionBD() override;

    void reject() override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void btnExaminar_Click();
    void btnAceptar_Click();
    void btnCancelar_Click();

    std::unique_ptr<Ui::frmUbicacionBD> ui_;
};
