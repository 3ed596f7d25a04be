/*
 * Routes each program message to the platform's interaction service.
 */
#include "common/MostrarMensaje.h"

#include "platform/ui/UserInteraction.h"

void MostrarMensaje(const QString& texto) {
    ui::interaction().showProgramMessage(texto);
}
