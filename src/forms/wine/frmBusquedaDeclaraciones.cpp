/*
 * Search dialog shared by the production and stock declaration lists, adding a campaign filter to
 * cBusquedaVino's search. The filter state lives in the ListaVinoDeclaraciones passed in
 * (bFiltrar, nFiltroNuCamp): showEvent copies it into the widgets, and SSCommand1_Click writes it
 * back and asks the list to reload through cargaJgrDeclaraciones. The button caption follows the
 * checkbox, and the click handler uses both to tell filtering from clearing. The two subclasses
 * differ only in their names and search criteria.
 */
#include "forms/wine/frmBusquedaDeclaraciones.h"

#include "common/MostrarMensaje.h"
#include "forms/wine/cDomicilioVino.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Button captions; the click handler compares the caption with kAnular, so both must match the
// texts set by chkActivaFiltro_Click.
const QString kFiltrar = QStringLiteral("Filtrar");
const QString kAnular = QStringLiteral("Anular filtro");

} // namespace

frmBusquedaDeclaraciones::frmBusquedaDeclaraciones(ListaVinoDeclaraciones& lista, const QString& nombre,
                                                   const QList<Criterio>& criterios, QWidget* parent)
    : cBusquedaVino(lista, nombre, QStringLiteral("Busqueda de Entradas y Filtrado"), criterios,
                    QStringLiteral("No se ha encontrado ninguna existencia"), QStringLiteral("Buscar"), true, parent),
      declaraciones_(lista) {
    auto* marco = new QGroupBox(QStringLiteral("Filtrar"), this);
    marco->setObjectName(QStringLiteral("fraFiltrar"));
    auto* capa = new QGridLayout(marco);
    chkActivaFiltro = new QCheckBox(QStringLiteral("Activar Filtro"), marco);
    chkActivaFiltro->setObjectName(QStringLiteral("chkActivaFiltro"));
    NU_CAMP = new QLineEdit(marco);
    NU_CAMP->setObjectName(QStringLiteral("NU_CAMP"));
    vinoCampos::SoloDigitos(NU_CAMP, 4);
    // Starts as "Anular filtro" because the checkbox starts unticked; showEvent sets both from the
    // list.
    SSCommand1 = new QPushButton(kAnular, marco);
    SSCommand1->setObjectName(QStringLiteral("SSCommand1"));
    capa->addWidget(chkActivaFiltro, 0, 0, 1, 2);
    capa->addWidget(new QLabel(QStringLiteral("Campaña"), marco), 1, 0);
    capa->addWidget(NU_CAMP, 1, 1);
    capa->addWidget(SSCommand1, 1, 2);
    Capa()->addWidget(marco);
    connect(chkActivaFiltro, &QCheckBox::clicked, this, [this] { chkActivaFiltro_Click(); });
    connect(SSCommand1, &QPushButton::clicked, this,
            [this] { Proteger(QStringLiteral("SSCommand1_Click"), [&] { SSCommand1_Click(); }); });
}

frmBusquedaDeclaraciones::~frmBusquedaDeclaraciones() = default;

// The dialog is reused, so each time it opens it reloads the list's current filter; a campaign of
// 0 shows as empty.
void frmBusquedaDeclaraciones::showEvent(QShowEvent* e) {
    NU_CAMP->setText(declaraciones_.nFiltroNuCamp > 0 ? QString::number(declaraciones_.nFiltroNuCamp) : QString());
    chkActivaFiltro->setChecked(declaraciones_.bFiltrar);
    // Called after setChecked so the caption matches the box, since the clicked signal fires only
    // on user clicks.
    chkActivaFiltro_Click();
    cBusquedaVino::showEvent(e);
}

void frmBusquedaDeclaraciones::chkActivaFiltro_Click() {
    SSCommand1->setText(chkActivaFiltro->isChecked() ? kFiltrar : kAnular);
}

void frmBusquedaDeclaraciones::SSCommand1_Click() {
    // Ticked: an empty campaign shows a message and changes nothing; otherwise the typed campaign
    // becomes the filter.
    if (chkActivaFiltro->isChecked()) {
        if (NU_CAMP->text().trimmed().isEmpty()) {
            MostrarMensaje(QStringLiteral("Debe introducir un valor en el campo campaña. "));
            return;
        }
        declaraciones_.bFiltrar = true;
        declaraciones_.nFiltroNuCamp = vinoCampos::Numero(NU_CAMP);
    } else if (SSCommand1->text() == kAnular) {
        declaraciones_.bFiltrar = false;
        declaraciones_.nFiltroNuCamp = 0;
        NU_CAMP->clear();
    } else {
        return;
    }
    // Either change ends with the list reloading through cargaJgrDeclaraciones.
    declaraciones_.cargaJgrDeclaraciones();
}

frmBusquedaDeclProduccion::frmBusquedaDeclProduccion(ListaVinoDeclaraciones& lista, QWidget* parent)
    : frmBusquedaDeclaraciones(lista, QStringLiteral("frmBusquedaDeclProduccion"),
                               {{QStringLiteral("Nº Declaración"), 1},
                                {QStringLiteral("Matricula (K.E.V.)"), 2},
                                {QStringLiteral("CIF / NIF Productor"), 4}},
                               parent) {}

// In the stock declaration list these numbers are the 1-based positions of the declaration number,
// register number and owner tax number columns.
frmBusquedaDeclExistencias::frmBusquedaDeclExistencias(ListaVinoDeclaraciones& lista, QWidget* parent)
    : frmBusquedaDeclaraciones(lista, QStringLiteral("frmBusquedaDeclExistencias"),
                               {{QStringLiteral("Nº Declaración"), 1},
                                {QStringLiteral("Matricula (K.E.V.)"), 2},
                                {QStringLiteral("CIF / NIF Propietario"), 4}},
                               parent) {}
