#pragma once

#include "widgets/titledpanel.h"

class GradientButton;
class KdvRateChoice;
class QLabel;

// "KDV ORANI" inside the product list: the rate every product the list shows is to get, chosen
// by touch. UYGULA hands the rate to the list, which asks and writes; VAZGEÇ closes.
class KdvBulkPanel : public TitledPanel {
    Q_OBJECT
public:
    explicit KdvBulkPanel(QWidget *parent = nullptr);

    // Shown for `shownProducts` products, no rate chosen yet: a rate for many products is
    // never one the manager did not tap.
    void openFor(int shownProducts);

Q_SIGNALS:
    void applyChosen(int rate);

private:
    void onApply();

    QLabel *m_explanation;
    KdvRateChoice *m_choice;
    GradientButton *m_cancelButton;
    GradientButton *m_applyButton;
};
