// Every window of the program opened as a person opens it, at 1280×900 on a small generated
// office, and looked at as a person would: nothing cut, nothing over the menu, every mnemonic
// unique, the Tab key reading the window in order. With VORN_CAPTURAS set, each view's picture
// is written there.

#include "GeneradorOficina.h"
#include "RecorridoVentanas.h"
#include "RevisionVentana.h"

#include "app/BaseDatos.h"
#include "app/Globales.h"
#include "data/cClaseDatosDAO.h"
#include "app/shell/mdiPrincipal.h"
#include "common/FormulariosCargados.h"
#include "platform/ui/testing/FakeUserInteraction.h"
#include "platform/ui/testing/ModalDriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The main window's area below its menu bar, worked out from what is on screen.
QRect ZonaLibre(const mdiPrincipal& p) {
    QRect r = p.geometry();
    r.setTop(p.menuBar()->mapToGlobal(QPoint(0, p.menuBar()->height())).y());
    return r;
}

// The small office opened under a maximised main window, as a user starts the program.
class Oficina {
public:
    Oficina() {
        GenerarOficina(QStringLiteral(VORN_APP_DIR "/VORN_NEW.MDB"), dir.filePath("Vorn.mdb"), OficinaDeLasVentanas());
        EstablecerDirectorioAplicacion(dir.path());
        AbrirBaseDatos(dir.path());
        principal = new mdiPrincipal();
        principal->showMaximized();
        QApplication::processEvents();
    }
    ~Oficina() {
        delete principal;
        DescargarFormularios();
        CerrarBaseDatos();
        EstablecerDirectorioAplicacion({});
    }
    QTemporaryDir dir;
    mdiPrincipal* principal = nullptr;
};

// Findings known and not mended yet (a view, or the start of its name, and the finding): each is reported while it lasts, and the test fails once it
// is gone so that its line is removed here. A new finding always fails.
const struct {
    const char* vista;
    const char* hallazgo;
} kPendientes[] = {
    {"frmInscripcion-7", "de TX_PROCEDIMIENTO a chkDocumentos_2"},
    {"frmDeclaracion-5", "de SSCommand5 a SSCommand12"},
    {"frmDeclaracion-5", "de SSCommand11 a VSFlexGrid6"},
    {"frmDeclaracion-6", "de SSCommand9 a VSFlexGrid4"},
    {"frmDeclaracion-7", "de SSCommand3 a VSFlexGrid1"},
    {"frmDeclaracion-8", "de SSOption16 a SSOption17"},
    {"frmDeclaracionExistencias-3", "grdProdExt \"Descripción\""},
    {"frmDeclaracionExistencias-3", "grdProdExt \"Observaciones\""},
    {"frmDeclaracionExistencias-frmVistaPrevia", "de QScrollArea a cboZoom"},
    {"frmDeclaracionProduccion-frmVistaPrevia", "de QScrollArea a cboZoom"},
    {"frmDeclaracionProduccion-3", "grdProdCuadroE \"Descripción\""},
    {"frmDeclaracionProduccion-4", "grdProdMaestroIIIA \"Total Rendimiento(hl/ha)\""},
    {"frmDeclaracionProduccion-4", "grdProdMaestroIIIA \"Hectolitros obtenidos\""},
    {"frmDeclaracionProduccion-5", "grdProdCuadroB \"Superficie (ha)\""},
    {"frmDeclaracionProduccion-5", "grdProdCuadroB \"Nº Referencia\""},
};

TEST(Ventanas, EveryWindowTabAndDialogOpensWholeAt1280x900) {
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    ASSERT_EQ(pantalla->geometry().size(), QSize(1280, 900))
        << "run with QT_QPA_PLATFORM=offscreen:configfile=<pantalla_1280x900.json> (ctest does)";
    ui::ScopedFakeInteraction fake;
    Oficina oficina;
    ASSERT_TRUE(gDatos);
    mdiPrincipal* principal = oficina.principal;
    const QString capturas = qEnvironmentVariable("VORN_CAPTURAS");
    QStringList hallazgos;
    QStringList vistas;
    QSet<QString> vistosPendientes;
    const QStringList fallos = RecorrerVentanas(*principal, [&](const VistaVentana& v) {
        vistas << v.nombre;
        for (const QString& h : RevisarVentana(v.widget, ZonaLibre(*principal))) {
            bool pendiente = false;
            for (const auto& p : kPendientes)
                if (v.nombre.startsWith(QString::fromUtf8(p.vista)) && h.contains(QString::fromUtf8(p.hallazgo))) {
                    pendiente = true;
                    vistosPendientes.insert(QString::fromUtf8(p.vista) + QString::fromUtf8(p.hallazgo));
                }
            if (!pendiente)
                hallazgos << QStringLiteral("%1 (%2): %3").arg(v.nombre, v.pestanas.join(QStringLiteral(" > ")), h);
        }
        if (!capturas.isEmpty()) {
            EXPECT_TRUE(GuardarCaptura(v, capturas)) << v.nombre.toStdString();
        }
    });
    EXPECT_TRUE(fallos.isEmpty()) << fallos.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(hallazgos.isEmpty()) << hallazgos.size() << " hallazgos:\n"
                                     << hallazgos.join(QLatin1Char('\n')).toStdString();
    for (const auto& p : kPendientes)
        EXPECT_TRUE(vistosPendientes.contains(QString::fromUtf8(p.vista) + QString::fromUtf8(p.hallazgo)))
            << p.vista << ": \"" << p.hallazgo << "\" no longer happens; take it off the pending list";
    // The walk reached the tabs and the dialogs behind the tools, not only the first views.
    for (const char* vista : {"frmDeclaracion-9", "frmDeclaracionProduccion-5", "frmInscripcion-frmBusquedaI",
                              "frmDeclaracionExistencias-frmVistaPrevia", "frmDelegacion", "frmGeneraDeclaracion"})
        EXPECT_TRUE(vistas.contains(QString::fromUtf8(vista))) << vista << " not seen in:\n"
                                                               << vistas.join(QLatin1Char(' ')).toStdString();
    // Tools may tell why they do nothing here; none fails.
    for (const QString& m : fake->programMessages()) EXPECT_FALSE(m.contains(QStringLiteral("Error"))) << m.toStdString();
}

// F1 opens the guide where it shows the window and tab on screen, or the window's chapter when
// the guide has no place for that tab.
TEST(Ventanas, F1OpensTheGuideAtTheViewOnScreen) {
    ui::ScopedFakeInteraction fake;
    Oficina oficina;
    ASSERT_TRUE(gDatos);
    const QDir dir(oficina.dir.path());
    dir.mkpath("ayuda/ir");
    for (const char* pagina : {"ayuda/index.html", "ayuda/ir/frmBodega.html", "ayuda/ir/frmBodega-2.html"}) {
        QFile f(dir.filePath(pagina));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    mdiPrincipal* principal = oficina.principal;

    const auto f1EnLaPestana = [&](int pestana) {
        ui::ModalDriver driver;
        driver.expect(
            [pestana](QWidget* f) {
                auto* tabs = f->findChild<QTabWidget*>();
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(pestana).center());
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f, Qt::Key_F1);
            },
            ui::ModalDriver::Finish::Reject);
        fake->clearRecords();
        principal->Herramienta("ID_Bodegas")->trigger();
        EXPECT_FALSE(driver.failed()) << driver.failureText();
        const auto abiertos = fake->recordsOf(ui::FakeUserInteraction::Kind::OpenWithProgram);
        return abiertos.empty() ? QString() : dir.relativeFilePath(abiertos.back().path);
    };
    EXPECT_EQ(f1EnLaPestana(1), "ayuda/ir/frmBodega-2.html");
    EXPECT_EQ(f1EnLaPestana(0), "ayuda/ir/frmBodega.html") << "no page for the list tab: the chapter";
    QFile::remove(dir.filePath("ayuda/ir/frmBodega.html"));
    QFile::remove(dir.filePath("ayuda/ir/frmBodega-2.html"));
    EXPECT_EQ(f1EnLaPestana(1), "ayuda/index.html") << "no chapter: the guide's start";
}

// Each check on a small window that has exactly its fault, and on the same window mended.
TEST(Ventanas, EachCheckSeesItsFaultAndOnlyIt) {
    struct Caso {
        const char* nombre;
        std::function<void(QDialog&, QGridLayout&)> construir;
        QStringList (*revisar)(QWidget*);
        const char* hallazgo; // empty: nothing to find
    };
    const auto etiquetaEstrecha = [](QDialog& d, QGridLayout& g) {
        auto* l = new QLabel(QStringLiteral("Nº de industrias agrarias"), &d);
        l->setFixedWidth(40);
        g.addWidget(l, 0, 0);
    };
    const auto dosMnemonicos = [](QDialog& d, QGridLayout& g) {
        auto* caja = new QLineEdit(&d);
        auto* l = new QLabel(QStringLiteral("&Apellidos"), &d);
        l->setBuddy(caja);
        g.addWidget(l, 0, 0);
        g.addWidget(caja, 0, 1);
        g.addWidget(new QPushButton(QStringLiteral("&Aceptar"), &d), 1, 1);
    };
    const auto tabuladorAtras = [](QDialog& d, QGridLayout& g) {
        // Made first, so first in the Tab order, but placed below.
        auto* abajo = new QLineEdit(&d);
        auto* arriba = new QLineEdit(&d);
        g.addWidget(arriba, 0, 0);
        g.addWidget(abajo, 1, 0);
    };
    const auto sano = [](QDialog& d, QGridLayout& g) {
        auto* caja = new QLineEdit(&d);
        auto* l = new QLabel(QStringLiteral("&Nombre"), &d);
        l->setBuddy(caja);
        g.addWidget(l, 0, 0);
        g.addWidget(caja, 0, 1);
        g.addWidget(new QCheckBox(QStringLiteral("&Activa"), &d), 1, 1);
        g.addWidget(new QPushButton(QStringLiteral("A&ceptar"), &d), 2, 1);
    };
    const Caso casos[] = {
        {"cut caption", etiquetaEstrecha, RevisarTextosCortados, "texto cortado"},
        {"caption with room", sano, RevisarTextosCortados, ""},
        {"one letter twice", dosMnemonicos, RevisarMnemonicos, "Alt+A repetido"},
        {"letters unique", sano, RevisarMnemonicos, ""},
        {"Tab goes up", tabuladorAtras, RevisarOrdenTabulacion, "hacia arriba"},
        {"Tab reads down", sano, RevisarOrdenTabulacion, ""},
    };
    for (const Caso& c : casos) {
        QDialog d;
        auto* g = new QGridLayout(&d);
        c.construir(d, *g);
        d.show();
        QApplication::processEvents();
        const QStringList r = c.revisar(&d);
        if (*c.hallazgo) {
            ASSERT_EQ(r.size(), 1) << c.nombre << ": " << r.join('\n').toStdString();
            EXPECT_TRUE(r[0].contains(QString::fromUtf8(c.hallazgo))) << c.nombre << ": " << r[0].toStdString();
        } else {
            EXPECT_TRUE(r.isEmpty()) << c.nombre << ": " << r.join('\n').toStdString();
        }
    }
}

TEST(Ventanas, AWindowOverTheMenuOrBelowItsLayoutSizeIsSeen) {
    // Never shown: its geometry is exactly what is set, as a window system may give it.
    QDialog d;
    auto* g = new QGridLayout(&d);
    g->setSizeConstraint(QLayout::SetNoConstraint);
    for (int i = 0; i < 6; ++i) g->addWidget(new QLineEdit(&d), i, 0);
    const QRect zona(0, 30, 1280, 870);
    d.setGeometry(100, 100, d.sizeHint().width(), d.sizeHint().height());
    EXPECT_TRUE(RevisarGeometria(&d, zona).isEmpty()) << RevisarGeometria(&d, zona).join('\n').toStdString();
    d.setGeometry(100, 10, d.sizeHint().width(), d.sizeHint().height());
    EXPECT_EQ(RevisarGeometria(&d, zona).size(), 1) << "over the menu bar";
    d.setGeometry(100, 100, 149, 40);
    ASSERT_EQ(RevisarGeometria(&d, zona).size(), 1);
    EXPECT_TRUE(RevisarGeometria(&d, zona)[0].contains(QStringLiteral("menos que su diseño")));
}

} // namespace
