#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>

namespace report::detail {

// Text is laid out and painted in hundredths of a millimetre with a pixel-sized font, so a
// line breaks at the same word on paper, in a PDF file and on screen at any zoom.
inline constexpr double kUnitsPerMm = 100.0;

QFont layoutFont(const QFont& designed);

// Size in millimetres the text takes at `width` millimetres, wrapped or on one line.
QSizeF measureText(const QFont& designed, const QString& text, double width, bool wrap);

} // namespace report::detail
