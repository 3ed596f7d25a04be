#pragma once

#include "forms/wine/ListaVino.h"
#include "forms/wine/cBusquedaVino.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

// The search dialog of the receipts list, with its filter: campaign (every campaign when empty)
// and which receipts are shown.
class frmBusquedaJustificantes : public cBusquedaVino {
    Q_OBJECT
public:
    explicit frmBusquedaJustificantes(ListaVinoJustificantes& lista, QWidget* parent = nullptr);
    ~frmBusquedaJustificantes() override;

    void SSCommand2_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    ListaVinoJustificantes& justificantes_;
    QLineEdit* NU_CAMP;
    QRadioButton *OpDisp, *OpUtil, *OpTodos;
    QPushButton* SSCommand2;
};
