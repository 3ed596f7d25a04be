/*
 * Keeps one process-wide list of windows in the order they were loaded. Entries are held as
 * QPointer, so a destroyed window turns null and cargados() prunes it on every access.
 * Registration skips null and already-listed windows. Unloading closes a window and removes it
 * from the list only when it agreed to close; a live window that refuses stops a bulk unload and
 * stays listed with every older one.
 */
#include "common/FormulariosCargados.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

std::vector<QPointer<QWidget>>& cargados() {
    static std::vector<QPointer<QWidget>> lista;
    // Destroyed windows leave a null pointer behind.
    std::erase_if(lista, [](const QPointer<QWidget>& w) { return w.isNull(); });
    return lista;
}

void Quitar(const QWidget* formulario) {
    std::erase_if(cargados(), [formulario](const QPointer<QWidget>& w) { return w.data() == formulario; });
}

} // namespace

void RegistrarFormulario(QWidget* formulario) {
    if (!formulario || FormularioCargado(formulario)) return;
    cargados().emplace_back(formulario);
}

bool FormularioCargado(const QWidget* formulario) {
    const auto& lista = cargados();
    return std::any_of(lista.begin(), lista.end(), [formulario](const QPointer<QWidget>& w) { return w.data() == formulario; });
}

QList<QWidget*> FormulariosCargados() {
    QList<QWidget*> lista;
    for (const QPointer<QWidget>& w : cargados()) lista.append(w.data());
    return lista;
}

bool DescargarFormularios(const QWidget* salvo) {
    // Taken from a snapshot: closing a window may load or unload others.
    const QList<QWidget*> lista = FormulariosCargados();
    // Reverse iteration over the oldest-first snapshot closes the newest window first.
    for (auto it = lista.crbegin(); it != lista.crend(); ++it) {
        QPointer<QWidget> formulario(*it);
        // A window an earlier close already unloaded is no longer listed and is skipped.
        if (formulario.data() == salvo || !FormularioCargado(formulario)) continue;
        // close() may destroy the window, so the QPointer tells a refusal from a self-deletion;
        // only a live refusal stops the loop.
        if (!formulario->close() && formulario) return false;
        Quitar(formulario.data());
    }
    return true;
}

bool DescargarFormulario(QWidget* formulario) {
    QPointer<QWidget> w(formulario);
    if (!w) return true;
    if (!w->close() && w) return false;
    if (w) Quitar(w.data());
    return true;
}
