#pragma once

#include <QByteArray>

class QTextDocument;

// The document as RTF (Windows-1252 text, characters beyond it as \u escapes), keeping the text
// colour and bold type of every run: what word processors open as the coloured import log.
QByteArray DocumentoRTF(const QTextDocument& documento);
