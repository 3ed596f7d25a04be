/*
 * Keeps one process-wide table from key to action: Registrar fills or empties it, Ejecutar looks
 * an action up and runs it, and Existe only asks.
 */
#include "app/ComandosMenu.h"

#include <QHash>

namespace {

// A function-local static, so the table is ready at the first registration, whenever that comes.
QHash<QString, ComandosMenu::Accion>& tabla() {
    static QHash<QString, ComandosMenu::Accion> comandos;
    return comandos;
}

} // namespace

ComandosMenu::Accion ComandosMenu::Registrar(const QString& clave, Accion accion) {
    Accion anterior = tabla().value(clave);
    // An empty action removes the key instead of storing an empty entry.
    if (accion) tabla().insert(clave, std::move(accion));
    else tabla().remove(clave);
    return anterior;
}

bool ComandosMenu::Ejecutar(const QString& clave) {
    const auto it = tabla().constFind(clave);
    if (it == tabla().constEnd()) return false;
    // A copy: the action may replace its own entry while it runs.
    const Accion accion = it.value();
    accion();
    return true;
}

bool ComandosMenu::Existe(const QString& clave) { return tabla().contains(clave); }
