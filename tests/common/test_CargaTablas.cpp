/*
 * Tests CargarTablaDesdeFichero, which replaces a table's rows with the tab-separated lines of a
 * text file, and ValoresInsert, which turns one such line into an SQL values list. The fixture
 * opens a database in a temporary directory with LOVA_PROVINCIAS holding one row, ZZ. Whether ZZ
 * is still there after a load shows whether the table was kept or replaced. fichero writes raw
 * bytes to a new file, and filas reads the whole table back as sorted, pipe-joined text for
 * comparison. A load returns "Correcto" on success and error text on failure.
 */
#include "common/Funciones.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class CargaTest : public ::testing::Test {
protected:
    void SetUp() override {
        cx = db::Connection::open(dir.filePath("Vorn.mdb"), "k", true);
        // The columns cover text, small integer, date and double, so each conversion the loader
        // makes can be checked.
        cx->executeScript("CREATE TABLE LOVA_PROVINCIAS (C_PROVINCIA TEXT(2) COLLATE NOCASE PRIMARY KEY,"
                          " D_PROVINCIA TEXT(50) COLLATE NOCASE, N_ORDEN SMALLINT, F_ALTA DATETIME, N_SUP DOUBLE);"
                          "INSERT INTO LOVA_PROVINCIAS VALUES ('ZZ', 'Antigua', 1, NULL, NULL);");
    }
    QString fichero(const QByteArray& contenido) {
        // Numbers the files f1.txt, f2.txt and so on, so each call writes a new file.
        const QString ruta = dir.filePath(QStringLiteral("f%1.txt").arg(++n));
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        f.write(contenido);
        return ruta;
    }
    QStringList filas() {
        db::Recordset r = cx->query("SELECT * FROM LOVA_PROVINCIAS ORDER BY C_PROVINCIA");
        QStringList out;
        for (int i = 0; i < r.RecordCount(); ++i) {
            QStringList c;
            // A null cell is shown as NULL, so it differs from an empty string.
            for (int j = 0; j < r.fieldCount(); ++j) c << (r.at(i, j).isNull() ? "NULL" : r.at(i, j).str());
            out << c.join('|');
        }
        return out;
    }
    QTemporaryDir dir;
    std::unique_ptr<db::Connection> cx;
    int n = 0;
};

TEST_F(CargaTest, ReplacesTheWholeTableFromLatin1Text) {
    const QString ruta = fichero("SE\t\"Sev\xE9rida\"\t3\t25/03/2024\t12.5\r\n"
                                 "AL\tO'Brien'); DROP TABLE LOVA_PROVINCIAS; --\t\t\t\r\n");
    // The table is named in lower case and still found; quotes around a value are stripped, and
    // the ZZ row is gone.
    EXPECT_EQ(CargarTablaDesdeFichero(*cx, "lova_provincias", ruta), "Correcto");
    // The SQL-looking text is stored as an ordinary value, and the double 12.5 reads back as 12,5
    // through str().
    EXPECT_EQ(filas(), (QStringList{"AL|O'Brien'); DROP TABLE LOVA_PROVINCIAS; --|NULL|NULL|NULL",
                                    QString::fromUtf8("SE|Sevérida|3|25/03/2024|12,5")}));
}

TEST_F(CargaTest, WindowsTextAndValuesTooLongForTheirColumn) {
    // 0x80-0x9F are Windows-1252 characters, not control characters; the undefined 0x81 stays itself.
    EXPECT_EQ(CargarTablaDesdeFichero(*cx, "LOVA_PROVINCIAS", fichero("E1\t\x80 \x93x\x94\x85\x8A\x81\t\t\t\n")),
              "Correcto");
    EXPECT_EQ(filas(), QStringList{QString::fromUtf8("E1|€ “x”…Š") + QChar(0x81) + "|NULL|NULL|NULL"});

    // D_PROVINCIA is TEXT(50): fifty characters fit, fifty-one are refused with the place named.
    const QByteArray cincuenta(50, '\xF1');
    // Fifty one-byte characters fill the TEXT(50) column exactly.
    EXPECT_EQ(CargarTablaDesdeFichero(*cx, "LOVA_PROVINCIAS", fichero("E2\t" + cincuenta + "\t\t\t\n")), "Correcto");
    const QString r = CargarTablaDesdeFichero(*cx, "LOVA_PROVINCIAS",
                                              fichero("E3\tbien\t\t\t\nE4\t" + cincuenta + "x\t\t\t\n"));
    // Lines are counted from 1 in the file, so the second line is named even though the first one
    // loaded.
    EXPECT_EQ(r, QString::fromUtf8("Ocurrió el error nº 3163\nEl campo es demasiado pequeño para aceptar la cantidad "
                                   "de datos que intentó agregar. Intente insertar o pegar una cantidad menor de "
                                   "datos. (tabla LOVA_PROVINCIAS, línea 2, campo D_PROVINCIA)"));
    // Only E2 remains: the failed load kept nothing, not even its good first line E3.
    EXPECT_EQ(filas(), QStringList{"E2|" + QString(50, QChar(0xF1)) + "|NULL|NULL|NULL"});
}

TEST_F(CargaTest, ABadLineRollsEverythingBack) {
    struct Case {
        QByteArray contenido;
        const char* motivo;
    };
    const Case cases[] = {
        {"SE\tUno\t1\t\t\nAL\tDos\t2\t\t\nGR\tTres\t3\t\t\textra\n", "too many fields on the third line"},
        {"SE\tUno\t1\t\t\nAL\tDos\n", "too few fields"},
        {"SE\tUno\tmuchos\t\t\n", "text in a numeric field"},
        {"SE\tUno\t1\t\t\nSE\tOtra\t2\t\t\n", "duplicate key"},
        {"SE\tUno\t40000\t\t\n", "a number beyond the column's range"},
        {"SE\tUno\t1\t\tinf\n", "an infinite number"},
        {"SE\tUno\t1\t\t1,5\n", "a decimal comma"},
        {"SE\tUno\t1\tayer\t\n", "text in a date field"},
    };
    // Every case must return error text and leave the table as SetUp built it.
    for (const auto& c : cases) {
        const QString r = CargarTablaDesdeFichero(*cx, "LOVA_PROVINCIAS", fichero(c.contenido));
        EXPECT_TRUE(r.startsWith(QString::fromUtf8("Ocurrió el error nº "))) << c.motivo << ": " << r.toStdString();
        EXPECT_EQ(filas(), QStringList{"ZZ|Antigua|1|NULL|NULL"}) << c.motivo;
    }
    // A table name with extra text is refused with error 3078; a file that does not exist is also
    // reported as an error.
    EXPECT_TRUE(CargarTablaDesdeFichero(*cx, "LOVA_PROVINCIAS\" ; DROP TABLE x; --", fichero("a\n"))
                    .startsWith(QString::fromUtf8("Ocurrió el error nº 3078")));
    EXPECT_TRUE(CargarTablaDesdeFichero(*cx, "LOVA_PROVINCIAS", dir.filePath("no-existe.txt"))
                    .startsWith(QString::fromUtf8("Ocurrió el error nº ")));
}

TEST_F(CargaTest, NumbersAndDatesAreReadAsTheColumnTakesThem) {
    // Blank lines are skipped; the last line needs no line break.
    const QString ruta = fichero("A1\tx\t+5\t\t1e2\r\n"
                                 "\r\n"
                                 "A2\t\"x\"\t 2.5 \t \t-0.25\n"
                                 "A3\tx\t3.5\t25/03/2024 10:00\t\xA0");
    // The blank line is skipped, quotes are stripped, and signs, exponents and surrounding spaces
    // are accepted in numbers.
    EXPECT_EQ(CargarTablaDesdeFichero(*cx, "LOVA_PROVINCIAS", ruta), "Correcto");
    // Whole numbers round half to even; a no-break space is a blank.
    EXPECT_EQ(filas(), (QStringList{"A1|x|5|NULL|100", "A2|x|2|NULL|-0,25", "A3|x|4|25/03/2024 10:00:00|NULL"}));
}

TEST_F(CargaTest, ValoresInsertAndNumericTypes) {
    // Text is quoted with double quotes, with inner quotes doubled. A blank number gives NULL,
    // while the empty date column gives "" as shown.
    EXPECT_EQ(ValoresInsert(*cx, "SE\tSevérida\t \t\t", "lova_provincias"), "\"SE\",\"Sevérida\",NULL,\"\",NULL");
    EXPECT_EQ(ValoresInsert(*cx, "SE\tA \"B\"\t3\t\t1.5", "LOVA_PROVINCIAS"), "\"SE\",\"A \"\"B\"\"\",3,\"\",1.5");
    // Only the listed type codes count as numeric.
    for (int t : {2, 3, 4, 5, 6, 7, 16, 19, 20, 21}) EXPECT_TRUE(EsTipoNumerico(t)) << t;
    for (int t : {1, 8, 10, 12, 15}) EXPECT_FALSE(EsTipoNumerico(t)) << t;
}

} // namespace
