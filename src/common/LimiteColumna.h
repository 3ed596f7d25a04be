#pragma once

// A text box takes as many characters as its column keeps: its limit comes from the column's
// declared width, so a stored value is never cut on the way through the box.

#include <QString>

class QLineEdit;

// The declared width of a text column (TEXT(n)); 0 when it has none or cannot be read.
int AnchoColumna(const QString& tabla, const QString& columna);

// Sets the box's limit to the column's declared width (a column without one keeps the box's
// limit) and tells the user, naming the box as `nombre`, when a paste is cut by that limit.
void LimitarAColumna(QLineEdit* campo, const QString& tabla, const QString& columna, const QString& nombre);

// Only the notice of a cut paste, for boxes whose limit is set elsewhere.
void AvisarPegadoCortado(QLineEdit* campo, const QString& nombre);
