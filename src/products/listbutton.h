#pragma once

#include "widgets/touchcolours.h"

#include <QString>

class GradientButton;
class QWidget;

// A button of the row at the foot of the product windows: 14-point caption, a finger high.
GradientButton *listButton(const QString &name, const QString &caption, const QString &tip,
                           const ButtonColours &colours, QWidget *parent);
