/*
 * Creates a named button whose Ignored size policy makes layouts disregard its size hint in both
 * directions.
 */
#include "sales/touchbuttons.h"

#include "widgets/gradientbutton.h"

GradientButton *makeTouchButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new GradientButton(caption, parent);
    button->setObjectName(name);
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    return button;
}
