/*
 * Fills the data layer's default hooks, so its messages and its retry question reach the user
 * through the program's user-interaction service.
 */
#include "app/InstalarGanchosDatos.h"

#include "common/MostrarMensaje.h"
#include "data/cClaseDatosDAO.h"
#include "platform/ui/UserInteraction.h"

void InstalarGanchosDatos() {
    GanchosDatos& ganchos = cClaseDatosDAO::ganchosPorDefecto();
    ganchos.mensaje = [](const QString& texto) { MostrarMensaje(texto); };
    ganchos.preguntarReintento = [](const QString& texto) {
        switch (ui::interaction().question(texto, QStringLiteral("Sucesos"), ui::Buttons::YesNoCancel,
                                           ui::Icon::Question)) {
        case ui::Answer::Yes:
            return RespuestaReintento::Si;
        case ui::Answer::No:
            return RespuestaReintento::No;
        // Cancel and any answer other than Yes or No give Cancelar.
        default:
            return RespuestaReintento::Cancelar;
        }
    };
    // inscripcionCargada and inscripcionSinProvinciaNotif are connected by the registration
    // request form; until it exists they answer false.
}
