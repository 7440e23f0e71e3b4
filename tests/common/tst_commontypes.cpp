#include "common/colors.h"
#include "common/turkish.h"

#include <QApplication>
#include <QLocale>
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
    for (char32_t c = 1; c < 0xD800; ++c) {
        const QString letter{QChar(char16_t(c))};
        QVERIFY2(turkishSearchKey(letter) == turkishLower(letter),
                 qPrintable(QStringLiteral("U+%1").arg(quint32(c), 4, 16, QLatin1Char('0'))));
    }
}

void CommonTypesTest::windowsColours()
{
    QCOMPARE(WinColor::toQColor(255), QColor(255, 0, 0));
    QCOMPARE(WinColor::toQColor(16711680), QColor(0, 0, 255));
    QCOMPARE(WinColor::toQColor(12632064), QColor(0, 0xC0, 0xC0));
    QCOMPARE(WinColor::toQColor(9636394), QColor(0x2A, 0x0A, 0x93));
    QCOMPARE(WinColor::fromQColor(QColor(0x2A, 0x0A, 0x93)), 9636394);
}

void CommonTypesTest::schemeColoursFollowThePalette()
{
    const QPalette palette = QApplication::palette();
    QCOMPARE(WinColor::toQColor(WinColor::btnface), palette.color(QPalette::Button));
    QCOMPARE(WinColor::toQColor(WinColor::btntext), palette.color(QPalette::ButtonText));
    QCOMPARE(WinColor::toQColor(WinColor::winback), palette.color(QPalette::Base));
    QCOMPARE(WinColor::toQColor(WinColor::wintext), palette.color(QPalette::Text));
    QCOMPARE(WinColor::toQColor(WinColor::hltext), palette.color(QPalette::HighlightedText));
}

void CommonTypesTest::colourTexts()
{
    QCOMPARE(WinColor::parse(QStringLiteral("16777215")), std::optional<qint64>(16777215));
    QCOMPARE(WinColor::parse(QStringLiteral(" 255 ")), std::optional<qint64>(255));
    QCOMPARE(WinColor::parse(QStringLiteral("2147483663")), std::optional<qint64>(0x8000000F));
    QVERIFY(!WinColor::parse(QString()).has_value());
    QVERIFY(!WinColor::parse(QStringLiteral("red")).has_value());
    QVERIFY(!WinColor::parse(QStringLiteral("-1")).has_value());
    QVERIFY(!WinColor::parse(QStringLiteral("16777216")).has_value());
}

QTEST_MAIN(CommonTypesTest)
#include "tst_commontypes.moc"
