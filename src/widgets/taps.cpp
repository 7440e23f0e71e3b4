/*
 * Runs a callback for a left press and release on a widget, using an event filter that remembers
 * the press in a flag. Both events are consumed, so the widget's own handlers do not see them.
 */
#include "widgets/taps.h"

#include <QMouseEvent>
#include <QWidget>

namespace {

class TapWatcher : public QObject {
public:
    TapWatcher(QWidget *widget, std::function<void()> action)
        : QObject(widget), m_action(std::move(action))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto *widget = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::MouseButtonPress
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            m_pressed = true;
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && m_pressed) {
            m_pressed = false;
            // A finger slid off the picture before lifting: no tap.
            if (widget->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint()))
                m_action();
            return true;
        }
        return false;
    }

private:
    std::function<void()> m_action;
    bool m_pressed = false;
};

}  // namespace

void whenTapped(QWidget *widget, std::function<void()> action)
{
    // The widget is the watcher's parent and deletes it, so no pointer is kept.
    new TapWatcher(widget, std::move(action));
}
