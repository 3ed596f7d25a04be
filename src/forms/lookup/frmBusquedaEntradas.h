#pragma once

#include <QDialog>

#include <memory>

class PropietarioBusquedaEntradas;

namespace Ui {
class frmBusquedaEntradas;
}

// "Busqueda de Entradas": moves the owner's entry list to the next (or previous) entry whose
// number, CIF/NIF or name begins with the typed text, without wrapping around. The searched
// texts stay in the combo box's list while the dialog lives, so an owner keeps one instance.
// Each register form has its own name for it: frmBusquedaI, frmBusquedaC, frmBusquedaD and
// frmBusquedaA below.
class frmBusquedaEntradas : public QDialog {
    Q_OBJECT
public:
    ~frmBusquedaEntradas() override;

    // The "&Buscar" button.
    void sscBuscar_Click();

protected:
    void showEvent(QShowEvent* e) override;

    frmBusquedaEntradas(PropietarioBusquedaEntradas& propietario, const QString& nombre, QWidget* parent);

private:
    // The found row from 1, or 0 when none; shows the end-of-list messages.
    int Buscar(const QString& texto);

    std::unique_ptr<Ui::frmBusquedaEntradas> ui_;
    PropietarioBusquedaEntradas& propietario_;
};

// The registration request form's.
class frmBusquedaI : public frmBusquedaEntradas {
    Q_OBJECT
public:
    explicit frmBusquedaI(PropietarioBusquedaEntradas& propietario, QWidget* parent = nullptr)
        : frmBusquedaEntradas(propietario, QStringLiteral("frmBusquedaI"), parent) {}
};

// The communications form's.
class frmBusquedaC : public frmBusquedaEntradas {
    Q_OBJECT
public:
    explicit frmBusquedaC(PropietarioBusquedaEntradas& propietario, QWidget* parent = nullptr)
        : frmBusquedaEntradas(propietario, QStringLiteral("frmBusquedaC"), parent) {}
};

// The declaration form's.
class frmBusquedaD : public frmBusquedaEntradas {
    Q_OBJECT
public:
    explicit frmBusquedaD(PropietarioBusquedaEntradas& propietario, QWidget* parent = nullptr)
        : frmBusquedaEntradas(propietario, QStringLiteral("frmBusquedaD"), parent) {}
};

// The annual summary form's.
class frmBusquedaA : public frmBusquedaEntradas {
    Q_OBJECT
public:
    explicit frmBusquedaA(PropietarioBusquedaEntradas& propietario, QWidget* parent = nullptr)
        : frmBusquedaEntradas(propietario, QStringLiteral("frmBusquedaA"), parent) {}
};
