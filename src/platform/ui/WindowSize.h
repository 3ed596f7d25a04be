#pragma once

#include <QRect>

class QWidget;

namespace ui {

// The normal geometry of a window meant to open maximised: most of the available screen
// (nine tenths of each side), centred. It is what the user sees wherever the window system does
// not maximise windows, and what a restored window comes back to.
QRect sensibleMaximizedGeometry(const QRect& available);

// Gives the window that normal geometry on its screen and asks for the maximised state.
void prepareMaximized(QWidget* window);

} // namespace ui
