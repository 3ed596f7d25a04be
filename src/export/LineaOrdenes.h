#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

// "vorn generar": writes a submission file without opening a window.

// Its help, "vorn generar --help".
QString UsoGenerar();

// Runs it (the program's name and "generar" first): writes the file, prints its path on `salida` and returns
// 0; on any failure prints the message on `errores`, writes no file and returns 1 (2 for arguments it cannot
// read). The database is "Vorn.mdb" of --base-datos, else of `carpetaAplicacion`.
int EjecutarLineaOrdenes(const QStringList& argumentos, const QString& carpetaAplicacion, QTextStream& salida,
                         QTextStream& errores);
