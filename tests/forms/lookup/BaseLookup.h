/*
 * Gives each lookup test its own writable copy of the installation database in a temporary folder.
 * The copy is opened as the program-wide connection, and the global data services are built on it.
 * TearDown releases those services in the reverse order of SetUp, so none of them outlives the
 * connection.
 */
#pragma once

#include "app/Globales.h"
#include "data/Configuracion.h"
#include "data/cClaseDatosDAO.h"
#include "data/cDataComun.h"
#include "data/cDataDeclaracion.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A copy of the installation database, open as the program's database, with the query services.
class BaseLookup : public ::testing::Test {
protected:
    void SetUp() override {
        const QString ruta = dir.filePath("Vorn.mdb");
        // The copy goes into the per-test temporary folder, so no test writes to the installed
        // file. A failed copy stops the test before any global is set.
        ASSERT_TRUE(QFile::copy(QStringLiteral(VORN_APP_DIR "/VORN_NEW.MDB"), ruta));
        // Owner read and write are set so the tests' inserts can be written to the copy.
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
        gBD = db::Connection::open(ruta, ClaveBaseDatos());
        gDatos = std::make_unique<cClaseDatosDAO>();
        gDatos->setConexion(gBD);
        gDataComun = std::make_unique<cDataComun>();
        gDataDeclaracion = std::make_unique<cDataDeclaracion>();
    }
    void TearDown() override {
        gDataDeclaracion.reset();
        gDataComun.reset();
        gDatos.reset();
        gBD.reset();
    }
    void sql(const QString& script) { gBD->executeScript(script); }

    QTemporaryDir dir;
};
