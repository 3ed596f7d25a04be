// Every entry of every form, opened and saved again after a change typed and taken back, leaves
// every stored row as it was; then one typed change reaches one column only. Run on three small
// offices: as generated, with gaps (Nulls, codes no master knows) and with edges (full-width
// text, three decimals, leap days, quantities in older shapes).
#include "GeneradorOficina.h"

#include "../support/FormulariosOficina.h"
#include "../support/Usuario.h"

#include "app/BaseDatos.h"
#include "data/cClaseDatosDAO.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/testing/FakeUserInteraction.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>

namespace {

const TamanoOficina kTamano{/*solicitudes*/ 6, /*comunicaciones*/ 6, /*anuales*/ 4, /*propietarios*/ 6,
                            /*bodegas*/ 3,     /*produccion*/ 3,     /*lineas3A*/ 18, /*justificantes*/ 6};

enum class Oficina { Generada, Huecos, Bordes };

// The forms the round trip covers on every office, and the box each one types into.
const std::map<std::string, const char*> kCampoTocado = {
    {"frmPropietario", "TX_NOMBRE_RS"},
    {"frmBodega", "TX_ROTULO"},
    {"frmJustificantes", "TX_LUGAR"},
};

const std::map<std::string, QString> kTablaTocada = {
    {"frmPropietario", "VORND_DECL_EXIST_PROPIETARIOS"},
    {"frmBodega", "VORND_DECL_EXIST_BODEGAS"},
    {"frmJustificantes", "VORND_DECL_PROD_3B"},
};

// Columns a save writes by design whatever the user did: none yet.
const std::set<QString> kColumnasDeFecha = {};

class IdaYVuelta : public ::testing::TestWithParam<Oficina> {
protected:
    // Saves the entry on screen: true when stored; a refusal names what is missing, and an
    // engine error never reaches the user.
    bool guardar(cFormularioRegistro& f) {
        f.Herramienta(QStringLiteral("ID_Guardar"))->trigger();
        for (const auto& r : fake->records()) {
            EXPECT_FALSE(r.text.contains("Procedimento")) << r.text.toStdString();
        }
        const bool refusado = f.Modificado();
        if (refusado) {
            EXPECT_FALSE(fake->programMessages().isEmpty()) << "a refused save says why";
        }
        fake->clearRecords();
        return !refusado;
    }
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        for (Oficina o : {Oficina::Generada, Oficina::Huecos, Oficina::Bordes}) {
            const QString carpeta = dir_->filePath(QString::number(int(o)));
            QDir().mkpath(carpeta);
            const QString fichero = QDir(carpeta).filePath("Vorn.mdb");
            GenerarOficina(QStringLiteral(VORN_APP_DIR "/VORN_NEW.MDB"), fichero, kTamano);
            if (o == Oficina::Huecos) AplicarVariante(fichero, VarianteOficina::Huecos);
            if (o == Oficina::Bordes) AplicarVariante(fichero, VarianteOficina::Bordes);
        }
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        previo_ = QDir::currentPath();
        AbrirBaseDatos(dir_->filePath(QString::number(int(GetParam()))));
        ASSERT_TRUE(gDatos);
    }
    void TearDown() override {
        CerrarBaseDatos();
        QDir::setCurrent(previo_);
    }

    // Every row of every entries' table, each column as its storage class and SQL literal, sorted.
    // The Id columns are left out: a save that writes a grid's rows again numbers them anew.
    static std::map<QString, QStringList> volcado() {
        db::Connection& cx = gDatos->Conexion();
        std::map<QString, QStringList> r;
        const db::Recordset tablas = cx.queryNative(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'LOVA%' AND name NOT LIKE 'VORNP%' "
            "AND name NOT LIKE 'sqlite%' AND name NOT IN ('SYS_CONSULTAS', 'VORN_MATERIAS', 'VORND_DECLARATIVAS', "
            "'VORND_PRODUCTOS_ENV', 'VORND_SUBPRODUCTOS_ENV', 'VORN_VERSIONES', 'VERSIONES') AND name NOT LIKE "
            "'VORN_TIPOS%'");
        for (int t = 0; t < tablas.RecordCount(); ++t) {
            const QString tabla = tablas.at(t, 0).str();
            QStringList columnas;
            for (const db::ColumnInfo& c : cx.tableSchema(tabla))
                if (c.name.compare("Id", Qt::CaseInsensitive) != 0)
                    columnas << "'" + c.name + "=' || typeof(\"" + c.name + "\") || ':' || quote(\"" + c.name + "\")";
            const db::Recordset filas =
                cx.queryNative(("SELECT " + columnas.join(" || '|' || ") + " FROM \"" + tabla + "\"").toStdString());
            QStringList& v = r[tabla];
            for (int i = 0; i < filas.RecordCount(); ++i) v << filas.at(i, 0).str();
            v.sort();
        }
        return r;
    }
    // The columns that differ between two dumps, as "TABLE.COLUMN" ("TABLE.(filas)" when rows
    // came or went).
    static std::set<QString> cambios(const std::map<QString, QStringList>& a, const std::map<QString, QStringList>& b) {
        std::set<QString> r;
        for (const auto& [tabla, filas] : a) {
            const QStringList& otras = b.at(tabla);
            if (filas == otras) continue;
            QStringList quitadas, puestas;
            std::set_difference(filas.begin(), filas.end(), otras.begin(), otras.end(), std::back_inserter(quitadas));
            std::set_difference(otras.begin(), otras.end(), filas.begin(), filas.end(), std::back_inserter(puestas));
            if (quitadas.size() != puestas.size()) r.insert(tabla + ".(filas)");
            for (qsizetype i = 0; i < std::min(quitadas.size(), puestas.size()); ++i) {
                const QStringList x = quitadas[i].split('|'), y = puestas[i].split('|');
                for (qsizetype k = 0; k < std::min(x.size(), y.size()); ++k)
                    if (x[k] != y[k]) r.insert(tabla + "." + x[k].section('=', 0, 0));
            }
        }
        return r;
    }
    static std::string texto(const std::set<QString>& s) {
        QStringList l(s.begin(), s.end());
        return l.join(", ").toStdString();
    }

    static inline QTemporaryDir* dir_ = nullptr;
    QString previo_;
    ui::ScopedFakeInteraction fake;
};

TEST_P(IdaYVuelta, EveryEntrySavedAgainKeepsEveryStoredByte) {
    int entradas = 0, columnas = 0, rechazadas = 0;
    size_t cambiosTotales = 0;
    for (const FormularioOficina& c : FormulariosOficina()) {
        const auto campo = kCampoTocado.find(c.nombre);
        if (campo == kCampoTocado.end()) continue;
        auto f = c.crear();
        f->show();
        QCoreApplication::processEvents();
        auto* lista = f->findChild<ui::ListGrid*>("GridEX1");
        ASSERT_TRUE(lista) << c.nombre;
        auto* pestanas = f->findChild<QTabWidget*>("vsIndexTab1");
        for (int fila = 0; fila < lista->rowCount(); ++fila) {
            SCOPED_TRACE(std::string(c.nombre) + " fila " + std::to_string(fila));
            fake->clearRecords();
            usuario::PulsarPestana(pestanas, 0);
            usuario::PulsarFila(lista, fila);
            usuario::PulsarPestana(pestanas, 1);
            QCoreApplication::processEvents();
            const auto antes = volcado();
            auto* l = f->findChild<QLineEdit*>(QString::fromUtf8(campo->second));
            ASSERT_TRUE(l);
            // The field's own text comes back, as a user who changed their mind (a full box takes
            // no more: its last character is taken away and typed again).
            l->setFocus();
            l->end(false);
            const QString ultimo = l->text().right(1);
            if (ultimo.isEmpty()) {
                QTest::keyClicks(l, "x");
                QTest::keyClick(l, Qt::Key_Backspace);
            } else {
                QTest::keyClick(l, Qt::Key_Backspace);
                // Sent with its text: the keys of accented letters and ñ carry them as a keyboard does.
                QTest::sendKeyEvent(QTest::Click, l, Qt::Key(ultimo.at(0).toUpper().unicode()), ultimo, Qt::NoModifier);
            }
            const bool guardada = guardar(*f);
            std::set<QString> cambiadas = cambios(antes, volcado());
            for (const QString& fecha : kColumnasDeFecha) cambiadas.erase(fecha);
            EXPECT_TRUE(cambiadas.empty()) << texto(cambiadas);
            cambiosTotales += cambiadas.size();
            ++entradas;
            for (const auto& [tabla, filas] : antes) columnas += int(filas.size()) * int(gDatos->Conexion().tableSchema(tabla).size());
            if (!guardada) {
                // Refused for what it lacks: nothing else to check on this entry.
                ++rechazadas;
                fake->expectQuestion("¿Desea guardar los cambios?", ui::Answer::No);
                continue;
            }

            // One typed change reaches its own column and no other.
            const auto guardado = volcado();
            l->setFocus();
            l->end(false);
            if (l->text().size() >= l->maxLength()) QTest::keyClick(l, Qt::Key_Backspace);
            QTest::keyClicks(l, "z");
            ASSERT_TRUE(guardar(*f));
            cambiadas = cambios(guardado, volcado());
            EXPECT_EQ(cambiadas.size(), 1u) << texto(cambiadas);
            EXPECT_EQ(cambiadas.count(kTablaTocada.at(c.nombre) + "." + campo->second), 1u) << texto(cambiadas);
        }
        f->close();
    }
    EXPECT_GT(entradas, 0);
    std::printf("Entradas abiertas: %d (guardadas %d, rechazadas por lo que les falta %d); columnas comparadas: %d; "
                "columnas cambiadas: %zu\n",
                entradas, entradas - rechazadas, rechazadas, columnas, cambiosTotales);
}

INSTANTIATE_TEST_SUITE_P(Oficinas, IdaYVuelta, ::testing::Values(Oficina::Generada, Oficina::Huecos, Oficina::Bordes),
                         [](const ::testing::TestParamInfo<Oficina>& i) {
                             return i.param == Oficina::Generada ? "Generada" : i.param == Oficina::Huecos ? "Huecos" : "Bordes";
                         });

} // namespace
