#include "grids/turkishorder.h"

#include <QLocale>
#include <array>

namespace {

// The characters whose alphabet position the quick key knows: every one has a letter weight of
// its own in the Turkish collation (no two differ by accent or case only).
const QString &quickAlphabet()
{
    static const QString alphabet = QStringLiteral(" 0123456789abcdefghijklmnopqrstuvwxyz"
                                                   "çğıöşü.,-/%()&+'*:#_!?\"");
    return alphabet;
}

QLocale turkish()
{
    return QLocale(QLocale::Turkish, QLocale::Turkey);
}

// Position of each quick character in Turkish order (1 = first), 0 for all others; taken from
// the collator itself, so the quick key agrees with it by construction.
struct Positions {
    std::array<quint8, 0x200> of{};

    Positions()
    {
        QCollator collator(turkish());
        QList<QChar> letters(quickAlphabet().cbegin(), quickAlphabet().cend());
        std::sort(letters.begin(), letters.end(), [&](QChar a, QChar b) {
            return collator.compare(QString(a), QString(b)) < 0;
        });
        quint8 position = 0;
        for (qsizetype i = 0; i < letters.size(); ++i) {
            if (i == 0 || collator.compare(QString(letters[i - 1]), QString(letters[i])) != 0)
                ++position;
            of[letters[i].unicode()] = position;
        }
    }
};

const Positions &positions()
{
    static const Positions table;
    return table;
}

}  // namespace

TurkishOrder::TurkishOrder() : m_collator(turkish()) {}

QByteArray TurkishOrder::quickKey(const QString &loweredText)
{
    const auto &of = positions().of;
    QByteArray key(loweredText.size() + 1, Qt::Uninitialized);
    key[0] = 1;  // an empty text still has a key
    char *out = key.data() + 1;
    for (const QChar c : loweredText) {
        const char16_t code = c.unicode();
        if (code >= of.size() || of[code] == 0)
            return {};
        *out++ = char(of[code]);
    }
    return key;
}

int TurkishOrder::compare(const QString &a, const QByteArray &quickA, const QString &b,
                          const QByteArray &quickB) const
{
    if (!quickA.isEmpty() && !quickB.isEmpty()) {
        const int byLetters = quickA.compare(quickB);
        if (byLetters != 0)
            return byLetters;
    }
    return m_collator.compare(a, b);
}
