#pragma once

#include <QString>

#include <functional>

// The main window's command table: tool key → action. Keys compare exactly (case and accents:
// "ID_DeclaracionAnual" and "ID_DeclaraciónAnual" are two commands). The libraries of the forms
// register their commands here.
class ComandosMenu {
public:
    using Accion = std::function<void()>;

    // Puts the action under the key and returns the one it replaces (empty when none).
    static Accion Registrar(const QString& clave, Accion accion);

    // Runs the command of the key; a key without a command does nothing and gives false.
    static bool Ejecutar(const QString& clave);
    static bool Existe(const QString& clave);
};
