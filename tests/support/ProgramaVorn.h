/*
 * EjecutarVorn starts the built vorn with the given arguments and waits up to 120 seconds for it.
 * It returns the exit code, standard output and standard error in a ResultadoVorn. A run that
 * times out or crashes adds a test failure, is killed, and comes back with code -1 and empty
 * texts.
 */
#pragma once

// Runs the built program as a child process, as a user at a terminal without any display would.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

struct ResultadoVorn {
    int codigo = -1;
    QString salida, errores;
};

// `carpetaAplicacion` goes in VORN_CARPETA_APLICACION when given.
inline ResultadoVorn EjecutarVorn(const QStringList& argumentos, const QString& carpetaAplicacion = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removing these keeps the child from finding a display, and from inheriting an application
    // folder from the test's own environment.
    for (const char* v : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "VORN_CARPETA_APLICACION"})
        env.remove(QString::fromLatin1(v));
    if (!carpetaAplicacion.isEmpty())
        env.insert(QStringLiteral("VORN_CARPETA_APLICACION"), carpetaAplicacion);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VORN_APP_DIR "/vorn"), argumentos);
    ResultadoVorn r;
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "vorn did not finish: " << p.errorString().toStdString() << "\n"
                      << p.readAllStandardError().toStdString();
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.codigo = p.exitCode();
    r.salida = QString::fromUtf8(p.readAllStandardOutput());
    r.errores = QString::fromUtf8(p.readAllStandardError());
    return r;
}
