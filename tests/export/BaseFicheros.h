#pragma once

// A copy of the installation database with the shared data objects over it, and a reader that
// turns a written submission file into sections of rows.

#include "data/Configuracion.h"
#include "data/cClaseDatosDAO.h"
#include "data/cDataAnual.h"
#include "data/cDataComun.h"
#include "data/cDataComunicaciones.h"
#include "data/cDataDeclaracion.h"
#include "platform/db/ErrorPrograma.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

struct FilaXML {
    std::vector<std::pair<QString, QString>> campos;
    QStringList nombres() const {
        QStringList n;
        for (const auto& c : campos) n << c.first;
        return n;
    }
    // The value of a field; a field that is missing fails the test.
    QString operator[](const QString& nombre) const {
        for (const auto& c : campos)
            if (c.first == nombre) return c.second;
        ADD_FAILURE() << "no field " << nombre.toStdString();
        return {};
    }
};

struct SeccionXML {
    QString nombre;
    std::vector<FilaXML> filas;
};

struct DocumentoXML {
    QByteArray bytes;
    std::vector<SeccionXML> secciones;
    QStringList nombres() const {
        QStringList n;
        for (const auto& s : secciones) n << s.nombre;
        return n;
    }
    const SeccionXML& operator[](const QString& nombre) const {
        for (const auto& s : secciones)
            if (s.nombre == nombre) return s;
        ADD_FAILURE() << "no section " << nombre.toStdString();
        static const SeccionXML vacia;
        return vacia;
    }
};

// Reads ELEMENTO_PRINCIPAL / section / ROWSET / ROW / field, failing the test on anything else or
// on a file that is not well-formed ISO-8859-1 XML with CRLF line ends.
inline DocumentoXML LeerDocumento(const QString& ruta) {
    DocumentoXML d;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot open " << ruta.toStdString();
        return d;
    }
    d.bytes = f.readAll();
    EXPECT_TRUE(d.bytes.startsWith("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"));
    EXPECT_TRUE(d.bytes.endsWith("</ELEMENTO_PRINCIPAL>\r\n"));
    EXPECT_EQ(d.bytes.count("\n"), d.bytes.count("\r\n"));
    QXmlStreamReader r(d.bytes);
    int nivel = 0;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartDocument) {
            EXPECT_EQ(r.documentEncoding().toString().toLower(), QStringLiteral("iso-8859-1"));
        } else if (t == QXmlStreamReader::StartElement) {
            const QString n = r.name().toString();
            switch (++nivel) {
            case 1: EXPECT_EQ(n, QStringLiteral("ELEMENTO_PRINCIPAL")); break;
            case 2: d.secciones.push_back({n, {}}); break;
            case 3: EXPECT_EQ(n, QStringLiteral("ROWSET")); break;
            case 4:
                EXPECT_EQ(n, QStringLiteral("ROW"));
                d.secciones.back().filas.push_back({});
                break;
            case 5:
                d.secciones.back().filas.back().campos.emplace_back(n, r.readElementText());
                --nivel;
                break;
            default: ADD_FAILURE() << "unexpected element " << n.toStdString();
            }
        } else if (t == QXmlStreamReader::EndElement) {
            --nivel;
        }
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return d;
}

// Every value of one field over the rows of a section.
inline QStringList Columna(const SeccionXML& s, const QString& campo) {
    QStringList out;
    for (const auto& f : s.filas) out << f[campo];
    return out;
}

// The message of the error a call raises; empty when it raises none.
inline QString MensajeDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const ErrorPrograma& e) {
        return e.descripcion;
    }
    return {};
}

// The installation database as "Vorn.mdb" in a folder of its own, with the shared data objects.
class BaseFicheros : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dirBD.isValid() && dirSalida.isValid());
        const QString ruta = dirBD.filePath(QStringLiteral("Vorn.mdb"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VORN_APP_DIR "/VORN_NEW.MDB"), ruta));
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
        cx = db::Connection::open(ruta, ClaveBaseDatos());
        gDatos = std::make_unique<cClaseDatosDAO>();
        gDatos->setConexion(cx);
        gDatos->setDirectorio(dirBD.path());
        gDataComun = std::make_unique<cDataComun>();
        gDataDeclaracion = std::make_unique<cDataDeclaracion>();
        gDataComunicaciones = std::make_unique<cDataComunicaciones>();
        gDataAnual = std::make_unique<cDataAnual>();
    }
    void TearDown() override {
        gDataComun.reset();
        gDataDeclaracion.reset();
        gDataComunicaciones.reset();
        gDataAnual.reset();
        gDatos.reset();
        cx.reset();
    }
    QStringList ficherosSalida() const { return QDir(dirSalida.path()).entryList(QDir::Files); }

    QTemporaryDir dirBD, dirSalida;
    std::shared_ptr<db::Connection> cx;
};
