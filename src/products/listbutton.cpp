/*
 * Builds one GradientButton in the foot row's shared size and font, so callers supply just its
 * name, texts, colours and parent.
 */
#include "products/listbutton.h"

#include "widgets/gradientbutton.h"

GradientButton *listButton(const QString &name, const QString &caption, const QString &tip,
                           const ButtonColours &colours, QWidget *parent)
{
    auto *button = new GradientButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setColours(colours);
    button->setFontSize(14);
    button->setMinimumHeight(64);
    return button;
}
