#pragma once

#include "platform/report/Page.h"

#include <QRectF>
#include <QString>

class QPagedPaintDevice;
class QPainter;

namespace report {

// The one way pages reach a device: preview, printer and PDF file all paint through here.
// `target` is where the whole sheet goes, in the painter's coordinates.
void paintPage(const Page& page, QPainter& painter, const QRectF& target);

// Paints pages first..last (0-based, inclusive; last < 0 means to the end) one per sheet on a
// printer or PDF writer, setting each sheet's size and orientation. The device must not have
// been painted on yet. False when painting could not start.
bool paintDocument(const Document& document, QPagedPaintDevice& device, int first = 0, int last = -1);

// Writes the document as a PDF file; an existing file is replaced only when the new one is
// complete. On failure returns false and, when given, a message for the user in `error`.
bool exportPdf(const Document& document, const QString& path, QString* error = nullptr);

} // namespace report
