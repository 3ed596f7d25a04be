#pragma once

#include "platform/db/Recordset.h"

#include <QString>
#include <QStringList>
#include <optional>

// Builds one XML submission file in memory from tags the caller opens and closes and from the
// rows of recordsets, and writes it in one piece as ISO-8859-1 with CRLF line ends.
class EscrituraLote;

class cXMLExport {
public:
    const QString& OutputFile() const { return outputFile_; }
    void setOutputFile(const QString& f) { outputFile_ = f; }

    void setCurrentRecordset(const db::Recordset& r) {
        rs_ = r;
        nombres_.clear();
    }
    db::Recordset* CurrentRecordset() { return rs_ ? &*rs_ : nullptr; }

    void TagStart(const QString& nombre);
    void TagEnd();
    void AddRecordset(const QString& tagInicio, const QString& tagFila, bool numerarFilas);
    void AddRow(const QString& tagFila);
    void AddField(const QString& campo);

    static QString RemoveSpecialChars(const QString& texto);
    QString XML() const;
    // Closes the open tags and writes the file; the file appears complete or not at all. Within a
    // command-line batch, `lote` puts it in place with the batch's other files.
    bool GuardarXML(EscrituraLote* lote = nullptr);

    // The document as the bytes written to disk: Latin-1, with characters it cannot hold as
    // numeric character references.
    static QByteArray codificar(const QString& documento);

private:
    void comprobarRecordset() const;
    void linea(const QString& texto);
    void campo(int indice);

    QString cuerpo_;
    QStringList abiertas_;
    std::optional<db::Recordset> rs_;
    QStringList nombres_; // element names of the current recordset's fields, without spaces
    QString outputFile_;
};
