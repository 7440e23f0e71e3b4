#include "session/salesfocus.h"

#include "sales/satisekrani.h"
#include "session/windowregistry.h"

#include <QLineEdit>

void focusSalesBarcode()
{
    satisekrani *sales = windows().existing<satisekrani>();
    if (!sales || !sales->isVisible())
        return;
    auto *barkod = sales->findChild<QLineEdit *>(QStringLiteral("barkod"));
    if (!barkod)
        return;
    sales->activateWindow();
    barkod->setFocus(Qt::OtherFocusReason);
}
