/*
 * Keeps one KDV rate in two places, the lit button or the text box, and rate() reads it back from
 * the widgets themselves. Each way of choosing empties or unlights the other place, so the two
 * never compete. Taps and typed text end in rateChosen(), which carries no value: receivers ask
 * rate(), which may be empty. setRate() and clear() change the choice without that signal. The
 * keyboard's text comes back through setTypedRate(), on the choice that askingForKeyboard() names.
 */
#include "widgets/kdvratechoice.h"

#include "common/kdv.h"
#include "keyboards/openkeyboard.h"
#include "platform/platform.h"
#include "widgets/gradientbutton.h"
#include "widgets/pictures.h"
#include "widgets/taps.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

namespace {

// These two sets are also the record of the choice: rate() finds the chosen button by comparing
// its colours with `lit`, so the sets must differ and nothing else may recolour the buttons.
constexpr ButtonColours unlit{16514043, 14737632, 12632256, 8421504, 0};
constexpr ButtonColours lit{16514043, 49152, 8454016, 32768, 0};

}  // namespace

// A QPointer turns null when the choice is destroyed, so a closed window leaves no dangling target
// behind.
QPointer<KdvRateChoice> KdvRateChoice::s_askingForKeyboard;

KdvRateChoice::KdvRateChoice(QWidget *parent)
    : QWidget(parent), m_box(new QLineEdit(this)), m_keyboardPicture(new QLabel(this))
{
    setObjectName(QStringLiteral("kdvorani"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (const int rate : Kdv::offeredRates) {
        // For 10 the name is "kdv10" and the caption "%10": the first percent sign stays, and %1
        // is replaced.
        GradientButton *button = touchButton(QStringLiteral("kdv%1").arg(rate),
                                             QStringLiteral("%%1").arg(rate), unlit, this);
        button->setMinimumWidth(64);
        button->setMinimumHeight(48);
        layout->addWidget(button);
        m_buttons.emplace_back(rate, button);
        connect(button, &GradientButton::clicked, this, [this, rate] { onButton(rate); });
    }
    auto *other = new QLabel(QStringLiteral("Diğer %"), this);
    QFont labelFont = other->font();
    labelFont.setPointSize(12);
    labelFont.setBold(true);
    other->setFont(labelFont);
    layout->addWidget(other);
    m_box->setObjectName(QStringLiteral("kdvdiger"));
    m_box->setMaxLength(2);
    m_box->setValidator(new QIntValidator(0, 99, m_box));
    m_box->setFixedWidth(64);
    m_box->setMinimumHeight(44);
    m_box->setAlignment(Qt::AlignCenter);
    QFont boxFont = m_box->font();
    boxFont.setPointSize(16);
    boxFont.setBold(true);
    m_box->setFont(boxFont);
    layout->addWidget(m_box);
    m_keyboardPicture->setObjectName(QStringLiteral("kdvdigerk"));
    m_keyboardPicture->setPixmap(Pictures::keyboard(QSize(60, 44)));
    m_keyboardPicture->setAlignment(Qt::AlignCenter);
    m_keyboardPicture->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_keyboardPicture);
    layout->addStretch(1);
    connect(m_box, &QLineEdit::textEdited, this, &KdvRateChoice::onTyped);
    whenTapped(m_keyboardPicture, [this] { onKeyboardPicture(); });
}

KdvRateChoice *KdvRateChoice::askingForKeyboard()
{
    return s_askingForKeyboard.data();
}

// The length and digits are checked here because setText() does not hold text to the box's
// validator: "7" passes, "100" is too long and "1a" is no number.
void KdvRateChoice::setTypedRate(const QString &text)
{
    // Empty leaves nothing chosen, as an emptied box does.
    const bool wholePercent = text.size() <= m_box->maxLength()
                              && std::all_of(text.begin(), text.end(),
                                             [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!wholePercent) {
        platform().information(QStringLiteral("KDV oranı 0 ile 99 arasında bir tam sayı olmalı."),
                               Platform::defaultTitle(), Platform::Icon::Warning);
        return;
    }
    m_box->setText(text);
    m_box->setFocus(Qt::OtherFocusReason);
    // setText() does not emit textEdited, so the step that follows typing is called by hand.
    onTyped();
}

void KdvRateChoice::setRate(int rate)
{
    const bool offered = std::find(std::begin(Kdv::offeredRates), std::end(Kdv::offeredRates),
                                   rate) != std::end(Kdv::offeredRates);
    // 10 lights its button and empties the box; 8, which has no button, is written into the box
    // and all buttons go dark.
    m_box->setText(offered ? QString() : QString::number(rate));
    light(offered ? std::optional(rate) : std::nullopt);
}

void KdvRateChoice::clear()
{
    m_box->clear();
    light(std::nullopt);
}

std::optional<int> KdvRateChoice::rate() const
{
    // The box comes first; "05" reads as 5.
    if (!m_box->text().isEmpty())
        return m_box->text().toInt();
    for (const auto &[rate, button] : m_buttons)
        if (button->colours() == lit)
            return rate;
    return std::nullopt;
}

void KdvRateChoice::light(std::optional<int> chosen)
{
    // An empty `chosen` equals no rate, so it turns every button off.
    for (const auto &[rate, button] : m_buttons)
        button->setColours(chosen == rate ? lit : unlit);
}

void KdvRateChoice::onButton(int rate)
{
    // Emptied before the signal, since rate() prefers the box and receivers would otherwise read
    // the old number.
    m_box->clear();
    light(rate);
    Q_EMIT rateChosen();
}

void KdvRateChoice::onKeyboardPicture()
{
    // Set before the keyboard opens, so the target is already right whenever its text arrives.
    s_askingForKeyboard = this;
    // A rate is a whole percent: "00" stands where the comma would.
    openKeyboard(KeyboardKind::Numeric, keyboardCode, HiddenKey::Comma);
}

void KdvRateChoice::onTyped()
{
    // A typed rate stands alone: no button stays lit beside it, and an emptied box leaves
    // nothing chosen rather than a rate the manager moved away from.
    light(std::nullopt);
    Q_EMIT rateChosen();
}
