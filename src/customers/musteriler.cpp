/*
 * Joins the customer list, the customer card and the payment panel in one window, all working over
 * the same connection. Adding and editing go through throughGate(), which either acts at once or
 * leaves it to the password window to call back the matching GatedActions method. Payments and
 * statements go straight to the chosen customer. A saved card, a received payment and the window
 * becoming active each reload the list.
 */
#include "customers/musteriler.h"

#include "customers/customerlist.h"
#include "customers/ekstre.h"
#include "customers/musterikarti.h"
#include "customers/tahsilatpaneli.h"
#include "platform/platform.h"
#include "session/windowregistry.h"
#include "users/sifresorur.h"
#include "widgets/fonts.h"
#include "widgets/gradientbutton.h"
#include "widgets/titledpanel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
constexpr ButtonColours plainColours{16514043, 16776960, 14737632, 12632064, 0};
constexpr ButtonColours paymentColours{16776176, 16744448, 16776176, 12582912, 0};
constexpr ButtonColours closeColours{12640511, 255, 12640511, 255, 0};
}  // namespace

// m_connection is handed to the list, the card and the payment panel while they are being built,
// so it must stay declared ahead of them.
musteriler::musteriler(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      m_connection(QStringLiteral("musteriler")),
      m_list(new CustomerList(m_connection, filterKeyboardCode, this)),
      yenimusteri(touchButton(QStringLiteral("yenimusteri"), QStringLiteral("YENİ MÜŞTERİ"),
                              plainColours, this)),
      duzenle(touchButton(QStringLiteral("duzenle"), QStringLiteral("DÜZENLE"), plainColours, this)),
      tahsilat(touchButton(QStringLiteral("tahsilat"), QStringLiteral("TAHSİLAT"), paymentColours,
                           this)),
      ekstreac(touchButton(QStringLiteral("ekstre"), QStringLiteral("EKSTRE"), plainColours, this)),
      kapat(touchButton(QStringLiteral("kapat"), QStringLiteral("KAPAT"), closeColours, this)),
      m_card(new musterikarti(m_connection, this)),
      m_payment(new tahsilatpaneli(m_connection, amountKeyboardCode, this))
{
    setObjectName(QStringLiteral("musteriler"));
    setWindowTitle(QStringLiteral("Müşteriler"));
    setWindowState(Qt::WindowMaximized);
    auto *frame = new TitledPanel(QStringLiteral("MÜŞTERİLER (VERESİYE HESAPLARI)"), this);
    frame->setFont(sizedFont(frame->font(), 14, true));
    auto *buttons = new QHBoxLayout;
    for (GradientButton *button : {yenimusteri, duzenle, tahsilat, ekstreac})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(kapat);
    auto *inner = new QVBoxLayout(frame);
    inner->addWidget(m_list, 1);
    inner->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);

    connect(yenimusteri, &GradientButton::clicked, this, &musteriler::onAdd);
    connect(duzenle, &GradientButton::clicked, this, &musteriler::onEdit);
    connect(tahsilat, &GradientButton::clicked, this, &musteriler::onTakePayment);
    connect(ekstreac, &GradientButton::clicked, this, &musteriler::onStatement);
    connect(kapat, &GradientButton::clicked, this, &QWidget::close);
    connect(m_card, &musterikarti::saved, this, &musteriler::reload);
    connect(m_payment, &tahsilatpaneli::received, this, &musteriler::reload);
    // Fills the list before the window is first shown. m_lastReadWorked starts as true, so a
    // failure of this very first read is reported too.
    reload();
}

// The keyboards' texts arrive at the window, which passes each on to the part that owns the field;
// this and the next four methods keep nothing themselves.
void musteriler::setTypedFilter(const QString &text)
{
    m_list->setTypedFilter(text);
}

void musteriler::setTypedPaymentAmount(const QString &text)
{
    m_payment->setTypedAmount(text);
}

void musteriler::setTypedName(const QString &text)
{
    m_card->setTypedName(text);
}

void musteriler::setTypedPhone(const QString &text)
{
    m_card->setTypedPhone(text);
}

void musteriler::setTypedLimit(const QString &text)
{
    m_card->setTypedLimit(text);
}

// ActivationChange comes when the window loses activation as well as when it gains it;
// isActiveWindow() lets only the gain cause a read.
void musteriler::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Sales on account made at the till meanwhile show when the window comes back.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        reload();
}

// The card and the payment panel lie in no layout, so nothing but this call moves them when the
// window changes size.
void musteriler::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeOverlays();
}

// Panels left visible would come up again with the window at its next showing. They are hidden
// directly, so the card sends no closed() and unsaved input is not written.
void musteriler::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    m_card->hide();
    m_payment->hide();
}

// At a width of 1600 both panels start at 200 and are 1200 wide, leaving 200 on the right. They
// share the same place, so the one raised last covers the other.
void musteriler::placeOverlays()
{
    // Under the list's red label, header and filter row, which stay in sight; as tall as each
    // panel needs.
    for (QWidget *panel : {static_cast<QWidget *>(m_card), static_cast<QWidget *>(m_payment)})
        panel->setGeometry(width() / 8, 190, width() * 3 / 4, panel->sizeHint().height());
}

void musteriler::reload()
{
    // Said when reading stops working, not at every activation: the box itself would activate
    // the window again.
    const bool read = m_list->reload();
    if (!read && m_lastReadWorked)
        platform().information(m_connection.readFailure());
    m_lastReadWorked = read;
}

std::optional<Customer> musteriler::chosenOrSay(const QString &message)
{
    std::optional<Customer> customer = m_list->chosen();
    if (!customer)
        platform().information(message);
    return customer;
}

void musteriler::throughGate(PendingAction action)
{
    // Recorded before the password window opens, because that call passes only this window and not
    // which action is waiting.
    PasswordGate::recordCustomerAction(action);
    if (PasswordGate::appliesToCustomers()) {
        windows().get<sifresorur>().openForCustomers(*this, *this);
        return;
    }
    // Only onAdd() and onEdit() call this method, so anything but Add is Edit here.
    if (action == PendingAction::Add)
        addAfterPassword();
    else
        editAfterPassword();
}

void musteriler::onAdd()
{
    throughGate(PendingAction::Add);
}

// The choice is checked before the gate, so that nobody is asked for a password with no customer
// to edit. The customer itself is not carried along; editAfterPassword() asks the list again.
void musteriler::onEdit()
{
    if (chosenOrSay(QStringLiteral("Düzenlemek istediğiniz müşteriyi seçin.")))
        throughGate(PendingAction::Edit);
}

bool musteriler::addAfterPassword()
{
    m_card->openForNew();
    return true;
}

// The list may have been reloaded while the password window was in front, as regaining activation
// does that. The customer is therefore taken afresh, and if none is chosen any more the message
// appears and the card stays shut.
bool musteriler::editAfterPassword()
{
    const std::optional<Customer> customer =
        chosenOrSay(QStringLiteral("Düzenlemek istediğiniz müşteriyi seçin."));
    if (!customer)
        return true;
    m_card->openFor(*customer);
    return true;
}

void musteriler::onTakePayment()
{
    if (const auto customer = chosenOrSay(QStringLiteral("Tahsilat için müşteriyi seçin.")))
        m_payment->openFor(*customer);  // over the card, if one is open
}

// Just the number is handed over: the statement window reads the customer through its own
// connection, so it does not depend on how fresh this list is.
void musteriler::onStatement()
{
    if (const auto customer = chosenOrSay(QStringLiteral("Ekstresi için müşteriyi seçin.")))
        windows().get<ekstre>().openFor(customer->no);
}
