/*
 * Drives the users window and the product list through test fixtures and checks when a password
 * prompt stands in front of adding, editing and deleting, and what follows once it is confirmed,
 * refused or closed. Each test starts with a manager logged in and both ask flags at "0", presses
 * a button, inspects the prompt, then confirms it and compares messages, panels and stored rows.
 * The pending action travels as a code, "0" add, "1" edit and "2" delete, in the session and the
 * settings, while the fake platform collects messages and serves queued answers. Answers therefore
 * have to be queued before the confirmation that raises the question.
 */
#include "data/database.h"
#include "data/passwords.h"
#include "finger.h"
#include "gridfinger.h"
#include "grids/datagrid.h"
#include "keyboardkeys.h"
#include "keyboards/onscreenkeyboard.h"
#include "productlistfixture.h"
#include "products/urunler.h"
#include "session/sessionstate.h"
#include "session/windowregistry.h"
#include "testenvironment.h"
#include "users/kullanicilar.h"
#include "users/passwordgate.h"
#include "users/sifresorur.h"
#include "usersfixture.h"
#include "widgets/gradientbutton.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Stored for the manager and used for the login, so both the database and the session hold it. The
// data tables spell out "Gizli" and near misses such as "Gizlii" by hand and have to change
// together with it.
const QString loginPassword = QStringLiteral("Gizli");
const QString refusal = QStringLiteral("Kullanıcı Şifreniz Yanlıştır.");

// Compared to the character, double blanks included. The product list appends the chosen product
// on a second line, as in "\nSU (1)".
const QString deleteQuestion = QStringLiteral("Ürün silinsinmi  ?  ");
constexpr int nameColumn = 2;  // the product list's "ÜRÜN ADI"
}  // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data fills the table for the slot
// of the same name. init() and cleanup() run around each row, so rows do not see one another's
// users, products or settings.
class PasswordGateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void loginPasswordChecks_data();
    void loginPasswordChecks();
    void decision_data();
    void decision();
    void promptAsOpened();
    void showHide();
    void confirming_data();
    void confirming();
    void wrongPassword_data();
    void wrongPassword();
    void userDeletionThroughPrompt_data();
    void userDeletionThroughPrompt();
    void productActionsThroughPrompt_data();
    void productActionsThroughPrompt();
    void productDeleteAfterTheRecordedProductWentAway();
    void pendingActionIsTheOnePressed();
    void closedCallerGetsNothing();
    void ownNewPasswordOpensThePrompts_data();
    void ownNewPasswordOpensThePrompts();
    void managerCheckReadsTheStoredPasswords_data();
    void managerCheckReadsTheStoredPasswords();
    void noManagerHoldingTheLoginPasswordAsksDespiteTheFlag();

private:
    // Opens the users window with the prompt in front of it for the action on `button`.
    [[nodiscard]] bool promptFor(const QString &button, const QString &user = QString());
    // Opens the product list on SU (no 1), ÇAY (2) and UN (3).
    [[nodiscard]] bool openProducts();
    // The `no` of every stored product, in order.
    QString storedProductNumbers();

    // Both fixtures are built on *env, so env is declared first and would be destroyed last if the
    // members were torn down without cleanup().
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<UsersFixture> users;
    std::unique_ptr<ProductListFixture> products;
    // Row id of the manager "Müdür", taken anew by each init(). Tests use it to change that user
    // in the database and as the owner handed to the session password.
    qint64 managerId = 0;
};

void PasswordGateTest::init()
{
    env = std::make_unique<TestEnvironment>();
    users = std::make_unique<UsersFixture>(*env);
    // The manager has to be stored before the login below, which needs the id returned here.
    managerId = users->addUser(QStringLiteral("Müdür"), loginPassword, roleManager);
    QVERIFY(managerId > 0);
    // A second user who is not a manager. Müdür is therefore the last manager, which the deletion
    // test relies on, while Kasa can be edited and deleted freely.
    QVERIFY(users->addUser(QStringLiteral("Kasa"), QStringLiteral("kasa"), roleCashier) > 0);
    users->logInAsManager(managerId, loginPassword);
    // "0" makes the product list ask, and the second key does the same for the users window. Tests
    // that want another choice overwrite these after init().
    storeSetting(QStringLiteral("sifresor1"), QStringLiteral("0"));
    storeSetting(QStringLiteral("sifresor1k"), QStringLiteral("0"));
}

void PasswordGateTest::cleanup()
{
    // The fixtures go before the environment they refer to. endTest() then reports what is left
    // over, and the joined text becomes the failure message.
    products.reset();
    users.reset();
    const QStringList looseEnds = endTest(env);
    QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
}

// An empty user leaves the list without a selection, which is enough for adding. Editing and
// deleting need a name, and a row that cannot be tapped ends the call with false before the button
// is pressed. The result is true only if a prompt is there afterwards.
bool PasswordGateTest::promptFor(const QString &button, const QString &user)
{
    users->open();
    if (!user.isEmpty() && !users->tapUser(user))
        return false;
    return users->tapButton(button) && users->prompt();
}

// The products are stored before the window opens, and the first failing step stops the chain.
// Rows count from 0 and product numbers from 1, so tapRow(1) reaches ÇAY, number 2.
bool PasswordGateTest::openProducts()
{
    products = std::make_unique<ProductListFixture>(*env);
    return products->sales.addProduct(u"1"_s, u"SU"_s, 2)
           && products->sales.addProduct(u"2"_s, QStringLiteral("ÇAY"), 3)
           && products->sales.addProduct(u"3"_s, u"UN"_s, 4) && products->open();
}

// Reads through the products fixture, so openProducts() must have run first. The three products
// give "1,2,3", and after SU is deleted "2,3".
QString PasswordGateTest::storedProductNumbers()
{
    QStringList numbers;
    for (const Product &product : products->products())
        numbers << QString::number(product.no);
    return numbers.join(u',');
}

void PasswordGateTest::loginPasswordChecks_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matches");
    QTest::newRow("same") << "Şifre 1" << "Şifre 1" << true;
    QTest::newRow("letter case") << "Şifre 1" << "şifre 1" << false;
    QTest::newRow("dotted capital") << "Şifre 1" << "ŞİFRE 1" << false;
    QTest::newRow("trailing blank") << "Şifre 1" << "Şifre 1 " << false;
    QTest::newRow("empty against a password") << "Şifre 1" << "" << false;
    QTest::newRow("empty login") << "" << "" << true;
}

void PasswordGateTest::loginPasswordChecks()
{
    QFETCH(QString, login);
    QFETCH(QString, typed);
    // Exercised on its own here, without a window. The password is set together with the id of the
    // manager it belongs to.
    ManagerPassword password;
    password.set(login, managerId);
    QCOMPARE(password.isEmpty(), login.isEmpty());
    // The password handed on is the one set, to the byte.
    const auto matchesStored = [&password](const QString &stored) {
        // handTo() passes the opened bytes to the callable and returns its verdict, so the
        // comparison happens inside the call and the view is not kept beyond it.
        return password.handTo(
            [&stored](QByteArrayView opened) { return Passwords::matches(stored, opened); });
    };
    QVERIFY(matchesStored(Passwords::hash(login)));
    QVERIFY(!matchesStored(Passwords::hash(u"başka"_s)));
    QVERIFY(matchesStored(login));  // a plain value from an older file
    // One extra character must be enough to fail. For the empty login this compares against the
    // hash of "x".
    QVERIFY(!matchesStored(Passwords::hash(login + u'x')));
    // A password that was never set answers false without regard to the callable, which would say
    // true. That differs from one set to an empty text: isEmpty() holds there too, yet it still
    // matches the hash of an empty string.
    QVERIFY(!ManagerPassword().handTo([](QByteArrayView) { return true; }));
    QTEST(password.matches(typed), "matches");
}

// Only the value "1" turns the question off. A missing key, "0" or any unexpected text asks, and
// the two flags act independently.
void PasswordGateTest::decision_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("productFlag");  // "-": no key
    QTest::addColumn<QString>("userFlag");
    QTest::addColumn<bool>("productsAsk");
    QTest::addColumn<bool>("usersAsk");
    QTest::newRow("both ask") << "Gizli" << "0" << "0" << true << true;
    QTest::newRow("neither asks") << "Gizli" << "1" << "1" << false << false;
    QTest::newRow("products only") << "Gizli" << "0" << "1" << true << false;
    QTest::newRow("users only") << "Gizli" << "1" << "0" << false << true;
    QTest::newRow("missing keys ask") << "Gizli" << "-" << "-" << true << true;
    QTest::newRow("other values ask") << "Gizli" << "2" << "evet" << true << true;
    // Either flag alone would ask here, "0" for the products and a missing key for the users, so
    // the row shows that the empty password outweighs both.
    QTest::newRow("empty login password never asks") << "" << "0" << "-" << false << false;
}

void PasswordGateTest::decision()
{
    QFETCH(QString, login);
    QFETCH(QString, productFlag);
    QFETCH(QString, userFlag);
    QFETCH(bool, usersAsk);
    // A manager without a password logs in with an empty one.
    if (login.isEmpty())
        QVERIFY(baglanti().updateUser(managerId, QStringLiteral("Müdür"), QString(u""_s), roleManager,
                                      ActingManager{}));
    // Logs in again with the row's password, after the stored one has been emptied where needed,
    // so that session and database agree before the flags are judged.
    users->logInAsManager(managerId, login);
    // Drops the "0" values written by init(). Without this a "-" row would still find a key and
    // would not test a missing one.
    QFile::remove(env->filePath(QStringLiteral("Tavo.dll")));
    if (productFlag != QLatin1String("-"))
        storeSetting(QStringLiteral("sifresor1"), productFlag);
    if (userFlag != QLatin1String("-"))
        storeSetting(QStringLiteral("sifresor1k"), userFlag);
    QFETCH(bool, productsAsk);
    QCOMPARE(PasswordGate::appliesToProducts(), productsAsk);
    QCOMPARE(PasswordGate::appliesToUsers(), usersAsk);

    // The product list's EKLE agrees, and so does its check box.
    QVERIFY(openProducts());
    // The check box mirrors the stored flag and not the decision: with an empty login password and
    // flag "0" it is unchecked although nothing is asked.
    QCOMPARE(control<QCheckBox>(products->list, QStringLiteral("Check1"))->isChecked(),
             productFlag == QLatin1String("1"));
    QVERIFY(products->tap(QStringLiteral("kisiekleme2")));
    // The add is recorded as pending in the rows that ask and in those that do not.
    QCOMPARE(storedSetting(QStringLiteral("ekledznlsil")), QStringLiteral("0"));
    QCOMPARE(users->prompt() != nullptr, productsAsk);
    QCOMPARE(products->editorShown(), !productsAsk);
    if (productsAsk) {
        // The prompt belongs to the list that opened it, and its nereye box says which one: "1"
        // for the product list, "2" for the users window.
        QCOMPARE(users->prompt()->parentWidget(), products->list);
        QCOMPARE(control<QLineEdit>(users->prompt(), QStringLiteral("nereye"))->text(), QStringLiteral("1"));
        // Closed before the users window is tried, since users->prompt() finds the product list's
        // prompt as well and would falsify the next check.
        QVERIFY(tap(users->promptControl(QStringLiteral("sifrekapat"))));
    }

    // The users window's EKLE agrees.
    users->open();
    QVERIFY(users->tapButton(QStringLiteral("kisiekleme3")));
    QCOMPARE(users->prompt() != nullptr, usersAsk);
    QCOMPARE(users->panelShown(), !usersAsk);
    QCOMPARE(storedSetting(QStringLiteral("ekledznlsilk")), QStringLiteral("0"));
}

void PasswordGateTest::promptAsOpened()
{
    QVERIFY(promptFor(QStringLiteral("kisiekleme3")));
    sifresorur *prompt = users->prompt();
    QCOMPARE(prompt->windowTitle(), QStringLiteral("Şifrenizi giriniz"));
    QCOMPARE(prompt->parentWidget(), users->window.data());  // kept above its caller
    // Having a parent must not turn the prompt into an embedded widget; it stays a window of its
    // own.
    QVERIFY(prompt->isWindow());
    QCOMPARE(control<QLineEdit>(prompt, QStringLiteral("nereye"))->text(), QStringLiteral("2"));
    QVERIFY(!users->promptControl(QStringLiteral("nereye"))->isVisible());
    auto *text = control<QLineEdit>(prompt, QStringLiteral("Text1"));
    // Focus arrives through the event loop, so the check is repeated until it holds or times out.
    QTRY_VERIFY(text->hasFocus());
    QCOMPARE(text->echoMode(), QLineEdit::Password);
    QCOMPARE(text->maxLength(), 20);
    QCOMPARE(control<QPushButton>(prompt, QStringLiteral("Command1"))->text(), QStringLiteral("Tamam"));
    QCOMPARE(control<QPushButton>(prompt, QStringLiteral("sifrekapat"))->text(), QStringLiteral("Kapat"));
    QVERIFY(!users->panelShown());

    // "Kapat" drops the action; the next opening starts with an empty box.
    typeText(text, QStringLiteral("yarım"));
    QVERIFY(tap(users->promptControl(QStringLiteral("sifrekapat"))));
    QVERIFY(!users->prompt());
    QVERIFY(!users->panelShown());
    QVERIFY(users->tapButton(QStringLiteral("kisiekleme3")));
    QVERIFY(control<QLineEdit>(users->prompt(), QStringLiteral("Text1"))->text().isEmpty());
}

void PasswordGateTest::showHide()
{
    QVERIFY(promptFor(QStringLiteral("kisiekleme3")));
    auto *button = control<GradientButton>(users->prompt(), QStringLiteral("vkCommand1"));
    auto *text = control<QLineEdit>(users->prompt(), QStringLiteral("Text1"));
    // What one press of the button has to change together: caption, second colour, tool tip and
    // the echo mode of the password box.
    struct State {
        QString caption;
        qint64 backcolor2;
        QString toolTip;
        QLineEdit::EchoMode echo;
    };
    const State masked{QStringLiteral("ŞİFRE GÖSTER"), 65535,
                      QStringLiteral("ŞİFREYİ GÖSTERMEK İÇİN TIKLAYIN"), QLineEdit::Password};
    const State readable{QStringLiteral("ŞİFRE GİZLE"), 8454016,
                       QStringLiteral("ŞİFREYİ GİZLEMEK İÇİN TIKLAYIN"), QLineEdit::Normal};
    // Each pass compares first and taps afterwards. The first sees the masked state and taps, the
    // second sees "ŞİFRE GİZLE" with readable text and taps, and the third must be back at the
    // start. backcolor1 stays the same throughout.
    for (const State &expected : {masked, readable, masked}) {
        QCOMPARE(button->caption(), expected.caption);
        QCOMPARE(button->backcolor1(), qint64(16514043));
        QCOMPARE(button->backcolor2(), expected.backcolor2);
        QCOMPARE(button->toolTip(), expected.toolTip);
        QCOMPARE(text->echoMode(), expected.echo);
        QVERIFY(tap(button));
    }
}

void PasswordGateTest::confirming_data()
{
    // The test branches on "keyboard" and "Enter"; other values fall through to the Tamam button.
    QTest::addColumn<QString>("how");
    QTest::newRow("Tamam") << "Tamam";
    QTest::newRow("Enter in the box") << "Enter";
    QTest::newRow("ENTER of the on-screen keyboard") << "keyboard";
}

void PasswordGateTest::confirming()
{
    QFETCH(QString, how);
    QVERIFY(promptFor(QStringLiteral("duzenle3"), QStringLiteral("Kasa")));
    QCOMPARE(storedSetting(QStringLiteral("ekledznlsilk")), QStringLiteral("1"));
    QVERIFY(!users->panelShown());
    // A QPointer because a successful confirmation deletes the prompt and its box with it; a plain
    // pointer would dangle at the last check.
    QPointer<QLineEdit> text = control<QLineEdit>(users->prompt(), QStringLiteral("Text1"));
    if (how == QLatin1String("keyboard")) {
        QVERIFY(tap(users->promptControl(QStringLiteral("Image2"))));
        klavyeyeni *keyboard = windows().existing<klavyeyeni>();
        QVERIFY(keyboard && keyboard->isVisible());
        // The on-screen keyboard has a nereye box of its own, and "15" is its value when opened
        // from this prompt.
        QCOMPARE(control<QLineEdit>(keyboard, QStringLiteral("nereye"))->text(), QStringLiteral("15"));
        // The keyboard types capitals: the password of this test is "GİZLİ".
        session().girissifresi.set(QStringLiteral("GİZLİ"), managerId);
        for (const QString &letter : {QStringLiteral("G"), QStringLiteral("İ"), QStringLiteral("Z"),
                                      QStringLiteral("L"), QStringLiteral("İ")})
            QVERIFY(tap(keyOf(keyboard, letter)));
        QVERIFY(tap(keyOf(keyboard, QStringLiteral("ENTER"))));
    } else {
        typeText(text, loginPassword);
        if (how == QLatin1String("Enter"))
            QTest::keyClick(text, Qt::Key_Return);
        else
            QVERIFY(tap(users->promptControl(QStringLiteral("Command1"))));
    }
    // The prompt may need a turn of the event loop to go away, so the test waits for it before
    // looking at the panel.
    QTRY_VERIFY(!users->prompt());
    QVERIFY(env->platform.messages.isEmpty());
    // The confirmed edit opens the panel on the user who was selected before the prompt appeared,
    // with the name already filled in.
    QVERIFY(users->panelShown());
    QCOMPARE(users->panelTitle(), QStringLiteral("DÜZENLE"));
    QCOMPARE(users->box(QStringLiteral("personeladi"))->text(), QStringLiteral("Kasa"));
    QVERIFY(!text || text->text().isEmpty());  // emptied, and gone once the prompt is deleted
}

void PasswordGateTest::wrongPassword_data()
{
    // Near misses of "Gizli": one letter too many, another letter case, a blank that must not be
    // trimmed, and an empty box.
    QTest::addColumn<QString>("typed");
    QTest::newRow("wrong") << "Gizlii";
    QTest::newRow("letter case") << "gizli";
    QTest::newRow("trailing blank") << "Gizli ";
    QTest::newRow("nothing") << "";
}

void PasswordGateTest::wrongPassword()
{
    QFETCH(QString, typed);
    QVERIFY(promptFor(QStringLiteral("kisiekleme3")));
    // A refusal gives exactly one message, closes the prompt and leaves the panel shut, so the
    // pending add is dropped.
    QVERIFY(users->confirmPrompt(typed));
    QCOMPARE(env->platform.messageTexts(), QStringList{refusal});
    QVERIFY(!users->prompt());
    QVERIFY(!users->panelShown());
    // Activation comes back to the caller asynchronously, hence the retry. The cast gives both
    // sides the same type, which QCOMPARE needs.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(users->window.data()));
    // No limit: the user starts again from the button.
    QVERIFY(users->tapButton(QStringLiteral("kisiekleme3")));
    QVERIFY(users->confirmPrompt(loginPassword));
    QVERIFY(users->panelShown());
    QCOMPARE(users->panelTitle(), QStringLiteral("EKLE"));
}

void PasswordGateTest::userDeletionThroughPrompt_data()
{
    QTest::addColumn<QString>("target");
    // Held as int so that -1 can stand beside the button values; a negative answer queues nothing.
    QTest::addColumn<int>("answer");  // -1: no question
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("Yes") << "Kasa" << int(Platform::Button::Yes) << "" << true;
    QTest::newRow("No keeps the prompt") << "Kasa" << int(Platform::Button::No) << "" << false;
    QTest::newRow("the last manager keeps the prompt")
        << "Müdür" << -1 << "Son Yönetici Silemezsiniz" << false;
}

void PasswordGateTest::userDeletionThroughPrompt()
{
    QFETCH(QString, target);
    QFETCH(int, answer);
    QFETCH(bool, deleted);
    QVERIFY(promptFor(QStringLiteral("kisisil3"), target));
    // The question appears while the password is being confirmed, so its answer has to be waiting
    // by then.
    if (answer >= 0)
        env->platform.answers.enqueue(Platform::Button(answer));
    QVERIFY(users->confirmPrompt(loginPassword));
    if (answer >= 0) {
        const FakePlatform::Message question = env->platform.messages.first();
        QCOMPARE(question.text, QStringLiteral("KULLANICI SİLİNSİNMİ  ?  "));
        QCOMPARE(question.title, QStringLiteral("Silme onayı"));
        // No is the default button, so a stray Enter does not delete.
        QCOMPARE(question.defaultButton, Platform::Button::No);
    } else {
        QFETCH(QString, message);
        QCOMPARE(env->platform.messageTexts(), QStringList{message});
    }
    QCOMPARE(!users->storedUser(target), deleted);
    // Unlike a wrong password, a declined or impossible deletion leaves the prompt open with the
    // typed password still in it.
    if (!deleted) {
        QVERIFY(users->prompt());
        QCOMPARE(control<QLineEdit>(users->prompt(), QStringLiteral("Text1"))->text(), loginPassword);
        return;
    }
    QVERIFY(!users->prompt());
    // The list follows a moment later; the selection is gone at once.
    QVERIFY(users->shownNames().contains(target));
    // The order of the two checks matters: the name is still listed right after the deletion and
    // disappears only once events have been processed.
    QTRY_VERIFY(!users->shownNames().contains(target));
    QVERIFY(users->tapButton(QStringLiteral("kisisil3")));
    QCOMPARE(env->platform.lastMessage(), QStringLiteral("Silmek istediğiniz kullanıcıyı seçin"));
}

void PasswordGateTest::productActionsThroughPrompt_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("touchedRow");  // -1: none
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer");  // -1: no question
    // An empty text does nothing, "move" presses Up once, "filter" hides all three products, and
    // "filter UN" filters the name column by the word after the blank.
    QTest::addColumn<QString>("behindThePrompt");  // what the user does on the list meanwhile
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("editor");  // its title, empty: hidden
    QTest::addColumn<QString>("editedName");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("stays");
    const int yes = int(Platform::Button::Yes);
    const int no = int(Platform::Button::No);
    QTest::newRow("add") << u"kisiekleme2"_s << -1 << loginPassword << -1 << u""_s << QStringList{}
                         << u"EKLE"_s << u""_s << u"1,2,3"_s << false;
    // Row 1 is product 2, so the editor must come up with ÇAY in its name box.
    QTest::newRow("edit") << u"duzenle2"_s << 1 << loginPassword << -1 << u""_s << QStringList{}
                          << QStringLiteral("DÜZENLE") << QStringLiteral("ÇAY") << u"1,2,3"_s << false;
    // The password is right but the filter "YOK" leaves no row to edit. The list says so and the
    // prompt stays.
    QTest::newRow("edit with every product filtered away")
        << u"duzenle2"_s << 1 << loginPassword << -1 << u"filter"_s
        << QStringList{QStringLiteral("Listede ürün  bulunmamaktadır")} << u""_s << u""_s
        << u"1,2,3"_s << true;
    // Moving the highlight behind the prompt chooses that product; the question names it.
    QTest::newRow("delete, Yes: the highlighted product")
        << u"kisisil2"_s << 1 << loginPassword << yes << u"move"_s
        << QStringList{deleteQuestion + u"\nSU (1)"_s, QStringLiteral("Ürün silindi")} << u""_s
        << u""_s << u"2,3"_s << false;
    // Only UN remains listed, yet it is not deleted in place of ÇAY: the user is told to choose a
    // product, and no question is asked.
    QTest::newRow("delete with the touched product filtered away behind the prompt")
        << u"kisisil2"_s << 1 << loginPassword << -1 << u"filter UN"_s
        << QStringList{QStringLiteral("Silmek istediğiniz ürünü seçin")} << u""_s << u""_s
        << u"1,2,3"_s << true;
    // Here No closes the prompt, whereas in the users window the same answer keeps it open. Up has
    // moved from row 1 to row 0, so the question names SU.
    QTest::newRow("delete, No closes the prompt")
        << u"kisisil2"_s << 1 << loginPassword << no << u"move"_s
        << QStringList{deleteQuestion + u"\nSU (1)"_s} << u""_s << u""_s << u"1,2,3"_s << false;
    // The password is checked before the deletion is, so the refusal is the sole message and no
    // question follows.
    QTest::newRow("wrong password does nothing")
        << u"kisisil2"_s << 1 << u"gizli"_s << -1 << u""_s << QStringList{refusal} << u""_s
        << u""_s << u"1,2,3"_s << false;
    QTest::newRow("wrong password, add") << u"kisiekleme2"_s << -1 << u"Gizli "_s << -1 << u""_s
                                         << QStringList{refusal} << u""_s << u""_s << u"1,2,3"_s
                                         << false;
}

void PasswordGateTest::productActionsThroughPrompt()
{
    QFETCH(QString, button);
    QFETCH(int, touchedRow);
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(QString, behindThePrompt);
    QFETCH(QString, editor);
    QFETCH(QString, editedName);
    QVERIFY(openProducts());
    if (touchedRow >= 0)
        QVERIFY(products->tapRow(touchedRow));
    QVERIFY(products->tap(button));
    // The code expected for the pressed button: "0" for add, "1" for edit, "2" for delete.
    const QString pending = button == QLatin1String("kisiekleme2") ? u"0"_s
                            : button == QLatin1String("duzenle2")  ? u"1"_s
                                                                   : u"2"_s;
    // The action is on record as soon as the button is pressed, while the prompt is still waiting
    // and neither a message nor the editor has appeared.
    QCOMPARE(storedSetting(QStringLiteral("ekledznlsil")), pending);
    QVERIFY(users->prompt());
    QCOMPARE(control<QLineEdit>(users->prompt(), QStringLiteral("nereye"))->text(), QStringLiteral("1"));
    QVERIFY(env->platform.messages.isEmpty());
    QVERIFY(!products->editorShown());
    if (behindThePrompt == QLatin1String("move"))
        QTest::keyClick(products->grid(), Qt::Key_Up);
    else if (behindThePrompt.startsWith(QLatin1String("filter")))
        QVERIFY(typeFilter(products->grid(), nameColumn,
                           behindThePrompt == QLatin1String("filter")
                               ? QStringLiteral("YOK")
                               : behindThePrompt.section(u' ', 1)));
    if (answer >= 0)
        env->platform.answers.enqueue(Platform::Button(answer));
    QVERIFY(users->confirmPrompt(typed));
    QTEST(env->platform.messageTexts(), "messages");
    if (answer >= 0)
        QCOMPARE(env->platform.messages.first().defaultButton, Platform::Button::No);
    QTEST(storedProductNumbers(), "stored");
    QCOMPARE(products->editorShown(), !editor.isEmpty());
    if (!editor.isEmpty())
        QCOMPARE(products->editorMode(), editor);
    QCOMPARE(products->box(QStringLiteral("urun2"))->text(), editedName);
    // Only the row answered with Yes removes a product; the others must still store "1,2,3".
    const bool deleted = answer == int(Platform::Button::Yes);
    // Row 1 was touched, which is number 2, and moving up makes it number 1. The filter rows still
    // expect "2", although product 2 is no longer listed.
    const QString highlighted = behindThePrompt == QLatin1String("move") ? u"1"_s : u"2"_s;
    // The sutun2 box follows the highlight. It is empty when no row was touched, as with add, and
    // is emptied by a deletion.
    QCOMPARE(products->box(QStringLiteral("sutun2"))->text(),
             deleted || touchedRow < 0 ? QString() : highlighted);
    QFETCH(bool, stays);
    QCOMPARE(users->prompt() != nullptr, stays);
    if (stays)
        QCOMPARE(control<QLineEdit>(users->prompt(), QStringLiteral("Text1"))->text(), typed);
}

void PasswordGateTest::productDeleteAfterTheRecordedProductWentAway()
{
    // The prompt waits for a delete of SU while the manager turns the question off on the editor
    // and deletes SU without it.
    QVERIFY(openProducts());
    // An add is confirmed first because it brings up the editor, which the check box tapped
    // further down sits on.
    QVERIFY(products->tap(QStringLiteral("kisiekleme2")));
    QVERIFY(users->confirmPrompt(loginPassword));
    QVERIFY(products->editorShown());
    // Row 0 is SU, number 1. The prompt opened by the next tap waits for that product.
    QVERIFY(products->tapRow(0));
    QVERIFY(products->tap(QStringLiteral("kisisil2")));
    QPointer<sifresorur> prompt = users->prompt();
    QVERIFY(prompt);
    // Ticking the box stores "1" at once, so the next delete goes straight to its Yes or No
    // question while the old prompt remains open.
    QVERIFY(products->tap(QStringLiteral("Check1")));
    QCOMPARE(storedSetting(QStringLiteral("sifresor1")), QStringLiteral("1"));
    env->platform.answers.enqueue(Platform::Button::Yes);
    QVERIFY(products->tap(QStringLiteral("kisisil2")));
    QCOMPARE(storedProductNumbers(), QStringLiteral("2,3"));
    QCOMPARE(products->box(QStringLiteral("sutun2"))->text(), QString());
    // Cleared so that the comparison below sees only what the waiting prompt causes.
    env->platform.messages.clear();

    QCOMPARE(users->prompt(), prompt.data());
    // The password is right but SU is gone and nothing is chosen. The prompt must not fall back on
    // another row: it asks for a choice, stays open, and "2,3" remains stored.
    QVERIFY(users->confirmPrompt(loginPassword));
    QCOMPARE(env->platform.messageTexts(), QStringList{QStringLiteral("Silmek istediğiniz ürünü seçin")});
    QCOMPARE(users->prompt(), prompt.data());
    QCOMPARE(storedProductNumbers(), QStringLiteral("2,3"));
}

void PasswordGateTest::pendingActionIsTheOnePressed()
{
    // A settings file that cannot be written: the action pressed still decides.
    QFile::remove(env->filePath(QStringLiteral("Tavo.dll")));
    // A folder under the settings file's name makes writing impossible. The file has to be removed
    // first, since mkdir() fails on a name already taken.
    QVERIFY(QDir(env->folder()).mkdir(QStringLiteral("Tavo.dll")));
    session().ekledznlsilk = QStringLiteral("0");  // an earlier add
    // If the old "0" still counted, the confirmed panel would be titled "EKLE" and not "DÜZENLE".
    QVERIFY(promptFor(QStringLiteral("duzenle3"), QStringLiteral("Kasa")));
    QVERIFY(users->confirmPrompt(loginPassword));
    QVERIFY(users->panelShown());
    QCOMPARE(users->panelTitle(), QStringLiteral("DÜZENLE"));
    QCOMPARE(users->box(QStringLiteral("personeladi"))->text(), QStringLiteral("Kasa"));

    // Called directly: the session takes the code "2" even though the settings cannot be written.
    PasswordGate::recordProductAction(PendingAction::Delete);
    QCOMPARE(session().ekledznlsil.text(), QStringLiteral("2"));

    // The product list's SİL likewise, after an earlier add.
    session().ekledznlsil = QStringLiteral("0");
    QVERIFY(openProducts());
    // Row 1 is ÇAY, so the deletion leaves "1,3". Had the old add won, the editor would have
    // opened and nothing would have been deleted.
    QVERIFY(products->tapRow(1));
    QVERIFY(products->tap(QStringLiteral("kisisil2")));
    env->platform.answers.enqueue(Platform::Button::Yes);
    QVERIFY(users->confirmPrompt(loginPassword));
    QCOMPARE(env->platform.lastMessage(), QStringLiteral("Ürün silindi"));
    QCOMPARE(storedProductNumbers(), QStringLiteral("1,3"));
    QVERIFY(!products->editorShown());
}

void PasswordGateTest::closedCallerGetsNothing()
{
    QVERIFY(promptFor(QStringLiteral("kisiekleme3")));
    QPointer<sifresorur> prompt = users->prompt();
    QVERIFY(users->tapButton(QStringLiteral("kapat")));
    // Deferred deletions wait for an event loop that the test does not run here, so they are
    // delivered by hand before the window is looked up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!shown(prompt));
    QVERIFY(!windows().existing<kullanicilar>());

    QVERIFY(openProducts());
    QVERIFY(products->tap(QStringLiteral("kisiekleme2")));
    prompt = users->prompt();
    QVERIFY(prompt);
    QVERIFY(products->tap(QStringLiteral("vkCommand4")));
    // The prompt is hidden together with its caller, before either is destroyed, so the password
    // can no longer be confirmed in between.
    QVERIFY(!shown(prompt));
    QVERIFY(!users->confirmPrompt(loginPassword));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!windows().existing<urunler>());
    // The prompt is a child of the product list and is destroyed along with it.
    QVERIFY(!prompt);
}

void PasswordGateTest::ownNewPasswordOpensThePrompts_data()
{
    QTest::addColumn<QString>("newPassword");
    QTest::newRow("a new password") << "Yeni";
    QTest::newRow("the same password typed again") << "Gizli";
}

// The manager who logged in changes their own password: both lists go on asking, and the new
// password opens them (the old one no more).
void PasswordGateTest::ownNewPasswordOpensThePrompts()
{
    QFETCH(QString, newPassword);
    QVERIFY(promptFor(QStringLiteral("duzenle3"), QStringLiteral("Müdür")));
    QVERIFY(users->confirmPrompt(loginPassword));
    // The new password goes into both boxes before saving. In the second row it equals the old
    // one.
    QVERIFY(users->typeInto(QStringLiteral("sifre"), newPassword));
    QVERIFY(users->typeInto(QStringLiteral("sifre1"), newPassword));
    QVERIFY(users->tapButton(QStringLiteral("kaydet")));
    // A single message also shows that the confirmation before it was not refused.
    QCOMPARE(env->platform.messageTexts(), QStringList{QStringLiteral("Düzenlendi")});

    // Skipped when the password was retyped unchanged, because the old one is then still the right
    // one.
    if (newPassword != loginPassword) {
        QVERIFY(users->tapButton(QStringLiteral("kisiekleme3")));
        QVERIFY(users->confirmPrompt(loginPassword));
        QCOMPARE(env->platform.lastMessage(), refusal);
        QVERIFY(!users->panelShown());
    }
    QVERIFY(users->tapButton(QStringLiteral("kisiekleme3")));
    QVERIFY(users->confirmPrompt(newPassword));
    QVERIFY(users->panelShown());
    QCOMPARE(users->panelTitle(), QStringLiteral("EKLE"));

    // The product list is tried too, since its prompt has to accept the new password without
    // another login.
    QVERIFY(openProducts());
    QVERIFY(products->tap(QStringLiteral("kisiekleme2")));
    QVERIFY(users->confirmPrompt(newPassword));
    QVERIFY(products->editorShown());
}

void PasswordGateTest::managerCheckReadsTheStoredPasswords_data()
{
    QTest::addColumn<QString>("secondManager");  // empty: none
    QTest::addColumn<QString>("loginManagersRole");
    QTest::addColumn<QString>("loginManagersPassword");  // empty: unchanged
    // Empty where some manager still stores "Gizli" after the row's changes. Otherwise it names a
    // password that a manager does hold, and the test takes the longer path.
    QTest::addColumn<QString>("currentPassword");  // a current manager's; empty: the login one holds
    // Müdür becomes a cashier, but Patron is a manager with "Gizli", so the login password goes on
    // opening the prompt.
    QTest::newRow("another manager with the same password")
        << loginPassword << roleCashier << u""_s << u""_s;
    QTest::newRow("the password changed on another till")
        << u""_s << roleManager << u"Başka"_s << u"Başka"_s;
    QTest::newRow("changed, another manager still has it")
        << loginPassword << roleManager << u"Başka"_s << u""_s;
    QTest::newRow("another manager with another password")
        << u"Diğer"_s << roleCashier << u""_s << u"Diğer"_s;
    QTest::newRow("letter case counts") << u"gizli"_s << roleCashier << u""_s << u"gizli"_s;
}

void PasswordGateTest::managerCheckReadsTheStoredPasswords()
{
    QFETCH(QString, secondManager);
    QFETCH(QString, loginManagersRole);
    QFETCH(QString, loginManagersPassword);
    QFETCH(QString, currentPassword);
    // Another till changes the users behind this session's back.
    if (!secondManager.isEmpty())
        QVERIFY(users->addUser(QStringLiteral("Patron"), secondManager, roleManager) > 0);
    // Written straight to the database, so the session still holds "Gizli". An empty optional
    // leaves the stored password alone. Patron is added beforehand, so a manager remains even in
    // the rows that demote Müdür.
    QVERIFY(baglanti().updateUser(managerId, QStringLiteral("Müdür"),
                                  loginManagersPassword.isEmpty()
                                      ? std::nullopt
                                      : std::optional<QString>(loginManagersPassword),
                                  loginManagersRole, ActingManager{}));

    users->open();
    QVERIFY(users->tapButton(QStringLiteral("kisiekleme3")));
    QVERIFY(users->prompt());
    if (currentPassword.isEmpty()) {
        QVERIFY(users->confirmPrompt(loginPassword));
        QVERIFY(env->platform.messages.isEmpty());
    } else {
        // No manager holds the login password: it opens nothing, a current manager's does,
        // and is the session's from then on.
        QVERIFY(users->confirmPrompt(loginPassword));
        QCOMPARE(env->platform.lastMessage(), refusal);
        QVERIFY(!users->panelShown());
        QVERIFY(users->tapButton(QStringLiteral("kisiekleme3")));
        QVERIFY(users->confirmPrompt(currentPassword));
        // The accepted password replaces the outdated one in the session, as if the manager had
        // logged in with it.
        QVERIFY(session().girissifresi.matches(currentPassword));
    }
    QVERIFY(users->panelShown());
    QCOMPARE(users->panelTitle(), QStringLiteral("EKLE"));
}

// "Do not ask" is the shop's choice for its managers; a session whose password no manager holds
// any more (changed at another till) is asked all the same.
void PasswordGateTest::noManagerHoldingTheLoginPasswordAsksDespiteTheFlag()
{
    // With this flag alone the users window would not ask, as the decision rows show.
    storeSetting(QStringLiteral("sifresor1k"), QStringLiteral("1"));
    // Only the stored password changes. The session keeps "Gizli", which no manager now has.
    QVERIFY(baglanti().updateUser(managerId, QStringLiteral("Müdür"), QStringLiteral("Başka"),
                                  roleManager, ActingManager{}));
    users->open();
    // Edit and delete need a selected user; without one they could stop before reaching the
    // prompt.
    QVERIFY(users->tapUser(QStringLiteral("Kasa")));
    for (const char *button : {"kisiekleme3", "duzenle3", "kisisil3"}) {
        QVERIFY(users->tapButton(QString::fromLatin1(button)));
        // The button's name is the failure message, so a failing pass of the loop can be told
        // apart.
        QVERIFY2(users->prompt(), button);
        // Each prompt is closed before the next button, so a leftover one cannot pass for a new
        // one.
        QVERIFY(tap(users->promptControl(QStringLiteral("sifrekapat"))));
    }
    QVERIFY(!users->panelShown());
}

// Supplies main() with the application object the widgets need. The moc include below is required
// because the Q_OBJECT class is defined in a source file, and it has to come after the class.
QTEST_MAIN(PasswordGateTest)
#include "tst_passwordgate.moc"
