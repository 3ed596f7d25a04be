#pragma once

// A copy of the installation database with the shared data objects over it, a scripted user
// and helpers that read a printed form's page model.

#include "data/Configuracion.h"
#include "data/cClaseDatosDAO.h"
#include "data/cDataAnual.h"
#include "data/cDataComun.h"
#include "data/cDataComunicaciones.h"
#include "data/cDataDeclaracion.h"
#include "platform/db/Connection.h"
#include "reports/ImprimirLineaOrdenes.h"
#include "platform/report/Renderer.h"
#include "platform/report/Report.h"
#include "platform/ui/testing/FakeUserInteraction.h"
#include "platform/ui/testing/GTestPrinters.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

class BaseInformes : public ::testing::Test {
protected:
    void SetUp() override {
        const QString ruta = dir.filePath("Vorn.mdb");
        ASSERT_TRUE(QFile::copy(QStringLiteral(VORN_APP_DIR "/VORN_NEW.MDB"), ruta));
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
        cx = db::Connection::open(ruta, ClaveBaseDatos());
        gDatos = std::make_unique<cClaseDatosDAO>();
        gDatos->setConexion(cx);
        gDataAnual = std::make_unique<cDataAnual>();
        gDataComun = std::make_unique<cDataComun>();
        gDataComunicaciones = std::make_unique<cDataComunicaciones>();
        gDataDeclaracion = std::make_unique<cDataDeclaracion>();
    }
    void TearDown() override {
        gDataAnual.reset();
        gDataComunicaciones.reset();
        gDataDeclaracion.reset();
        gDataComun.reset();
        gDatos.reset();
    }

    // Every text of the field over all pages, in page order.
    static QStringList todos(const report::Document& d, const QString& campo) {
        QStringList r;
        for (const report::Page& p : d.pages) r += p.textsOf(campo);
        return r;
    }
    // The one text of a field; "" when it printed nothing, a marker when it printed more than once.
    static QString uno(const report::Document& d, const QString& campo) {
        const QStringList t = todos(d, campo);
        if (t.isEmpty()) return QString();
        return t.size() == 1 ? t.front() : QStringLiteral("<%1 veces>").arg(t.size());
    }
    // The page (1-based) on which a field prints first; 0 when nowhere.
    static int hoja(const report::Document& d, const QString& campo) {
        for (int p = 0; p < d.pageCount(); ++p)
            if (d.pages[std::size_t(p)].findText(campo) || d.pages[std::size_t(p)].findImage(campo)) return p + 1;
        return 0;
    }
    // Rows of a fixed table, as far as they are filled: prefijo + campo + 1, 2, ...
    static QStringList columna(const report::Document& d, const QString& prefijo, const QString& campo, int filas) {
        QStringList r;
        for (int i = 1; i <= filas; ++i) {
            const QString t = uno(d, prefijo + campo + QString::number(i));
            if (!t.isEmpty()) r << t;
        }
        return r;
    }
    // Written to a file to look at when VORN_PDF_INFORMES names a folder.
    static void guardar(const report::Document& d, const QString& nombre) {
        const QByteArray destino = qgetenv("VORN_PDF_INFORMES");
        if (!destino.isEmpty()) report::exportPdf(d, QString::fromLocal8Bit(destino) + "/" + nombre + ".pdf");
    }
    QStringList mensajes() { return fake->texts(ui::FakeUserInteraction::Kind::Message); }

    // "vorn imprimir" run in this process over the database of the test's folder.
    struct Resultado {
        int codigo = -1;
        QString salida, errores;
    };
    Resultado ejecutar(const QStringList& argumentos) {
        Resultado r;
        QTextStream salida(&r.salida), errores(&r.errores);
        r.codigo = EjecutarImprimir(QStringList{"vorn", "imprimir"} + argumentos, dir.path(), salida, errores);
        return r;
    }
    // The text of a written PDF file.
    static QString texto(const QString& pdf) {
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        EXPECT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils) is an install step";
        QProcess lector;
        lector.start(pdftotext, {"-enc", "UTF-8", pdf, "-"});
        EXPECT_TRUE(lector.waitForFinished(30000));
        return QString::fromUtf8(lector.readAllStandardOutput());
    }

    QTemporaryDir dir;
    std::shared_ptr<db::Connection> cx;
    ui::ScopedFakeInteraction fake;
};
