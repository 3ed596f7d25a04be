#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class PropietarioBusquedaEntradas;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

// The search part every wine-sector search dialog shares: "Buscar: " with the searched texts of
// this dialog's life, one option per criterion (a column of the form's list, counted from 1,
// hidden ones included), the direction, and the button. It moves the list form's current row to
// the next or previous row whose column begins with the text, without wrapping around, and sets
// the form's iRow. The filtering dialogs add their own part below.
class cBusquedaVino : public QDialog {
    Q_OBJECT
public:
    struct Criterio {
        QString texto;
        int columna; // from 1
    };

    ~cBusquedaVino() override;

    // The search button.
    void sscBuscar_Click();

protected:
    cBusquedaVino(PropietarioBusquedaEntradas& lista, const QString& nombre, const QString& titulo,
                  const QList<Criterio>& criterios, const QString& noEncontrado, const QString& textoBoton,
                  bool enMarco, QWidget* parent);

    PropietarioBusquedaEntradas& Lista() const { return lista_; }
    // Runs a button's handler; an error is recorded and shown instead of leaving the slot.
    void Proteger(const QString& rutina, const std::function<void()>& cuerpo);
    // Where a filtering dialog puts its part.
    QVBoxLayout* Capa() const { return capa_; }

private:
    // The found row from 1 in display order, or 0; shows the end-of-list and not-found messages.
    int Buscar(const QString& texto);

    PropietarioBusquedaEntradas& lista_;
    QList<Criterio> criterios_;
    QList<QRadioButton*> opciones_;
    QString noEncontrado_;
    QVBoxLayout* capa_;
    QComboBox* cmbBusqueda;
    QRadioButton* ssoArriba;
    QRadioButton* ssoAbajo;
    QPushButton* sscBuscar;
};

// Owners (frmPropietario).
class frmBusquedaProp : public cBusquedaVino {
    Q_OBJECT
public:
    explicit frmBusquedaProp(PropietarioBusquedaEntradas& lista, QWidget* parent = nullptr);
};

// Wineries (frmBodega).
class frmBusquedaBodegas : public cBusquedaVino {
    Q_OBJECT
public:
    explicit frmBusquedaBodegas(PropietarioBusquedaEntradas& lista, QWidget* parent = nullptr);
};
