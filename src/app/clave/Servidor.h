#pragma once

#include "app/clave/DatosLineaOrdenes.h"

#include <QString>
#include <QStringList>
#include <memory>

class QTextStream;

namespace db {
class Connection;
}

// An office's PostgreSQL server in place of the file: chosen by the option --servidor CADENA, else
// the variable VORN_SERVIDOR, else the setting BaseDatos/Servidor. CADENA is a connection string
// without the password, which comes from VORN_CLAVE, --clave-stdin or the server's own password
// file of the user, and is never stored or shown.

inline constexpr const char* kOpcionServidor = "--servidor";

// The connection string chosen (`opcion` first); empty for the file.
QString CadenaServidor(const QString& opcion = {});

// Opens the server with the password of those sources. Throws ErrorPrograma with the message for
// the user.
std::shared_ptr<db::Connection> AbrirServidor(const QString& cadena, const ClaveOrden& clave);

// "vorn copia-seguridad" on a server: the pg_dump command that backs it up.
QString AvisoCopiaServidor(const QString& cadena);

// "vorn servidor crear|migrar|importar ...".
QString UsoServidor();
int EjecutarServidor(const QStringList& argumentos, const QString& carpetaAplicacion, QTextStream& salida,
                     QTextStream& errores);
