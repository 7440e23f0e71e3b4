/*
 * Runs the owner's callback on a mouse press, whichever button was used.
 */
#include "widgets/clickshield.h"

ClickShield::ClickShield(const QString &name, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_onTap(std::move(onTap))
{
    setObjectName(name);
}

void ClickShield::mousePressEvent(QMouseEvent *)
{
    m_onTap();
}
