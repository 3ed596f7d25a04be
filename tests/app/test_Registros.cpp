/*
 * Tests four global pieces of the program: the list of loaded forms and its newest-first
 * unloading, the table of menu commands keyed by exact text, the data-layer hooks routed to the
 * program's windows, and the Qt translations. Tests that change shared state put it back at the
 * end (the replaced command handlers, the default hooks), so later tests start from what they
 * expect. Ventana stands in for a form: an accepted close appends its name to a shared list, and
 * setting `rechazar` makes it refuse.
 */
#include "app/ComandosMenu.h"
#include "common/FormulariosCargados.h"
#include "app/InstalarGanchosDatos.h"
#include "app/InstalarTraducciones.h"
#include "data/cClaseDatosDAO.h"
#include "platform/ui/testing/FakeUserInteraction.h"
#include "platform/ui/testing/GTestPrinters.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

using Kind = ui::FakeUserInteraction::Kind;

namespace {

// A window that notes when it is unloaded, and can refuse to close.
class Ventana : public QWidget {
public:
    // The list is borrowed, not owned; it must outlive the window, since every accepted close
    // appends to it.
    Ventana(QString nombre, QStringList* descargas) : nombre_(std::move(nombre)), descargas_(descargas) {}
    bool rechazar = false;

protected:
    // Ignoring the event leaves the window open and loaded, which is the refusal the unloader has
    // to stop at.
    void closeEvent(QCloseEvent* e) override {
        if (rechazar) {
            e->ignore();
            return;
        }
        // Only accepted closes are noted, so the list gives the order in which windows actually
        // went.
        descargas_->append(nombre_);
        e->accept();
    }

private:
    QString nombre_;
    QStringList* descargas_;
};

} // namespace

TEST(FormulariosCargados, UnloadsNewestFirstAndStopsAtAWindowThatRefuses) {
    QStringList descargas;
    Ventana a("A", &descargas), b("B", &descargas), c("C", &descargas), d("D", &descargas);
    for (Ventana* v : {&a, &b, &c, &d}) RegistrarFormulario(v);
    RegistrarFormulario(&b); // twice is still once
    {
        Ventana efimera("E", &descargas);
        RegistrarFormulario(&efimera);
    } // destroyed: no longer loaded
    // Registration order is kept, the second registration of B added nothing, and E dropped out
    // when its block destroyed it.
    ASSERT_EQ(FormulariosCargados(), (QList<QWidget*>{&a, &b, &c, &d}));

    b.rechazar = true;
    // Walking newest first with A excepted: D and C close, B refuses, so the walk stops there and
    // reports false without reaching A.
    EXPECT_FALSE(DescargarFormularios(&a));
    EXPECT_EQ(descargas, (QStringList{"D", "C"}));
    EXPECT_TRUE(FormularioCargado(&a));
    EXPECT_TRUE(FormularioCargado(&b));
    EXPECT_FALSE(FormularioCargado(&c));

    b.rechazar = false;
    // Once B accepts, the second pass closes it and only the excepted A remains.
    EXPECT_TRUE(DescargarFormularios(&a));
    EXPECT_EQ(descargas, (QStringList{"D", "C", "B"}));
    EXPECT_EQ(FormulariosCargados(), (QList<QWidget*>{&a})) << "the excepted window stays";
    // With no window excepted, A goes as well and the list ends empty.
    EXPECT_TRUE(DescargarFormularios());
    EXPECT_TRUE(FormulariosCargados().isEmpty());
}

TEST(ComandosMenu, KeysCompareExactlyAndUnknownKeysDoNothing) {
    QStringList ejecutados;
    // Registrar hands back the handler it replaces; both are kept and restored at the end so the
    // global table is left as it was.
    const auto previa = ComandosMenu::Registrar("ID_DeclaracionAnual", [&] { ejecutados << "formulario"; });
    // This key differs from the previous one only by the accented ó, and the two must run
    // different handlers.
    const auto previaFichero = ComandosMenu::Registrar("ID_DeclaraciónAnual", [&] { ejecutados << "fichero"; });

    EXPECT_TRUE(ComandosMenu::Ejecutar("ID_DeclaraciónAnual"));
    EXPECT_TRUE(ComandosMenu::Ejecutar("ID_DeclaracionAnual"));
    // A change of case, a trailing space, a menu caption and the empty key each match nothing and
    // run nothing.
    for (const char* otra : {"id_declaracionanual", "ID_DeclaracionAnual ", "&Gestión", ""})
        EXPECT_FALSE(ComandosMenu::Ejecutar(QString::fromUtf8(otra))) << otra;
    // Each key ran its own handler once, in the order executed.
    EXPECT_EQ(ejecutados, (QStringList{"fichero", "formulario"}));

    ComandosMenu::Registrar("ID_DeclaracionAnual", previa);
    ComandosMenu::Registrar("ID_DeclaraciónAnual", previaFichero);
}

TEST(InstalarGanchosDatos, DataLayerTalksThroughTheProgramWindows) {
    // InstalarGanchosDatos changes the defaults every later instance copies, so they are saved
    // here and restored at the end.
    const GanchosDatos previos = cClaseDatosDAO::ganchosPorDefecto();
    ui::ScopedFakeInteraction fake;
    InstalarGanchosDatos();
    cClaseDatosDAO datos; // a new instance starts from the installed hooks
    GanchosDatos& g = datos.ganchos();

    g.mensaje("El registro está bloqueado");
    EXPECT_EQ(fake->programMessages(), QStringList{"El registro está bloqueado"});

    const struct {
        ui::Answer respuesta;
        RespuestaReintento esperada;
    } casos[] = {{ui::Answer::Yes, RespuestaReintento::Si},
                 {ui::Answer::No, RespuestaReintento::No},
                 {ui::Answer::Cancel, RespuestaReintento::Cancelar}};
    for (const auto& c : casos) {
        // Each case primes the fake with one answer before the data layer asks its retry question.
        fake->expectQuestion("¿Reintentar?", c.respuesta);
        EXPECT_EQ(g.preguntarReintento("Registro bloqueado ¿Reintentar?"), c.esperada);
    }
    const auto preguntas = fake->recordsOf(Kind::Question);
    ASSERT_EQ(preguntas.size(), 3u);
    // The question goes out with the title "Sucesos" and Yes, No and Cancel buttons.
    EXPECT_EQ(preguntas[0].title, "Sucesos");
    EXPECT_EQ(preguntas[0].buttons, ui::Buttons::YesNoCancel);
    EXPECT_FALSE(g.inscripcionCargada());

    cClaseDatosDAO::ganchosPorDefecto() = previos;
}

TEST(InstalarTraducciones, QtDialogsSpeakSpanish) {
    // Fails when the system's Qt translation files are absent.
    ASSERT_TRUE(InstalarTraducciones()) << "qt6-translations-l10n is not installed";
    // A string from Qt's own platform-theme context shows Qt's catalogue was loaded, not only the
    // program's.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancelar");
}
