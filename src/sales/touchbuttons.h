#pragma once

#include "platform/touchcolours.h"

#include <QString>

class GradientButton;
class QWidget;

// A named gradient button of the sales screen that takes the size its layout gives it.
GradientButton *makeTouchButton(const QString &name, const QString &caption,
                                const ButtonColours &colours, QWidget *parent);
