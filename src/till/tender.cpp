#include "till/tender.h"

#include <algorithm>

void Tender::tapMoney(Money value)
{
    if (stopSubtracting())
        m_given -= value;
    else
        m_given += value;
    // A subtraction below zero is not allowed to stand.
    m_given = std::max(m_given, Money());
}

bool Tender::stopSubtracting()
{
    const bool was = m_subtracting;
    m_subtracting = false;
    return was;
}
