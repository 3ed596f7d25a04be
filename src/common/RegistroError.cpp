/*
 * Overwrites the program-wide error record; only the latest failure remains.
 */
#include "common/RegistroError.h"

void RegistrarError(const QString& formulario, const QString& rutina, const QString& descripcion) {
    gRegistroError = {formulario, rutina, descripcion};
}
