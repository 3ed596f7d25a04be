/*
 * Turns a designed point size into a pixel size on the hundredths-of-millimetre grid and measures
 * text with that font, returning millimetres.
 */
#include "platform/report/TextLayout.h"

#include <QFontMetricsF>
#include <QRectF>

#include <cmath>

namespace report::detail {

QFont layoutFont(const QFont& designed) {
    QFont font(designed);
    // A font set by pixel size reports no point size and falls back to 9 points. 9 pt becomes
    // 3.175 mm, then 317.5, which rounds to 318 px.
    const double points = designed.pointSizeF() > 0 ? designed.pointSizeF() : 9.0;
    font.setPixelSize(std::max(1, int(std::lround(points * 25.4 / 72.0 * kUnitsPerMm))));
    // Unhinted outlines scale linearly, so measuring here and painting on any device agree.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QSizeF measureText(const QFont& designed, const QString& text, double width, bool wrap) {
    const QFontMetricsF metrics(layoutFont(designed));
    const int flags = Qt::AlignLeft | Qt::AlignTop | (wrap ? Qt::TextWordWrap : Qt::TextSingleLine);
    // The 1e7-unit height leaves the box open downward, so only the width limits wrapping.
    const QRectF box = metrics.boundingRect(QRectF(0, 0, width * kUnitsPerMm, 1e7), flags, text);
    return QSizeF(box.width() / kUnitsPerMm, box.height() / kUnitsPerMm);
}

} // namespace report::detail
