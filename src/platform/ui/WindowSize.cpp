/*
 * Computes a centred nine-tenths-of-screen rectangle and uses it as a window's normal geometry
 * before requesting the maximised state.
 */
#include "platform/ui/WindowSize.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace ui {

QRect sensibleMaximizedGeometry(const QRect& available) {
    // Example: an available area of 1920x1080 gives 1728x972, centred on the same point.
    QRect r(QPoint(), QSize(available.width() * 9 / 10, available.height() * 9 / 10));
    r.moveCenter(available.center());
    return r;
}

void prepareMaximized(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen) window->setGeometry(sensibleMaximizedGeometry(screen->availableGeometry()));
    // The geometry is set before the state, so it becomes the size the window restores to.
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

} // namespace ui
