// The cart's arithmetic, straight on the model: line figures as the screen shows them, the total
// kept line by line, and what a sale stores.
#include "common/numbertext.h"
#include "data/settingskeys.h"
#include "till/receipt.h"
#include "till/salecart.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString slipNote = SettingKeys::malideger.fallback;

Product product(const QString &barkod, double satis, double alis = 0)
{
    Product p;
    p.barkod = barkod;
    p.urun = QStringLiteral(" ÜRÜN ") + barkod + QLatin1Char(' ');
    p.satis = satis;
    p.alis = alis;
    return p;
}

Product productAtRate(const QString &barkod, double satis, int kdv)
{
    Product p = product(barkod, satis);
    p.kdv = kdv;
    return p;
}

Quantity units(qint64 count)
{
    return Quantity::units(count);
}

// A figure as the cashier types it.
Quantity typed(const QString &text)
{
    return NumberText::parseQuantity(text).value();
}

// The total as the display shows it.
QString shownTotal(const SaleCart &cart)
{
    return NumberText::ungrouped(cart.total());
}

QDateTime fixedNow()
{
    return QDateTime(QDate(2026, 12, 13), QTime(14, 5, 9));
}

// The line a table row describes: a product at `satis` bought for `alis`, sold in `quantity`,
// scanned again for `raiseBy` more, then edited in the line editor, which hands over the
// figures that are numbers (both empty: not edited).
void oneLineFromTheRow(SaleCart &cart)
{
    QFETCH(double, satis);
    QFETCH(double, alis);
    QFETCH(QString, quantity);
    QFETCH(QString, raiseBy);
    QFETCH(QString, editCount);
    QFETCH(QString, editPrice);
    cart.add(product(QStringLiteral("869"), satis, alis), typed(quantity));
    if (!raiseBy.isEmpty())
        cart.raiseQuantity(0, typed(raiseBy));
    if (!editCount.isEmpty() || !editPrice.isEmpty())
        cart.edit(0, NumberText::parseQuantity(editCount), NumberText::parseMoney(editPrice));
}

}  // namespace

class SaleCartTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyCartHasOnlyTheEntryRow();
    void cartKeepsQtsModelRulesThroughASale();
    void lineFigures_data();
    void lineFigures();
    void totalFollowsEveryChange();
    void changesOutsideTheLinesAreIgnored();
    void linesForSale();
    void storedFiguresAreWhatTheCustomerPays_data();
    void storedFiguresAreWhatTheCustomerPays();
    void weighedLinesAddUpAsTheReceiptShows();
    void receiptShowsEachLineAndTheEntryRow();
    void receiptNamesTheSaleByItsNumber_data();
    void receiptNamesTheSaleByItsNumber();
    void eachLineIsSoldAtItsProductsRate();
    void receiptSaysTheKdvOfEachRate_data();
    void receiptSaysTheKdvOfEachRate();
};

void SaleCartTest::emptyCartHasOnlyTheEntryRow()
{
    SaleCart cart;
    QCOMPARE(cart.rowCount(), 1);
    QCOMPARE(cart.columnCount(), 8);
    QCOMPARE(cart.lineCount(), 0);
    QCOMPARE(cart.total(), Money());
    const QStringList headings{u""_s, u"BARKOD"_s, QStringLiteral("ÜRÜN ADI"), QStringLiteral("MİK."),
                               QStringLiteral("FİY."), u"TOP."_s, QStringLiteral("ALIŞ"), u"KAR"_s};
    for (int column = 0; column < Cart::ColumnCount; ++column)
        QCOMPARE(cart.headerData(column, Qt::Horizontal).toString(), headings[column]);
    QVERIFY(!cart.index(0, Cart::Barcode).data().isValid());
    QVERIFY(!(cart.flags(cart.index(0, Cart::Barcode)) & Qt::ItemIsEditable));
}

void SaleCartTest::lineFigures_data()
{
    QTest::addColumn<double>("satis");
    QTest::addColumn<double>("alis");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("raiseBy");    // a repeated scan; empty: none
    QTest::addColumn<QString>("editCount");  // the line editor; both empty: not edited
    QTest::addColumn<QString>("editPrice");
    QTest::addColumn<QStringList>("cells");  // quantity, price, line total, purchase, profit
    QTest::addColumn<QString>("total");

    QTest::newRow("three at 1,25") << 1.25 << 0.8 << "3" << "" << "" << ""
        << QStringList{u"3"_s, u"1,25"_s, u"3,75"_s, u"0,8"_s, u"1,35"_s} << u"3,75"_s;
    QTest::newRow("grouped price, ungrouped line total") << 1234.5 << 1000.0 << "1" << "" << "" << ""
        << QStringList{u"1"_s, u"1.234,50"_s, u"1234,50"_s, u"1000"_s, u"234,50"_s} << u"1234,50"_s;
    QTest::newRow("weighed 1,25 kg rounds half away from zero") << 7.5 << 5.0 << "1,25" << "" << "" << ""
        << QStringList{u"1,25"_s, u"7,50"_s, u"9,38"_s, u"5"_s, u"3,13"_s} << u"9,38"_s;
    QTest::newRow("price with more decimals sells as shown") << 2.675 << 0.0 << "2" << "" << "" << ""
        << QStringList{u"2"_s, u"2,68"_s, u"5,36"_s, u"0"_s, u"5,36"_s} << u"5,36"_s;
    QTest::newRow("repeated scan adds in plain form, profit stays") << 2.0 << 1.0 << "3" << "1,5" << "" << ""
        << QStringList{u"4,5"_s, u"2,00"_s, u"9,00"_s, u"1"_s, u"3,00"_s} << u"9,00"_s;
    QTest::newRow("edited to a new price, profit stays") << 2.0 << 1.0 << "2" << "" << "2" << "3"
        << QStringList{u"2"_s, u"3,00"_s, u"6,00"_s, u"1"_s, u"2,00"_s} << u"6,00"_s;
    QTest::newRow("edited quantity kept as typed") << 2.0 << 1.0 << "1" << "" << "2,5" << "2,00"
        << QStringList{u"2,5"_s, u"2,00"_s, u"5,00"_s, u"1"_s, u"1,00"_s} << u"5,00"_s;
    QTest::newRow("edit with figures that do not parse changes nothing") << 2.0 << 1.0 << "2" << "" << "," << "1,2,3"
        << QStringList{u"2"_s, u"2,00"_s, u"4,00"_s, u"1"_s, u"2,00"_s} << u"4,00"_s;
    QTest::newRow("quantity zero") << 2.0 << 1.0 << "2" << "" << "0" << ""
        << QStringList{u"0"_s, u"2,00"_s, u"0,00"_s, u"1"_s, u"2,00"_s} << u"0,00"_s;
    QTest::newRow("huge figures stay exact") << 99999999.0 << 0.0 << u"99999999"_s << u""_s << u""_s << u""_s
        << QStringList{u"99999999"_s, u"99.999.999,00"_s, u"9999999800000001,00"_s, u"0"_s,
                       u"9.999.999.800.000.001,00"_s} << u"9999999800000001,00"_s;
}

void SaleCartTest::lineFigures()
{
    QFETCH(QStringList, cells);
    QFETCH(QString, total);
    SaleCart cart;
    oneLineFromTheRow(cart);

    QCOMPARE(cart.lineCount(), 1);
    QCOMPARE(cart.rowCount(), 2);
    QCOMPARE(cart.index(0, Cart::Barcode).data().toString(), QStringLiteral("869"));
    QCOMPARE(cart.index(0, Cart::Name).data().toString(), QStringLiteral("ÜRÜN 869"));  // blanks trimmed
    for (int column = Cart::Quantity; column <= Cart::Profit; ++column)
        QCOMPARE(cart.index(0, column).data().toString(), cells[column - Cart::Quantity]);
    QCOMPARE(NumberText::ungrouped(cart.total()), total);
    QCOMPARE(cart.index(1, Cart::Barcode).data().toString(), QString());  // the entry row stays empty
}

// Qt's own checker of models watches the cart through a whole sale: lines added, raised,
// edited and removed, the sale read for storing, the cart cleared.
void SaleCartTest::cartKeepsQtsModelRulesThroughASale()
{
    SaleCart cart;
    const QAbstractItemModelTester tester(&cart,
                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
    cart.add(product(QStringLiteral("1"), 2), units(1));
    cart.add(product(QStringLiteral("2"), 3), units(2));
    cart.add(product(QStringLiteral("3"), 4), units(1));
    cart.raiseQuantity(0, Quantity::units(2));
    cart.edit(1, typed(u"1,5"_s), Money::fromKurus(400));
    cart.removeLine(0);
    QCOMPARE(cart.linesForSale(fixedNow).size(), size_t(2));
    cart.clear();
    QCOMPARE(cart.lineCount(), 0);
}

void SaleCartTest::totalFollowsEveryChange()
{
    SaleCart cart;
    QSignalSpy changed(&cart, &QAbstractItemModel::dataChanged);
    cart.add(product(QStringLiteral("1"), 0.1), typed(u"1"_s));
    cart.add(product(QStringLiteral("2"), 0.2), typed(u"1"_s));
    QCOMPARE(shownTotal(cart), QStringLiteral("0,30"));
    QCOMPARE(cart.total(), Money::fromKurus(30));
    cart.add(product(QStringLiteral("3"), 1234.5), typed(u"2"_s));
    QCOMPARE(shownTotal(cart), QStringLiteral("2469,30"));
    QCOMPARE(cart.lineWithBarcode(QStringLiteral("2")), std::optional<int>(1));
    QCOMPARE(cart.lineWithBarcode(QStringLiteral("4")), std::nullopt);

    cart.raiseQuantity(0, Quantity::units(2));  // a change above other lines
    QCOMPARE(shownTotal(cart), QStringLiteral("2469,50"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.last().at(0).toModelIndex().row(), 0);
    cart.edit(2, NumberText::parseQuantity(u"1"_s), std::nullopt);
    QCOMPARE(shownTotal(cart), QStringLiteral("1235,00"));
    cart.removeLine(0);
    QCOMPARE(shownTotal(cart), QStringLiteral("1234,70"));
    QCOMPARE(cart.line(0).barcode, QStringLiteral("2"));
    // Rows found by barcode follow the removal.
    QCOMPARE(cart.lineWithBarcode(u"2"_s), std::optional<int>(0));
    QCOMPARE(cart.lineWithBarcode(u"3"_s), std::optional<int>(1));
    QCOMPARE(cart.lineWithBarcode(u"1"_s), std::nullopt);
    QCOMPARE(cart.rowCount(), 3);
    cart.removeLine(1);
    cart.removeLine(0);
    QCOMPARE(shownTotal(cart), QStringLiteral("0,00"));

    cart.add(product(QStringLiteral("5"), 5), typed(u"1"_s));
    cart.clear();
    QCOMPARE(cart.rowCount(), 1);
    QCOMPARE(shownTotal(cart), QStringLiteral("0,00"));
}

void SaleCartTest::changesOutsideTheLinesAreIgnored()
{
    SaleCart cart;
    cart.add(product(QStringLiteral("1"), 2), typed(u"1"_s));
    for (const int row : {-1, 1, 7}) {
        cart.raiseQuantity(row, Quantity::units(1));
        cart.edit(row, NumberText::parseQuantity(u"9"_s), NumberText::parseMoney(u"9"_s));
        cart.removeLine(row);
    }
    QCOMPARE(cart.lineCount(), 1);
    QCOMPARE(cart.line(0).quantity, units(1));
    QCOMPARE(shownTotal(cart), QStringLiteral("2,00"));
    QCOMPARE(cart.index(7, 9).data(), QVariant());
}

void SaleCartTest::linesForSale()
{
    SaleCart cart;
    cart.add(product(QStringLiteral("1"), 2, 1), units(1));
    cart.add(product(QStringLiteral("ABC-1"), 1.5, 0.5), typed(u"2"_s));
    cart.edit(1, NumberText::parseQuantity(u"1,5"_s), NumberText::parseMoney(u"4"_s));
    // The clock passes midnight while the lines are read: the sale is one moment all the same,
    // so its lines, payment and identity count on one day.
    const QDateTime lastSecond(QDate(2024, 12, 13), QTime(23, 59, 59));
    int readings = 0;
    const std::vector<SaleLine> lines = cart.linesForSale([&] {
        return lastSecond.addSecs(readings++);
    });
    QCOMPARE(readings, 1);
    QCOMPARE(lines.size(), size_t(2));
    QCOMPARE(lines[1].tarih, lastSecond);
    QCOMPARE(lines[0].adet, 1.0);
    QCOMPARE(lines[0].tarih, lastSecond);
    QCOMPARE(lines[0].urun, QStringLiteral("ÜRÜN 1"));
    QCOMPARE(lines[0].toplam, 2.0);
    QCOMPARE(lines[0].kar, 1.0);
    // Text barcodes are sold too; the price is the edited one, the stored profit figure
    // (satis) the one from when the line was made.
    QCOMPARE(lines[1].barkod, QStringLiteral("ABC-1"));
    QCOMPARE(lines[1].adet, 1.5);
    QCOMPARE(lines[1].fiyat, 4.0);
    QCOMPARE(lines[1].alis, 0.5);
    QCOMPARE(lines[1].toplam, 6.0);
    QCOMPARE(lines[1].kar, 1.5 * 4 - 1.5 * 0.5);
    QCOMPARE(lines[1].satis, 2.0);
}

// Every expected figure below is worked out by hand: quantity × price to the kuruş, halves
// away from zero, once per line; the profit is that less quantity × purchase price, likewise.
void SaleCartTest::storedFiguresAreWhatTheCustomerPays_data()
{
    QTest::addColumn<double>("satis");
    QTest::addColumn<double>("alis");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("raiseBy");    // a repeated scan; empty: none
    QTest::addColumn<QString>("editCount");  // the line editor; empty: not edited
    QTest::addColumn<QString>("editPrice");
    QTest::addColumn<QString>("lineTotal");  // as the cart, the receipt and the file show it
    QTest::addColumn<QString>("profit");

    QTest::newRow("weighed 1,115 kg at 24,90") << 24.90 << 20.0 << u"1,115"_s << u""_s << u""_s
                                               << u""_s << u"27,76"_s << u"5,46"_s;
    QTest::newRow("weighed 0,785 kg at 42,50") << 42.50 << 30.0 << u"0,785"_s << u""_s << u""_s
                                               << u""_s << u"33,36"_s << u"9,81"_s;
    QTest::newRow("scanned 3 then 1,5 more at 2,35") << 2.35 << 1.99 << u"3"_s << u"1,5"_s << u""_s
                                                     << u""_s << u"10,58"_s << u"1,62"_s;
    QTest::newRow("edited to 0,333 at 9,99") << 5.0 << 5.0 << u"1"_s << u""_s << u"0,333"_s
                                             << u"9,99"_s << u"3,33"_s << u"1,66"_s;
    QTest::newRow("the largest figures the boxes take") << 99999999.0 << 0.0 << u"99999999"_s
        << u""_s << u""_s << u""_s << u"9999999800000001,00"_s << u"9999999800000001,00"_s;
}

void SaleCartTest::storedFiguresAreWhatTheCustomerPays()
{
    QFETCH(QString, lineTotal);
    QFETCH(QString, profit);
    SaleCart cart;
    oneLineFromTheRow(cart);
    QCOMPARE(cart.index(0, Cart::LineTotal).data().toString(), lineTotal);
    QCOMPARE(shownTotal(cart), lineTotal);

    const std::vector<SaleLine> stored = cart.linesForSale(fixedNow);
    QCOMPARE(stored.size(), size_t(1));
    // The file holds the two-decimal figures themselves (the nearest double to each).
    QCOMPARE(stored[0].toplam, NumberText::parseMoney(lineTotal)->toNumber());
    QCOMPARE(stored[0].kar, NumberText::parseMoney(profit)->toNumber());
}

void SaleCartTest::weighedLinesAddUpAsTheReceiptShows()
{
    // 1,115 × 24,90 = 27,7635 and 0,785 × 42,50 = 33,3625: the customer pays 27,76 + 33,36.
    SaleCart cart;
    cart.add(product(QStringLiteral("1"), 24.90), typed(u"1,115"_s));
    cart.add(product(QStringLiteral("2"), 42.50), typed(u"0,785"_s));
    QCOMPARE(shownTotal(cart), QStringLiteral("61,12"));
    const QString receipt =
        buildReceipt(fixedNow(), std::nullopt, cart.linesForSale(fixedNow), cart.total(), slipNote);
    QVERIFY(receipt.contains(QStringLiteral("TOPLAM TUTAR  :\t61,12")));
    Money stored;
    for (const SaleLine &line : cart.linesForSale(fixedNow))
        stored += Money::fromNumber(line.toplam);
    QCOMPARE(NumberText::ungrouped(stored), QStringLiteral("61,12"));
}

// The receipt is made from the lines stored: each line's name and figures, then the two empty
// lines the cart's entry row has always printed as.
void SaleCartTest::receiptShowsEachLineAndTheEntryRow()
{
    SaleCart cart;
    cart.add(product(QStringLiteral("1"), 1.5), units(2));
    cart.add(product(QStringLiteral("2"), 1234.5), typed(u"0,5"_s));
    const QStringList lines =
        buildReceipt(fixedNow(), std::nullopt, cart.linesForSale(fixedNow), cart.total(), slipNote)
            .split(u"\r\n"_s);
    QCOMPARE(lines.mid(5, 6),
             (QStringList{u"ÜRÜN 1"_s, u"2 X 1,50 T.L. = 3,00 T.L."_s, u"ÜRÜN 2"_s,
                          u"0,5 X 1.234,50 T.L. = 617,25 T.L."_s, QString(), QString()}));
    QCOMPARE(lines.at(12), u"\tTOPLAM TUTAR  :\t620,25"_s);
}

void SaleCartTest::receiptNamesTheSaleByItsNumber_data()
{
    QTest::addColumn<QString>("number");  // empty: a sale without a number
    QTest::addColumn<QStringList>("head");
    const QStringList dateAndTime{QString(), u" Tarih 13.12.2026"_s, u" Saat 14:05:09"_s};
    QTest::newRow("a number under the time")
        << u"1-42"_s
        << dateAndTime
               + QStringList{u" FİŞ NO: 1-000042"_s, u"Müşteri :PEŞİN MÜŞTERİ"_s, QString()};
    QTest::newRow("a count past six figures")
        << u"12-1234567"_s
        << dateAndTime
               + QStringList{u" FİŞ NO: 12-1234567"_s, u"Müşteri :PEŞİN MÜŞTERİ"_s, QString()};
    QTest::newRow("no number, no line")
        << QString() << dateAndTime + QStringList{u"Müşteri :PEŞİN MÜŞTERİ"_s, QString()};
}

// The receipt says which sale it is by the number the till's scanner reads back from it.
void SaleCartTest::receiptNamesTheSaleByItsNumber()
{
    QFETCH(QString, number);
    QFETCH(QStringList, head);
    SaleCart cart;
    cart.add(product(QStringLiteral("1"), 1.5), units(2));
    const std::optional<SaleNumber> saleNumber = SaleNumber::fromText(number);
    QCOMPARE(saleNumber.has_value(), !number.isEmpty());
    const QStringList lines =
        buildReceipt(fixedNow(), saleNumber, cart.linesForSale(fixedNow), cart.total(), slipNote)
            .split(u"\r\n"_s);
    QCOMPARE(lines.mid(0, head.size()), head);
    QCOMPARE(lines.at(head.size()), u"ÜRÜN 1"_s);
}

// A line keeps the rate its product had when it was made, through a repeated scan and an edit.
void SaleCartTest::eachLineIsSoldAtItsProductsRate()
{
    SaleCart cart;
    Product bread = productAtRate(QStringLiteral("1"), 10, 1);
    cart.add(bread, units(1));
    cart.add(productAtRate(QStringLiteral("2"), 20, 10), units(1));
    cart.add(productAtRate(QStringLiteral("3"), 30, 0), units(2));
    cart.raiseQuantity(0, units(1));
    cart.edit(1, units(3), NumberText::parseMoney(u"18"_s));
    bread.kdv = 20;  // the catalogue changes after the scan: the line is sold as it was made
    std::vector<std::optional<int>> rates;
    for (const SaleLine &line : cart.linesForSale(fixedNow))
        rates.push_back(line.kdv);
    QCOMPARE(rates, (std::vector<std::optional<int>>{1, 10, 0}));
}

void SaleCartTest::receiptSaysTheKdvOfEachRate_data()
{
    // Each line sold: "rate price quantity"; rate "-": a line sold before rates were kept.
    QTest::addColumn<QStringList>("sold");
    QTest::addColumn<QStringList>("underTheTotal");  // up to the thanks

    // Prices include KDV; per rate KDV = the rate's total × rate / (100 + rate), rounded once:
    //   1 %: 125,00 → 12500 / 101 = 123,76 kuruş → 1,24, base 123,76;
    //  10 %: 1,05 + 1,05 = 2,10 → 210 × 10 / 110 = 19,09 → 0,19, base 1,91 (line by line it
    //        would be 0,10 + 0,10);
    //  20 %: 0,5 × 24,90 = 12,45 → 1245 × 20 / 120 = 207,5 → 2,08 (half away from zero), base
    //        10,37;
    //  no rate: 4,00, in the total, in no KDV line. KDV in all: 1,24 + 0,19 + 2,08 = 3,51.
    QTest::newRow("three rates and a line without one")
        << QStringList{u"20 24,90 0,5"_s, u"1 125,00 1"_s, u"- 4,00 1"_s, u"10 1,05 1"_s,
                       u"10 1,05 1"_s}
        << QStringList{u"\tTOPLAM TUTAR  :\t143,55"_s, u"\tKDV %1 MATRAH :\t123,76"_s,
                       u"\tKDV %1        :\t1,24"_s,   u"\tKDV %10 MATRAH:\t1,91"_s,
                       u"\tKDV %10       :\t0,19"_s,   u"\tKDV %20 MATRAH:\t10,37"_s,
                       u"\tKDV %20       :\t2,08"_s,   u"\tTOPLAM KDV    :\t3,51"_s};
    QTest::newRow("exempt goods") << QStringList{u"0 5,00 1"_s}
                                  << QStringList{u"\tTOPLAM TUTAR  :\t5,00"_s,
                                                 u"\tKDV %0 MATRAH :\t5,00"_s,
                                                 u"\tKDV %0        :\t0,00"_s,
                                                 u"\tTOPLAM KDV    :\t0,00"_s};
    QTest::newRow("no line with a rate")
        << QStringList{u"- 4,00 1"_s} << QStringList{u"\tTOPLAM TUTAR  :\t4,00"_s};
}

// Under the total, the base and the KDV of each rate, lowest first, and the KDV in all; the last
// lines thank the customer and say the slip is no fiscal receipt, in the words given.
void SaleCartTest::receiptSaysTheKdvOfEachRate()
{
    QFETCH(QStringList, sold);
    QFETCH(QStringList, underTheTotal);
    SaleCart cart;
    std::vector<SaleLine> withoutRate;
    for (const QString &entry : sold) {
        const QStringList parts = entry.split(u' ');
        const QString barcode = QString::number(cart.lineCount() + withoutRate.size());
        const Money price = NumberText::parseMoney(parts[1]).value();
        if (parts[0] == u"-"_s) {
            SaleLine line;
            line.urun = barcode;
            line.adet = 1;
            line.fiyat = line.toplam = price.toNumber();
            withoutRate.push_back(line);
        } else {
            cart.add(productAtRate(barcode, price.toNumber(), parts[0].toInt()), typed(parts[2]));
        }
    }
    std::vector<SaleLine> lines = cart.linesForSale(fixedNow);
    lines.insert(lines.end(), withoutRate.begin(), withoutRate.end());
    const QStringList receipt =
        buildReceipt(fixedNow(), std::nullopt, lines, totalOf(lines), u"BİLGİ FİŞİDİR"_s)
            .split(u"\r\n"_s);
    const qsizetype total = receipt.indexOf(underTheTotal.first());
    QVERIFY2(total > 0, qPrintable(receipt.join(u'\n')));
    const QStringList closing{QString(), u"\tTEŞEKKÜR EDERİZ"_s, u"\tBİLGİ FİŞİDİR"_s};
    QCOMPARE(receipt.mid(total), underTheTotal + closing);
}

QTEST_MAIN(SaleCartTest)
#include "tst_salecart.moc"
