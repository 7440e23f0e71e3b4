/*
 * Lets the user choose one KDV rate for the products the list shows and emits it when the apply
 * button is tapped. openFor clears the last choice, and onApply sends nothing until there is a new
 * one.
 */
#include "products/kdvbulkpanel.h"

#include "common/numbertext.h"
#include "platform/platform.h"
#include "widgets/gradientbutton.h"
#include "widgets/kdvratechoice.h"


KdvBulkPanel::KdvBulkPanel(QWidget *parent) : KdvBulkPanel(new KdvRateChoice, parent) {}

KdvBulkPanel::KdvBulkPanel(KdvRateChoice *choice, QWidget *parent)
    : ShownProductsPanel(QStringLiteral("KDV ORANI"), QStringLiteral("kdv"), choice, parent),
      m_choice(choice)
{
    connect(applyButton(), &GradientButton::clicked, this, &KdvBulkPanel::onApply);
}

void KdvBulkPanel::openFor(int shownProducts)
{
    m_choice->clear();
    showWith(QStringLiteral("Listede görünen %1 ürünün KDV oranı:")
                 .arg(NumberText::count(shownProducts)));
}

void KdvBulkPanel::onApply()
{
    const std::optional<int> rate = m_choice->rate();
    // Tests whether a rate was chosen, not its value: a rate of 0 is emitted like the others.
    if (!rate) {
        platform().information(QStringLiteral("KDV oranını seçin"));
        return;
    }
    Q_EMIT applyChosen(*rate);
}
