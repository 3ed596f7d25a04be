#include "RecorridoVentanas.h"

#include "app/shell/mdiPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

// A window that is still open after this long is closed by force and reported.
constexpr int kPlazoMs = 120000;

QString SinMnemonico(QString texto) {
    texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
    texto.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    texto.remove(QLatin1Char('&'));
    texto.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return texto;
}

void Esperar() {
    // Lets layouts, list fills and repaints run as they would between two clicks.
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
}

// The tools of a window that open a dialog of their own, in the order they are tried.
const char* const kHerramientasConDialogo[] = {"ID_Buscar", "ID_Imprimir"};

class Recorrido {
public:
    Recorrido(mdiPrincipal& principal, const VisitanteVentana& visitar) : principal_(principal), visitar_(visitar) {
        reloj_.start();
    }

    // Runs `abrir` (which returns when its windows are closed) and walks every modal window it
    // brings up, named after `prefijo` (the parent view) and `orden`.
    void Abrir(const QString& prefijo, const QString& orden, const std::function<void()>& abrir, bool debeAbrir) {
        QTimer sondeo;
        sondeo.setInterval(10);
        int propios = 0;
        QObject::connect(&sondeo, &QTimer::timeout, [&] {
            QWidget* w = QApplication::activeModalWidget();
            // Marked on the window itself: a new window may take a closed one's address.
            if (!w || w->property("vornVisto").toBool()) return;
            if (reloj_.elapsed() > kPlazoMs) {
                fallos_ << QStringLiteral("%1: la ventana %2 no se cerró a tiempo").arg(orden, w->objectName());
                w->setProperty("vornVisto", true);
                QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
                return;
            }
            sondeo.stop();
            w->setProperty("vornVisto", true);
            ++propios;
            QPointer<QWidget> ventana(w);
            Ventana(ventana, prefijo, orden);
            // The close box, as a person leaves; a window that refuses stays listed below.
            if (ventana) ventana->close();
            Esperar();
            if (ventana && ventana->isVisible()) {
                fallos_ << QStringLiteral("%1: la ventana %2 no se dejó cerrar").arg(orden, ventana->objectName());
                QMetaObject::invokeMethod(ventana, "reject", Qt::QueuedConnection);
            }
            sondeo.start();
        });
        sondeo.start();
        abrir();
        sondeo.stop();
        if (debeAbrir && propios == 0) fallos_ << QStringLiteral("%1: no abrió ninguna ventana").arg(orden);
    }

    QStringList fallos() const { return fallos_; }

private:
    void Ventana(QPointer<QWidget> w, const QString& prefijo, const QString& orden) {
        Esperar();
        const QString propio = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        QString base = prefijo.isEmpty() ? propio : prefijo + QLatin1Char('-') + propio;
        const int n = ++usados_[base];
        if (n > 1) base += QLatin1Char('_') + QString::number(n);
        QSet<QTabWidget*> hechas;
        Pestanas(w, base, orden, {}, hechas);
        if (!w) return;
        // Back on the first tab of every tab strip, where the tools act on the entry on screen.
        for (QTabWidget* t : hechas)
            if (t && t->count() > 0 && t->currentIndex() != 0) Pulsar(t, 0);
        for (const char* clave : kHerramientasConDialogo) {
            if (!w) return;
            QAction* a = w->findChild<QAction*>(QString::fromLatin1(clave));
            if (!a || !a->isEnabled() || !a->isVisible()) continue;
            Abrir(base, QString::fromLatin1(clave), [a = QPointer<QAction>(a)] {
                if (a) a->trigger();
            }, false);
        }
    }

    static void Pulsar(QTabWidget* t, int i) {
        QTabBar* barra = t->tabBar();
        const QRect r = barra->tabRect(i);
        if (barra->rect().contains(r.center())) QTest::mouseClick(barra, Qt::LeftButton, {}, r.center());
        // A tab scrolled out of its bar cannot be clicked; the layout check reports such bars.
        else t->setCurrentIndex(i);
        Esperar();
    }

    // Every combination of tabs: the first visible tab strip not yet walked, each of its tabs in
    // turn, and inside each the strips it shows.
    void Pestanas(QPointer<QWidget> w, const QString& base, const QString& orden, const QStringList& titulos,
                  QSet<QTabWidget*>& hechas) {
        if (!w) return;
        QTabWidget* tira = nullptr;
        for (QTabWidget* t : w->findChildren<QTabWidget*>())
            if (t->isVisible() && !hechas.contains(t)) {
                tira = t;
                break;
            }
        if (!tira) {
            visitar_({base, w->objectName(), orden, titulos, w});
            return;
        }
        hechas.insert(tira);
        QPointer<QTabWidget> guardada(tira);
        for (int i = 0; guardada && i < guardada->count(); ++i) {
            if (!guardada->isTabEnabled(i) || !guardada->isTabVisible(i)) continue;
            Pulsar(guardada, i);
            if (!w || !guardada || guardada->currentIndex() != i) {
                fallos_ << QStringLiteral("%1: la pestaña \"%2\" no se abrió")
                               .arg(base, guardada ? SinMnemonico(guardada->tabText(i)) : QString());
                continue;
            }
            QSet<QTabWidget*> dentro = hechas;
            Pestanas(w, base + QLatin1Char('-') + QString::number(i + 1), orden,
                     titulos + QStringList{SinMnemonico(guardada->tabText(i))}, dentro);
            hechas.unite(dentro);
        }
    }

    mdiPrincipal& principal_;
    const VisitanteVentana& visitar_;
    QElapsedTimer reloj_;
    QHash<QString, int> usados_;
    QStringList fallos_;
};

} // namespace

QStringList OrdenesConVentana() {
    return {
        QStringLiteral("ID_Comunicacion"),
        QStringLiteral("ID_Inscripcion"),
        QStringLiteral("ID_Declaracion"),
        QStringLiteral("ID_DeclaracionAnual"),
        QStringLiteral("ID_Propietarios_Productores"),
        QStringLiteral("ID_Propietarios_Almacenistas"),
        QStringLiteral("ID_Bodegas"),
        QStringLiteral("ID_Declaraciones"),
        QStringLiteral("ID_Productores"),
        QStringLiteral("ID_Proveedores"),
        QStringLiteral("ID_justificante"),
        QStringLiteral("ID_Declaracion_Pro"),
        QStringLiteral("ID_FicheroComunicacion"),
        QStringLiteral("ID_FicheroDeclaracion"),
        QStringLiteral("ID_DeclaraciónAnual"),
        QStringLiteral("ID_FicheroExistencias"),
        QStringLiteral("ID_FicheroProduccion"),
        // The master-data import asks for its archive before its window opens.
        QStringLiteral("ID_Acercade"),
    };
}

QStringList RecorrerVentanas(mdiPrincipal& principal, const VisitanteVentana& visitar, const QStringList& ordenes) {
    Recorrido r(principal, visitar);
    QPointer<mdiPrincipal> p(&principal);
    for (const QString& orden : ordenes)
        r.Abrir({}, orden, [p, orden] {
            if (p) p->Menu_ToolClick(orden);
        }, true);
    return r.fallos();
}

bool GuardarCaptura(const VistaVentana& vista, const QString& carpeta) {
    if (!vista.widget || !QDir().mkpath(carpeta)) return false;
    return vista.widget->grab().save(QDir(carpeta).filePath(vista.nombre + QStringLiteral(".png")), "PNG");
}
