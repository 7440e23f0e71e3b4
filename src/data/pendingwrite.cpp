/*
 * Keeps one id from newWriteId() while the figures stay the same, until settle() drops it.
 */
#include "data/pendingwrite.h"

#include "data/database.h"

QString PendingWrite::identityFor(const QString &figures)
{
    if (m_identity.isEmpty() || figures != m_figures) {
        m_identity = newWriteId();
        m_figures = figures;
    }
    return m_identity;
}

void PendingWrite::settle()
{
    m_identity.clear();
    m_figures.clear();
}
