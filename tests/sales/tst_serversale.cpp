#include "customers/musterisec.h"
#include "data/programfolder.h"
#include "datarows.h"
#include "finger.h"
#include "grids/datagrid.h"
#include "data/tillstore.h"
#include "login/frmLogin.h"
#include "products/urunler.h"
#include "reports/zparogu.h"
#include "till/cartcolumns.h"
#include "sales/satisekrani.h"
#include "session/windowregistry.h"
#include "salesfixture.h"
#include "serverrelay.h"
#include "testdatabases.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// What the cashier tries on a sale whose KAYDET had no answer.
enum class CartChange { AnotherProduct, SameProductAgain, LineOpened, SaleCancelled, OtherPayment };
}  // namespace

// A till on a shared server: the server goes away in the middle of a sale or between sales, and
// the till goes on selling from its own copy of the catalogue, keeping the sales until the
// server takes them again, without restarting the program. The till reaches the server through
// a relay that can cut it off.
class ServerSaleTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void serverLostMidSaleKeepsTheSaleAtTheTillUntilTheServerTakesIt();
    void scanWhileTheServerIsDownSellsOnceItIsBack();
    void tillSellsFromItsCopyWhileOfflineAtThePricesItHad();
    void productListSaysTheServerCannotBeReached();
    void tillStartedWhileTheServerIsAwayLogsInFromItsCopyAndSells();
    void saleWhoseAnswerWasLostIsStoredOnceWhenTriedAgain_data();
    void saleWhoseAnswerWasLostIsStoredOnceWhenTriedAgain();
    void saleWhoseAnswerWasLostStaysAsItWasUntilStored_data();
    void saleWhoseAnswerWasLostStaysAsItWasUntilStored();
    void paymentAfterOneWhoseAnswerWasLostIsAPaymentOfItsOwn();

private:
    // The sales screen again, on a till whose copy cannot be opened (a folder stands where the
    // file would be): a sale the server does not answer for is not kept at the till.
    void restartWithoutACopy();
    // The sale on screen paid with `payment` (KAYDET or KREDİ KARTI) while the server commits
    // it and goes away before its answer; the till says so in one message.
    void loseTheAnswerTo(const QString &payment);

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<TestDatabase> server;
    std::unique_ptr<ServerRelay> relay;
    std::unique_ptr<SalesFixture> sales;
};

void ServerSaleTest::init()
{
    env = std::make_unique<TestEnvironment>();
    env->platform.fixedNow = QDateTime(QDate(2024, 12, 13), QTime(14, 5, 9));
    server = std::make_unique<TestDatabase>(u"PostgreSQL"_s, env->folder());
    QVERIFY2(server->problem().isEmpty(), qPrintable(server->problem()));
    relay = std::make_unique<ServerRelay>(testServer());
    QVERIFY2(relay->problem().isEmpty(), qPrintable(relay->problem()));
    storeSetting(u"sunucu"_s, inSchema(relay->connection(), server->schema()));
    sales = std::make_unique<SalesFixture>(*env);
    QVERIFY(sales->addProduct("1", "SUT", 1.5, 1, 10));
    QVERIFY(sales->addProduct("2", "YOGURT", 12.3, 10, 4));
}

void ServerSaleTest::cleanup()
{
    sales.reset();
    const QStringList looseEnds = endTest(env);
    relay.reset();
    server.reset();
    QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
}

// The server ends the till's session while the second line is being written, and again at every
// try, until the trigger goes: the sale is kept at the till (the cart is free for the next
// customer) and reaches the server once, whole, when the server takes it.
void ServerSaleTest::serverLostMidSaleKeepsTheSaleAtTheTillUntilTheServerTakesIt()
{
    QVERIFY(sales->scan("1"));
    QVERIFY(sales->scan("2"));
    QVERIFY(QSqlQuery(sales->data.sql())
                .exec(u"CREATE FUNCTION cut() RETURNS trigger AS $$ BEGIN IF NEW.barkod = '2'"
                      " THEN PERFORM pg_terminate_backend(pg_backend_pid()); END IF;"
                      " RETURN NEW; END $$ LANGUAGE plpgsql"_s));
    QVERIFY(QSqlQuery(sales->data.sql())
                .exec(u"CREATE TRIGGER cut BEFORE INSERT ON satislar FOR EACH ROW"
                      " EXECUTE FUNCTION cut()"_s));

    QVERIFY(sales->tap("kaydet"));
    QVERIFY(env->platform.messages.isEmpty());
    QCOMPARE(sales->rows(), 2);
    auto *strip = qobject_cast<QLabel *>(sales->widget("cevrimdisi"));
    QVERIFY(strip && strip->isVisible());
    QVERIFY2(strip->text().contains(u"1 SATIŞ BU KASADA BEKLİYOR"_s),
             qPrintable(strip->text()));
    QCOMPARE(sales->saleRowCount(), 0);
    // The Z report reads the server, which does not have the sale yet: it says so.
    zparogu &z = windows().get<zparogu>();
    showInFront(z);
    QVERIFY(QTest::qWaitForWindowActive(&z));
    QCOMPARE(z.findChild<QLabel *>(u"okumahatasi"_s)->text(),
             u"Bu kasada sunucuya gönderilmeyi bekleyen 1 satış var; bu rakamlarda yer almıyor."_s);
    z.close();

    QVERIFY(onTestServer(u"DROP TRIGGER cut ON "_s + server->schema() + u".satislar"_s));
    QTRY_VERIFY_WITH_TIMEOUT(!strip->isVisible(), 15'000);
    QCOMPARE(sales->saleRowCount(), 2);
    QCOMPARE(sales->stockOf("2"), 3.0);
    QCOMPARE(env->platform.messages.size(), 0);
}

// A scan of a product the till's copy lacks while the server is down says so (the product may
// well exist) and keeps the cart; once the till sees the server back (the strip goes), Enter
// sells the same barcode.
void ServerSaleTest::scanWhileTheServerIsDownSellsOnceItIsBack()
{
    QVERIFY(sales->scan("1"));
    relay->setServerReachable(false);
    QVERIFY(sales->scan("2"));
    const QString told = env->platform.lastMessage();
    QVERIFY2(told.startsWith(u"Veritabanı sunucusuna ulaşılamadı:\n"_s)
                 && told.contains(u"\n\nÜrün aranamadı."_s),
             qPrintable(told));
    QVERIFY(!sales->widget("urunbulunamadıframesi")->isVisible());
    QCOMPARE(sales->rows(), 3);
    sales->pressInBarcode(Qt::Key_Return);  // still down: said again
    QCOMPARE(env->platform.messages.size(), 2);
    QCOMPARE(sales->edit("barkod")->text(), u"2"_s);

    auto *strip = qobject_cast<QLabel *>(sales->widget("cevrimdisi"));
    QVERIFY(strip->isVisible());
    relay->setServerReachable(true);
    QTRY_VERIFY_WITH_TIMEOUT(!strip->isVisible(), 15'000);
    sales->pressInBarcode(Qt::Key_Return);
    QCOMPARE(env->platform.messages.size(), 2);
    QCOMPARE(sales->rows(), 4);
    QCOMPARE(sales->caption("toplam"), u"13,80"_s);
    QVERIFY(!sales->widget("urunbulunamadıframesi")->isVisible());
    QVERIFY(sales->tap("kaydet"));
    Database check(u"check"_s, server->place());
    QCOMPARE(DataRows::stockOf(check, u"2"_s), 3.0);
}

// The copy is taken after every sale the server stored when the catalogue changed. While the
// server is away, a price raised on it does not reach the till: the till sells at the price it
// had, the report shows that price, and a product the copy lacks is not offered as unknown.
void ServerSaleTest::tillSellsFromItsCopyWhileOfflineAtThePricesItHad()
{
    QVERIFY(sales->scan("1"));
    QVERIFY(sales->tap("kaydet"));  // online: the copy now holds both products
    relay->setServerReachable(false);
    {
        Database office(u"office"_s, server->place());
        const auto yogurt = office.productByBarcode(u"2"_s);
        QVERIFY(yogurt.ok && yogurt.value);
        QVERIFY(office.changeProduct(yogurt.value->no,
                                     {std::nullopt, std::nullopt, 15.0, std::nullopt, 0, std::nullopt})
                    .ok);
    }

    QVERIFY(sales->scan("2"));
    QVERIFY(sales->scan("2"));
    QCOMPARE(sales->caption("toplam"), u"24,60"_s);
    QVERIFY(sales->tap("kaydet"));
    QVERIFY(sales->scan("1"));
    QVERIFY(sales->tap("nakit"));  // KAYDET VE YAZDIR: the receipt of a kept sale prints
    QCOMPARE(env->platform.printed.size(), 1);
    auto *strip = qobject_cast<QLabel *>(sales->widget("cevrimdisi"));
    QVERIFY(strip->isVisible());
    QVERIFY2(strip->text().startsWith(u"SUNUCUYA ULAŞILAMIYOR"_s), qPrintable(strip->text()));
    QVERIFY2(strip->text().endsWith(u"\n2 SATIŞ BU KASADA BEKLİYOR"_s), qPrintable(strip->text()));
    // Not in the copy: the server alone could say it is unknown.
    QVERIFY(sales->scan("999"));
    QVERIFY(env->platform.lastMessage().contains(u"Ürün aranamadı."_s));
    QVERIFY(!sales->widget("urunbulunamadıframesi")->isVisible());
    QCOMPARE(env->platform.messages.size(), 1);
    // The price check reads the same copy.
    sales->pressInBarcode(Qt::Key_F4);
    QLineEdit *entry = sales->edit("fiyargorbarkodu");
    QTest::keyClicks(entry, u"2"_s);
    QTest::keyClick(entry, Qt::Key_Return);
    QCOMPARE(sales->edit("fiyargorfiyati")->text(), u"12,30"_s);
    QVERIFY(sales->tap("fiyargorkapat"));

    relay->setServerReachable(true);
    QTRY_VERIFY_WITH_TIMEOUT(!strip->isVisible(), 15'000);
    Database check(u"check"_s, server->place());
    QCOMPARE(DataRows::stockOf(check, u"2"_s), 2.0);
    QCOMPARE(DataRows::stockOf(check, u"1"_s), 8.0);
    QSqlQuery lines(check.sql());
    QVERIFY(lines.exec(u"SELECT fiyat, adet, toplam FROM satislar WHERE barkod = '2'"_s)
            && lines.next());
    QCOMPARE(lines.value(0).toDouble(), 12.3);
    QCOMPARE(lines.value(1).toDouble(), 2.0);
    QCOMPARE(lines.value(2).toDouble(), 24.6);
    QVERIFY(lines.exec(u"SELECT count(*) FROM stored_sales"_s) && lines.next());
    QCOMPARE(lines.value(0).toInt(), 3);
}

// The back office has no copy to work from: it says so instead of showing an empty list.
void ServerSaleTest::productListSaysTheServerCannotBeReached()
{
    relay->setServerReachable(false);
    showInFront(windows().get<urunler>());
    QTRY_COMPARE(env->platform.messages.size(), 1);
    QVERIFY2(env->platform.lastMessage().startsWith(u"Veritabanı sunucusuna ulaşılamadı:"_s)
                 && env->platform.lastMessage().endsWith(u"Ürün listesi okunamadı."_s),
             qPrintable(env->platform.lastMessage()));
}

// The till's last start took its copies while the server answered, and the cashier logged in
// there then; now it starts (after a power cut, say) while the server is away: the cashier logs
// in from the copied users, sells from the copied catalogue, and the sale reaches the server
// once it is back, with the back office's shared connection.
void ServerSaleTest::tillStartedWhileTheServerIsAwayLogsInFromItsCopyAndSells()
{
    QVERIFY(sales->data.insertUser(u"Ayşe"_s, u"1234"_s, roleCashier, ActingManager{}));
    {
        Database lastStart(u"lastStart"_s, DatabasePlace::configured());
        TillStore store(lastStart, ProgramFolder::tillCopyFile());
        QVERIFY(store.canSellOffline());
    }
    sales.reset();
    windows().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The server hands out no hash: the till keeps the one her login here confirmed.
    {
        frmLogin &online = windows().get<frmLogin>();
        showInFront(online);
        QVERIFY(QTest::qWaitForWindowActive(&online));
        auto *password = control<QLineEdit>(&online, u"sifre"_s);
        typeText(password, u"1234"_s);
        QTest::keyClick(password, Qt::Key_Return);
        QTRY_VERIFY(windows().get<satisekrani>().isVisible());
        windows().closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    relay->setServerReachable(false);

    frmLogin &login = windows().get<frmLogin>();
    showInFront(login);
    QVERIFY(QTest::qWaitForWindowActive(&login));
    QVERIFY2(env->platform.lastMessage().endsWith(
                 u"Bu kasa kendi kopyasıyla açılıyor: satışlar kasada tutulur, sunucu dönünce "
                 "gönderilir."_s),
             qPrintable(env->platform.lastMessage()));
    auto *password = control<QLineEdit>(&login, u"sifre"_s);
    typeText(password, u"1234"_s);
    QTest::keyClick(password, Qt::Key_Return);
    QTRY_VERIFY(windows().get<satisekrani>().isVisible());

    sales = std::make_unique<SalesFixture>(*env);
    auto *strip = qobject_cast<QLabel *>(sales->widget("cevrimdisi"));
    QVERIFY(strip->isVisible());
    QVERIFY(sales->scan("2"));
    QCOMPARE(sales->caption("toplam"), u"12,30"_s);
    QVERIFY(sales->tap("kaydet"));
    QVERIFY2(strip->text().endsWith(u"\n1 SATIŞ BU KASADA BEKLİYOR"_s), qPrintable(strip->text()));

    relay->setServerReachable(true);
    QTRY_VERIFY_WITH_TIMEOUT(!strip->isVisible(), 15'000);
    Database check(u"check"_s, server->place());
    QCOMPARE(DataRows::stockOf(check, u"2"_s), 3.0);
    QVERIFY(baglanti().isOpen());
}

void ServerSaleTest::restartWithoutACopy()
{
    sales.reset();
    windows().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QString copy = ProgramFolder::tillCopyFile();
    for (const QString &suffix : {u""_s, u"-wal"_s, u"-shm"_s})
        QFile::remove(copy + suffix);
    QVERIFY(QDir().mkpath(copy));
    sales = std::make_unique<SalesFixture>(*env);
    QTRY_VERIFY(!env->platform.messages.isEmpty());
    QVERIFY2(env->platform.lastMessage().startsWith(u"BU KASANIN YEREL KOPYASI AÇILAMADI"_s),
             qPrintable(env->platform.lastMessage()));
    env->platform.messages.clear();
}

void ServerSaleTest::loseTheAnswerTo(const QString &payment)
{
    relay->loseNextCommitAnswerAndGoAway();
    QVERIFY(sales->tap(payment));
    QCOMPARE(relay->lostAnswers(), 1);
    Database check(u"check"_s, server->place());
    QCOMPARE(DataRows::rows(check, u"stored_sales"_s), 1);  // the commit went through
    QCOMPARE(env->platform.messages.size(), 1);
}

void ServerSaleTest::saleWhoseAnswerWasLostIsStoredOnceWhenTriedAgain_data()
{
    QTest::addColumn<QString>("payment");
    QTest::addColumn<int>("paymentRows");
    QTest::newRow("KAYDET") << u"kaydet"_s << 0;
    QTest::newRow("KREDİ KARTI") << u"kredikarti"_s << 1;
}

// The server stores the sale and goes before its answer; the till has no copy to keep the sale
// in, so the sale stays on screen. Tried again once the server is back, it is the same sale: its
// lines, its identity and its stock change are on the server once.
void ServerSaleTest::saleWhoseAnswerWasLostIsStoredOnceWhenTriedAgain()
{
    QFETCH(QString, payment);
    restartWithoutACopy();
    QVERIFY(sales->scan("1"));
    QVERIFY(sales->scan("2"));
    QVERIFY(sales->scan("2"));
    loseTheAnswerTo(payment);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(env->platform.lastMessage().startsWith(u"SATIŞ KAYDEDİLDİ Mİ BİLİNMİYOR!"_s),
             qPrintable(env->platform.lastMessage()));
    QCOMPARE(sales->caption("toplam"), u"26,10"_s);

    relay->setServerReachable(true);
    QVERIFY(sales->tap(payment));
    QCOMPARE(sales->caption("toplam"), u"0,00"_s);
    Database check(u"check"_s, server->place());
    QCOMPARE(DataRows::rows(check, u"satislar"_s), 2);
    QCOMPARE(DataRows::rows(check, u"stored_sales"_s), 1);
    QTEST(DataRows::rows(check, u"sale_payments"_s), "paymentRows");
    QCOMPARE(DataRows::stockOf(check, u"1"_s), 9.0);
    QCOMPARE(DataRows::stockOf(check, u"2"_s), 2.0);
}

void ServerSaleTest::saleWhoseAnswerWasLostStaysAsItWasUntilStored_data()
{
    QTest::addColumn<QString>("payment");
    QTest::addColumn<CartChange>("change");
    QTest::newRow("KAYDET, another product") << u"kaydet"_s << CartChange::AnotherProduct;
    QTest::newRow("KREDİ KARTI, the product again")
        << u"kredikarti"_s << CartChange::SameProductAgain;
    QTest::newRow("KAYDET, the line opened") << u"kaydet"_s << CartChange::LineOpened;
    QTest::newRow("KREDİ KARTI, SATIŞ İPTAL") << u"kredikarti"_s << CartChange::SaleCancelled;
    QTest::newRow("KAYDET, then by card") << u"kaydet"_s << CartChange::OtherPayment;
    QTest::newRow("KREDİ KARTI, then KAYDET") << u"kredikarti"_s << CartChange::OtherPayment;
}

// While the till does not know whether the server stored the sale, the sale cannot change: a
// KAYDET of a changed sale would find the identity stored and count the old sale as the new
// one. The screen says it is still finding out; once the sale is tried again as it was, the
// server holds that sale, once.
void ServerSaleTest::saleWhoseAnswerWasLostStaysAsItWasUntilStored()
{
    QFETCH(QString, payment);
    QFETCH(CartChange, change);
    restartWithoutACopy();
    QVERIFY(sales->scan("1"));
    loseTheAnswerTo(payment);
    if (QTest::currentTestFailed())
        return;
    relay->setServerReachable(true);

    switch (change) {
    case CartChange::AnotherProduct: QVERIFY(sales->scan("2")); break;
    case CartChange::SameProductAgain: QVERIFY(sales->scan("1")); break;
    case CartChange::LineOpened: QVERIFY(sales->tapCell(1, Cart::Quantity)); break;
    case CartChange::SaleCancelled: QVERIFY(sales->tap(u"satisiptal")); break;
    case CartChange::OtherPayment:
        QVERIFY(sales->tap(payment == u"kaydet"_s ? u"kredikarti"_s : u"kaydet"_s));
        break;
    }
    QVERIFY(!sales->widget("urunislemleri")->isVisible());
    QCOMPARE(sales->rows(), 3);
    QCOMPARE(sales->caption("toplam"), u"1,50"_s);
    QVERIFY(sales->barcodeHasFocus());
    const QStringList told = env->platform.messageTexts();
    QCOMPARE(told.size(), 2);
    QVERIFY2(told[0].startsWith(u"SATIŞ KAYDEDİLDİ Mİ BİLİNMİYOR!"_s), qPrintable(told[0]));
    QVERIFY2(told[1].startsWith(u"Satışın kaydedilip kaydedilmediği henüz öğreniliyor"_s),
             qPrintable(told[1]));

    QVERIFY(sales->tap(payment));
    QCOMPARE(sales->caption("toplam"), u"0,00"_s);
    Database check(u"check"_s, server->place());
    QCOMPARE(DataRows::scalar(check, u"SELECT string_agg(barkod || ' ' || adet, ',')"
                                     " FROM satislar"_s)
                 .toString(),
             u"1 1"_s);
    QCOMPARE(DataRows::rows(check, u"stored_sales"_s), 1);
    QCOMPARE(DataRows::stockOf(check, u"1"_s), 9.0);
}

// A payment received whose answer is lost (the server stored it and went away) is told as not
// stored; the cashier closes the panel. Once the server is back the customer pays again in a new
// opening of the panel: that is a payment of its own and is stored, not taken for the first.
void ServerSaleTest::paymentAfterOneWhoseAnswerWasLostIsAPaymentOfItsOwn()
{
    const qint64 ayse = DataRows::addCustomer(sales->data, u"AYŞE YILMAZ"_s, std::nullopt);
    QVERIFY(DataRows::exec(sales->data.sql(),
                           u"UPDATE customers SET balance_kurus = 10000 WHERE no = %1"_s.arg(ayse)));
    const auto chooser = [] { return windows().existing<musterisec>(); };
    const auto payThirty = [&] {
        QVERIFY(tap(control(chooser(), u"tahsilat"_s)));
        typeText(control<QLineEdit>(chooser(), u"tahsilattutari"_s), u"30"_s);
        QVERIFY(tap(control(chooser(), u"nakital"_s)));
    };
    QVERIFY(sales->tap(u"veresiye"));
    QVERIFY(chooser() && QTest::qWaitForWindowExposed(chooser()));
    auto *grid = control<DataGrid>(chooser(), u"TDBGrid1"_s);
    QCOMPARE(grid->shownText(0, 1), u"AYŞE YILMAZ"_s);
    QVERIFY(tapAt(grid->viewport(), grid->visualRect(grid->model()->index(0, 1)).center()));
    relay->loseNextCommitAnswerAndGoAway();
    payThirty();
    QVERIFY(env->platform.lastMessage().startsWith(u"TAHSİLAT KAYDEDİLEMEDİ!"_s));
    QVERIFY(tap(control(chooser(), u"tahsilatvazgec"_s)));  // the panel closed, the choice stays
    relay->setServerReachable(true);

    payThirty();
    Database check(u"check"_s, server->place());
    const auto figures = DataRows::scalar(check,
                                          u"SELECT balance_kurus || ' ' || (SELECT count(*) FROM"
                                          " account_payments) FROM customers WHERE no = %1"_s
                                              .arg(ayse));
    QCOMPARE(figures.toString(), u"4000 2"_s);
    env->platform.messages.clear();
}

QTEST_MAIN(ServerSaleTest)
#include "tst_serversale.moc"
