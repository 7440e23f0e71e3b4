#include "data/database.h"
#include "data/passwords.h"
#include "data/serversetup.h"
#include "data/tillcopy.h"
#include "data/settingsfile.h"
#include "datarows.h"
#include "testdatabases.h"
#include "testenvironment.h"
#include "usersfixture.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <algorithm>
#include <atomic>

using namespace Qt::StringLiterals;
using namespace DataRows;

namespace {

std::atomic<int> shopsMade = 0;

const QDateTime dayStart = at(u"2024-12-13 00:00:00"_s);
const QDateTime dayEnd = at(u"2024-12-13 23:59:59"_s);

Money tl(double amount)
{
    return Money::fromNumber(amount);
}

// A shop server set up as the README says, on the test server: an owner role and a till role
// named for this test alone (tests run side by side on one server), dropped at the end.
class ShopServer {
public:
    ShopServer()
        : m_owner(u"o%1_%2"_s.arg(QCoreApplication::applicationPid()).arg(++shopsMade)),
          m_till(u"k%1_%2"_s.arg(QCoreApplication::applicationPid()).arg(shopsMade.load()))
    {
        const QString server = testServer(&m_problem);
        if (server.isEmpty())
            return;
        m_problem = setUpServer(server, {m_owner, m_till});
        m_tillConnection = server + u" user="_s + m_till;
    }
    ~ShopServer()
    {
        onTestServer(u"DROP SCHEMA IF EXISTS %1 CASCADE; DROP ROLE IF EXISTS %2;"
                     " DROP ROLE IF EXISTS %1"_s.arg(m_owner, m_till));
    }
    ShopServer(const ShopServer &) = delete;
    ShopServer &operator=(const ShopServer &) = delete;

    QString problem() const { return m_problem; }
    QString owner() const { return m_owner; }
    QString tillRole() const { return m_till; }
    // As a till's Tavo.dll names it: the role, no schema (the set-up gave the role its path).
    DatabasePlace tillPlace() const { return DatabasePlace::server(m_tillConnection); }
    QString tillConnection() const { return m_tillConnection; }

private:
    QString m_owner;
    QString m_till;
    QString m_tillConnection;
    QString m_problem;
};

// A statement typed by hand on the till's own connection, outside the program.
class HandTyped {
public:
    explicit HandTyped(const QString &connection)
    {
        m_db = QSqlDatabase::addDatabase(u"QPSQL"_s, u"by-hand"_s);
        m_db.setConnectOptions(connection + u" options='-c client_min_messages=error'"_s);
        m_db.open();
    }
    ~HandTyped()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(u"by-hand"_s);
    }
    HandTyped(const HandTyped &) = delete;
    HandTyped &operator=(const HandTyped &) = delete;

    bool isOpen() const { return m_db.isOpen(); }
    // The server's error code, empty when the statement ran.
    QString refusal(const QString &sql)
    {
        QSqlQuery query(m_db);
        return query.exec(sql) ? QString() : query.lastError().nativeErrorCode();
    }

private:
    QSqlDatabase m_db;
};

}  // namespace

// A shop server whose tills log in as a role that cannot rewrite the shop: whatever a cashier
// types by hand through the till's connection, the history stays, the users stay and the
// password hashes stay unread; the program's own operations all work as that role.
class ServerRolesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void tillRoleIsRefused_data();
    void tillRoleIsRefused();
    void tillRoleSellsDeletesALineAndTakesPayments();
    void tillRoleTakesGoodsBack();
    void tillRoleImportsACatalogue();
    void tillRoleParksTakesBackAndClears();
    void userChangesNeedAManagersPassword_data();
    void userChangesNeedAManagersPassword();
    void campaignsNeedAManagersPassword_data();
    void campaignsNeedAManagersPassword();
    void usersScreenWorksForAManagerAtATill();
    void passwordsAreCheckedOnTheServer();
    void tillCopyKeepsOnlyPasswordsConfirmedAtThisTill();
    void setUpRunsAgainOnASetUpServer();

private:
    // A manager "Ayşe" (password "Gizli1"), a cashier "Ali" (password "1234"), a product, a cash
    // sale, a card sale, a sale on account, a deleted line and a payment received.
    void fillTheShop();

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<ShopServer> shop;
    std::unique_ptr<Database> till;
    qint64 managerId = 0;
    qint64 cashierId = 0;
    qint64 customerNo = 0;
};

void ServerRolesTest::init()
{
    env = std::make_unique<TestEnvironment>();
    shop = std::make_unique<ShopServer>();
    QVERIFY2(shop->problem().isEmpty(), qPrintable(shop->problem()));
    till = std::make_unique<Database>(u"till"_s, shop->tillPlace());
    QCOMPARE(till->outcome(), OpenOutcome::Opened);
}

void ServerRolesTest::cleanup()
{
    till.reset();
    shop.reset();
    const QStringList looseEnds = endTest(env);
    QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
}

void ServerRolesTest::fillTheShop()
{
    QVERIFY(till->insertProduct(product(u"1"_s)));
    QVERIFY(till->insertUser(u"Ayşe"_s, u"Gizli1"_s, roleManager, ActingManager{}));
    managerId = till->userList().value.front().id;
    const QByteArray managerPassword = "Gizli1";
    QVERIFY(till->insertUser(u"Ali"_s, u"1234"_s, roleCashier, {managerId, managerPassword}));
    cashierId = till->userList().value.back().id;
    customerNo = addCustomer(*till, u"AYŞE YILMAZ"_s);
    QVERIFY(customerNo > 0);
    QVERIFY(storedInCash(*till, {saleLine(u"1"_s, 1)}));
    QCOMPARE(till->storeSale({saleLine(u"1"_s, 1)}, newSaleId(), SalePayment::byCard(tl(4))),
             SaleStoreOutcome::Stored);
    QCOMPARE(till->storeSale({saleLine(u"1"_s, 2)}, newSaleId(),
                             SalePayment::onAccount(tl(8), customerNo)),
             SaleStoreOutcome::Stored);
    const qint64 firstLine = till->saleLinesInRange(dayStart, dayEnd).value.back().no;
    const DbResult<bool> deleted = till->deleteSaleLine(firstLine, u"Ayşe"_s);
    QVERIFY(deleted.ok && deleted.value);
    QVERIFY(till->receiveAccountPayment(customerNo, tl(3), Money(), at(u"2024-12-13 15:00:00"_s),
                                        u"Ayşe"_s));
}

void ServerRolesTest::tillRoleIsRefused_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("drop a table") << u"DROP TABLE satislar"_s;
    QTest::newRow("alter a table") << u"ALTER TABLE satislar ADD COLUMN note text"_s;
    QTest::newRow("make a table") << u"CREATE TABLE notes (note text)"_s;
    QTest::newRow("empty the deleted lines") << u"TRUNCATE deleted_sale_lines"_s;
    QTest::newRow("empty the sales") << u"TRUNCATE satislar"_s;
    QTest::newRow("empty the catalogue") << u"TRUNCATE urunler"_s;
    QTest::newRow("make a cashier a manager") << u"UPDATE kullanici SET yetki = 'Yönetici'"_s;
    QTest::newRow("set a password") << u"UPDATE kullanici SET sifre = 'x'"_s;
    QTest::newRow("add a manager")
        << u"INSERT INTO kullanici (personeladi, sifre, yetki) VALUES ('x', 'x', 'Yönetici')"_s;
    QTest::newRow("delete the users") << u"DELETE FROM kullanici"_s;
    QTest::newRow("read the hashes") << u"SELECT sifre FROM kullanici"_s;
    QTest::newRow("read every column") << u"SELECT * FROM kullanici"_s;
    QTest::newRow("change a sale") << u"UPDATE satislar SET toplam = 0"_s;
    QTest::newRow("delete a sale") << u"DELETE FROM satislar"_s;
    QTest::newRow("change a payment") << u"UPDATE sale_payments SET card_kurus = 0"_s;
    QTest::newRow("delete a payment") << u"DELETE FROM sale_payments"_s;
    QTest::newRow("move a line to another sale") << u"UPDATE sale_lines SET sale_id = 'x'"_s;
    QTest::newRow("unlink a line") << u"DELETE FROM sale_lines"_s;
    QTest::newRow("change a payment received") << u"UPDATE account_payments SET cash_kurus = 0"_s;
    QTest::newRow("delete a payment received") << u"DELETE FROM account_payments"_s;
    QTest::newRow("change a deleted line") << u"UPDATE deleted_sale_lines SET toplam = 0"_s;
    QTest::newRow("delete a deleted line") << u"DELETE FROM deleted_sale_lines"_s;
    QTest::newRow("make up a deleted line")
        << u"INSERT INTO deleted_sale_lines (no, toplam) VALUES (99, 100)"_s;
    QTest::newRow("change a return") << u"UPDATE returns SET cash = 0"_s;
    QTest::newRow("delete a return") << u"DELETE FROM returns"_s;
    QTest::newRow("change a returned line") << u"UPDATE return_lines SET adet = 0"_s;
    QTest::newRow("delete a returned line") << u"DELETE FROM return_lines"_s;
    QTest::newRow("forget what came back of a line") << u"DELETE FROM returned_quantities"_s;
    QTest::newRow("forget a refund") << u"DELETE FROM refunded_sales"_s;
    QTest::newRow("forget a sale's identity") << u"DELETE FROM stored_sales"_s;
    QTest::newRow("forget a write's identity") << u"DELETE FROM stored_writes"_s;
    QTest::newRow("forget a parked sale") << u"DELETE FROM parked_sales"_s;
    QTest::newRow("reprice a parked line") << u"UPDATE parked_lines SET fiyat = 0"_s;
    QTest::newRow("drop a parked line") << u"DELETE FROM parked_lines"_s;
    QTest::newRow("make up a campaign")
        << u"INSERT INTO campaigns (name, kind, first_day, last_day, percent)"
           " VALUES ('x', 'percent_off', '2024-01-01', '2099-01-01', 100)"_s;
    QTest::newRow("stretch a campaign") << u"UPDATE campaigns SET last_day = '2099-01-01'"_s;
    QTest::newRow("end a campaign") << u"DELETE FROM campaigns"_s;
    QTest::newRow("put a product under a campaign")
        << u"INSERT INTO campaign_items (campaign_no, line, barkod) VALUES (1, 9, '1')"_s;
    QTest::newRow("check a manager without asking")
        << u"SELECT manager_proved(1, 'x')"_s;
}

// Each statement is refused for want of the right (42501), not for a mistake in it.
void ServerRolesTest::tillRoleIsRefused()
{
    QFETCH(QString, sql);
    fillTheShop();
    if (QTest::currentTestFailed())
        return;
    HandTyped cashier(shop->tillConnection());
    QVERIFY(cashier.isOpen());
    QCOMPARE(cashier.refusal(sql), u"42501"_s);
}

// Goods taken back twice from one card sale, as the till's role: the return, its line and the
// sums of what came back, read back for the next return and for the reports.
void ServerRolesTest::tillRoleTakesGoodsBack()
{
    fillTheShop();
    if (QTest::currentTestFailed())
        return;
    const QString cardSale = newSaleId();
    QCOMPARE(till->storeSale({saleLine(u"1"_s, 1)}, cardSale, SalePayment::byCard(tl(4))),
             SaleStoreOutcome::Stored);
    const auto sold = till->saleForReturn(cardSale);
    QVERIFY(sold.ok && sold.value && sold.value->lines.size() == 1);
    const SaleLine &line = sold.value->lines.front().line;
    for (int twice = 0; twice < 2; ++twice)
        QCOMPARE(till->storeReturn({newWriteId(), cardSale, std::nullopt, dayStart.addSecs(60),
                                    {{line.no, line.barkod, line.urun, Quantity::fromNumber(0.5),
                                      tl(2), line.kdv}},
                                    SalePayment::byCard(tl(2)), QString(), u"Ali"_s}),
                 ReturnOutcome::Stored);
    QCOMPARE(stockOf(*till, u"1"_s), 7.0);
    const auto figures = till->returnFiguresInRange(dayStart, dayEnd);
    QVERIFY(figures.ok);
    QCOMPARE(figures.value.card, tl(4));
    QVERIFY(till->returnedLinesInRange(dayStart, dayEnd).ok);
    QVERIFY(till->salesForReturn(dayStart.date(), u"su"_s).ok);
}

// The sales screen's and the back office's operations, as the till's role.
void ServerRolesTest::tillRoleSellsDeletesALineAndTakesPayments()
{
    fillTheShop();
    if (QTest::currentTestFailed())
        return;
    // Three sales of 1 + 1 + 2, one line of the first deleted: 3 sold, 7 left.
    QCOMPARE(stockOf(*till, u"1"_s), 7.0);
    const DbResult<SaleSummary> z = till->saleSummaryForZReport(dayStart, dayEnd);
    QVERIFY(z.ok);
    QCOMPARE(z.value.sales, 3);
    QCOMPARE(z.value.deletedLines, 1);
    QCOMPARE(z.value.toplam, 12.0);

    // A line of the sale on account comes off the account and the payment.
    const DbResult<std::map<qint64, PaymentKind>> kinds =
        till->paymentKindsOfLinesInRange(dayStart, dayEnd);
    QVERIFY(kinds.ok);
    qint64 accountLine = 0;
    for (const auto &[no, kind] : kinds.value)
        if (kind == PaymentKind::Account)
            accountLine = no;
    QVERIFY(accountLine > 0);
    const DbResult<bool> deleted = till->deleteSaleLine(accountLine, u"Ayşe"_s);
    QVERIFY(deleted.ok && deleted.value);
    QCOMPARE(stockOf(*till, u"1"_s), 9.0);
    // Bought 8, paid 3, the 8 taken off.
    QCOMPARE(till->customerByNo(customerNo).value->balance, tl(-3));
    const DbResult<PaymentFigures> figures = till->paymentFiguresInRange(dayStart, dayEnd);
    QVERIFY(figures.ok);
    QCOMPARE(figures.value.account, Money());
    QCOMPARE(figures.value.card, tl(4));
    QCOMPARE(figures.value.receivedCash, tl(3));
    const auto kept = till->deletedSaleLinesInRange(dayStart, dayEnd);
    QVERIFY(kept.ok);
    QCOMPARE(kept.value.size(), 2u);
    QCOMPARE(kept.value.front().deletedBy, u"Ayşe"_s);
    // The same deletion asked again after a lost answer is the same deletion.
    const DbResult<bool> again = till->deleteSaleLine(accountLine, u"Ayşe"_s);
    QVERIFY(again.ok && !again.value);
    QCOMPARE(stockOf(*till, u"1"_s), 9.0);
}

// A sale parked at one till is taken back once and an old one cleared with its reason, all
// through the tills' role.
void ServerRolesTest::tillRoleParksTakesBackAndClears()
{
    const QDateTime yesterday = dayStart.addSecs(-3600);
    const auto parked = [](const QString &id, const QDateTime &moment) {
        return ParkedSale{id, id + u"-sale"_s, u"kasa1"_s, u"Ayşe"_s, moment, u"mavi ceket"_s,
                          Money(),
                          {ParkedLine{u"1"_s, u"SU"_s, Quantity::units(2), Money::fromNumber(4),
                                      2.5, Money::fromNumber(3), 20}},
                          false};
    };
    QVERIFY(till->parkSale(parked(u"p1"_s, dayStart.addSecs(60))));
    QVERIFY(till->parkSale(parked(u"p1"_s, dayStart.addSecs(60))));  // again after a lost answer
    QVERIFY(till->parkSale(parked(u"p2"_s, yesterday)));
    const auto open = till->openParkedSales();
    QVERIFY(open.ok);
    QCOMPARE(open.value.size(), 2u);
    QCOMPARE(open.value.front().total, Money::fromNumber(8));

    const auto taken = till->takeParkedSale(u"p1"_s, u"kasa2"_s, dayStart.addSecs(120));
    QVERIFY(taken.ok && taken.value);
    QCOMPARE(taken.value->lines.size(), 1u);
    QCOMPARE(taken.value->lines.front().fiyat, Money::fromNumber(4));
    const auto again = till->takeParkedSale(u"p1"_s, u"kasa3"_s, dayStart.addSecs(130));
    QVERIFY(again.ok && !again.value);

    // Only what was parked before the day is cleared.
    QVERIFY(!till->clearParkedSale(u"p2"_s, yesterday, u"Ayşe"_s, u"gelmedi"_s, dayEnd).value);
    const auto cleared =
        till->clearParkedSale(u"p2"_s, dayStart, u"Ayşe"_s, u"müşteri gelmedi"_s, dayEnd);
    QVERIFY(cleared.ok && cleared.value);
    QVERIFY(till->openParkedSales().value.empty());
    QCOMPARE(scalar(*till, u"SELECT cleared_reason FROM parked_sales WHERE park_id = 'p2'"_s)
                 .toString(),
             u"müşteri gelmedi"_s);
    const auto figures = till->openParkedFigures();
    QVERIFY(figures.ok);
    QCOMPARE(figures.value.count, 0);
}

void ServerRolesTest::tillRoleImportsACatalogue()
{
    QVERIFY(till->insertProduct(product(u"1"_s)));
    const DbResult<qint64> before = till->catalogueVersion();
    QVERIFY(before.ok);
    ProductChange change;
    change.satis = 5;
    change.grup = u"MANAV"_s;
    Product grouped = product(u"2"_s);
    grouped.grup = u"TEMİZLİK"_s;
    QCOMPARE(till->importProducts({grouped}, {{till->productList().value.front().no, change}}),
             Database::ImportOutcome::Stored);
    QCOMPARE(till->productList().value.size(), 2u);
    QCOMPARE(till->productList().value.front().satis, 5.0);
    QCOMPARE(till->productList().value.front().grup, u"MANAV"_s);
    QCOMPARE(till->productList().value.back().grup, u"TEMİZLİK"_s);
    QVERIFY(till->setGroupOfProducts({till->productList().value.front().no}, QString()));
    QCOMPARE(till->productList().value.front().grup, QString());
    const DbResult<qint64> after = till->catalogueVersion();
    QVERIFY(after.ok);
    QVERIFY(after.value > before.value);
    const DbResult<bool> gone = till->deleteProduct(till->productList().value.back().no);
    QVERIFY(gone.ok && gone.value);
}

void ServerRolesTest::userChangesNeedAManagersPassword_data()
{
    QTest::addColumn<QString>("acting");  // "manager", "cashier", "nobody"
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("the manager") << u"manager"_s << u"Gizli1"_s << true;
    QTest::newRow("the manager, a wrong password") << u"manager"_s << u"gizli1"_s << false;
    QTest::newRow("the manager, no password") << u"manager"_s << u""_s << false;
    QTest::newRow("a cashier with the cashier's password") << u"cashier"_s << u"1234"_s << false;
    QTest::newRow("nobody, once there are users") << u"nobody"_s << u""_s << false;
}

// What the users screen writes, a manager's password checked on the server for each.
void ServerRolesTest::userChangesNeedAManagersPassword()
{
    QFETCH(QString, acting);
    QFETCH(QString, password);
    QFETCH(bool, allowed);
    fillTheShop();
    if (QTest::currentTestFailed())
        return;
    const QByteArray typed = password.toUtf8();
    const qint64 id = acting == u"manager" ? managerId : acting == u"cashier" ? cashierId : 0;
    const ActingManager by{id, typed};

    QCOMPARE(till->insertUser(u"Veli"_s, u"5678"_s, roleCashier, by), allowed);
    QCOMPARE(till->userList().value.size(), allowed ? 3u : 2u);
    QCOMPARE(till->updateUser(cashierId, u"Ali"_s, u"yeni"_s, roleManager, by), allowed);
    QCOMPARE(till->userList().value.at(1).yetki, allowed ? roleManager : roleCashier);
    QCOMPARE(till->checkUserPassword(cashierId, QString(), u"yeni"_s), allowed);
    QCOMPARE(till->checkUserPassword(cashierId, QString(), u"1234"_s), !allowed);
    QCOMPARE(till->updateUser(cashierId, u"Ali Can"_s, std::nullopt, roleCashier, by), allowed);
    QCOMPARE(till->checkUserPassword(cashierId, QString(), u"yeni"_s), allowed);
    QCOMPARE(till->deleteUser(cashierId, by), allowed);
    const std::vector<User> left = till->userList().value;
    QCOMPARE(std::any_of(left.begin(), left.end(), [this](const User &user) {
                 return user.id == cashierId;
             }),
             !allowed);
}

void ServerRolesTest::campaignsNeedAManagersPassword_data()
{
    userChangesNeedAManagersPassword_data();
}

// A campaign added and removed at a till, the manager's password checked on the server; the
// till's role reads them either way.
void ServerRolesTest::campaignsNeedAManagersPassword()
{
    QFETCH(QString, acting);
    QFETCH(QString, password);
    QFETCH(bool, allowed);
    fillTheShop();
    if (QTest::currentTestFailed())
        return;
    const qint64 id = acting == u"manager" ? managerId : acting == u"cashier" ? cashierId : 0;
    const QByteArray typed = password.toUtf8();
    const ActingManager by{id, typed};
    Campaign offer;
    offer.name = u"SU %10"_s;
    offer.barcodes = {u"1"_s};
    offer.firstDay = QDate(2024, 12, 1);
    offer.lastDay = QDate(2024, 12, 31);
    offer.percent = 10;
    const ActingManager manager{managerId, "Gizli1"};
    QVERIFY(till->addCampaign(offer, manager));

    QCOMPARE(till->addCampaign(offer, by), allowed);
    const auto read = till->campaigns();
    QVERIFY(read.ok);
    QCOMPARE(read.value.size(), allowed ? 2u : 1u);
    const DbResult<bool> removed = till->removeCampaign(read.value.front().no, by);
    QVERIFY(removed.ok);
    QCOMPARE(removed.value, allowed);
    QCOMPARE(till->campaigns().value.size(), read.value.size() - (allowed ? 1 : 0));
}

// The users screen at a till on the server, as a manager uses it: the writes go through the
// owner's functions with the password the manager logged in with.
void ServerRolesTest::usersScreenWorksForAManagerAtATill()
{
    const QString settings = env->filePath(u"Tavo.dll"_s);
    ayaryaz(u"ayar"_s, u"veritabani"_s, u"PostgreSQL"_s, settings);
    ayaryaz(u"ayar"_s, u"sunucu"_s, shop->tillConnection(), settings);
    UsersFixture users(*env);
    const qint64 manager = users.addUser(u"Müdür"_s, u"Gizli1"_s, roleManager);
    QVERIFY(manager > 0);
    users.logInAsManager(manager, u"Gizli1"_s);
    storeSetting(u"sifresor1k"_s, u"1"_s);  // no prompt: the session's password is the manager's
    users.open();

    QVERIFY(users.tapButton(u"kisiekleme3"_s));
    QVERIFY(users.typeInto(u"personeladi"_s, u"Şule"_s));
    QVERIFY(users.typeInto(u"sifre"_s, u"kasa"_s));
    QVERIFY(users.typeInto(u"sifre1"_s, u"kasa"_s));
    QVERIFY(users.chooseRole(roleCashier));
    QVERIFY(users.tapButton(u"kaydet"_s));
    QCOMPARE(env->platform.messageTexts(), QStringList{u"Eklendi"_s});
    QCOMPARE(users.shownNames(), (QStringList{u"Müdür"_s, u"Şule"_s}));

    QVERIFY(users.tapUser(u"Şule"_s));
    QVERIFY(users.tapButton(u"duzenle3"_s));
    QVERIFY(users.chooseRole(roleManager));
    QVERIFY(users.tapButton(u"kaydet"_s));
    QCOMPARE(env->platform.lastMessage(), u"Düzenlendi"_s);
    QCOMPARE(users.storedUser(u"Şule"_s)->yetki, roleManager);

    env->platform.answers.enqueue(Platform::Button::Yes);
    QVERIFY(users.tapUser(u"Şule"_s));
    QVERIFY(users.tapButton(u"kisisil3"_s));
    QTRY_COMPARE(users.shownNames(), QStringList{u"Müdür"_s});
}

void ServerRolesTest::passwordsAreCheckedOnTheServer()
{
    fillTheShop();
    if (QTest::currentTestFailed())
        return;
    const DbResult<std::vector<User>> users = till->userList();
    QVERIFY(users.ok);
    for (const User &user : users.value)
        QVERIFY2(!Passwords::matches(user.sifre, u"Gizli1"_s)
                     && !Passwords::matches(user.sifre, u"1234"_s),
                 "the list holds no hash");
    QVERIFY(till->checkUserPassword(managerId, users.value.front().sifre, u"Gizli1"_s));
    QVERIFY(!till->checkUserPassword(managerId, users.value.front().sifre, u"gizli1"_s));
    QVERIFY(!till->checkUserPassword(managerId, users.value.front().sifre, u"Gizli1 "_s));
    QVERIFY(till->checkUserPassword(cashierId, users.value.back().sifre, u"1234"_s));
    const DbResult<std::vector<User>> managers = till->managersWithPassword(u"Gizli1"_s);
    QVERIFY(managers.ok);
    QCOMPARE(managers.value.size(), 1u);
    QCOMPARE(managers.value.front().id, managerId);
    QVERIFY(till->managersWithPassword(u"1234"_s).value.empty());

    // A plain value on the server (put there by hand) is no password, not even itself.
    QVERIFY(onTestServer(u"UPDATE %1.kullanici SET sifre = 'düz' WHERE id = %2"_s
                             .arg(shop->owner())
                             .arg(cashierId)));
    QVERIFY(!till->checkUserPassword(cashierId, u"düz"_s, u"düz"_s));
    QVERIFY(!till->checkUserPassword(cashierId, u"düz"_s, QString()));
}

// The till's copy of the users holds a hash only for who logged in at this till, only while the
// server still has that password, and never one the server would take as a manager's.
void ServerRolesTest::tillCopyKeepsOnlyPasswordsConfirmedAtThisTill()
{
    fillTheShop();
    if (QTest::currentTestFailed())
        return;
    TillCopy copy(u"copy"_s, env->filePath(u"yerelkopya.db"_s));
    QVERIFY(copy.takeUsers(till->userList().value));
    Database copied(u"copied"_s, env->filePath(u"yerelkopya.db"_s));
    const auto copiedUser = [&copied](qint64 id) {
        for (const User &user : copied.userList().value)
            if (user.id == id)
                return user;
        return User{};
    };
    const auto loginFromCopy = [&](qint64 id, const QString &typed) {
        const User user = copiedUser(id);
        return copied.checkUserPassword(user.id, user.sifre, typed);
    };
    QVERIFY(!loginFromCopy(managerId, u"Gizli1"_s));
    QVERIFY(!loginFromCopy(managerId, QString()));

    const User manager = till->userList().value.front();
    QVERIFY(till->checkUserPassword(manager.id, manager.sifre, u"Gizli1"_s));
    QVERIFY(copy.keepLogin(manager, u"Gizli1"_s));
    QVERIFY(copy.takeUsers(till->userList().value));
    QVERIFY(loginFromCopy(managerId, u"Gizli1"_s));
    QVERIFY(!loginFromCopy(cashierId, u"1234"_s));

    // Whoever reads the copy's file finds no key to the server's user changes.
    HandTyped cashier(shop->tillConnection());
    QSqlQuery byHand(QSqlDatabase::database(u"by-hand"_s));
    QVERIFY(byHand.prepare(u"SELECT change_user(?, ?, ?, 'Ali', NULL, 'Yönetici')"_s));
    byHand.addBindValue(managerId);
    byHand.addBindValue(copiedUser(managerId).sifre);
    byHand.addBindValue(cashierId);
    QVERIFY(byHand.exec() && byHand.next());
    QVERIFY(!byHand.value(0).toBool());

    // A new password on the server: the copy's hash of the old one goes at the next copy.
    const QByteArray managerPassword = "Gizli1";
    QVERIFY(till->updateUser(managerId, u"Ayşe"_s, u"Yeni1"_s, roleManager,
                             {managerId, managerPassword}));
    QVERIFY(copy.takeUsers(till->userList().value));
    QVERIFY(!loginFromCopy(managerId, u"Gizli1"_s));
    QVERIFY(!loginFromCopy(managerId, u"Yeni1"_s));
}

// A server set up before (by an earlier version, say) is set up again over its data.
void ServerRolesTest::setUpRunsAgainOnASetUpServer()
{
    fillTheShop();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(setUpServer(testServer(), {shop->owner(), shop->tillRole()}), QString());
    QCOMPARE(rows(*till, u"satislar"_s), 2);
    QVERIFY(storedInCash(*till, {saleLine(u"1"_s, 1)}));
    HandTyped cashier(shop->tillConnection());
    QCOMPARE(cashier.refusal(u"DELETE FROM satislar"_s), u"42501"_s);

    // A server set up before rates were kept: the tills may not make tables, so the set-up run
    // again makes the rates' table, every product at the rate it is given.
    QVERIFY(onTestServer(u"DROP TABLE %1.urun_kdv CASCADE"_s.arg(shop->owner())));
    QCOMPARE(setUpServer(testServer(), {shop->owner(), shop->tillRole(), 10}), QString());
    Database upgraded(u"upgraded"_s, shop->tillPlace());
    const auto water = upgraded.productByBarcode(u"1"_s);
    QVERIFY(water.ok && water.value);
    QCOMPARE(water.value->kdv, 10);
}

QTEST_MAIN(ServerRolesTest)
#include "tst_serverroles.moc"
