#pragma once

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;

// Asks for the password of a database file that does not open with the known ones.
class frmPedirClave : public QDialog {
    Q_OBJECT
public:
    // `intento` counts from 1; from the second on the dialog says the last one was wrong.
    frmPedirClave(const QString& rutaBD, int intento, int intentos, QWidget* parent = nullptr);

    // What the user typed, or nothing when the dialog was cancelled.
    static std::optional<QString> Pedir(const QString& rutaBD, int intento, int intentos, QWidget* parent = nullptr);

private:
    QLineEdit* txtClave_;
};
