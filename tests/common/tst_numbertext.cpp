/*
 * Pins down how numbers are written and read where a comma starts the decimals and dots group the
 * thousands. Qt Test calls each slot once per row that the slot of the same name ending in _data
 * has added, and the rows hold input beside expected result. Formatting turns doubles and whole
 * counts into text. Reading comes in three strictnesses: parse for text in the program's own form,
 * parseAmount for fields that may be empty, and parseTyped for what a person enters. The last slot
 * joins both directions, so a change to one side that the other does not follow shows there.
 */
#include "common/numbertext.h"

#include <QTest>
#include <cmath>
#include <limits>

class NumberTextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formats_data();
    void formats();
    void counts_data();
    void counts();
    void parses_data();
    void parses();
    void amountsReadEmptyAsZero();
    void typedNumbersTakeEitherSeparator_data();
    void typedNumbersTakeEitherSeparator();
    void formattedTextParsesBack();
};

void NumberTextTest::formats_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("grouped");
    QTest::addColumn<QString>("ungrouped");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("noLeadingZero");
    QTest::newRow("thousands") << 1234.5 << "1.234,50" << "1234,50" << "1234,5" << "1234,50";
    QTest::newRow("quarter") << 0.25 << "0,25" << "0,25" << "0,25" << ",25";
    QTest::newRow("negative whole") << -12.0 << "-12,00" << "-12,00" << "-12" << "-12,00";
    QTest::newRow("zero") << 0.0 << "0,00" << "0,00" << "0" << ",00";
    // The double nearest to 2.675 lies slightly below it, so rounding the binary value would give
    // 2,67. The expected 2,68 asks for rounding on the decimal digits a reader sees.
    QTest::newRow("half up as seen") << 2.675 << "2,68" << "2,68" << "2,675" << "2,68";
    QTest::newRow("half away from zero") << -2.675 << "-2,68" << "-2,68" << "-2,675" << "-2,68";
    // The sum is stored as 0.30000000000000004; even plain, which does not round to two decimals,
    // must not show that tail.
    QTest::newRow("binary noise hidden") << 0.1 + 0.2 << "0,30" << "0,30" << "0,3" << ",30";
    // The sign has to be settled after rounding: two decimals leave 0,00 without a minus, while
    // plain keeps every digit and so keeps the minus too.
    QTest::newRow("rounds to zero, no minus") << -0.004 << "0,00" << "0,00" << "-0,004" << ",00";
    // Rounding up the last decimal carries through all the nines and lengthens the whole part from
    // six digits to seven, so the grouping dots must be placed after rounding.
    QTest::newRow("carry through nines") << 999999.995 << "1.000.000,00" << "1000000,00"
                                         << "999999,995" << "1000000,00";
    QTest::newRow("millions") << 12345678.9 << "12.345.678,90" << "12345678,90" << "12345678,9"
                                << "12345678,90";
    QTest::newRow("scale weight") << 1250.0 / 1000 << "1,25" << "1,25" << "1,25" << "1,25";
    // The exact product is 9999999800000001, but above 2^53 doubles lie two apart, so the stored
    // value already ends in zero.
    QTest::newRow("overflow-sized product") << 99999999.0 * 99999999.0
                                            << "9.999.999.800.000.000,00"
                                            << "9999999800000000,00" << "9999999800000000"
                                            << "9999999800000000,00";
    QTest::newRow("half") << 0.5 << "0,50" << "0,50" << "0,5" << ",50";
    // Only the zero is dropped; the minus stays in front of the comma.
    QTest::newRow("negative half") << -0.5 << "-0,50" << "-0,50" << "-0,5" << "-,50";
    // The text must be written out in full, never as 1e-07.
    QTest::newRow("tiny") << 1e-7 << "0,00" << "0,00" << "0,0000001" << ",00";
}

void NumberTextTest::formats()
{
    QFETCH(double, value);
    QTEST(NumberText::grouped(value), "grouped");
    QTEST(NumberText::ungrouped(value), "ungrouped");
    QTEST(NumberText::plain(value), "plain");
    QTEST(NumberText::ungroupedNoLeadingZero(value), "noLeadingZero");
}

void NumberTextTest::counts_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "0";
    QTest::newRow("below a thousand") << qint64(999) << "999";
    QTest::newRow("thousands") << qint64(9997) << "9.997";
    QTest::newRow("millions") << qint64(1048576) << "1.048.576";
    QTest::newRow("negative") << qint64(-1234) << "-1.234";
    // The magnitude of this value does not fit a qint64, so code that negates first and then
    // writes the digits would overflow here.
    QTest::newRow("the smallest") << std::numeric_limits<qint64>::min() << "-9.223.372.036.854.775.808";
}

void NumberTextTest::counts()
{
    QFETCH(qint64, value);
    QTEST(NumberText::count(value), "text");
}

void NumberTextTest::parses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("value");
    QTest::newRow("plain") << "1,5" << true << 1.5;
    QTest::newRow("grouped") << "1.234,50" << true << 1234.5;
    QTest::newRow("negative") << "-12,00" << true << -12.0;
    QTest::newRow("whole") << "00000" << true << 0.0;
    QTest::newRow("comma first") << ",5" << true << 0.5;
    QTest::newRow("comma last") << "5," << true << 5.0;
    // Dots before the comma are skipped wherever they stand, without checking for groups of three:
    // 1.2.3 reads as 123.
    QTest::newRow("dots anywhere in the whole part") << "1.2.3,4" << true << 123.4;
    QTest::newRow("forty digits") << QString(40, QLatin1Char('9')) << true << 1e40;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("lone comma") << "," << false << 0.0;
    QTest::newRow("lone minus") << "-" << false << 0.0;
    QTest::newRow("two commas") << "1,2,3" << false << 0.0;
    QTest::newRow("letter") << "12a" << false << 0.0;
    QTest::newRow("leading blank") << " 5" << false << 0.0;
    QTest::newRow("trailing blank") << "5 " << false << 0.0;
    QTest::newRow("dot after comma") << "1,2.3" << false << 0.0;
    QTest::newRow("minus inside") << "1-2" << false << 0.0;
    QTest::newRow("plus sign") << "+5" << false << 0.0;
    // U+0661 is a digit to Unicode, and QChar::isDigit accepts it; only 0 to 9 may count here.
    QTest::newRow("arabic digits") << QString::fromUtf8("\u0661") << false << 0.0;
    // Beyond the range of a double the answer is no number, not infinity.
    QTest::newRow("too large for a double") << QString(400, QLatin1Char('9')) << false << 0.0;
}

void NumberTextTest::parses()
{
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(double, value);
    const auto parsed = NumberText::parse(text);
    QCOMPARE(parsed.has_value(), isNumber);
    // The tolerance is relative, so it suits 1.5 and 1e40 alike; for an expected 0 it shrinks to
    // nothing and the match must be exact.
    if (isNumber)
        QVERIFY2(std::fabs(*parsed - value) <= std::fabs(value) * 1e-15, qPrintable(text));
}

void NumberTextTest::amountsReadEmptyAsZero()
{
    QCOMPARE(NumberText::parseAmount(QString()), std::optional<double>(0.0));
    QCOMPARE(NumberText::parseAmount(QStringLiteral(",25")), std::optional<double>(0.25));
    QCOMPARE(NumberText::parseAmount(QStringLiteral("-7,5")), std::optional<double>(-7.5));
    // Unlike parse, which refuses both an empty text and a lone comma, parseAmount reads them as
    // zero. Malformed text such as 1,2,3 is still refused.
    QCOMPARE(NumberText::parseAmount(QStringLiteral(",")), std::optional<double>(0.0));
    QVERIFY(!NumberText::parseAmount(QStringLiteral("1,2,3")).has_value());
}

void NumberTextTest::typedNumbersTakeEitherSeparator_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("value");
    QTest::newRow("comma") << "2,5" << true << 2.5;
    QTest::newRow("point") << "2.5" << true << 2.5;
    QTest::newRow("as a grid shows it") << "2,50" << true << 2.5;
    QTest::newRow("grouped with comma") << "1.234,50" << true << 1234.5;
    // A lone point is taken as the decimal separator, so this is a little over one, whereas parse
    // treats dots in the whole part as grouping. A comma in the text, or a second point, turns the
    // points back into grouping.
    QTest::newRow("single point is decimal") << "1.234" << true << 1.234;
    QTest::newRow("several points group") << "1.234.567" << true << 1234567.0;
    QTest::newRow("whole") << "5" << true << 5.0;
    QTest::newRow("negative point") << "-0.75" << true << -0.75;
    QTest::newRow("two commas") << "1,,5" << false << 0.0;
    QTest::newRow("letters") << "abc" << false << 0.0;
    QTest::newRow("point only") << "." << false << 0.0;
    QTest::newRow("blank inside") << "2 5" << false << 0.0;
}

void NumberTextTest::typedNumbersTakeEitherSeparator()
{
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(double, value);
    const auto parsed = NumberText::parseTyped(text);
    QCOMPARE(parsed.has_value(), isNumber);
    if (isNumber)
        QCOMPARE(*parsed, value);
}

void NumberTextTest::formattedTextParsesBack()
{
    // The largest numbers too, whose 15 digits would round past the largest double (a fuzz
    // find: "-179769313486232…" read back as no number).
    for (double v : {0.0, 1.0, -1.5, 1234.56, 987654321.12, 0.01,
                     -std::numeric_limits<double>::max(), 1.797693134862315e308}) {
        // None of the ordinary values has more than two decimals, so the formats that round to two
        // lose nothing and all three texts must lead back to the same number.
        QCOMPARE(*NumberText::parse(NumberText::grouped(v)), v);
        QCOMPARE(*NumberText::parse(NumberText::ungrouped(v)), v);
        QCOMPARE(*NumberText::parse(NumberText::plain(v)), v);
    }
}

// Only text is handled, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(NumberTextTest)
#include "tst_numbertext.moc"
