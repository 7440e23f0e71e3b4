/*
 * Closes, counts and shows the windows that the registry's templates create.
 */
#include "session/windowregistry.h"

void WindowRegistry::closeAll()
{
    // Emptying the map first lets get() build a fresh window while the old one still awaits its
    // deletion.
    auto all = std::move(m_windows);
    m_windows.clear();
    for (auto &[type, window] : all) {
        if (window.isNull())
            continue;
        window->hide();
        window->deleteLater();
    }
}

int WindowRegistry::count() const
{
    int n = 0;
    for (const auto &[type, window] : m_windows)
        n += window.isNull() ? 0 : 1;
    return n;
}

WindowRegistry &windows()
{
    static WindowRegistry registry;
    return registry;
}

void showInFront(QWidget &window)
{
    window.show();
    window.raise();
    window.activateWindow();
}
