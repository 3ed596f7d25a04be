/*
 * Tests the shared routines in Funciones: tax identifier checks, text and number formatting,
 * submission codes, TablaCodigos lookups and domain lookups in the installation database. Most
 * tests run a table of cases and print the failing input with the assertion. DominiosTest copies
 * the installation database to a temporary file, installs the global gDatos and gDataComun that
 * the domain lookups read, and resets them on teardown. The last test needs that reset to check
 * that lookups without gDataComun raise ErrorPrograma.
 */
#include "common/Funciones.h"
#include "data/Configuracion.h"
#include "data/cClaseDatosDAO.h"
#include "data/cDataComun.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ComprobarNIFCIF, AcceptsAndRejectsByTheControlRules) {
    struct Case {
        const char* texto;
        bool valido;
        bool empresa;
    };
    const Case cases[] = {
        // Personal numbers: eight digits and the letter of (number mod 23).
        {"12345678Z", true, false},
        {"12345678z", true, false},
        {"12345678Z   ", true, false},
        {"12345678A", false, false},
        {"12345678", false, false},
        {"1234567Z", false, false},
        {"123456789Z", false, false},
        {" 12345678Z", false, false},
        {"1234 5678Z", false, false},
        {"1234a678Z", false, false},
        // Foreign numbers: Y and Z stand for 1 and 2; K, L, M and X are dropped.
        {"X1234567L", true, false},
        {"X12345678Z", true, false},
        {"Y1234567X", true, false},
        {"Z1234567R", true, false},
        {"Y232327X", true, false}, // six digits after Y make seven with its 1
        {"K1234567L", true, false},
        {"Y1234567L", false, false},
        {"Y12345678Z", false, false},
        {"X1234567", false, false},
        {"X123456L", false, false},
        {"X12A4567L", false, false},
        {"X", false, false},
        // Company codes: control digit 4 or its letter D; a control 0 ends in 0 or J.
        {"B12345674", true, true},
        {"B1234567D", true, true},
        {"b1234567d", true, true},
        {"B12345675", false, true},
        {"B1234567E", false, true},
        {"A00000190", true, true},
        {"A0000019J", true, true},
        {"A0000019A", false, true},
        {"B1234567", false, true},
        {"B123456744", false, true},
        {"B12X45674", false, true},
        {"B", false, true},
        // Letters that start nothing valid.
        {"I12345674", false, false},
        {"Ñ2345678Z", false, false},
        {"1", false, false},
    };
    // For 12345678, 12345678 mod 23 is 14, and Z is the only letter the table accepts for that
    // number.
    for (const Case& c : cases) {
        // empresa starts at the opposite of the expected value, so the check below proves
        // ComprobarNIFCIF assigned it rather than leaving it.
        bool empresa = !c.empresa; // the flag must be set either way
        EXPECT_EQ(ComprobarNIFCIF(QString::fromUtf8(c.texto), empresa, false, false), c.valido) << c.texto;
        EXPECT_EQ(empresa, c.empresa) << c.texto;
    }

    bool empresa = true;
    // With the fourth argument true, an empty text is accepted and the flag is cleared. Without
    // it, the empty text is refused, and blanks are refused even with it.
    EXPECT_TRUE(ComprobarNIFCIF("", empresa, false, true));
    EXPECT_FALSE(empresa);
    EXPECT_FALSE(ComprobarNIFCIF("", empresa, false, false));
    EXPECT_FALSE(ComprobarNIFCIF("   ", empresa, false, true));
    // The third argument changes nothing.
    EXPECT_TRUE(ComprobarNIFCIF("12345678Z", empresa, true, false));
    EXPECT_FALSE(ComprobarNIFCIF("12345678A", empresa, true, true));
}

TEST(ComprobarNIFCIF, ControlDigitAndDigits) {
    // Only the first seven digits count; fewer digits, a non-digit or an empty text give "".
    EXPECT_EQ(DigitoControlCIF("1234567"), "4");
    EXPECT_EQ(DigitoControlCIF("12345678"), "4"); // an eighth digit is ignored
    EXPECT_EQ(DigitoControlCIF("0000019"), "0");
    EXPECT_EQ(DigitoControlCIF("5000000"), "9");
    EXPECT_EQ(DigitoControlCIF("123456"), "");
    EXPECT_EQ(DigitoControlCIF("12345a7"), "");
    EXPECT_EQ(DigitoControlCIF(""), "");
    EXPECT_TRUE(EsDigito('0'));
    EXPECT_TRUE(EsDigito('9'));
    EXPECT_FALSE(EsDigito('a'));
    // Only ASCII 0 to 9 count, not digits of other scripts.
    EXPECT_FALSE(EsDigito(QChar(0x0663))); // a digit of another script
}

TEST(Formato, TextAndNumberRoutines) {
    struct Case {
        const char* rutina;
        QString obtenido;
        QString esperado;
    };
    const Case cases[] = {
        {"RellenarCeros", RellenarCeros("123", 5), "00123"},
        {"RellenarCeros longer", RellenarCeros("123456", 5), "123456"},
        {"RellenarCerosDerecha", RellenarCerosDerecha("12", 4), "1200"},
        {"RellenarCerosDerecha longer", RellenarCerosDerecha("12345", 4), "12345"},
        {"FormatearCodigoPuntos 8", FormatearCodigoPuntos("12345678"), "12.34.56.78"},
        {"FormatearCodigoPuntos 6", FormatearCodigoPuntos("123456"), "00.12.34.56"},
        {"FormatearCodigoPuntos 1", FormatearCodigoPuntos("1"), "00.00.00.01"},
        {"FormatearCodigoPuntos blanks", FormatearCodigoPuntos("  12  "), "00.00.00.12"},
        {"FormatearCodigoPuntos 10", FormatearCodigoPuntos("1234567890"), "12.34.56.78.90"},
        {"FormatearCodigoPuntos odd", FormatearCodigoPuntos("123456789"), "12.34.56.78.9"},
        {"SepararMiles 7", SepararMiles("1234567"), "1,234,567"},
        {"SepararMiles 6", SepararMiles("123456"), "123,456"},
        {"SepararMiles 3", SepararMiles("123"), "123"},
        {"SepararMiles 4", SepararMiles("1234"), "1,234"},
        {"SepararMiles empty", SepararMiles(""), ""},
        {"SepararMiles sign", SepararMiles("-123456"), "-123,456"},
        {"SepararMiles short sign", SepararMiles("-123"), "-123"},
        {"QuitarComas", QuitarComas("1,234,567"), "1234567"},
        {"FormatearImporte whole", FormatearImporte(QStringLiteral("1234")), "1,234.00"},
        {"FormatearImporte one decimal", FormatearImporte(QStringLiteral("1234.5")), "1,234.50"},
        {"FormatearImporte leading point", FormatearImporte(QStringLiteral(".5")), "0.50"},
        {"FormatearImporte trailing point", FormatearImporte(QStringLiteral("7.")), "7.00"},
        {"FormatearImporte three decimals", FormatearImporte(QStringLiteral("1234.567")), "1,234.567"},
        {"FormatearImporte millions", FormatearImporte(QStringLiteral("1234567.25")), "1,234,567.25"},
        {"FormatearImporte empty", FormatearImporte(QStringLiteral("")), ".00"},
        {"FormatearImporte blanks", FormatearImporte(QStringLiteral("  1234.5 ")), "1,234.50"},
        {"QuitarPuntos", QuitarPuntos("1.234.567"), "1234567"},
        {"QuitarPuntos blanks", QuitarPuntos(" 12.345 "), "12345"},
        {"QuitarPuntos leading number", QuitarPuntos("12.3ab4"), "123"},
        {"QuitarPuntos no number", QuitarPuntos("abc"), "0"},
        {"QuitarPuntos empty", QuitarPuntos(""), "0"},
        {"QuitarPuntos negative", QuitarPuntos("-1.000"), "-1000"},
        {"QuitarPuntos zeros", QuitarPuntos("00.012"), "12"},
        {"QuitarAcentos", QuitarAcentos(QString::fromUtf8("ÁVILA, CÓRDOBA, JAÉN, ÍÑIGO, ÚBEDA, ávila")),
         QString::fromUtf8("AVILA, CORDOBA, JAEN, IÑIGO, UBEDA, ávila")},
        {"TextoSQL", TextoSQL(QStringLiteral("'x'")), "'x'"},
        {"TextoSQL empty", TextoSQL(QStringLiteral("")), "''"},
    };
    // The routine's name goes with each failure, since the values alone would not show which
    // routine failed.
    for (const Case& c : cases) EXPECT_EQ(c.obtenido, c.esperado) << c.rutina;

    EXPECT_DOUBLE_EQ(PorPotenciaDiez(1.5, 2), 150.0);
    EXPECT_DOUBLE_EQ(PorPotenciaDiez(150, -2), 1.5);
    EXPECT_DOUBLE_EQ(PorPotenciaDiez(7, 0), 7.0);

    // Truncates toward zero, so -1.5 gives -1; 32767 is accepted while 40000 raises ErrorPrograma.
    EXPECT_EQ(ParteEntera(12.9), 12);
    EXPECT_EQ(ParteEntera(-1.5), -1);
    EXPECT_EQ(ParteEntera(0.5), 0);
    EXPECT_EQ(ParteEntera(32767.9), 32767);
    EXPECT_THROW(ParteEntera(40000), ErrorPrograma);

    // Century years must divide by 400: 2000 is leap, 1900 and 2100 are not. Surrounding blanks
    // are ignored, and an empty or non-numeric year is not leap.
    for (const char* bisiesto : {"2024", "2000", "1996", " 2024 "}) EXPECT_TRUE(EsBisiesto(bisiesto)) << bisiesto;
    for (const char* comun : {"2023", "1900", "2100", "", "abc"}) EXPECT_FALSE(EsBisiesto(comun)) << comun;
}

TEST(Formato, ByReferenceRoutinesAdjustTheCallersText) {
    // Cuts reach the caller's text, while padding appears only in the return value.
    QString t = QStringLiteral("abcdef");
    EXPECT_EQ(AjustarIzquierda(t, 4), "abcd");
    EXPECT_EQ(t, "abcd");
    t = QStringLiteral("ab");
    EXPECT_EQ(AjustarIzquierda(t, 4), "ab  ");
    EXPECT_EQ(t, "ab"); // only the cut reaches the caller

    t = QStringLiteral("abcdef");
    EXPECT_EQ(AjustarDerecha(t, 3), "abc");
    EXPECT_EQ(t, "abc");
    t = QStringLiteral("ab");
    EXPECT_EQ(AjustarDerecha(t, 5), "   ab");
    EXPECT_EQ(t, "ab");

    // The trimmed text, with a zero before the point, is written back: "  .5 " becomes "0.5".
    t = QStringLiteral("  .5 ");
    EXPECT_EQ(FormatearImporte(t), "0.50");
    EXPECT_EQ(t, "0.5");
    t = QStringLiteral(" 1234 ");
    EXPECT_EQ(FormatearImporte(t), "1,234.00");
    EXPECT_EQ(t, "1234");

    // An empty text becomes '' in the caller too; an already quoted text is left as it is.
    t.clear();
    EXPECT_EQ(TextoSQL(t), "''");
    EXPECT_EQ(t, "''");
    t = QStringLiteral("'O''Brien'");
    EXPECT_EQ(TextoSQL(t), "'O''Brien'");
    EXPECT_EQ(t, "'O''Brien'");
}

TEST(Codigos, SubmissionFileCodes) {
    EXPECT_EQ(BooleanoSN(true), "S");
    EXPECT_EQ(BooleanoSN(false), "N");
    EXPECT_EQ(BooleanoMP(true), "M");
    EXPECT_EQ(BooleanoMP(false), "P");
    struct Case {
        const char* texto;
        const char* nacionalidad;
        const char* procedencia;
    };
    // Only "N" in either case gives N and N; anything else, including empty, "NN" or a leading
    // blank, gives E and I.
    const Case cases[] = {{"N", "N", "N"}, {"n", "N", "N"}, {"E", "E", "I"}, {"", "E", "I"}, {"NN", "E", "I"},
                          {" N", "E", "I"}};
    for (const Case& c : cases) {
        EXPECT_EQ(CodigoNacionalidad(c.texto), c.nacionalidad) << c.texto;
        EXPECT_EQ(CodigoProcedencia(c.texto), c.procedencia) << c.texto;
    }
    // Values 1 to 5 have codes; 0, 6 and -1 give an empty text.
    const QStringList naturalezas{"", "IN", "SL", "SA", "CO", "OT", ""};
    for (int n = 0; n <= 6; ++n) EXPECT_EQ(CodigoNaturaleza(n), naturalezas[n]) << n;
    EXPECT_EQ(CodigoNaturaleza(-1), "");
}

TEST(TablaCodigos, LookUpsScanEveryEntryAndTheLastMatchWins) {
    TablaCodigos t;
    // Code 1 and text A each appear twice, so the results show the last match winning. Code 1
    // gives C, text A is at position 3, and the last entry with beta has A in its first column.
    t.entradas = {{0, "A", "alfa"}, {1, "B", "beta"}, {1, "C", "gamma"}, {2, "A", "beta"}};
    EXPECT_EQ(TextoDeCodigo(t, 1), "C");
    EXPECT_EQ(TextoDeCodigo(t, 0), "A");
    EXPECT_EQ(TextoDeCodigo(t, 9), "");
    EXPECT_EQ(IndiceDeTexto(t, "A"), 3);
    EXPECT_EQ(IndiceDeTexto(t, "B"), 1);
    // The text match is case-sensitive.
    EXPECT_EQ(IndiceDeTexto(t, "a"), -1);
    EXPECT_EQ(Columna2DeTexto(t, "A"), "beta");
    EXPECT_EQ(Columna2DeTexto(t, "Z"), "");
    EXPECT_EQ(Columna1DeColumna2(t, "beta"), "A");
    EXPECT_EQ(Columna1DeColumna2(t, "alfa"), "A");
    EXPECT_EQ(Columna1DeColumna2(t, "delta"), "");
    // With inicio 1, the same entry at position 3 is reported as 4.
    t.inicio = 1; // a table whose entries are numbered from 1
    EXPECT_EQ(IndiceDeTexto(t, "A"), 4);
    EXPECT_EQ(IndiceDeTexto(TablaCodigos{}, "A"), -1);
}

// Look-ups against the installation database and its master data.
class DominiosTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString ruta = dir.filePath("Vorn.mdb");
        // Works on a copy, so inserts never reach the installation file.
        ASSERT_TRUE(QFile::copy(QStringLiteral(VORN_APP_DIR "/VORN_NEW.MDB"), ruta));
        // Makes the copy writable by its owner in case it keeps the source's read-only
        // permissions.
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
        cx = db::Connection::open(ruta, ClaveBaseDatos());
        // The domain lookups read these globals; TearDown resets them in reverse order.
        gDatos = std::make_unique<cClaseDatosDAO>();
        gDatos->setConexion(cx);
        gDataComun = std::make_unique<cDataComun>();
    }
    void TearDown() override {
        gDataComun.reset();
        gDatos.reset();
    }
    QTemporaryDir dir;
    std::shared_ptr<db::Connection> cx;
};

TEST_F(DominiosTest, ClosedListValues) {
    EXPECT_EQ(DescripcionDominio("LOVA_TIPO_VIA", 1), "Calle");
    EXPECT_EQ(DescripcionDominio("LOVA_TIPO_VIA", 999), "");
    EXPECT_EQ(DescripcionDominio("LOVA_TIPO_VIA", -1), "");
    EXPECT_EQ(ValorDominio("LOVA_TIPO_VIA", "Avenida"), 2);
    EXPECT_EQ(ValorDominio("LOVA_TIPO_VIA", "Nada"), 0);
    EXPECT_EQ(ValorDominio("LOVA_TIPO_VIA", ""), 0);
    // A value written like SQL is just an unknown description and gives 0.
    EXPECT_EQ(ValorDominio("LOVA_TIPO_VIA", "x' OR '1'='1"), 0);

    // The code is taken by reference: a real code stays as it is, while an empty one is rewritten
    // to '' in the caller.
    QString codigo = QStringLiteral("CL");
    EXPECT_EQ(DescripcionDominioTexto("LOVA_TIPO_VIA", codigo), "Calle");
    EXPECT_EQ(codigo, "CL");
    codigo.clear();
    EXPECT_EQ(DescripcionDominioTexto("LOVA_TIPO_VIA", codigo), "");
    EXPECT_EQ(codigo, "''");
    EXPECT_EQ(DescripcionDominioTexto("LOVA_TIPO_VIA", QStringLiteral("ZZ")), "");
}

TEST_F(DominiosTest, FormatearDireccion) {
    struct Case {
        QStringList partes; // street type, name, number, qualifier, km, block, portal, staircase, floor, door
        QString esperado;
    };
    // Parts are trimmed and an unknown street type such as ZZ is dropped. A qualifier without a
    // number still follows Nº, a km value appears as "Km.", and all-empty parts give "".
    const Case cases[] = {
        {{"CL", "Real", "5", "B", "", "", "", "", "2", "A"}, QString::fromUtf8("Calle Real, Nº 5 B, Plan. 2 A")},
        {{" CL ", " Real ", " 5 ", " ", " ", "", "", "", " ", ""}, QString::fromUtf8("Calle Real, Nº 5")},
        {{"", "Real", "", "B", "", "", "", "", "", "A"}, QString::fromUtf8("Real, Nº B, A")},
        {{"ZZ", "Real", "", "", "", "", "", "", "", ""}, "Real"},
        {{"CR", "N-IV", "", "", "12", "", "", "", "", ""}, "Carretera N-IV Km. 12"},
        {{"AV", "Mar", "", "", "", "3", "2", "B", "4", ""}, "Avenida Mar Bloq. 3 Port. 2 Esc. B, Plan. 4"},
        {{"", "", "", "", "", "", "", "", "", ""}, ""},
    };
    for (const Case& c : cases) {
        const QStringList& p = c.partes;
        EXPECT_EQ(FormatearDireccion(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9]), c.esperado)
            << p.join('|').toStdString();
    }
}

TEST_F(DominiosTest, RegionProvincesComeFromMasterData) {
    db::Recordset r = cx->query("SELECT D_VALOR FROM LOVA_VALORES_DOMINIO WHERE N_DOM = 'VORN_PROVINCIAS_REGION'");
    // The master data holds eight region provinces.
    ASSERT_EQ(r.RecordCount(), 8);
    for (r.MoveFirst(); !r.isEOF(); r.MoveNext()) {
        const QString c = r["D_VALOR"].str();
        EXPECT_TRUE(EsProvinciaRegion(c)) << c.toStdString();
        EXPECT_FALSE(EsProvinciaRegion(c.toLower())) << c.toStdString(); // exact, case included
        EXPECT_FALSE(EsProvinciaRegion(c + " ")) << c.toStdString();
    }
    EXPECT_FALSE(EsProvinciaRegion("ZZ"));
    EXPECT_FALSE(EsProvinciaRegion(""));
    EXPECT_FALSE(EsProvinciaRegion("LOVA_TIPO_VIA"));
    EXPECT_FALSE(EsProvinciaRegion("CL")); // a code of another domain

    // A site serving another region only changes its data.
    cx->execute("INSERT INTO LOVA_VALORES_DOMINIO (N_DOM, N_VALOR, D_VALOR, D_DESC) "
                "VALUES ('VORN_PROVINCIAS_REGION', 99, 'QQ', 'Nueva')");
    // The row inserted after earlier calls is found at once, so the answer comes from the table at
    // call time.
    EXPECT_TRUE(EsProvinciaRegion("QQ"));
}

TEST(Dominios, WithoutADatabaseTheLookUpsRaiseAnError) {
    // This test is outside DominiosTest, so gDataComun is null here because DominiosTest's
    // TearDown reset it, or because no fixture ran.
    ASSERT_FALSE(gDataComun);
    EXPECT_THROW(EsProvinciaRegion("AL"), ErrorPrograma);
    EXPECT_THROW(DescripcionDominio("LOVA_TIPO_VIA", 1), ErrorPrograma);
}

} // namespace
