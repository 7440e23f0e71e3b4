#include "data/database.h"
#include "data/passwords.h"
#include "finger.h"
#include "keyboards/onscreenkeyboard.h"
#include "platform/gradientbutton.h"
#include "platform/keyboardkey.h"
#include "platform/titledpanel.h"
#include "session/sessionstate.h"
#include "session/windowregistry.h"
#include "testenvironment.h"
#include "users/kullanicilar.h"
#include "users/passwordgate.h"
#include "users/sifresorur.h"
#include "usersfixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
const QString loginPassword = QStringLiteral("Gizli");
const QString refusal = QStringLiteral("Kullanıcı Şifreniz Yanlıştır.");

// The product list as the prompt sees it: a window with its three actions, recording each call.
class FakeProductList : public QWidget, public ProductListActions {
public:
    QStringList calls;
    bool editorOpens = true;
    std::optional<qint64> recorded;

    void urunekle() override { calls << QStringLiteral("urunekle"); }
    bool urunduzenle() override
    {
        calls << QStringLiteral("urunduzenle");
        return editorOpens;
    }
    std::optional<qint64> recordedProduct() const override { return recorded; }
    void urunusil(qint64 no) override
    {
        calls << QStringLiteral("urunusil %1").arg(no);
        platform().askYesNo(QStringLiteral("Ürün silinsinmi  ?  "), QStringLiteral("Silme onayı"),
                            Platform::Icon::Warning, Platform::Button::No);
    }
};

QString panelTitle(const UsersFixture &users)
{
    return control<TitledPanel>(users.window.data(), QStringLiteral("kisiekle"))->caption();
}

bool panelShown(const UsersFixture &users)
{
    return users.control(QStringLiteral("kisiekle"))->isVisible();
}

KeyboardKey *keyOf(QWidget *keyboard, const QString &caption)
{
    for (KeyboardKey *key : keyboard->findChildren<KeyboardKey *>())
        if (key->caption() == caption && key->isVisible())
            return key;
    return nullptr;
}
} // namespace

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
    void pendingActionIsTheOnePressed();
    void closedCallerGetsNothing();
    void markerAfterChangingOwnPassword_data();
    void markerAfterChangingOwnPassword();

private:
    // Opens the users window with the prompt in front of it for the action on `button`.
    [[nodiscard]] bool promptFor(const QString &button, const QString &user = QString());

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<UsersFixture> users;
    qint64 managerId = 0;
};

void PasswordGateTest::init()
{
    env = std::make_unique<TestEnvironment>();
    users = std::make_unique<UsersFixture>(*env);
    managerId = users->addUser(QStringLiteral("Müdür"), loginPassword, roleManager);
    QVERIFY(managerId > 0);
    QVERIFY(users->addUser(QStringLiteral("Kasa"), QStringLiteral("kasa"), roleCashier) > 0);
    users->logInAsManager(managerId, loginPassword);
    storeSetting(QStringLiteral("sifresor1"), QStringLiteral("0"));
    storeSetting(QStringLiteral("sifresor1k"), QStringLiteral("0"));
}

void PasswordGateTest::cleanup()
{
    users.reset();
    const QStringList looseEnds = endTest(env);
    QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
}

bool PasswordGateTest::promptFor(const QString &button, const QString &user)
{
    users->open();
    if (!user.isEmpty() && !users->tapUser(user))
        return false;
    return users->tapButton(button) && users->prompt();
}

void PasswordGateTest::loginPasswordChecks_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<bool>("marker");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matches");
    QTest::newRow("same") << "Şifre 1" << false << "Şifre 1" << true;
    QTest::newRow("letter case") << "Şifre 1" << false << "şifre 1" << false;
    QTest::newRow("dotted capital") << "Şifre 1" << false << "ŞİFRE 1" << false;
    QTest::newRow("trailing blank") << "Şifre 1" << false << "Şifre 1 " << false;
    QTest::newRow("empty against a password") << "Şifre 1" << false << "" << false;
    QTest::newRow("empty login") << "" << false << "" << true;
    QTest::newRow("marker refuses the old password") << "Şifre 1" << true << "Şifre 1" << false;
    QTest::newRow("marker refuses the empty text") << "" << true << "" << false;
}

void PasswordGateTest::loginPasswordChecks()
{
    QFETCH(QString, login);
    QFETCH(bool, marker);
    QFETCH(QString, typed);
    ManagerPassword password;
    password.set(login, managerId);
    QCOMPARE(password.isEmpty(), login.isEmpty());
    QVERIFY(password.isKnownHolder(managerId));
    if (marker) {
        password.replaceByMarker();
        QVERIFY(!password.isEmpty());
        QVERIFY(!password.isKnownHolder(managerId));
    }
    QTEST(password.matches(typed), "matches");
}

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
    QTest::newRow("empty login password never asks") << "" << "0" << "-" << false << false;
}

void PasswordGateTest::decision()
{
    QFETCH(QString, login);
    QFETCH(QString, productFlag);
    QFETCH(QString, userFlag);
    QFETCH(bool, usersAsk);
    users->logInAsManager(managerId, login);
    QFile::remove(env->filePath(QStringLiteral("Tavo.dll")));
    if (productFlag != QLatin1String("-"))
        storeSetting(QStringLiteral("sifresor1"), productFlag);
    if (userFlag != QLatin1String("-"))
        storeSetting(QStringLiteral("sifresor1k"), userFlag);
    QTEST(PasswordGate::appliesToProducts(), "productsAsk");
    QCOMPARE(PasswordGate::appliesToUsers(), usersAsk);

    // The users window's EKLE agrees.
    users->open();
    QVERIFY(users->tapButton(QStringLiteral("kisiekleme3")));
    QCOMPARE(users->prompt() != nullptr, usersAsk);
    QCOMPARE(panelShown(*users), !usersAsk);
    QCOMPARE(storedSetting(QStringLiteral("ekledznlsilk")), QStringLiteral("0"));
}

void PasswordGateTest::promptAsOpened()
{
    QVERIFY(promptFor(QStringLiteral("kisiekleme3")));
    sifresorur *prompt = users->prompt();
    QCOMPARE(prompt->windowTitle(), QStringLiteral("Şifrenizi giriniz"));
    QCOMPARE(prompt->parentWidget(), users->window.data());  // kept above its caller
    QVERIFY(prompt->isWindow());
    QCOMPARE(control<QLineEdit>(prompt, QStringLiteral("nereye"))->text(), QStringLiteral("2"));
    QVERIFY(!users->promptControl(QStringLiteral("nereye"))->isVisible());
    auto *text = control<QLineEdit>(prompt, QStringLiteral("Text1"));
    QTRY_VERIFY(text->hasFocus());
    QCOMPARE(text->echoMode(), QLineEdit::Password);
    QCOMPARE(text->maxLength(), 20);
    QCOMPARE(control<QPushButton>(prompt, QStringLiteral("Command1"))->text(), QStringLiteral("Tamam"));
    QCOMPARE(control<QPushButton>(prompt, QStringLiteral("sifrekapat"))->text(), QStringLiteral("Kapat"));
    QVERIFY(!panelShown(*users));

    // "Kapat" drops the action; the next opening starts with an empty box.
    typeText(text, QStringLiteral("yarım"));
    QVERIFY(tap(users->promptControl(QStringLiteral("sifrekapat"))));
    QVERIFY(!users->prompt());
    QVERIFY(!panelShown(*users));
    QVERIFY(users->tapButton(QStringLiteral("kisiekleme3")));
    QVERIFY(control<QLineEdit>(users->prompt(), QStringLiteral("Text1"))->text().isEmpty());
}

void PasswordGateTest::showHide()
{
    QVERIFY(promptFor(QStringLiteral("kisiekleme3")));
    auto *button = control<GradientButton>(users->prompt(), QStringLiteral("vkCommand1"));
    auto *text = control<QLineEdit>(users->prompt(), QStringLiteral("Text1"));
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
    QVERIFY(!panelShown(*users));
    QPointer<QLineEdit> text = control<QLineEdit>(users->prompt(), QStringLiteral("Text1"));
    if (how == QLatin1String("keyboard")) {
        QVERIFY(tap(users->promptControl(QStringLiteral("Image2"))));
        klavyeyeni *keyboard = windows().existing<klavyeyeni>();
        QVERIFY(keyboard && keyboard->isVisible());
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
    QTRY_VERIFY(!users->prompt());
    QVERIFY(env->platform.messages.isEmpty());
    QVERIFY(panelShown(*users));
    QCOMPARE(panelTitle(*users), QStringLiteral("DÜZENLE"));
    QCOMPARE(users->box(QStringLiteral("personeladi"))->text(), QStringLiteral("Kasa"));
    QVERIFY(!text || text->text().isEmpty());  // emptied, and gone once the prompt is deleted
}

void PasswordGateTest::wrongPassword_data()
{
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
    QVERIFY(users->confirmPrompt(typed));
    QCOMPARE(env->platform.messageTexts(), QStringList{refusal});
    QVERIFY(!users->prompt());
    QVERIFY(!panelShown(*users));
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(users->window.data()));
    // No limit: the user starts again from the button.
    QVERIFY(users->tapButton(QStringLiteral("kisiekleme3")));
    QVERIFY(users->confirmPrompt(loginPassword));
    QVERIFY(panelShown(*users));
    QCOMPARE(panelTitle(*users), QStringLiteral("EKLE"));
}

void PasswordGateTest::userDeletionThroughPrompt_data()
{
    QTest::addColumn<QString>("target");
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
    if (answer >= 0)
        env->platform.answers.enqueue(Platform::Button(answer));
    QVERIFY(users->confirmPrompt(loginPassword));
    if (answer >= 0) {
        const FakePlatform::Message question = env->platform.messages.first();
        QCOMPARE(question.text, QStringLiteral("KULLANICI SİLİNSİNMİ  ?  "));
        QCOMPARE(question.title, QStringLiteral("Silme onayı"));
        QCOMPARE(question.defaultButton, Platform::Button::No);
    } else {
        QFETCH(QString, message);
        QCOMPARE(env->platform.messageTexts(), QStringList{message});
    }
    QCOMPARE(!users->storedUser(target), deleted);
    if (!deleted) {
        QVERIFY(users->prompt());
        QCOMPARE(control<QLineEdit>(users->prompt(), QStringLiteral("Text1"))->text(), loginPassword);
        return;
    }
    QVERIFY(!users->prompt());
    // The list follows a moment later; the selection is gone at once.
    QVERIFY(users->shownNames().contains(target));
    QTRY_VERIFY(!users->shownNames().contains(target));
    QVERIFY(users->tapButton(QStringLiteral("kisisil3")));
    QCOMPARE(env->platform.lastMessage(), QStringLiteral("Silmek istediğiniz kullanıcıyı seçin"));
}

void PasswordGateTest::productActionsThroughPrompt_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("editorOpens");
    QTest::addColumn<qint64>("recorded");  // 0: none
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("stays");
    QTest::newRow("add") << int(PendingAction::Add) << true << qint64(0)
                         << QStringList{u"urunekle"_s} << u""_s << false;
    QTest::newRow("edit") << int(PendingAction::Edit) << true << qint64(0)
                          << QStringList{u"urunduzenle"_s} << u""_s << false;
    QTest::newRow("edit stopped with a message") << int(PendingAction::Edit) << false << qint64(0)
                                                 << QStringList{u"urunduzenle"_s} << u""_s << true;
    QTest::newRow("delete, answered No") << int(PendingAction::Delete) << true << qint64(7)
                                         << QStringList{u"urunusil 7"_s} << u"Ürün silinsinmi  ?  "_s << false;
    QTest::newRow("delete with nothing selected") << int(PendingAction::Delete) << true << qint64(0)
                                                  << QStringList{} << "Silmek istediğiniz ürünü seçin"
                                                  << true;
}

void PasswordGateTest::productActionsThroughPrompt()
{
    QFETCH(int, action);
    QFETCH(bool, editorOpens);
    QFETCH(qint64, recorded);
    QFETCH(QString, message);
    QFETCH(bool, stays);
    FakeProductList list;
    list.editorOpens = editorOpens;
    if (recorded)
        list.recorded = recorded;
    list.resize(800, 600);
    showInFront(list);
    PasswordGate::recordProductAction(PendingAction(action));
    QCOMPARE(storedSetting(QStringLiteral("ekledznlsil")), QString::number(action));
    windows().get<sifresorur>().openForProducts(list, list);
    QVERIFY(users->prompt());
    QCOMPARE(control<QLineEdit>(users->prompt(), QStringLiteral("nereye"))->text(), QStringLiteral("1"));
    if (message.startsWith(QStringLiteral("Ürün")))
        env->platform.answers.enqueue(Platform::Button::No);
    QVERIFY(users->confirmPrompt(loginPassword));
    QTEST(list.calls, "calls");
    QCOMPARE(env->platform.lastMessage(), message);
    QCOMPARE(users->prompt() != nullptr, stays);
}

void PasswordGateTest::pendingActionIsTheOnePressed()
{
    // A settings file that cannot be written: the action pressed still decides.
    QFile::remove(env->filePath(QStringLiteral("Tavo.dll")));
    QVERIFY(QDir(env->folder()).mkdir(QStringLiteral("Tavo.dll")));
    session().ekledznlsilk = QStringLiteral("0");  // an earlier add
    QVERIFY(promptFor(QStringLiteral("duzenle3"), QStringLiteral("Kasa")));
    QVERIFY(users->confirmPrompt(loginPassword));
    QVERIFY(panelShown(*users));
    QCOMPARE(panelTitle(*users), QStringLiteral("DÜZENLE"));
    QCOMPARE(users->box(QStringLiteral("personeladi"))->text(), QStringLiteral("Kasa"));

    PasswordGate::recordProductAction(PendingAction::Delete);
    QCOMPARE(session().ekledznlsil.text(), QStringLiteral("2"));
}

void PasswordGateTest::closedCallerGetsNothing()
{
    QVERIFY(promptFor(QStringLiteral("kisiekleme3")));
    QPointer<sifresorur> prompt = users->prompt();
    QVERIFY(users->tapButton(QStringLiteral("kapat")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!shown(prompt));
    QVERIFY(!windows().existing<kullanicilar>());

    auto list = std::make_unique<FakeProductList>();
    list->resize(800, 600);
    showInFront(*list);
    PasswordGate::recordProductAction(PendingAction::Add);
    windows().get<sifresorur>().openForProducts(*list, *list);
    prompt = users->prompt();
    QVERIFY(prompt);
    list->close();
    QVERIFY(!shown(prompt));
    QVERIFY(list->calls.isEmpty());
    list.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!prompt);
}

void PasswordGateTest::markerAfterChangingOwnPassword_data()
{
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<bool>("stillAsked");
    QTest::newRow("a new password") << "Yeni" << false;
    QTest::newRow("the same password typed again") << "Gizli" << true;
}

void PasswordGateTest::markerAfterChangingOwnPassword()
{
    QFETCH(QString, newPassword);
    QFETCH(bool, stillAsked);
    QVERIFY(promptFor(QStringLiteral("duzenle3"), QStringLiteral("Müdür")));
    QVERIFY(users->confirmPrompt(loginPassword));
    QVERIFY(users->typeInto(QStringLiteral("sifre"), newPassword));
    QVERIFY(users->typeInto(QStringLiteral("sifre1"), newPassword));
    QVERIFY(users->tapButton(QStringLiteral("kaydet")));
    QCOMPARE(env->platform.messageTexts(), QStringList{QStringLiteral("Düzenlendi")});

    QVERIFY(users->tapButton(QStringLiteral("kisiekleme3")));
    QCOMPARE(users->prompt() != nullptr, stillAsked);
    QCOMPARE(panelShown(*users), !stillAsked);
    if (stillAsked)
        return;
    // The rest of the session: product actions ask, and no password opens them.
    QVERIFY(PasswordGate::appliesToProducts());
    FakeProductList list;
    list.resize(800, 600);
    showInFront(list);
    for (const QString &typed : {loginPassword, newPassword}) {
        PasswordGate::recordProductAction(PendingAction::Add);
        windows().get<sifresorur>().openForProducts(list, list);
        QVERIFY(users->confirmPrompt(typed));
        QCOMPARE(env->platform.lastMessage(), refusal);
    }
    QVERIFY(list.calls.isEmpty());
}

QTEST_MAIN(PasswordGateTest)
#include "tst_passwordgate.moc"
