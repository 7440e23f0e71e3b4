/*
 * Makes the labels, boxes, buttons and keypad that panels place in their own layouts, each created
 * under a given parent and object name. The keypad knows nothing of the box it fills: it passes
 * captions to a callback, and the panel decides what a caption does.
 */
#include "sales/panelparts.h"

#include "sales/touchbuttons.h"
#include "widgets/gradientbutton.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace PanelParts {

namespace {

// The position in this list plus 12 is the key's number, so "1" is 12, "4" is 13, "2" is 16 and
// the erase key is 23. Reordering it renames the buttons.
const QStringList keypadCaptions = QStringLiteral("1 4 7 , 2 3 5 6 8 9 0").split(u' ')
                                   << eraseCaption;
// Key numbers by their place on screen: the first row, 12 16 17, reads 1 2 3.
constexpr int keypadLayout[4][3] = {{12, 16, 17}, {13, 18, 19}, {14, 20, 21}, {15, 22, 23}};

}  // namespace

QList<GradientButton *> buildKeypad(const QString &name, QWidget *parent, QGridLayout *layout,
                                    std::function<void(const QString &)> onKey)
{
    QList<GradientButton *> keys;
    for (int i = 0; i < keypadCaptions.size(); ++i) {
        GradientButton *key = makeTouchButton(QStringLiteral("%1_%2").arg(name).arg(12 + i),
                                              keypadCaptions[i], parent);
        key->setFontSize(16);
        // The caption is read at the tap, so onKey gets what the key shows at that moment.
        QObject::connect(key, &GradientButton::clicked, parent,
                         [key, onKey] { onKey(key->caption()); });
        keys.append(key);
    }
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
            layout->addWidget(keys[keypadLayout[row][col] - 12], row, col);
    return keys;
}

QLabel *label(const QString &name, const QString &text, QWidget *parent, qreal points)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont font = l->font();
    font.setPointSizeF(points);
    font.setBold(true);
    l->setFont(font);
    return l;
}

QLineEdit *edit(const QString &name, QWidget *parent, qreal points, Qt::Alignment alignment)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    QFont font = e->font();
    font.setPointSizeF(points);
    font.setBold(true);
    e->setFont(font);
    e->setAlignment(alignment | Qt::AlignVCenter);
    return e;
}

QLineEdit *hiddenField(const QString &name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    // Hidden explicitly, so showing the parent does not bring the box up with it.
    e->hide();
    return e;
}

GradientButton *panelButton(const QString &name, const QString &caption, QWidget *parent)
{
    GradientButton *button = makeTouchButton(name, caption, parent);
    button->setFontSize(13);
    return button;
}

}  // namespace PanelParts
