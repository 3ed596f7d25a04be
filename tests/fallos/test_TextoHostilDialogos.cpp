/*
 * Types each hostile text into the description field of the installation dialog, which is opened
 * fresh against the same caller's grid every time. The grid has eight columns, but only the first,
 * the description, is compared. Accepted texts pile up in that grid from one try to the next.
 */
#include "TextoHostil.h"

#include "../forms/register/BaseDetalle.h"

#include "forms/register/frmInstalacion.h"

#include "ui_frmInstalacion.h"

namespace {

class TextoHostilDialogos : public BaseDetalle {};

// A detail dialog writes the typed description into its caller's grid, or refuses it and stays.
TEST_F(TextoHostilDialogos, InstallationDescription) {
    cRejillaEditable& r = llamador.agregar("VSFlexGrid1", {{"Descripción y Características"}, {"N / i"}, {"Año"},
                                                           {"Núm. Mot.", FormatoCelda::Miles},
                                                           {"Potencia (CV)", FormatoCelda::Miles}, {"Cap. Rend. Hor."},
                                                           {"", FormatoCelda::Texto, Qt::AlignCenter, 60, true},
                                                           {"Orden"}});
    hostil::Cuenta c;
    c.campos = 1;
    for (const hostil::Texto& texto : hostil::Textos()) {
        ++c.intentos;
        // Column 0 before this try; the expected column is built from it.
        const QStringList antes = columna(r, 0);
        frmInstalacion f(llamador);
        f.Nueva();
        f.show();
        const QString guardado = hostil::Tecleado(f.formulario()->fpText6, texto.valor);
        // The other fields are filled after typing, so the dialog has the rest of a line to
        // accept.
        f.formulario()->fptext2->setCurrentIndex(0);
        f.formulario()->fpText3->setText("1");
        f.formulario()->fpText4->setText("10");
        fake->clearRecords();
        aceptar(&f);
        const QStringList mensajes = fake->programMessages();
        const bool rechazar = hostil::DebeRechazarse(guardado, f.formulario()->fpText6);
        QString mal;
        if (rechazar) {
            ++c.rechazados;
            // A refusal must be one message beginning with El campo, with the dialog still open
            // and the column as it was.
            if (mensajes.size() != 1 || !mensajes[0].startsWith("El campo \"")) mal = "unclear refusal: " + mensajes.join(" / ");
            else if (!f.isVisible()) mal = "refused, yet the dialog closed";
            else if (columna(r, 0) != antes) mal = "refused, yet the grid changed";
        } else {
            ++c.guardados;
            QStringList esperado = antes;
            // The new text is expected just ahead of the column's last entry: with ["A", "B"]
            // before, the column must read ["A", text, "B"].
            esperado.insert(esperado.size() - 1, guardado);
            if (!mensajes.isEmpty()) mal = "refused: " + mensajes.join(" / ");
            else if (columna(r, 0) != esperado) mal = "the grid reads " + columna(r, 0).join(" | ").left(200);
        }
        if (!mal.isEmpty()) {
            ++c.malos;
            ADD_FAILURE() << "frmInstalacion.fpText6 [" << texto.nombre << "]: " << mal.toStdString();
        }
    }
    hostil::Sumar(c);
}

} // namespace
