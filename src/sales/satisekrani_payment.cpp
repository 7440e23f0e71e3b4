// Paying otherwise than in cash: by card, in cash and by card, or on a customer's account.
#include "common/numbertext.h"
#include "customers/musterisec.h"
#include "data/settingsfile.h"
#include "platform/platform.h"
#include "sales/iadeekrani.h"
#include "sales/satisekrani.h"
#include "sales/touchbuttons.h"
#include "session/windowregistry.h"
#include "till/salemessages.h"
#include "widgets/displaybutton.h"
#include "widgets/gradientbutton.h"

#include <QGridLayout>
#include <QLabel>

namespace {

const QString splitNeedsCashMessage = QStringLiteral(
    "NAKİT + KART: önce müşterinin nakit verdiği tutarı girin (para resimleri ya da VERİLEN "
    "DEĞİŞTİR). Kalanı karttan çekilir; nakit tutar satış tutarından az olmalı.");
const QString receiptOn = QStringLiteral("FİŞ: VAR");
const QString receiptOff = QStringLiteral("FİŞ: YOK");

constexpr ButtonColours cardColours{16776176, 16744448, 16776176, 12582912, 0};
constexpr ButtonColours splitColours{16777152, 12632064, 16777152, 8421376, 0};
constexpr ButtonColours accountColours{14745599, 4227327, 14745599, 33023, 0};
constexpr ButtonColours receiptColours{16777215, 14737632, 16777215, 12632256, 0};
constexpr ButtonColours returnColours{14737663, 8421631, 14737663, 128, 0};

// Whether card and account sales print a receipt (FİŞ: VAR); cash has its two buttons.
Till::Receipt receiptsWanted()
{
    // Only a stored "0" turns receipts off; any other text, an empty one included, counts as on.
    // The setting is read on each call, so a change holds from the next sale.
    return Ayar::read(SettingKeys::odemefisi) != QStringLiteral("0") ? Till::Receipt::Printed
                                                                     : Till::Receipt::NotPrinted;
}

}  // namespace

QWidget *satisekrani::buildPaymentRow()
{
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("odemesatiri"));
    auto *layout = new QGridLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(4);
    layout->setVerticalSpacing(0);
    // Holds the address of the member pointer, not the button, because the buttons do not exist
    // yet; the loop creates each one and stores it through this address.
    struct Choice {
        GradientButton **button;
        const char *name;
        QString caption;
        QString key;
        ButtonColours colours;
    };
    // The order here is the order on screen and also numbers the key labels: veresiye is third, so
    // it gets column 2 and the label odemetusu_2.
    const Choice choices[] = {
        {&kredikarti, "kredikarti", QStringLiteral("KREDİ KARTI"), QStringLiteral("(F11)"),
         cardColours},
        {&nakitkart, "nakitkart", QStringLiteral("NAKİT + KART"), QStringLiteral("(Shift+F11)"),
         splitColours},
        {&veresiye, "veresiye", QStringLiteral("VERESİYE"), QStringLiteral("(F12)"),
         accountColours},
        {&iade, "iade", QStringLiteral("İADE"), QStringLiteral("(Shift+F3)"), returnColours},
        {&fisyazdir, "fisyazdir", receiptOn, QString(), receiptColours},
    };
    int col = 0;
    for (const Choice &choice : choices) {
        *choice.button = makeTouchButton(QLatin1String(choice.name), choice.caption, row);
        (*choice.button)->setColours(choice.colours);
        m_fonts.add(*choice.button, TouchScale::buttonPoints);
        layout->addWidget(*choice.button, 1, col);
        auto *key = new QLabel(choice.key, row);
        key->setObjectName(QStringLiteral("odemetusu_%1").arg(col));
        key->setAlignment(Qt::AlignCenter);
        m_fonts.add(key, 8);
        layout->addWidget(key, 0, col);
        // The comparison works because fisyazdir was assigned earlier in the same pass. The four
        // other buttons get 3 parts of the width each and this one 2, out of 14.
        layout->setColumnStretch(col, *choice.button == fisyazdir ? 2 : 3);
        ++col;
    }
    fisyazdir->setToolTip(
        QStringLiteral("Kredi kartı ve veresiye satışlarında fiş yazdırılıp yazdırılmayacağı"));
    layout->setRowStretch(0, 1);
    layout->setRowStretch(1, 4);
    // The table starts the button as FİŞ: VAR; this puts the stored choice in its place, and has
    // to wait until the loop has created the button.
    showReceiptChoice();

    connect(kredikarti, &GradientButton::clicked, this, [this] { payByCard(); });
    connect(nakitkart, &GradientButton::clicked, this, [this] { payCashAndCard(); });
    connect(veresiye, &GradientButton::clicked, this, &satisekrani::payOnAccount);
    connect(fisyazdir, &GradientButton::clicked, this, &satisekrani::onReceiptChoiceTapped);
    connect(iade, &GradientButton::clicked, this, &satisekrani::openReturns);
    return row;
}

void satisekrani::openReturns()
{
    subtractModeOff();
    windows().get<iadeekrani>().openFor(*m_till);
}

void satisekrani::showReceiptChoice()
{
    fisyazdir->setCaption(receiptsWanted() == Till::Receipt::Printed ? receiptOn : receiptOff);
}

void satisekrani::onReceiptChoiceTapped()
{
    // Writes the opposite of what receiptsWanted reports, so an unexpected stored text, which
    // counts as on, becomes "0" with the first tap.
    Ayar::write(SettingKeys::odemefisi, receiptsWanted() == Till::Receipt::Printed
                                            ? QStringLiteral("0")
                                            : QStringLiteral("1"));
    showReceiptChoice();
    focusBarcode();
}

// Charges the whole total to the card, whatever was entered as given. True means the sale was
// stored; completeSale has already told the cashier about a failure.
bool satisekrani::payByCard()
{
    subtractModeOff();
    if (refuseEmptyCart())
        return false;
    return completeSale(SalePayment::byCard(m_till->cart().total()), receiptsWanted())
           == SaleStoreOutcome::Stored;
}

// Takes the given amount as the cash part and charges the rest to the card: with a total of 100
// and 40 given, 40 is cash and 60 goes on the card.
bool satisekrani::payCashAndCard()
{
    subtractModeOff();
    if (refuseEmptyCart())
        return false;
    const Money total = m_till->cart().total();
    const Money cash = m_till->tender().given();
    // Both parts must be above zero. With a total of 100, a given 0 would be a plain card sale and
    // 100 or more a plain cash sale, so both are refused.
    if (cash <= Money() || cash >= total) {
        platform().information(splitNeedsCashMessage);
        focusBarcode();
        return false;
    }
    // The card part is found by subtraction, so the two parts add up to the total exactly.
    return completeSale({cash, total - cash, Money(), 0}, receiptsWanted())
           == SaleStoreOutcome::Stored;
}

// Stores nothing itself: it opens the customer choice, and the sale is completed in putOnAccount
// once a customer is chosen.
void satisekrani::payOnAccount()
{
    subtractModeOff();
    // The accounts are on the server alone; asking it for them would hold the till.
    if (m_till->state().offline) {
        platform().information(SaleMessages::accountNeedsServer, Platform::defaultTitle(),
                               Platform::Icon::Critical);
        focusBarcode();
        return;
    }
    // Also with an empty cart: a customer may come only to pay what is owed.
    m_cartChangesOfferedOnAccount = m_till->cartChanges();
    // The window gets the total as it is now; the change count noted just before lets putOnAccount
    // notice a cart that was altered in the meantime.
    windows().get<musterisec>().openForSale(m_till->cart().total(), *this);
}

// Failed is returned both when a check here refuses and when the till could not store the sale; in
// the first case the till was not asked at all.
SaleStoreOutcome satisekrani::putOnAccount(const Customer &customer, LimitApproval approval)
{
    if (refuseEmptyCart())
        return SaleStoreOutcome::Failed;
    // Change counts are compared rather than totals, so swapping one item for another at the same
    // price is noticed too.
    if (m_till->cartChanges() != m_cartChangesOfferedOnAccount) {
        platform().information(SaleMessages::accountSaleChanged, Platform::defaultTitle(),
                               Platform::Icon::Warning);
        return SaleStoreOutcome::Failed;
    }
    return completeSale(SalePayment::onAccount(m_till->cart().total(), customer.no),
                        receiptsWanted(), approval);
}

// Asks for an existing window, so the question does not create one. Qt still calls a minimised
// window visible, hence the separate test; the result is null unless the choice is really open on
// screen.
QWidget *satisekrani::openCustomerChoice() const
{
    musterisec *choice = windows().existing<musterisec>();
    return choice && choice->isVisible() && !choice->isMinimized() ? choice : nullptr;
}
