/*
 * Keeps one guarded pointer to the screen, which reads as null once the widget is destroyed, and
 * finds controls at any depth.
 */
#include "themes/themedscreen.h"

#include <QPointer>
#include <QWidget>

namespace ThemedScreen {

namespace {
QPointer<QWidget> currentScreen;
}  // namespace

void setCurrent(QWidget &screen)
{
    currentScreen = &screen;
}

QWidget *current()
{
    return currentScreen.data();
}

QWidget *control(const QWidget &screen, const QString &objectName)
{
    return screen.findChild<QWidget *>(objectName);
}

}  // namespace ThemedScreen
