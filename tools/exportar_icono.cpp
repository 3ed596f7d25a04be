// Writes the program's icon as the PNG files of the desktop's icon theme (hicolor), so the
// launcher shows the same grapes as the window.

#include "app/shell/FondoPrincipal.h"

#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("Uso: exportar_icono CARPETA\n", stderr);
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QDir raiz(QString::fromLocal8Bit(argv[1]));
    const QIcon icono = IconoAplicacion();
    for (int lado : {16, 24, 32, 48, 64, 128, 256}) {
        const QString carpeta = QStringLiteral("%1x%1/apps").arg(lado);
        if (!raiz.mkpath(carpeta) || !icono.pixmap(lado, lado).save(raiz.filePath(carpeta + QStringLiteral("/vorn.png")))) {
            std::fprintf(stderr, "No se puede escribir el icono de %d píxeles en %s\n", lado, argv[1]);
            return 1;
        }
    }
    return 0;
}
