#include "widgets/groupchoice.h"

#include "common/productgroup.h"
#include "common/turkish.h"
#include "data/records.h"
#include "keyboards/openkeyboard.h"
#include "platform/platform.h"
#include "widgets/gradientbutton.h"
#include "widgets/pictures.h"
#include "widgets/taps.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

namespace {

constexpr ButtonColours unlit{16514043, 14737632, 12632256, 8421504, 0};
constexpr ButtonColours lit{16514043, 49152, 8454016, 32768, 0};

constexpr int buttonsPerRow = 2;
constexpr int buttonHeight = 44;
constexpr int rowsInSight = 2;
constexpr int spacing = 6;

}  // namespace

GroupChoice::GroupChoice(const QString &boxName, int keyboardCode, QWidget *parent)
    : QWidget(parent),
      m_box(new QLineEdit(this)),
      m_keyboardPicture(new QLabel(this)),
      m_scroller(new QScrollArea(this)),
      m_buttonsHolder(new QWidget(m_scroller)),
      m_buttonsLayout(new QGridLayout(m_buttonsHolder))
{
    setObjectName(boxName + QStringLiteral("secimi"));
    m_box->setObjectName(boxName);
    // The file keeps 50 characters: the box takes no more, so nothing is cut when stored.
    m_box->setMaxLength(int(storedTextLimit));
    m_box->setMinimumHeight(44);
    QFont boxFont = m_box->font();
    boxFont.setPointSize(16);
    boxFont.setBold(true);
    m_box->setFont(boxFont);
    m_keyboardPicture->setObjectName(boxName + u'k');
    m_keyboardPicture->setPixmap(Pictures::keyboard(QSize(60, 44)));
    m_keyboardPicture->setAlignment(Qt::AlignCenter);
    m_keyboardPicture->setCursor(Qt::PointingHandCursor);

    m_buttonsLayout->setContentsMargins(0, 0, 0, 0);
    m_buttonsLayout->setSpacing(spacing);
    m_scroller->setObjectName(boxName + QStringLiteral("lar"));
    m_scroller->setWidget(m_buttonsHolder);
    m_scroller->setWidgetResizable(true);
    m_scroller->setFrameShape(QFrame::NoFrame);
    m_scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A finger-wide bar: more groups than fit scroll into sight with it.
    m_scroller->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { width: 28px; }"));
    // A few rows in sight where there is room, one where the panel is short.
    m_scroller->setMinimumHeight(buttonHeight);
    m_scroller->setMaximumHeight(rowsInSight * buttonHeight + (rowsInSight - 1) * spacing);
    m_scroller->verticalScrollBar()->setSingleStep(buttonHeight + spacing);

    // The groups stand beside the box, not under it: the product editor has no height to spare
    // on a 768-line screen.
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->addWidget(m_box, 2, Qt::AlignTop);
    layout->addWidget(m_keyboardPicture, 0, Qt::AlignTop);
    layout->addWidget(m_scroller, 3);

    connect(m_box, &QLineEdit::textEdited, this, &GroupChoice::upperCaseTyped);
    connect(m_box, &QLineEdit::textChanged, this, &GroupChoice::lightGroupInBox);
    whenTapped(m_keyboardPicture,
               [keyboardCode] { openKeyboard(KeyboardKind::Alphanumeric, keyboardCode); });
}

void GroupChoice::setOffered(const QStringList &groups)
{
    for (GradientButton *button : m_buttons)
        delete button;
    m_buttons.clear();
    for (const QString &group : groups) {
        GradientButton *button =
            touchButton(QStringLiteral("reyonsec"), group, unlit, m_buttonsHolder);
        button->setMinimumHeight(buttonHeight);
        button->setMaximumHeight(buttonHeight);
        // The columns share the room beside the box: a long name never pushes one out of sight.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        const int index = int(m_buttons.size());
        m_buttonsLayout->addWidget(button, index / buttonsPerRow, index % buttonsPerRow);
        connect(button, &GradientButton::clicked, this, [this, group] { onPicked(group); });
        m_buttons.push_back(button);
    }
    // A shop without groups yet has nothing to pick: the room goes back to the panel.
    m_scroller->setVisible(!groups.isEmpty());
    lightGroupInBox();
}

void GroupChoice::setGroup(const QString &group)
{
    m_box->setText(group);
}

QString GroupChoice::group() const
{
    return ProductGroup::storedForm(m_box->text());
}

void GroupChoice::setTypedGroup(const QString &text)
{
    if (isHidden() || !m_box->isEnabled())
        return;
    if (text.size() > m_box->maxLength()) {
        platform().information(
            QStringLiteral("En fazla %1 karakter yazılabilir.").arg(m_box->maxLength()));
    } else {
        m_box->setText(turkishUpper(text));
    }
    m_box->setFocus(Qt::OtherFocusReason);
}

void GroupChoice::onPicked(const QString &group)
{
    m_box->setText(group);
    m_box->setFocus(Qt::OtherFocusReason);
}

void GroupChoice::upperCaseTyped()
{
    const int cursor = m_box->cursorPosition();
    m_box->setText(turkishUpper(m_box->text()));
    m_box->setCursorPosition(cursor);
}

void GroupChoice::lightGroupInBox()
{
    const QString chosen = group();
    for (GradientButton *button : m_buttons) {
        const bool isChosen = !chosen.isEmpty() && button->caption() == chosen;
        button->setColours(isChosen ? lit : unlit);
        // The group in the box is in sight, wherever it stands among many.
        if (isChosen)
            m_scroller->ensureWidgetVisible(button, 0, 0);
    }
}
