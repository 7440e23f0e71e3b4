#include "data/database.h"
#include "data/tillstore.h"
#include "datarows.h"
#include "serverrelay.h"
#include "testdatabases.h"
#include "testenvironment.h"
#include "till/refundplan.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <mutex>

using namespace Qt::StringLiterals;
using namespace DataRows;

Q_DECLARE_METATYPE(SalePayment)
Q_DECLARE_METATYPE(std::optional<SaleNumber>)

namespace {
Money tl(double amount)
{
    return Money::fromNumber(amount);
}

const QDateTime dayStart = at(u"2024-12-13 00:00:00"_s);
const QDateTime dayEnd = at(u"2024-12-13 23:59:59"_s);

// Product 1 (stock 100) sold as two lines: 5 for 20,00 and 3 for 12,00, paid as `paid` (its
// account part to `customer`), with the receipt number 1-7.
QString sellTwoLines(Database &db, SalePayment paid)
{
    const QString saleId = newSaleId();
    if (!db.insertProduct(product(u"1"_s, u"SU 1 LT"_s, 100))
        || db.storeSale({saleLine(u"1"_s, 5), saleLine(u"1"_s, 3)},
                        SaleIdentity(saleId, SaleNumber{1, 7}), paid)
               != SaleStoreOutcome::Stored)
        return {};
    return saleId;
}

// On a server: every write of refunded_sales (a return's first raise of its sale's sums) waits
// inside its transaction at a gate, closed until the test opens it with
// pg_advisory_unlock(gateKey).
bool closeGateOnRefunds(Database &db, qint64 gateKey)
{
    return exec(db.sql(), u"CREATE FUNCTION gate() RETURNS trigger AS $$ BEGIN"
                          " PERFORM pg_advisory_xact_lock_shared(%1); RETURN NEW; END $$"
                          " LANGUAGE plpgsql"_s.arg(gateKey))
           && exec(db.sql(), u"CREATE TRIGGER gate BEFORE INSERT ON refunded_sales"
                             " FOR EACH ROW EXECUTE FUNCTION gate()"_s)
           && exec(db.sql(), u"SELECT pg_advisory_lock(%1)"_s.arg(gateKey));
}

// Whether `count` writers came to wait at the gate within a while.
bool waitAtGate(Database &db, qint64 gateKey, int count)
{
    const QDeadlineTimer deadline(20000);
    while (scalar(db, u"SELECT count(*) FROM pg_locks WHERE locktype = 'advisory'"
                      " AND NOT granted AND objid = %1"_s.arg(gateKey))
               .toInt()
           < count) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

SalePayment forCustomer(SalePayment payment, qint64 customer)
{
    payment.customerNo = payment.account > Money() ? customer : 0;
    return payment;
}

SalePayment sum(const SalePayment &a, const SalePayment &b)
{
    return {a.cash + b.cash, a.card + b.card, a.account + b.account, 0};
}

SalePayment partsOf(const SalePayment &payment)
{
    return {payment.cash, payment.card, payment.account, 0};
}

// `quantity` of the sale's line `index` given back for `refund`.
Return returnOf(const SaleForReturn &sale, size_t index, double quantity, const SalePayment &refund,
                const QDateTime &moment = at(u"2024-12-13 15:00:00"_s))
{
    const SaleLine &sold = sale.lines.at(index).line;
    Return itemReturn;
    itemReturn.id = newWriteId();
    itemReturn.saleId = sale.saleId;
    itemReturn.moment = moment;
    itemReturn.lines = {{sold.no, sold.barkod, sold.urun, Quantity::fromNumber(quantity),
                         refund.total(), sold.kdv}};
    itemReturn.refund = refund;
    itemReturn.returnedBy = u"Ali"_s;
    return itemReturn;
}

// Goods brought back without a receipt, refunded in cash.
Return withoutReceipt(const QString &barkod, double quantity, Money refund,
                      const QDateTime &moment = at(u"2024-12-13 16:00:00"_s))
{
    Return itemReturn;
    itemReturn.id = newWriteId();
    itemReturn.moment = moment;
    itemReturn.lines = {{0, barkod, u"SU 1 LT"_s, Quantity::fromNumber(quantity), refund, 20}};
    itemReturn.refund = SalePayment::inCash(refund);
    itemReturn.reason = u"fişi kayboldu"_s;
    itemReturn.returnedBy = u"Müdür"_s;
    return itemReturn;
}

SaleForReturn saleOf(Database &db, const QString &saleId)
{
    const auto found = db.saleForReturn(saleId);
    return found.ok && found.value ? *found.value : SaleForReturn{};
}
}  // namespace

// Goods taken back: records of their own, never more than was sold or paid, on every engine.
class ReturnsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase_data();
    void init();
    void cleanup()
    {
        const QStringList looseEnds = endTest(env);
        database.reset();
        QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
    }

    void saleNumberReadsItsWrittenForms_data();
    void saleNumberReadsItsWrittenForms();
    void eachPaymentIsReturnedInPartsAndNoMore_data();
    void eachPaymentIsReturnedInPartsAndNoMore();
    void saleIsFoundByNumberAndByProductOfTheDay();
    void returnWhoseCommitAnswerIsLostIsStoredOnce();
    void twoTillsReturningOneLineAtOnceOnlyOneGetsIt();
    void lineDeletedWhileItIsReturnedIsNotBothDeletedAndReturned();
    void figuresOfTheRangeAddUpToTheKurus();
    void returnWithoutReceiptWaitsOfflineAndReachesTheServerOnce();

private:
    const DatabasePlace &place() const { return database->place(); }
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<TestDatabase> database;
};

void ReturnsTest::initTestCase_data()
{
    QTest::addColumn<QString>("engine");
    QTest::newRow("SQLite") << u"SQLite"_s;
    QTest::newRow("PostgreSQL") << u"PostgreSQL"_s;
}

void ReturnsTest::init()
{
    QFETCH_GLOBAL(QString, engine);
    env = std::make_unique<TestEnvironment>();
    database = std::make_unique<TestDatabase>(engine, env->folder());
    QVERIFY2(database->problem().isEmpty(), qPrintable(database->problem()));
}

void ReturnsTest::saleNumberReadsItsWrittenForms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<SaleNumber>>("number");
    QTest::newRow("as printed") << u"2-000145"_s << std::optional(SaleNumber{2, 145});
    QTest::newRow("without zeros") << u"2-145"_s << std::optional(SaleNumber{2, 145});
    QTest::newRow("zeros on the till") << u"002-145"_s << std::optional(SaleNumber{2, 145});
    QTest::newRow("blanks around") << u"  12-7 \t"_s << std::optional(SaleNumber{12, 7});
    QTest::newRow("empty") << QString() << std::optional<SaleNumber>();
    QTest::newRow("blanks only") << u"   "_s << std::optional<SaleNumber>();
    QTest::newRow("till 0") << u"0-5"_s << std::optional<SaleNumber>();
    QTest::newRow("count 0") << u"1-000000"_s << std::optional<SaleNumber>();
    QTest::newRow("no count") << u"1-"_s << std::optional<SaleNumber>();
    QTest::newRow("no till") << u"-5"_s << std::optional<SaleNumber>();
    QTest::newRow("letters") << u"A-12"_s << std::optional<SaleNumber>();
    QTest::newRow("letter after") << u"1-12b"_s << std::optional<SaleNumber>();
    QTest::newRow("blank inside") << u"1 - 12"_s << std::optional<SaleNumber>();
    QTest::newRow("two dashes") << u"1-2-3"_s << std::optional<SaleNumber>();
}

void ReturnsTest::saleNumberReadsItsWrittenForms()
{
    QFETCH(QString, text);
    QFETCH(std::optional<SaleNumber>, number);
    const std::optional<SaleNumber> read = SaleNumber::fromText(text);
    QCOMPARE(read.has_value(), number.has_value());
    if (!number)
        return;
    QCOMPARE(read->till, number->till);
    QCOMPARE(read->number, number->number);
    // What is printed reads back as the same number.
    QCOMPARE(SaleNumber::fromText(read->text()).value_or(SaleNumber{}).number, number->number);
}

void ReturnsTest::eachPaymentIsReturnedInPartsAndNoMore_data()
{
    // The sale (32,00) is paid as `paid`; of its first line (5 for 20,00) 2 come back for
    // `first` (8,00), then 3 for `second` (12,00); then 1 more for `again` (4,00) finds nothing
    // left of the line. Of the second line one comes back for `beyond`, a part more than was
    // paid that way, then for `again`.
    QTest::addColumn<SalePayment>("paid");
    QTest::addColumn<SalePayment>("first");
    QTest::addColumn<SalePayment>("second");
    QTest::addColumn<SalePayment>("again");
    QTest::addColumn<SalePayment>("beyond");
    const auto cash = [](double amount) { return SalePayment::inCash(tl(amount)); };
    const auto card = [](double amount) { return SalePayment::byCard(tl(amount)); };
    const auto account = [](double amount) { return SalePayment::onAccount(tl(amount), 0); };
    QTest::newRow("cash") << cash(32) << cash(8) << cash(12) << cash(4) << card(4);
    QTest::newRow("card") << card(32) << card(8) << card(12) << card(4) << cash(4);
    QTest::newRow("cash and card")
        << SalePayment{tl(12), tl(20), Money(), 0} << cash(8) << SalePayment{tl(4), tl(8), Money(), 0}
        << card(4) << cash(4);
    QTest::newRow("account") << account(32) << account(8) << account(12) << account(4) << cash(4);
}

void ReturnsTest::eachPaymentIsReturnedInPartsAndNoMore()
{
    QFETCH(SalePayment, paid);
    QFETCH(SalePayment, first);
    QFETCH(SalePayment, second);
    QFETCH(SalePayment, again);
    QFETCH(SalePayment, beyond);
    Database db(u"t"_s, place());
    const qint64 ayse = addCustomer(db, u"AYŞE YILMAZ"_s);
    const QString saleId = sellTwoLines(db, forCustomer(paid, ayse));
    QVERIFY(!saleId.isEmpty());
    const Money owed = paid.account;
    const auto balance = [&db, ayse] {
        return db.customerByNo(ayse).value.value_or(Customer{}).balance;
    };
    const auto stored = [&db](const Return &itemReturn) { return db.storeReturn(itemReturn); };

    SaleForReturn sale = saleOf(db, saleId);
    QCOMPARE(sale.lines.size(), size_t(2));
    QCOMPARE(sale.paid, forCustomer(paid, ayse));
    QCOMPARE(sale.refunded, SalePayment());
    QCOMPARE(sale.customerName, owed > Money() ? u"AYŞE YILMAZ"_s : QString());

    Return numbered = returnOf(sale, 0, 2, forCustomer(first, ayse));
    numbered.number = SaleNumber{1, 43};
    QCOMPARE(stored(numbered), ReturnOutcome::Stored);
    sale = saleOf(db, saleId);
    QCOMPARE(stockOf(db, u"1"_s), 94.0);
    QCOMPARE(sale.refunded, partsOf(first));
    QCOMPARE(sale.lines[0].returned, Quantity::units(2));
    QCOMPARE(sale.lines[0].refunded, tl(8));
    QCOMPARE(balance(), owed - first.account);

    QCOMPARE(stored(returnOf(sale, 0, 3, forCustomer(second, ayse))), ReturnOutcome::Stored);
    sale = saleOf(db, saleId);
    QCOMPARE(stockOf(db, u"1"_s), 97.0);
    QCOMPARE(sale.refunded, sum(first, second));
    QCOMPARE(sale.lines[0].left(), Quantity());
    QCOMPARE(balance(), owed - first.account - second.account);

    // Nothing of the first line is left; no part is more than was paid that way.
    QCOMPARE(stored(returnOf(sale, 0, 1, forCustomer(again, ayse))), ReturnOutcome::MoreThanLeft);
    QCOMPARE(stored(returnOf(sale, 1, 1, forCustomer(beyond, ayse))), ReturnOutcome::MoreThanLeft);
    QCOMPARE(rows(db, u"returns"_s), 2);
    QCOMPARE(rows(db, u"return_lines"_s), 2);
    QCOMPARE(stockOf(db, u"1"_s), 97.0);
    QCOMPARE(saleOf(db, saleId).refunded, sum(first, second));
    QCOMPARE(balance(), owed - first.account - second.account);

    QCOMPARE(stored(returnOf(sale, 1, 1, forCustomer(again, ayse))), ReturnOutcome::Stored);
    QCOMPARE(saleOf(db, saleId).refunded, sum(sum(first, second), again));
    QCOMPARE(stockOf(db, u"1"_s), 98.0);
    // The sale stays as it was sold.
    QCOMPARE(rows(db, u"satislar"_s), 2);
    QCOMPARE(scalar(db, u"SELECT sum(toplam) FROM satislar"_s).toDouble(), 32.0);

    // The statement shows what came back on the account, and the balance after it.
    const auto statement = db.accountStatement(ayse);
    QVERIFY(statement.ok);
    Money returnedOnAccount;
    std::vector<std::optional<SaleNumber>> returnNumbers;
    for (const AccountMovement &movement : statement.value) {
        returnedOnAccount += movement.returned;
        if (movement.returned != Money())
            returnNumbers.push_back(movement.returnNumber);
        else
            QCOMPARE(movement.returnNumber, std::nullopt);
    }
    // Each return credited to the account is named by its slip's number, where it has one.
    if (owed > Money())
        QCOMPARE(returnNumbers,
                 (std::vector<std::optional<SaleNumber>>{SaleNumber{1, 43}, std::nullopt,
                                                         std::nullopt}));
    QCOMPARE(returnedOnAccount, first.account + second.account + again.account);
    QCOMPARE(statement.value.empty() ? Money() : statement.value.back().balance, balance());
}

// A sale of a cash day found again by its receipt's number, and among the day's sales by a
// product's name typed in other letters' case.
void ReturnsTest::saleIsFoundByNumberAndByProductOfTheDay()
{
    Database db(u"t"_s, place());
    QVERIFY(db.insertProduct(product(u"1"_s)));
    SaleLine tea = saleLine(u"869"_s, 1, at(u"2024-12-13 09:00:00"_s));
    tea.urun = u"ÇAY İNCE BELLİ"_s;
    const QString morning = newSaleId();
    QVERIFY(storedInCash(db, {tea}, morning));
    const QString noon = newSaleId();
    QCOMPARE(db.storeSale({saleLine(u"1"_s, 2, at(u"2024-12-13 12:00:00"_s))},
                          SaleIdentity(noon, SaleNumber{2, 41}), SalePayment::inCash(tl(8))),
             SaleStoreOutcome::Stored);
    const QString evening = newSaleId();
    SaleLine eveningTea = tea;
    eveningTea.tarih = at(u"2024-12-13 19:00:00"_s);
    QVERIFY(storedInCash(db, {saleLine(u"1"_s, 1, eveningTea.tarih), eveningTea}, evening));
    QVERIFY(storedInCash(db, {saleLine(u"1"_s, 1, at(u"2024-12-14 09:00:00"_s))}));

    // A cash line without a rate is found with its sale.
    const auto byNumber = db.saleForReturn(SaleNumber{2, 41});
    QVERIFY(byNumber.ok && byNumber.value);
    QCOMPARE(byNumber.value->saleId, noon);
    QCOMPARE(byNumber.value->lines.size(), size_t(1));
    QCOMPARE(byNumber.value->paid, SalePayment::inCash(tl(8)));
    const auto unknown = db.saleForReturn(SaleNumber{2, 42});
    QVERIFY(unknown.ok && !unknown.value);

    const auto ids = [](const DbResult<std::vector<SaleFound>> &found) {
        QStringList list;
        for (const SaleFound &sale : found.value)
            list << sale.saleId;
        return list;
    };
    const auto everySale = db.salesForReturn(dayStart.date(), QString());
    QVERIFY(everySale.ok);
    QCOMPARE(ids(everySale), (QStringList{evening, noon, morning}));
    QCOMPARE(everySale.value.front().total, tl(8));
    QCOMPARE(everySale.value.front().lines, qint64(2));
    QCOMPARE(everySale.value[1].number, std::optional(SaleNumber{2, 41}));
    QCOMPARE(ids(db.salesForReturn(dayStart.date(), u"ince belli"_s)), (QStringList{evening, morning}));
    QCOMPARE(ids(db.salesForReturn(dayStart.date(), u"çay i"_s)), (QStringList{evening, morning}));
    QCOMPARE(ids(db.salesForReturn(dayStart.date(), u"86"_s)), (QStringList{evening, morning}));
    QCOMPARE(ids(db.salesForReturn(dayStart.date(), u"ÇAY I"_s)), QStringList());

    // A deleted line is no longer there to give back.
    const SaleForReturn sale = saleOf(db, evening);
    QCOMPARE(sale.lines.size(), size_t(2));
    QVERIFY(db.deleteSaleLine(sale.lines[0].line.no).value);
    QCOMPARE(saleOf(db, evening).lines.size(), size_t(1));
    QCOMPARE(db.storeReturn(returnOf(sale, 0, 1, SalePayment::inCash(tl(4)))),
             ReturnOutcome::SaleGone);
    QCOMPARE(rows(db, u"returns"_s), 0);

    // A line whose goods partly came back stays: deleting it would put them on the shelf and
    // off the payment a second time.
    const SaleForReturn left = saleOf(db, evening);
    const QString product = left.lines[0].line.barkod;
    QCOMPARE(db.storeReturn(returnOf(left, 0, 1, SalePayment::inCash(
                                                     refundFor(left.lines[0], Quantity::units(1))))),
             ReturnOutcome::Stored);
    const double stockAfterReturn = stockOf(db, product);
    QCOMPARE(db.lineHasReturns(left.lines[0].line.no).value, true);
    const DbResult<bool> refused = db.deleteSaleLine(left.lines[0].line.no);
    QVERIFY(refused.ok && !refused.value);
    QCOMPARE(stockOf(db, product), stockAfterReturn);
    QCOMPARE(saleOf(db, evening).lines.size(), size_t(1));
    QCOMPARE(rows(db, u"deleted_sale_lines"_s), 1);
}

// The server commits a return and its answer never reaches the till: the same return run
// again (its identity) is stored once.
void ReturnsTest::returnWhoseCommitAnswerIsLostIsStoredOnce()
{
    std::unique_ptr<ServerRelay> relay;
    DatabasePlace through = place();
    if (database->isServer()) {
        relay = std::make_unique<ServerRelay>(testServer());
        QVERIFY2(relay->problem().isEmpty(), qPrintable(relay->problem()));
        through = DatabasePlace::server(inSchema(relay->connection(), database->schema()));
    }
    Database db(u"satisbaglantisi"_s, through);
    QVERIFY2(db.isOpen(), qPrintable(db.problemMessage()));
    const qint64 ayse = addCustomer(db, u"AYŞE"_s);
    const QString saleId = sellTwoLines(db, SalePayment::onAccount(tl(32), ayse));
    QVERIFY(!saleId.isEmpty());
    const Return itemReturn =
        returnOf(saleOf(db, saleId), 1, 2, SalePayment::onAccount(tl(8), ayse));

    if (relay)
        relay->loseNextCommitAnswer();
    QCOMPARE(db.storeReturn(itemReturn), ReturnOutcome::Stored);
    if (relay)
        QCOMPARE(relay->lostAnswers(), 1);
    QCOMPARE(db.storeReturn(itemReturn), ReturnOutcome::Stored);

    QCOMPARE(rows(db, u"returns"_s), 1);
    QCOMPARE(rows(db, u"return_lines"_s), 1);
    QCOMPARE(stockOf(db, u"1"_s), 94.0);
    QCOMPARE(db.customerByNo(ayse).value.value_or(Customer{}).balance, tl(24));
    const SaleForReturn sale = saleOf(db, saleId);
    QCOMPARE(sale.lines[1].returned, Quantity::units(2));
    QCOMPARE(sale.refunded.account, tl(8));
}

// Two tills give back 3 of the same line of 5 at once, each on its own connection: on a server
// both are held inside their transactions until both are there, so that both have read the
// line before either writes. One gets the goods back, the other is told nothing is left.
void ReturnsTest::twoTillsReturningOneLineAtOnceOnlyOneGetsIt()
{
    Database db(u"t"_s, place());
    const QString saleId = sellTwoLines(db, SalePayment::inCash(tl(32)));
    QVERIFY(!saleId.isEmpty());
    const SaleForReturn sale = saleOf(db, saleId);
    const qint64 gateKey = qHash(database->schema()) & 0x7fffffff;
    if (database->isServer())
        QVERIFY(closeGateOnRefunds(db, gateKey));

    std::mutex opening;  // the program opens its connections one at a time
    std::vector<ReturnOutcome> outcomes(2, ReturnOutcome::Failed);
    std::vector<std::unique_ptr<QThread>> tills;
    for (int till = 0; till < 2; ++till) {
        tills.emplace_back(QThread::create([&, till] {
            std::unique_ptr<Database> own;
            {
                const std::lock_guard lock(opening);
                own = std::make_unique<Database>(u"till%1"_s.arg(till), place());
            }
            outcomes[size_t(till)] =
                own->storeReturn(returnOf(sale, 0, 3, SalePayment::inCash(tl(12))));
            const std::lock_guard lock(opening);
            own.reset();
        }));
        tills.back()->start();
    }
    if (database->isServer()) {
        QVERIFY2(waitAtGate(db, gateKey, 2), "both tills reach the gate");
        QVERIFY(exec(db.sql(), u"SELECT pg_advisory_unlock(%1)"_s.arg(gateKey)));
    }
    for (const auto &till : tills)
        QVERIFY(till->wait(QDeadlineTimer(60000)));

    QCOMPARE(std::count(outcomes.begin(), outcomes.end(), ReturnOutcome::Stored), 1);
    QCOMPARE(std::count(outcomes.begin(), outcomes.end(), ReturnOutcome::MoreThanLeft), 1);
    QCOMPARE(rows(db, u"returns"_s), 1);
    QCOMPARE(stockOf(db, u"1"_s), 95.0);
    QCOMPARE(saleOf(db, saleId).lines[0].returned, Quantity::units(3));
    QCOMPARE(saleOf(db, saleId).refunded.cash, tl(12));
}

// A manager deletes a line in the sales report while another till is returning it: on a server
// the return has read the sale and is held before it raises its sums while the deletion runs
// whole. The goods come back once: the line is deleted or returned, not both.
void ReturnsTest::lineDeletedWhileItIsReturnedIsNotBothDeletedAndReturned()
{
    Database db(u"t"_s, place());
    const QString saleId = sellTwoLines(db, SalePayment::inCash(tl(32)));
    QVERIFY(!saleId.isEmpty());
    const SaleForReturn sale = saleOf(db, saleId);
    const qint64 gateKey = qHash(database->schema()) & 0x7fffffff;
    if (database->isServer())
        QVERIFY(closeGateOnRefunds(db, gateKey));
    ReturnOutcome outcome = ReturnOutcome::Failed;
    std::mutex opening;
    std::unique_ptr<QThread> till(QThread::create([&] {
        std::unique_ptr<Database> own;
        {
            const std::lock_guard lock(opening);
            own = std::make_unique<Database>(u"till"_s, place());
        }
        outcome = own->storeReturn(returnOf(sale, 0, 5, SalePayment::inCash(tl(20))));
        const std::lock_guard lock(opening);
        own.reset();
    }));
    till->start();
    if (database->isServer()) {
        QVERIFY2(waitAtGate(db, gateKey, 1), "the return reaches the gate");
    } else {
        QVERIFY(till->wait(QDeadlineTimer(60000)));
    }
    const DbResult<bool> deleted = db.deleteSaleLine(sale.lines[0].line.no, u"Müdür"_s,
                                                     at(u"2024-12-13 15:00:01"_s));
    if (database->isServer())
        QVERIFY(exec(db.sql(), u"SELECT pg_advisory_unlock(%1)"_s.arg(gateKey)));
    QVERIFY(till->wait(QDeadlineTimer(60000)));
    QVERIFY(deleted.ok);
    QVERIFY2(deleted.value != (outcome == ReturnOutcome::Stored),
             "the line is deleted or returned, once");
    QCOMPARE(stockOf(db, u"1"_s), 97.0);
}

// A few hundred returns of every kind, at random rates and amounts, some outside the day: the
// day's figures per part and per rate are what each return's receipt adds up to.
void ReturnsTest::figuresOfTheRangeAddUpToTheKurus()
{
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    const QByteArray withSeed = "seed " + QByteArray::number(seed);
    Database db(u"t"_s, place());
    const qint64 ayse = addCustomer(db, u"AYŞE"_s);
    QVERIFY(db.insertProduct(product(u"1"_s, u"SU 1 LT"_s, 0)));
    // Card and split sales large enough for every return of them.
    const auto bigSale = [&db](const SalePayment &payment) {
        const QString id = newSaleId();
        SaleLine line = saleLine(u"1"_s, 100000, at(u"2024-12-12 09:00:00"_s));
        line.kdv = 10;
        return db.storeSale({line}, id, payment) == SaleStoreOutcome::Stored ? id : QString();
    };
    const QString bySale = bigSale(SalePayment::byCard(tl(400000)));
    const QString splitSale = bigSale({tl(200000), tl(200000), Money(), 0});
    QVERIFY(!bySale.isEmpty() && !splitSale.isEmpty());
    const SaleForReturn cardSold = saleOf(db, bySale);
    const SaleForReturn splitSold = saleOf(db, splitSale);

    const std::optional<int> rates[] = {0, 1, 10, 20, std::nullopt};
    ReturnFigures expected;
    std::vector<std::vector<Kdv::Share>> receipts;
    for (int made = 0; made < 300; ++made) {
        const bool inDay = random.bounded(10) != 0;
        const QDateTime moment = (inDay ? dayStart : dayStart.addDays(-1))
                                     .addSecs(random.bounded(86400));
        const Money amount = Money::fromKurus(1 + random.bounded(5000));
        Return itemReturn;
        switch (random.bounded(4)) {
        case 0:
            itemReturn = withoutReceipt(u"1"_s, 1, amount, moment);
            break;
        case 1:
            itemReturn = withoutReceipt(u"1"_s, 1, amount, moment);
            itemReturn.refund = SalePayment::onAccount(amount, ayse);
            break;
        case 2:
            itemReturn = returnOf(cardSold, 0, 1, SalePayment::byCard(amount), moment);
            break;
        default:
            itemReturn = returnOf(splitSold, 0, 1,
                                  {Money::fromKurus(amount.kurus() / 2),
                                   amount - Money::fromKurus(amount.kurus() / 2), Money(), 0},
                                  moment);
        }
        // Up to three lines at random rates, the refund shared among them.
        const int lines = 1 + int(random.bounded(3));
        Money left = amount;
        std::vector<ReturnLine> split;
        for (int line = 0; line < lines; ++line) {
            ReturnLine part = itemReturn.lines.front();
            part.refund = line + 1 == lines ? left
                                            : Money::fromKurus(random.bounded(int(left.kurus()) + 1));
            left -= part.refund;
            part.kdv = rates[random.bounded(5)];
            split.push_back(part);
        }
        itemReturn.lines = split;
        QCOMPARE(db.storeReturn(itemReturn), ReturnOutcome::Stored);
        if (!inDay)
            continue;
        ++expected.count;
        expected.withoutReceipt += itemReturn.saleId ? 0 : 1;
        expected.cash += itemReturn.refund.cash;
        expected.card += itemReturn.refund.card;
        expected.account += itemReturn.refund.account;
        expected.total += amount;
        std::vector<Kdv::RateTotal> totals;
        for (const ReturnLine &line : itemReturn.lines)
            totals.push_back({line.kdv, line.refund});
        receipts.push_back(Kdv::ofReceipt(totals));
    }
    expected.kdv = Kdv::summed(receipts);

    const DbResult<ReturnFigures> figures = db.returnFiguresInRange(dayStart, dayEnd);
    QVERIFY2(figures.ok, withSeed.constData());
    QVERIFY2(figures.value.count == expected.count, withSeed.constData());
    QVERIFY2(figures.value.withoutReceipt == expected.withoutReceipt, withSeed.constData());
    QVERIFY2(figures.value.cash == expected.cash, withSeed.constData());
    QVERIFY2(figures.value.card == expected.card, withSeed.constData());
    QVERIFY2(figures.value.account == expected.account, withSeed.constData());
    QVERIFY2(figures.value.total == expected.total, withSeed.constData());
    QVERIFY2(figures.value.kdv == expected.kdv, withSeed.constData());

    const auto returned = db.returnedLinesInRange(dayStart, dayEnd);
    QVERIFY2(returned.ok, withSeed.constData());
    Money refunds;
    for (size_t line = 0; line < returned.value.size(); ++line) {
        refunds += returned.value[line].refund;
        QVERIFY2(line == 0 || returned.value[line - 1].moment >= returned.value[line].moment,
                 QByteArray(withSeed + " newest first").constData());
    }
    QVERIFY2(refunds == expected.total, withSeed.constData());
}

// A till whose server cannot be reached takes back goods without a receipt in cash and keeps
// the return; anything that needs the sale or a balance waits for the server. The kept return
// reaches the server once, also when the answer to its first sending is lost. A till on kelo.db
// stores it at once.
void ReturnsTest::returnWithoutReceiptWaitsOfflineAndReachesTheServerOnce()
{
    Database shop(u"shop"_s, place());
    const qint64 ayse = addCustomer(shop, u"AYŞE"_s);
    const QString saleId = sellTwoLines(shop, SalePayment::inCash(tl(32)));
    QVERIFY(!saleId.isEmpty());
    const SaleForReturn sale = saleOf(shop, saleId);
    const Return cashBack = withoutReceipt(u"1"_s, 2, tl(8));
    if (!database->isServer()) {
        TillStore store(shop, env->filePath(u"yerelkopya.db"_s));
        QCOMPARE(store.storeReturn(cashBack), ReturnOutcome::Stored);
        QCOMPARE(store.waitingReturns(), 0);
        QCOMPARE(rows(shop, u"returns"_s), 1);
        QCOMPARE(stockOf(shop, u"1"_s), 94.0);
        return;
    }

    ServerRelay relay(testServer());
    QVERIFY2(relay.problem().isEmpty(), qPrintable(relay.problem()));
    Database server(u"till"_s, DatabasePlace::server(inSchema(relay.connection(), database->schema())));
    TillStore store(server, env->filePath(u"yerelkopya.db"_s));
    QVERIFY(store.canSellOffline());
    relay.setServerReachable(false);
    QVERIFY(!store.productByBarcode(u"1"_s).value.value_or(Product{}).urun.isEmpty());
    QVERIFY(store.isOffline());

    QCOMPARE(store.storeReturn(returnOf(sale, 0, 1, SalePayment::inCash(tl(4)))),
             ReturnOutcome::NeedsServer);
    Return onAccount = withoutReceipt(u"1"_s, 1, tl(4));
    onAccount.refund = SalePayment::onAccount(tl(4), ayse);
    QCOMPARE(store.storeReturn(onAccount), ReturnOutcome::NeedsServer);
    QCOMPARE(store.storeReturn(cashBack), ReturnOutcome::Stored);
    QCOMPARE(store.storeReturn(cashBack), ReturnOutcome::Stored);
    QCOMPARE(store.waitingReturns(), 1);
    // Offline, the finds answer without the server, also once it could answer again.
    relay.setServerReachable(true);
    QVERIFY(!store.saleForReturn(saleId).ok);
    QVERIFY(!store.saleForReturn(SaleNumber{1, 7}).ok);
    QVERIFY(!store.salesForReturn(dayStart.date(), QString()).ok);
    QCOMPARE(rows(shop, u"returns"_s), 0);

    // The first sending commits, and its answer is lost with the server.
    relay.loseNextCommitAnswerAndGoAway();
    QVERIFY(!store.catchUp());
    QCOMPARE(relay.lostAnswers(), 1);
    QCOMPARE(store.waitingReturns(), 1);
    relay.setServerReachable(true);
    QVERIFY(store.catchUp());
    QCOMPARE(store.waitingReturns(), 0);
    QVERIFY(store.catchUp());
    QCOMPARE(rows(shop, u"returns"_s), 1);
    QCOMPARE(scalar(shop, u"SELECT reason || ' ' || cash FROM returns"_s).toString(),
             u"fişi kayboldu 800"_s);
    QCOMPARE(stockOf(shop, u"1"_s), 94.0);
    const auto found = store.saleForReturn(SaleNumber{1, 7});
    QVERIFY(found.ok && found.value && found.value->saleId == saleId);
}

QTEST_GUILESS_MAIN(ReturnsTest)
#include "tst_returns.moc"
