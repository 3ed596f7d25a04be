// Writes an office-sized database for trying the program and its benchmarks:
//   generar_oficina DESTINO [--escala F] [--instalacion VORN_NEW.MDB] [--variante huecos|bordes]
#include "GeneradorOficina.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

// Prints the usage text to stderr and returns 2, the same exit code as a rejected option value.
int uso() {
    std::fprintf(stderr, "Uso: generar_oficina DESTINO [--escala F] [--instalacion VORN_NEW.MDB] [--variante huecos|bordes]\n"
                         "Crea DESTINO con los datos de una oficina (F = 1: 10.000 solicitudes con su declaración,\n"
                         "5.000 comunicaciones, 2.000 declaraciones anuales, 500 propietarios, 200 bodegas,\n"
                         "1.000 declaraciones de producción con 50.000 líneas del Anexo III y 5.000 justificantes).\n"
                         "«huecos» deja columnas vacías y códigos sin maestro; «bordes», textos a todo su ancho,\n"
                         "cantidades con tres decimales y fechas en 29 de febrero.\n");
    return 2;
}

// Rounds to the nearest whole count, with halves away from zero. For example, 10000 × 0.25 gives
// 2500, while 200 × 0.001 gives 0, which is why some counts are raised to one below.
int escalado(int n, double f) { return static_cast<int>(std::lround(n * f)); }

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // By default the installation database is looked up next to the executable, in ../app relative
    // to its folder.
    QString destino, instalacion = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../app/VORN_NEW.MDB"));
    double escala = 1.0;
    QString variante;
    // An option that needs a value but comes last on the line fails its `i + 1` test and reaches
    // the dash check, so it prints the usage.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--variante") && i + 1 < args.size()) {
            variante = args[++i];
            if (variante != QLatin1String("huecos") && variante != QLatin1String("bordes")) {
                std::fprintf(stderr, "La variante «%s» no existe: debe ser «huecos» o «bordes».\n", qPrintable(variante));
                return 2;
            }
        } else if ((a == QLatin1String("--escala") || a == QLatin1String("--instalacion")) && i + 1 < args.size()) {
            if (a == QLatin1String("--escala")) {
                bool ok = false;
                escala = args[++i].toDouble(&ok);
                // The negated comparison also rejects NaN, which `escala <= 0` would let through.
                if (!ok || !(escala > 0) || escala > 100) {
                    std::fprintf(stderr, "La escala «%s» no es válida: debe ser un número mayor que 0 y hasta 100.\n",
                                 qPrintable(args[i]));
                    return 2;
                }
            } else {
                instalacion = args[++i];
            }
        } else if (a.startsWith(QLatin1String("-")) || !destino.isEmpty()) {
            return uso();
        } else {
            destino = a;
        }
    }
    if (destino.isEmpty()) return uso();
    TamanoOficina t;
    // All eight counts are scaled by the same factor; for example, `--escala 0.5` gives 5000
    // requests and 25000 Anexo III lines.
    for (int* n : {&t.solicitudes, &t.comunicaciones, &t.anuales, &t.propietarios, &t.bodegas, &t.produccion,
                   &t.lineas3A, &t.justificantes})
        *n = escalado(*n, escala);
    // Every kind keeps at least one entry, so the forms have something to show.
    for (int* n : {&t.propietarios, &t.bodegas, &t.produccion}) *n = std::max(*n, 1);
    // Failures from both generation and the variant end with exit code 1 and their message on
    // stderr.
    try {
        QElapsedTimer reloj;
        reloj.start();
        GenerarOficina(QFileInfo(instalacion).absoluteFilePath(), QFileInfo(destino).absoluteFilePath(), t);
        // The variant rewrites the freshly generated file in place, so it always starts from a
        // complete office.
        if (!variante.isEmpty())
            AplicarVariante(QFileInfo(destino).absoluteFilePath(),
                            variante == QLatin1String("huecos") ? VarianteOficina::Huecos : VarianteOficina::Bordes);
        // Only the path goes to stdout and the timing goes to stderr, so a caller can capture the
        // file name alone.
        std::printf("%s\n", qPrintable(QFileInfo(destino).absoluteFilePath()));
        std::fprintf(stderr, "Generada en %.1f s.\n", reloj.elapsed() / 1000.0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
