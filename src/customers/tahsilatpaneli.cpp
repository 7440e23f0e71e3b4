/*
 * Takes an amount from the user, holds it to what the customer owes and stores it as an account
 * payment in cash or by card. openFor begins a payment with a copy of the customer and an empty
 * field; either receipt button then leads to receive, which checks, stores through the Database
 * and emits received. The customer copy and the pending payment last from one opening to the next,
 * so openFor has to come before a receipt. A refused or failed attempt leaves the panel open with
 * its text.
 */
#include "customers/tahsilatpaneli.h"

#include "common/numbertext.h"
#include "data/database.h"
#include "keyboards/openkeyboard.h"
#include "platform/platform.h"
#include "sales/keyfilters.h"
#include "session/sessionstate.h"
#include "widgets/fonts.h"
#include "widgets/gradientbutton.h"
#include "widgets/pictures.h"
#include "widgets/taps.h"
#include "widgets/titledpanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr ButtonColours cashColours{14745568, 4259648, 14745568, 32768, 0};
constexpr ButtonColours cardColours{16776176, 16744448, 16776176, 12582912, 0};
constexpr ButtonColours cancelColours{12640511, 255, 12640511, 255, 0};
}  // namespace

tahsilatpaneli::tahsilatpaneli(Database &connection, int keyboardCode, QWidget *parent)
    : QWidget(parent),
      m_connection(connection),
      m_heading(new QLabel(this)),
      tahsilattutari(new QLineEdit(this)),
      nakital(touchButton(QStringLiteral("nakital"), QStringLiteral("NAKİT ALINDI"), cashColours, this)),
      kartlaal(touchButton(QStringLiteral("kartlaal"), QStringLiteral("KARTLA ALINDI"), cardColours, this)),
      tahsilatvazgec(touchButton(QStringLiteral("tahsilatvazgec"), QStringLiteral("VAZGEÇ"),
                                 cancelColours, this))
{
    setObjectName(QStringLiteral("tahsilatpaneli"));
    // A child widget paints no background of its own by default, so whatever lies beneath would
    // show through.
    setAutoFillBackground(true);
    auto *frame = new TitledPanel(QStringLiteral("TAHSİLAT"), this);
    frame->setFont(sizedFont(frame->font(), 14, true));
    m_heading->setObjectName(QStringLiteral("tahsilatbasligi"));
    m_heading->setWordWrap(true);
    QFont headingFont = m_heading->font();
    headingFont.setPointSize(15);
    headingFont.setBold(true);
    m_heading->setFont(headingFont);
    tahsilattutari->setObjectName(QStringLiteral("tahsilattutari"));
    tahsilattutari->setFont(sizedFont(tahsilattutari->font(), 26, true));
    tahsilattutari->setAlignment(Qt::AlignRight);
    tahsilattutari->setMinimumHeight(64);
    tahsilattutari->setStyleSheet(QStringLiteral("background: #aaffff;"));
    new AllowedCharactersFilter(amountCharacters, tahsilattutari);
    auto *keyboard = new QLabel(this);
    keyboard->setObjectName(QStringLiteral("tahsilatklavye"));
    keyboard->setPixmap(Pictures::keyboard(QSize(76, 56)));
    // Captured by value, because the parameter is gone by the time the picture is tapped.
    whenTapped(keyboard, [keyboardCode] {
        openKeyboard(KeyboardKind::Numeric, keyboardCode, HiddenKey::DoubleZero);
    });

    auto *amountRow = new QHBoxLayout;
    auto *amountLabel = new QLabel(QStringLiteral("TUTAR"), this);
    amountLabel->setFont(headingFont);
    amountRow->addWidget(amountLabel);
    amountRow->addWidget(tahsilattutari, 1);
    amountRow->addWidget(keyboard);
    auto *buttons = new QHBoxLayout;
    for (GradientButton *button : {nakital, kartlaal, tahsilatvazgec})
        buttons->addWidget(button);
    // Widgets created as children of the panel move under the frame when this layout takes them;
    // the two rows get their owner in addLayout.
    auto *inner = new QVBoxLayout(frame);
    inner->setSpacing(16);
    inner->addWidget(m_heading);
    inner->addLayout(amountRow);
    inner->addLayout(buttons);
    inner->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);

    connect(nakital, &GradientButton::clicked, this, [this] { receive(PaymentKind::Cash); });
    connect(kartlaal, &GradientButton::clicked, this, [this] { receive(PaymentKind::Card); });
    connect(tahsilatvazgec, &GradientButton::clicked, this, &tahsilatpaneli::closePanel);
    // Without this the panel would appear together with its parent window, before a customer was
    // chosen.
    hide();
}

void tahsilatpaneli::openFor(const Customer &customer)
{
    // A payment asked for again is asked in the same opening; a new opening is a new payment.
    m_payment.settle();
    // A copy: receive compares the amount with the balance as it stood at this opening.
    m_customer = customer;
    m_heading->setText(QStringLiteral("%1\nBORCU: %2")
                           .arg(customer.name, NumberText::grouped(customer.balance)));
    tahsilattutari->clear();
    show();
    raise();
    tahsilattutari->setFocus(Qt::OtherFocusReason);
}

void tahsilatpaneli::setTypedAmount(const QString &text)
{
    tahsilattutari->setText(text);
    tahsilattutari->setFocus(Qt::OtherFocusReason);
}

void tahsilatpaneli::receive(PaymentKind by)
{
    // Unreadable text and zero or negative amounts get the same message, and the field keeps its
    // text for correction.
    const std::optional<Money> amount = NumberText::parseMoney(tahsilattutari->text());
    if (!amount || *amount <= Money()) {
        platform().information(QStringLiteral("Alınan tutarı yazın."));
        tahsilattutari->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Equal is allowed: a debt of 50,00 can be paid off with exactly 50,00, while 50,01 is
    // refused.
    if (*amount > m_customer.balance) {
        platform().information(QStringLiteral("Tahsilat müşterinin borcundan (%1) büyük olamaz.")
                                   .arg(NumberText::grouped(m_customer.balance)));
        tahsilattutari->setFocus(Qt::OtherFocusReason);
        return;
    }
    const bool cash = by == PaymentKind::Cash;
    const Money inCash = cash ? *amount : Money();
    const Money byCard = cash ? Money() : *amount;
    // The identity is asked for by customer and both amounts in kuruş: customer 7 paying 50,00
    // gives "7 5000 0" in cash and "7 0 5000" by card.
    const QString paymentId = m_payment.identityFor(
        QStringLiteral("%1 %2 %3").arg(m_customer.no).arg(qint64(inCash.kurus())).arg(qint64(byCard.kurus())));
    if (!m_connection.receiveAccountPayment(m_customer.no, inCash, byCard, platform().now(),
                                            session().loggedInUser, paymentId)) {
        platform().information(QStringLiteral("TAHSİLAT KAYDEDİLEMEDİ!\n\n%1")
                                   .arg(m_connection.readFailure()),
                               Platform::defaultTitle(), Platform::Icon::Critical);
        return;
    }
    // Reached only once the payment is stored; the failure path returns earlier and leaves
    // m_payment unsettled for another press.
    m_payment.settle();
    hide();
    Q_EMIT received(m_customer.no);
}

// A stored payment does not pass through here, so the holder hears either received or closed. The
// pending payment is left for the next openFor to settle.
void tahsilatpaneli::closePanel()
{
    hide();
    Q_EMIT closed();
}
