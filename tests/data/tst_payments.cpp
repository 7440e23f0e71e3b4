/*
 * Stores sales through Database and reads them back, to see that cash, card, split and account
 * payments reach the stock, the day's figures and the customer's balance with matching amounts.
 * The test functions run once per engine: init() makes a fresh folder and database, the test opens
 * its own Database on place(), and cleanup() takes the database down again. The expected amounts
 * rest on saleLine() pricing a piece at 4,00, so 2 pieces make 8,00 and 5 make 20,00. Customers
 * are inserted with number 0 and their real number is read back from customerList(), because
 * account sales and payments name the customer by it.
 */
#include "data/database.h"
#include "datarows.h"
#include "testdatabases.h"
#include "testenvironment.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace DataRows;

namespace {
Money tl(double amount)
{
    return Money::fromNumber(amount);
}

// The customer's balance as stored, and as the statement adds it up.
struct Balances {
    // The two are worked out along different paths, one read from the customer's row and one from
    // the last movement, so a write that updates only one of them shows up as a difference.
    Money stored;
    Money statement;
};

Balances balancesOf(Database &db, qint64 customer)
{
    const auto row = db.customerByNo(customer);
    const auto movements = db.accountStatement(customer);
    // A customer who is not found, or who has no movements yet, gives default amounts instead of
    // reading past an empty result. The statement runs from oldest to newest, so its last entry
    // carries the current balance.
    return {row.value.value_or(Customer{}).balance,
            movements.value.empty() ? Money() : movements.value.back().balance};
}

// Both ends of the day that the figures are asked for. A sale on 10 December falls outside it,
// which paymentsReceivedLowerTheBalance() relies on.
const QDateTime dayStart = at(u"2024-12-13 00:00:00"_s);
const QDateTime dayEnd = at(u"2024-12-13 23:59:59"_s);
}  // namespace

// How sales are paid and what customers owe, on every engine.
class PaymentsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase_data();
    void init();
    void cleanup()
    {
        // The loose ends are gathered first but checked last: QVERIFY2 returns from the function
        // when it fails, and the database must be released even then.
        const QStringList looseEnds = endTest(env);
        database.reset();
        QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
    }

    void eachKindOfPaymentIsStoredWithItsSale();
    void accountLimitRefusesWholeSaleUnlessApproved();
    void paymentsReceivedLowerTheBalance();
    void deletedLineComesOffItsSalesPayment_data();
    void deletedLineComesOffItsSalesPayment();
    void paidSaleRetriedAfterLostAnswerIsStoredOnce();

private:
    const DatabasePlace &place() const { return database->place(); }
    // Declared before the database, so that it is destroyed after it; the database is created with
    // this environment's folder.
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<TestDatabase> database;
};

void PaymentsTest::initTestCase_data()
{
    // Data added in initTestCase_data() is global: the whole set of tests is repeated for each
    // row, and init() picks the row up with QFETCH_GLOBAL.
    QTest::addColumn<QString>("engine");
    QTest::newRow("SQLite") << u"SQLite"_s;
    QTest::newRow("PostgreSQL") << u"PostgreSQL"_s;
}

void PaymentsTest::init()
{
    QFETCH_GLOBAL(QString, engine);
    env = std::make_unique<TestEnvironment>();
    database = std::make_unique<TestDatabase>(engine, env->folder());
    QVERIFY2(database->problem().isEmpty(), qPrintable(database->problem()));
}

// Four sales of one day: cash 8,00, card 12,00, split 10,00 cash + 6,00 card, 20,00 on account.
void PaymentsTest::eachKindOfPaymentIsStoredWithItsSale()
{
    Database db(u"t"_s, place());
    QVERIFY(db.insertProduct(product(u"1"_s, u"SU"_s, 100)));
    QVERIFY(db.insertCustomer({0, u"AYŞE YILMAZ"_s, u"0555 111 22 33"_s, tl(500), Money()}));
    const qint64 ayse = db.customerList().value.at(0).no;
    // The moment is given per line because the hour later tells the four sales apart when their
    // lines are read back.
    const auto line = [](double quantity, const QString &moment) {
        return saleLine(u"1"_s, quantity, at(moment));
    };
    QVERIFY(storedInCash(db, {line(2, u"2024-12-13 09:00:00"_s)}));
    QCOMPARE(db.storeSale({line(3, u"2024-12-13 10:00:00"_s)}, newSaleId(),
                          SalePayment::byCard(tl(12))),
             SaleStoreOutcome::Stored);
    // One sale of two lines, 4,00 + 12,00 = 16,00, paid as 10,00 in cash and 6,00 by card, with
    // nothing on account and so no customer.
    QCOMPARE(db.storeSale({line(1, u"2024-12-13 11:00:00"_s), line(3, u"2024-12-13 11:00:00"_s)},
                          newSaleId(), {tl(10), tl(6), Money(), 0}),
             SaleStoreOutcome::Stored);
    QCOMPARE(db.storeSale({line(5, u"2024-12-13 12:00:00"_s)}, newSaleId(),
                          SalePayment::onAccount(tl(20), ayse)),
             SaleStoreOutcome::Stored);

    // Five lines from four sales, as the split sale has two. The stock falls by 2 + 3 + 4 + 5 =
    // 14, from 100 to 86.
    QCOMPARE(rows(db, u"satislar"_s), 5);
    QCOMPARE(stockOf(db, u"1"_s), 86.0);
    const auto figures = db.paymentFiguresInRange(dayStart, dayEnd);
    QVERIFY(figures.ok);
    // The card figure joins the pure card sale and the card part of the split one: 12,00 + 6,00.
    // The turnover below counts all four sales: 8 + 12 + 16 + 20 = 56.
    QCOMPARE(figures.value.card, tl(18));
    QCOMPARE(figures.value.account, tl(20));
    QCOMPARE(db.saleSummaryForZReport(dayStart, dayEnd).value.toplam, 56.0);

    // Each line of the sales report knows its sale's payment; cash lines are not listed.
    const auto kinds = db.paymentKindsOfLinesInRange(dayStart, dayEnd);
    QVERIFY(kinds.ok);
    // Kinds are appended per hour, so the split sale must give its text twice, once for each of
    // its lines. A line without an entry in kinds counts as cash.
    QMap<QString, QString> byMoment;
    for (const SaleLine &stored : db.saleLinesInRange(dayStart, dayEnd).value) {
        const auto kind = kinds.value.find(stored.no);
        byMoment[stored.tarih.toString(u"HH"_s)] +=
            paymentKindText(kind == kinds.value.end() ? PaymentKind::Cash : kind->second) + u';';
    }
    QCOMPARE(byMoment.value(u"09"_s), u"NAKİT;"_s);
    QCOMPARE(byMoment.value(u"10"_s), u"KREDİ KARTI;"_s);
    QCOMPARE(byMoment.value(u"11"_s), u"NAKİT + KART;NAKİT + KART;"_s);
    QCOMPARE(byMoment.value(u"12"_s), u"VERESİYE;"_s);

    const Balances balances = balancesOf(db, ayse);
    QCOMPARE(balances.stored, tl(20));
    QCOMPARE(balances.statement, tl(20));
}

void PaymentsTest::accountLimitRefusesWholeSaleUnlessApproved()
{
    Database db(u"t"_s, place());
    QVERIFY(db.insertProduct(product(u"1"_s, u"SU"_s, 100)));
    QVERIFY(db.insertCustomer({0, u"ALİ"_s, QString(), tl(30), Money()}));
    QVERIFY(db.insertCustomer({0, u"VELİ"_s, QString(), std::nullopt, Money()}));
    const qint64 ali = db.customerList().value.at(0).no;
    const qint64 veli = db.customerList().value.at(1).no;
    const auto sale = [](double quantity) { return std::vector{saleLine(u"1"_s, quantity)}; };

    // Up to the limit exactly, then one kuruş over it.
    QCOMPARE(db.storeSale(sale(7.5), newSaleId(), SalePayment::onAccount(tl(30), ali)),
             SaleStoreOutcome::Stored);
    // The balance already stands at the limit of 30,00, so even 0,01 more is refused. The checks
    // after it show that the refusal left no line, no stock change and no charge: 100 - 7,5 is
    // still 92,5.
    QCOMPARE(db.storeSale(sale(1), newSaleId(), SalePayment::onAccount(tl(0.01), ali)),
             SaleStoreOutcome::OverLimit);
    QCOMPARE(rows(db, u"satislar"_s), 1);
    QCOMPARE(stockOf(db, u"1"_s), 92.5);
    QCOMPARE(balancesOf(db, ali).stored, tl(30));

    // The same customer passes the limit once a manager approves: 30,00 + 4,00 = 34,00.
    QCOMPARE(db.storeSale(sale(1), newSaleId(), SalePayment::onAccount(tl(4), ali),
                          LimitApproval::ManagerApproved),
             SaleStoreOutcome::Stored);
    QCOMPARE(balancesOf(db, ali).stored, tl(34));
    // Without a limit there is nothing to pass; a customer who is gone takes nothing.
    QCOMPARE(db.storeSale(sale(250), newSaleId(), SalePayment::onAccount(tl(1000), veli)),
             SaleStoreOutcome::Stored);
    QCOMPARE(db.storeSale(sale(1), newSaleId(), SalePayment::onAccount(tl(4), 999)),
             SaleStoreOutcome::NoCustomer);
    // Three sales were stored: two for Ali and one for Veli. Each has one payment row, and the two
    // refused sales left none.
    QCOMPARE(rows(db, u"satislar"_s), 3);
    QCOMPARE(rows(db, u"sale_payments"_s), 3);
}

void PaymentsTest::paymentsReceivedLowerTheBalance()
{
    Database db(u"t"_s, place());
    QVERIFY(db.insertProduct(product(u"1"_s)));
    QVERIFY(db.insertCustomer({0, u"AYŞE"_s, QString(), std::nullopt, Money()}));
    const qint64 ayse = db.customerList().value.at(0).no;
    // 25 pieces make the 100,00 owed. The sale is dated three days before the payments, which is
    // why the account figure of the payment day is expected to be nothing.
    QCOMPARE(db.storeSale({saleLine(u"1"_s, 25, at(u"2024-12-10 10:00:00"_s))}, newSaleId(),
                          SalePayment::onAccount(tl(100), ayse)),
             SaleStoreOutcome::Stored);
    QVERIFY(db.receiveAccountPayment(ayse, tl(30.5), Money(), at(u"2024-12-13 10:00:00"_s), u"Ali"_s));
    QVERIFY(db.receiveAccountPayment(ayse, Money(), tl(19.5), at(u"2024-12-13 18:00:00"_s), u"Ali"_s));
    // No customer has number 999, so the payment is refused, and the count of two rows at the end
    // shows that it left nothing behind.
    QVERIFY(!db.receiveAccountPayment(999, tl(1), Money(), at(u"2024-12-13 18:00:00"_s), u"Ali"_s));

    const auto statement = db.accountStatement(ayse);
    QVERIFY(statement.ok);
    // The running balance goes 100,00, then 69,50 after the cash, then 50,00 after the card
    // payment.
    QCOMPARE(statement.value.size(), size_t(3));
    QCOMPARE(statement.value[0].sold, tl(100));
    QCOMPARE(statement.value[1].paid, tl(30.5));
    QCOMPARE(statement.value[1].paidBy, PaymentKind::Cash);
    QCOMPARE(statement.value[2].paidBy, PaymentKind::Card);
    QCOMPARE(statement.value[2].balance, tl(50));
    QCOMPARE(balancesOf(db, ayse).stored, tl(50));

    // The day of the payments: nothing sold, 30,50 in cash and 19,50 by card received.
    const auto figures = db.paymentFiguresInRange(dayStart, dayEnd);
    QCOMPARE(figures.value.receivedCash, tl(30.5));
    QCOMPARE(figures.value.receivedCard, tl(19.5));
    QCOMPARE(figures.value.account, Money());
    QCOMPARE(rows(db, u"account_payments"_s), 2);
}

void PaymentsTest::deletedLineComesOffItsSalesPayment_data()
{
    // A sale of two lines of 8,00 and 12,00 (20,00), one paid as given; the 8,00 line deleted.
    QTest::addColumn<double>("cash");
    QTest::addColumn<double>("card");
    QTest::addColumn<bool>("onAccount");
    QTest::addColumn<double>("cashLeft");
    QTest::addColumn<double>("cardLeft");
    QTest::addColumn<double>("balanceLeft");
    QTest::newRow("card: refunded on the card") << 0.0 << 20.0 << false << 0.0 << 12.0 << 0.0;
    // The 8,00 to refund takes the whole 5,00 of cash first and the remaining 3,00 from the card,
    // which leaves 12,00 of its 15,00 there.
    QTest::newRow("split: cash handed back first") << 5.0 << 15.0 << false << 0.0 << 12.0 << 0.0;
    QTest::newRow("account: owed less") << 0.0 << 0.0 << true << 0.0 << 0.0 << 12.0;
}

void PaymentsTest::deletedLineComesOffItsSalesPayment()
{
    QFETCH(double, cash);
    QFETCH(double, card);
    QFETCH(bool, onAccount);
    QFETCH(double, cashLeft);
    QFETCH(double, cardLeft);
    QFETCH(double, balanceLeft);
    Database db(u"t"_s, place());
    QVERIFY(db.insertProduct(product(u"1"_s)));
    QVERIFY(db.insertCustomer({0, u"AYŞE"_s, QString(), std::nullopt, Money()}));
    const qint64 ayse = db.customerList().value.at(0).no;
    const SalePayment payment = onAccount ? SalePayment::onAccount(tl(20), ayse)
                                          : SalePayment{tl(cash), tl(card), Money(), 0};
    QCOMPARE(db.storeSale({saleLine(u"1"_s, 2), saleLine(u"1"_s, 3)}, newSaleId(), payment),
             SaleStoreOutcome::Stored);
    const auto lines = db.saleLinesInRange(dayStart, dayEnd).value;
    // The line is found by its total, as its number is only known once stored. The range also
    // requires that saleLine()'s default moment falls on this day.
    const auto eight = std::find_if(lines.begin(), lines.end(),
                                    [](const SaleLine &line) { return line.toplam == 8.0; });
    QVERIFY(eight != lines.end());
    QVERIFY(db.deleteSaleLine(eight->no).value);

    const auto figures = db.paymentFiguresInRange(dayStart, dayEnd).value;
    QCOMPARE(figures.card, tl(cardLeft));
    QCOMPARE(figures.account, tl(balanceLeft));
    // Read from the table itself, in kuruş, because the figures compared above cover only card and
    // account.
    QCOMPARE(scalar(db, u"SELECT sum(cash_kurus) FROM sale_payments"_s).toLongLong(),
             qint64(cashLeft * 100));
    const Balances balances = balancesOf(db, ayse);
    QCOMPARE(balances.stored, tl(balanceLeft));
    QCOMPARE(balances.statement, tl(balanceLeft));
    // The Z report's cash is what is left of the turnover: 12,00 less card and account.
    QCOMPARE(db.saleSummaryForZReport(dayStart, dayEnd).value.toplam, 12.0);
}

// A commit that went through though its answer was lost: the same sale stored again charges
// the account once.
void PaymentsTest::paidSaleRetriedAfterLostAnswerIsStoredOnce()
{
    Database db(u"t"_s, place());
    QVERIFY(db.insertProduct(product(u"1"_s)));
    QVERIFY(db.insertCustomer({0, u"AYŞE"_s, QString(), std::nullopt, Money()}));
    const qint64 ayse = db.customerList().value.at(0).no;
    const QString id = newSaleId();
    // Both attempts carry the same id and both must answer Stored, so a till that tries again need
    // not tell the two cases apart. A second charge would show as 16,00 instead of 8,00.
    for (int attempt = 0; attempt < 2; ++attempt)
        QCOMPARE(db.storeSale({saleLine(u"1"_s, 2)}, id, SalePayment::onAccount(tl(8), ayse)),
                 SaleStoreOutcome::Stored);
    QCOMPARE(rows(db, u"satislar"_s), 1);
    QCOMPARE(balancesOf(db, ayse).stored, tl(8));
}

QTEST_GUILESS_MAIN(PaymentsTest)
#include "tst_payments.moc"
