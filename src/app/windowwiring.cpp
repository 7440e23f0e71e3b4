/*
 * Hands the keyboards their target table and the focus code two functions that look up their
 * windows anew at each call.
 */
#include "app/windowwiring.h"

#include "app/keyboardtable.h"
#include "menus/raporlarmenu.h"
#include "sales/satisekrani.h"
#include "session/focushandover.h"
#include "session/windowregistry.h"

namespace {

void focusSalesScreenBarcode()
{
    satisekrani *sales = windows().existing<satisekrani>();
    if (!sales || !sales->isVisible())
        return;
    sales->activateWindow();
    sales->focusBarcode();
}

void focusReportsMenuOrSalesBarcode()
{
    // A visible reports menu takes the focus and ends the search; otherwise the sales screen gets
    // it, if that is visible.
    if (raporlarmenu *reportsMenu = windows().existing<raporlarmenu>();
        reportsMenu && reportsMenu->isVisible()) {
        reportsMenu->activateWindow();
        return;
    }
    focusSalesScreenBarcode();
}

}  // namespace

void wireWindows()
{
    setKeyboardTargets(windowKeyboardTargets());
    setFocusHandOvers(
        {.toSalesBarcode = focusSalesScreenBarcode, .afterReport = focusReportsMenuOrSalesBarcode});
}
