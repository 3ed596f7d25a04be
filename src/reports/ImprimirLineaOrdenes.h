#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

// The command line that writes a register printed form as a PDF file without opening a window:
//   vorn imprimir solicitud|declaracion|comunicacion|anual|existencias|produccion|justificante NUMERO --pdf FICHERO
//        [--base-datos CARPETA_BD] [--delegacion PROVINCIA] [--lugar LUGAR] [--fecha dd/mm/aaaa]
//        [--clave-stdin]

// Its help, "vorn imprimir --help".
QString UsoImprimir();

// Whether the program's arguments (the program's name first) ask for it.
bool EsOrdenImprimir(const QStringList& argumentos);

// Runs it: fills the form through the same report the windows preview, writes the PDF, prints
// its path on `salida` and returns 0 (what the form could not hold is said on `errores`). On a
// failure prints the program's message on `errores`, writes no file and returns 1; 2 for
// arguments it cannot read. The database is "Vorn.mdb" of --base-datos, else of
// `carpetaAplicacion`. Needs a GUI application (fonts), which may run on the offscreen platform.
int EjecutarImprimir(const QStringList& argumentos, const QString& carpetaAplicacion, QTextStream& salida,
                     QTextStream& errores);

// The whole process for `main`: a windowless application on the offscreen platform, so no
// display is needed, then EjecutarImprimir on the standard streams.
int MainImprimir(int argc, char** argv);
