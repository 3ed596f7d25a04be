#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class frmMsgbox;
}

// The program's own message window: a small fixed dialog with the message in large bold
// type, a footer and one "&Aceptar" button.
class frmMsgbox : public QDialog {
    Q_OBJECT
public:
    explicit frmMsgbox(QWidget* parent = nullptr);
    ~frmMsgbox() override;

    void EstablecerMensaje(const QString& texto);
    // Shows the text modally; returns when the user closes the window.
    void Mostrar(const QString& texto);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void AjustarTamano();
    void Centrar();

    std::unique_ptr<Ui::frmMsgbox> ui_;
};
