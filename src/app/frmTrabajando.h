#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class frmTrabajando;
}

// Progress window of long tasks: shown without blocking; the task moves the bar between steps.
// "Cancelar" only closes the window; the task goes on to its end.
class frmTrabajando : public QDialog {
    Q_OBJECT
public:
    explicit frmTrabajando(QWidget* parent = nullptr);
    ~frmTrabajando() override;

    void Rango(int minimo, int maximo);
    void Valor(int valor);
    int valorActual() const;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void cmdCancelar_Click();
    std::unique_ptr<Ui::frmTrabajando> ui_;
};
