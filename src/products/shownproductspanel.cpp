/*
 * Lays out a panel with an explanation, a choice widget handed in and two buttons below. The
 * cancel button only hides the panel; the apply button is left unconnected here, for a subclass to
 * reach through applyButton(). showWith() sets the text before it shows the panel.
 */
#include "products/shownproductspanel.h"

#include "widgets/gradientbutton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

ShownProductsPanel::ShownProductsPanel(const QString &title, const QString &name,
                                       QWidget *choice, QWidget *parent)
    : TitledPanel(title, parent),
      m_explanation(new QLabel(this)),
      m_cancelButton(touchButton(name + QStringLiteral("vazgec"), QStringLiteral("VAZGEÇ"),
                                 {16514043, 8421631, 14737632, 255, 0}, this)),
      m_applyButton(touchButton(name + QStringLiteral("uygula"), QStringLiteral("UYGULA"),
                                {16514043, 8454016, 14737632, 49152, 0}, this))
{
    setObjectName(name + QStringLiteral("toplupanel"));
    QFont titleFont = font();
    titleFont.setPointSize(14);
    setFont(titleFont);
    m_explanation->setObjectName(name + QStringLiteral("topluaciklama"));
    m_explanation->setWordWrap(true);
    QFont bold = m_explanation->font();
    bold.setPointSize(14);
    bold.setBold(true);
    m_explanation->setFont(bold);
    choice->setParent(this);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_applyButton);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->addWidget(m_explanation);
    layout->addWidget(choice);
    layout->addLayout(buttons);
    connect(m_cancelButton, &GradientButton::clicked, this, &QWidget::hide);
    // Hidden explicitly, so that showing the parent does not show the panel with it.
    hide();
}

void ShownProductsPanel::showWith(const QString &explanation)
{
    m_explanation->setText(explanation);
    show();
    // Puts the panel above its sibling widgets, which could otherwise cover it.
    raise();
}
