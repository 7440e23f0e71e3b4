#pragma once

#include "products/shownproductspanel.h"

class KdvRateChoice;

// "KDV ORANI" inside the product list: the rate every product the list shows is to get, chosen
// by touch. UYGULA hands the rate to the list, which asks and writes; VAZGEÇ closes.
class KdvBulkPanel : public ShownProductsPanel {
    Q_OBJECT
public:
    explicit KdvBulkPanel(QWidget *parent = nullptr);

    // Shown for `shownProducts` products, no rate chosen yet: a rate for many products is
    // never one the manager did not tap.
    void openFor(int shownProducts);

Q_SIGNALS:
    void applyChosen(int rate);

private:
    KdvBulkPanel(KdvRateChoice *choice, QWidget *parent);
    void onApply();

    KdvRateChoice *m_choice;
};
