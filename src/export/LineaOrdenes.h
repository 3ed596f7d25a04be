#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

// "vorn generar": writes the submission files of one or more entries without opening a window.

// Its help, "vorn generar --help".
QString UsoGenerar();

// Runs it (the program's name and "generar" first): opens the database once, writes each entry's file and
// prints its path on `salida`; an entry that fails writes no file and its message goes on `errores`, and the
// others are written all the same. Returns 0 when every file was written, 1 when any failed or the database
// could not be opened, 2 for arguments it cannot read (nothing is written then). The database is "Vorn.mdb"
// of --base-datos, else of `carpetaAplicacion`.
int EjecutarLineaOrdenes(const QStringList& argumentos, const QString& carpetaAplicacion, QTextStream& salida,
                         QTextStream& errores);
