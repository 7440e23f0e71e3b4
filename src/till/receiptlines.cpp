/*
 * Formats the figures and free texts that receipts share. kdv passes its figures through total, so
 * the tax lines stand in the same columns as the other totals, while wrapped works on its own.
 */
#include "till/receiptlines.h"

#include "common/numbertext.h"

namespace ReceiptLines {

QString total(const QString &label, Money figure)
{
    // Padding does not cut a longer label, which would push its colon out of line; "KDV %20
    // MATRAH" fills the 14 characters exactly.
    return u'\t' + label.leftJustified(14, u' ') + QStringLiteral(":\t")
           + NumberText::ungrouped(figure);
}

QStringList kdv(const std::vector<Kdv::RateTotal> &lines)
{
    QStringList printed;
    Money kdvInAll;
    for (const Kdv::Share &share : Kdv::ofReceipt(lines)) {
        if (!share.rate)
            continue;
        const QString rate = QStringLiteral("KDV %") + QString::number(*share.rate);
        printed << total(rate + QStringLiteral(" MATRAH"), share.base) << total(rate, share.kdv);
        kdvInAll += share.kdv;
    }
    if (!printed.isEmpty())
        printed << total(QStringLiteral("TOPLAM KDV"), kdvInAll);
    return printed;
}

QStringList wrapped(const QString &text, int width)
{
    QStringList lines{QString()};
    for (QString word : text.split(u' ', Qt::SkipEmptyParts)) {
        QString &line = lines.last();
        // The 1 is the joining space: at width 32 a line of 20 takes a word of 11, but not one of
        // 12.
        if (!line.isEmpty() && line.size() + 1 + word.size() <= width) {
            line += u' ' + word;
            continue;
        }
        if (!line.isEmpty())
            lines.append(QString());
        // A word of 70 characters at width 32 becomes 32, 32 and 6. The width must be at least 1,
        // or the word would never get shorter.
        while (word.size() > width) {
            lines.last() = word.left(width);
            lines.append(QString());
            word.remove(0, width);
        }
        lines.last() = word;
    }
    return lines;
}

}  // namespace ReceiptLines
