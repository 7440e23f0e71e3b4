/*
 * Drives the main menu and the reports menu by tapping their buttons, then checks captions,
 * enabled state, questions asked and which windows are open. Before each test init() builds a new
 * environment, opens the connection and adds a manager and a cashier; cleanup() hands the
 * environment to endTest(). Windows come from the registry behind windows(), the role from
 * session(), and messages, opened addresses and started programs are read back from env->platform.
 * An answer has to be queued there before the tap that asks the question. After a tap that may
 * close a window the tests deliver the deferred deletes by hand, so that a QPointer or the
 * registry shows whether the window is gone.
 */
#include "data/database.h"
#include "data/settingsfile.h"
#include "finger.h"
#include "login/frmLogin.h"
#include "menus/menu.h"
#include "menus/raporlarmenu.h"
#include "reports/satisraporlar.h"
#include "reports/stokraporu.h"
#include "reports/zparogu.h"
#include "sales/satisekrani.h"
#include "session/sessionstate.h"
#include "session/windowregistry.h"
#include "testenvironment.h"
#include "widgets/gradientbutton.h"
#include "widgets/titledpanel.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Compared character by character, so the two blanks before the question mark count.
const QString backToLogin = QStringLiteral("GİRİŞ EKRANINA DÖNMEK İSTEDİĞİNİZE EMİNMİSİNİZ  ?");

GradientButton *button(QWidget &window, const char *name)
{
    return control<GradientButton>(&window, QString::fromUtf8(name));
}

// The order is that of QApplication::topLevelWidgets(), which promises none, so comparing the
// result with a list is dependable only when at most one window is expected.
QList<QWidget *> visibleWindows()
{
    QList<QWidget *> result;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            result.append(w);
    return result;
}
}  // namespace

class MenusTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup()
    {
        // Any text returned here fails the test, even when the test function itself passed; the
        // joined texts become the failure message.
        const QStringList looseEnds = endTest(env);
        QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
    }

    void mainMenuLayout();
    void usersButtonFollowsRole_data();
    void usersButtonFollowsRole();
    void backToLoginAnsweredNo();
    void backToLoginAnsweredYes();
    void sessionsAcrossReturnsToLogin();
    void closeProgram();
    void webSite_data();
    void webSite();
    void calculator();
    void kapatReturnsToSalesScreen();
    void reportsMenu();
    void reportsOpenInFrontOfTheMenu_data();
    void reportsOpenInFrontOfTheMenu();
    void salesReportTakesThePlaceOfTheMenu();

private:
    menu &openMenu();
    // The sales screen in front, a manager logged in.
    satisekrani &salesScreenOfAManager();
    // These helpers return bool instead of using QVERIFY, because a failing QVERIFY would leave
    // only the helper and the test would run on. The caller wraps the call in QVERIFY.
    [[nodiscard]] bool logIn(int position, const QString &password);
    [[nodiscard]] bool returnToLogin();

    std::unique_ptr<TestEnvironment> env;
};

void MenusTest::init()
{
    env = std::make_unique<TestEnvironment>();
    baglantiac();
    // The tests log in by position in the login list, 0 for this manager and 1 for the cashier
    // below, so the order of the two inserts should stay as it is.
    QVERIFY(baglanti().insertUser(QStringLiteral("Müdür"), QStringLiteral("yönetici"), roleManager,
                                  ActingManager{}));
    QVERIFY(baglanti().insertUser(QStringLiteral("Kasa"), QStringLiteral("kasa"), roleCashier,
                                  ActingManager{}));
}

// The reference dangles once the menu is closed and its deferred delete has run, which is why the
// tests that close the menu hold a QPointer to it.
menu &MenusTest::openMenu()
{
    menu &window = windows().get<menu>();
    showInFront(window);
    return window;
}

// Logs in on the login window on screen; true when the sales screen came up.
bool MenusTest::logIn(int position, const QString &password)
{
    // Checked first because existing() gives null when there is no login window, and the lookups
    // below need one.
    if (!shown<frmLogin>())
        return false;
    frmLogin *login = windows().existing<frmLogin>();
    control<QComboBox>(login, QStringLiteral("kullanici"))->setCurrentIndex(position);
    auto *sifre = control<QLineEdit>(login, QStringLiteral("sifre"));
    typeText(sifre, password);
    QTest::keyClick(sifre, Qt::Key_Return);
    // deleteLater() waits for an event loop and processEvents() does not deliver such deletes, so
    // they are sent explicitly. Otherwise windows that are already closed would still exist during
    // the checks that follow.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return shown<satisekrani>();
}

// "GİRİŞ EKRANINA DÖN" on the main menu, answered Yes; true when the login window came up.
bool MenusTest::returnToLogin()
{
    // The question is asked while the tap is being handled, so the answer must already be in the
    // queue.
    env->platform.answers.enqueue(Platform::Button::Yes);
    if (!tap(button(openMenu(), "vkCommand3")))
        return false;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return shown<frmLogin>();
}

void MenusTest::mainMenuLayout()
{
    session().yoneticimi = 1;
    menu &window = openMenu();
    QCOMPARE(window.windowTitle(), QStringLiteral("WEB SİTEMİZ"));
    QVERIFY(window.isMaximized());
    QCOMPARE(control<TitledPanel>(&window, QStringLiteral("vkFrame1"))->caption(),
             QStringLiteral(" Menü"));
    // The list index is one less than the number in the button's name: captions[2], GİRİŞ EKRANINA
    // DÖN, is expected on vkCommand3.
    const QStringList captions{QStringLiteral("KULLANICILAR"),       QStringLiteral("TEMALAR"),
                               QStringLiteral("GİRİŞ EKRANINA DÖN"), QStringLiteral("WEB SİTEMİZ"),
                               QStringLiteral("PROGRAMI KAPAT"),     QStringLiteral("Hesap Makinesi")};
    for (int i = 0; i < captions.size(); ++i)
        QCOMPARE(button(window, qPrintable(QStringLiteral("vkCommand%1").arg(i + 1)))->caption(),
                 captions[i]);
    QCOMPARE(button(window, "kapat")->caption(), QStringLiteral("KAPAT"));
    QCOMPARE(button(window, "vkCommand5")->toolTip(), QStringLiteral("Programı kapatır"));
}

void MenusTest::usersButtonFollowsRole_data()
{
    QTest::addColumn<int>("yoneticimi");  // -1: unset
    QTest::addColumn<bool>("enabled");
    QTest::newRow("manager") << 1 << true;
    QTest::newRow("cashier") << 0 << false;
    QTest::newRow("nobody logged in yet") << -1 << false;
}

void MenusTest::usersButtonFollowsRole()
{
    QFETCH(int, yoneticimi);
    // For -1 the optional is not assigned at all, which is a different state from 0; both have to
    // leave the button disabled.
    if (yoneticimi >= 0)
        session().yoneticimi = yoneticimi;
    QTEST(button(openMenu(), "vkCommand1")->isEnabled(), "enabled");
}

void MenusTest::backToLoginAnsweredNo()
{
    showInFront(windows().get<frmLogin>());
    QVERIFY(logIn(0, QStringLiteral("yönetici")));
    menu &window = openMenu();
    env->platform.answers.enqueue(Platform::Button::No);
    QVERIFY(tap(button(window, "vkCommand3")));
    // Exactly one question for one tap; its text, title, icon and default button are checked
    // below.
    QCOMPARE(env->platform.messages.size(), 1);
    const FakePlatform::Message &asked = env->platform.messages.first();
    QCOMPARE(asked.text, backToLogin);
    QCOMPARE(asked.title, QStringLiteral("Tavo_Vuzod"));
    QCOMPARE(asked.icon, Platform::Icon::Question);
    QCOMPARE(asked.defaultButton, Platform::Button::Yes);
    // Delivered before the checks, so that a menu or sales screen wrongly scheduled for deletion
    // would be missing by then.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window.isVisible());
    QVERIFY(shown<satisekrani>());
    // The login window went away with the login above, and answering No must not create another.
    QVERIFY(!windows().existing<frmLogin>());
}

void MenusTest::backToLoginAnsweredYes()
{
    showInFront(windows().get<frmLogin>());
    QVERIFY(logIn(0, QStringLiteral("yönetici")));
    // QPointers turn null when their object is destroyed. They tell a sales screen made for the
    // new session from the old one merely hidden and used again.
    QPointer<satisekrani> oldSales = windows().existing<satisekrani>();
    // Opened as a further window, so that the check for a single visible window below also covers
    // windows other than the menu and the sales screen.
    showInFront(windows().get<raporlarmenu>());
    QPointer<menu> window = &openMenu();
    // A user added meanwhile shows that the new login reads the users afresh.
    QVERIFY(baglanti().insertUser(QStringLiteral("Yeni"), QStringLiteral("y"), roleCashier,
                                  ActingManager{}));
    QVERIFY(tap(button(*window, "vkCommand3")));  // unanswered: the default, Yes
    // With no answer queued, the question is recorded here and the default button is taken. The
    // entry is counted and then removed, so it is no longer there when cleanup() runs.
    QCOMPARE(env->platform.unexpectedQuestions.size(), 1);
    env->platform.unexpectedQuestions.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
    QVERIFY(!oldSales);
    frmLogin *login = windows().existing<frmLogin>();
    QVERIFY(login);
    QCOMPARE(visibleWindows(), QList<QWidget *>{login});
    // Two users from init() and the one added above.
    QCOMPARE(control<QComboBox>(login, QStringLiteral("kullanici"))->count(), 3);
    // The new session has a new, hidden sales screen.
    QVERIFY(windows().existing<satisekrani>());
    QVERIFY(!shown<satisekrani>());
    QCOMPARE(session().yoneticimi, std::optional<int>(1));  // session values stay
}

// Three logins in one process, manager, cashier, manager: the commands must be switched off for
// the cashier and come back for the manager, whatever state the session before left in the
// windows.
void MenusTest::sessionsAcrossReturnsToLogin()
{
    // The commands a cashier loses: the main menu's KULLANICILAR, the sales screen's ÜRÜNLER
    // and the line editor's price box.
    const auto managerCommandsEnabled = [this] {
        // Fetched afresh on each call, since every return to the login window replaces the sales
        // screen and a reference kept from an earlier session would dangle.
        satisekrani &sales = windows().get<satisekrani>();
        return QList<bool>{button(openMenu(), "vkCommand1")->isEnabled(),
                           control(&sales, QStringLiteral("vkCommand3"))->isEnabled(),
                           control(&sales, QStringLiteral("fiyatdegis"))->isEnabled()};
    };
    showInFront(windows().get<frmLogin>());
    QVERIFY(logIn(0, QStringLiteral("yönetici")));
    QCOMPARE(managerCommandsEnabled(), QList<bool>({true, true, true}));
    QVERIFY(returnToLogin());
    QVERIFY(logIn(1, QStringLiteral("kasa")));
    QCOMPARE(session().yoneticimi, std::optional<int>(0));
    QVERIFY(session().girissifresi.matches(QStringLiteral("yönetici")));
    QCOMPARE(managerCommandsEnabled(), QList<bool>({false, false, false}));
    QVERIFY(returnToLogin());
    // The third login catches a command that is switched off for a cashier and then stays off.
    QVERIFY(logIn(0, QStringLiteral("yönetici")));
    QCOMPARE(managerCommandsEnabled(), QList<bool>({true, true, true}));
}

void MenusTest::closeProgram()
{
    session().yoneticimi = 1;
    QPointer<menu> window = &openMenu();
    QVERIFY(tap(button(*window, "vkCommand5")));  // unanswered: the default
    QCOMPARE(env->platform.messages.size(), 1);
    QCOMPARE(env->platform.messages.first().title, QStringLiteral("Program kapatma"));
    // Unlike the question about returning to the login window, this one defaults to No, so the
    // unanswered tap must leave the menu on screen.
    QCOMPARE(env->platform.messages.first().defaultButton, Platform::Button::No);
    QCOMPARE(env->platform.unexpectedQuestions.size(), 1);
    env->platform.unexpectedQuestions.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(shown(window));

    env->platform.answers.enqueue(Platform::Button::Yes);
    QVERIFY(tap(button(*window, "vkCommand5")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
    // After Yes no window may be left in the registry, hidden ones included.
    QCOMPARE(windows().count(), 0);
}

void MenusTest::webSite_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("handlerWorks");
    // An empty string means that no address may reach the platform; the messages column then
    // expects one message.
    QTest::addColumn<QString>("opened");
    QTest::addColumn<int>("messages");
    QTest::newRow("from the settings") << "https://magaza.example.com.tr" << true
                                       << "https://magaza.example.com.tr" << 0;
    // An empty setting is not stored at all, so the menu has to fall back on its built-in address.
    QTest::newRow("default") << "" << true << "https://www.tavovuzod.com.tr" << 0;
    QTest::newRow("no URL handler") << "" << false << "" << 1;
    QTest::newRow("address without scheme") << "www.tavovuzod.com.tr" << true
                                            << "www.tavovuzod.com.tr" << 0;
    // In this row and those below the handler works, so a missing address means that it was
    // refused and not that opening it failed.
    QTest::newRow("local file") << "file:///etc/passwd" << true << "" << 1;
    QTest::newRow("local program") << "/usr/bin/xterm" << true << "" << 1;
    QTest::newRow("windows program") << "C:\\Windows\\System32\\calc.exe" << true << "" << 1;
    QTest::newRow("script") << "javascript:alert(1)" << true << "" << 1;
    QTest::newRow("other scheme") << "ftp://ftp.example.com/" << true << "" << 1;
}

void MenusTest::webSite()
{
    QFETCH(QString, setting);
    QFETCH(bool, handlerWorks);
    QFETCH(QString, opened);
    if (!setting.isEmpty())
        storeSetting(QStringLiteral("websitesi"), setting);
    env->platform.urlHandlerAvailable = handlerWorks;
    menu &window = openMenu();
    QVERIFY(tap(button(window, "vkCommand4")));
    QCOMPARE(env->platform.openedUrls, opened.isEmpty() ? QStringList() : QStringList{opened});
    QTEST(int(env->platform.messages.size()), "messages");
    // The message has to name the address that was tried: the stored one, or the built-in one when
    // nothing is stored.
    const QString address = setting.isEmpty() ? QStringLiteral("https://www.tavovuzod.com.tr") : setting;
    if (!env->platform.messages.isEmpty())
        QCOMPARE(env->platform.lastMessage(), QStringLiteral("Web sitesi açılamadı:\n%1").arg(address));
    QVERIFY(window.isVisible());
}

void MenusTest::calculator()
{
    const QByteArray path = qgetenv("PATH");
    // A failing QVERIFY returns at once, so a scope guard puts PATH back on every way out of the
    // test.
    const auto restorePath = qScopeGuard([&path] { qputenv("PATH", path); });
    // With the test's own folder as the only entry, a calculator installed on the machine cannot
    // be found, and the first tap must end in a message.
    qputenv("PATH", env->folder().toLocal8Bit());
    menu &window = openMenu();
    QVERIFY(tap(button(window, "vkCommand6")));
    QCOMPARE(env->platform.messages.size(), 1);
    QVERIFY(env->platform.lastMessage().contains(QStringLiteral("hesap makinesi")));
    QVERIFY(env->platform.started.isEmpty());

#ifndef Q_OS_WIN
    QFile fake(env->filePath(QStringLiteral("xcalc")));
    QVERIFY(fake.open(QIODevice::WriteOnly));
    fake.write("#!/bin/sh\n");
    fake.close();
    // A program is found in PATH only if it may be executed, and a newly written file lacks that
    // permission.
    fake.setPermissions(fake.permissions() | QFileDevice::ExeOwner);
    QVERIFY(tap(button(window, "vkCommand6")));
    QCOMPARE(env->platform.started.size(), 1);
    QCOMPARE(env->platform.started.first().program, fake.fileName());
    // Still the one message from the first tap; the successful start must not add another.
    QCOMPARE(env->platform.messages.size(), 1);
#endif
    QVERIFY(window.isVisible());
}

void MenusTest::kapatReturnsToSalesScreen()
{
    session().yoneticimi = 1;
    // Not put in front here, so that its being visible at the end is the work of KAPAT.
    satisekrani &sales = windows().get<satisekrani>();
    QPointer<menu> window = &openMenu();
    QVERIFY(tap(button(*window, "kapat")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
    QVERIFY(sales.isVisible());
}

void MenusTest::reportsMenu()
{
    raporlarmenu &window = windows().get<raporlarmenu>();
    showInFront(window);
    QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(control<TitledPanel>(&window, QStringLiteral("vkFrame1"))->caption(),
             QStringLiteral("RAPORLAR"));
    QCOMPARE(button(window, "fiyatgor")->caption(), QStringLiteral("SATIŞ RAPORU"));
    QCOMPARE(button(window, "vkCommand1")->caption(), QStringLiteral("STOK RAPORU"));
    QCOMPARE(button(window, "vkCommand2")->caption(), QStringLiteral("Z RAPORU"));
    QCOMPARE(button(window, "vkCommand3")->caption(), QStringLiteral("KAPAT"));
    QVERIFY(tap(button(window, "vkCommand3")));
    // No deferred deletes are sent before this check, so the reference can still be used although
    // the window has been closed.
    QVERIFY(!window.isVisible());
}

satisekrani &MenusTest::salesScreenOfAManager()
{
    baglantiac();
    // Sets the role directly; these tests need a manager's session but not the login window.
    session().yoneticimi = 1;
    satisekrani &sales = windows().get<satisekrani>();
    showInFront(sales);
    return sales;
}

void MenusTest::reportsOpenInFrontOfTheMenu_data()
{
    QTest::addColumn<QString>("button");
    // The object name of the report's window, by which the test finds it without knowing its
    // class.
    QTest::addColumn<QString>("report");
    QTest::newRow("STOK RAPORU") << u"vkCommand1"_s << u"stokraporu"_s;
    QTest::newRow("Z RAPORU") << u"vkCommand2"_s << u"zparogu"_s;
}

void MenusTest::reportsOpenInFrontOfTheMenu()
{
    // This local hides the button() helper, so the test calls control<GradientButton>() itself.
    QFETCH(QString, button);
    QFETCH(QString, report);
    satisekrani &sales = salesScreenOfAManager();
    QPointer<raporlarmenu> reports = &windows().get<raporlarmenu>();
    showInFront(*reports);
    // The focus checks below mean something only if the menu was really active before the report
    // opened.
    QVERIFY(QTest::qWaitForWindowActive(reports.data()));
    const auto openReport = [&]() -> QWidget * {
        if (!tap(control<GradientButton>(reports.data(), button)))
            return nullptr;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->objectName() == report && window->isVisible()
                && QTest::qWaitForWindowActive(window))
                return window;
        return nullptr;
    };

    // The report comes to the front; the menu stays open behind it and takes the focus back.
    QPointer<QWidget> opened = openReport();
    QVERIFY(opened);
    QVERIFY(reports->isVisible());
    QVERIFY(opened->close());
    // Window activation arrives through events, so the comparison is repeated until it holds or
    // times out.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(reports.data()));

    // Closing the menu while the report is on screen leaves the report in front of the sales
    // screen; closing the report then returns to the sales screen's barcode box.
    opened = openReport();
    QVERIFY(opened);
    QVERIFY(tap(control<GradientButton>(reports.data(), u"vkCommand3"_s)));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!reports);
    // Waits 300 ms for the wrong outcome and passes only if it does not come: a single look right
    // after closing could miss a sales screen that jumps to the front a little later.
    QVERIFY(!QTest::qWaitFor([&sales] { return QApplication::activeWindow() == &sales; }, 300));
    QCOMPARE(QApplication::activeWindow(), opened.data());
    QVERIFY(opened->close());
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(&sales));
    QCOMPARE(QApplication::focusWidget(), control(&sales, u"barkod"_s));
}

// Unlike the other two reports, the sales report closes the menu when it opens, so closing the
// report leads straight to the sales screen and its barcode box.
void MenusTest::salesReportTakesThePlaceOfTheMenu()
{
    satisekrani &sales = salesScreenOfAManager();
    QPointer<raporlarmenu> reports = &windows().get<raporlarmenu>();
    showInFront(*reports);
    QVERIFY(QTest::qWaitForWindowActive(reports.data()));

    QVERIFY(tap(control<GradientButton>(reports.data(), u"fiyatgor"_s)));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!reports);
    QVERIFY(shown<satisraporlar>());
    QWidget *report = windows().existing<satisraporlar>();
    QTRY_COMPARE(QApplication::activeWindow(), report);
    QVERIFY(tap(control<GradientButton>(report, u"vkCommand4"_s)));
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(&sales));
    QCOMPARE(QApplication::focusWidget(), control(&sales, u"barkod"_s));
}

QTEST_MAIN(MenusTest)
#include "tst_menus.moc"
