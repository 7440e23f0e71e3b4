// The program as a shop meets it on its first day: start-up in an empty folder, the first
// manager, a sale, back to the login, and a cashier with a cashier's rights.
#include "app/programstart.h"
#include "data/database.h"
#include "data/programfolder.h"
#include "finger.h"
#include "grids/cartgrid.h"
#include "login/frmLogin.h"
#include "login/frmSplash.h"
#include "menus/menu.h"
#include "sales/satisekrani.h"
#include "session/sessionstate.h"
#include "session/windowregistry.h"
#include "testenvironment.h"
#include "widgets/gradientbutton.h"

#include <QComboBox>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

void type(QWidget *widget, const QString &text)
{
    widget->setFocus();
    typeText(widget, text);
}

// Logs in as the user at `position` with `password`; returns the sales screen.
satisekrani *logIn(int position, const QString &password)
{
    if (!shown<frmLogin>())
        return nullptr;
    frmLogin *login = windows().existing<frmLogin>();
    auto *users = control<QComboBox>(login, "kullanici");
    users->setCurrentIndex(position);
    Q_EMIT users->activated(position);
    type(control(login, "sifre"), password);
    QTest::keyClick(control(login, "sifre"), Qt::Key_Return);
    return shown<satisekrani>() ? windows().existing<satisekrani>() : nullptr;
}

int rowCount(const char *table)
{
    Database db(QStringLiteral("check"), ProgramFolder::databaseFile());
    QSqlQuery query(db.sql());
    query.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
    return query.next() ? query.value(0).toInt() : -1;
}

}  // namespace

class EndToEndTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstDayInTheShop();
};

void EndToEndTest::firstDayInTheShop()
{
    TestEnvironment env;
    env.platform.setScreenWidth(1280);
    QVERIFY(!QFile::exists(ProgramFolder::databaseFile()));

    startProgram();
    QVERIFY(shown<frmSplash>());
    QTRY_VERIFY_WITH_TIMEOUT(shown<frmLogin>(), 10000);
    QTRY_VERIFY(!windows().existing<frmSplash>());
    QVERIFY(QFile::exists(ProgramFolder::databaseFile()));
    QCOMPARE(env.platform.messageTexts(), QStringList{u"Kullanıcı ekleyin"_s});

    // The first user, a manager, is created on the login screen.
    frmLogin *login = windows().existing<frmLogin>();
    type(control(login, "ilkad"), QString::fromUtf8("Ayşe Çınar"));
    type(control(login, "ilksifre"), QString::fromUtf8("gizli şifre"));
    type(control(login, "ilksifretekrar"), QString::fromUtf8("gizli şifre"));
    QVERIFY(tap(control(login, "ilkkaydet")));
    QCOMPARE(control<QComboBox>(login, "kullanici")->currentText(), QString::fromUtf8("Ayşe Çınar"));

    satisekrani *sales = logIn(0, QString::fromUtf8("gizli şifre"));
    QVERIFY(sales);
    QVERIFY(!shown<frmLogin>());
    QVERIFY(control(sales, "vkCommand3")->isEnabled());

    // A product that is not in the catalogue yet is named, priced and sold at once.
    QLineEdit *barkod = control<QLineEdit>(sales, "barkod");
    QTest::keyClicks(barkod, u"8690000000011"_s);
    QTest::keyClick(barkod, Qt::Key_Return);
    type(control(sales, "urunadi"), QString::fromUtf8("ekmek"));
    type(control(sales, u"urunsatisi"_s), u"7,5"_s);
    QVERIFY(tap(control(sales, "urunbuunamadikaydet")));
    QTest::keyClicks(barkod, u"8690000000011"_s);
    QTest::keyClick(barkod, Qt::Key_Return);
    // The first line's quantity cell.
    QCOMPARE(control<CartGrid>(sales, "satisekrani1")->model()->index(0, 3).data().toString(),
             QStringLiteral("2"));
    QTest::keyClick(barkod, Qt::Key_F1);
    QCOMPARE(rowCount("satislar"), 1);
    {
        Database db(QStringLiteral("check"), ProgramFolder::databaseFile());
        const auto stored = db.saleLinesForZReport(QDateTime(QDate(2000, 1, 1), QTime()),
                                                   QDateTime(QDate(2100, 1, 1), QTime()));
        QVERIFY(stored.ok);
        QCOMPARE(stored.value.size(), size_t(1));
        QCOMPARE(stored.value[0].urun, QStringLiteral("EKMEK"));
        QCOMPARE(stored.value[0].adet, 2.0);
        QCOMPARE(stored.value[0].toplam, 15.0);
        // A cashier, as the users screen would add one.
        QVERIFY(db.insertUser(QStringLiteral("Kasa 1"), QStringLiteral("1234"), roleCashier,
                              ActingManager{}));
    }

    // Back to the login screen through the main menu.
    QTest::keyClick(barkod, Qt::Key_F7);
    QVERIFY(shown<menu>());
    menu *mainMenu = windows().existing<menu>();
    env.platform.answers.enqueue(Platform::Button::Yes);
    QVERIFY(tap(control(mainMenu, "vkCommand3")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(shown<frmLogin>());
    QVERIFY(!shown<menu>());

    // The cashier sells but cannot open the products, change prices or manage users.
    sales = logIn(1, QStringLiteral("1234"));
    QVERIFY(sales);
    QCOMPARE(session().yoneticimi, std::optional<int>(0));
    QVERIFY(session().girissifresi.matches(QString::fromUtf8("gizli şifre")));
    QVERIFY(!control(sales, "vkCommand3")->isEnabled());
    QVERIFY(!control(sales, "fiyatdegis")->isEnabled());
    barkod = control<QLineEdit>(sales, "barkod");
    QTest::keyClick(barkod, Qt::Key_F7);
    QVERIFY(!control(windows().existing<menu>(), "vkCommand1")->isEnabled());
    QCOMPARE(env.platform.looseEnds(), QStringList());
}

QTEST_MAIN(EndToEndTest)
#include "tst_endtoend.moc"
