#pragma once

#include "forms/wine/ListaVino.h"
#include "forms/wine/cBusquedaVino.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// The search dialog of a declaration list with its campaign filter ("Filtrar"): ticking
// "Activar Filtro" and pressing "Filtrar" filters the list by the campaign; unticking and
// pressing "Anular filtro" lists every campaign again.
class frmBusquedaDeclaraciones : public cBusquedaVino {
    Q_OBJECT
public:
    ~frmBusquedaDeclaraciones() override;

    void chkActivaFiltro_Click();
    void SSCommand1_Click();

protected:
    frmBusquedaDeclaraciones(ListaVinoDeclaraciones& lista, const QString& nombre, const QList<Criterio>& criterios,
                             QWidget* parent);
    void showEvent(QShowEvent* e) override;

private:
    ListaVinoDeclaraciones& declaraciones_;
    QCheckBox* chkActivaFiltro;
    QLineEdit* NU_CAMP;
    QPushButton* SSCommand1;
};

// Production declarations (frmDeclaracionProduccion).
class frmBusquedaDeclProduccion : public frmBusquedaDeclaraciones {
    Q_OBJECT
public:
    explicit frmBusquedaDeclProduccion(ListaVinoDeclaraciones& lista, QWidget* parent = nullptr);
};

// Stock declarations (frmDeclaracionExistencias).
class frmBusquedaDeclExistencias : public frmBusquedaDeclaraciones {
    Q_OBJECT
public:
    explicit frmBusquedaDeclExistencias(ListaVinoDeclaraciones& lista, QWidget* parent = nullptr);
};
