// Completing a sale: storing it, printing its receipt, or cancelling it.
#include "common/numbertext.h"
#include "platform/platform.h"
#include "till/receipt.h"
#include "sales/salemessages.h"
#include "sales/satisekrani.h"
#include "sales/totalfont.h"
#include "session/sessionstate.h"
#include "utility/displaylist.h"
#include "widgets/displaybutton.h"

bool satisekrani::refuseEmptyCart()
{
    if (m_cart->lineCount() > 0)
        return false;
    platform().information(QStringLiteral("Önce satış yapın"));
    focusBarcode();
    return true;
}

bool satisekrani::kaydet()
{
    subtractModeOff();
    if (refuseEmptyCart())
        return false;
    if (!storeCashSale())
        return false;
    openDrawer();
    return true;
}

bool satisekrani::storeCashSale()
{
    const Money total = m_cart->total();
    // Cash leaves no payment row; it is named here only to tell it from the other payments.
    const SalePayment cash{total, Money(), Money(), 0};
    if (refuseWhileOutcomeUnknown(cash))
        return false;
    // The sale is stored whole (every line and every stock change) or not at all; a sale
    // that could not be stored stays on the screen.
    if (m_saleId.isEmpty())
        m_saleId = newSaleId();
    const Money change = m_tender.change(total);
    const bool stored =
        m_store->storeSale(m_cart->linesForSale([] { return platform().now(); }), m_saleId, cash)
        == SaleStoreOutcome::Stored;
    showTillState();
    if (!stored) {
        noteNotStored(cash);
        platform().information(m_paymentOfUnknownOutcome ? SaleMessages::outcomeUnknown
                                                         : SaleMessages::notSaved,
                               Platform::defaultTitle(), Platform::Icon::Critical);
        focusBarcode();
        return false;
    }
    satistemizle();
    focusBarcode();
    sizeTotalAfterSave();
    showSaleOnDisplay(total, change);
    return true;
}

bool satisekrani::refuseWhileOutcomeUnknown(const std::optional<SalePayment> &payment)
{
    if (!m_paymentOfUnknownOutcome || payment == m_paymentOfUnknownOutcome)
        return false;
    platform().information(SaleMessages::outcomeStillUnknown, Platform::defaultTitle(),
                           Platform::Icon::Warning);
    focusBarcode();
    return true;
}

void satisekrani::noteNotStored(const SalePayment &payment)
{
    switch (m_store->whyNotStored()) {
    case TillStore::NotStored::OutcomeUnknown:
        m_paymentOfUnknownOutcome = payment;
        break;
    case TillStore::NotStored::Refused:
        // The server had its say: nothing is stored under the identity, so the cart is free.
        m_paymentOfUnknownOutcome.reset();
        break;
    case TillStore::NotStored::NotSent:
        break;  // nothing learnt
    }
}

void satisekrani::sizeTotalAfterSave()
{
    enumerateDisplays(this);
    setTotalFontSize(TotalFont::afterSave(session().ekrangenisligi));
    toplam->update();
}

QString satisekrani::receiptText() const
{
    return buildReceipt(platform().now(), m_cart->receiptRows(), toplam->caption());
}

bool satisekrani::kaydetVeYazdir()
{
    subtractModeOff();
    if (refuseEmptyCart())
        return false;
    const QString receipt = receiptText();
    // Printed only once the sale is stored, so no receipt exists for a sale that does not.
    if (!storeCashSale())
        return false;
    printReceiptText(receipt, true);
    return true;
}

void satisekrani::satisIptal()
{
    subtractModeOff();
    if (refuseEmptyCart() || refuseWhileOutcomeUnknown())
        return;
    // No is the default: a scanner's Enter must not throw a sale away.
    if (!platform().askYesNo(QStringLiteral("  SATIŞ İPTAL EDİLSİNMİ  ?  "), Platform::defaultTitle(),
                             Platform::Icon::Warning, Platform::Button::No)) {
        focusBarcode();
        return;
    }
    satistemizle();
    focusBarcode();
}
