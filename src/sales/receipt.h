#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The plain-text receipt of a sale: date, time, customer, two lines per cart row (the empty
// entry row included), the total as the display shows it and the thanks. Lines end in CR LF;
// the last line has no line end.
struct ReceiptRow {
    QString name;
    QString quantity;  // cell texts as the cart shows them
    QString price;
    QString lineTotal;
};

QString buildReceipt(const QDateTime &moment, const QList<ReceiptRow> &rows, const QString &total);
