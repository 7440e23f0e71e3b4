// Paying otherwise than in cash: by card, in cash and by card, or on a customer's account.
#include "common/numbertext.h"
#include "customers/musterisec.h"
#include "data/settingsfile.h"
#include "platform/platform.h"
#include "till/receipt.h"
#include "sales/salemessages.h"
#include "sales/satisekrani.h"
#include "sales/touchbuttons.h"
#include "session/windowregistry.h"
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

bool receiptsWanted()
{
    return Ayar::read(SettingKeys::odemefisi) != QStringLiteral("0");
}

} // namespace

QWidget *satisekrani::buildPaymentRow()
{
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("odemesatiri"));
    auto *layout = new QGridLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(4);
    layout->setVerticalSpacing(0);
    struct Choice {
        GradientButton **button;
        const char *name;
        QString caption;
        QString key;
        ButtonColours colours;
    };
    const Choice choices[] = {
        {&kredikarti, "kredikarti", QStringLiteral("KREDİ KARTI"), QStringLiteral("(F11)"), cardColours},
        {&nakitkart, "nakitkart", QStringLiteral("NAKİT + KART"), QStringLiteral("(Shift+F11)"),
         splitColours},
        {&veresiye, "veresiye", QStringLiteral("VERESİYE"), QStringLiteral("(F12)"), accountColours},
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
        layout->setColumnStretch(col, col == 3 ? 2 : 3);
        ++col;
    }
    fisyazdir->setToolTip(
        QStringLiteral("Kredi kartı ve veresiye satışlarında fiş yazdırılıp yazdırılmayacağı"));
    layout->setRowStretch(0, 1);
    layout->setRowStretch(1, 4);
    showReceiptChoice();

    connect(kredikarti, &GradientButton::clicked, this, [this] { payByCard(); });
    connect(nakitkart, &GradientButton::clicked, this, [this] { payCashAndCard(); });
    connect(veresiye, &GradientButton::clicked, this, &satisekrani::payOnAccount);
    connect(fisyazdir, &GradientButton::clicked, this, &satisekrani::onReceiptChoiceTapped);
    return row;
}

void satisekrani::showReceiptChoice()
{
    fisyazdir->setCaption(receiptsWanted() ? receiptOn : receiptOff);
}

void satisekrani::onReceiptChoiceTapped()
{
    Ayar::write(SettingKeys::odemefisi,
                receiptsWanted() ? QStringLiteral("0") : QStringLiteral("1"));
    showReceiptChoice();
    focusBarcode();
}

bool satisekrani::payByCard()
{
    subtractModeOff();
    if (refuseEmptyCart())
        return false;
    return storePaid(SalePayment::byCard(m_cart->total()), LimitApproval::NotGiven, QString())
           == SaleStoreOutcome::Stored;
}

bool satisekrani::payCashAndCard()
{
    subtractModeOff();
    if (refuseEmptyCart())
        return false;
    const Money total = m_cart->total();
    const Money cash = m_tender.given();
    if (cash <= Money() || cash >= total) {
        platform().information(splitNeedsCashMessage);
        focusBarcode();
        return false;
    }
    return storePaid({cash, total - cash, Money(), 0}, LimitApproval::NotGiven, QString())
           == SaleStoreOutcome::Stored;
}

void satisekrani::payOnAccount()
{
    subtractModeOff();
    // The accounts are on the server alone; asking it for them would hold the till.
    if (isOffline()) {
        platform().information(SaleMessages::accountNeedsServer, Platform::defaultTitle(),
                               Platform::Icon::Critical);
        focusBarcode();
        return;
    }
    // Also with an empty cart: a customer may come only to pay what is owed.
    m_cartChangesOfferedOnAccount = m_cartChanges;
    windows().get<musterisec>().openForSale(m_cart->total(), *this);
}

QWidget *satisekrani::openCustomerChoice() const
{
    musterisec *choice = windows().existing<musterisec>();
    return choice && choice->isVisible() && !choice->isMinimized() ? choice : nullptr;
}

SaleStoreOutcome satisekrani::putOnAccount(const Customer &customer, LimitApproval approval)
{
    if (refuseEmptyCart())
        return SaleStoreOutcome::Failed;
    if (m_cartChanges != m_cartChangesOfferedOnAccount) {
        platform().information(SaleMessages::accountSaleChanged, Platform::defaultTitle(),
                               Platform::Icon::Warning);
        return SaleStoreOutcome::Failed;
    }
    return storePaid(SalePayment::onAccount(m_cart->total(), customer.no), approval, customer.name);
}

SaleStoreOutcome satisekrani::storePaid(const SalePayment &payment, LimitApproval approval,
                                        const QString &customerName)
{
    if (refuseWhileOutcomeUnknown(payment))
        return SaleStoreOutcome::Failed;
    // The receipt shows the cart as it is now; it is printed only once the sale is stored.
    const QList<ReceiptRow> rows = m_cart->receiptRows();
    const QString total = toplam->caption();
    const QDateTime moment = platform().now();
    const Money change = m_tender.change(m_cart->total());
    if (m_saleId.isEmpty())
        m_saleId = newSaleId();
    const SaleStoreOutcome outcome = m_store->storeSale(
        m_cart->linesForSale([] { return platform().now(); }), m_saleId, payment, approval);
    showTillState();
    if (outcome != SaleStoreOutcome::Stored) {
        noteNotStored(payment);
        if (outcome == SaleStoreOutcome::Failed && m_paymentOfUnknownOutcome)
            platform().information(SaleMessages::outcomeUnknown, Platform::defaultTitle(),
                                   Platform::Icon::Critical);
        else if (outcome == SaleStoreOutcome::Failed)
            platform().information(payment.kind() == PaymentKind::Account && isOffline()
                                       ? SaleMessages::accountNeedsServer
                                       : SaleMessages::paidSaleNotSaved,
                                   Platform::defaultTitle(), Platform::Icon::Critical);
        focusBarcode();
        return outcome;
    }
    satistemizle();
    focusBarcode();
    sizeTotalAfterSave();
    // A split hands cash over, so the drawer opens for it; a card or account sale leaves it shut.
    const bool cashTaken = payment.cash > Money();
    showSaleOnDisplay(payment.total(), cashTaken ? change : Money());
    if (!receiptsWanted()) {
        if (cashTaken)
            openDrawer();
        return outcome;
    }
    ReceiptPayment paid{payment, customerName, Money()};
    if (payment.kind() == PaymentKind::Account)
        paid.balance = m_satisbaglantisi.customerByNo(payment.customerNo)
                           .value.value_or(Customer{}).balance;
    printReceiptText(buildReceipt(moment, rows, total, paid), cashTaken);
    return outcome;
}
