#include "platform/db/Conversion.h"
#include "platform/db/EngineErrors.h"
#include "platform/db/Valor.h"

#include <gtest/gtest.h>

namespace {

long errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const ErrorPrograma& e) {
        return e.numero;
    }
    return 0;
}

TEST(Valor, WholeNumberConversionRoundsHalfToEvenAndChecksRange) {
    struct Case {
        Valor v;
        int expected;
    };
    const Case cases[] = {{Valor(2.5), 2}, {Valor(3.5), 4}, {Valor(-2.5), -2}, {Valor("12,5"), 12},
                          {Valor("7"), 7}, {Valor(true), -1}, {Valor(32767.4), 32767}};
    for (const auto& c : cases) EXPECT_EQ(c.v.toInt16(), c.expected) << c.v.str().toStdString();
    EXPECT_EQ(errorOf([] { (void)Valor(32767.5).toInt16(); }), db::kOverflow);
    EXPECT_EQ(errorOf([] { (void)Valor(40000).toInt16(); }), db::kOverflow);
    EXPECT_EQ(Valor(40000).toInt32(), 40000);
    EXPECT_EQ(errorOf([] { (void)Valor("abc").toInt32(); }), db::kTypeMismatch);
    EXPECT_EQ(errorOf([] { (void)Valor::nulo().toInt32(); }), db::kInvalidNull);
    EXPECT_EQ(errorOf([] { (void)Valor::nulo().toText(); }), db::kInvalidNull);
}

TEST(Conversion, DefaultTextFollowsSpanishRegionalSettings) {
    EXPECT_EQ(Valor(12.5).str(), "12,5");
    EXPECT_EQ(Valor(3.0).str(), "3");
    EXPECT_EQ(Valor(0.1 + 0.2).str(), "0,3");
    EXPECT_EQ(Valor(true).str(), "True");
    EXPECT_EQ(Valor::nulo().str(), "");
    EXPECT_EQ(Valor().str(), "");
    EXPECT_EQ(Valor(QDate(2024, 3, 5)).str(), "05/03/2024");
    EXPECT_EQ(Valor(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3))).str(), "05/03/2024 9:07:03");
}

TEST(Conversion, ExplicitFormats) {
    struct Case {
        Valor v;
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {Valor(12.5), "0.00", "12,50"},
        {Valor(12.345), "0.0", "12,3"},
        {Valor(2.675), "0.00", "2,68"},
        {Valor(7), "00", "07"},
        {Valor(42), "0000", "0042"},
        {Valor(42), "00000", "00042"},
        {Valor(1234567.891), "#,##0.00", "1.234.567,89"},
        {Valor(-3.5), "0.00", "-3,50"},
        {Valor(0.25), "0%", "25%"},
        {Valor("5"), "00", "05"},
        {Valor(QDate(2024, 3, 25)), "dd/mm/yyyy", "25/03/2024"},
        {Valor(QDateTime(QDate(2024, 3, 25), QTime(14, 5, 9))), "yyyymmdd hh:nn:ss", "20240325 14:05:09"},
        {Valor("25/03/2024"), "yyyy", "2024"},
        {Valor::nulo(), "0.00", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db::formatValue(c.v, QString::fromUtf8(c.format)), QString::fromUtf8(c.expected)) << c.format;
}

TEST(Conversion, SqlLiterals) {
    EXPECT_EQ(db::quoteText("O'Brien"), "'O''Brien'");
    EXPECT_EQ(db::jetDateLiteral(QDateTime(QDate(2024, 3, 25), QTime(14, 5, 9))), "#03/25/2024 14:05:09#");
}

TEST(Valor, ParsesNumbersAndDatesAsTheUserTypesThem) {
    double d = 0;
    EXPECT_TRUE(parseNumber("1.234,5", d));
    EXPECT_DOUBLE_EQ(d, 1234.5);
    EXPECT_TRUE(parseNumber("12.5", d));
    EXPECT_DOUBLE_EQ(d, 12.5);
    EXPECT_FALSE(parseNumber("12,5,1", d));
    EXPECT_FALSE(parseNumber("", d));
    QDateTime dt;
    EXPECT_TRUE(parseDate("25/03/2024", dt));
    EXPECT_EQ(dt.date(), QDate(2024, 3, 25));
    EXPECT_TRUE(parseDate("2024-03-25 14:05:09", dt));
    EXPECT_EQ(dt.time(), QTime(14, 5, 9));
    EXPECT_FALSE(parseDate("31/02/2024", dt));
}

} // namespace
