#pragma once

#include <QString>

// Shows the text in the program's message window and returns when the user closes it.
void MostrarMensaje(const QString& texto);
