#pragma once

#include "fakeplatform.h"
#include "session/windowregistry.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

// What every test of the program needs: an empty program folder in a temporary directory, the
// recording platform, a fresh session and the windows wired as the program wires them at start
// (app/windowwiring.h). Creating one makes it current; destroying it closes every window.
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment &) = delete;
    TestEnvironment &operator=(const TestEnvironment &) = delete;

    QString folder() const { return m_folder.path(); }
    QString filePath(const QString &name) const { return m_folder.filePath(name); }

    FakePlatform platform;

private:
    QTemporaryDir m_folder;
};

// Ends a test: drops the environment (closing every window) and returns what its fake platform
// was left with (FakePlatform::looseEnds), for the cleanup to check once everything is reset.
[[nodiscard]] QStringList endTest(std::unique_ptr<TestEnvironment> &env);

// A value of section "ayar" in the program's Tavo.dll, by the key's name as the file spells it
// (tests spell keys themselves, so a misspelt key in the program's list shows).
QString storedSetting(const QString &key);
void storeSetting(const QString &key, const QString &value);

// Whether a window of this kind exists and is on screen.
template <class Window>
bool shown()
{
    const QWidget *window = windows().existing<Window>();
    return window != nullptr && window->isVisible();
}

template <class Window>
bool shown(const QPointer<Window> &pointer)
{
    const Window *window = pointer.data();
    return window != nullptr && window->isVisible();
}

// Types a text into the focused widget character by character; works for Turkish letters,
// which QTest::keyClicks does not.
void typeText(class QWidget *widget, const QString &text);

// Types `text` where the keyboard's input goes at each key (the focus widget of the active
// window), as a person at the keyboard does, who does not choose the widget. false: no widget
// had the keyboard.
[[nodiscard]] bool typeAtTheKeyboard(const QString &text);
[[nodiscard]] bool pressAtTheKeyboard(Qt::Key key);
