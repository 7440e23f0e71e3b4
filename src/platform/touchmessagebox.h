#pragma once

#include "platform/platform.h"

#include <QHash>
#include <QMessageBox>

// The program's message box: Turkish button texts, and text and buttons as large as the sales
// screen's own command buttons on a screen of the given size, to be hit with a finger.
// The default button and Escape behave as in any message box: Escape chooses Cancel or No, or
// the only button.
class TouchMessageBox : public QMessageBox {
    Q_OBJECT
public:
    TouchMessageBox(const QString &text, const QString &title, Platform::Icon icon,
                    const QList<Platform::Button> &buttons, Platform::Button defaultButton,
                    const QSize &screenSize, QWidget *parent = nullptr);

    // The button the user chose; the default button when the box was closed without one.
    Platform::Button chosen() const;

private:
    QHash<QAbstractButton *, Platform::Button> m_buttons;
    Platform::Button m_defaultButton;
};
