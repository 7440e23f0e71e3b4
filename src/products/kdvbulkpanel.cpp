#include "products/kdvbulkpanel.h"

#include "common/numbertext.h"
#include "platform/platform.h"
#include "widgets/gradientbutton.h"
#include "widgets/kdvratechoice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

KdvBulkPanel::KdvBulkPanel(QWidget *parent)
    : TitledPanel(QStringLiteral("KDV ORANI"), parent),
      m_explanation(new QLabel(this)),
      m_choice(new KdvRateChoice(this)),
      m_cancelButton(touchButton(QStringLiteral("kdvvazgec"), QStringLiteral("VAZGEÇ"),
                                 {16514043, 8421631, 14737632, 255, 0}, this)),
      m_applyButton(touchButton(QStringLiteral("kdvuygula"), QStringLiteral("UYGULA"),
                                {16514043, 8454016, 14737632, 49152, 0}, this))
{
    setObjectName(QStringLiteral("kdvtoplupanel"));
    QFont titleFont = font();
    titleFont.setPointSize(14);
    setFont(titleFont);
    m_explanation->setObjectName(QStringLiteral("kdvtopluaciklama"));
    m_explanation->setWordWrap(true);
    QFont bold = m_explanation->font();
    bold.setPointSize(14);
    bold.setBold(true);
    m_explanation->setFont(bold);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_applyButton);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->addWidget(m_explanation);
    layout->addWidget(m_choice);
    layout->addLayout(buttons);

    connect(m_applyButton, &GradientButton::clicked, this, &KdvBulkPanel::onApply);
    connect(m_cancelButton, &GradientButton::clicked, this, &QWidget::hide);
    hide();
}

void KdvBulkPanel::openFor(int shownProducts)
{
    m_explanation->setText(QStringLiteral("Listede görünen %1 ürünün KDV oranı:")
                               .arg(NumberText::count(shownProducts)));
    m_choice->clear();
    show();
    raise();
}

void KdvBulkPanel::onApply()
{
    const std::optional<int> rate = m_choice->rate();
    if (!rate) {
        platform().information(QStringLiteral("KDV oranını seçin"));
        return;
    }
    Q_EMIT applyChosen(*rate);
}
