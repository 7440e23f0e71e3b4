/*
 * Drives the user management window through taps, typed text and key presses, then checks the
 * messages shown, the state of the entry panel and the users actually stored. Each test starts
 * from the same two users, a manager and a cashier, with the manager logged in. The fixture
 * reaches the window's controls by object name, while the fake platform in the environment records
 * messages and supplies the queued answers to questions. An answer therefore has to be queued
 * before the tap that raises its question. Settings, the database connection and the window
 * registry are reached through global functions, so the environment must outlive the fixture.
 */
#include "data/database.h"
#include "data/passwords.h"
#include "finger.h"
#include "grids/datagrid.h"
#include "keyboardkeys.h"
#include "keyboards/onscreenkeyboard.h"
#include "menus/menu.h"
#include "salesfixture.h"
#include "session/sessionstate.h"
#include "session/windowregistry.h"
#include "testenvironment.h"
#include "users/kullanicilar.h"
#include "users/sifresorur.h"
#include "usersfixture.h"
#include "widgets/gradientbutton.h"
#include "widgets/titledpanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QScreen>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {
// Set for the manager in init() and needed again in checkBox(), where the password prompt has to
// be confirmed with it.
const QString managerPassword = QStringLiteral("Gizli");
const QString lastManager = QStringLiteral("Son Yönetici Silemezsiniz");
const QString deleteQuestion = QStringLiteral("KULLANICI SİLİNSİNMİ ?  ");
const QString noPasswordQuestion = QStringLiteral("Şifre koymak istemediğinize eminmisiniz");
const QString saveFailed = QStringLiteral("Kullanıcı kaydedilemedi.");
// Holds 26 characters, all of them single QChar values. left(20) therefore cuts cleanly to "Çağrı
// Işık şifre 123", the part the password boxes are expected to keep.
const QString twentyFive = QStringLiteral("Çağrı Işık şifre 123 45678");

// Reads the role box in display order, so callers can compare both content and order. The window
// must be open, because the box is looked up in it.
QStringList roleEntries(const UsersFixture &users)
{
    auto *list = control<QComboBox>(users.window.data(), QStringLiteral("acilisi"));
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i);
    return entries;
}
}  // namespace

// Qt Test runs the private slots in order of declaration. It calls init() and cleanup() around
// every test, and for a data-driven test around every row. A slot whose name ends in _data fills
// the table for the slot of the same name and is not a test itself.
class UsersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void windowAsOpened();
    void addUser();
    void saveRefusals_data();
    void saveRefusals();
    void addWithoutPassword_data();
    void addWithoutPassword();
    void editRoleOnlyKeepsPassword();
    void editNeedsASelection();
    void staleIdNeverOverwritesAnotherUser();
    void deleteUsers_data();
    void deleteUsers();
    void lastManagerCannotBeDemoted();
    void passwordsLongerThanTwentyCannotBeTyped();
    void failedWriteIsReported_data();
    void failedWriteIsReported();
    void unofferedRoleIsKept();
    void enterChain();
    void keyboardPictures_data();
    void keyboardPictures();
    void checkBox_data();
    void checkBox();
    void openedFromMainMenu();
    void closingFocusesMenuOrBarcode();

private:
    // Declared before the fixture, which is built on a reference to it: members are destroyed in
    // reverse order, so the fixture would go first even without cleanup().
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<UsersFixture> users;
    // Set anew by each init(), since every test gets freshly added users. checkBox() needs it to
    // change the manager's password and to log in again.
    qint64 managerId = 0;
};

// The order matters: the environment comes first, the fixture is built on it, and the manager must
// be stored before the login can use its id. An id of 0 or less counts as a failed insert.
void UsersTest::init()
{
    env = std::make_unique<TestEnvironment>();
    users = std::make_unique<UsersFixture>(*env);
    managerId = users->addUser(QStringLiteral("Müdür"), managerPassword, roleManager);
    QVERIFY(managerId > 0);
    QVERIFY(users->addUser(QStringLiteral("Kasa"), QStringLiteral("kasa"), roleCashier) > 0);
    users->logInAsManager(managerId, managerPassword);
    storeSetting(QStringLiteral("sifresor1k"), QStringLiteral("1"));  // no prompt unless a test asks
}

// The fixture is released before endTest() winds up the environment it refers to. Whatever
// endTest() lists as left over fails the test, one entry per line.
void UsersTest::cleanup()
{
    users.reset();
    const QStringList looseEnds = endTest(env);
    QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
}

// Checks the freshly opened window before any tap: titles, list, visible columns, a closed panel
// and the two roles on offer.
void UsersTest::windowAsOpened()
{
    kullanicilar &window = users->open();
    QCOMPARE(window.windowTitle(), QStringLiteral("KULLANICILAR"));
    QCOMPARE(control<TitledPanel>(&window, QStringLiteral("frame"))->caption(),
             QStringLiteral("KULLANICI YETKİLERİ"));
    // The names are expected in the order in which init() added them.
    QCOMPARE(users->shownNames(), (QStringList{QStringLiteral("Müdür"), QStringLiteral("Kasa")}));
    auto *grid = control<DataGrid>(&window, QStringLiteral("TDBGrid1"));
    // Hidden columns are skipped, so the comparison covers what the user can see. A column that
    // becomes visible by mistake adds a header and fails the test.
    QStringList headers;
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        if (!grid->isColumnHidden(column))
            headers << grid->model()->headerData(column, Qt::Horizontal).toString();
    QCOMPARE(headers, (QStringList{QStringLiteral("KULANICI ADI"), QStringLiteral("YETKİSİ")}));
    // The stored password is neither shown nor in the exported table.
    const QString stored = users->storedUser(QStringLiteral("Müdür"))->sifre;
    // Looks for the exact stored value first and then for the text "argon2", so that a hash
    // belonging to another user would be noticed as well.
    QVERIFY(!grid->htmlTable().contains(stored));
    QVERIFY(!grid->htmlTable().contains(QStringLiteral("argon2")));
    QVERIFY(!users->panelShown());
    // The filter cell may be missing or merely invisible. The null check comes first, so
    // isVisible() is not called on a missing cell.
    QVERIFY(!grid->filterCell(1) || !grid->filterCell(1)->isVisible());
    QCOMPARE(roleEntries(*users), (QStringList{roleManager, roleCashier}));
}

// Follows a complete add from the empty panel to the stored record. The password contains a space
// and a Turkish letter, so both must survive typing and hashing.
void UsersTest::addUser()
{
    users->open();
    QVERIFY(users->tapButton(QStringLiteral("kisiekleme3")));
    QVERIFY(users->panelShown());
    QCOMPARE(users->panelTitle(), QStringLiteral("EKLE"));
    QVERIFY(users->box(QStringLiteral("personeladi"))->hasFocus());
    QCOMPARE(users->box(QStringLiteral("sifre"))->echoMode(), QLineEdit::Password);
    QCOMPARE(users->box(QStringLiteral("sifre1"))->echoMode(), QLineEdit::Password);
    QVERIFY(users->typeInto(QStringLiteral("personeladi"), QStringLiteral("Şule Öztürk")));
    QVERIFY(users->typeInto(QStringLiteral("sifre"), QStringLiteral("kasa şifresi")));
    QVERIFY(users->typeInto(QStringLiteral("sifre1"), QStringLiteral("kasa şifresi")));
    QVERIFY(users->chooseRole(roleCashier));
    QVERIFY(users->tapButton(QStringLiteral("kaydet")));

    // Compares the whole list of messages, so an additional question or warning during the save
    // would fail here too.
    QCOMPARE(env->platform.messageTexts(), QStringList{QStringLiteral("Eklendi")});
    QVERIFY(!users->panelShown());
    QCOMPARE(users->shownNames().last(), QStringLiteral("Şule Öztürk"));
    const std::optional<User> added = users->storedUser(QStringLiteral("Şule Öztürk"));
    // QVERIFY returns from the test on failure, which keeps the lines below from reading an empty
    // optional.
    QVERIFY(added);
    QCOMPARE(added->yetki, roleCashier);
    // The password is checked in two steps: the stored value must have the form of a hash, and
    // that hash must match the typed text. Comparing it with a fixed string would not show either.
    QVERIFY(Passwords::isHashed(added->sifre));
    QVERIFY(Passwords::matches(added->sifre, QStringLiteral("kasa şifresi")));
}

// The rows also fix the order of the checks. With an empty name and the passwords "a" and "b" both
// rules are broken, yet the message about the name is expected. A name of three blanks counts as
// empty, and "abc" against "ABC" counts as different.
void UsersTest::saveRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("repeat");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QString emptyName = QStringLiteral("Kullanıcı adı boş olamaz");
    const QString differ = QStringLiteral("Lütfen şifre ve şifre tekrarını aynı yapınız");
    QTest::newRow("empty name") << "" << "a" << "a" << emptyName << "personeladi";
    QTest::newRow("blanks only") << "   " << "a" << "a" << emptyName << "personeladi";
    QTest::newRow("empty name, passwords differ") << "" << "a" << "b" << emptyName << "personeladi";
    QTest::newRow("passwords differ") << "Ali" << "abc" << "abd" << differ << "sifre1";
    QTest::newRow("letter case differs") << "Ali" << "abc" << "ABC" << differ << "sifre1";
    QTest::newRow("repeat empty") << "Ali" << "abc" << "" << differ << "sifre1";
}

// Besides the message, a refusal must move the focus to the box to be corrected, keep the panel
// open and store nothing.
void UsersTest::saveRefusals()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, repeat);
    users->open();
    QVERIFY(users->tapButton(QStringLiteral("kisiekleme3")));
    QVERIFY(users->typeInto(QStringLiteral("personeladi"), name));
    QVERIFY(users->typeInto(QStringLiteral("sifre"), password));
    QVERIFY(users->typeInto(QStringLiteral("sifre1"), repeat));
    QVERIFY(users->tapButton(QStringLiteral("kaydet")));
    // QTEST compares with the value of the named column in the current row, so that column needs
    // no QFETCH.
    QTEST(env->platform.lastMessage(), "message");
    QFETCH(QString, focus);
    QVERIFY(users->box(focus)->hasFocus());
    QVERIFY(users->panelShown());
    // Two is the number of users init() added, so the refused user was not stored.
    QCOMPARE(users->storedUsers().size(), size_t(2));
}

void UsersTest::addWithoutPassword_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes stores the empty password") << true;
    QTest::newRow("No goes back to the repeat box") << false;
}

// Leaves both password boxes untouched, which makes KAYDET ask before it stores the user.
void UsersTest::addWithoutPassword()
{
    QFETCH(bool, yes);
    users->open();
    QVERIFY(users->tapButton(QStringLiteral("kisiekleme3")));
    QVERIFY(users->typeInto(QStringLiteral("personeladi"), QStringLiteral("Kasa 2")));
    // Queued before the tap, because the question is put and answered while the tap is being
    // handled.
    env->platform.answers.enqueue(yes ? Platform::Button::Yes : Platform::Button::No);
    QVERIFY(users->tapButton(QStringLiteral("kaydet")));
    // The question is the first message. After Yes, "Eklendi" follows it, so lastMessage() would
    // return the wrong one in that case.
    const FakePlatform::Message question = env->platform.messages.first();
    QCOMPARE(question.text, noPasswordQuestion);
    QCOMPARE(question.icon, Platform::Icon::None);
    // No is the default button, so confirming without reading does not create a user without a
    // password.
    QCOMPARE(question.defaultButton, Platform::Button::No);
    const std::optional<User> added = users->storedUser(QStringLiteral("Kasa 2"));
    QCOMPARE(added.has_value(), yes);
    if (yes) {
        QVERIFY(Passwords::matches(added->sifre, QString()));
        QCOMPARE(env->platform.lastMessage(), QStringLiteral("Eklendi"));
    } else {
        QVERIFY(users->box(QStringLiteral("sifre1"))->hasFocus());
        QVERIFY(users->panelShown());
    }
}

// Both password boxes start empty in an edit, and leaving them empty means the password stays as
// it is. The test changes only the role and then checks that "kasa" still matches the stored hash.
void UsersTest::editRoleOnlyKeepsPassword()
{
    users->open();
    QVERIFY(users->tapUser(QStringLiteral("Kasa")));
    QVERIFY(users->tapButton(QStringLiteral("duzenle3")));
    QCOMPARE(users->panelTitle(), QStringLiteral("DÜZENLE"));
    QCOMPARE(users->box(QStringLiteral("personeladi"))->text(), QStringLiteral("Kasa"));
    QVERIFY(users->box(QStringLiteral("sifre"))->text().isEmpty());
    QVERIFY(users->box(QStringLiteral("sifre1"))->text().isEmpty());
    QCOMPARE(control<QComboBox>(users->window.data(), QStringLiteral("acilisi"))->currentText(),
             roleCashier);
    QVERIFY(users->chooseRole(roleManager));
    QVERIFY(users->tapButton(QStringLiteral("kaydet")));

    // Exactly one message is expected: unlike in an add, empty password boxes raise no question
    // here.
    QCOMPARE(env->platform.messageTexts(), QStringList{QStringLiteral("Düzenlendi")});
    const std::optional<User> edited = users->storedUser(QStringLiteral("Kasa"));
    QCOMPARE(edited->yetki, roleManager);
    QVERIFY(Passwords::matches(edited->sifre, QStringLiteral("kasa")));
    QCOMPARE(users->storedUsers().size(), size_t(2));
    QVERIFY(!users->panelShown());
    // The panel returns to the add title after the save, so the next entry does not begin as an
    // edit.
    QCOMPARE(users->panelTitle(), QStringLiteral("EKLE"));
}

// Editing and deleting without a selected user each give their own message. Neither opens the
// panel nor changes the two stored users.
void UsersTest::editNeedsASelection()
{
    users->open();
    QVERIFY(users->tapButton(QStringLiteral("duzenle3")));
    QCOMPARE(env->platform.messageTexts(), QStringList{QStringLiteral("Listeden bir kullanıcı seçin")});
    QVERIFY(!users->panelShown());
    QVERIFY(users->tapButton(QStringLiteral("kisisil3")));
    QCOMPARE(env->platform.lastMessage(), QStringLiteral("Silmek istediğiniz kullanıcıyı seçin"));
    QCOMPARE(users->storedUsers().size(), size_t(2));
}

// Guards against a save that still uses the id of an earlier edit. If the new user were written
// under the id of "Kasa", there would be two users instead of three and "Kasa" would be gone.
void UsersTest::staleIdNeverOverwritesAnotherUser()
{
    users->open();
    // An edit that is saved leaves its id behind and empties the selection.
    QVERIFY(users->tapUser(QStringLiteral("Kasa")));
    QVERIFY(users->tapButton(QStringLiteral("duzenle3")));
    QVERIFY(users->tapButton(QStringLiteral("kaydet")));
    // A new user is typed; DÜZENLE tapped with nothing selected is refused and keeps the add.
    QVERIFY(users->tapButton(QStringLiteral("kisiekleme3")));
    QVERIFY(users->typeInto(QStringLiteral("personeladi"), QStringLiteral("Yeni")));
    QVERIFY(users->typeInto(QStringLiteral("sifre"), QStringLiteral("yeni")));
    QVERIFY(users->typeInto(QStringLiteral("sifre1"), QStringLiteral("yeni")));
    QVERIFY(users->tapButton(QStringLiteral("duzenle3")));
    QCOMPARE(env->platform.lastMessage(), QStringLiteral("Listeden bir kullanıcı seçin"));
    // The title shows that the refused tap did not switch the panel to editing, so the following
    // KAYDET has to add.
    QCOMPARE(users->panelTitle(), QStringLiteral("EKLE"));
    QVERIFY(users->tapButton(QStringLiteral("kaydet")));

    QCOMPARE(env->platform.lastMessage(), QStringLiteral("Eklendi"));
    QCOMPARE(users->storedUsers().size(), size_t(3));
    QVERIFY(users->storedUser(QStringLiteral("Kasa")));
    // The password is checked too, because an overwrite could leave the name in place and still
    // replace the hash.
    QVERIFY(Passwords::matches(users->storedUser(QStringLiteral("Kasa"))->sifre, QStringLiteral("kasa")));
}

// The column "answer" holds a button value as an int, with -1 for the row in which the deletion is
// refused outright. The last row shows that even the logged-in manager can be deleted while a
// second manager remains.
void UsersTest::deleteUsers_data()
{
    QTest::addColumn<bool>("secondManager");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("answer");  // -1: no question expected
    QTest::addColumn<bool>("deleted");
    QTest::newRow("the only manager") << false << "Müdür" << -1 << false;
    QTest::newRow("a cashier, Yes") << false << "Kasa" << int(Platform::Button::Yes) << true;
    QTest::newRow("a cashier, No") << false << "Kasa" << int(Platform::Button::No) << false;
    QTest::newRow("one of two managers, the one logged in")
        << true << "Müdür" << int(Platform::Button::Yes) << true;
}

void UsersTest::deleteUsers()
{
    QFETCH(bool, secondManager);
    QFETCH(QString, target);
    QFETCH(int, answer);
    QFETCH(bool, deleted);
    // With this extra cashier there are at least three users, so the refusal in the first row
    // depends on the number of managers and not on the number of users.
    QVERIFY(users->addUser(QStringLiteral("Kasa 2"), QStringLiteral("k2"), roleCashier) > 0);
    if (secondManager)
        QVERIFY(users->addUser(QStringLiteral("Müdür 2"), QStringLiteral("m2"), roleManager) > 0);
    users->open();
    QVERIFY(users->tapUser(target));
    // Nothing is queued for the refusal, since no question is expected there.
    if (answer >= 0)
        env->platform.answers.enqueue(Platform::Button(answer));
    QVERIFY(users->tapButton(QStringLiteral("kisisil3")));

    // A refusal must be the only message. Otherwise the question is checked in full, including its
    // warning icon and No as the default button.
    if (answer < 0) {
        QCOMPARE(env->platform.messageTexts(), QStringList{lastManager});
    } else {
        const FakePlatform::Message question = env->platform.messages.first();
        QCOMPARE(question.text, deleteQuestion);
        QCOMPARE(question.title, QStringLiteral("Silme onayı"));
        QCOMPARE(question.icon, Platform::Icon::Warning);
        QCOMPARE(question.defaultButton, Platform::Button::No);
    }
    // Negating the optional gives true when the user is no longer stored. The list is compared as
    // well, so the store and the display must agree after both Yes and No.
    QCOMPARE(!users->storedUser(target), deleted);
    QCOMPARE(!users->shownNames().contains(target), deleted);
}

// Tries the same change of role twice: it is refused while "Müdür" is the only manager and
// accepted once a second one exists.
void UsersTest::lastManagerCannotBeDemoted()
{
    users->open();
    QVERIFY(users->tapUser(QStringLiteral("Müdür")));
    QVERIFY(users->tapButton(QStringLiteral("duzenle3")));
    QVERIFY(users->chooseRole(roleCashier));
    QVERIFY(users->tapButton(QStringLiteral("kaydet")));
    QCOMPARE(env->platform.messageTexts(),
             QStringList{QStringLiteral("Son Yöneticinin Yetkisini Değiştiremezsiniz")});
    QCOMPARE(users->storedUser(QStringLiteral("Müdür"))->yetki, roleManager);
    QVERIFY(users->panelShown());

    // With a second manager the change is allowed.
    QVERIFY(users->addUser(QStringLiteral("Müdür 2"), QStringLiteral("m2"), roleManager) > 0);
    // The refusal left the panel open with the cashier role chosen, so the same edit can be saved
    // again without being entered anew.
    QVERIFY(users->tapButton(QStringLiteral("kaydet")));
    QCOMPARE(env->platform.lastMessage(), QStringLiteral("Düzenlendi"));
    QCOMPARE(users->storedUser(QStringLiteral("Müdür"))->yetki, roleCashier);
}

// The limit of 20 characters must hold for typed text and for text set through the window's
// setters, and the stored hash must belong to the shortened text.
void UsersTest::passwordsLongerThanTwentyCannotBeTyped()
{
    users->open();
    QVERIFY(users->tapButton(QStringLiteral("kisiekleme3")));
    QVERIFY(users->typeInto(QStringLiteral("personeladi"), QStringLiteral("Uzun")));
    QVERIFY(users->typeInto(QStringLiteral("sifre"), twentyFive));
    QVERIFY(users->typeInto(QStringLiteral("sifre1"), twentyFive));
    QCOMPARE(users->box(QStringLiteral("sifre"))->text(), twentyFive.left(20));
    QCOMPARE(users->box(QStringLiteral("sifre1"))->text(), twentyFive.left(20));
    // What an on-screen keyboard hands over is cut the same way.
    users->window->setTypedPassword(twentyFive);
    users->window->setTypedPasswordRepeat(twentyFive);
    QCOMPARE(users->box(QStringLiteral("sifre"))->text(), twentyFive.left(20));
    QVERIFY(users->tapButton(QStringLiteral("kaydet")));
    const std::optional<User> stored = users->storedUser(QStringLiteral("Uzun"));
    QVERIFY(stored);
    QVERIFY(Passwords::matches(stored->sifre, twentyFive.left(20)));
    // The full text must not match. Otherwise the boxes would show 20 characters while a longer
    // password had been stored.
    QVERIFY(!Passwords::matches(stored->sifre, twentyFive));
}

void UsersTest::failedWriteIsReported_data()
{
    QTest::addColumn<bool>("editing");
    QTest::newRow("add") << false;
    QTest::newRow("edit") << true;
}

// Runs the same failure for an add and for an edit. The connection is replaced only after the
// fields are filled, so that KAYDET is the step that meets the failure.
void UsersTest::failedWriteIsReported()
{
    QFETCH(bool, editing);
    users->open();
    if (editing) {
        QVERIFY(users->tapUser(QStringLiteral("Kasa")));
        QVERIFY(users->tapButton(QStringLiteral("duzenle3")));
    } else {
        QVERIFY(users->tapButton(QStringLiteral("kisiekleme3")));
    }
    QVERIFY(users->typeInto(QStringLiteral("personeladi"), QStringLiteral("X")));
    QVERIFY(users->typeInto(QStringLiteral("sifre"), QStringLiteral("x")));
    QVERIFY(users->typeInto(QStringLiteral("sifre1"), QStringLiteral("x")));
    baglanti() = Database();  // the connection is gone
    QVERIFY(users->tapButton(QStringLiteral("kaydet")));
    QCOMPARE(env->platform.messageTexts(), QStringList{saveFailed});
    QCOMPARE(env->platform.messages.first().icon, Platform::Icon::Critical);
    // The panel stays open with its text, so the user can try again without typing everything a
    // second time.
    QVERIFY(users->panelShown());
    QCOMPARE(users->box(QStringLiteral("sifre"))->text(), QStringLiteral("x"));
}

// A stored role outside the two usual ones must survive an edit of the name. The role box shows it
// during the edit, so saving does not silently turn it into one of the others.
void UsersTest::unofferedRoleIsKept()
{
    QVERIFY(users->addUser(QStringLiteral("Depocu"), QStringLiteral("d"), QStringLiteral("Depo sevk")) > 0);
    users->open();
    QVERIFY(users->tapUser(QStringLiteral("Depocu")));
    QVERIFY(users->tapButton(QStringLiteral("duzenle3")));
    auto *roles = control<QComboBox>(users->window.data(), QStringLiteral("acilisi"));
    QCOMPARE(roles->currentText(), QStringLiteral("Depo sevk"));
    // The text is added to the name already in the box: "Depocu" becomes "Depocu Ali", the name
    // looked up after the save.
    QVERIFY(users->typeInto(QStringLiteral("personeladi"), QStringLiteral(" Ali")));
    QVERIFY(users->tapButton(QStringLiteral("kaydet")));
    const std::optional<User> edited = users->storedUser(QStringLiteral("Depocu Ali"));
    QVERIFY(edited);
    QCOMPARE(edited->yetki, QStringLiteral("Depo sevk"));
    // A new user is offered the two roles only.
    QVERIFY(users->tapButton(QStringLiteral("kisiekleme3")));
    // The entry that was shown for "Depo sevk" must be gone again, and the selection goes back to
    // the manager role.
    QCOMPARE(roleEntries(*users), (QStringList{roleManager, roleCashier}));
    QCOMPARE(roles->currentText(), roleManager);
}

// Walks through the panel with the Return key alone. The five names give four steps, each checking
// the focus before and after the key press.
void UsersTest::enterChain()
{
    users->open();
    QVERIFY(users->tapButton(QStringLiteral("kisiekleme3")));
    QVERIFY(users->typeInto(QStringLiteral("personeladi"), QStringLiteral("Zeki")));
    const QStringList chain{QStringLiteral("personeladi"), QStringLiteral("sifre"),
                            QStringLiteral("sifre1"), QStringLiteral("acilisi"), QStringLiteral("kaydet")};
    for (int step = 0; step + 1 < chain.size(); ++step) {
        QWidget *from = users->control(chain[step]);
        QVERIFY2(from->hasFocus(), qPrintable(chain[step]));
        // Matches both "sifre" and "sifre1", so each receives one "z". The two are then equal and
        // not empty, and the final save raises neither a refusal nor a question.
        if (chain[step].startsWith(QStringLiteral("sifre")))
            typeText(from, QStringLiteral("z"));
        QTest::keyClick(from, Qt::Key_Return);
        QVERIFY2(users->control(chain[step + 1])->hasFocus(), qPrintable(chain[step + 1]));
    }
    // Return must only move the focus and leave the typed name unchanged.
    QCOMPARE(users->box(QStringLiteral("personeladi"))->text(), QStringLiteral("Zeki"));
    // Enter on KAYDET saves.
    QTest::keyClick(users->control(QStringLiteral("kaydet")), Qt::Key_Return);
    QCOMPARE(env->platform.lastMessage(), QStringLiteral("Eklendi"));
    QVERIFY(users->storedUser(QStringLiteral("Zeki")));
}

// Each picture beside a box belongs to one field and one code. The code is expected in the
// keyboard's "nereye" box once the keyboard is open.
void UsersTest::keyboardPictures_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("code");
    QTest::newRow("name") << "Image1" << "personeladi" << 7;
    QTest::newRow("password") << "Image2" << "sifre" << 8;
    QTest::newRow("password repeat") << "Image3" << "sifre1" << 9;
}

// Taps a picture, types on the on-screen keyboard and checks that ENTER hands the text to the
// right field and hides the keyboard. The word includes "Ş", so a Turkish letter is covered as
// well.
void UsersTest::keyboardPictures()
{
    QFETCH(QString, picture);
    QFETCH(QString, field);
    QFETCH(int, code);
    users->open();
    QVERIFY(users->tapButton(QStringLiteral("kisiekleme3")));
    QVERIFY(tap(users->control(picture)));
    klavyeyeni *keyboard = windows().existing<klavyeyeni>();  // the test screen is 1920 wide
    QVERIFY(keyboard && keyboard->isVisible());
    QCOMPARE(control<QLineEdit>(keyboard, QStringLiteral("nereye"))->text(), QString::number(code));
    for (const QString &letter : {QStringLiteral("Ş"), QStringLiteral("E"), QStringLiteral("N")})
        QVERIFY(tap(keyOf(keyboard, letter)));
    QVERIFY(tap(keyOf(keyboard, QStringLiteral("ENTER"))));
    // text() returns the real content even for the password boxes, whose echo mode affects only
    // what is drawn.
    QCOMPARE(users->box(field)->text(), QStringLiteral("ŞEN"));
    QVERIFY(!keyboard->isVisible());
}

// Only the value "1" ticks the box by itself; "0", "2" and a missing key all leave it clear. In
// the last row the login without a password overrides the stored "0": the box is ticked and
// disabled, and "1" is written back.
void UsersTest::checkBox_data()
{
    QTest::addColumn<QString>("loginPassword");
    QTest::addColumn<QString>("stored");  // "-": no key in the file
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("storedAfter");
    QTest::newRow("flag 1") << "Gizli" << "1" << true << true << "1";
    QTest::newRow("flag 0") << "Gizli" << "0" << false << true << "0";
    QTest::newRow("no flag") << "Gizli" << "-" << false << true << "";
    QTest::newRow("another value asks") << "Gizli" << "2" << false << true << "2";
    QTest::newRow("logged in without password, flag 0") << "" << "0" << true << false << "1";
}

// Checks that the tick, the stored flag and the password prompt agree, first as opened and then
// after two taps on the box.
void UsersTest::checkBox()
{
    QFETCH(QString, loginPassword);
    QFETCH(QString, stored);
    // A manager without a password logs in with an empty one.
    if (loginPassword.isEmpty())
        QVERIFY(baglanti().updateUser(managerId, QStringLiteral("Müdür"), QStringLiteral(""), roleManager,
                                      ActingManager{}));
    // init() has already logged in with the usual password, so the login is repeated to make the
    // one from the row count.
    users->logInAsManager(managerId, loginPassword);
    // init() has stored the flag as "1", so the row without a key has to remove the settings file.
    if (stored == QLatin1String("-"))
        QFile::remove(env->filePath(QStringLiteral("Tavo.dll")));
    else
        storeSetting(QStringLiteral("sifresor1k"), stored);
    users->open();
    QVERIFY(users->tapButton(QStringLiteral("kisiekleme3")));
    QFETCH(bool, ticked);
    QCOMPARE(users->prompt() != nullptr, !ticked);  // the decision agrees with the box
    // A prompt appears only in the rows with a clear box. These all log in with the usual
    // password, so it is the right one to confirm with.
    if (users->prompt())
        QVERIFY(users->confirmPrompt(managerPassword));
    auto *box = control<QCheckBox>(users->window.data(), QStringLiteral("Check1"));
    QCOMPARE(box->text(), QStringLiteral("Açılırken şifre sormasın"));
    QCOMPARE(box->isChecked(), ticked);
    QTEST(box->isEnabled(), "enabled");
    QTEST(storedSetting(QStringLiteral("sifresor1k")), "storedAfter");
    // A disabled box cannot be toggled, so the row without a password ends after its tooltip is
    // checked.
    if (!box->isEnabled()) {
        QCOMPARE(box->toolTip(), QStringLiteral("Şifresiz kullanıcıyla giriş yapıldı"));
        return;
    }
    // Every change of the tick is written at once.
    QVERIFY(tap(box));
    QCOMPARE(box->isChecked(), !ticked);
    // From a ticked box the two taps write "0" and then "1"; from a clear one they write "1" and
    // then "0". A flag of "2" or a missing key therefore ends as "0" and does not return to its
    // earlier state.
    QCOMPARE(storedSetting(QStringLiteral("sifresor1k")), ticked ? QStringLiteral("0") : QStringLiteral("1"));
    QVERIFY(tap(box));
    QCOMPARE(box->isChecked(), ticked);
    QCOMPARE(storedSetting(QStringLiteral("sifresor1k")), ticked ? QStringLiteral("1") : QStringLiteral("0"));
}

// Opens the window by the menu button instead of the fixture, then checks that it is active and in
// the middle of the screen.
void UsersTest::openedFromMainMenu()
{
    menu &mainMenu = windows().get<menu>();
    showInFront(mainMenu);
    QVERIFY(tap(control<GradientButton>(&mainMenu, QStringLiteral("vkCommand1"))));
    auto *window = windows().existing<kullanicilar>();
    QVERIFY(window && window->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(window));
    const QRect screen = window->screen()->availableGeometry();
    // The frame is measured, not just the content. Two pixels of tolerance allow for the rounding
    // of odd sizes.
    QVERIFY(qAbs(window->frameGeometry().center().x() - screen.center().x()) <= 2);
    QVERIFY(qAbs(window->frameGeometry().center().y() - screen.center().y()) <= 2);
}

// Closes the window twice, with and without an open menu, because where the focus goes depends on
// that.
void UsersTest::closingFocusesMenuOrBarcode()
{
    SalesFixture sales(*env);
    menu &mainMenu = windows().get<menu>();
    mainMenu.setWindowState(Qt::WindowNoState);
    showInFront(mainMenu);
    QVERIFY(tap(control<GradientButton>(&mainMenu, QStringLiteral("vkCommand1"))));
    // The window was opened by the menu, so the fixture is given its pointer here; tapButton()
    // below works on that window.
    users->window = windows().existing<kullanicilar>();
    QVERIFY(QTest::qWaitForWindowActive(users->window.data()));
    QVERIFY(users->tapButton(QStringLiteral("kapat")));
    // Objects released with deleteLater() normally wait for the event loop. Delivering these
    // events now lets the next line see that the window is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!windows().existing<kullanicilar>());
    // The window system activates windows with a delay, so the comparison is repeated until it
    // holds or times out.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(&mainMenu));

    // With the menu gone, the focus goes to the barcode box.
    users->open();
    mainMenu.close();
    // Completes a pending deletion of the menu before KAPAT is tapped, so that the window no
    // longer finds a menu to return to.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(users->tapButton(QStringLiteral("kapat")));
    QTRY_VERIFY(sales.barcodeHasFocus());
}

// Creates the main function with a QApplication, which widgets need. The moc file is included
// below because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(UsersTest)
#include "tst_users.moc"
