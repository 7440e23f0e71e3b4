#pragma once

#include <QString>

class GradientButton;
class QWidget;

// A named gradient button of the sales screen that takes the size its layout gives it; its
// colours come from the themes.
GradientButton *makeTouchButton(const QString &name, const QString &caption, QWidget *parent);
