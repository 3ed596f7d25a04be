#pragma once

#include <QString>

// One running copy of the program per user and application folder. The first copy to ask holds
// the instance until it ends (a crashed copy leaves nothing that blocks the next one).
class InstanciaUnica {
public:
    // True when this process holds the instance of that folder (taking it if free); false when
    // another running copy holds it.
    static bool Adquirir(const QString& directorioAplicacion);
    // Lets the instance go (the process end does the same).
    static void Liberar();
    // The lock file that stands for the instance of that folder.
    static QString RutaBloqueo(const QString& directorioAplicacion);
};
