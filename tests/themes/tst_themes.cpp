// The preset themes of the sales screen and the editor of the total display's colours.
#include "common/colors.h"
#include "data/settingsfile.h"
#include "finger.h"
#include "login/frmLogin.h"
#include "menus/menu.h"
#include "sales/satisekrani.h"
#include "salesfixture.h"
#include "session/sessionstate.h"
#include "themes/presettable.h"
#include "themes/tema.h"
#include "themes/toplamtema.h"
#include "themes/totalcolours.h"
#include "widgets/displaybutton.h"
#include "widgets/gradientbutton.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using Button = Platform::Button;

namespace {

// Settings as "key=value" texts.
using Settings = QStringList;

void store(const Settings &settings)
{
    // Splits at the first '=': "tema=3" gives key "tema" and value "3", and "kayitgetir1=" stores
    // an empty value. Every entry needs an '='.
    for (const QString &setting : settings) {
        const auto at = setting.indexOf(u'=');
        storeSetting(setting.left(at), setting.mid(at + 1));
    }
}

// The session copies the start-up window loads before anybody logs in.
void loadStartupCopies()
{
    // These copies show the file as it is at this moment. Settings stored after the sales screen
    // is created reach the file but not these fields; tappingPresets stores its settings that
    // late.
    SessionState &state = session();
    state.sonrenk = storedSetting(u"sonrenk"_s);
    state.temakaydetme1 = storedSetting(u"temakaydetme1"_s);
    state.kayitgetir1 = storedSetting(u"kayitgetir1"_s);
    state.kaydedilenigetir = storedSetting(u"kaydedilenigetir"_s);
    state.toplamtemadegisken = storedSetting(u"toplamtemadegisken"_s);
}

// What a control shows for one assignment of the table: its property, or the palette colour
// a plain control paints.
QString mismatch(const QWidget *widget, const Presets::Assignment &assignment, int preset)
{
    const qint64 expected = assignment.value(preset);
    const QString where = assignment.objectName + u'.' + QLatin1StringView(assignment.property);
    // Checked first, because a property the control lacks would read as 0, which is also the
    // number for black.
    if (!Presets::fits(widget, assignment))
        return where + u" has no control of the right kind"_s;
    const QByteArray property(assignment.property);
    if (property == "BackColor" || property == "ForeColor") {
        const bool back = property == "BackColor";
        // A plain control paints with Window and WindowText, an edit box with Base and Text. Both
        // roles must hold the colour, so a preset that sets just one of them is reported.
        const QColor shown = widget->palette().color(back ? QPalette::Window : QPalette::WindowText);
        const QColor boxShown = widget->palette().color(back ? QPalette::Base : QPalette::Text);
        if (shown == WinColor::toQColor(expected) && boxShown == shown)
            return {};
        return where + u" shows "_s + shown.name();
    }
    const qint64 shown = widget->property(assignment.property).toLongLong();
    return shown == expected ? QString() : where + u" is "_s + QString::number(shown);
}

// Every assignment of the preset that the sales screen does not show, and every control
// name that is missing or not unique.
QStringList differences(const satisekrani &screen, int preset, const QString &except = QString())
{
    QStringList found;
    for (const Presets::Assignment &assignment : Presets::table()) {
        if (assignment.objectName == except)
            continue;
        const auto named = screen.findChildren<QWidget *>(assignment.objectName);
        // findChild would quietly take the first of two controls with the same name; asking for
        // all of them makes a duplicate show up as well as a missing one, for example as "kalan: 2
        // controls".
        if (named.size() != 1) {
            found << assignment.objectName + u": "_s + QString::number(named.size()) + u" controls"_s;
            continue;
        }
        if (const QString wrong = mismatch(named.first(), assignment, preset); !wrong.isEmpty())
            found << wrong;
    }
    return found;
}

qint64 totalColour(const QWidget *display, const char *property)
{
    // The colour numbers hold red in the lowest byte, then green, then blue: 255 is red, 65280
    // green, 16711680 blue, and 12582912 (0xC00000) a darker blue. A property the widget does not
    // have would read as 0, the same as black.
    return display->property(property).toLongLong();
}

}  // namespace

// Qt Test runs init and cleanup around each test and each data row, so no settings, windows or
// messages carry over to the next. The usual path is to store settings, create the sales screen,
// open the themes screen or the editor, tap, and then compare the colours on screen and the
// settings file with what is expected. The order matters, since some settings take effect when the
// screen is created and others when a button is tapped.
class ThemesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void everyPresetReachesEveryControl_data();
    void everyPresetReachesEveryControl();
    void presetsShowThePublishedColours_data();
    void presetsShowThePublishedColours();
    void storedPresetAtCreation_data();
    void storedPresetAtCreation();
    void storedPresetAsksOncePerCreation();
    void presetTimerLeavesAClosedScreenAlone();
    void tappingPresets_data();
    void tappingPresets();
    void askBoxFollowsStoredChoice_data();
    void askBoxFollowsStoredChoice();
    void askBoxStoresItsChoice();
    void subtractButtonTakesStoredPresetOnly_data();
    void subtractButtonTakesStoredPresetOnly();

    void freshEditorWritesNothing();
    void editorShowsStoredSavingChoice();
    void pickedColourComesBackAfterRestart_data();
    void pickedColourComesBackAfterRestart();
    void cancelledColourDialogChangesNothing();
    void firstSwatchCopiesIntoPressedColour();
    void readySetIsStoredEvenWithSavingOff();
    void storingSlotAsksOnlyWhenUnsure_data();
    void storingSlotAsksOnlyWhenUnsure();
    void recallingSlotShowsItEverywhere();
    void recalledSlotComesBackAtCreation_data();
    void recalledSlotComesBackAtCreation();
    void olderSignedSchemeColoursAreRead();
    void loginPutsBackCustomTotal_data();
    void loginPutsBackCustomTotal();
    void backReturnsToThemes();

private:
    // A fresh sales screen, as the login's preparation creates it, shown for the user.
    void createSalesScreen();
    // Closes every window and forgets the session, as a restart of the program does; the
    // settings file stays.
    void restart();
    // Lets a stored preset's one-shot application run.
    void letPresetTimerFire();
    [[nodiscard]] bool openThemes();
    [[nodiscard]] bool openEditor();
    // Needs createSalesScreen first. loginPutsBackCustomTotal has no fixture and looks the screen
    // up itself.
    QWidget *salesTotal() const { return control(sales->screen, "toplam"); }
    // Like themes(), gives nullptr while the window does not exist, and does not create it.
    toplamtema *editor() const { return windows().existing<toplamtema>(); }
    tema *themes() const { return windows().existing<tema>(); }

    // sales is built on *env, so it is declared after env and would be destroyed before it;
    // cleanup keeps the same order.
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<SalesFixture> sales;
};

void ThemesTest::init()
{
    env = std::make_unique<TestEnvironment>();
}

void ThemesTest::cleanup()
{
    // The fixture goes before the environment it was built on. The loose ends are checked last, so
    // a failure here still leaves everything reset for the next test.
    sales.reset();
    const QStringList looseEnds = endTest(env);
    QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
}

void ThemesTest::createSalesScreen()
{
    // The copies come first, as at a real start: the screen is built with the session already
    // filled from the file.
    loadStartupCopies();
    sales = std::make_unique<SalesFixture>(*env);
}

void ThemesTest::restart()
{
    sales.reset();
    windows().closeAll();
    // Runs pending deleteLater calls now; otherwise a closed window could outlive the restart and
    // be found again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Wipes the session, so what the new screen shows has to come from the settings file.
    resetSession();
    createSalesScreen();
}

void ThemesTest::letPresetTimerFire()
{
    // The fixed wait lets the event loop run the timers; QTRY_VERIFY then keeps polling on a
    // slower machine. Without a themes screen there is no timer to wait for. A failure in here
    // leaves only this helper early, though the test is still marked as failed.
    QTest::qWait(150);
    if (tema *screen = themes())
        for (QTimer *timer : screen->timers)
            QTRY_VERIFY(!timer->isActive());
}

bool ThemesTest::openThemes()
{
    // As the main menu's TEMALAR does.
    tema &screen = windows().get<tema>();
    // A fixed state and size give the taps the same layout in every run, whatever state the window
    // had before.
    screen.setWindowState(Qt::WindowNoState);
    screen.resize(1024, 768);
    showInFront(screen);
    return QTest::qWaitForWindowActive(&screen);
}

bool ThemesTest::openEditor()
{
    if (!openThemes() || !tap(control(themes(), "vkCommand2")))
        return false;
    // A successful tap proves only that the button was reached, so the window is looked up
    // separately.
    toplamtema *opened = editor();
    if (!opened)
        return false;
    opened->setWindowState(Qt::WindowNoState);
    opened->resize(1024, 768);
    return QTest::qWaitForWindowActive(opened);
}

void ThemesTest::everyPresetReachesEveryControl_data()
{
    QTest::addColumn<int>("preset");
    // Presets are numbered from 1 here and in the names of the resim controls, whereas the first
    // preset is stored as "0" once it is applied.
    for (int preset = 1; preset <= Presets::count; ++preset)
        QTest::newRow(qPrintable(Presets::name(preset))) << preset;
}

void ThemesTest::everyPresetReachesEveryControl()
{
    QFETCH(int, preset);
    // With temaac at 0 no confirmation is asked, so no answer has to be queued.
    storeSetting(u"temaac"_s, u"0"_s);
    createSalesScreen();
    // The screen is designed in the first preset, "Para eksilt" in its rest colours.
    QStringList wrong = differences(*sales->screen, Presets::Varsayilan, u"vkCommand5"_s);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    QCOMPARE(control<GradientButton>(sales->screen, "vkCommand5")->colours(),
             Presets::subtractRestColours);

    QVERIFY(openThemes());
    QVERIFY(tap(control(themes(), QStringLiteral("resim%1").arg(preset))));
    // No exception this time: tapping a preset gives vkCommand5 the preset's colours too, in place
    // of its rest colours.
    wrong = differences(*sales->screen, preset);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));

    // Back to the first preset: every colour of the tables returns, the dark ones included.
    QVERIFY(tap(control(themes(), "resim1")));
    wrong = differences(*sales->screen, Presets::Varsayilan);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    QCOMPARE(storedSetting(u"tema"_s), u"0"_s);
    // One beep for each tap on a preset: the one under test and the return to resim1.
    QCOMPARE(env->platform.beeps, 2);
}

// The program's own table is what the test above applies; here one control of each kind is
// checked against the published colour tables, written out by hand, in every preset.
void ThemesTest::presetsShowThePublishedColours_data()
{
    using Colours = QList<qint64>;
    QTest::addColumn<int>("preset");
    // backcolor1, backcolor2, backcolorpushed1, backcolorpushed2, forecolor
    QTest::addColumn<Colours>("satisiptal");
    QTest::addColumn<Colours>("kalan");
    // backcolor1, backcolor2, caption, titlecolor1, titlecolor2, border
    QTest::addColumn<Colours>("fiyatgorframe");
    QTest::addColumn<qint64>("barkodBackground");
    QTest::addColumn<qint64>("ver2Text");
    // The numbers in each list follow the order noted above its column. 12640511, for example, is
    // 0xC0E0FF: red 255, green 224, blue 192.
    QTest::newRow("VARSAYILAN")
        << 1 << Colours{12640511, 255, 12640511, 255, 0}
        << Colours{16777215, 16777215, 16777215, 16777215, 12632064}
        << Colours{16514043, 14474460, 16777215, 16776960, 16711680, 16744576} << qint64(255)
        << qint64(0);
    QTest::newRow("STANDART")
        << 2 << Colours{16514043, 255, 16514043, 255, 0}
        << Colours{16777215, 16777215, 16777215, 16777215, 255}
        << Colours{16514043, 14474460, 16777215, 13130273, 14993077, 16744576} << qint64(255)
        << qint64(0);
    // 33023 is 0x0080FF, red 255 with green 128, so the text of ver2 turns orange in this preset.
    QTest::newRow("KOYU")
        << 3 << Colours{0, 255, 0, 255, 16777215} << Colours{0, 0, 0, 0, 12632064}
        << Colours{4210752, 4210752, 16777215, 16776960, 16711680, 16744576}
        << qint64(4210752) << qint64(33023);
    QTest::newRow("AÇIK")
        << 4 << Colours{16777215, 255, 16777215, 255, 0}
        << Colours{16777215, 16777215, 16777215, 16777215, 12632064}
        << Colours{16777215, 16777215, 0, 16776960, 16711680, 16744576} << qint64(16777215)
        << qint64(4210752);
}

void ThemesTest::presetsShowThePublishedColours()
{
    QFETCH(int, preset);
    QFETCH(QList<qint64>, satisiptal);
    QFETCH(QList<qint64>, kalan);
    QFETCH(QList<qint64>, fiyatgorframe);
    QFETCH(qint64, barkodBackground);
    QFETCH(qint64, ver2Text);
    storeSetting(u"temaac"_s, u"0"_s);
    createSalesScreen();
    QVERIFY(openThemes());
    QVERIFY(tap(control(themes(), QStringLiteral("resim%1").arg(preset))));
    // Returns the numbers in the order the names are passed, so the name lists below must keep the
    // order of the data columns.
    const auto colours = [](const QWidget *widget, const QList<const char *> &properties) {
        QList<qint64> shown;
        for (const char *property : properties)
            shown << widget->property(property).toLongLong();
        return shown;
    };
    const QList<const char *> button{"backcolor1", "backcolor2", "backcolorpushed1",
                                     "backcolorpushed2", "forecolor"};
    QCOMPARE(colours(control(sales->screen, "satisiptal"), button), satisiptal);
    QCOMPARE(colours(control(sales->screen, "kalan"), button), kalan);
    QCOMPARE(colours(control(sales->screen, "fiyatgorframe"),
                     {"backcolor1", "backcolor2", "captioncolor", "titlecolor1", "titlecolor2",
                      "bordercolor"}),
             fiyatgorframe);
    // The two edit boxes are judged by the palette roles an edit box paints with.
    QCOMPARE(sales->edit("barkod")->palette().color(QPalette::Base),
             WinColor::toQColor(barkodBackground));
    QCOMPARE(sales->edit("ver2")->palette().color(QPalette::Text), WinColor::toQColor(ver2Text));
}

void ThemesTest::storedPresetAtCreation_data()
{
    QTest::addColumn<Settings>("settings");
    // One answer per expected question; an empty list means that no question may appear.
    QTest::addColumn<QList<Button>>("answers");
    // The colours seen once the stored preset has had its turn.
    QTest::addColumn<qint64>("barcodeBack");
    QTest::addColumn<qint64>("totalText");
    QTest::addColumn<QString>("temaAfter");

    const QList<Button> none;
    const QList<Button> yes{Button::Yes};
    const QList<Button> no{Button::No};
    // A null string compares equal to an empty one, so this matches a key that was never written.
    const QString absent;
    // Total colours picked one by one: sonrenk=0, with red text (255) and black elsewhere. slot1
    // below carries the same five colours as a saved slot, with sonrenk=1, so the two differ only
    // in where the colours came from.
    const Settings custom{u"toplamtemadegisken=1"_s, u"temakaydetme1=False"_s, u"kayitgetir1=0"_s,
                          u"sonrenk=0"_s, u"toplamtema1=255"_s, u"toplamtema2=0"_s,
                          u"toplamtema3=0"_s, u"toplamtema4=0"_s, u"toplamtema5=0"_s};
    const Settings slot1{u"toplamtemadegisken=1"_s, u"temakaydetme1=False"_s, u"kayitgetir1=1"_s,
                         u"sonrenk=1"_s, u"toplamtemakyt1=255"_s, u"toplamtemakyt2=0"_s,
                         u"toplamtemakyt3=0"_s, u"toplamtemakyt4=0"_s, u"toplamtemakyt5=0"_s};

    QTest::newRow("no keys: design colours, no question")
        << Settings{} << none << qint64(255) << qint64(12582912) << absent;
    // temaac is missing, which counts as ticked, so the question comes. Yes brings the barcode box
    // to 4210752 and the total's text to 65280.
    QTest::newRow("KOYU, box ticked by default, Yes")
        << Settings{u"tema=3"_s} << yes << qint64(4210752) << qint64(65280) << u"3"_s;
    // With the saving switch never set the total takes the preset's colours at once.
    QTest::newRow("KOYU answered No")
        << Settings{u"tema=3"_s} << no << qint64(255) << qint64(65280) << u"3"_s;
    QTest::newRow("AÇIK without the question")
        << Settings{u"tema=4"_s, u"temaac=0"_s} << none << qint64(16777215) << qint64(12583104) << u"4"_s;
    // A stored 1 ends as 0 with nothing asked, while the other values keep their number.
    QTest::newRow("VARSAYILAN left behind is finished")
        << Settings{u"tema=1"_s} << none << qint64(255) << qint64(12582912) << u"0"_s;
    QTest::newRow("tema 5 applies nothing")
        << Settings{u"tema=5"_s} << none << qint64(255) << qint64(12582912) << u"5"_s;
    QTest::newRow("tema abc applies nothing")
        << Settings{u"tema=abc"_s} << none << qint64(255) << qint64(12582912) << u"abc"_s;
    // Compare with the row "slot colours replaced by KOYU": the barcode box gets 4210752 in both,
    // but text the user picked stays 255, while text from a slot becomes 65280.
    QTest::newRow("custom total colours kept by KOYU")
        << (custom + Settings{u"tema=3"_s, u"temaac=0"_s}) << none << qint64(4210752) << qint64(255) << u"3"_s;
    QTest::newRow("custom total colours without KOYU")
        << custom << none << qint64(255) << qint64(255) << absent;
    QTest::newRow("slot colours replaced by KOYU")
        << (slot1 + Settings{u"tema=3"_s, u"temaac=0"_s}) << none << qint64(4210752) << qint64(65280) << u"3"_s;
    QTest::newRow("slot colours without a preset")
        << slot1 << none << qint64(255) << qint64(255) << absent;
    // toplamtema1=255 is stored here and still loses to the preset's 65280, because saving is off.
    QTest::newRow("saving off: KOYU's total at once")
        << Settings{u"tema=3"_s, u"temaac=0"_s, u"toplamtemadegisken=0"_s, u"temakaydetme1=True"_s,
                    u"sonrenk=0"_s, u"kayitgetir1=0"_s, u"toplamtema1=255"_s}
        << none << qint64(4210752) << qint64(65280) << u"3"_s;
}

void ThemesTest::storedPresetAtCreation()
{
    QFETCH(Settings, settings);
    QFETCH(QList<Button>, answers);
    // Settings and answers must both be in place before the screen exists: its creation sets off
    // the stored preset's timer, and the question takes its answer from the queue as soon as it is
    // asked.
    store(settings);
    for (Button answer : answers)
        env->platform.answers.enqueue(answer);
    createSalesScreen();
    letPresetTimerFire();

    QTEST(WinColor::fromQColor(sales->edit("barkod")->palette().color(QPalette::Base)),
          "barcodeBack");
    QTEST(totalColour(salesTotal(), "forecolor"), "totalText");
    QTEST(storedSetting(u"tema"_s), "temaAfter");
    for (const FakePlatform::Message &question : env->platform.messages) {
        QCOMPARE(question.text, u"TEMA AYARLANSINMI ?  "_s);
        QCOMPARE(question.title, u"Silme onayı"_s);
        QCOMPARE(question.icon, Platform::Icon::Warning);
    }
    // Catches an unexpected question as well as a missing one.
    QCOMPARE(env->platform.messages.size(), answers.size());
}

void ThemesTest::storedPresetAsksOncePerCreation()
{
    storeSetting(u"tema"_s, u"3"_s);
    // One answer for each of the two creations. The extra wait after the first would let a
    // repeating timer ask again and use up the second answer.
    env->platform.answers << Button::No << Button::No;
    createSalesScreen();
    letPresetTimerFire();
    QTest::qWait(200);
    QCOMPARE(env->platform.messages.size(), 1);
    restart();
    letPresetTimerFire();
    // The platform belongs to env, which restart keeps, so the count includes the question asked
    // before it.
    QCOMPARE(env->platform.messages.size(), 2);
    QCOMPARE(storedSetting(u"tema"_s), u"3"_s);
}

void ThemesTest::presetTimerLeavesAClosedScreenAlone()
{
    storeSetting(u"tema"_s, u"3"_s);
    createSalesScreen();
    // The screen goes before the preset's turn; the themes screen that holds the timer stays.
    sales.reset();
    delete windows().existing<satisekrani>();
    // Without this check the test could pass for the wrong reason, with the timer gone along with
    // the window that holds it.
    QVERIFY(themes());
    QTest::qWait(200);
    QVERIFY(env->platform.messages.isEmpty());
    QCOMPARE(env->platform.beeps, 0);
}

void ThemesTest::tappingPresets_data()
{
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<int>("preset");
    QTest::addColumn<QList<Button>>("answers");
    QTest::addColumn<qint64>("barcodeBack");
    QTest::addColumn<qint64>("totalText");
    QTest::addColumn<QString>("temaAfter");

    // These settings are stored after the sales screen was built, so the total still has its
    // design text 12582912. The KOYU row expects exactly that: the preset leaves the total alone
    // instead of giving it 65280.
    const Settings customPicked{u"toplamtemadegisken=1"_s, u"sonrenk=0"_s};
    QTest::newRow("VARSAYILAN never asks")
        << Settings{u"tema=3"_s, u"temaac=1"_s} << 1 << QList<Button>{} << qint64(255) << qint64(12582912) << u"0"_s;
    // No leaves everything as it was, the stored 4 included.
    QTest::newRow("STANDART answered No")
        << Settings{u"tema=4"_s, u"temaac=1"_s} << 2 << QList<Button>{Button::No} << qint64(255) << qint64(12582912) << u"4"_s;
    QTest::newRow("STANDART answered Yes")
        << Settings{u"temaac=1"_s} << 2 << QList<Button>{Button::Yes} << qint64(255) << qint64(255) << u"2"_s;
    QTest::newRow("KOYU keeps custom total colours")
        << (customPicked + Settings{u"temaac=0"_s}) << 3 << QList<Button>{} << qint64(4210752) << qint64(12582912) << u"3"_s;
    QTest::newRow("KOYU replaces a loaded slot's colours")
        << Settings{u"temaac=0"_s, u"toplamtemadegisken=1"_s, u"sonrenk=2"_s} << 3 << QList<Button>{}
        << qint64(4210752) << qint64(65280) << u"3"_s;
}

void ThemesTest::tappingPresets()
{
    QFETCH(Settings, settings);
    QFETCH(int, preset);
    QFETCH(QList<Button>, answers);
    createSalesScreen();
    // Uses up the timer while tema is missing. Were the settings stored first, the preset waiting
    // in them could ask its own question and upset the counts of messages and beeps below.
    letPresetTimerFire();  // nothing stored yet
    store(settings);
    for (Button answer : answers)
        env->platform.answers.enqueue(answer);
    QVERIFY(openThemes());
    QVERIFY(tap(control(themes(), QStringLiteral("resim%1").arg(preset))));

    QTEST(WinColor::fromQColor(sales->edit("barkod")->palette().color(QPalette::Base)),
          "barcodeBack");
    QTEST(totalColour(salesTotal(), "forecolor"), "totalText");
    QTEST(storedSetting(u"tema"_s), "temaAfter");
    QCOMPARE(env->platform.messages.size(), answers.size());
    // The tap beeps once whether the answer is Yes, No or not needed.
    QCOMPARE(env->platform.beeps, 1);
}

void ThemesTest::askBoxFollowsStoredChoice_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("ticked");
    // A missing or unreadable value counts as ticked. Of the numbers tried here only 1 ticks the
    // box, so 2 leaves it clear just as 0 does.
    QTest::newRow("missing") << QString() << true;
    QTest::newRow("1") << u"1"_s << true;
    QTest::newRow("not a number") << u"x"_s << true;
    QTest::newRow("0") << u"0"_s << false;
    QTest::newRow("2") << u"2"_s << false;
}

void ThemesTest::askBoxFollowsStoredChoice()
{
    QFETCH(QString, stored);
    // A null string means that the key is not written at all, which is not the same as writing an
    // empty value.
    if (!stored.isNull())
        storeSetting(u"temaac"_s, stored);
    createSalesScreen();
    QVERIFY(openThemes());
    QTEST(control<QCheckBox>(themes(), "temaac")->isChecked(), "ticked");
}

void ThemesTest::askBoxStoresItsChoice()
{
    createSalesScreen();
    QVERIFY(openThemes());
    auto *ask = control<QCheckBox>(themes(), "temaac");
    // The key is missing at first, so the box starts ticked and the first tap clears it.
    QVERIFY(tap(ask));
    QCOMPARE(storedSetting(u"temaac"_s), u"0"_s);
    QVERIFY(tap(ask));
    QCOMPARE(storedSetting(u"temaac"_s), u"1"_s);
}

void ThemesTest::subtractButtonTakesStoredPresetOnly_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("preset");  // 0: the rest colours stay
    QTest::newRow("STANDART") << u"2"_s << 2;
    QTest::newRow("KOYU") << u"3"_s << 3;
    QTest::newRow("AÇIK") << u"4"_s << 4;
    QTest::newRow("0") << u"0"_s << 0;
    QTest::newRow("5") << u"5"_s << 0;
    QTest::newRow("abc") << u"abc"_s << 0;
}

void ThemesTest::subtractButtonTakesStoredPresetOnly()
{
    QFETCH(QString, stored);
    QFETCH(int, preset);
    createSalesScreen();
    // Stored after the screen is built, so the button's colours have to follow the key as it is
    // now, not as it was at creation.
    storeSetting(u"tema"_s, stored);
    QVERIFY(sales->tap("vkCommand5"));
    QVERIFY(sales->tap("Resim5"));
    // Of the stored values tried, 2, 3 and 4 name a preset; 0, 5 and abc must give the rest
    // colours.
    const ButtonColours expected =
        preset ? Presets::buttonColours(u"vkCommand5"_s, preset) : Presets::subtractRestColours;
    QCOMPARE(control<GradientButton>(sales->screen, "vkCommand5")->colours(), expected);
}

void ThemesTest::freshEditorWritesNothing()
{
    createSalesScreen();
    QVERIFY(openEditor());
    auto *toggle = control<DisplayButton>(editor(), "temakaydetme");
    QCOMPARE(toggle->caption(), u"KAYDEDİYOR"_s);
    QCOMPARE(toggle->toolTip(), u"KAYDETMEMEK İÇİN TIKLAYIN"_s);
    QVERIFY(!toggle->isPressed());
    QCOMPARE(control<GradientButton>(editor(), "vkCommand7")->backcolor1(), 15790320);
    QCOMPARE(control<GradientButton>(editor(), "vkCommand9")->backcolorpushed1(), WinColor::btnface);
    // The editor's preview starts with the same colours as the total on the sales screen, compared
    // as a whole set.
    QCOMPARE(TotalColours::of(control(editor(), "toplam")), TotalColours::of(salesTotal()));
    // Opening the editor must not count as a choice, so none of the keys that record one may
    // appear.
    for (const QString &key : {u"toplamtemadegisken"_s, u"temakaydetme1"_s, u"sonrenk"_s, u"kayitgetir1"_s})
        QVERIFY2(storedSetting(key).isEmpty(), qPrintable(key));
}

void ThemesTest::editorShowsStoredSavingChoice()
{
    // This flag is reversed: True means not saving, which the pressed button and KAYDETMİYOR show.
    // toplamtemadegisken carries the same choice the other way round, 0 for off and 1 for on, and
    // is brought into line as soon as the editor opens.
    storeSetting(u"temakaydetme1"_s, u"True"_s);
    createSalesScreen();
    QVERIFY(openEditor());
    auto *toggle = control<DisplayButton>(editor(), "temakaydetme");
    QCOMPARE(toggle->caption(), u"KAYDETMİYOR"_s);
    QCOMPARE(toggle->toolTip(), u"KAYDETMEK İÇİN TIKLAYIN"_s);
    QVERIFY(toggle->isPressed());
    QCOMPARE(storedSetting(u"toplamtemadegisken"_s), u"0"_s);

    QVERIFY(tap(toggle));
    QCOMPARE(toggle->caption(), u"KAYDEDİYOR"_s);
    QVERIFY(!toggle->isPressed());
    QCOMPARE(storedSetting(u"temakaydetme1"_s), u"False"_s);
    QCOMPARE(storedSetting(u"toplamtemadegisken"_s), u"1"_s);
}

void ThemesTest::pickedColourComesBackAfterRestart_data()
{
    QTest::addColumn<bool>("switchSavingOff");
    QTest::newRow("saving on") << false;
    QTest::newRow("saving off") << true;
}

void ThemesTest::pickedColourComesBackAfterRestart()
{
    QFETCH(bool, switchSavingOff);
    createSalesScreen();
    QVERIFY(openEditor());
    // Saving is on in a fresh editor, so a single tap turns it off.
    if (switchSavingOff)
        QVERIFY(tap(control(editor(), "temakaydetme")));
    // Three different bytes make a swap of red and blue visible: as a number this colour is
    // 0x563412, or 5649426.
    const QColor picked(0x12, 0x34, 0x56);
    const qint64 pickedColour = WinColor::fromQColor(picked);
    env->platform.colourAnswers.enqueue(picked);
    QVERIFY(tap(control(editor(), "Command2")));

    // Both displays change at once, whatever the saving choice.
    QCOMPARE(totalColour(salesTotal(), "backcolor1"), pickedColour);
    QCOMPARE(totalColour(control(editor(), "toplam"), "backcolor1"), pickedColour);
    QCOMPARE(control<QFrame>(editor(), "Frame2")->palette().color(QPalette::Window), picked);
    // sonrenk becomes 0 in both rows; the saving choice decides whether the colour itself and
    // kayitgetir1 are written.
    QCOMPARE(storedSetting(u"sonrenk"_s), u"0"_s);
    QCOMPARE(storedSetting(u"toplamtema2"_s), switchSavingOff ? QString() : QString::number(pickedColour));
    QCOMPARE(storedSetting(u"kayitgetir1"_s), switchSavingOff ? QString() : u"0"_s);

    restart();
    letPresetTimerFire();
    // Compares two truth values: with saving on the picked colour must be back, with saving off it
    // must not be.
    QCOMPARE(totalColour(salesTotal(), "backcolor1") == pickedColour, !switchSavingOff);
}

void ThemesTest::cancelledColourDialogChangesNothing()
{
    createSalesScreen();
    QVERIFY(openEditor());
    // Taken from the sales total and used for the preview as well, since both start with the same
    // colours.
    const TotalColours::Set before = TotalColours::of(salesTotal());
    QVERIFY(tap(control(editor(), "Command1")));  // no colour queued: the dialog is cancelled

    // The dialog opened on the current text colour.
    QCOMPARE(env->platform.colourDialogsOpenedOn, QList<QColor>{WinColor::toQColor(12582912)});
    QCOMPARE(TotalColours::of(salesTotal()), before);
    QCOMPARE(TotalColours::of(control(editor(), "toplam")), before);
    QCOMPARE(storedSetting(u"sonrenk"_s), QString());
    QCOMPARE(storedSetting(u"toplamtema1"_s), QString());
}

void ThemesTest::firstSwatchCopiesIntoPressedColour()
{
    createSalesScreen();
    QVERIFY(openEditor());
    const QColor picked(0x20, 0x40, 0x60);
    const qint64 pickedColour = WinColor::fromQColor(picked);
    env->platform.colourAnswers.enqueue(picked);
    QVERIFY(tap(control(editor(), "Command2")));
    // Tapping the swatch Frame2 copies the first background colour into the first pressed one,
    // whose own swatch is Frame4. In the file that pair is toplamtema2 and toplamtema4.
    QVERIFY(tap(control(editor(), "Frame2")));

    QCOMPARE(totalColour(salesTotal(), "backcolorpushed1"), pickedColour);
    QCOMPARE(totalColour(control(editor(), "toplam"), "backcolorpushed1"), pickedColour);
    QCOMPARE(control<QFrame>(editor(), "Frame4")->palette().color(QPalette::Window), picked);
    QCOMPARE(storedSetting(u"toplamtema4"_s), storedSetting(u"toplamtema2"_s));
    // The second colour's swatch fills the second pressed colour the same way.
    const QColor second(0x70, 0x10, 0x30);
    env->platform.colourAnswers.enqueue(second);
    QVERIFY(tap(control(editor(), "Command3")));
    // Picking alone must not touch the pressed colour; the tap on the swatch copies it. Without
    // this line an editor that set both at once would pass.
    QVERIFY(totalColour(salesTotal(), "backcolorpushed2") != WinColor::fromQColor(second));
    QVERIFY(tap(control(editor(), "Frame3")));
    QCOMPARE(totalColour(salesTotal(), "backcolorpushed2"), WinColor::fromQColor(second));
}

void ThemesTest::readySetIsStoredEvenWithSavingOff()
{
    // Starts at 2 so that a change would show: a ready set writes its colours but leaves sonrenk
    // as it was.
    storeSetting(u"sonrenk"_s, u"2"_s);
    createSalesScreen();
    QVERIFY(openEditor());
    QVERIFY(tap(control(editor(), "temakaydetme")));  // saving off
    QVERIFY(tap(control(editor(), "vkCommand3")));      // KOYU

    // Unlike a single picked colour, a ready set goes into the file even with saving off. This one
    // is green text (65280) with black for the other four.
    QCOMPARE(storedSetting(u"toplamtema1"_s), u"65280"_s);
    for (int k = 2; k <= 5; ++k)
        QCOMPARE(storedSetting(QStringLiteral("toplamtema%1").arg(k)), u"0"_s);
    QCOMPARE(storedSetting(u"sonrenk"_s), u"2"_s);
    QCOMPARE(TotalColours::of(salesTotal()), (TotalColours::Set{65280, 0, 0, 0, 0}));
    QCOMPARE(control<QFrame>(editor(), "Frame1")->palette().color(QPalette::Window), QColor(0, 255, 0));
}

void ThemesTest::storingSlotAsksOnlyWhenUnsure_data()
{
    QTest::addColumn<Settings>("otherSlot");
    QTest::addColumn<QList<Button>>("answers");
    QTest::addColumn<bool>("stored");

    // The total's design colours: text 12582912 on white.
    const Settings same{u"toplamtemakyt6=12582912"_s, u"toplamtemakyt7=16777215"_s, u"toplamtemakyt8=16777215"_s,
                        u"toplamtemakyt9=16777215"_s, u"toplamtemakyt10=16777215"_s};
    // Each variant changes one entry of a copy. One other text colour is enough to make the sets
    // differ, while "white" is not a number, so that slot cannot be compared as a whole.
    Settings different = same;
    different[0] = u"toplamtemakyt6=255"_s;
    Settings incomplete = same;
    incomplete[4] = u"toplamtemakyt10=white"_s;
    // The question is due when slot 2 is missing, broken or equal to the colours being stored. A
    // complete slot 2 with other colours lets the store go through unasked.
    QTest::newRow("other slot never stored, Yes") << Settings{} << QList<Button>{Button::Yes} << true;
    QTest::newRow("other slot never stored, No") << Settings{} << QList<Button>{Button::No} << false;
    QTest::newRow("other slot holds other colours") << different << QList<Button>{} << true;
    QTest::newRow("other slot holds the same colours, No") << same << QList<Button>{Button::No} << false;
    QTest::newRow("other slot has a broken colour, Yes") << incomplete << QList<Button>{Button::Yes} << true;
}

void ThemesTest::storingSlotAsksOnlyWhenUnsure()
{
    QFETCH(Settings, otherSlot);
    QFETCH(QList<Button>, answers);
    QFETCH(bool, stored);
    store(otherSlot);
    createSalesScreen();
    QVERIFY(openEditor());
    for (Button answer : answers)
        env->platform.answers.enqueue(answer);
    // vkCommand6 stores into slot 1, whose keys are toplamtemakyt1 to 5. Slot 2 uses 6 to 10 and
    // is the one it is compared with.
    QVERIFY(tap(control(editor(), "vkCommand6")));

    QCOMPARE(env->platform.messages.size(), answers.size());
    if (!answers.isEmpty()) {
        const FakePlatform::Message &question = env->platform.messages.first();
        QCOMPARE(question.text, u"KAYDETMEK İSTEDİĞİNİZE EMİNMİSİNİZ ?"_s);
        QCOMPARE(question.title, u"Tavo_Vuzod"_s);
        QCOMPARE(question.icon, Platform::Icon::None);
    }
    QCOMPARE(storedSetting(u"toplamtemakyt1"_s), stored ? u"12582912"_s : QString());
    QCOMPARE(storedSetting(u"toplamtemakyt2"_s), stored ? u"16777215"_s : QString());
    QCOMPARE(storedSetting(u"sonrenk"_s), stored ? u"1"_s : QString());
    // Storing a slot is not recalling it, so the key that names the last recalled slot stays
    // missing.
    QCOMPARE(storedSetting(u"kayitgetir1"_s), QString());
    // The slot's buttons show what it holds.
    QCOMPARE(control<GradientButton>(editor(), "vkCommand7")->forecolor(), stored ? 12582912 : 0);
}

void ThemesTest::recallingSlotShowsItEverywhere()
{
    // Five different colours, so two that were swapped on the way would show.
    store({u"toplamtemakyt6=255"_s, u"toplamtemakyt7=65280"_s, u"toplamtemakyt8=16711680"_s,
           u"toplamtemakyt9=0"_s, u"toplamtemakyt10=8421504"_s});
    createSalesScreen();
    QVERIFY(openEditor());
    // vkCommand8 recalls slot 2. Its neighbour vkCommand9, which stores that slot, must show the
    // same colours.
    QVERIFY(tap(control(editor(), "vkCommand8")));

    const TotalColours::Set slot2{255, 65280, 16711680, 0, 8421504};
    QCOMPARE(TotalColours::of(salesTotal()), slot2);
    QCOMPARE(TotalColours::of(control(editor(), "toplam")), slot2);
    QCOMPARE(TotalColours::of(control(editor(), "vkCommand9")), slot2);
    QCOMPARE(TotalColours::of(control(editor(), "vkCommand8")), slot2);
    QCOMPARE(control<QFrame>(editor(), "Frame3")->palette().color(QPalette::Window), QColor(0, 0, 255));
    QCOMPARE(storedSetting(u"kaydedilenigetir"_s), u"1"_s);
    // Both kayitgetir1 and sonrenk name the recalled slot; recalledSlotComesBackAtCreation covers
    // what happens when they disagree.
    QCOMPARE(storedSetting(u"kayitgetir1"_s), u"2"_s);
    QCOMPARE(storedSetting(u"sonrenk"_s), u"2"_s);
}

void ThemesTest::recalledSlotComesBackAtCreation_data()
{
    QTest::addColumn<QString>("kayitgetir1");
    QTest::addColumn<bool>("comesBack");
    // sonrenk is 2 in all four rows. The slot returns when kayitgetir1 also says 2 or is missing,
    // and stays away when it says 1 or 0.
    QTest::newRow("slot 2 recalled last") << u"2"_s << true;
    QTest::newRow("never recalled") << QString() << true;
    QTest::newRow("slot 1 recalled last") << u"1"_s << false;
    QTest::newRow("custom colour stored since") << u"0"_s << false;
}

void ThemesTest::recalledSlotComesBackAtCreation()
{
    QFETCH(QString, kayitgetir1);
    store({u"sonrenk=2"_s, u"toplamtemakyt6=255"_s, u"toplamtemakyt7=65280"_s, u"toplamtemakyt8=65280"_s,
           u"toplamtemakyt9=65280"_s, u"toplamtemakyt10=65280"_s});
    if (!kayitgetir1.isNull())
        storeSetting(u"kayitgetir1"_s, kayitgetir1);
    createSalesScreen();
    // The slot's backgrounds are all 65280 and the design's are 16777215, so this one property
    // tells whether the slot was applied.
    QTEST(totalColour(salesTotal(), "backcolor1") == 65280, "comesBack");
}

void ThemesTest::olderSignedSchemeColoursAreRead()
{
    // Slot 1 as the earlier Windows program wrote it: the button face signed.
    store({u"sonrenk=1"_s, u"kayitgetir1=1"_s, u"toplamtemakyt1=0"_s, u"toplamtemakyt2=-2147483633"_s,
           u"toplamtemakyt3=-2147483633"_s, u"toplamtemakyt4=16777215"_s, u"toplamtemakyt5=16777215"_s});
    createSalesScreen();
    // -2147483633 and 2147483663 are the same 32 bits, 0x8000000F, read with and without a sign.
    // The signed text has to come out as the number the program uses for the button face.
    QCOMPARE(totalColour(salesTotal(), "backcolor1"), WinColor::btnface);
    QVERIFY(openEditor());
    env->platform.answers.enqueue(Button::Yes);  // slot 2 was never stored
    QVERIFY(tap(control(editor(), "vkCommand9")));
    // Storing the shown colours into slot 2 writes the program's own form of the number, not the
    // signed text that was read.
    QCOMPARE(storedSetting(u"toplamtemakyt7"_s), QString::number(WinColor::btnface));
}

void ThemesTest::loginPutsBackCustomTotal_data()
{
    QTest::addColumn<QString>("saving");       // toplamtemadegisken
    QTest::addColumn<QString>("recalled");     // kayitgetir1
    QTest::addColumn<bool>("comesBack");
    QTest::newRow("saving on, custom colours last") << u"1"_s << u"0"_s << true;
    // The null string is joined to its key below, so this row stores an empty value rather than
    // leaving the key out. Like the unreadable "x", it counts as saving on.
    QTest::newRow("switch never set") << QString() << u"0"_s << true;
    QTest::newRow("switch not a number") << u"x"_s << u"0"_s << true;
    QTest::newRow("saving off") << u"0"_s << u"0"_s << false;
    QTest::newRow("a slot recalled last") << u"1"_s << u"2"_s << false;
}

void ThemesTest::loginPutsBackCustomTotal()
{
    QFETCH(QString, saving);
    QFETCH(QString, recalled);
    // sonrenk names no set, so only the login's step can bring the custom colours.
    store({u"sonrenk=9"_s, u"toplamtema1=255"_s, u"toplamtema2=0"_s, u"toplamtema3=0"_s,
           u"toplamtema4=0"_s, u"toplamtema5=0"_s, u"kayitgetir1="_s + recalled,
           u"toplamtemadegisken="_s + saving});
    // Creating the login window is the whole action under test. It prepares the sales screen
    // itself, so no SalesFixture is made and the screen is looked up afterwards.
    windows().get<frmLogin>();
    const satisekrani *screen = windows().existing<satisekrani>();
    QVERIFY(screen);
    QTEST(totalColour(control(screen, "toplam"), "forecolor") == 255, "comesBack");
    // The editor is created for its preview only when the colours are put back.
    const toplamtema *preview = editor();
    // A missing editor gives false, which is the expected value when the colours are not put back.
    QTEST(preview && totalColour(control(preview, "toplam"), "forecolor") == 255, "comesBack");
}

void ThemesTest::backReturnsToThemes()
{
    createSalesScreen();
    QVERIFY(openEditor());
    QVERIFY(tap(control(editor(), "vkCommand5")));
    // Finishes any pending deletion of the closed editor, so the checks see the state the user is
    // left with.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!shown<toplamtema>());
    QVERIFY(shown<tema>());
    // The same step one level up: the themes screen goes away and the main menu is shown.
    QVERIFY(tap(control(themes(), "vkCommand1")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!shown<tema>());
    QVERIFY(shown<menu>());
}

// Supplies main with the application object that widgets need. The class is declared in this .cpp,
// so moc's output has to be included after it.
QTEST_MAIN(ThemesTest)
#include "tst_themes.moc"
