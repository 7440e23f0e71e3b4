/*
 * Offers one group for the products the list shows and passes the choice on as a signal; it stores
 * nothing itself. The group is read when the apply button is tapped, not while it is typed.
 */
#include "products/groupbulkpanel.h"

#include "common/numbertext.h"
#include "widgets/gradientbutton.h"
#include "widgets/groupchoice.h"

#include <QLineEdit>

GroupBulkPanel::GroupBulkPanel(QWidget *parent)
    : GroupBulkPanel(new GroupChoice(QStringLiteral("toplureyon"), keyboardCode), parent)
{}

// The base class needs the choice before m_choice is initialised, so the public constructor makes
// it and hands it in.
GroupBulkPanel::GroupBulkPanel(GroupChoice *choice, QWidget *parent)
    : ShownProductsPanel(QStringLiteral("REYON"), QStringLiteral("reyon"), choice, parent),
      m_choice(choice)
{
    connect(applyButton(), &GradientButton::clicked, this,
            [this] { Q_EMIT applyChosen(m_choice->group()); });
}

void GroupBulkPanel::openFor(int shownProducts, const QStringList &groups)
{
    // Emptied first, so that a group from an earlier opening is not applied to these products.
    m_choice->setGroup(QString());
    m_choice->setOffered(groups);
    showWith(
        QStringLiteral("Listede görünen %1 ürünün reyonu:").arg(NumberText::count(shownProducts)));
    m_choice->box()->setFocus(Qt::OtherFocusReason);
}

void GroupBulkPanel::setTypedGroup(const QString &text)
{
    m_choice->setTypedGroup(text);
}
