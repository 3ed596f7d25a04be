#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

namespace ui {

// The part of the screen a dialog may cover: the client area of the visible main window (below
// its menu and tool bars), or the screen's available area when no main window is shown.
QRect freeArea(const QWidget* dialog);

// Where a dialog goes inside `free`: at least its layout's size hint (and the size asked for
// when larger), never larger than the free area (window frame included); kept where it is when
// it then lies wholly inside the free area, otherwise centred in it.
QRect placeInFreeArea(const QRect& free, const QRect& asked, const QSize& hint, const QMargins& frame = {});

// Application-wide, once: every dialog window is placed so as it is shown, and one shown again in
// the same run comes back at the size and place the user last gave it (windows are known by
// objectName). Nothing is written to the settings store.
void installWindowPlacement();

} // namespace ui
