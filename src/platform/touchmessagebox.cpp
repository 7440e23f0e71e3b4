#include "platform/touchmessagebox.h"

#include "platform/touchscale.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>

namespace {

QMessageBox::StandardButton toStandard(Platform::Button button)
{
    switch (button) {
    case Platform::Button::Ok: return QMessageBox::Ok;
    case Platform::Button::Yes: return QMessageBox::Yes;
    case Platform::Button::No: return QMessageBox::No;
    case Platform::Button::Cancel: return QMessageBox::Cancel;
    case Platform::Button::Retry: return QMessageBox::Retry;
    case Platform::Button::Continue: return QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon toIcon(Platform::Icon icon)
{
    switch (icon) {
    case Platform::Icon::None: return QMessageBox::NoIcon;
    case Platform::Icon::Information: return QMessageBox::Information;
    case Platform::Icon::Warning: return QMessageBox::Warning;
    case Platform::Icon::Critical: return QMessageBox::Critical;
    case Platform::Icon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QString caption(Platform::Button button)
{
    switch (button) {
    case Platform::Button::Ok: return QStringLiteral("Tamam");
    case Platform::Button::Yes: return QStringLiteral("Evet");
    case Platform::Button::No: return QStringLiteral("Hayır");
    case Platform::Button::Cancel: return QStringLiteral("İptal");
    case Platform::Button::Retry: return QStringLiteral("Yeniden Dene");
    case Platform::Button::Continue: return QStringLiteral("Devam");
    }
    return QString();
}

// The text as the box shows it: a zero-width space after every path separator lets a long
// folder name wrap at its separators instead of running out of the box.
QString withBreakablePaths(QString text)
{
    const QChar breakHere(0x200B);
    text.replace(QLatin1Char('/'), QStringLiteral("/") + breakHere);
    text.replace(QLatin1Char('\\'), QStringLiteral("\\") + breakHere);
    return text;
}

}  // namespace

TouchMessageBox::TouchMessageBox(const QString &text, const QString &title, Platform::Icon icon,
                                 const QList<Platform::Button> &buttons,
                                 Platform::Button defaultButton, const QSize &screenSize,
                                 QWidget *parent)
    : QMessageBox(toIcon(icon), title, withBreakablePaths(text), QMessageBox::NoButton, parent),
      m_defaultButton(defaultButton)
{
    const qreal scale = TouchScale::factor(screenSize);
    QFont large = font();
    large.setPointSizeF(TouchScale::buttonPoints * scale);
    large.setBold(true);
    setFont(large);
    // The box wraps its text at a width meant for small print; at this size a short question
    // would break before its question mark. Each line is kept whole while it fits on two thirds
    // of the screen; a longer one wraps there. The box is never narrower than its title, which
    // the title bar would otherwise cut.
    if (auto *label = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
        const QFontMetrics metrics(large);
        int longestLine = 0;
        for (const QString &line : text.split(QLatin1Char('\n')))
            longestLine = qMax(longestLine, metrics.horizontalAdvance(line));
        // QMessageBox fixes its own width at no more than the screen less 480 pixels (the whole
        // screen up to 1024): a wider label would run out of the box.
        const int boxLimit = screenSize.width() <= 1024
                                 ? screenSize.width()
                                 : qMin(screenSize.width() - 480, 1000);
        const QMargins margins = layout() ? layout()->contentsMargins() : QMargins();
        const auto *iconLabel = findChild<QLabel *>(QStringLiteral("qt_msgboxex_icon_label"));
        const int besideText = margins.left() + margins.right()
                               + (iconLabel ? iconLabel->sizeHint().width() : 0)
                               + (layout() ? layout()->spacing() : 0) * 2;
        const int widest = qMin(screenSize.width() * 2 / 3, boxLimit - besideText);
        label->setMinimumWidth(
            qMin(qMax(longestLine, metrics.horizontalAdvance(title)), widest));
        label->setMaximumWidth(qMax(label->minimumWidth(), widest));
    }
    const QSize buttonSize = TouchScale::buttonSize * scale;
    // Standard buttons keep the usual Escape and Enter rules; only their texts are ours.
    for (Platform::Button button : buttons) {
        QPushButton *added = addButton(toStandard(button));
        added->setText(caption(button));
        // A minimum size given outright also lets the layout squeeze a button below its caption.
        added->setMinimumSize(buttonSize.expandedTo(added->sizeHint()));
        m_buttons.insert(added, button);
    }
    setDefaultButton(toStandard(defaultButton));
}

Platform::Button TouchMessageBox::chosen() const
{
    return m_buttons.value(clickedButton(), m_defaultButton);
}
