#pragma once

#include <QList>
#include <QString>
#include <Qt>

#include <functional>

class GradientButton;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

// The pieces the panels over the sales screen's cart are built from, so that their captions,
// boxes, buttons and keypads look alike.
namespace PanelParts {

// The caption of the keypad key that empties the box the keys type into.
inline const QString eraseCaption = QStringLiteral("SİL");

// A panel's keypad: buttons `name`_12 to `name`_23, laid out in `layout` as
// 1 2 3 / 4 5 6 / 7 8 9 / , 0 SİL; a tap hands the key's caption to onKey.
QList<GradientButton *> buildKeypad(const QString &name, QWidget *parent, QGridLayout *layout,
                                    std::function<void(const QString &)> onKey);
// A bold caption.
QLabel *label(const QString &name, const QString &text, QWidget *parent, qreal points = 12);
// A bold box, its text centred vertically.
QLineEdit *edit(const QString &name, QWidget *parent, qreal points, Qt::Alignment alignment);
// A box never shown: it holds what a panel is editing (a row, a button) under its objectName.
QLineEdit *hiddenField(const QString &name, QWidget *parent);
// A large button for one of a panel's actions (KAYDET, TAMAM, KAPAT).
GradientButton *panelButton(const QString &name, const QString &caption, QWidget *parent);

}  // namespace PanelParts
