#include "sales/tender.h"

#include "common/numbertext.h"

namespace {
// The amount as the display shows it (two decimals): the change is worked out from that.
double asShown(double amount)
{
    return NumberText::parse(NumberText::grouped(amount)).value_or(amount);
}
} // namespace

void Tender::tapMoney(double value)
{
    if (stopSubtracting())
        m_given -= value;
    else
        m_given += value;
    // A subtraction below zero is not allowed to stand.
    m_given = asShown(qMax(0.0, m_given));
}

bool Tender::stopSubtracting()
{
    const bool was = m_subtracting;
    m_subtracting = false;
    return was;
}

void Tender::takeAmount(double amount)
{
    m_given = asShown(amount);
}
