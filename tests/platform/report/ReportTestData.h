#pragma once

#include "platform/report/Report.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

// Rows given as text, as a recordset adapted by the application would give them.
inline std::shared_ptr<report::FunctionRowSource> tabla(QStringList campos, std::vector<QStringList> filas) {
    auto datos = std::make_shared<std::vector<QStringList>>(std::move(filas));
    const int n = int(datos->size());
    return std::make_shared<report::FunctionRowSource>(std::move(campos), n, [datos](int fila, int columna) {
        return QVariant((*datos)[std::size_t(fila)][columna]);
    });
}

inline QByteArray leer(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The media boxes of a PDF file's pages, as a reader finds them (Qt writes page objects
// uncompressed).
inline QStringList cajasDePagina(const QByteArray& pdf) {
    QStringList cajas;
    static const QRegularExpression pagina(R"(/Type\s*/Page\b[^s][\s\S]*?/MediaBox\s*\[([^\]]*)\])");
    auto it = pagina.globalMatch(QString::fromLatin1(pdf));
    while (it.hasNext())
        cajas << it.next().captured(1).simplified();
    return cajas;
}
