#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "../../support/ServidorPrueba.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// The installation database with a small wine-sector world of its own campaign, 2030:
//
// Owners: 12345678Z producer, X1234567L warehouse keeper, B12345674 supplier, O'Neill (a key
// with an apostrophe) producer and supplier.
// Wineries: 1 (38/00012, Malvera, 2 industries) and 2 (06/00034).
// Stock declaration 1: winery 1, X1234567L, campaign 2030, two lines.
// Production declaration 1: winery 1, 12345678Z, 2030. Cuadro E rows of 901 (plain wine), 902
//   "Mosto Concentrado" 1234,5, 904 "Mosto Concentrado Rectificado" 7,25 and 905 "Mosto
//   concentrado" 999 (no "Zumo de Uva"). Anexo III products 911 (no lines), 912 (11 lines, two of
//   them backed by receipt 1) and 913 (12 lines, one backed by receipt 2, one without a
//   designation).
// Production declaration 2: winery 2, X1234567L (not a producer), 2030. Cuadro E rows of 901 and
//   914, whose ID_ORACLE "N/D" is not numeric. Anexo III lines of 914 (1) and 915 (2).
// Receipts: 1 (ref 5001, supplier B12345674, used twice), 2 (ref 5002, supplier not an owner,
//   used once), 3 (ref 5003, O'Neill, not used).
class VinoTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void sql(const QString& script) { cx->executeScript(script); }
    // First value of a query on the open database; Empty when it gives no row.
    Valor valor(const QString& consulta);
    int contar(const QString& tabla) { return valor("SELECT COUNT(*) FROM " + tabla).toInt32(); }
    // A second connection to the same file, as the submission files open it.
    std::unique_ptr<db::Connection> segundaConexion();
    // The work table the production file fills from the annex lines of declaration 1.
    void crearTemp3ADetalle();

    static QStringList columnas(const db::Recordset& r);
    static QStringList columna(db::Recordset r, const QString& campo);

    QTemporaryDir dir;
    QString ruta;
    std::shared_ptr<db::Connection> cx;
    // Built with VORN_PRUEBA_EN_SERVIDOR, the same tests run on a server holding this world.
    std::unique_ptr<prueba::EsquemaServidor> esquema;
};
