/*
 * Activates the reports menu only if it already exists and is visible; otherwise the barcode box
 * gets the focus.
 */
#include "reports/reportfocus.h"

#include "menus/raporlarmenu.h"
#include "session/salesfocus.h"
#include "session/windowregistry.h"

void focusAfterReport()
{
    if (raporlarmenu *reportsMenu = windows().existing<raporlarmenu>();
        reportsMenu && reportsMenu->isVisible()) {
        reportsMenu->activateWindow();
        return;
    }
    focusSalesBarcode();
}
