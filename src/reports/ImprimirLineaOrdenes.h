#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

// The command line that writes printed forms as PDF files without opening a window:
//   vorn imprimir solicitud|declaracion|comunicacion|anual|existencias|produccion|justificante NUMERO --pdf FICHERO
//        [--base-datos CARPETA_BD] [--delegacion PROVINCIA] [--lugar LUGAR] [--fecha dd/mm/aaaa]
//        [--clave-stdin]
// or, for several entries each in CARPETA/TIPO-NUMERO.pdf, "TIPO NUMERO... --carpeta CARPETA" or
// "TIPO --todas --carpeta CARPETA".

// Its help, "vorn imprimir --help".
QString UsoImprimir();

// Whether the program's arguments (the program's name first) ask for it.
bool EsOrdenImprimir(const QStringList& argumentos);

// Runs it: opens the database once; for each entry fills the form through the same report the
// windows preview, writes the PDF and prints its path on `salida` (what the form could not hold is
// said on `errores`). An entry that fails writes no file and its message goes on `errores`; the
// others are written all the same. Returns 0 when every PDF was written, 1 when any failed, 2 for
// arguments it cannot read (nothing is written then). The database is "Vorn.mdb" of --base-datos, else of
// `carpetaAplicacion`. Needs a GUI application (fonts), which may run on the offscreen platform.
int EjecutarImprimir(const QStringList& argumentos, const QString& carpetaAplicacion, QTextStream& salida,
                     QTextStream& errores);

// The whole process for `main`: a windowless application on the offscreen platform, so no
// display is needed, then EjecutarImprimir on the standard streams.
int MainImprimir(int argc, char** argv);
