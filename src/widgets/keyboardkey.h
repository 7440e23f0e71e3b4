#pragma once

#include "widgets/gradientbutton.h"

// A key of an on-screen keyboard: a gradient button that fills the place its layout gives it
// and draws its caption in proportion to its height, so the keys stay readable on a maximised
// keyboard. Like every touch button it never takes the focus (the keyboard's line keeps it),
// it does not repeat while held, and a long press is one tap.
class KeyboardKey : public GradientButton {
    Q_OBJECT
public:
    KeyboardKey(const QString &name, const QString &caption, const ButtonColours &colours,
                QWidget *parent);

protected:
    void resizeEvent(QResizeEvent *event) override;
};
