/*
 * Checks Turkish letter casing and the conversion between Windows colour integers and Qt colours.
 * Casing is tried in both directions on the same word pairs, with and without a locale passed in,
 * and then letter by letter for the search key. Colours are checked as plain numbers, as scheme
 * colours looked up in the application palette, and as text. The palette test changes state shared
 * by the whole process and puts it back.
 */
#include "common/colors.h"
#include "common/turkish.h"

#include <QApplication>
#include <QLocale>
#include <QScopeGuard>
#include <QTest>

class CommonTypesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void turkishCase_data();
    void turkishCase();
    void turkishCaseWithGeneralLetterRules_data();
    void turkishCaseWithGeneralLetterRules();
    void searchKeyLowersEveryLetterAsTheLocale();
    void windowsColours();
    void schemeColoursFollowThePalette_data();
    void schemeColoursFollowThePalette();
    void colourTexts();
};

void CommonTypesTest::turkishCase_data()
{
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("upper");
    QTest::newRow("dotted and dotless i") << QString::fromUtf8("istanbul ılık")
                                          << QString::fromUtf8("İSTANBUL ILIK");
    QTest::newRow("all special letters") << QString::fromUtf8("çğöşüı i")
                                         << QString::fromUtf8("ÇĞÖŞÜI İ");
    QTest::newRow("bottle of water") << QString::fromUtf8("şişe su")
                                     << QString::fromUtf8("ŞİŞE SU");
}

void CommonTypesTest::turkishCase()
{
    QFETCH(QString, lower);
    QFETCH(QString, upper);
    QCOMPARE(turkishUpper(lower), upper);
    QCOMPARE(turkishLower(upper), lower);
}

void CommonTypesTest::turkishCaseWithGeneralLetterRules_data()
{
    turkishCase_data();
}

void CommonTypesTest::turkishCaseWithGeneralLetterRules()
{
    // Locales that case letters by the general Unicode rules, as every locale of a Qt built
    // without ICU does: the two i's still pair up the Turkish way.
    QFETCH(QString, lower);
    QFETCH(QString, upper);
    for (const QLocale &letters : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        QCOMPARE(turkishUpper(lower, letters), upper);
        QCOMPARE(turkishLower(upper, letters), lower);
    }
}

void CommonTypesTest::searchKeyLowersEveryLetterAsTheLocale()
{
    QCOMPARE(turkishSearchKey(QStringLiteral("ILIK İNCİ ŞEKER")), QStringLiteral("ılık inci şeker"));
    QCOMPARE(turkishSearchKey(QStringLiteral("8690001")), QStringLiteral("8690001"));
    // Stops before U+D800, where the surrogates begin: those are halves of a character, not
    // letters by themselves. The message names the code point, since a bare failure would not tell
    // which one it was.
    for (char32_t c = 1; c < 0xD800; ++c) {
        const QString letter{QChar(char16_t(c))};
        QVERIFY2(turkishSearchKey(letter) == turkishLower(letter),
                 qPrintable(QStringLiteral("U+%1").arg(quint32(c), 4, 16, QLatin1Char('0'))));
    }
}

void CommonTypesTest::windowsColours()
{
    // Windows keeps red in the lowest byte and blue in the third, the reverse of the usual RRGGBB:
    // 16711680 is 0xFF0000 and comes out blue, and 9636394 is 0x930A2A, giving red 2A, green 0A
    // and blue 93.
    QCOMPARE(WinColor::toQColor(255), QColor(255, 0, 0));
    QCOMPARE(WinColor::toQColor(16711680), QColor(0, 0, 255));
    QCOMPARE(WinColor::toQColor(12632064), QColor(0, 0xC0, 0xC0));
    QCOMPARE(WinColor::toQColor(9636394), QColor(0x2A, 0x0A, 0x93));
    QCOMPARE(WinColor::fromQColor(QColor(0x2A, 0x0A, 0x93)), 9636394);
}

void CommonTypesTest::schemeColoursFollowThePalette_data()
{
    // The desktop scheme colours the screens use, by their Windows meaning, and the colour
    // each must take from the palette set in the test (every role a colour of its own).
    QTest::addColumn<qint64>("scheme");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("button face") << WinColor::btnface << QColor(0x10, 0x20, 0x30);
    QTest::newRow("button text") << WinColor::btntext << QColor(0x11, 0x21, 0x31);
    QTest::newRow("window (text box) background") << WinColor::winback << QColor(0x40, 0x50, 0x60);
    QTest::newRow("window (text box) text") << WinColor::wintext << QColor(0x41, 0x51, 0x61);
    QTest::newRow("highlighted text") << WinColor::hltext << QColor(0x71, 0x81, 0x91);
}

void CommonTypesTest::schemeColoursFollowThePalette()
{
    QFETCH(qint64, scheme);
    const QPalette saved = QApplication::palette();
    // Runs on each way out, also when the comparison below fails and returns early, so later tests
    // get the old palette back.
    const auto restore = qScopeGuard([&saved] { QApplication::setPalette(saved); });
    QPalette distinct;
    distinct.setColor(QPalette::Button, QColor(0x10, 0x20, 0x30));
    distinct.setColor(QPalette::ButtonText, QColor(0x11, 0x21, 0x31));
    // No row expects Window, WindowText or Highlight. They get colours of their own so that a
    // lookup taking Window where Base is due fails.
    distinct.setColor(QPalette::Window, QColor(0x20, 0x30, 0x40));
    distinct.setColor(QPalette::WindowText, QColor(0x21, 0x31, 0x41));
    distinct.setColor(QPalette::Base, QColor(0x40, 0x50, 0x60));
    distinct.setColor(QPalette::Text, QColor(0x41, 0x51, 0x61));
    distinct.setColor(QPalette::Highlight, QColor(0x70, 0x80, 0x90));
    distinct.setColor(QPalette::HighlightedText, QColor(0x71, 0x81, 0x91));
    QApplication::setPalette(distinct);
    QTEST(WinColor::toQColor(scheme), "expected");
}

void CommonTypesTest::colourTexts()
{
    QCOMPARE(WinColor::parse(QStringLiteral("16777215")), std::optional<qint64>(16777215));
    QCOMPARE(WinColor::parse(QStringLiteral(" 255 ")), std::optional<qint64>(255));
    // This text and the signed one below are the same 32 bits: -2147483633 + 4294967296 =
    // 2147483663, or 0x8000000F.
    QCOMPARE(WinColor::parse(QStringLiteral("2147483663")), std::optional<qint64>(0x8000000F));
    // The earlier Windows program wrote scheme colours signed.
    QCOMPARE(WinColor::parse(QStringLiteral("-2147483633")), std::optional<qint64>(0x8000000F));
    // -2147483649 is one below what 32 signed bits hold, 2147483904 is 0x80000100, 256 above
    // 0x80000000, and 16777216 is one above white. Each has to be refused, not wrapped or cut to
    // fit.
    QVERIFY(!WinColor::parse(QStringLiteral("-2147483649")).has_value());
    QVERIFY(!WinColor::parse(QStringLiteral("2147483904")).has_value());
    QVERIFY(!WinColor::parse(QString()).has_value());
    QVERIFY(!WinColor::parse(QStringLiteral("red")).has_value());
    QVERIFY(!WinColor::parse(QStringLiteral("-1")).has_value());
    QVERIFY(!WinColor::parse(QStringLiteral("16777216")).has_value());
}

QTEST_MAIN(CommonTypesTest)
#include "tst_commontypes.moc"
