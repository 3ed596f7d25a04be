#pragma once

#include "app/LlamadorDelegacion.h"
#include "app/frmVistaPrevia.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

// A register printed form signed with the office, place and date the caller received from the
// office and place/date dialogs, shown modally in the preview. `generado` runs once the pages
// are made, before the preview opens.
template <typename Informe>
void MostrarFormularioRegistro(const std::shared_ptr<Informe>& informe, const LlamadorDelegacion& firma,
                               const QString& titulo, QWidget* padre, const std::function<void()>& generado = {}) {
    informe->dia = firma.dia;
    informe->mes = firma.mes;
    informe->agno = firma.agno;
    informe->ciudad = firma.ciudad;
    informe->provincia = firma.strProvincia;
    frmVistaPrevia vista(padre);
    vista.oInforme = informe;
    vista.setWindowTitle(titulo);
    vista.RunReport();
    if (generado) generado();
    vista.exec();
}
