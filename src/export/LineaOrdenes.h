#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

// The command line of the program for writing submission files without opening a window:
//   vorn generar TIPO NUMERO --carpeta CARPETA [--base-datos CARPETA_BD] [--sin-productos]

// Whether the program's arguments (the program's name first) ask for the command line.
bool EsLineaOrdenes(const QStringList& argumentos);

// Runs it: writes the file, prints its path on `salida` and returns 0; on any failure prints the
// message on `errores`, writes no file and returns 1 (2 for arguments it cannot read). The
// database is "Vorn.mdb" of --base-datos, else of `carpetaAplicacion`.
int EjecutarLineaOrdenes(const QStringList& argumentos, const QString& carpetaAplicacion, QTextStream& salida,
                         QTextStream& errores);
