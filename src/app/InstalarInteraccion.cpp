#include "app/InstalarInteraccion.h"

#include "app/frmMsgbox.h"
#include "platform/ui/QtUserInteraction.h"

#include <QApplication>
#include <QPointer>

void InstalarInteraccion() {
    auto servicio = std::make_unique<ui::QtUserInteraction>();
    servicio->setProgramMessageWindow([](const QString& texto) {
        // On the heap behind a QPointer: the window it hangs off may be destroyed while it runs.
        QPointer<frmMsgbox> ventana = new frmMsgbox(QApplication::activeWindow());
        ventana->Mostrar(texto);
        delete ventana.data();
    });
    ui::setInteraction(std::move(servicio));
}
