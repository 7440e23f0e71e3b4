#pragma once

#include <QString>

// The identity of a write a user asked for, kept while the write is not known to be stored: the
// same write asked again (the button pressed again after "could not be saved", when the first
// attempt's answer was lost but its commit went through) carries the same identity, and the
// database stores it once. A write of other figures is another write and gets an identity of its
// own, and so does one asked in a new opening of the window (settle() when it opens).
class PendingWrite {
public:
    // The identity for writing `figures` (what the write stores, as one text).
    QString identityFor(const QString &figures);
    // The write is stored (or given up): the next one is a new write.
    void settle();

private:
    QString m_figures;
    QString m_identity;
};
