#pragma once

#include "platform/db/Recordset.h"

#include <QString>
#include <QStringList>

// Filters of the pick lists. A list is a snapshot, so a filter is applied to its rows in memory:
// a row stays when its first field matches any of the Jet LIKE patterns (case ignored; a Null
// first field matches none).

// "m*", "n*", "ñ*" for the caption "mnñ": rows that begin with one of its characters.
QStringList PatronesIniciales(const QString& caracteres);

// "*texto*" with every character of the text taken literally (*, ?, # and [ included).
QString PatronContiene(const QString& texto);

// The rows of `base` whose first field matches one of the patterns; with no patterns, all of
// them. Error 3265 when the list has no field to filter on.
db::Recordset FiltrarPrimerCampo(const db::Recordset& base, const QStringList& patrones);
