/*
 * Installs an application-wide event filter that places each dialog window as it is shown and
 * remembers its geometry when it hides. On a Show that the window system did not send, the filter
 * lays the dialog out and starts from its current geometry, centred in the free area when nothing
 * moved it, or from the geometry remembered under its objectName. It then fits that rectangle into
 * the free area with placeInFreeArea. freeArea prefers the central widget of a visible main window
 * and falls back to the screen's available area. Maximised or full-screen dialogs are left alone.
 */
#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QHash>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>

namespace ui {

namespace {

// Dynamic property set once the filter has placed a dialog and never cleared, so a remembered
// geometry is applied only to a dialog object not yet placed, such as a fresh instance with the
// same objectName.
const char* const kPlaced = "vornPlaced";

// Looks first for a visible QMainWindow owning one of the dialog's ancestors, then for any visible
// top-level QMainWindow; null when neither exists.
const QMainWindow* mainWindow(const QWidget* dialog) {
    for (const QWidget* p = dialog ? dialog->parentWidget() : nullptr; p; p = p->parentWidget())
        if (const auto* m = qobject_cast<const QMainWindow*>(p->window()); m && m->isVisible()) return m;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (const auto* m = qobject_cast<const QMainWindow*>(w); m && m->isVisible()) return m;
    return nullptr;
}

class Placement : public QObject {
public:
    using QObject::QObject;

protected:
    // Always returns false, so Show and Hide still reach the dialog after the filter has adjusted
    // it.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Show && e->type() != QEvent::Hide) return false;
        auto* d = qobject_cast<QDialog*>(o);
        // Spontaneous events come from the window system, such as restoring a minimised window,
        // and must not move a window the user already placed.
        if (!d || !d->isWindow() || e->spontaneous()) return false;
        // Windows meant to cover the screen keep doing so.
        if (d->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return false;
        if (e->type() == QEvent::Hide) {
            // Only named dialogs this filter placed are remembered, keyed by objectName;
            // geometry() excludes the frame, matching what setGeometry takes on the next show.
            if (!d->objectName().isEmpty() && d->property(kPlaced).toBool()) remembered_[d->objectName()] = d->geometry();
            return false;
        }
        // The hint of a window whose pages were never polished or laid out is too small.
        d->ensurePolished();
        // Activating the layout makes sizeHint() reflect the contents before it is used as the
        // minimum size.
        if (d->layout()) d->layout()->activate();
        QRect asked = d->geometry();
        const QRect free = freeArea(d);
        // A dialog nobody placed would be centred over its parent by Qt; centre it in the free area instead.
        if (!d->testAttribute(Qt::WA_Moved)) asked.moveCenter(free.center());
        if (!d->property(kPlaced).toBool()) {
            const auto it = remembered_.constFind(d->objectName());
            // A remembered rectangle replaces both the position and the size chosen above.
            if (it != remembered_.cend() && !d->objectName().isEmpty()) asked = *it;
        }
        const QRect frame = d->frameGeometry();
        // Frame thickness per side, for example geometry left 108 with frame left 100 gives a left
        // margin of 8.
        const QMargins margins(d->geometry().left() - frame.left(), d->geometry().top() - frame.top(),
                               frame.right() - d->geometry().right(), frame.bottom() - d->geometry().bottom());
        // Setting it even when unchanged marks it placed, so QDialog does not move it again.
        d->setGeometry(placeInFreeArea(free, asked, d->sizeHint(), margins));
        d->setProperty(kPlaced, true);
        return false;
    }

private:
    // Lives as long as the filter, which is parented to qApp, so geometries survive only for one
    // run.
    QHash<QString, QRect> remembered_;
};

} // namespace

// Returns the central widget's rectangle in global coordinates, leaving out menu, tool and status
// bars, or the main window's geometry if it has no central widget; an empty QRect when there is
// neither a main window nor a screen.
QRect freeArea(const QWidget* dialog) {
    if (const QMainWindow* m = mainWindow(dialog)) {
        if (const QWidget* c = m->centralWidget()) return {c->mapToGlobal(QPoint(0, 0)), c->size()};
        return m->geometry();
    }
    const QScreen* s = dialog && dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect();
}

// Example: free 1000x800 at the origin, 8-pixel frame on each side, asked 300x200 at (900,100),
// hint 400x150: room is 984x784, size becomes 400x200, and the framed rect would pass x 1000, so
// the framed 416x216 is centred in free and the frame removed again. An empty free area returns
// asked unchanged.
QRect placeInFreeArea(const QRect& free, const QRect& asked, const QSize& hint, const QMargins& frame) {
    if (free.isEmpty()) return asked;
    const QSize room = free.marginsRemoved(frame).size();
    // Grown to the hint in each dimension, then capped by the room inside the frame.
    const QSize size = asked.size().expandedTo(hint).boundedTo(room);
    QRect r(asked.topLeft(), size);
    if (!free.contains(r.marginsAdded(frame))) {
        QRect outer(QPoint(), size.grownBy(frame));
        outer.moveCenter(free.center());
        r = outer.marginsRemoved(frame);
    }
    return r;
}

// The static pointer makes repeated calls no-ops; without a QApplication nothing is installed.
void installWindowPlacement() {
    static Placement* placement = nullptr;
    if (placement || !qApp) return;
    placement = new Placement(qApp);
    qApp->installEventFilter(placement);
}

} // namespace ui
