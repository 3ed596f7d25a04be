/*
 * Installs one application-wide event filter that turns a plain F1 press into MostrarAyuda. The
 * main window gets an empty view name; any other window gets the name VistaAyuda builds from its
 * object names and visible tab strips.
 */
#include "app/shell/AyudaF1.h"

#include "app/shell/Main.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QSet>
#include <QTabWidget>

namespace {

class AyudaF1 : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const auto* tecla = static_cast<QKeyEvent*>(e);
        // Only F1 with no modifier is handled; Shift+F1 and other combinations pass through.
        if (tecla->key() != Qt::Key_F1 || tecla->modifiers() != Qt::NoModifier) return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w) return false;
        const QWidget* ventana = w->window();
        MostrarAyuda(qobject_cast<const QMainWindow*>(ventana) ? QString() : VistaAyuda(ventana));
        // The key press is consumed, so the focused widget never sees F1.
        return true;
    }
};

} // namespace

QString VistaAyuda(const QWidget* ventana) {
    if (!ventana) return {};
    QString nombre = ventana->objectName();
    // Only the parent's first segment before '-' is kept, so the parent's tab numbers are dropped.
    // A dialog named "frmBusquedaEntradas" over a parent at "frmInscripcion-2" becomes
    // "frmInscripcion-frmBusquedaEntradas".
    if (const QWidget* padre = ventana->parentWidget() ? ventana->parentWidget()->window() : nullptr;
        padre && !qobject_cast<const QMainWindow*>(padre) && !padre->objectName().isEmpty())
        nombre = VistaAyuda(padre).section(QLatin1Char('-'), 0, 0) + QLatin1Char('-') + nombre;
    // Tab widgets inside nested windows are skipped by the window() check; the index is shown
    // counting from 1.
    for (const QTabWidget* t : ventana->findChildren<QTabWidget*>())
        if (t->isVisible() && t->window() == ventana && t->currentIndex() >= 0)
            nombre += QLatin1Char('-') + QString::number(t->currentIndex() + 1);
    return nombre;
}

void InstalarAyudaF1() {
    // The static pointer makes later calls do nothing. The filter is owned by qApp.
    static AyudaF1* filtro = nullptr;
    if (filtro || !qApp) return;
    filtro = new AyudaF1(qApp);
    qApp->installEventFilter(filtro);
}
