// The shop's campaigns as the data keeps them, on both engines, and in a till's copy.
#include "data/database.h"
#include "data/tillcopy.h"
#include "datarows.h"
#include "testdatabases.h"
#include "testenvironment.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace DataRows;

// addColumn and QFETCH carry a Campaign by its metatype. The declaration must stand at global
// scope, ahead of their first use.
Q_DECLARE_METATYPE(Campaign)

namespace {

// "3 AL 2 ÖDE" on two barcodes and a group, in the afternoons of Mondays and Fridays.
Campaign threePayTwo()
{
    Campaign c;
    c.name = u"ÇAY HAFTASI"_s;
    c.kind = CampaignKind::BuyPay;
    c.barcodes = {u"8690000000017"_s, u"8690000000024"_s};
    c.groups = {u"İÇECEK"_s};
    c.firstDay = QDate(2027, 1, 1);
    c.lastDay = QDate(2027, 1, 31);
    c.fromTime = QTime(13, 0);
    c.toTime = QTime(18, 30);
    c.weekdays = {Qt::Monday, Qt::Friday};
    c.count = 3;
    c.payCount = 2;
    return c;
}

// A single day, first and last alike, is a valid span. Barcodes, hours and weekdays stay unset.
// Its one group accounts for the one row left in campaign_items once the other campaign is
// removed.
Campaign tenPercentOnAGroup()
{
    Campaign c;
    c.name = u"ŞEKERLEME %10"_s;
    c.kind = CampaignKind::PercentOff;
    c.groups = {u"ŞEKER"_s};
    c.firstDay = QDate(2027, 2, 1);
    c.lastDay = QDate(2027, 2, 1);
    c.percent = 10;
    return c;
}

// Creates the manager with an empty ActingManager, then reads the id back from the user list,
// since insertUser's result is used only as success or failure. It takes the front of the list, so
// call it once on a database without users. The id is 0 when the list fails or is empty.
ActingManager firstManager(Database &db)
{
    if (!db.insertUser(u"Ayşe"_s, u"Gizli1"_s, roleManager, ActingManager{}))
        return {};
    const auto users = db.userList();
    return {users.ok && !users.value.empty() ? users.value.front().id : 0, "Gizli1"};
}

// The database gives the number on storing, so an expected campaign must be given the number read
// back before the two can compare equal.
Campaign numbered(Campaign c, qint64 no)
{
    c.no = no;
    return c;
}

}  // namespace

// The slots run once per engine, and each run gets its own environment and database from init().
class CampaignsDataTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase_data();
    void init();
    void cleanup();
    void aCampaignIsStoredReadByEveryTillAndRemoved();
    void anIncompleteCampaignIsNotStored_data();
    void anIncompleteCampaignIsNotStored();
    void aTillCopyKeepsTheCampaignsWithTheirNumbers();

private:
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<TestDatabase> database;
};

void CampaignsDataTest::initTestCase_data()
{
    // Rows in initTestCase_data are global: QTest repeats the test functions for each, and init()
    // fetches the row with QFETCH_GLOBAL.
    QTest::addColumn<QString>("engine");
    QTest::newRow("SQLite") << u"SQLite"_s;
    QTest::newRow("PostgreSQL") << u"PostgreSQL"_s;
}

void CampaignsDataTest::init()
{
    QFETCH_GLOBAL(QString, engine);
    env = std::make_unique<TestEnvironment>();
    database = std::make_unique<TestDatabase>(engine, env->folder());
    // A failure here keeps the test function from running on a database that did not open.
    QVERIFY2(database->problem().isEmpty(), qPrintable(database->problem()));
}

void CampaignsDataTest::cleanup()
{
    // The findings are checked last because QVERIFY2 returns on failure, which would skip the
    // reset.
    const QStringList looseEnds = endTest(env);
    database.reset();
    QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
}

void CampaignsDataTest::aCampaignIsStoredReadByEveryTillAndRemoved()
{
    Database db(u"t"_s, database->place());
    const ActingManager manager = firstManager(db);
    // A second connection to the same place. db writes and otherTill reads, so what is checked
    // went through the shared store.
    Database otherTill(u"other"_s, database->place());
    const qint64 before = otherTill.catalogueVersion().value;
    QVERIFY(db.addCampaign(threePayTwo(), manager));
    QVERIFY(otherTill.catalogueVersion().value > before);
    QVERIFY(db.addCampaign(tenPercentOnAGroup(), manager));

    const auto read = otherTill.campaigns();
    QVERIFY(read.ok);
    QCOMPARE(read.value.size(), size_t(2));
    // Numbers are positive and rise in the order of adding. The size check above returns early, so
    // both indexes exist here.
    QVERIFY(read.value[0].no > 0 && read.value[1].no > read.value[0].no);
    QCOMPARE(read.value[0], numbered(threePayTwo(), read.value[0].no));
    QCOMPARE(read.value[1], numbered(tenPercentOnAGroup(), read.value[1].no));

    const qint64 beforeRemoval = otherTill.catalogueVersion().value;
    const DbResult<bool> removed = db.removeCampaign(read.value[0].no, manager);
    QVERIFY(removed.ok && removed.value);
    QVERIFY(otherTill.catalogueVersion().value > beforeRemoval);
    // Removing a number that is already gone is no error: ok stays true and value is false.
    const DbResult<bool> again = db.removeCampaign(read.value[0].no, manager);
    QVERIFY(again.ok && !again.value);
    const auto left = otherTill.campaigns();
    QVERIFY(left.ok);
    QCOMPARE(left.value, std::vector{read.value[1]});
    // Its products went with it.
    QCOMPARE(rows(db, u"campaign_items"_s), 1);
}

void CampaignsDataTest::anIncompleteCampaignIsNotStored_data()
{
    QTest::addColumn<Campaign>("campaign");
    // Each row spoils a campaign that the first test stores successfully, so the refusal comes
    // from that change.
    const auto changed = [](const std::function<void(Campaign &)> &change) {
        Campaign c = threePayTwo();
        change(c);
        return c;
    };
    QTest::newRow("no name") << changed([](Campaign &c) { c.name = u"  "_s; });
    // Barcodes are emptied, but one blank group remains: a list that isn't empty still names no
    // product.
    QTest::newRow("no product") << changed([](Campaign &c) {
        c.barcodes.clear();
        c.groups = {u" "_s};
    });
    // The last day becomes 31 December 2026, against a first day of 1 January 2027.
    QTest::newRow("its last day before its first")
        << changed([](Campaign &c) { c.lastDay = c.firstDay.addDays(-1); });
    QTest::newRow("a start hour without an end") << changed([](Campaign &c) { c.toTime.reset(); });
    // Qt numbers weekdays from 1, Monday, to 7, Sunday, so 8 is just past the end.
    QTest::newRow("no such weekday") << changed([](Campaign &c) { c.weekdays = {8}; });
    // Paying for 3 out of 3 gives nothing away.
    QTest::newRow("3 AL 3 ODE") << changed([](Campaign &c) { c.payCount = 3; });
    QTest::newRow("1 AL 0 ODE") << changed([](Campaign &c) {
        c.count = 1;
        c.payCount = 0;
    });
    QTest::newRow("a percent of none") << changed([](Campaign &c) {
        c.kind = CampaignKind::PercentOff;
        c.percent = 0;
    });
    // 101 is the first whole percent above the full price. The count is set to 2 so that the
    // percent is what gets refused.
    QTest::newRow("more than all of it off") << changed([](Campaign &c) {
        c.kind = CampaignKind::NthItemPercent;
        c.count = 2;
        c.percent = 101;
    });
    // The count stays 3 from threePayTwo().
    QTest::newRow("3 for nothing") << changed([](Campaign &c) {
        c.kind = CampaignKind::BundlePrice;
        c.amount = Money();
    });
}

void CampaignsDataTest::anIncompleteCampaignIsNotStored()
{
    QFETCH(Campaign, campaign);
    Database db(u"t"_s, database->place());
    const ActingManager manager = firstManager(db);
    // Both tables must stay empty, so a refusal leaves neither a campaign nor stray product rows.
    QVERIFY(!db.addCampaign(campaign, manager));
    QCOMPARE(rows(db, u"campaigns"_s), 0);
    QCOMPARE(rows(db, u"campaign_items"_s), 0);
}

// What a till takes with the catalogue: the server's campaigns with their numbers (which
// settle ties between them), the earlier copy's gone.
void CampaignsDataTest::aTillCopyKeepsTheCampaignsWithTheirNumbers()
{
    TillCopy copy(u"copy"_s, env->filePath(u"yerelkopya.db"_s));
    QVERIFY(copy.takeCatalogue({}, 1, {}, {}, {numbered(threePayTwo(), 7)}));
    // The same campaign comes back as 9 instead of 7. Were the first take kept, 7 would show up
    // beside 4 and 9 below.
    QVERIFY(copy.takeCatalogue({}, 2, {}, {},
                               {numbered(tenPercentOnAGroup(), 4), numbered(threePayTwo(), 9)}));
    const auto kept = copy.campaigns();
    QVERIFY(kept.ok);
    QCOMPARE(kept.value,
             (std::vector{numbered(tenPercentOnAGroup(), 4), numbered(threePayTwo(), 9)}));
}

// Runs on QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(CampaignsDataTest)
#include "tst_campaigns.moc"
