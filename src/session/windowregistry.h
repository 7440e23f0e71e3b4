#pragma once

#include <QPointer>
#include <QWidget>
#include <map>
#include <set>
#include <stdexcept>
#include <typeindex>

// The program's top-level windows, one of each kind. A window is created on first touch,
// without being shown, and is forgotten when it is destroyed, so the next touch creates it
// afresh with its design state.
//
// A window whose construction asks for itself, directly or through another window, would
// recurse until the stack runs out; get() throws std::logic_error instead. Hand-overs to a
// window that may have been closed use existing(), which never creates one.
class WindowRegistry {
public:
    template <class Window>
    Window &get()
    {
        if (Window *window = existing<Window>())
            return *window;
        const std::type_index type(typeid(Window));
        if (!m_underConstruction.insert(type).second)
            throw std::logic_error(std::string("window asked for while it is being created: ") + type.name());
        Window *window = nullptr;
        try {
            window = new Window();
        } catch (...) {
            m_underConstruction.erase(type);
            throw;
        }
        m_underConstruction.erase(type);
        window->setAttribute(Qt::WA_DeleteOnClose);
        m_windows[type] = window;
        return *window;
    }

    template <class Window>
    Window *existing() const
    {
        const auto found = m_windows.find(std::type_index(typeid(Window)));
        if (found == m_windows.end() || found->second.isNull())
            return nullptr;
        return static_cast<Window *>(found->second.data());
    }

    // Closes every window without asking anything: each is hidden at once and destroyed when
    // control returns to the event loop (a window may be closing itself from its own handler).
    void closeAll();

    int count() const;

private:
    std::map<std::type_index, QPointer<QWidget>> m_windows;
    std::set<std::type_index> m_underConstruction;
};

WindowRegistry &windows();

// Shows a window, brings it to the front and gives it the focus.
void showInFront(QWidget &window);
