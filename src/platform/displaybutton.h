#pragma once

#include "platform/gradientbutton.h"

// A large number display (the kit's vkToggleButton): a gradient button whose caption is the
// figure shown, right-aligned, with a pressed state that shows the pushed colours.
class DisplayButton : public GradientButton {
    Q_OBJECT
public:
    explicit DisplayButton(const QString &caption = QString(), QWidget *parent = nullptr);

    bool isPressed() const { return m_pressed; }
    void setPressed(bool pressed);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool showsPushed() const override { return m_pressed || isDown(); }

private:
    bool m_pressed = false;
};
