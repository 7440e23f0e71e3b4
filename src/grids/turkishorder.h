#pragma once

#include <QByteArray>
#include <QCollator>
#include <QString>

// Turkish alphabetical order exactly as QCollator gives it, fast enough to sort a long list.
// Comparing through the collator costs a library call per pair; most texts (letters, digits,
// blanks and common signs) differ already in their letters, and for those the order is the
// order of their letters' alphabet positions, compared as bytes. Texts that the quick key
// cannot tell apart, and texts with other characters, go to the collator.
class TurkishOrder {
public:
    TurkishOrder();

    // The alphabet positions of a Turkish-lowered text's characters; empty when the text holds
    // a character outside the quick alphabet.
    static QByteArray quickKey(const QString &loweredText);

    // Negative, zero or positive as text a sorts before, with or after text b.
    int compare(const QString &a, const QByteArray &quickA, const QString &b,
                const QByteArray &quickB) const;

private:
    QCollator m_collator;
};
