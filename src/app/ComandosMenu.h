#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// What a menu command does that is not built yet: its key and, in order, what it will do
// ("frmPropietario.TipoFormulario = 4", then "frmPropietario" for the form it opens modally).
struct PeticionPendiente {
    QString clave;
    QStringList pasos;
};

// The main window's command table: tool key → action. Keys compare exactly (case and accents:
// "ID_DeclaracionAnual" and "ID_DeclaraciónAnual" are two commands). The libraries of the forms
// register their commands here, replacing the pending entries.
class ComandosMenu {
public:
    using Accion = std::function<void()>;
    using Aviso = std::function<void(const PeticionPendiente&)>;

    // Puts the action under the key and returns the one it replaces (empty when none).
    static Accion Registrar(const QString& clave, Accion accion);
    // A command whose form is not built yet: running it goes to the pending notice.
    static void RegistrarPendiente(const QString& clave, QStringList pasos);

    // Runs the command of the key; a key without a command does nothing and gives false.
    static bool Ejecutar(const QString& clave);
    static bool Existe(const QString& clave);

    // What a pending command does when run; by default it tells the user the option is not yet
    // available. Returns the notice it replaces.
    static Aviso EstablecerAvisoPendiente(Aviso aviso);
};
