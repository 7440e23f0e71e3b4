#pragma once

#include "widgets/gradientbutton.h"
#include "widgets/largeglyphs.h"

// A large number display (the kit's vkToggleButton): a gradient button whose caption is the
// figure shown, right-aligned, with a pressed state that shows the pushed colours. As a toggle,
// a click flips the pressed state before clicked() reaches anybody else.
class DisplayButton : public GradientButton {
    Q_OBJECT
public:
    explicit DisplayButton(const QString &caption = QString(), QWidget *parent = nullptr);

    bool isPressed() const { return m_pressed; }
    void setPressed(bool pressed);
    bool isToggle() const { return m_toggle; }
    void setToggle(bool toggle) { m_toggle = toggle; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool showsPushed() const override { return m_pressed || isDown(); }

private:
    bool m_pressed = false;
    bool m_toggle = false;
    LargeGlyphs m_glyphs;  // the total's figure is far larger than the glyphs Qt keeps
};
