#pragma once

// The test server. VORN_PRUEBA_SERVIDOR gives its connection string and VORN_PRUEBA_CLAVE its
// password (scripts/servidor-prueba.sh starts one). Without the variable the server cases skip with
// a message; with it, a server that cannot be reached fails them.

#include "platform/db/Connection.h"
#include "platform/db/ServerCopy.h"
#include "platform/db/ServerFunctions.h"

#include <QCoreApplication>
#include <QString>
#include <QUuid>
#include <gtest/gtest.h>
#include <memory>

namespace prueba {

inline QString cadenaServidor() {
    return qEnvironmentVariable("VORN_PRUEBA_SERVIDOR");
}

inline bool hayServidor() {
    return !cadenaServidor().isEmpty();
}

// Skips the running test when no test server is set.
#define VORN_SIN_SERVIDOR_SALTA()                                                                                   \
    do {                                                                                                           \
        if (!::prueba::hayServidor())                                                                              \
            GTEST_SKIP() << "Sin servidor de prueba (VORN_PRUEBA_SERVIDOR): se prueba solo el fichero.";           \
    } while (0)

// A schema of its own on the test server, with the server's functions, dropped at the end; every
// connection it opens works in it, as the desks of one office do.
class EsquemaServidor {
public:
    EsquemaServidor()
        : nombre_(QStringLiteral("prueba_") + QUuid::createUuid().toString(QUuid::Id128).left(16)) {
        admin_ = db::Connection::openServer(cadenaServidor(), qEnvironmentVariable("VORN_PRUEBA_CLAVE"));
        admin_->executeServerScript(QStringLiteral("CREATE SCHEMA %1").arg(nombre_));
        cx_ = conectar();
        cx_->executeServerScript(db::serverFunctionsScript());
    }
    ~EsquemaServidor() {
        cx_.reset();
        try {
            admin_->executeServerScript(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(nombre_));
        } catch (...) {
        }
    }
    EsquemaServidor(const EsquemaServidor&) = delete;
    EsquemaServidor& operator=(const EsquemaServidor&) = delete;

    // The connection string of a desk working in this schema.
    QString cadena() const { return cadenaServidor() + QStringLiteral(" options='-csearch_path=%1'").arg(nombre_); }
    std::unique_ptr<db::Connection> conectar() const {
        return db::Connection::openServer(cadena(), qEnvironmentVariable("VORN_PRUEBA_CLAVE"));
    }
    db::Connection& cx() { return *cx_; }
    const QString& nombre() const { return nombre_; }

private:
    QString nombre_;
    std::unique_ptr<db::Connection> admin_;
    std::unique_ptr<db::Connection> cx_;
};

} // namespace prueba
