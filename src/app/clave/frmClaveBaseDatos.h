#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

// "Contraseña de la base de datos": sets or changes the password of the open database. The
// current password is asked for only when the file already has one of its own.
class frmClaveBaseDatos : public QDialog {
    Q_OBJECT
public:
    explicit frmClaveBaseDatos(QWidget* parent = nullptr);

    static void Abrir(QWidget* parent = nullptr);

private:
    void btnAceptar_Click();

    QLineEdit* txtClaveActual_;
    QLineEdit* txtClaveNueva_;
    QLineEdit* txtClaveRepetida_;
};

// The two backup commands of the "Herramientas" menu.
void HacerCopiaSeguridadMenu();
void RestaurarCopiaMenu();
