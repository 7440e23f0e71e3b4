/*
 * Taps the keys of the on-screen keyboards as a user would and checks what reaches the box that
 * asked for them. A keyboard is opened with its kind and the number of its target, which it keeps
 * in the hidden line `nereye`; the typed text gathers in `yazilan`, and ENTER delivers it while
 * closing drops it. The screen's width decides which alphanumeric keyboard comes up, so a test
 * sets the width before it opens one. The last test tries the whole table of targets against real
 * windows.
 */
#include "customers/musteriler.h"
#include "customers/musterisec.h"
#include "data/database.h"
#include "finger.h"
#include "grids/datagrid.h"
#include "keyboardkeys.h"
#include "keyboards/keyboardtargets.h"
#include "keyboards/onscreenkeyboard.h"
#include "keyboards/openkeyboard.h"
#include "login/frmLogin.h"
#include "menus/kampanyalar.h"
#include "menus/kdvplanlari.h"
#include "products/urunbul.h"
#include "products/urunler.h"
#include "reports/satisraporlar.h"
#include "sales/iadeekrani.h"
#include "sales/satisekrani.h"
#include "salesfixture.h"
#include "session/sessionstate.h"
#include "session/windowregistry.h"
#include "testenvironment.h"
#include "users/kullanicilar.h"
#include "users/sifresorur.h"
#include "utility/displaylist.h"
#include "widgets/displaybutton.h"
#include "widgets/kdvratechoice.h"
#include "widgets/keyboardkey.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One key per character, as a user types a word on the keyboard.
QStringList lettersOf(const QString &word)
{
    QStringList captions;
    for (QChar letter : word)
        captions << QString(letter);
    return captions;
}

// The taps that type `word` on an alphanumeric keyboard that starts in capitals: the letter case
// key before each change between capitals and small letters.
QStringList tapsFor(const QString &word)
{
    // "Kasa-ı" becomes K, abc, a, s, a, -, ı: the key is tapped once before the first small
    // letter, and the sign needs no change. The letter keys' captions follow the case, so the
    // characters themselves serve as captions.
    QStringList taps;
    bool small = false;
    for (QChar character : word) {
        // Figures and signs are no letters and leave the case as it is. `small` says which case
        // the keyboard shows now, and the key's caption names the case it would change to.
        if (character.isLetter() && character.isLower() != small) {
            taps << (small ? u"ABC"_s : u"abc"_s);
            small = !small;
        }
        taps << QString(character);
    }
    return taps;
}

// Looked up anew at each call in the keyboard that is showing, so one must be on screen.
QLineEdit *typedLine()
{
    return control<QLineEdit>(keyboardOnScreen(), QStringLiteral("yazilan"));
}

// For tests that open a keyboard without a login window. The displays are listed again after the
// change, so that the keyboard is chosen by the new width.
void useScreenWidth(FakePlatform &platform, int width)
{
    platform.setScreenWidth(width);
    enumerateDisplays();
}

}  // namespace

// Each test, and each row of its data, starts from a new environment and an open database. Those
// that need a caller open the login, the sales screen or a KDV choice and tap the keyboard picture
// there; the others call openKeyboard() themselves.
class KeyboardTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void keysStandInTheirPlaces_data();
    void keysStandInTheirPlaces();
    void editingKeys_data();
    void editingKeys();
    void passwordTypedOnTheKeyboardLogsIn_data();
    void passwordTypedOnTheKeyboardLogsIn();
    void givenAmountFromTheNumericKeyboard_data();
    void givenAmountFromTheNumericKeyboard();
    void kdvRateFromTheNumericKeyboard_data();
    void kdvRateFromTheNumericKeyboard();
    void keyboardChoiceAndSize_data();
    void keyboardChoiceAndSize();
    void closingDeliversNothing_data();
    void closingDeliversNothing();
    void closedCallerGetsNothing_data();
    void closedCallerGetsNothing();
    void sharedPlaceFollowsTheCaller();
    void everyTargetResolvesOnTheRealWindows();

private:
    frmLogin &openLogin(int width, const QString &password = QStringLiteral("1"));

    std::unique_ptr<TestEnvironment> env;
};

void KeyboardTest::init()
{
    // The environment has to stand before the database is opened, because the connection belongs
    // to the test's own surroundings.
    env = std::make_unique<TestEnvironment>();
    baglantiac();
    QVERIFY(baglanti().isOpen());
}

void KeyboardTest::cleanup()
{
    const QStringList looseEnds = endTest(env);
    QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
}

// Adds one manager with the given password and shows the login window. The user and the screen's
// width are both set before the window is made, so it starts with them.
frmLogin &KeyboardTest::openLogin(int width, const QString &password)
{
    baglanti().insertUser(QStringLiteral("Ayşe"), password, roleManager, ActingManager{});
    env->platform.setScreenWidth(width);
    frmLogin &login = windows().get<frmLogin>();
    showInFront(login);
    // A warning and not a QVERIFY: that macro returns without a value, which a function returning
    // a reference cannot do.
    if (!QTest::qWaitForWindowActive(&login))
        qWarning("login window did not become active");
    return login;
}

void KeyboardTest::keysStandInTheirPlaces_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("caption");
    // A row is its captions from left to right with a blank between them. The test splits at the
    // blanks, so no caption may contain one.
    QTest::addColumn<QStringList>("rows");
    // The caption of the key that reaches down into the last row, or nothing where the keyboard
    // has none.
    QTest::addColumn<QString>("twoRowsHigh");
    // Under the rows above, from the left: the letter case, the signs a product name needs
    // (the password's show key, at the right, only for a password).
    QTest::addColumn<QString>("signsRow");
    // No hidden key is named when the test opens it, so the comma shows and "00" does not.
    QTest::newRow("klavyesayi") << int(KeyboardKind::Numeric) << 1920 << QStringLiteral("Sayılar")
        << QStringList{u"1 2 3"_s, u"4 5 6"_s, u"7 8 9"_s, QStringLiteral("SİL 0 ,"), u"ENTER"_s,
                       u"<----- KAPAT"_s}
        << QString() << QString();
    // The width picks the keyboard: 1920 brings this one, 1024 the next. They differ in the places
    // of some keys, such as L and K, and in the signs, so each has its own rows.
    QTest::newRow("klavyeyeni") << int(KeyboardKind::Alphanumeric) << 1920 << QStringLiteral("Klavye")
        << QStringList{u"1 2 3 4 5 6 7 8 9 0 , ."_s, QStringLiteral("Q W E R T Y U I O P Ğ /"),
                       QStringLiteral("@ A S D F G H J L K Ş İ"),
                       QStringLiteral("SİL Z X C V B N M Ö Ç Ü *"),
                       QStringLiteral("<----- BOŞLUK ENTER KAPAT")}
        << QStringLiteral("SİL") << u"abc - % & + ( )"_s;
    QTest::newRow("klavyeyeni2") << int(KeyboardKind::Alphanumeric) << 1024 << QStringLiteral("Klavye")
        << QStringList{u"1 2 3 4 5 6 7 8 9 0 ' /"_s, QStringLiteral("Q W E R T Y U I O P Ğ Ü"),
                       QStringLiteral("@ A S D F G H J K L Ş İ"),
                       QStringLiteral("SİL Z X C V B N M Ö Ç . ,"),
                       QStringLiteral("<----- BOŞLUK ENTER Kapat")}
        << QStringLiteral("SİL") << u"abc - % & + * ( )"_s;
}

void KeyboardTest::keysStandInTheirPlaces()
{
    QFETCH(int, kind);
    QFETCH(int, width);
    QFETCH(QString, caption);
    QFETCH(QStringList, rows);
    QFETCH(QString, twoRowsHigh);
    QFETCH(QString, signsRow);
    useScreenWidth(env->platform, width);
    // Target 1 is any target that does for opening; nothing is delivered in this test.
    openKeyboard(KeyboardKind(kind), 1);
    OnScreenKeyboard *keyboard = keyboardOnScreen();
    QVERIFY(keyboard);
    QCOMPARE(keyboard->windowTitle(), caption);
    QVERIFY(!control<QLineEdit>(keyboard, QStringLiteral("nereye"))->isVisible());
    QCOMPARE(control<QLineEdit>(keyboard, QStringLiteral("nereye"))->text(), QStringLiteral("1"));
    // Lets the layout settle, since the positions are read straight after this.
    QApplication::processEvents();

    // Starts at the lower edge of the typed line, so the first row has to stand below it, and
    // afterwards each row below the one before.
    int rowTop = typedLine()->geometry().bottom();
    int left = 0;
    int right = 0;
    // Counts the keys found by caption. The comparison at the end with the keys that exist shows
    // one that no row names: the numeric keyboard has 3 + 3 + 3 + 3 + 1 + 2 = 15 here and one
    // hidden.
    int keysOnScreen = 0;
    for (const QString &row : rows) {
        const QStringList captions = row.split(u' ');
        // A missing first key gives -1, which fails the next check with the row's captions instead
        // of reading through a null pointer.
        const int top = visibleKey(captions.first()) ? visibleKey(captions.first())->y() : -1;
        QVERIFY2(top > rowTop, qPrintable(row));
        int previousRight = -1;
        for (const QString &key : captions) {
            KeyboardKey *button = visibleKey(key);
            QVERIFY2(button, qPrintable(key));
            QCOMPARE(button->y(), top);
            // Each key has to begin to the right of the end of the one before, which checks the
            // order and that none overlap.
            QVERIFY2(button->x() > previousRight, qPrintable(key + u" out of order in "_s + row));
            // Large enough for a finger.
            QVERIFY(button->height() >= 40);
            // A finger that rests on a key must not type its character again and again.
            QVERIFY(!button->autoRepeat());
            // A key that took the focus would take it from the typed line, where the cursor and
            // the physical keyboard's Enter belong.
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
            previousRight = button->geometry().right();
        }
        // The first row sets the two edges that the later rows are measured against.
        if (row == rows.first()) {
            left = visibleKey(captions.first())->x();
            right = visibleKey(captions.last())->geometry().right();
        }
        // Every row spans the keyboard's whole width (the last one beside a key two rows high).
        if (row == rows.last() && !twoRowsHigh.isEmpty())
            QVERIFY(visibleKey(captions.first())->x() > visibleKey(twoRowsHigh)->geometry().right());
        else
            QCOMPARE(visibleKey(captions.first())->x(), left);
        QCOMPARE(visibleKey(captions.last())->geometry().right(), right);
        rowTop = top;
        keysOnScreen += captions.size();
    }
    // The tall key starts in the row before and must end level with the last one. It is named in
    // its upper row alone, so the count takes it once.
    if (!twoRowsHigh.isEmpty())
        QCOMPARE(visibleKey(twoRowsHigh)->geometry().bottom(),
                 visibleKey(rows.last().split(u' ').first())->geometry().bottom());
    if (!signsRow.isEmpty()) {
        const QStringList captions = signsRow.split(u' ');
        const int top = visibleKey(captions.first())->y();
        // rowTop still holds the last row's position, so the signs have to stand under it. Their
        // right edge is not compared, because the hidden show key has its place there.
        QVERIFY(top > rowTop);
        QCOMPARE(visibleKey(captions.first())->x(), left);
        int previousRight = -1;
        for (const QString &key : captions) {
            KeyboardKey *button = visibleKey(key);
            QVERIFY2(button, qPrintable(key));
            QCOMPARE(button->y(), top);
            QVERIFY2(button->x() > previousRight, qPrintable(key));
            previousRight = button->geometry().right();
        }
        keysOnScreen += captions.size();
    }
    // One key is hidden: the numeric keyboard's "00", or the show key of a line that is no
    // password.
    QCOMPARE(keysOnScreen, int(keyboard->findChildren<KeyboardKey *>().size()) - 1);
}

void KeyboardTest::editingKeys_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("width");
    // The hidden key travels as an int and is turned back into a HiddenKey by the test. The rows
    // for the alphanumeric keyboards pass 0.
    QTest::addColumn<int>("hidden");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("line");
    const int numeric = int(KeyboardKind::Numeric);
    const int letters = int(KeyboardKind::Alphanumeric);
    const int comma = int(HiddenKey::Comma);
    const int doubleZero = int(HiddenKey::DoubleZero);
    // There is nothing to take away, and the line simply stays empty.
    QTest::newRow("<----- on an empty line") << numeric << 1920 << comma << QStringList{u"<-----"_s} << u""_s;
    QTest::newRow("<----- takes the last character")
        << numeric << 1920 << comma << QStringList{u"1"_s, u"2"_s, u"<-----"_s} << u"1"_s;
    // The one key types two zeros: 1 and then 00 make 100.
    QTest::newRow("00 where , is hidden") << numeric << 1920 << comma << QStringList{u"1"_s, u"00"_s} << u"100"_s;
    QTest::newRow(", where 00 is hidden")
        << numeric << 1920 << doubleZero << QStringList{u"1"_s, u","_s, u"5"_s} << u"1,5"_s;
    // 78 is wiped as a whole, not by one character, and typing goes on at once with 9.
    QTest::newRow("SİL empties the line")
        << numeric << 1920 << comma << QStringList{u"7"_s, u"8"_s, QStringLiteral("SİL"), u"9"_s} << u"9"_s;
    // K and L stand in different places on the two keyboards, so both are tapped to see that
    // caption and character agree.
    QTest::newRow("L types one L on klavyeyeni2") << letters << 1024 << 0 << QStringList{u"L"_s} << u"L"_s;
    QTest::newRow("L and K on klavyeyeni") << letters << 1920 << 0 << QStringList{u"L"_s, u"K"_s} << u"LK"_s;
    QTest::newRow("Turkish capitals on klavyeyeni")
        << letters << 1920 << 0 << lettersOf(QStringLiteral("ÇĞİÖŞÜ")) << QStringLiteral("ÇĞİÖŞÜ");
    QTest::newRow("Turkish capitals on klavyeyeni2")
        << letters << 1024 << 0 << lettersOf(QStringLiteral("ÇĞİÖŞÜ")) << QStringLiteral("ÇĞİÖŞÜ");
    QTest::newRow("BOŞLUK types a blank")
        << letters << 1920 << 0 << QStringList{u"A"_s, QStringLiteral("BOŞLUK"), u"B"_s} << u"A B"_s;
    QTest::newRow("signs on klavyeyeni")
        << letters << 1920 << 0 << QStringList{u"@"_s, u"/"_s, u"*"_s, u","_s, u"."_s} << u"@/*,."_s;
    QTest::newRow("signs on klavyeyeni2")
        << letters << 1024 << 0 << QStringList{u"@"_s, u"'"_s, u"/"_s, u"."_s, u","_s} << u"@'/.,"_s;
    // AB is emptied, the next key finds nothing to take, then CD loses its D. What remains is C.
    QTest::newRow("SİL and <----- on klavyeyeni2")
        << letters << 1024 << 0
        << QStringList{u"A"_s, u"B"_s, QStringLiteral("SİL"), u"<-----"_s, u"C"_s, u"D"_s, u"<-----"_s} << u"C"_s;
}

void KeyboardTest::editingKeys()
{
    QFETCH(int, kind);
    QFETCH(int, width);
    QFETCH(int, hidden);
    QFETCH(QStringList, keys);
    QFETCH(QString, line);
    useScreenWidth(env->platform, width);
    openKeyboard(KeyboardKind(kind), 1, HiddenKey(hidden));
    // The focus checks below mean something only in an active window.
    QVERIFY(QTest::qWaitForWindowActive(keyboardOnScreen()));
    for (const QString &key : keys) {
        QVERIFY2(tapKey(key), qPrintable(key));
        // The line keeps the focus, with the cursor after its last character.
        QVERIFY(typedLine()->hasFocus());
        // A cursor anywhere else would put the next key's character into the middle of the text.
        QCOMPARE(typedLine()->cursorPosition(), int(typedLine()->text().size()));
    }
    QCOMPARE(typedLine()->text(), line);
    // Target 1 is no password, so the text shows as it is typed.
    QCOMPARE(typedLine()->echoMode(), QLineEdit::Normal);
}

void KeyboardTest::passwordTypedOnTheKeyboardLogsIn_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("keyboard");
    QTest::addColumn<bool>("physicalEnter");
    QTest::addColumn<QString>("password");
    // Capitals alone need no change of case, since the keyboard starts in capitals.
    const QString capitals = QStringLiteral("ŞİFRE");
    QTest::newRow("klavyeyeni, ENTER") << 1920 << "klavyeyeni" << false << capitals;
    QTest::newRow("klavyeyeni2, ENTER") << 1024 << "klavyeyeni2" << false << capitals;
    QTest::newRow("klavyeyeni2 on a small screen, ENTER") << 800 << "klavyeyeni2" << false << capitals;
    // The physical Enter has to do the same as the ENTER key, as the focus stays in the typed
    // line.
    QTest::newRow("klavyeyeni, Enter on the keyboard's line") << 1920 << "klavyeyeni" << true << capitals;
    // Passwords set on a physical keyboard: small letters (the Turkish ı and i among them) and
    // signs.
    QTest::newRow("small letters on klavyeyeni") << 1920 << "klavyeyeni" << false
                                                 << QStringLiteral("Kasa-ıi%1&I");
    // The case changes four times here: before d, before İ, before i and before Ş. The + and *
    // between them need none.
    QTest::newRow("small letters on klavyeyeni2") << 1024 << "klavyeyeni2" << false
                                                  << QStringLiteral("dükkan+İi*Ş");
}

void KeyboardTest::passwordTypedOnTheKeyboardLogsIn()
{
    QFETCH(int, width);
    QFETCH(QString, keyboard);
    QFETCH(bool, physicalEnter);
    QFETCH(QString, password);
    // A successful login may take its window away. The pointer then becomes null by itself, so the
    // check for the window further down does not touch a deleted object.
    QPointer<frmLogin> login = &openLogin(width, password);
    QVERIFY(tap(control(login, QStringLiteral("Image3"))));
    QVERIFY(keyboardOnScreen());
    QCOMPARE(keyboardOnScreen()->objectName(), keyboard);
    // 18 is the number under which the login's password box is known among the targets.
    QCOMPARE(control<QLineEdit>(keyboardOnScreen(), QStringLiteral("nereye"))->text(),
             QStringLiteral("18"));
    // The password never shows in clear on the keyboard either.
    QCOMPARE(typedLine()->echoMode(), QLineEdit::Password);
    QVERIFY(tapKeys(tapsFor(password)));
    QCOMPARE(typedLine()->text(), password);
    // displayText() is what the line shows on screen, while text() above is what it holds; the two
    // must differ for a password.
    QVERIFY(typedLine()->displayText() != password);
    // Shown on request, as the login shows its own box, and hidden again.
    QVERIFY(tapKey(u"GÖSTER"_s));
    QCOMPARE(typedLine()->displayText(), password);
    QVERIFY(tapKey(u"GİZLE"_s));
    QVERIFY(typedLine()->displayText() != password);

    if (physicalEnter)
        QTest::keyClick(typedLine(), Qt::Key_Return);
    else
        QVERIFY(tapKey(QStringLiteral("ENTER")));
    QVERIFY(!keyboardOnScreen());
    // The sales screen may come up only after events have run, so this waits for it instead of
    // looking once.
    QTRY_VERIFY(shown<satisekrani>());
    QVERIFY(!shown(login));
    // openLogin() created the user as a manager, and the session has to say so.
    QCOMPARE(session().yoneticimi, std::optional<int>(1));
    QVERIFY(session().girissifresi.matches(password));
    QVERIFY(!env->platform.messageTexts().contains(QStringLiteral("Kullanıcı Şifreniz Yanlıştır.")));
}

void KeyboardTest::givenAmountFromTheNumericKeyboard_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("ver2");
    QTest::addColumn<QString>("verilen");
    QTest::addColumn<QString>("kalan");
    // The product costs 12,30, so 50 leaves 37,7 and 17,5 leaves 5,2.
    QTest::newRow("50") << QStringList{u"5"_s, u"0"_s} << u"50"_s << u"50"_s << u"37,7"_s;
    QTest::newRow("17,5") << QStringList{u"1"_s, u"7"_s, u","_s, u"5"_s} << u"17,5"_s << u"17,5"_s << u"5,2"_s;
    // An empty line is still delivered and the rest is worked out again, which shows in the form:
    // "-12,3" instead of the "-12,30" from before.
    QTest::newRow("ENTER on an empty line") << QStringList{} << "0,00" << "0" << "-12,3";
    // A text that is no number leaves the box and both captions exactly as they were, down to
    // their two decimals.
    QTest::newRow("a lone comma changes nothing") << QStringList{u","_s} << u"0,00"_s << u"0,00"_s << u"-12,30"_s;
    QTest::newRow("two commas change nothing")
        << QStringList{u"1"_s, u","_s, u"2"_s, u","_s} << u"0,00"_s << u"0,00"_s << u"-12,30"_s;
}

void KeyboardTest::givenAmountFromTheNumericKeyboard()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, ver2);
    QFETCH(QString, verilen);
    QFETCH(QString, kalan);
    SalesFixture sales(*env);
    QVERIFY(sales.addProduct(QStringLiteral("1"), QStringLiteral("EKMEK"), 12.3));
    QVERIFY(sales.scan(QStringLiteral("1")));
    QCOMPARE(sales.caption(QStringLiteral("kalan")), QStringLiteral("-12,30"));
    // Kept for the end: the Enter that follows the delivery must not be taken for another scan of
    // a product.
    const int rows = sales.rows();

    // The picture beside the money given, whose target is number 8.
    QVERIFY(sales.tap(QStringLiteral("Image4")));
    QVERIFY(keyboardOnScreen());
    QCOMPARE(keyboardOnScreen()->objectName(), QStringLiteral("klavyesayi"));
    QCOMPARE(control<QLineEdit>(keyboardOnScreen(), QStringLiteral("nereye"))->text(),
             QStringLiteral("8"));
    // An amount needs decimals, so the comma has the place that "00" takes for whole numbers.
    QVERIFY(visibleKey(QStringLiteral(",")));
    QVERIFY(!visibleKey(QStringLiteral("00")));
    QVERIFY(tapKeys(keys));
    QVERIFY(tapKey(QStringLiteral("ENTER")));

    QVERIFY(!keyboardOnScreen());
    QCOMPARE(sales.edit(QStringLiteral("ver2"))->text(), ver2);
    QCOMPARE(sales.display(QStringLiteral("verilen"))->caption(), verilen);
    // What remains is reckoned from the delivered amount by the sales screen itself; the test
    // triggers nothing beyond the tap on ENTER.
    QCOMPARE(sales.display(QStringLiteral("kalan"))->caption(), kalan);
    // The Enter that follows reaches ver2, whose Enter hands the focus back to the barcode box.
    QTRY_VERIFY(sales.barcodeHasFocus());
    QCOMPARE(sales.rows(), rows);
}

void KeyboardTest::kdvRateFromTheNumericKeyboard_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("kdvdiger");
    // An empty optional means that no rate is chosen, which is not the same as a rate of 0.
    QTest::addColumn<std::optional<int>>("rate");
    QTest::addColumn<QStringList>("messages");
    const QStringList none;
    const QStringList refused{QStringLiteral("KDV oranı 0 ile 99 arasında bir tam sayı olmalı.")};
    QTest::newRow("editor, 18") << "editor" << QStringList{u"1"_s, u"8"_s} << u"18"_s
                                << std::optional(18) << none;
    // 00 is a valid way to write zero: the box keeps the two figures, the rate is 0.
    QTest::newRow("editor, 0 as 00") << "editor" << QStringList{u"00"_s} << u"00"_s
                                     << std::optional(0) << none;
    // 1 and 00 make 100, above the highest rate of 99. The box is emptied, the message comes, and
    // the shop's 20 that was lit before counts again.
    QTest::newRow("editor, 100 refused") << "editor" << QStringList{u"1"_s, u"00"_s} << QString()
                                         << std::optional(20) << refused;
    // An empty line is no mistake, so there is no message, but it also takes away the rate that
    // was lit.
    QTest::newRow("editor, empty: nothing chosen") << "editor" << QStringList{} << QString()
                                                   << std::optional<int>() << none;
    QTest::newRow("planned changes, 8") << "plans" << QStringList{u"8"_s} << u"8"_s
                                        << std::optional(8) << none;
}

void KeyboardTest::kdvRateFromTheNumericKeyboard()
{
    QFETCH(QString, window);
    QFETCH(QStringList, keys);
    QFETCH(QString, kdvdiger);
    QFETCH(std::optional<int>, rate);
    QFETCH(QStringList, messages);
    // Two windows hold the same kind of rate choice. Both have to open the same keyboard and take
    // its text, so all that follows goes through this pointer.
    KdvRateChoice *choice = nullptr;
    if (window == QLatin1String("editor")) {
        urunler &products = windows().get<urunler>();
        showInFront(products);
        products.urunekle();  // the shop's rate, 20 %, lit
        QVERIFY(QTest::qWaitForWindowActive(&products));
        choice = control<KdvRateChoice>(control(&products, u"kisiekle2"_s), u"kdvorani"_s);
    } else {
        // The planned changes are opened as a manager.
        session().yoneticimi = 1;
        kdvplanlari &plans = windows().get<kdvplanlari>();
        plans.openFresh();
        QVERIFY(QTest::qWaitForWindowActive(&plans));
        choice = control<KdvRateChoice>(&plans, u"yenioran"_s);
    }
    QVERIFY(tap(control(choice, u"kdvdigerk"_s)));
    QVERIFY(keyboardOnScreen());
    QCOMPARE(keyboardOnScreen()->objectName(), QStringLiteral("klavyesayi"));
    QVERIFY(visibleKey(QStringLiteral("00")));  // a rate is a whole percent
    QVERIFY(!visibleKey(QStringLiteral(",")));
    QVERIFY(tapKeys(keys));
    QVERIFY(tapKey(QStringLiteral("ENTER")));

    QVERIFY(!keyboardOnScreen());
    // Compared as a whole list, so a message that was not expected fails as well as one that is
    // missing.
    QCOMPARE(env->platform.messageTexts(), messages);
    env->platform.messages.clear();
    // The box holds the text as typed and rate() the number made of it; for 00 these are "00" and
    // 0.
    QCOMPARE(choice->box()->text(), kdvdiger);
    QCOMPARE(choice->rate(), rate);
}

void KeyboardTest::keyboardChoiceAndSize_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("keyboard");
    QTest::addColumn<bool>("maximised");
    // The widths stand on both sides of the two limits: up to 1024 klavyeyeni2 comes up and from
    // 1025 klavyeyeni; up to 1280 the keyboard fills the screen and from 1281 it does not.
    QTest::newRow("800") << 800 << "klavyeyeni2" << true;
    QTest::newRow("1024") << 1024 << "klavyeyeni2" << true;
    QTest::newRow("1025") << 1025 << "klavyeyeni" << true;
    QTest::newRow("1280") << 1280 << "klavyeyeni" << true;
    QTest::newRow("1281") << 1281 << "klavyeyeni" << false;
    QTest::newRow("1920") << 1920 << "klavyeyeni" << false;
}

void KeyboardTest::keyboardChoiceAndSize()
{
    QFETCH(int, width);
    QFETCH(QString, keyboard);
    QFETCH(bool, maximised);
    frmLogin &login = openLogin(width);
    QVERIFY(tap(control(&login, QStringLiteral("Image3"))));
    QVERIFY(keyboardOnScreen());
    QCOMPARE(keyboardOnScreen()->objectName(), keyboard);
    QCOMPARE(keyboardOnScreen()->isMaximized(), maximised);
    // The two keyboards spell the caption of their closing key differently, and keys are found by
    // their exact caption.
    QVERIFY(tapKey(keyboard == QLatin1String("klavyeyeni2") ? QStringLiteral("Kapat")
                                                            : QStringLiteral("KAPAT")));

    // The choice is shared: the numeric keyboard follows it, and loading one keyboard creates
    // no other.
    openKeyboard(KeyboardKind::Numeric, 1, HiddenKey::Comma);
    QVERIFY(keyboardOnScreen());
    QCOMPARE(keyboardOnScreen()->isMaximized(), maximised);
    // existing() only looks for a window, so a null answer shows that the other keyboard was not
    // made along the way.
    QCOMPARE(windows().existing<klavyeyeni>() != nullptr, keyboard == QLatin1String("klavyeyeni"));
    QCOMPARE(windows().existing<klavyeyeni2>() != nullptr, keyboard == QLatin1String("klavyeyeni2"));
}

void KeyboardTest::closingDeliversNothing_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("how");
    QTest::newRow("KAPAT on klavyeyeni") << 1920 << "KAPAT";
    QTest::newRow("Kapat on klavyeyeni2") << 1024 << "Kapat";
    QTest::newRow("Escape on klavyeyeni2") << 1024 << "Escape";
}

void KeyboardTest::closingDeliversNothing()
{
    QFETCH(int, width);
    QFETCH(QString, how);
    frmLogin &login = openLogin(width);
    auto *sifre = control<QLineEdit>(&login, QStringLiteral("sifre"));
    // The box holds a text beforehand, so a delivery of "23" would show, and so would an empty
    // one.
    typeText(sifre, QStringLiteral("1"));
    QVERIFY(tap(control(&login, QStringLiteral("Image3"))));
    QVERIFY(QTest::qWaitForWindowActive(keyboardOnScreen()));
    QVERIFY(tapKeys({u"2"_s, u"3"_s}));
    // Escape has no key on the screen and goes to the typed line as from a physical keyboard.
    if (how == QLatin1String("Escape"))
        QTest::keyClick(typedLine(), Qt::Key_Escape);
    else
        QVERIFY(tapKey(how));
    QVERIFY(!keyboardOnScreen());
    QCOMPARE(sifre->text(), QStringLiteral("1"));
    QVERIFY(login.isVisible());
    // The password in the box would be the right one, so a stray Enter sent to the login would
    // have opened the sales screen.
    QVERIFY(!shown<satisekrani>());

    // The next opening starts with an empty line.
    QVERIFY(tap(control(&login, QStringLiteral("Image3"))));
    QVERIFY(keyboardOnScreen());
    QCOMPARE(typedLine()->text(), QString());
}

void KeyboardTest::closedCallerGetsNothing_data()
{
    QTest::addColumn<bool>("destroyed");
    QTest::newRow("caller closed") << true;
    QTest::newRow("caller hidden") << false;
}

void KeyboardTest::closedCallerGetsNothing()
{
    QFETCH(bool, destroyed);
    {
        // The block ends the fixture while the keyboard is still open with 50 typed, so that ENTER
        // has to cope with a caller that is gone or out of sight.
        SalesFixture sales(*env);
        QVERIFY(sales.tap(QStringLiteral("Image4")));
        QVERIFY(tapKeys({u"5"_s, u"0"_s}));
        if (destroyed)
            delete sales.screen;
        else
            sales.screen->hide();
    }
    // Counted after the caller has gone and before ENTER. An equal number afterwards means that
    // the delivery made no new window to put the text into.
    const int windowsBefore = int(QApplication::topLevelWidgets().size());
    QVERIFY(tapKey(QStringLiteral("ENTER")));
    QVERIFY(!keyboardOnScreen());
    // processEvents() alone does not carry out deletions asked for with deleteLater(), so they are
    // sent here before the windows are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    QCOMPARE(int(QApplication::topLevelWidgets().size()), windowsBefore);
    if (destroyed) {
        QVERIFY(!windows().existing<satisekrani>());
    } else {
        // A hidden screen still exists, but it must neither come back nor take the 50: its box
        // keeps the starting value.
        satisekrani *screen = windows().existing<satisekrani>();
        QVERIFY(screen);
        QVERIFY(!screen->isVisible());
        QCOMPARE(control<QLineEdit>(screen, QStringLiteral("ver2"))->text(), QStringLiteral("0,00"));
    }
}

void KeyboardTest::sharedPlaceFollowsTheCaller()
{
    // The sales screen is there for the second half, which opens the keyboard from its own
    // picture.
    SalesFixture sales(*env);
    // As the product editor opens it for a barcode: "00" shows in the place of ",".
    openKeyboard(KeyboardKind::Numeric, 1, HiddenKey::Comma);
    QVERIFY(visibleKey(QStringLiteral("00")));
    QVERIFY(!visibleKey(QStringLiteral(",")));
    QApplication::processEvents();
    // Kept to compare with the comma's place later; the events run before this let the layout
    // finish.
    const QRect place = visibleKey(QStringLiteral("00"))->geometry();
    // Something is typed and dropped on purpose, so the empty line at the end shows that the next
    // caller does not find it.
    QVERIFY(tapKeys({u"1"_s, u"00"_s}));
    QVERIFY(tapKey(QStringLiteral("KAPAT")));
    QVERIFY(!keyboardOnScreen());

    // Then from the money given: "," in the same place, the line empty again.
    QVERIFY(sales.tap(QStringLiteral("Image4")));
    QVERIFY(keyboardOnScreen());
    QVERIFY(visibleKey(QStringLiteral(",")));
    QVERIFY(!visibleKey(QStringLiteral("00")));
    QApplication::processEvents();
    QCOMPARE(visibleKey(QStringLiteral(","))->geometry(), place);
    QCOMPARE(typedLine()->text(), QString());
}

void KeyboardTest::everyTargetResolvesOnTheRealWindows()
{
    // Every window that offers a field to the keyboards, on screen.
    frmLogin &login = openLogin(1920);
    satisekrani &sales = windows().get<satisekrani>();
    sales.show();
    urunler &products = windows().get<urunler>();
    products.show();
    // The editor panel has to be open for its boxes to be in use.
    products.urunekle();
    kullanicilar &users = windows().get<kullanicilar>();
    showInFront(users);
    users.kullaniciekle();  // the editor panel with its three boxes
    // The users window is handed over as the one that asks for the password, so this window's box
    // is on screen as well.
    windows().get<sifresorur>().openForUsers(users, users);
    windows().get<urunbul>().show();
    windows().get<satisraporlar>().show();
    // The customer choice with a sale over a limit of nothing: the manager's password is asked,
    // and a payment is being taken.
    QVERIFY(baglanti().insertProduct({0, u"1"_s, u"SU"_s, 1, 5, 10}));
    // The last two sums are zero, so a sale of any amount is over what this customer may owe.
    QVERIFY(baglanti().insertCustomer({0, u"AYŞE"_s, QString(), Money(), Money()}));
    sales.scanBarcode(u"1"_s);
    QVERIFY(tap(control(&sales, u"veresiye"_s)));
    musterisec *chooser = windows().existing<musterisec>();
    QVERIFY(chooser && QTest::qWaitForWindowActive(chooser));
    auto *customers = control<DataGrid>(chooser, u"TDBGrid1"_s);
    // Chooses the customer in the first row with a tap on the second column; the buttons below act
    // on the chosen row.
    QVERIFY(tapAt(customers->viewport(), customers->visualRect(customers->model()->index(0, 1)).center()));
    QVERIFY(tap(control(chooser, u"veresiyeyaz"_s)));
    QVERIFY(tap(control(chooser, u"tahsilat"_s)));
    // The customers window with a customer's card and a payment open.
    musteriler &accounts = windows().get<musteriler>();
    showInFront(accounts);
    QVERIFY(QTest::qWaitForWindowActive(&accounts));
    auto *accountList = control<DataGrid>(&accounts, u"TDBGrid1"_s);
    QVERIFY(tapAt(accountList->viewport(), accountList->visualRect(accountList->model()->index(0, 1)).center()));
    QVERIFY(tap(control(&accounts, u"tahsilat"_s)));
    QVERIFY(tap(control(&accounts, u"yenimusteri"_s)));
    QVERIFY(login.isVisible());
    // The KDV rate's box takes the text in the window whose keyboard picture was tapped.
    session().yoneticimi = 1;
    kdvplanlari &kdvPlans = windows().get<kdvplanlari>();
    kdvPlans.openFresh();
    QVERIFY(QTest::qWaitForWindowActive(&kdvPlans));
    // The window has two such choices. Tapping the picture of this one marks where the text has to
    // go, and closing the keyboard afterwards delivers nothing.
    QVERIFY(tap(control(control(&kdvPlans, u"eskioran"_s), u"kdvdigerk"_s)));
    QVERIFY(tapKey(QStringLiteral("KAPAT")));
    kampanyalar &campaigns = windows().get<kampanyalar>();
    campaigns.openFresh();
    QVERIFY(QTest::qWaitForWindowActive(&campaigns));
    // The return window without a receipt (its reason box), asking for the password again.
    QVERIFY(baglanti().insertUser(u"MÜDÜR"_s, u"1234"_s, roleManager, ActingManager{}));
    iadeekrani &returns = windows().get<iadeekrani>();
    // The returns window works on the till of the sales screen that is already open.
    returns.openFor(sales.till());
    QVERIFY(QTest::qWaitForWindowActive(&returns));
    // The first tap asks for the manager's password, which is filled in and confirmed; the second,
    // after that, asks again. This leaves the reason box and the password box both in place for
    // the loop.
    QVERIFY(tap(control(&returns, u"fissiz"_s)));
    control<QLineEdit>(&returns, u"yoneticisifresi"_s)->setText(u"1234"_s);
    QVERIFY(tap(control(&returns, u"sifreonay"_s)));
    QVERIFY(tap(control(&returns, u"fissiz"_s)));

    // A number has to be unique within its kind of keyboard; the same number may stand for another
    // field on the other kind.
    QSet<QPair<int, int>> seen;
    for (const KeyboardTarget &target : keyboardTargets()) {
        const QString what = QStringLiteral("code %1 (%2)").arg(target.code).arg(QLatin1String(target.field));
        QVERIFY2(!seen.contains({int(target.kind), target.code}), qPrintable(what + u" twice"_s));
        seen.insert({int(target.kind), target.code});
        // Asks the table for the window as a delivery would. Null means that it is not open, so a
        // new target needs its window opened above.
        QWidget *window = target.window();
        QVERIFY2(window, qPrintable(what));
        auto *field = window->findChild<QLineEdit *>(QLatin1String(target.field));
        QVERIFY2(field, qPrintable(what));
        // A filter row's text goes to the cell a finger touched last.
        if (QLatin1String(target.field).startsWith(QLatin1String("filtre_"))) {
            showInFront(*window);
            QVERIFY(QTest::qWaitForWindowActive(window));
            QVERIFY(tap(field));
        }
        // The table says whether a target is a password, and the keyboard hides its line by that.
        // The box itself has to agree, or a password could show in clear while it is typed.
        QCOMPARE(field->echoMode() == QLineEdit::Password, target.password);
        // A text to be replaced: if the delivery added to it, the box would hold 912 or 129 and
        // not 12.
        field->setText(QStringLiteral("9"));
        QCOMPARE(deliverTyped(target.kind, target.code, QStringLiteral("12")), window);
        QVERIFY2(field->text() == QLatin1String("12"), qPrintable(what));
        // Asks for the window's own focus widget, which is kept even while another window is the
        // active one.
        QVERIFY2(window->focusWidget() == field, qPrintable(what));
    }
    // Numbers that no target uses. The text must be dropped and null given back, on both kinds of
    // keyboard.
    for (int unused : {0, 5, 99})
        for (KeyboardKind kind : {KeyboardKind::Numeric, KeyboardKind::Alphanumeric})
            QVERIFY(!deliverTyped(kind, unused, QStringLiteral("12")));
}

QTEST_MAIN(KeyboardTest)
#include "tst_keyboards.moc"
