/*
 * Looks the sales screen up with existing(), so that returning the focus never creates it.
 */
#include "session/salesfocus.h"

#include "sales/satisekrani.h"
#include "session/windowregistry.h"

void focusSalesBarcode()
{
    satisekrani *sales = windows().existing<satisekrani>();
    if (!sales || !sales->isVisible())
        return;
    sales->activateWindow();
    sales->focusBarcode();
}
