// The gider pusulası of a return, as the print preview shows it and the page prints it: the
// shop and the person paid back, the goods, the total and the KDV per rate, the signature boxes.
#include "common/numbertext.h"
#include "recordedpages.h"
#include "testenvironment.h"
#include "till/expensevoucher.h"

#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(VoucherSeller)

namespace {

ReturnLine returned(const QString &name, const QString &quantity, const QString &refund, int kdv)
{
    ReturnLine line;
    line.urun = name;
    line.quantity = NumberText::parseQuantity(quantity).value();
    line.refund = NumberText::parseMoney(refund).value();
    line.kdv = kdv;
    return line;
}

// Two lines at two rates, paid back in cash.
Return returnOfTwoLines()
{
    Return given;
    given.id = u"r1"_s;
    given.saleId = u"s1"_s;
    given.number = SaleNumber{1, 43};
    given.moment = QDateTime(QDate(2026, 12, 13), QTime(14, 5, 9));
    given.lines = {returned(u"DEFTER"_s, u"3"_s, u"45,00"_s, 20),
                   returned(u"UN\t5 KG"_s, u"2"_s, u"180,00"_s, 1)};
    given.refund = SalePayment::inCash(NumberText::parseMoney(u"225"_s).value());
    return given;
}

}  // namespace

class ExpenseVoucherTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void voucherNamesTheGoodsAndBothSides_data();
    void voucherNamesTheGoodsAndBothSides();

private:
    std::unique_ptr<TestEnvironment> env;
};

void ExpenseVoucherTest::init()
{
    env = std::make_unique<TestEnvironment>();
}

void ExpenseVoucherTest::cleanup()
{
    const QStringList looseEnds = endTest(env);
    QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
}

void ExpenseVoucherTest::voucherNamesTheGoodsAndBothSides_data()
{
    QTest::addColumn<VoucherSeller>("seller");
    QTest::addColumn<QStringList>("sellerLines");
    const QString blank(40, u'.');
    QTest::newRow("blanks to fill in by hand")
        << VoucherSeller{}
        << QStringList{u"ADI SOYADI: "_s + blank, u"ADRESİ: "_s + blank,
                       u"T.C. KİMLİK NO: "_s + blank};
    QTest::newRow("known at the till, on one line each")
        << VoucherSeller{u" Mehmet Yılmaz "_s, u"Atatürk Cd. 12/3\nKadıköy İstanbul"_s,
                         u"12345678901"_s}
        << QStringList{u"ADI SOYADI: Mehmet Yılmaz"_s,
                       u"ADRESİ: Atatürk Cd. 12/3 Kadıköy İstanbul"_s,
                       u"T.C. KİMLİK NO: 12345678901"_s};
}

void ExpenseVoucherTest::voucherNamesTheGoodsAndBothSides()
{
    QFETCH(VoucherSeller, seller);
    QFETCH(QStringList, sellerLines);
    storeSetting(u"dukkanadi"_s, u"KÖŞE BAKKAL"_s);
    const PrintedReport voucher = expenseVoucher(returnOfTwoLines(), seller);
    QCOMPARE(voucher.headings, (QStringList{u"MALIN / İŞİN CİNSİ"_s, u"MİKTARI"_s, u"TUTARI"_s}));
    // Per rate on the rate's total, as one receipt:
    //   1 %: 180,00 → 18000 / 101 = 178,22 kuruş → 1,78, base 178,22;
    //  20 %: 45,00 → 4500 × 20 / 120 = 750 kuruş → 7,50, base 37,50. In all 9,28.
    const std::vector<QStringList> figures{
        {u"DEFTER"_s, u"3"_s, u"45,00"_s},
        {u"UN 5 KG"_s, u"2"_s, u"180,00"_s},
        {QString(), QString(), QString()},
        {u"TOPLAM"_s, QString(), u"225,00"_s},
        {u"KDV %1 MATRAH"_s, QString(), u"178,22"_s},
        {u"KDV %1"_s, QString(), u"1,78"_s},
        {u"KDV %20 MATRAH"_s, QString(), u"37,50"_s},
        {u"KDV %20"_s, QString(), u"7,50"_s},
        {u"TOPLAM KDV"_s, QString(), u"9,28"_s},
    };
    QVERIFY(voucher.rows.size() > figures.size());
    QCOMPARE(std::vector<QStringList>(voucher.rows.begin(), voucher.rows.begin() + 9), figures);

    // What the printed page shows: the title and the date, the shop as the one making it out,
    // the seller's lines, a box under each side to sign in, nothing cut short.
    const QList<QStringList> pages = textsOnPages(voucher);
    QCOMPARE(pages.size(), 1);
    const QStringList &page = pages.first();
    QCOMPARE(page.mid(0, 2), (QStringList{u"GİDER PUSULASI"_s, u"TARİH: 13.12.2026"_s}));
    for (const QString &text :
         QStringList{u"DÜZENLEYEN: KÖŞE BAKKAL"_s, u"SATICI (PARAYI ALAN)"_s} + sellerLines)
        QVERIFY2(page.contains(text), qPrintable(text));
    QVERIFY(std::none_of(page.begin(), page.end(),
                         [](const QString &text) { return text.endsWith(u'…'); }));
    const auto signatures =
        std::find(voucher.rows.begin(), voucher.rows.end(),
                  QStringList{u"DÜZENLEYEN İMZA / KAŞE"_s, QString(), u"SATICI İMZA"_s});
    QVERIFY(signatures != voucher.rows.end());
    QVERIFY(voucher.rows.end() - signatures > 2);
    QVERIFY(std::all_of(signatures + 1, voucher.rows.end(),
                        [](const QStringList &box) { return box.join(QString()).isEmpty(); }));
    QCOMPARE(page.last(), u"Sayfa 1 / 1"_s);
}

QTEST_MAIN(ExpenseVoucherTest)
#include "tst_expensevoucher.moc"
