/*
 * Follows the hand-over from the start-up window to the login and the loading of six settings into
 * the session. One test stores a numbered value under each key, shows the start-up window and lets
 * an event filter take snapshots at the moments the login appears and the start-up window hides,
 * since a check made after the wait would see just the end state. It then compares the snapshots
 * with the session as it stands afterwards. The other test runs the same hand-over with no
 * settings stored by it.
 */
#include "data/database.h"
#include "data/settingsfile.h"
#include "login/frmLogin.h"
#include "login/frmSplash.h"
#include "session/sessionstate.h"
#include "session/windowregistry.h"
#include "finger.h"
#include "testenvironment.h"

#include <QFrame>
#include <QLabel>
#include <QTest>

namespace {
// In the same order as the values from copies(): the checks pair the two lists by index, so a key
// added or moved here must be added or moved there too.
const QStringList copiedKeys{QStringLiteral("ekledznlsil"),      QStringLiteral("sonrenk"),
                             QStringLiteral("temakaydetme1"),    QStringLiteral("kayitgetir1"),
                             QStringLiteral("kaydedilenigetir"), QStringLiteral("toplamtemadegisken")};

QList<SessionValue> copies()
{
    const SessionState &s = session();
    return {s.ekledznlsil, s.sonrenk, s.temakaydetme1, s.kayitgetir1, s.kaydedilenigetir,
            s.toplamtemadegisken};
}

// Watches the moments the user sees: the login appearing and the start-up window going.
class HandOverWatcher : public QObject {
public:
    // A QPointer turns null when the window is destroyed, so the filter never reaches into a
    // deleted window.
    QPointer<frmSplash> splash;
    bool loginShown = false;
    bool splashVisibleWhenLoginShown = false;
    int barWhenLoginShown = 0;
    QList<SessionValue> copiesWhenLoginShown;
    bool splashHidden = false;
    bool loginVisibleWhenSplashHidden = false;
    QList<SessionValue> copiesWhenSplashHidden;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The flag keeps the first appearance; a later Show of the login would otherwise overwrite
        // the snapshot.
        if (event->type() == QEvent::Show && qobject_cast<frmLogin *>(watched) && !loginShown) {
            loginShown = true;
            const frmSplash *start = splash.data();
            splashVisibleWhenLoginShown = start && start->isVisible();
            barWhenLoginShown = start ? start->barWidthTwips() : 0;
            copiesWhenLoginShown = copies();
        }
        if (event->type() == QEvent::Hide && watched == splash && !splashHidden) {
            splashHidden = true;
            loginVisibleWhenSplashHidden = shown<frmLogin>();
            copiesWhenSplashHidden = copies();
        }
        // False passes the event on to its receiver, so the windows act as they would unwatched.
        return false;
    }
};
}  // namespace

class SplashTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup()
    {
        const QStringList looseEnds = endTest(env);
        QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
    }

    void handOverOrder();
    void missingKeysGiveEmptyCopies();

private:
    std::unique_ptr<TestEnvironment> env;
};

void SplashTest::init()
{
    env = std::make_unique<TestEnvironment>();
    baglantiac();
    QVERIFY(baglanti().insertUser(QStringLiteral("Ayşe"), QStringLiteral("1"), roleManager,
                                  ActingManager{}));
}

void SplashTest::handOverOrder()
{
    // The values run from "1" to "6", so a wrong text tells which key was mixed up: index 5,
    // toplamtemadegisken, must read "6".
    for (int i = 0; i < copiedKeys.size(); ++i)
        storeSetting(copiedKeys[i], QString::number(i + 1));

    frmSplash &splash = windows().get<frmSplash>();
    QCOMPARE(control<QLabel>(&splash, QStringLiteral("Label2"))->text(), QStringLiteral("Tavo"));
    QCOMPARE(control<QLabel>(&splash, QStringLiteral("Label1"))->text(), QStringLiteral("Vuzod"));
    QCOMPARE(splash.barWidthTwips(), 375);
    HandOverWatcher watcher;
    watcher.splash = &splash;
    qApp->installEventFilter(&watcher);
    showInFront(splash);

    // The bar grows inside its track until the hand-over.
    auto *track = control<QFrame>(&splash, QStringLiteral("Picture1"));
    auto *bar = control<QFrame>(&splash, QStringLiteral("Picture2"));
    QCOMPARE(bar->parentWidget(), track);
    QTRY_VERIFY_WITH_TIMEOUT(watcher.splashHidden, 10000);
    qApp->removeEventFilter(&watcher);

    QVERIFY(watcher.loginShown);
    QVERIFY(watcher.splashVisibleWhenLoginShown);  // the login is on screen first
    // The bar starts at 375, so 47 ticks of 100 twips give 375 + 4700 = 5075.
    QCOMPARE(watcher.barWhenLoginShown, 5075);      // after 47 growing ticks
    QVERIFY(watcher.loginVisibleWhenSplashHidden);
    // During the hand-over only the copies that the login (toplamtemadegisken) and the new
    // sales screen (kayitgetir1) read for themselves are loaded.
    for (const QList<SessionValue> &seen :
         {watcher.copiesWhenLoginShown, watcher.copiesWhenSplashHidden}) {
        // Index 3, kayitgetir1, is left out because it may already be loaded by now.
        for (int i : {0, 1, 2, 4})
            QVERIFY2(seen[i].isUnset(), qPrintable(copiedKeys[i]));
        QCOMPARE(seen[5].text(), QStringLiteral("6"));
    }
    // Afterwards all six hold their settings.
    const QList<SessionValue> loaded = copies();
    for (int i = 0; i < copiedKeys.size(); ++i)
        QCOMPARE(loaded[i].text(), QString::number(i + 1));
    QVERIFY(session().ekledznlsilk.isUnset());  // not one of the six

    // Deletions asked for with deleteLater wait for the event loop; delivering them here lets the
    // next line see whether the start-up window is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!windows().existing<frmSplash>());
    QVERIFY(shown<frmLogin>());
    QVERIFY(env->platform.messages.isEmpty());
}

void SplashTest::missingKeysGiveEmptyCopies()
{
    showInFront(windows().get<frmSplash>());
    QTRY_VERIFY_WITH_TIMEOUT(!shown<frmSplash>(), 10000);
    // A copy loaded from a missing key is set but empty, which differs from one that was not
    // loaded yet.
    for (const SessionValue &copy : copies()) {
        QVERIFY(!copy.isUnset());
        QVERIFY(copy.text().isEmpty());
    }
    QVERIFY(env->platform.messages.isEmpty());
}

QTEST_MAIN(SplashTest)
#include "tst_splash.moc"
