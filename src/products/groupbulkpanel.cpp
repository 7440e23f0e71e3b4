#include "products/groupbulkpanel.h"

#include "common/numbertext.h"
#include "widgets/gradientbutton.h"
#include "widgets/groupchoice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

GroupBulkPanel::GroupBulkPanel(QWidget *parent)
    : TitledPanel(QStringLiteral("REYON"), parent),
      m_explanation(new QLabel(this)),
      m_choice(new GroupChoice(QStringLiteral("toplureyon"), keyboardCode, this)),
      m_cancelButton(touchButton(QStringLiteral("reyonvazgec"), QStringLiteral("VAZGEÇ"),
                                 {16514043, 8421631, 14737632, 255, 0}, this)),
      m_applyButton(touchButton(QStringLiteral("reyonuygula"), QStringLiteral("UYGULA"),
                                {16514043, 8454016, 14737632, 49152, 0}, this))
{
    setObjectName(QStringLiteral("reyontoplupanel"));
    QFont titleFont = font();
    titleFont.setPointSize(14);
    setFont(titleFont);
    m_explanation->setObjectName(QStringLiteral("reyontopluaciklama"));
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

    connect(m_applyButton, &GradientButton::clicked, this,
            [this] { Q_EMIT applyChosen(m_choice->group()); });
    connect(m_cancelButton, &GradientButton::clicked, this, &QWidget::hide);
    hide();
}

void GroupBulkPanel::openFor(int shownProducts, const QStringList &groups)
{
    m_explanation->setText(
        QStringLiteral("Listede görünen %1 ürünün reyonu:").arg(NumberText::count(shownProducts)));
    m_choice->setGroup(QString());
    m_choice->setOffered(groups);
    show();
    raise();
    m_choice->box()->setFocus(Qt::OtherFocusReason);
}

void GroupBulkPanel::setTypedGroup(const QString &text)
{
    m_choice->setTypedGroup(text);
}
