#pragma once

#include "app/clave/CopiasAutomaticas.h"

#include <QDialog>

class QListWidget;
class QPushButton;

// The window shown when the working database is damaged: restore a backup (the newest offered
// first), restore from another file, or start with an empty database. Whatever is chosen, the
// damaged file is kept beside it under a dated name, never overwritten.
class frmRecuperarBD : public QDialog {
    Q_OBJECT
public:
    frmRecuperarBD(const QString& rutaBD, const QString& motivo, QWidget* parent = nullptr);

    // Shows the window modally. True when the file was replaced and may be opened again; false
    // when the user left it as it was (the program then ends).
    static bool Recuperar(const QString& rutaBD, const QString& motivo, QWidget* parent = nullptr);

    // The backups offered, newest first: the automatic ones and the dated copies beside the file.
    static QList<CopiaEncontrada> CopiasOfrecidas(const QString& rutaBD);

private:
    void Restaurar(const QString& origen, const QString& texto);
    void btnRestaurar_Click();
    void btnOtroFichero_Click();
    void btnVacia_Click();

    QString rutaBD_;
    QListWidget* lstCopias_;
    QPushButton* btnRestaurar_;
};
