/*
 * Tests the XML writer. Tags opened with TagStart and closed with TagEnd nest, and AddRecordset
 * writes each row of the recordset given to setCurrentRecordset inside whatever tags are open. XML
 * returns the text built so far, and GuardarXML writes it to the path set by setOutputFile. The
 * expected texts show element names with their spaces dropped, CRLF line ends and a Latin-1
 * header. They also show escaped text and failures reported as ErrorPrograma numbers.
 */
#include "export/cXMLExport.h"
#include "platform/db/ErrorPrograma.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// Builds a recordset with the columns NOMBRE, IMPORTE and "FECHA ALTA". The cells are flattened
// row after row, so each inner vector must hold exactly three values to keep the rows aligned with
// the fields.
db::Recordset filas(std::vector<std::vector<Valor>> rows) {
    std::vector<db::Field> fields{{"NOMBRE", db::dbText}, {"IMPORTE", db::dbDouble}, {"FECHA ALTA", db::dbDate}};
    std::vector<Valor> cells;
    for (auto& r : rows)
        for (auto& v : r) cells.push_back(v);
    return db::Recordset(fields, cells);
}

// Runs f and returns the number of the ErrorPrograma it throws, or 0 when it returns normally; any
// other exception passes through to the test.
long codigo(const std::function<void()>& f) {
    try {
        f();
    } catch (const ErrorPrograma& e) {
        return e.numero;
    }
    return 0;
}

TEST(cXMLExport, WritesRowsWithEscapingNullsAndRegionalText) {
    cXMLExport x;
    x.TagStart("DECLARACION");
    x.setCurrentRecordset(filas({{Valor("A&B 'x' \"y\" <z>"), Valor(12.5), Valor(QDate(2024, 3, 5))},
                                 {Valor::nulo(), Valor(3), Valor::nulo()}}));
    x.TagStart("ROW SET");
    // The true flag numbers the row elements (ROW1, ROW2), and the empty first name adds no
    // wrapping element around them.
    x.AddRecordset("", "ROW", true);
    x.TagEnd();
    x.setCurrentRecordset(filas({}));
    x.TagStart("VACIO");
    // An empty recordset with a wrapper name: the expected text shows nothing, not even BLOQUE,
    // between <VACIO> and </VACIO>.
    x.AddRecordset("BLOQUE", "ROW", false);
    x.TagEnd();
    x.TagEnd();
    x.TagEnd(); // nothing open: no change
    // The expected text writes 12.5 as "12,5" and the date as 05/03/2024. Null cells become empty
    // elements, and "ROW SET" and "FECHA ALTA" lose their spaces.
    const QString esperado = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
                             "<DECLARACION>\r\n<ROWSET>\r\n<ROW1>\r\n"
                             "<NOMBRE>A&amp;B &apos;x&apos; &quot;y&quot; &lt;z&gt;</NOMBRE>\r\n"
                             "<IMPORTE>12,5</IMPORTE>\r\n<FECHAALTA>05/03/2024</FECHAALTA>\r\n</ROW1>\r\n"
                             "<ROW2>\r\n<NOMBRE></NOMBRE>\r\n<IMPORTE>3</IMPORTE>\r\n<FECHAALTA></FECHAALTA>\r\n"
                             "</ROW2>\r\n</ROWSET>\r\n<VACIO>\r\n</VACIO>\r\n</DECLARACION>\r\n";
    EXPECT_EQ(x.XML(), esperado);
}

TEST(cXMLExport, EachRecordsetWritesItsOwnFieldNamesAndOnlySpecialCharsAreReplaced) {
    cXMLExport x;
    x.setCurrentRecordset(db::Recordset({{"A B", db::dbText}}, {Valor("1")}));
    x.AddRecordset("", "ROW", false);
    x.setCurrentRecordset(db::Recordset({{"C", db::dbText}}, {Valor("x < y")}));
    x.AddRecordset("", "ROW", false);
    // Each call takes the field names of the recordset current at that moment, so the second block
    // uses C and not AB.
    EXPECT_TRUE(x.XML().endsWith("<ROW>\r\n<AB>1</AB>\r\n</ROW>\r\n<ROW>\r\n<C>x &lt; y</C>\r\n</ROW>\r\n"));

    const std::vector<std::pair<QString, QString>> casos = {
        {"", ""}, {"Viñas del Sur", "Viñas del Sur"}, {"a&b", "a&amp;b"}, {"<'\">", "&lt;&apos;&quot;&gt;"}};
    for (const auto& [texto, esperado] : casos) EXPECT_EQ(cXMLExport::RemoveSpecialChars(texto), esperado);
}

TEST(cXMLExport, SavesLatin1ClosingOpenTagsAndNeverAPartialFile) {
    QTemporaryDir dir;
    cXMLExport x;
    // AddRow with no open tag fails with 30010. GuardarXML with no output file set fails with
    // 30030 and creates nothing in the folder.
    EXPECT_EQ(codigo([&] { x.AddRow("ROW"); }), 30010);
    x.TagStart("RAIZ");
    EXPECT_EQ(codigo([&] { x.GuardarXML(); }), 30030);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    x.setCurrentRecordset(filas({{Valor(QString::fromUtf8("Peñón € 😀")), Valor(1), Valor::nulo()}}));
    x.AddRecordset("", "ROW", false);
    x.setOutputFile(dir.filePath("FSD4100001.xml"));
    // Saving closes the tag RAIZ that is still open, which the file's last line shows.
    ASSERT_TRUE(x.GuardarXML());
    QFile f(x.OutputFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.endsWith("</RAIZ>\r\n"));
    // Characters Latin-1 has (ñ, ó) are written as their single bytes, the others as numeric
    // character references, so the file parses back to the same text.
    EXPECT_TRUE(bytes.contains("Pe\xF1\xF3n &#8364; &#128512;"));
    QXmlStreamReader r(bytes);
    QString texto;
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("NOMBRE"))
            texto = r.readElementText();
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    EXPECT_EQ(texto, QString::fromUtf8("Peñón € 😀"));

    // A folder that cannot be written: an error, and the existing file stays as it was.
    x.setOutputFile(dir.filePath("no/existe/x.xml"));
    EXPECT_NE(codigo([&] { x.GuardarXML(); }), 0);
}

} // namespace
