#include "testenvironment.h"

#include "data/settingsfile.h"

#include "app/windowwiring.h"
#include "data/database.h"
#include "data/passwords.h"
#include "data/programfolder.h"
#include "session/sessionstate.h"
#include "session/windowregistry.h"

#include <QApplication>
#include <QTest>

TestEnvironment::TestEnvironment()
{
    if (!m_folder.isValid())
        qFatal("no temporary folder for the test: %s", qPrintable(m_folder.errorString()));
    ProgramFolder::set(m_folder.path());
    // Hundreds of users are added and logged in across the tests: at the program's cost each
    // hash takes about 0.2 s (0.5 s and more under the sanitizers).
    Passwords::setHashCost(Passwords::HashCost::Minimal);
    platform.documents = m_folder.filePath(QStringLiteral("Documents"));
    setPlatform(&platform);
    resetSession();
    // The windows hand the focus back as in the program, which wires them as it starts.
    wireWindows();
}

TestEnvironment::~TestEnvironment()
{
    windows().closeAll();
    // deleteLater() only posts an event, so the deletions are carried out here, while the platform
    // is still set and before the connection is replaced.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    baglanti() = Database();
    setPlatform(nullptr);
}

QString storedSetting(const QString &key)
{
    return ayaroku(QStringLiteral("ayar"), key, ProgramFolder::settingsFile());
}

void storeSetting(const QString &key, const QString &value)
{
    ayaryaz(QStringLiteral("ayar"), key, value, ProgramFolder::settingsFile());
}

QStringList endTest(std::unique_ptr<TestEnvironment> &env)
{
    // Read before the reset, because the platform is a member and goes with the environment. A
    // null `env` gives an empty list.
    const QStringList looseEnds = env ? env->platform.looseEnds() : QStringList();
    env.reset();
    return looseEnds;
}

void typeText(QWidget *widget, const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() < 128 && c.isPrint())
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

namespace {
// Where a key pressed now goes, once the program has done what the last key set going.
QWidget *keyboardFocus()
{
    QCoreApplication::processEvents();
    return QApplication::focusWidget();
}
}  // namespace

bool typeAtTheKeyboard(const QString &text)
{
    for (QChar c : text) {
        QWidget *focused = keyboardFocus();
        if (!focused)
            return false;
        typeText(focused, QString(c));
    }
    return true;
}

bool pressAtTheKeyboard(Qt::Key key)
{
    QWidget *focused = keyboardFocus();
    if (focused)
        QTest::keyClick(focused, key);
    return focused != nullptr;
}
