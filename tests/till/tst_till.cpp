// The till as data, without a window: scans, the ways a sale is paid, the receipt and the
// drawer, a look-up that fails, and a sale made while the shop's server is away.
#include "common/numbertext.h"
#include "data/settingsfile.h"
#include "datarows.h"
#include "serverrelay.h"
#include "testdatabases.h"
#include "testenvironment.h"
#include "till/refundplan.h"
#include "till/till.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace DataRows;

namespace {

const QDateTime saleMoment(QDate(2025, 3, 14), QTime(11, 30, 5));

Money tl(double lira)
{
    return Money::fromNumber(lira);
}

Quantity units(qint64 count)
{
    return Quantity::units(count);
}

// A till over a shop's database in a test folder, its clock stopped at saleMoment.
struct TillOnShop {
    explicit TillOnShop(const QString &engine = u"SQLite"_s)
        : shop(engine, env.folder()),
          till(Database(u"till"_s, shop.place()), env.filePath(u"yerelkopya.db"_s),
               [] { return saleMoment; })
    {}
    TestEnvironment env;
    TestDatabase shop;
    Till till;
};

// A till on a shop on the test server that sells product "1", reaching the server through a
// relay that can cut it off.
struct TillBehindRelay {
    TestEnvironment env;
    TestDatabase shop{u"PostgreSQL"_s, env.folder()};
    ServerRelay relay{testServer()};
    Database check{u"check"_s, shop.place()};
    bool stocked = check.insertProduct(product(u"1"_s));  // before the till takes its copy
    Till till{Database(u"till"_s,
                       DatabasePlace::server(inSchema(relay.connection(), shop.schema()))),
              env.filePath(u"yerelkopya.db"_s), [] { return saleMoment; }};
    QString problem() const
    {
        return shop.problem() + relay.problem() + (stocked ? QString() : u"no product"_s);
    }
};

Database &data(TillOnShop &shop)
{
    return shop.till.connection();
}

}  // namespace

class TillTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scansFindAndRaiseLines_data();
    void scansFindAndRaiseLines();
    void cashSaleIsStoredWithItsReceiptAndTheDrawer();
    void receiptEndsWithTheShopsSlipNote_data();
    void receiptEndsWithTheShopsSlipNote();
    void saleNeedsAnInvoiceFromTheLimitOn_data();
    void saleNeedsAnInvoiceFromTheLimitOn();
    void cardAndSplitAreStoredWithTheirPayment_data();
    void cardAndSplitAreStoredWithTheirPayment();
    void accountSaleOverItsLimitWaitsForAManager();
    void failedLookUpLeavesTheCart();
    void rateChangePlannedForTomorrowComesAfterMidnight();
    void saleMadeWhileTheServerIsAwayIsSentOnce();
    void saleWhoseAnswerWasLostLocksTheCartUntilItIsTold();
    void receiptsOfTheFilesTillAreNumberedInTurn();
    void tillsOfAServerNumberTheirReceiptsApartAlsoOffline();
    void returnWhoseAnswerWasLostIsStoredOnceWhenTriedAgain();
};

// What a run of scans leaves in the cart. "+" joins the scans; a scan "x*b" types x first.
void TillTest::scansFindAndRaiseLines_data()
{
    QTest::addColumn<QString>("scans");
    QTest::addColumn<QStringList>("lines");  // barcode × quantity, in cart order
    QTest::addColumn<QString>("last");       // what the last scan did

    QTest::newRow("one product twice: one line") << u"1+1"_s << QStringList{u"1×2"_s} << u"added"_s;
    QTest::newRow("typed quantity") << u"3*1+2"_s << QStringList{u"1×3"_s, u"2×1"_s} << u"added"_s;
    // A scanner that sends blanks around the barcode finds the same product and its line.
    QTest::newRow("blanks around the barcode raise the line")
        << u"1+ 1 +1 "_s << QStringList{u"1×3"_s} << u"added"_s;
    // The scale's weight (1,25 units of product 1234) replaces the typed quantity.
    QTest::newRow("scale barcode")
        << u"3*2701234012505"_s << QStringList{u"1234×1,25"_s} << u"added"_s;
    QTest::newRow("unknown barcode") << u"1+999"_s << QStringList{u"1×1"_s} << u"unknown"_s;
    QTest::newRow("zero is no barcode") << u"1+000"_s << QStringList{u"1×1"_s} << u"nothing"_s;
    QTest::newRow("unless a product has it") << u"0"_s << QStringList{u"0×1"_s} << u"added"_s;
    QTest::newRow("nothing is no barcode") << u"1+ "_s << QStringList{u"1×1"_s} << u"nothing"_s;
}

void TillTest::scansFindAndRaiseLines()
{
    QFETCH(QString, scans);
    QFETCH(QStringList, lines);
    QFETCH(QString, last);
    TillOnShop shop;
    QVERIFY2(shop.shop.problem().isEmpty(), qPrintable(shop.shop.problem()));
    for (const QString &barcode : {u"1"_s, u"2"_s, u"1234"_s, u"0"_s})
        QVERIFY(data(shop).insertProduct(product(barcode)));

    ScanResult result;
    for (const QString &scan : scans.split(u'+')) {
        const qsizetype star = scan.indexOf(u'*');
        const auto typed = star < 0 ? std::nullopt : NumberText::parseQuantity(scan.left(star));
        result = shop.till.scan(scan.mid(star + 1), typed);
    }
    const QHash<ScanResult::Kind, QString> kinds{{ScanResult::Kind::Added, u"added"_s},
                                                 {ScanResult::Kind::Unknown, u"unknown"_s},
                                                 {ScanResult::Kind::Nothing, u"nothing"_s}};
    QCOMPARE(kinds.value(result.kind), last);
    if (result.kind == ScanResult::Kind::Unknown) {
        // The quick add gets the barcode and the quantity to sell once it is in the catalogue.
        QCOMPARE(result.barcode, u"999"_s);
        QCOMPARE(result.quantity, units(1));
    }
    QStringList inCart;
    for (int row = 0; row < shop.till.cart().lineCount(); ++row) {
        const CartLine &line = shop.till.cart().line(row);
        inCart << line.barcode + u'×' + NumberText::plain(line.quantity);
    }
    QCOMPARE(inCart, lines);
}

// KAYDET VE YAZDIR: the lines go to the file with the stock, no payment row (cash), the receipt
// is the stored sale's, the drawer opens with it, and the till is ready for the next customer.
void TillTest::cashSaleIsStoredWithItsReceiptAndTheDrawer()
{
    TillOnShop shop;
    QVERIFY2(shop.shop.problem().isEmpty(), qPrintable(shop.shop.problem()));
    QVERIFY(data(shop).insertProduct(product(u"1"_s)));
    QVERIFY(data(shop).insertProduct(product(u"2"_s, u"ÇAY"_s)));
    Till &till = shop.till;
    QCOMPARE(till.sell(u"1"_s, units(3)).kind, ScanResult::Kind::Added);
    QCOMPARE(till.sell(u"2"_s, std::nullopt).kind, ScanResult::Kind::Added);
    till.tender().tapMoney(tl(20));
    QCOMPARE(till.cart().total(), tl(16));

    const Completion done =
        till.complete(SalePayment::inCash(till.cart().total()), Till::Receipt::Printed);
    QVERIFY(done.stored());
    QVERIFY(done.deviceProblems.isEmpty());
    QCOMPARE(rows(data(shop), u"satislar"_s), 2);
    QCOMPARE(rows(data(shop), u"sale_payments"_s), 0);
    QCOMPARE(stockOf(data(shop), u"1"_s), 7.0);
    QCOMPARE(scalar(data(shop), u"SELECT SUM(toplam) FROM satislar"_s).toDouble(), 16.0);
    QCOMPARE(shop.env.platform.printed.size(), 1);
    const QStringList receipt = shop.env.platform.printed.first().split(u"\r\n"_s);
    QCOMPARE(receipt.mid(1, 3), (QStringList{u" Tarih 14.03.2025"_s, u" Saat 11:30:05"_s,
                                             u" FİŞ NO: 1-000001"_s}));
    QCOMPARE(receipt.mid(6, 4), (QStringList{u"SU 1 LT"_s, u"3 X 4,00 T.L. = 12,00 T.L."_s,
                                             u"ÇAY"_s, u"1 X 4,00 T.L. = 4,00 T.L."_s}));
    QVERIFY(receipt.contains(u"\tTOPLAM TUTAR  :\t16,00"_s));
    QCOMPARE(till.cart().lineCount(), 0);
    QCOMPARE(till.tender().given(), Money());
    QVERIFY(!till.cartLocked());
}

void TillTest::receiptEndsWithTheShopsSlipNote_data()
{
    QTest::addColumn<QString>("setting");  // malideger in Tavo.dll
    QTest::addColumn<QString>("lastLine");
    QTest::newRow("nothing set") << QString() << u"\tMALİ DEĞERİ YOKTUR"_s;
    QTest::newRow("the shop's words")
        << u"BİLGİ FİŞİDİR, MALİ DEĞERİ YOKTUR"_s << u"\tBİLGİ FİŞİDİR, MALİ DEĞERİ YOKTUR"_s;
}

// The slip is no fiscal receipt and says so last, under the thanks, in the words of the setting.
void TillTest::receiptEndsWithTheShopsSlipNote()
{
    QFETCH(QString, setting);
    QFETCH(QString, lastLine);
    TillOnShop shop;
    QVERIFY2(shop.shop.problem().isEmpty(), qPrintable(shop.shop.problem()));
    Ayar::write(SettingKeys::malideger, setting);
    QVERIFY(data(shop).insertProduct(product(u"1"_s)));
    QCOMPARE(shop.till.sell(u"1"_s, std::nullopt).kind, ScanResult::Kind::Added);
    QVERIFY(
        shop.till.complete(SalePayment::byCard(shop.till.cart().total()), Till::Receipt::Printed)
            .stored());
    const QStringList receipt = shop.env.platform.printed.value(0).split(u"\r\n"_s);
    QCOMPARE(receipt.mid(receipt.size() - 2), (QStringList{u"\tTEŞEKKÜR EDERİZ"_s, lastLine}));
}

void TillTest::saleNeedsAnInvoiceFromTheLimitOn_data()
{
    QTest::addColumn<QString>("limit");  // faturalimiti in Tavo.dll, lira
    QTest::addColumn<int>("sold");       // units of a product at 4,00
    QTest::addColumn<bool>("invoice");

    QTest::newRow("usual limit, 11.996,00") << QString() << 2999 << false;
    QTest::newRow("usual limit reached, 12.000,00") << QString() << 3000 << true;
    QTest::newRow("the shop's limit, 96,00") << u"100"_s << 24 << false;
    QTest::newRow("the shop's limit reached, 100,00") << u"100"_s << 25 << true;
    QTest::newRow("a limit with kuruş, 100,00") << u"99,99"_s << 25 << true;
    QTest::newRow("a limit written grouped, 12.000,00") << u"12.000"_s << 3000 << true;
    // A value that is no amount above zero leaves the usual limit, never an invoice for every
    // sale.
    QTest::newRow("no amount: the usual limit") << u"yok"_s << 25 << false;
    QTest::newRow("zero: the usual limit") << u"0"_s << 25 << false;
    QTest::newRow("below zero: the usual limit") << u"-5"_s << 3000 << true;
    QTest::newRow("an empty cart") << u"100"_s << 0 << false;
}

void TillTest::saleNeedsAnInvoiceFromTheLimitOn()
{
    QFETCH(QString, limit);
    QFETCH(int, sold);
    QFETCH(bool, invoice);
    TillOnShop shop;
    QVERIFY2(shop.shop.problem().isEmpty(), qPrintable(shop.shop.problem()));
    Ayar::write(SettingKeys::faturalimiti, limit);
    QVERIFY(data(shop).insertProduct(product(u"1"_s, u"SU 1 LT"_s, 5000)));
    if (sold > 0)
        QCOMPARE(shop.till.sell(u"1"_s, units(sold)).kind, ScanResult::Kind::Added);
    QCOMPARE(shop.till.needsInvoice(), invoice);
}

void TillTest::cardAndSplitAreStoredWithTheirPayment_data()
{
    QTest::addColumn<double>("cash");
    QTest::addColumn<QString>("stored");  // kind, cash and card in kuruş

    QTest::newRow("card") << 0.0 << u"card 0 800"_s;
    QTest::newRow("cash and card") << 3.5 << u"split 350 450"_s;
}

void TillTest::cardAndSplitAreStoredWithTheirPayment()
{
    QFETCH(double, cash);
    QFETCH(QString, stored);
    TillOnShop shop;
    QVERIFY2(shop.shop.problem().isEmpty(), qPrintable(shop.shop.problem()));
    QVERIFY(data(shop).insertProduct(product(u"1"_s)));
    QCOMPARE(shop.till.sell(u"1"_s, units(2)).kind, ScanResult::Kind::Added);
    const Money total = shop.till.cart().total();
    const SalePayment payment{tl(cash), total - tl(cash), Money(), 0};

    QVERIFY(shop.till.complete(payment, Till::Receipt::NotPrinted).stored());
    QCOMPARE(scalar(data(shop), u"SELECT kind || ' ' || cash_kurus || ' ' || card_kurus"
                                u" FROM sale_payments"_s)
                 .toString(),
             stored);
    QVERIFY(shop.env.platform.printed.isEmpty());
}

// A sale that takes the balance over the limit is refused and stays, whole; a manager's approval
// stores it, and its receipt names the customer and what is owed now.
void TillTest::accountSaleOverItsLimitWaitsForAManager()
{
    TillOnShop shop;
    QVERIFY2(shop.shop.problem().isEmpty(), qPrintable(shop.shop.problem()));
    QVERIFY(data(shop).insertProduct(product(u"1"_s)));
    const qint64 ayse = addCustomer(data(shop), u"AYŞE"_s, 10);
    QCOMPARE(shop.till.sell(u"1"_s, units(3)).kind, ScanResult::Kind::Added);
    const SalePayment onAccount = SalePayment::onAccount(shop.till.cart().total(), ayse);

    QCOMPARE(shop.till.complete(onAccount, Till::Receipt::Printed).outcome,
             SaleStoreOutcome::OverLimit);
    QCOMPARE(shop.till.cart().lineCount(), 1);
    QCOMPARE(rows(data(shop), u"satislar"_s), 0);
    QVERIFY(shop.env.platform.printed.isEmpty());

    const Completion approved =
        shop.till.complete(onAccount, Till::Receipt::Printed, LimitApproval::ManagerApproved);
    QVERIFY(approved.stored());
    QCOMPARE(data(shop).customerByNo(ayse).value->balance, tl(12));
    QCOMPARE(shop.env.platform.printed.size(), 1);
    const QString receipt = shop.env.platform.printed.first();
    QVERIFY2(receipt.contains(u"Müşteri :AYŞE"_s), qPrintable(receipt));
    QVERIFY2(receipt.contains(u"\tHESAP BAKİYESİ:\t12,00"_s), qPrintable(receipt));
}

// A catalogue that cannot be read is no unknown product: nothing is offered and the cart stays.
void TillTest::failedLookUpLeavesTheCart()
{
    TillOnShop shop;
    QVERIFY2(shop.shop.problem().isEmpty(), qPrintable(shop.shop.problem()));
    QVERIFY(data(shop).insertProduct(product(u"1"_s)));
    QCOMPARE(shop.till.sell(u"1"_s, std::nullopt).kind, ScanResult::Kind::Added);
    shop.till.connection() = Database();
    QCOMPARE(shop.till.scan(u"1"_s, units(2)).kind, ScanResult::Kind::Failed);
    QCOMPARE(shop.till.cart().lineCount(), 1);
    QCOMPARE(shop.till.cart().line(0).quantity, units(1));
}

// A decree's rate change for tomorrow leaves today's sale at the old rate; the first sale after
// midnight has the new one, on the same till without a restart.
void TillTest::rateChangePlannedForTomorrowComesAfterMidnight()
{
    TestEnvironment env;
    TestDatabase shop(u"SQLite"_s, env.folder());
    QVERIFY2(shop.problem().isEmpty(), qPrintable(shop.problem()));
    QDateTime now = saleMoment;
    Till till(Database(u"till"_s, shop.place()), env.filePath(u"yerelkopya.db"_s),
              [&now] { return now; });
    Product bread = product(u"1"_s, u"EKMEK"_s);
    bread.kdv = 10;
    QVERIFY(till.connection().insertProduct(bread));
    QVERIFY(till.connection().insertUser(u"Müdür"_s, u"1"_s, roleManager, ActingManager{}));
    const QByteArray proof = "1";
    const ActingManager manager{till.connection().userList().value.at(0).id, proof};
    QVERIFY(till.connection().planKdvChange(saleMoment.date().addDays(1), 10, 1, manager));

    const auto soldRate = [&till] {
        if (till.sell(u"1"_s, std::nullopt).kind != ScanResult::Kind::Added)
            return -1;
        const std::vector<SaleLine> lines = till.cart().linesForSale([] { return saleMoment; });
        till.clearSale();
        return lines.empty() ? -1 : lines.front().kdv.value_or(-1);
    };
    now = QDateTime(saleMoment.date(), QTime(23, 59, 59));
    QCOMPARE(soldRate(), 10);
    now = QDateTime(saleMoment.date().addDays(1), QTime(0, 0, 1));
    QCOMPARE(soldRate(), 1);
}

// The server goes: the till sells from its copy and keeps the sale; when the server answers
// again the sale is sent, once, however often the till catches up.
void TillTest::saleMadeWhileTheServerIsAwayIsSentOnce()
{
    TillBehindRelay shop;
    QVERIFY2(shop.problem().isEmpty(), qPrintable(shop.problem()));
    ServerRelay &relay = shop.relay;
    Till &till = shop.till;
    Database &check = shop.check;

    relay.setServerReachable(false);
    QCOMPARE(till.sell(u"1"_s, units(2)).kind, ScanResult::Kind::Added);
    QVERIFY(till.complete(SalePayment::inCash(tl(8)), Till::Receipt::NotPrinted).stored());
    QVERIFY(till.state().offline);
    QCOMPARE(till.state().waitingSales, 1);
    QCOMPARE(rows(check, u"satislar"_s), 0);

    relay.setServerReachable(true);
    QVERIFY(till.catchUp(10));
    QVERIFY(till.catchUp(10));
    QCOMPARE(till.state().waitingSales, 0);
    QVERIFY(!till.state().offline);
    QCOMPARE(rows(check, u"satislar"_s), 1);
    QCOMPARE(stockOf(check, u"1"_s), 8.0);
}

// A sale on account whose commit answer was lost may be on the server: the cart may not change
// and the sale may not go another way until the same payment, sent again with the same
// identity, tells; then it stands once.
void TillTest::saleWhoseAnswerWasLostLocksTheCartUntilItIsTold()
{
    TillBehindRelay shop;
    QVERIFY2(shop.problem().isEmpty(), qPrintable(shop.problem()));
    ServerRelay &relay = shop.relay;
    Till &till = shop.till;
    Database &check = shop.check;
    const qint64 ayse = addCustomer(check, u"AYŞE"_s);
    QCOMPARE(till.sell(u"1"_s, units(2)).kind, ScanResult::Kind::Added);
    const SalePayment onAccount = SalePayment::onAccount(tl(8), ayse);

    relay.loseNextCommitAnswerAndGoAway();
    const Completion lost = till.complete(onAccount, Till::Receipt::NotPrinted);
    QVERIFY(!lost.stored());
    QVERIFY(lost.outcomeUnknown);
    QVERIFY(till.cartLocked());
    QCOMPARE(till.sell(u"1"_s, std::nullopt).kind, ScanResult::Kind::Locked);
    QVERIFY(till.complete(SalePayment::byCard(tl(8)), Till::Receipt::NotPrinted).locked);
    QVERIFY(!till.editLine(0, units(5), std::nullopt));
    QVERIFY(!till.removeLine(0));
    QCOMPARE(till.cart().lineCount(), 1);
    QCOMPARE(till.cart().line(0).quantity, units(2));

    // The server answers again; the till learns it as the screen's probe tells it.
    relay.setServerReachable(true);
    QVERIFY(till.catchUp(10));
    QVERIFY(till.cartLocked());
    QVERIFY(till.complete(onAccount, Till::Receipt::NotPrinted).stored());
    QVERIFY(!till.cartLocked());
    QCOMPARE(rows(check, u"satislar"_s), 1);
    QCOMPARE(check.customerByNo(ayse).value->balance, tl(8));
}

// The number stored with the sale `saleId`; none when it has none.
std::optional<SaleNumber> storedNumber(Database &db, const QString &saleId)
{
    QSqlQuery query(db.sql());
    query.prepare(u"SELECT till_no, number FROM sale_numbers WHERE sale_id = ?"_s);
    query.addBindValue(saleId);
    if (!query.exec() || !query.next())
        return std::nullopt;
    return SaleNumber{query.value(0).toInt(), query.value(1).toLongLong()};
}

// Every sale's number, in the order the sales were stored.
std::vector<SaleNumber> storedNumbers(Database &db)
{
    QSqlQuery query(db.sql());
    std::vector<SaleNumber> numbers;
    if (query.exec(u"SELECT n.till_no, n.number FROM sale_numbers n"
                   " JOIN stored_sales s ON s.sale_id = n.sale_id ORDER BY n.number"_s))
        while (query.next())
            numbers.push_back({query.value(0).toInt(), query.value(1).toLongLong()});
    return numbers;
}

void TillTest::receiptsOfTheFilesTillAreNumberedInTurn()
{
    TillOnShop shop;
    QVERIFY2(shop.shop.problem().isEmpty(), qPrintable(shop.shop.problem()));
    QVERIFY(data(shop).insertProduct(product(u"1"_s)));
    Till &till = shop.till;
    // Another program on the same file counts from the same row: no number comes twice.
    Database other(u"other"_s, shop.shop.place());
    std::vector<std::optional<SaleNumber>> numbers;
    for (int sale = 0; sale < 3; ++sale) {
        if (sale == 1)
            QCOMPARE(other.nextSaleNumber(1).value, (SaleNumber{1, 2}));
        QCOMPARE(till.sell(u"1"_s, std::nullopt).kind, ScanResult::Kind::Added);
        const Completion done = till.complete(SalePayment::inCash(tl(4)), Till::Receipt::NotPrinted);
        QVERIFY(done.stored());
        numbers.push_back(done.number);
    }
    QCOMPARE(numbers, (std::vector<std::optional<SaleNumber>>{
                          SaleNumber{1, 1}, SaleNumber{1, 3}, SaleNumber{1, 4}}));
    QCOMPARE(storedNumbers(data(shop)),
             (std::vector<SaleNumber>{{1, 1}, {1, 3}, {1, 4}}));
    QCOMPARE(numbers.back()->text(), u"1-000004"_s);
}

// Two tills on one server get till numbers of their own; a sale made offline is numbered from
// the till's copy and reaches the server with its number; a sale sent again after a lost answer
// keeps the number it had.
void TillTest::tillsOfAServerNumberTheirReceiptsApartAlsoOffline()
{
    TillBehindRelay shop;
    QVERIFY2(shop.problem().isEmpty(), qPrintable(shop.problem()));
    Till &till = shop.till;
    Database &check = shop.check;
    Till second(Database(u"second"_s, shop.shop.place()), shop.env.filePath(u"ikinci.db"_s),
                [] { return saleMoment; });

    QCOMPARE(second.sell(u"1"_s, std::nullopt).kind, ScanResult::Kind::Added);
    const Completion atSecond = second.complete(SalePayment::inCash(tl(4)), Till::Receipt::NotPrinted);
    shop.relay.setServerReachable(false);
    QCOMPARE(till.sell(u"1"_s, std::nullopt).kind, ScanResult::Kind::Added);
    const Completion offline = till.complete(SalePayment::inCash(tl(4)), Till::Receipt::NotPrinted);
    QVERIFY(offline.stored());
    QVERIFY(till.state().offline);
    QVERIFY(atSecond.number && offline.number);
    QVERIFY(atSecond.number->till >= 2 && offline.number->till >= 2);
    QVERIFY(atSecond.number->till != offline.number->till);
    QCOMPARE(offline.number->number, 1);

    shop.relay.setServerReachable(true);
    QVERIFY(till.catchUp(10));
    QCOMPARE(till.state().waitingSales, 0);
    QCOMPARE(check.saleIdOfNumber(*offline.number).ok, true);
    QVERIFY(check.saleIdOfNumber(*offline.number).value.has_value());

    // A sale on account cannot wait in the copy: its lost answer leaves it to be sent again.
    QCOMPARE(till.sell(u"1"_s, std::nullopt).kind, ScanResult::Kind::Added);
    shop.relay.loseNextCommitAnswerAndGoAway();
    const SalePayment onAccount = SalePayment::onAccount(tl(4), addCustomer(check, u"AYŞE"_s));
    QVERIFY(!till.complete(onAccount, Till::Receipt::NotPrinted).stored());
    shop.relay.setServerReachable(true);
    QVERIFY(till.catchUp(10));
    const Completion retried = till.complete(onAccount, Till::Receipt::NotPrinted);
    QVERIFY(retried.stored());
    QCOMPARE(retried.number, (std::optional<SaleNumber>(SaleNumber{offline.number->till, 2})));
    QCOMPARE(storedNumbers(check).size(), size_t(3));
}

// A return keeps the identity, number and moment of its first try: tried again after its commit
// answer was lost, it is stored once, and the drawer opens for the cash that goes back.
void TillTest::returnWhoseAnswerWasLostIsStoredOnceWhenTriedAgain()
{
    TillBehindRelay shop;
    QVERIFY2(shop.problem().isEmpty(), qPrintable(shop.problem()));
    Till &till = shop.till;
    QCOMPARE(till.sell(u"1"_s, units(3)).kind, ScanResult::Kind::Added);
    const Completion sold = till.complete(SalePayment::inCash(tl(12)), Till::Receipt::NotPrinted);
    QVERIFY(sold.stored() && sold.number);
    const DbResult<std::optional<SaleForReturn>> sale = till.saleForReturn(*sold.number);
    QVERIFY(sale.ok && sale.value);
    Return back = plannedReturn(*sale.value, {units(2)});
    QCOMPARE(back.refund.cash, tl(8));

    shop.relay.loseNextCommitAnswerAndGoAway();
    QVERIFY(!till.completeReturn(back, sold.number, Till::Receipt::NotPrinted).stored());
    const QString identity = back.id;
    const std::optional<SaleNumber> number = back.number;
    QVERIFY(!identity.isEmpty() && number);
    shop.relay.setServerReachable(true);
    QVERIFY(till.catchUp(10));
    QVERIFY(till.completeReturn(back, sold.number, Till::Receipt::NotPrinted).stored());
    QCOMPARE(back.id, identity);
    QCOMPARE(back.number, number);
    QCOMPARE(rows(shop.check, u"returns"_s), 1);
    QCOMPARE(stockOf(shop.check, u"1"_s), 9.0);
    const auto after = till.saleForReturn(*sold.number);
    QVERIFY(after.ok && after.value);
    QCOMPARE(after.value->lines.at(0).left(), units(1));
}

QTEST_MAIN(TillTest)
#include "tst_till.moc"
