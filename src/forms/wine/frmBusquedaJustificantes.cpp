/*
 * Search dialog of the receipts list, adding a filter on campaign and on which receipts are shown.
 * The filter state belongs to the ListaVinoJustificantes passed in: showEvent copies its campaign
 * and TipoJustificanteMostrado into the widgets, and SSCommand2_Click writes both back and asks
 * the list to reload with cargaJgrJustificante. The search criteria themselves go to
 * cBusquedaVino.
 */
#include "forms/wine/frmBusquedaJustificantes.h"

#include "forms/wine/cDomicilioVino.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmBusquedaJustificantes::frmBusquedaJustificantes(ListaVinoJustificantes& lista, QWidget* parent)
    : cBusquedaVino(lista, QStringLiteral("frmBusquedaJustificantes"), QStringLiteral("Busqueda de Entradas y Filtrado"),
                    {{QStringLiteral("Nº Referencia"), 2},
                     {QStringLiteral("CIF / NIF Proveedor"), 4},
                     {QStringLiteral("Naturaleza"), 7}},
                    QStringLiteral("No se ha encontrado ninguna existencia"), QStringLiteral("Buscar"), true, parent),
      justificantes_(lista) {
    // The three options share one parent, so Qt keeps them mutually exclusive.
    auto* marco = new QGroupBox(QStringLiteral("Filtrar "), this);
    marco->setObjectName(QStringLiteral("fraFiltrar"));
    auto* capa = new QGridLayout(marco);
    NU_CAMP = new QLineEdit(marco);
    NU_CAMP->setObjectName(QStringLiteral("NU_CAMP"));
    // The campaign accepts only digits, at most 4.
    vinoCampos::SoloDigitos(NU_CAMP, 4);
    OpDisp = new QRadioButton(QStringLiteral("Mostrar Justificantes Disponibles"), marco);
    OpDisp->setObjectName(QStringLiteral("OpDisp"));
    OpUtil = new QRadioButton(QStringLiteral("Mostrar Justificantes Utilizados"), marco);
    OpUtil->setObjectName(QStringLiteral("OpUtil"));
    OpTodos = new QRadioButton(QStringLiteral("Mostrar Todos"), marco);
    OpTodos->setObjectName(QStringLiteral("OpTodos"));
    SSCommand2 = new QPushButton(QStringLiteral("Filtrar"), marco);
    SSCommand2->setObjectName(QStringLiteral("SSCommand2"));
    capa->addWidget(new QLabel(QStringLiteral("Campaña"), marco), 0, 0);
    capa->addWidget(NU_CAMP, 0, 1);
    capa->addWidget(OpDisp, 1, 0, 1, 2);
    capa->addWidget(OpUtil, 2, 0, 1, 2);
    capa->addWidget(OpTodos, 3, 0, 1, 2);
    capa->addWidget(SSCommand2, 3, 2);
    Capa()->addWidget(marco);
    connect(SSCommand2, &QPushButton::clicked, this,
            [this] { Proteger(QStringLiteral("SSCommand2_Click"), [&] { SSCommand2_Click(); }); });
}

frmBusquedaJustificantes::~frmBusquedaJustificantes() = default;

// Runs on every opening of the reused dialog, so it shows the list's current filter; campaign 0
// shows as empty.
void frmBusquedaJustificantes::showEvent(QShowEvent* e) {
    const int32_t campana = justificantes_.getCampana();
    NU_CAMP->setText(campana != 0 ? QString::number(campana) : QString());
    switch (justificantes_.TipoJustificanteMostrado) {
    case ListaVinoJustificantes::Disponibles: OpDisp->setChecked(true); break;
    case ListaVinoJustificantes::Utilizados: OpUtil->setChecked(true); break;
    default: OpTodos->setChecked(true); break;
    }
    cBusquedaVino::showEvent(e);
}

void frmBusquedaJustificantes::SSCommand2_Click() {
    // The campaign is stored as vinoCampos::Numero reads the field.
    justificantes_.setCampana(vinoCampos::Numero(NU_CAMP));
    justificantes_.TipoJustificanteMostrado = OpTodos->isChecked()  ? ListaVinoJustificantes::Todos
                                              : OpDisp->isChecked() ? ListaVinoJustificantes::Disponibles
                                                                    : ListaVinoJustificantes::Utilizados;
    // The new filter takes effect only when the list reloads here.
    justificantes_.cargaJgrJustificante();
}
