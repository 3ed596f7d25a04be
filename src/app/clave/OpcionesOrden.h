#pragma once

#include "app/clave/DatosLineaOrdenes.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The one reader of the commands' arguments ("vorn ORDEN ..."): each command names its options,
// and the options every command shares are added in one place.
class OpcionesOrden {
public:
    // "--opcion VALOR" or "--opcion=VALOR"; a missing or empty value is refused.
    OpcionesOrden& valor(const QString& opcion, QString* destino);
    // "--opcion" alone.
    OpcionesOrden& bandera(const QString& opcion, bool* destino);
    // What every command that opens the database takes: --base-datos and --clave-stdin.
    OpcionesOrden& baseDatos(QString* carpeta, ClaveOrden* clave);

    // Reads the arguments as the command's entry receives them (the program and the command
    // first) and returns the other words, in order. A password given as an argument, an unknown
    // option or a missing value throws ErrorArgumentosOrden with the message.
    QStringList leer(const QStringList& argumentos) const;

private:
    struct Opcion {
        QString nombre;
        QString* valor = nullptr;
        bool* bandera = nullptr;
    };
    std::vector<Opcion> opciones_;
};
