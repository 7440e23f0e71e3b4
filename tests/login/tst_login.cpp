/*
 * Drives the login window as a user would, with key presses and mouse clicks, then checks what
 * follows in the database, the session, the other windows and the recorded messages. Each test
 * gets a new environment and an open database from init(), puts its users, settings and screen
 * width in place, and then calls openLogin(), because the window acts on them while opening.
 * Answers to questions are queued before the click that asks them. A successful login or a
 * confirmed close destroys the window, so from then on tests look at it only through the guarded
 * pointer login. cleanup() ends the environment and fails the test if anything is left over.
 */
#include "data/backups.h"
#include "data/database.h"
#include "data/passwords.h"
#include "data/programfolder.h"
#include "data/settingsfile.h"
#include "finger.h"
#include "login/frmLogin.h"
#include "login/uyari.h"
#include "menus/menu.h"
#include "sales/satisekrani.h"
#include "session/programbackups.h"
#include "session/sessionstate.h"
#include "session/windowregistry.h"
#include "testenvironment.h"
#include "widgets/displaybutton.h"
#include "widgets/gradientbutton.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

namespace {
const QString wrongPassword = QStringLiteral("Kullanıcı Şifreniz Yanlıştır.");
// Compared whole with the recorded question, so the two blanks before the question mark count as
// well.
const QString closeQuestionText = QStringLiteral("PROGRAMI KAPATMAK İSTEDİĞİNİZE EMİNMİSİNİZ  ?");
// Sits exactly on the length limit of the password box, 20 characters with the blanks counted, and
// mixes Turkish letters with both the dotted and the dotless i.
const QString twentyCharacters = QStringLiteral("Çağrı Işık şifre 123");

// Looks a control up by its object name, read as UTF-8. The tests use the result without a null
// check, so name and type must match a control that exists in the window.
template <class T>
T *child(QWidget &window, const char *name)
{
    return control<T>(&window, QString::fromUtf8(name));
}

// Counts hidden screens as well as visible ones, because topLevelWidgets() lists both. A second
// sales screen that was created but never shown is therefore noticed too.
int liveSalesScreens()
{
    int count = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        count += qobject_cast<satisekrani *>(w) ? 1 : 0;
    return count;
}
}  // namespace

// QTest runs init() and cleanup() around each test function, and around each row where a function
// has a matching _data slot, so each row starts from a new TestEnvironment.
class LoginTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void preparedState();
    void passwordCheck_data();
    void passwordCheck();
    void positionDecidesBetweenNamesakes();
    void legacyPlainPasswordIsUpgraded();
    void rolesSetSession();
    void failedBackupIsToldToTheNextManager_data();
    void failedBackupIsToldToTheNextManager();
    void cashierRestrictionsOnSalesScreen();
    void unknownRoleKeepsLoginOpen();
    void enterTwentyTimesOpensOneSalesScreen();
    void screenWidthRules_data();
    void screenWidthRules();
    void totalDisplayFont_data();
    void totalDisplayFont();
    void noticeClosesByItself();
    void firstUserIsCreatedAsManager();
    void firstUserRefusals_data();
    void firstUserRefusals();
    void unreadableUserTableOffersNothing();
    void unreadableDatabaseOnlyLetsTheProgramClose_data();
    void unreadableDatabaseOnlyLetsTheProgramClose();
    void closeQuestion_data();
    void closeQuestion();
    void windowManagerCloseAsksFirst();
    void updater();
    void supportProgram();
    void passwordShowHide();
    void totalThemeSwitchIsRead();

private:
    // Returns the outcome instead of asserting: QVERIFY leaves only the function it stands in, so
    // a helper has to hand its failure to the test, which wraps the call in QVERIFY.
    [[nodiscard]] bool addUser(const QString &name, const QString &password, const QString &role);
    frmLogin &openLogin();
    [[nodiscard]] bool logIn(int position, const QString &password);

    std::unique_ptr<TestEnvironment> env;
    // Turns null by itself when the window is destroyed, which is how tests prove that it was
    // closed for good. Deletion through deleteLater() waits for the DeferredDelete events, so
    // tests that check for null send those events first.
    QPointer<frmLogin> login;
};

// Opens the database before any window exists, so that a test can add its users first. If the
// check fails here, QTest does not run the test function at all.
void LoginTest::init()
{
    env = std::make_unique<TestEnvironment>();
    baglantiac();
    QVERIFY(baglanti().isOpen());
}

// QTest calls this after a failed test as well, so the environment is ended in either case. Each
// leftover is printed on a line of its own.
void LoginTest::cleanup()
{
    const QStringList looseEnds = endTest(env);
    QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
}

// Writes through the database layer with a default ActingManager, so nobody has to be logged in.
// The order of the calls matters: the first user added stands at position 0 of the login list, the
// second at position 1, and logIn() is given those positions.
bool LoginTest::addUser(const QString &name, const QString &password, const QString &role)
{
    return baglanti().insertUser(name, password, role, ActingManager{});
}

// Keeps the window in login as well as returning it. The reference is good only until the window
// is destroyed; after a login or a confirmed close use the pointer. A window that does not become
// active causes just a warning here, which helps to explain a focus check that fails later.
frmLogin &LoginTest::openLogin()
{
    frmLogin &window = windows().get<frmLogin>();
    login = &window;
    showInFront(window);
    if (!QTest::qWaitForWindowActive(&window))
        qWarning("login window did not become active");
    return window;
}

// As a user does it: choose the position in the list with the arrow keys, type, press Enter.
// False when the login window is not there to use or the position cannot be chosen.
bool LoginTest::logIn(int position, const QString &password)
{
    if (!shown(login)) {
        qWarning("logIn: no login window on screen");
        return false;
    }
    auto *list = child<QComboBox>(*login, "kullanici");
    auto *sifre = child<QLineEdit>(*login, "sifre");
    // Home followed by one Down for each step reaches the row from wherever the list stood:
    // position 1 is Home and a single Down. If the position is already current no key is sent to
    // the list, so the focus does not move by itself and the password box is clicked when it lacks
    // the focus.
    if (list->currentIndex() != position) {
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < position; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        // Choosing a user puts the focus into the password box.
        if (!sifre->hasFocus()) {
            qWarning("logIn: choosing a user left the focus outside the password box");
            return false;
        }
    } else if (!sifre->hasFocus()) {
        QTest::mouseClick(sifre, Qt::LeftButton);
    }
    // Catches a position past the end of the list. With two users, position 2 means two Downs, but
    // the list stops at index 1.
    if (list->currentIndex() != position) {
        qWarning("logIn: position %d cannot be chosen", position);
        return false;
    }
    typeText(sifre, password);
    QTest::keyClick(sifre, Qt::Key_Return);
    // True means only that Enter was pressed. Whether the password was accepted is for the caller
    // to check.
    return true;
}

// The ordinary start with users present: the first one is already selected, the focus waits in the
// password box and the panel for a first user stays hidden. firstUserIsCreatedAsManager() covers
// the opposite case, an empty table.
void LoginTest::preparedState()
{
    QVERIFY(addUser(QStringLiteral("Ayşe"), QStringLiteral("1"), roleManager));
    QVERIFY(addUser(QStringLiteral("Mehmet"), QStringLiteral("2"), roleCashier));
    frmLogin &window = openLogin();
    QCOMPARE(window.windowTitle(), QStringLiteral("Tavo_Vuzod"));
    QCOMPARE(child<QLabel>(window, "ver")->text(), QStringLiteral("Versiyon: 1-0-0"));
    auto *list = child<QComboBox>(window, "kullanici");
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->itemText(0), QStringLiteral("Ayşe"));
    QCOMPARE(list->itemText(1), QStringLiteral("Mehmet"));
    QCOMPARE(list->currentIndex(), 0);
    QVERIFY(child<QLineEdit>(window, "sifre")->hasFocus());
    QVERIFY(child<QPushButton>(window, "cmdOK")->isEnabled());
    QVERIFY(!child<QWidget>(window, "ilkkullanici")->isVisible());
    // The sales screen exists, hidden, before anybody logs in.
    QVERIFY(windows().existing<satisekrani>());
    QVERIFY(!shown<satisekrani>());
    QVERIFY(env->platform.messages.isEmpty());
}

// The refused rows are near misses in letter case, a trailing blank, length or a single letter. A
// comparison that trimmed the text or ignored case would let some of them in.
void LoginTest::passwordCheck_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("right") << "Kasa2024" << "Kasa2024" << true;
    QTest::newRow("wrong") << "Kasa2024" << "Kasa2025" << false;
    QTest::newRow("letter case differs") << "Kasa2024" << "kasa2024" << false;
    QTest::newRow("trailing space") << "Kasa2024" << "Kasa2024 " << false;
    QTest::newRow("empty") << "Kasa2024" << "" << false;
    QTest::newRow("20 characters, Turkish letters and blanks")
        << twentyCharacters << twentyCharacters << true;
    QTest::newRow("one character less") << twentyCharacters << twentyCharacters.left(19) << false;
    // The box takes no 21st character: what was typed is the 20 stored ones.
    QTest::newRow("one character more is not taken")
        << twentyCharacters << twentyCharacters + QChar(u'ş') << true;
    // Only the fifth letter differs: the stored text has Çağrı with a dotless ı, the typed one
    // Çağri with a dotted i.
    QTest::newRow("dotted and dotless i swapped")
        << twentyCharacters << QStringLiteral("Çağri Işık şifre 123") << false;
}

void LoginTest::passwordCheck()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    // Ties the sample text to the real limit. If the two drifted apart, the rows with 19 and 21
    // typed characters would no longer test the edge.
    QCOMPARE(twentyCharacters.size(), Passwords::typedLength);
    QVERIFY(addUser(QStringLiteral("Ayşe"), stored, roleManager));
    openLogin();
    QVERIFY(logIn(0, typed));
    auto *sales = windows().existing<satisekrani>();
    QVERIFY(sales);
    if (accepted) {
        QVERIFY(env->platform.messages.isEmpty());
        QVERIFY(sales->isVisible());
        QVERIFY(!shown(login));
        QCOMPARE(session().yoneticimi, std::optional<int>(1));
        // left(20) cuts the row with 21 typed characters down to what the box took in and leaves
        // shorter texts as they are. The password is kept in the session after a manager's login;
        // rolesSetSession() shows that a cashier's login does not store it.
        QVERIFY(session().girissifresi.matches(typed.left(20)));
    } else {
        // A refusal must leave the window ready for another try: the box emptied, the focus back
        // in it and no role in the session. The second logIn() can therefore type at once, since
        // position 0 is still current.
        QCOMPARE(env->platform.messageTexts(), QStringList{wrongPassword});
        QVERIFY(!sales->isVisible());
        QVERIFY(shown(login));
        QVERIFY(child<QLineEdit>(*login, "sifre")->text().isEmpty());
        QVERIFY(child<QLineEdit>(*login, "sifre")->hasFocus());
        QVERIFY(!session().yoneticimi.has_value());
        // The user stays selected and may try again.
        QCOMPARE(child<QComboBox>(*login, "kullanici")->currentIndex(), 0);
        QVERIFY(logIn(0, stored));
        QVERIFY(sales->isVisible());
    }
}

// The two users share a name but neither password nor role, so a lookup by name would accept "bir"
// at position 1. The final 0 in yoneticimi is the cashier's value and shows that the role too came
// from the second row.
void LoginTest::positionDecidesBetweenNamesakes()
{
    QVERIFY(addUser(QStringLiteral("Ali"), QStringLiteral("bir"), roleManager));
    QVERIFY(addUser(QStringLiteral("Ali"), QStringLiteral("iki"), roleCashier));
    openLogin();
    QVERIFY(logIn(1, QStringLiteral("bir")));  // the first Ali's password at the second Ali's position
    QCOMPARE(env->platform.messageTexts(), QStringList{wrongPassword});
    QVERIFY(logIn(1, QStringLiteral("iki")));
    QVERIFY(shown<satisekrani>());
    QCOMPARE(session().yoneticimi, std::optional<int>(0));
}

void LoginTest::legacyPlainPasswordIsUpgraded()
{
    // Plain SQL puts the password into the table exactly as written, without a hash.
    QSqlQuery insert(baglanti().sql());
    QVERIFY(insert.prepare(QStringLiteral(
        "INSERT INTO kullanici (personeladi, sifre, yetki) VALUES (?, ?, ?)")));
    insert.addBindValue(QStringLiteral("Eski"));
    insert.addBindValue(QStringLiteral("düz metin"));
    insert.addBindValue(roleCashier);
    QVERIFY(insert.exec());
    openLogin();
    QVERIFY(logIn(0, QStringLiteral("düz metin")));
    QVERIFY(shown<satisekrani>());
    const DbResult<std::vector<User>> users = baglanti().userList();
    QVERIFY(users.ok);
    // Checked before value[0] is used. It also shows that the login changed the existing row and
    // did not add a hashed one beside it.
    QCOMPARE(users.value.size(), size_t(1));
    QVERIFY(Passwords::isHashed(users.value[0].sifre));
    QVERIFY(Passwords::matches(users.value[0].sifre, QStringLiteral("düz metin")));
}

void LoginTest::rolesSetSession()
{
    QVERIFY(addUser(QStringLiteral("Müdür"), QStringLiteral("yönetici şifresi"), roleManager));
    QVERIFY(addUser(QStringLiteral("Kasa"), QStringLiteral("kasa"), roleCashier));
    openLogin();
    // The cashier stands at position 1, so a login that took the first user's role would leave 1
    // in yoneticimi instead of 0.
    QVERIFY(logIn(1, QStringLiteral("kasa")));
    QCOMPARE(session().yoneticimi, std::optional<int>(0));
    QVERIFY(session().girissifresi.isEmpty());  // a cashier login leaves it as it was
    // The main menu was created for the restriction, without being shown.
    menu *mainMenu = windows().existing<menu>();
    // existing() gives null where no such window has been made, so this proves that the login
    // created the menu. get() would create it on the spot and hide a failure.
    QVERIFY(mainMenu);
    QVERIFY(!mainMenu->isVisible());
    QVERIFY(!child<GradientButton>(*mainMenu, "vkCommand1")->isEnabled());
    QVERIFY(child<GradientButton>(*mainMenu, "vkCommand2")->isEnabled());
}

void LoginTest::failedBackupIsToldToTheNextManager_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("told");
    QTest::newRow("manager") << roleManager << true;
    QTest::newRow("cashier") << roleCashier << false;
}

// The program's end could not back up (a file stands where the backup folder should be): the
// next manager to log in is told, once; a cashier's login leaves it for the manager.
void LoginTest::failedBackupIsToldToTheNextManager()
{
    QFETCH(QString, role);
    QFETCH(bool, told);
    QVERIFY(addUser(QStringLiteral("Nur"), QStringLiteral("1"), role));
    // An ordinary file at the folder's path keeps the folder from being created, so the backup has
    // nowhere to go.
    QFile blocker(Backups::folderFor(ProgramFolder::databaseFile()));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Runs before the login window opens, so that the failure is already on record. The fixed time
    // lets the text be compared: 14 December 2026, 19:05 must read "14.12.2026 19:05".
    ProgramBackups(DatabasePlace::configured()).atEnd(QDateTime(QDate(2026, 12, 14), QTime(19, 5)));
    openLogin();
    QVERIFY(logIn(0, QStringLiteral("1")));
    QVERIFY(!shown(login));
    // Read only after the login, to see what it left behind. For the manager the record must be
    // gone, or the next login would tell it again; for the cashier it must still be there with its
    // time.
    const QString remaining = Backups::takeRecordedProblems(ProgramFolder::databaseFile());
    if (told) {
        QCOMPARE(env->platform.messages.size(), 1);
        const QString text = env->platform.lastMessage();
        QVERIFY2(text.startsWith(QStringLiteral("VERİTABANININ YEDEĞİ ALINAMADI:\n\n14.12.2026 19:05  "))
                     && text.contains(QStringLiteral("açılamadı")),
                 qPrintable(text));
        QVERIFY(remaining.isEmpty());
    } else {
        QVERIFY(env->platform.messages.isEmpty());
        QVERIFY(remaining.startsWith(QStringLiteral("14.12.2026 19:05")));
    }
}

// The sales screen already exists, hidden, once the login window is open. Both controls can thus
// be seen enabled before the login and disabled after it, which ties the change to the cashier's
// role.
void LoginTest::cashierRestrictionsOnSalesScreen()
{
    QVERIFY(addUser(QStringLiteral("Kasa"), QStringLiteral("kasa"), roleCashier));
    openLogin();
    satisekrani *sales = windows().existing<satisekrani>();
    QVERIFY(sales);
    auto *products = child<QWidget>(*sales, "vkCommand3");
    auto *price = child<QLineEdit>(*sales, "fiyatdegis");
    QVERIFY(products->isEnabled());
    QVERIFY(price->isEnabled());
    QVERIFY(logIn(0, QStringLiteral("kasa")));
    QVERIFY(!products->isEnabled());
    QVERIFY(!price->isEnabled());
}

// The password is right, but the role is neither roleManager nor roleCashier. The message has to
// name the role, and the session must not be given one.
void LoginTest::unknownRoleKeepsLoginOpen()
{
    QVERIFY(addUser(QStringLiteral("Depocu"), QStringLiteral("depo"), QStringLiteral("Depo sevk")));
    // At this width a successful login shows the notice (see screenWidthRules_data()), so its
    // absence below means something.
    env->platform.setScreenWidth(800);
    openLogin();
    QVERIFY(logIn(0, QStringLiteral("depo")));
    QCOMPARE(env->platform.messages.size(), 1);
    QVERIFY(env->platform.lastMessage().contains(QStringLiteral("Depo sevk")));
    QVERIFY(shown(login));
    QVERIFY(!shown<satisekrani>());
    QVERIFY(!windows().existing<uyari>());  // nothing is loading, so no notice
    QVERIFY(!session().yoneticimi.has_value());
}

void LoginTest::enterTwentyTimesOpensOneSalesScreen()
{
    QVERIFY(addUser(QStringLiteral("Ayşe"), QStringLiteral("1"), roleCashier));
    env->platform.setScreenWidth(800);
    openLogin();
    auto *sifre = child<QLineEdit>(*login, "sifre");
    typeText(sifre, QStringLiteral("1"));
    // login is tested before each press because sifre belongs to the window and dangles as soon as
    // the window is destroyed.
    for (int i = 0; i < 20; ++i)
        if (login)
            QTest::keyClick(sifre, Qt::Key_Return);
    // Without this the window could still be waiting for its deletion and login would not be null
    // yet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!login);
    QCOMPARE(liveSalesScreens(), 1);
    QVERIFY(shown<satisekrani>());
    QVERIFY(env->platform.messages.isEmpty());
    // Hidden notices count too, so the result of 1 shows that twenty presses made a single notice,
    // not several of which one is visible.
    int notices = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        notices += qobject_cast<uyari *>(w) ? 1 : 0;
    QCOMPARE(notices, 1);
}

// The rows stand on both sides of each edge. The window is maximised up to 800, the notice appears
// from 640 to 800: 639 is maximised without a notice, 640 and 800 have both, 801 has neither.
void LoginTest::screenWidthRules_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("maximised");
    QTest::addColumn<bool>("notice");
    QTest::newRow("639") << 639 << true << false;
    QTest::newRow("640") << 640 << true << true;
    QTest::newRow("800") << 800 << true << true;
    QTest::newRow("801") << 801 << false << false;
    QTest::newRow("1920") << 1920 << false << false;
}

void LoginTest::screenWidthRules()
{
    QFETCH(int, width);
    QFETCH(bool, maximised);
    QFETCH(bool, notice);
    QVERIFY(addUser(QStringLiteral("Ayşe"), QStringLiteral("1"), roleManager));
    // Must come before openLogin(): the window stores the width in the session and chooses its own
    // size while opening. The notice comes only after the login.
    env->platform.setScreenWidth(width);
    frmLogin &window = openLogin();
    QCOMPARE(session().ekrangenisligi, std::optional<int>(width));
    QCOMPARE(window.isMaximized(), maximised);
    QVERIFY(logIn(0, QStringLiteral("1")));
    QCOMPARE(shown<uyari>(), notice);
    if (notice) {
        uyari &noticeWindow = windows().get<uyari>();
        QCOMPARE(noticeWindow.windowTitle(), QStringLiteral("Uyarı"));
        QCOMPARE(child<QLabel>(noticeWindow, "yazi")->text(),
                 QStringLiteral("Yüklenmesi biraz zaman alabilir."));
    }
}

// The size changes at 640, 641 and 1280. Below 640 the designed size stays, 640 alone gives 80
// points, 641 and 1279 give 90, and 1280 gives 100.
void LoginTest::totalDisplayFont_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<qreal>("points");  // 0: the designed size
    QTest::newRow("639") << 639 << 0.0;
    QTest::newRow("640") << 640 << 80.0;
    QTest::newRow("641") << 641 << 90.0;
    QTest::newRow("1279") << 1279 << 90.0;
    QTest::newRow("1280") << 1280 << 100.0;
}

void LoginTest::totalDisplayFont()
{
    QFETCH(int, width);
    QFETCH(qreal, points);
    // get() creates the sales screen before the login window opens, so the designed size can be
    // read while no width rule has changed it yet.
    const qreal designed = child<DisplayButton>(windows().get<satisekrani>(), "toplam")->fontSize();
    env->platform.setScreenWidth(width);
    openLogin();
    auto *toplam = child<DisplayButton>(windows().get<satisekrani>(), "toplam");
    // The row for 639 has 0 points and is compared with the size read above; the other rows carry
    // the size they expect.
    QCOMPARE(toplam->fontSize(), points == 0 ? designed : points);
}

void LoginTest::noticeClosesByItself()
{
    QVERIFY(addUser(QStringLiteral("Ayşe"), QStringLiteral("1"), roleManager));
    env->platform.setScreenWidth(640);
    openLogin();
    QVERIFY(logIn(0, QStringLiteral("1")));
    QVERIFY(shown<uyari>());
    QPointer<uyari> notice = &windows().get<uyari>();
    QCOMPARE(child<QTimer>(windows().get<uyari>(), "kapat")->interval(), 1500);
    // Polls for up to 5000 ms although the timer runs for 1500, which leaves room for a slow
    // machine. The QPointer stays usable even if the notice is destroyed in the meantime.
    QTRY_VERIFY_WITH_TIMEOUT(!shown(notice), 5000);
    QVERIFY(shown<satisekrani>());

    // "Tamam" closes it at once.
    uyari &again = windows().get<uyari>();
    again.showFor(QStringLiteral("x"), 1500);
    auto *tamam = child<QPushButton>(again, "Command1");
    QCOMPARE(tamam->text(), QStringLiteral("Tamam"));
    QTest::mouseClick(tamam, Qt::LeftButton);
    // Checked straight after the click with no waiting, so it is the button that closed the notice
    // and not the 1500 ms timer.
    QVERIFY(!again.isVisible());
}

// With no user in the table the window asks for one, shows the panel and keeps cmdOK disabled
// until a user has been saved.
void LoginTest::firstUserIsCreatedAsManager()
{
    frmLogin &window = openLogin();
    QCOMPARE(env->platform.messageTexts(), QStringList{QStringLiteral("Kullanıcı ekleyin")});
    auto *panel = child<QWidget>(window, "ilkkullanici");
    auto *ok = child<QPushButton>(window, "cmdOK");
    QVERIFY(panel->isVisible());
    QVERIFY(!ok->isEnabled());
    QCOMPARE(child<QComboBox>(window, "kullanici")->count(), 0);

    auto *name = child<QLineEdit>(window, "ilkad");
    auto *password = child<QLineEdit>(window, "ilksifre");
    auto *repeat = child<QLineEdit>(window, "ilksifretekrar");
    auto *save = child<GradientButton>(window, "ilkkaydet");
    typeText(name, QStringLiteral("Gülşen"));
    typeText(password, twentyCharacters + QStringLiteral("x"));
    QCOMPARE(password->text(), twentyCharacters);  // at most 20 characters
    typeText(repeat, QStringLiteral("başka"));
    QTest::mouseClick(save, Qt::LeftButton);
    // The first message is the request to add a user, the second the refusal. Nothing may have
    // been stored, and the password box is emptied so that it can be typed afresh.
    QCOMPARE(env->platform.messages.size(), 2);  // the two passwords differ
    QVERIFY(baglanti().userList().value.empty());
    QVERIFY(password->text().isEmpty());

    // The name is not typed again. The refusal has to keep it, because the stored user is expected
    // to be "Gülşen".
    typeText(password, twentyCharacters);
    typeText(repeat, twentyCharacters);
    QTest::mouseClick(save, Qt::LeftButton);
    // Still two messages: a successful save says nothing.
    QCOMPARE(env->platform.messages.size(), 2);
    const std::vector<User> users = baglanti().userList().value;
    QCOMPARE(users.size(), size_t(1));
    QCOMPARE(users[0].personeladi, QStringLiteral("Gülşen"));
    QCOMPARE(users[0].yetki, roleManager);
    QVERIFY(Passwords::isHashed(users[0].sifre));
    QVERIFY(!panel->isVisible());
    QVERIFY(ok->isEnabled());
    QCOMPARE(child<QComboBox>(window, "kullanici")->itemText(0), QStringLiteral("Gülşen"));

    // Shows that the new user can log in at once in the same window, and that the stored hash
    // belongs to the full 20 characters.
    QVERIFY(logIn(0, twentyCharacters));
    QVERIFY(shown<satisekrani>());
    QCOMPARE(session().yoneticimi, std::optional<int>(1));
}

// The refusals go from missing input to a failing insert. Blanks alone do not count as a name, and
// "gizli" and "gızli" differ only in the dotted and dotless i. In the last row the input is valid,
// so only the database can refuse it.
void LoginTest::firstUserRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("repeat");
    QTest::addColumn<bool>("databaseRefuses");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty name") << "" << "gizli" << "gizli" << false << "Kullanıcı adını yazın.";
    QTest::newRow("blank name") << "   " << "gizli" << "gizli" << false
                                << "Kullanıcı adını yazın.";
    QTest::newRow("empty password") << "Ayşe" << "" << "" << false << "Şifreyi yazın.";
    QTest::newRow("passwords differ") << "Ayşe" << "gizli" << "gızli" << false
                                      << "Yazdığınız iki şifre aynı değil.";
    QTest::newRow("database refuses the row") << "Ayşe" << "gizli" << "gizli" << true
                                              << "Kullanıcı kaydedilemedi.";
}

void LoginTest::firstUserRefusals()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, repeat);
    QFETCH(bool, databaseRefuses);
    // The trigger aborts each INSERT into kullanici but leaves reading alone, so the window opens
    // as it does over an empty table and fails only when the user is saved.
    if (databaseRefuses)
        QVERIFY(QSqlQuery(baglanti().sql()).exec(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON kullanici BEGIN SELECT RAISE(ABORT, 'x'); END")));
    frmLogin &window = openLogin();
    QCOMPARE(env->platform.messageTexts(), QStringList{QStringLiteral("Kullanıcı ekleyin")});
    const QList<std::pair<const char *, QString>> typed{
        {"ilkad", name}, {"ilksifre", password}, {"ilksifretekrar", repeat}};
    for (const auto &[box, text] : typed) {
        auto *edit = child<QLineEdit>(window, box);
        edit->setFocus();
        typeText(edit, text);
    }
    QVERIFY(tap(child<GradientButton>(window, "ilkkaydet")));
    // One message is the request on opening, the other the refusal.
    QCOMPARE(env->platform.messages.size(), 2);
    // QTEST compares with the message column of the current row, which is why that column is not
    // fetched above.
    QTEST(env->platform.lastMessage(), "message");
    // Whatever the reason for the refusal, the table stays empty, the panel stays open and login
    // stays disabled, so the user can correct the input and save again.
    QVERIFY(baglanti().userList().value.empty());
    QVERIFY(child<QWidget>(window, "ilkkullanici")->isVisible());
    QVERIFY(!child<QPushButton>(window, "cmdOK")->isEnabled());
}

void LoginTest::unreadableUserTableOffersNothing()
{
    QVERIFY(addUser(QStringLiteral("Ayşe"), QStringLiteral("1"), roleManager));
    // Spoil the page that holds the users; the file still opens as our database.
    QSqlQuery query(baglanti().sql());
    // Recent changes may still sit in the write-ahead log. Moving them into the main file and
    // emptying the log makes sure that the page spoiled below is the one read later, not a good
    // copy from the log.
    QVERIFY(query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
    QVERIFY(query.exec(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'kullanici'")));
    QVERIFY(query.next());
    const qint64 page = query.value(0).toLongLong();
    QVERIFY(query.exec(QStringLiteral("PRAGMA page_size")) && query.next());
    const qint64 pageSize = query.value(0).toLongLong();
    query.finish();
    // Drops the connection after the statement is finished, so that neither an open handle nor
    // cached pages stand between the spoiled file and the next reading.
    baglanti() = Database();
    QFile file(ProgramFolder::databaseFile());
    QVERIFY(file.open(QIODevice::ReadWrite));
    // SQLite numbers its pages from 1, so page n begins at (n - 1) * pageSize. With pages of 4096
    // bytes, page 3 begins at byte 8192.
    QVERIFY(file.seek((page - 1) * pageSize));
    QCOMPARE(file.write(QByteArray(pageSize, '\xff')), pageSize);
    file.close();

    frmLogin &window = openLogin();
    // The connection was dropped above, so opening the login window has opened the database again.
    // Only the reading of the users fails, and it fails without a message.
    QVERIFY(baglanti().isOpen());
    QCOMPARE(child<QComboBox>(window, "kullanici")->count(), 0);
    QVERIFY(!child<QPushButton>(window, "cmdOK")->isEnabled());
    // No first user is offered over users that could not be read.
    QVERIFY(!child<QWidget>(window, "ilkkullanici")->isVisible());
    QVERIFY(env->platform.messages.isEmpty());
    // Queued before the click because the question is asked while the click is being handled.
    env->platform.answers.enqueue(Platform::Button::Yes);
    QVERIFY(tap(child<QPushButton>(window, "cmdCancel")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!login);
}

// The second column is the part of the message that tells the user which database was tried. A
// host that begins with a slash is a socket directory to the PostgreSQL client library; this one
// does not exist, so connecting fails without any network.
void LoginTest::unreadableDatabaseOnlyLetsTheProgramClose_data()
{
    QTest::addColumn<QString>("server");  // empty: the kelo.db file
    QTest::addColumn<QString>("named");
    QTest::newRow("kelo.db of another kind") << QString() << QStringLiteral("kelo.db");
    QTest::newRow("server that does not answer")
        << QStringLiteral("host=/nonexistent/kasa-sunucu port=5432 dbname=tavo user=kasa")
        << QStringLiteral("host=/nonexistent/kasa-sunucu");
}

void LoginTest::unreadableDatabaseOnlyLetsTheProgramClose()
{
    QFETCH(QString, server);
    QFETCH(QString, named);
    baglanti() = Database();  // let go of the file before spoiling it
    QFile file(ProgramFolder::databaseFile());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A run of x has no SQLite header, so the file cannot be opened as a database.
    file.write(QByteArray(4096, 'x'));
    file.close();
    // In the server row the spoiled file stays in place as well, but the settings point to the
    // server, and the message has to name that.
    if (!server.isEmpty()) {
        storeSetting(QStringLiteral("veritabani"), QStringLiteral("PostgreSQL"));
        storeSetting(QStringLiteral("sunucu"), server);
    }

    frmLogin &window = openLogin();
    QCOMPARE(env->platform.messages.size(), 1);
    QVERIFY2(env->platform.lastMessage().contains(named), qPrintable(env->platform.lastMessage()));
    QVERIFY(!child<QPushButton>(window, "cmdOK")->isEnabled());
    QVERIFY(!child<QWidget>(window, "ilkkullanici")->isVisible());
    // Enter must do nothing while login is disabled: the window stays and no second message
    // appears.
    QTest::keyClick(child<QLineEdit>(window, "sifre"), Qt::Key_Return);
    QVERIFY(window.isVisible());
    QCOMPARE(env->platform.messages.size(), 1);
    QCOMPARE(QFileInfo(file).size(), qint64(4096));  // never overwritten

    env->platform.answers.enqueue(Platform::Button::Yes);
    QTest::mouseClick(child<QPushButton>(window, "cmdCancel"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!login);
}

// Two ways of asking, the button and Escape, each with the default answer and with Yes.
void LoginTest::closeQuestion_data()
{
    QTest::addColumn<bool>("escape");
    QTest::addColumn<bool>("answerYes");
    QTest::newRow("Kapat, default answer") << false << false;
    QTest::newRow("Escape, default answer") << true << false;
    QTest::newRow("Kapat, Yes") << false << true;
    QTest::newRow("Escape, Yes") << true << true;
}

void LoginTest::closeQuestion()
{
    QFETCH(bool, escape);
    QFETCH(bool, answerYes);
    QVERIFY(addUser(QStringLiteral("Ayşe"), QStringLiteral("1"), roleManager));
    frmLogin &window = openLogin();
    // With nothing queued the fake platform answers with the default button, No, and lists the
    // question as unexpected.
    if (answerYes)
        env->platform.answers.enqueue(Platform::Button::Yes);
    if (escape)
        QTest::keyClick(child<QLineEdit>(window, "sifre"), Qt::Key_Escape);
    else
        QTest::mouseClick(child<QPushButton>(window, "cmdCancel"), Qt::LeftButton);
    QCOMPARE(env->platform.messages.size(), 1);
    const FakePlatform::Message &asked = env->platform.messages.first();
    QCOMPARE(asked.text, closeQuestionText);
    QCOMPARE(asked.title, QStringLiteral("Program kapatma"));
    QCOMPARE(asked.icon, Platform::Icon::Question);
    QCOMPARE(asked.defaultButton, Platform::Button::No);
    if (!answerYes) {
        // Unanswered, the question takes its default button.
        QCOMPARE(env->platform.unexpectedQuestions.size(), 1);
        // This entry was provoked on purpose and has just been checked, so it is removed before
        // the test ends.
        env->platform.unexpectedQuestions.clear();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (answerYes) {
        QVERIFY(!login);
        // Yes ends the whole program, so the hidden sales screen must be gone from the registry
        // too, not just the login window.
        QCOMPARE(windows().count(), 0);
    } else {
        QVERIFY(shown(login));
    }
}

void LoginTest::windowManagerCloseAsksFirst()
{
    QVERIFY(addUser(QStringLiteral("Ayşe"), QStringLiteral("1"), roleManager));
    frmLogin &window = openLogin();
    env->platform.answers.enqueue(Platform::Button::No);
    // Goes through closeEvent() like a close request from the window manager. The No queued above
    // must make the window refuse it.
    window.close();  // Alt+F4
    QCOMPARE(env->platform.lastMessage(), closeQuestionText);
    QVERIFY(window.isVisible());
}

void LoginTest::updater()
{
    QVERIFY(addUser(QStringLiteral("Ayşe"), QStringLiteral("1"), roleManager));
    const QString program = ProgramFolder::siblingProgram(QStringLiteral("guncelle"));
    // The updater lives beside the executable, not in the (temporary) data folder.
    QCOMPARE(QFileInfo(program).absolutePath(), QCoreApplication::applicationDirPath());
    // The first click has to fail, which must show a message and leave the window open. The list
    // is cleared later so that the second click succeeds.
    env->platform.failingPrograms = {program};
    frmLogin &window = openLogin();
    auto *button = child<GradientButton>(window, "yazilimguncelle");
    QCOMPARE(button->caption(), QStringLiteral("Yazılımı Güncelle"));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(env->platform.messages.size(), 1);
    QVERIFY(env->platform.lastMessage().contains(QStringLiteral("Güncelleme programı")));
    // The message shows the path as the platform writes it, with backslashes on Windows, so the
    // expected text is converted in the same way.
    QVERIFY(env->platform.lastMessage().contains(QDir::toNativeSeparators(program)));
    QVERIFY(window.isVisible());

    env->platform.failingPrograms.clear();
    QTest::mouseClick(button, Qt::LeftButton);
    // The failed attempt is not in the list, so 1 stands for the second click alone.
    QCOMPARE(env->platform.started.size(), 1);
    QCOMPARE(env->platform.started.first().program, program);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!login);  // the program ended for the update
    QCOMPARE(windows().count(), 0);
}

// Differs from the updater in two ways: a successful start leaves the login window open, and a
// failed start is silent.
void LoginTest::supportProgram()
{
    QVERIFY(addUser(QStringLiteral("Ayşe"), QStringLiteral("1"), roleManager));
    const QString program = ProgramFolder::siblingProgram(QStringLiteral("RIDOZEVOV"));
    frmLogin &window = openLogin();
    auto *button = child<GradientButton>(window, "destekprograminiac");
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(env->platform.started.size(), 1);
    QCOMPARE(env->platform.started.first().program, program);
    env->platform.failingPrograms = {program};
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(env->platform.messages.isEmpty());
    QVERIFY(window.isVisible());
}

void LoginTest::passwordShowHide()
{
    QVERIFY(addUser(QStringLiteral("Ayşe"), QStringLiteral("1"), roleManager));
    frmLogin &window = openLogin();
    auto *button = child<GradientButton>(window, "vkCommand1");
    auto *sifre = child<QLineEdit>(window, "sifre");
    struct State {
        QLineEdit::EchoMode echo;
        const char *caption;
        qint64 backcolor2;
        const char *tooltip;
    };
    // Only backcolor2 changes between the two states; backcolor1 is expected to be the same in
    // both, so it is checked in the loop and not kept here.
    const State masked{QLineEdit::Password, "ŞİFRE GÖSTER", 65535, "ŞİFREYİ GÖSTERMEK İÇİN TIKLAYIN"};
    const State readable{QLineEdit::Normal, "ŞİFRE GİZLE", 8454016, "ŞİFREYİ GİZLEMEK İÇİN TIKLAYIN"};
    // Each pass checks the state first and clicks afterwards, so three passes cover the way there
    // and back. The third click is not followed by a check.
    for (const State &expected : {masked, readable, masked}) {
        QCOMPARE(sifre->echoMode(), expected.echo);
        QCOMPARE(button->caption(), QString::fromUtf8(expected.caption));
        QCOMPARE(button->backcolor2(), expected.backcolor2);
        QCOMPARE(button->backcolor1(), qint64(16514043));
        QCOMPARE(button->toolTip(), QString::fromUtf8(expected.tooltip));
        QTest::mouseClick(button, Qt::LeftButton);
    }
}

// The setting is read on two occasions: 1 arrives when the window opens, 0 after a login attempt.
// That attempt uses a wrong password on purpose, which shows that the second reading does not
// depend on a successful login.
void LoginTest::totalThemeSwitchIsRead()
{
    QVERIFY(addUser(QStringLiteral("Ayşe"), QStringLiteral("1"), roleManager));
    storeSetting(QStringLiteral("toplamtemadegisken"), QStringLiteral("1"));
    openLogin();
    QCOMPARE(session().toplamtemadegisken.text(), QStringLiteral("1"));
    QVERIFY(session().sonrenk.isUnset());  // loaded by the start-up window, not here
    storeSetting(QStringLiteral("toplamtemadegisken"), QStringLiteral("0"));
    QVERIFY(logIn(0, QStringLiteral("yanlış")));  // read again after every "Giriş"
    QCOMPARE(session().toplamtemadegisken.text(), QStringLiteral("0"));
}

// Supplies main() with the application object that widgets need. The moc output is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(LoginTest)
#include "tst_login.moc"
