#include "widgets/kdvratechoice.h"

#include "common/kdv.h"
#include "widgets/gradientbutton.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

namespace {

constexpr ButtonColours unlit{16514043, 14737632, 12632256, 8421504, 0};
constexpr ButtonColours lit{16514043, 49152, 8454016, 32768, 0};

} // namespace

KdvRateChoice::KdvRateChoice(QWidget *parent) : QWidget(parent), m_box(new QLineEdit(this))
{
    setObjectName(QStringLiteral("kdvorani"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (const int rate : Kdv::offeredRates) {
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
    layout->addStretch(1);
    connect(m_box, &QLineEdit::textEdited, this, &KdvRateChoice::onTyped);
}

void KdvRateChoice::setRate(int rate)
{
    const bool offered = std::find(std::begin(Kdv::offeredRates), std::end(Kdv::offeredRates),
                                   rate) != std::end(Kdv::offeredRates);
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
    if (!m_box->text().isEmpty())
        return m_box->text().toInt();
    for (const auto &[rate, button] : m_buttons)
        if (button->colours() == lit)
            return rate;
    return std::nullopt;
}

void KdvRateChoice::light(std::optional<int> chosen)
{
    for (const auto &[rate, button] : m_buttons)
        button->setColours(chosen == rate ? lit : unlit);
}

void KdvRateChoice::onButton(int rate)
{
    m_box->clear();
    light(rate);
    Q_EMIT rateChosen();
}

void KdvRateChoice::onTyped()
{
    // A typed rate stands alone: no button stays lit beside it, and an emptied box leaves
    // nothing chosen rather than a rate the manager moved away from.
    light(std::nullopt);
    Q_EMIT rateChosen();
}
