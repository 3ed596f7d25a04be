/*
 * Converts a QTextDocument into an RTF byte string that keeps each text run's colour and bold
 * weight. The body is written first, block by block and fragment by fragment, and the colour table
 * grows as new colours are met. Only after that are the header, font table and finished colour
 * table written, with the body appended. Escapar turns each run's text into RTF-safe bytes, and
 * the same function escapes the font family name.
 */
#include "upgrade/DocumentoRTF.h"

#include <QColor>
#include <QFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <vector>

namespace {

void Escapar(QByteArray& out, const QString& texto) {
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        // Backslash and braces are RTF syntax and are escaped; a tab and Qt's line separator
        // U+2028 become the \tab and \line control words.
        switch (u) {
        case '\\':
            out += "\\\\";
            continue;
        case '{':
            out += "\\{";
            continue;
        case '}':
            out += "\\}";
            continue;
        case '\t':
            out += "\\tab ";
            continue;
        case 0x2028:
            out += "\\line ";
            continue;
        default:
            break;
        }
        // Any other control character, including CR and LF, is dropped; block ends are written as
        // \par by the caller.
        if (u < 0x20)
            continue;
        if (u < 0x80) {
            out += char(u);
        } else if (u >= 0xA0 && u <= 0xFF) {
            // Latin-1 and Windows-1252 agree on this range.
            out += "\\'" + QByteArray::number(u, 16).rightJustified(2, '0');
        } else {
            out += "\\u" + QByteArray::number(static_cast<int16_t>(u)) + '?';
        }
    }
}

} // namespace

QByteArray DocumentoRTF(const QTextDocument& documento) {
    // Colour table: entry 0 is the reader's automatic colour.
    std::vector<QRgb> colores;
    // Index 0 is the empty first entry of \colortbl, so a stored colour's index is its position
    // plus one. A first red gives 1, a later blue 2, and red again 1.
    auto indiceColor = [&](const QTextCharFormat& f) -> int {
        if (f.foreground().style() == Qt::NoBrush)
            return 0;
        const QRgb c = f.foreground().color().rgb();
        for (size_t i = 0; i < colores.size(); ++i)
            if (colores[i] == c)
                return int(i) + 1;
        colores.push_back(c);
        return int(colores.size());
    };

    QByteArray cuerpo;
    for (QTextBlock b = documento.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragmento = it.fragment();
            if (!fragmento.isValid())
                continue;
            const QTextCharFormat f = fragmento.charFormat();
            cuerpo += "{\\cf" + QByteArray::number(indiceColor(f));
            if (f.fontWeight() >= QFont::Bold)
                cuerpo += "\\b";
            // The space ends the control word so the run's first character is not read as part of
            // it.
            cuerpo += ' ';
            Escapar(cuerpo, fragmento.text());
            cuerpo += '}';
        }
        // \par goes between blocks only; the final \par at the end closes the last one.
        if (b.next().isValid())
            cuerpo += "\\par\r\n";
    }

    QString familia = documento.defaultFont().family();
    if (familia.isEmpty())
        familia = QStringLiteral("Arial");
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss\\fcharset0 ";
    Escapar(rtf, familia);
    rtf += ";}}\r\n{\\colortbl ;";
    for (const QRgb c : colores)
        rtf += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) + "\\blue" +
               QByteArray::number(qBlue(c)) + ';';
    // \fs is in half-points, so \fs20 sets 10-point text for the whole document.
    rtf += "}\r\n\\viewkind4\\pard\\f0\\fs20\r\n";
    rtf += cuerpo;
    rtf += "\\par\r\n}";
    return rtf;
}
