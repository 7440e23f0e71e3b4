#include "sales/touchbuttons.h"

#include "platform/gradientbutton.h"

GradientButton *makeTouchButton(const QString &name, const QString &caption,
                                const ButtonColours &colours, QWidget *parent)
{
    auto *button = new GradientButton(caption, parent);
    button->setObjectName(name);
    button->setColours(colours);
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    return button;
}
