// The İADE FİŞİ as the till prints it for a return: what it says, line by line, and that each of
// its lines fits the 32 columns of the narrowest roll without being carried over.
#include "common/numbertext.h"
#include "escposdecoder.h"
#include "hardware/escpos.h"
#include "till/returnreceipt.h"

#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Return)
Q_DECLARE_METATYPE(std::optional<SaleNumber>)

namespace {

const QDateTime returnMoment(QDate(2026, 12, 13), QTime(14, 5, 9));

ReturnLine returned(const QString &name, const QString &quantity, const QString &refund,
                    std::optional<int> kdv)
{
    ReturnLine line;
    line.lineNo = 1;
    line.barkod = u"869"_s;
    line.urun = name;
    line.quantity = NumberText::parseQuantity(quantity).value();
    line.refund = NumberText::parseMoney(refund).value();
    line.kdv = kdv;
    return line;
}

Money money(const QString &text)
{
    return NumberText::parseMoney(text).value();
}

// A text line as the printer lays it out: tab stops every 8 columns.
QString expanded(const QString &line)
{
    QString laidOut;
    for (const QChar c : line)
        laidOut += c == u'\t' ? QString(8 - laidOut.size() % 8, u' ') : QString(c);
    return laidOut;
}

}  // namespace

class ReturnReceiptTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void slipSaysWhatCameBackAndHow_data();
    void slipSaysWhatCameBackAndHow();
};

void ReturnReceiptTest::slipSaysWhatCameBackAndHow_data()
{
    QTest::addColumn<Return>("given");
    QTest::addColumn<std::optional<SaleNumber>>("saleNumber");
    QTest::addColumn<QStringList>("slip");
    const QStringList head{QString(), u"           İADE FİŞİ"_s, u" Tarih 13.12.2026"_s,
                           u" Saat 14:05:09"_s};
    const QStringList signature{QString(), QString(), u"MÜŞTERİ İMZA: .................."_s};

    // KDV worked out per rate on the rate's refunds, as the sale receipt does:
    //   1 %: 10,00 → 1000 / 101 = 9,90 kuruş → 0,10, base 9,90;
    //  20 %: 25,00 → 2500 × 20 / 120 = 416,67 kuruş → 4,17, base 20,83. In all 4,27.
    Return split;
    split.id = u"r1"_s;
    split.saleId = u"s1"_s;
    split.number = SaleNumber{1, 43};
    split.moment = returnMoment;
    split.lines = {returned(u"ÇAY İÇECEK ŞEKERSİZ"_s, u"2"_s, u"25,00"_s, 20),
                   returned(u"EKMEK"_s, u"1"_s, u"10,00"_s, 1)};
    split.refund = {money(u"20"_s), money(u"15"_s), Money(), 0};
    QTest::newRow("a split refund of a sale at two rates")
        << split << std::optional<SaleNumber>(SaleNumber{1, 42})
        << head
               + QStringList{u" İADE NO: 1-000043"_s,
                             u" SATIŞ FİŞİ NO: 1-000042"_s,
                             QString(),
                             u"ÇAY İÇECEK ŞEKERSİZ"_s,
                             u"2 X 12,50 = 25,00"_s,
                             u"EKMEK"_s,
                             u"1 X 10,00 = 10,00"_s,
                             QString(),
                             u"\tİADE TOPLAMI  :\t35,00"_s,
                             u"İADE ŞEKLİ:"_s,
                             u"\tNAKİT         :\t20,00"_s,
                             u"\tKREDİ KARTI   :\t15,00"_s,
                             u"\tKDV %1 MATRAH :\t9,90"_s,
                             u"\tKDV %1        :\t0,10"_s,
                             u"\tKDV %20 MATRAH:\t20,83"_s,
                             u"\tKDV %20       :\t4,17"_s,
                             u"\tTOPLAM KDV    :\t4,27"_s}
               + signature;

    // 37,35 at 10 %: 3735 × 10 / 110 = 339,5 kuruş → 3,40, base 33,95. The reason and the name
    // are broken between words, the reason's second line filling the 32 columns exactly; the
    // name's line break (a spreadsheet cell's) is a blank.
    Return withoutReceipt;
    withoutReceipt.id = u"r2"_s;
    withoutReceipt.number = SaleNumber{2, 7};
    withoutReceipt.moment = returnMoment;
    withoutReceipt.lines = {
        returned(u"DOMATES SALKIM\nYERLİ SERA ÜRÜNÜ 1. KALİTE"_s, u"1,5"_s, u"37,35"_s, 10)};
    withoutReceipt.refund = SalePayment::byCard(money(u"37,35"_s));
    withoutReceipt.reason = u"Müşteri fişini kaybetti, ürün açılmamış ve sağlam durumda"_s;
    withoutReceipt.returnedBy = u"Ayşe"_s;
    QTest::newRow("a return without a receipt, by card")
        << withoutReceipt << std::optional<SaleNumber>()
        << head
               + QStringList{u" İADE NO: 2-000007"_s,
                             u" FİŞSİZ İADE"_s,
                             u"NEDEN: Müşteri fişini kaybetti,"_s,
                             u"ürün açılmamış ve sağlam durumda"_s,
                             QString(),
                             u"DOMATES SALKIM YERLİ SERA ÜRÜNÜ"_s,
                             u"1. KALİTE"_s,
                             u"1,5 X 24,90 = 37,35"_s,
                             QString(),
                             u"\tİADE TOPLAMI  :\t37,35"_s,
                             u"İADE ŞEKLİ: KREDİ KARTI"_s,
                             u"\tKDV %10 MATRAH:\t33,95"_s,
                             u"\tKDV %10       :\t3,40"_s,
                             u"\tTOPLAM KDV    :\t3,40"_s}
               + signature;

    // A sale a tool wrote has no number to name; a line sold before rates were kept says no KDV.
    Return onAccount;
    onAccount.id = u"r3"_s;
    onAccount.saleId = u"s3"_s;
    onAccount.number = SaleNumber{1, 44};
    onAccount.moment = returnMoment;
    onAccount.lines = {returned(u"SU"_s, u"3"_s, u"12,00"_s, std::nullopt)};
    onAccount.refund = SalePayment::onAccount(money(u"12"_s), 5);
    QTest::newRow("credited to the customer's account")
        << onAccount << std::optional<SaleNumber>()
        << head + QStringList{u" İADE NO: 1-000044"_s,  QString(), u"SU"_s,
                              u"3 X 4,00 = 12,00"_s,    QString(), u"\tİADE TOPLAMI  :\t12,00"_s,
                              u"İADE ŞEKLİ: VERESİYE"_s}
               + signature;
}

void ReturnReceiptTest::slipSaysWhatCameBackAndHow()
{
    QFETCH(Return, given);
    QFETCH(std::optional<SaleNumber>, saleNumber);
    QFETCH(QStringList, slip);
    const QString text = buildReturnReceipt(given, saleNumber);
    const QStringList lines = text.split(u"\r\n"_s);
    QCOMPARE(lines, slip);

    // On a 32-column roll every line prints as one line of the paper, as it stands.
    QStringList laidOut;
    for (const QString &line : lines) {
        laidOut << expanded(line);
        QVERIFY2(laidOut.last().size() <= EscPos::widths[0], qPrintable(laidOut.last()));
    }
    QStringList printed;
    for (const QString &event : decodeEscPos(EscPos::receipt(text, EscPos::widths[0], QString())))
        if (event.startsWith(u"line "_s))
            printed << event.mid(5);
    QCOMPARE(printed, laidOut);
}

QTEST_MAIN(ReturnReceiptTest)
#include "tst_returnreceipt.moc"
