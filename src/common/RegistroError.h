#pragma once

#include <QString>

// The program-wide error record: which window and routine failed last, and why. Filled by a
// failing routine before it raises its error again or, where errors are swallowed, instead.
struct RegistroError {
    QString formulario;
    QString rutina;
    QString descripcion;
};

inline RegistroError gRegistroError;

void RegistrarError(const QString& formulario, const QString& rutina, const QString& descripcion);
