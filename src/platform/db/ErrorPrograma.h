#pragma once

#include <QString>
#include <exception>
#include <string>

// The one error type a routine throws when it cannot go on: a number, a source and a description,
// like the classic runtime's error object that callers and forms inspect.
struct ErrorPrograma : std::exception {
    long numero = 0;
    QString origen;
    QString descripcion;

    ErrorPrograma() = default;
    ErrorPrograma(long n, QString o, QString d)
        : numero(n), origen(std::move(o)), descripcion(std::move(d)), what_(descripcion.toStdString()) {}

    const char* what() const noexcept override { return what_.c_str(); }

    // Same number and description, raised again under another source.
    ErrorPrograma conOrigen(const QString& nuevoOrigen) const { return {numero, nuevoOrigen, descripcion}; }

private:
    std::string what_;
};
