// Completing a sale: storing it, printing its receipt, or cancelling it.
#include "platform/platform.h"
#include "sales/lineeditpanel.h"
#include "sales/satisekrani.h"
#include "sales/totalfont.h"
#include "session/sessionstate.h"
#include "till/salemessages.h"
#include "utility/displaylist.h"
#include "widgets/displaybutton.h"

bool satisekrani::refuseEmptyCart()
{
    if (m_till->cart().lineCount() > 0)
        return false;
    platform().information(QStringLiteral("Önce satış yapın"));
    focusBarcode();
    return true;
}

bool satisekrani::refuseWhileCartLocked()
{
    if (!m_till->cartLocked())
        return false;
    platform().information(SaleMessages::outcomeStillUnknown, Platform::defaultTitle(),
                           Platform::Icon::Warning);
    focusBarcode();
    return true;
}

bool satisekrani::kaydet()
{
    subtractModeOff();
    if (refuseEmptyCart())
        return false;
    return completeSale(SalePayment::inCash(m_till->cart().total()), Till::Receipt::NotPrinted)
           == SaleStoreOutcome::Stored;
}

bool satisekrani::kaydetVeYazdir()
{
    subtractModeOff();
    if (refuseEmptyCart())
        return false;
    // Printed only once the sale is stored, so no receipt exists for a sale that does not.
    return completeSale(SalePayment::inCash(m_till->cart().total()), Till::Receipt::Printed)
           == SaleStoreOutcome::Stored;
}

SaleStoreOutcome satisekrani::completeSale(const SalePayment &payment, Till::Receipt receipt,
                                           LimitApproval approval)
{
    tellWhenAnInvoiceIsNeeded();
    const Completion completion = m_till->complete(payment, receipt, approval);
    showTillState();
    if (completion.locked) {
        refuseWhileCartLocked();
        return SaleStoreOutcome::Failed;
    }
    if (!completion.stored()) {
        // A line editor left open would change the sale the server may hold.
        if (m_till->cartLocked())
            m_lineEdit->abandon();
        // The account's refusals (over the limit, the customer gone) are the customer choice's
        // to say.
        if (completion.outcome == SaleStoreOutcome::Failed) {
            const bool accountOffline =
                payment.kind() == PaymentKind::Account && m_till->state().offline;
            const QString &message = completion.outcomeUnknown ? SaleMessages::outcomeUnknown
                                     : accountOffline          ? SaleMessages::accountNeedsServer
                                     : payment.kind() == PaymentKind::Cash
                                         ? SaleMessages::notSaved
                                         : SaleMessages::paidSaleNotSaved;
            platform().information(message, Platform::defaultTitle(), Platform::Icon::Critical);
        }
        focusBarcode();
        return completion.outcome;
    }
    satistemizle();
    focusBarcode();
    sizeTotalAfterSave();
    for (const QString &problem : completion.deviceProblems)
        sayDeviceProblem(problem);
    return completion.outcome;
}

void satisekrani::tellWhenAnInvoiceIsNeeded()
{
    if (!m_till->needsInvoice() || m_cartChangesToldInvoice == m_till->cartChanges())
        return;
    m_cartChangesToldInvoice = m_till->cartChanges();
    // The sale is stored all the same once the cashier has read it: the invoice is made out
    // beside it, not in its place.
    platform().information(SaleMessages::invoiceNeeded);
}

void satisekrani::sizeTotalAfterSave()
{
    enumerateDisplays(this);
    setTotalFontSize(TotalFont::afterSave(session().ekrangenisligi));
    toplam->update();
}

void satisekrani::satisIptal()
{
    subtractModeOff();
    if (refuseEmptyCart() || refuseWhileCartLocked())
        return;
    // No is the default: a scanner's Enter must not throw a sale away.
    if (!platform().askYesNo(QStringLiteral("  SATIŞ İPTAL EDİLSİNMİ  ?  "),
                             Platform::defaultTitle(), Platform::Icon::Warning,
                             Platform::Button::No)) {
        focusBarcode();
        return;
    }
    satistemizle();
    focusBarcode();
}
