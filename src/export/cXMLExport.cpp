#include "cXMLExport.h"

#include "EscrituraLote.h"
#include "platform/db/ErrorPrograma.h"

#include <QSaveFile>
#include <QStringBuilder>
#include <QStringView>

#include <algorithm>

namespace {

const QString kOrigen = QStringLiteral("cXMLExport");
const QString kFinLinea = QStringLiteral("\r\n");

QString sinEspacios(QString s) {
    s.remove(QLatin1Char(' '));
    return s;
}

} // namespace

void cXMLExport::linea(const QString& texto) {
    cuerpo_ += texto;
    cuerpo_ += kFinLinea;
}

void cXMLExport::TagStart(const QString& nombre) {
    const QString n = sinEspacios(nombre);
    linea(QLatin1Char('<') + n + QLatin1Char('>'));
    abiertas_.append(n);
}

void cXMLExport::TagEnd() {
    if (abiertas_.isEmpty()) return;
    linea(QStringLiteral("</") + abiertas_.takeLast() + QLatin1Char('>'));
}

void cXMLExport::comprobarRecordset() const {
    if (!rs_)
        throw ErrorPrograma(30010, kOrigen,
                            QStringLiteral("You must first set the CurrentRecordset property to an open and "
                                           "connected ADODB.Recordset"));
}

namespace {

bool esEspecial(char16_t c) { return c == '&' || c == '<' || c == '>' || c == '"' || c == '\''; }

bool tieneEspeciales(const QString& texto) {
    return std::any_of(texto.cbegin(), texto.cend(), [](QChar c) { return esEspecial(c.unicode()); });
}

// Appends the text with the five special characters replaced.
void anadirEscapado(QString& out, const QString& texto) {
    for (QChar c : texto) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&apos;"); break;
        default: out += c;
        }
    }
}

} // namespace

QString cXMLExport::RemoveSpecialChars(const QString& texto) {
    if (!tieneEspeciales(texto)) return texto;
    QString out;
    out.reserve(texto.size() + 16);
    anadirEscapado(out, texto);
    return out;
}

void cXMLExport::campo(int indice) {
    if (nombres_.size() != rs_->fieldCount()) {
        nombres_.clear();
        for (const db::Field& f : rs_->fields()) nombres_ << sinEspacios(f.name);
    }
    const QString& nombre = nombres_[indice];
    QString texto;
    try {
        texto = rs_->value(indice).str();
    } catch (const ErrorPrograma&) {
        return; // a field that cannot be read is left out; the rest of the row is written
    }
    // Appended in place, in one step where nothing needs replacing: a file holds hundreds of
    // thousands of these.
    if (!tieneEspeciales(texto)) {
        cuerpo_ += QLatin1Char('<') % nombre % QLatin1Char('>') % texto % QLatin1String("</") % nombre %
                   QLatin1String(">\r\n");
        return;
    }
    cuerpo_ += QLatin1Char('<') % nombre % QLatin1Char('>');
    anadirEscapado(cuerpo_, texto);
    cuerpo_ += QLatin1String("</") % nombre % QLatin1String(">\r\n");
}

void cXMLExport::AddField(const QString& nombreCampo) {
    comprobarRecordset();
    const int i = rs_->fieldIndex(nombreCampo);
    if (i < 0 || rs_->isEOF() || rs_->isBOF()) return;
    campo(i);
}

void cXMLExport::AddRow(const QString& tagFila) {
    comprobarRecordset();
    if (rs_->isEOF() || rs_->isBOF()) return;
    const bool conTag = !tagFila.trimmed().isEmpty();
    if (conTag) TagStart(tagFila);
    for (int i = 0; i < rs_->fieldCount(); ++i) campo(i);
    if (conTag) TagEnd();
}

void cXMLExport::AddRecordset(const QString& tagInicio, const QString& tagFila, bool numerarFilas) {
    comprobarRecordset();
    if (rs_->RecordCount() == 0) return;
    rs_->MoveFirst();
    // Room for the block up front, so the body is not copied again and again as it grows.
    const qsizetype estimado = qsizetype(rs_->RecordCount()) * (rs_->fieldCount() + 2) * 48;
    if (cuerpo_.capacity() - cuerpo_.size() < estimado)
        cuerpo_.reserve(std::max(cuerpo_.size() + estimado, 2 * cuerpo_.capacity()));
    if (!tagInicio.isEmpty()) TagStart(tagInicio);
    for (int n = 1; !rs_->isEOF(); ++n) {
        AddRow(numerarFilas ? tagFila + QString::number(n) : tagFila);
        rs_->MoveNext();
    }
    if (!tagInicio.isEmpty()) TagEnd();
}

namespace {

const QString kCabecera = QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n");

// Appends the text as Latin-1, characters it cannot hold as numeric character references.
void anadirCodificado(QByteArray& out, QStringView texto) {
    if (std::all_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.unicode() < 0x100; })) {
        const qsizetype inicio = out.size();
        out.resize(inicio + texto.size());
        std::transform(texto.cbegin(), texto.cend(), out.data() + inicio,
                       [](QChar c) { return static_cast<char>(c.unicode()); });
        return;
    }
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t u = texto[i].unicode();
        if (u < 0x100) {
            out.append(static_cast<char>(u));
            continue;
        }
        char32_t cp = u;
        if (QChar::isHighSurrogate(u) && i + 1 < texto.size() && texto[i + 1].isLowSurrogate())
            cp = QChar::surrogateToUcs4(u, texto[++i].unicode());
        out.append("&#").append(QByteArray::number(static_cast<uint>(cp))).append(';');
    }
}

} // namespace

QString cXMLExport::XML() const { return kCabecera + cuerpo_; }

QByteArray cXMLExport::codificar(const QString& documento) {
    QByteArray out;
    out.reserve(documento.size());
    anadirCodificado(out, documento);
    return out;
}

bool cXMLExport::GuardarXML(EscrituraLote* lote) {
    if (outputFile_.isEmpty())
        throw ErrorPrograma(30030, kOrigen,
                            QStringLiteral("You need to specify a file name by setting the OutputFile property"));
    while (!abiertas_.isEmpty()) TagEnd();
    // Encoded straight from the body: a production file runs to megabytes, and a whole second copy
    // of the document only to prepend its header would cost as much as building it.
    QByteArray datos;
    datos.reserve(kCabecera.size() + cuerpo_.size());
    anadirCodificado(datos, kCabecera);
    anadirCodificado(datos, cuerpo_);
    // A batch puts its files in place together, syncing once.
    if (lote && EscrituraLote::agrupa()) {
        lote->guardar(outputFile_, datos);
        return true;
    }
    // Written beside the target and renamed when complete, so a failure never leaves a partial file.
    QSaveFile f(outputFile_);
    if (!f.open(QIODevice::WriteOnly) || f.write(datos) < 0 || !f.commit())
        throw ErrorPrograma(75, kOrigen,
                            QStringLiteral("Error de acceso a la ruta o el archivo: ") + outputFile_ +
                                QStringLiteral(" (") + f.errorString() + QLatin1Char(')'));
    return true;
}
