#pragma once

#include <QString>
#include <optional>

// The short number a receipt is known by: the till that made it and that till's own count.
// Every till of a shop has a number of its own (a till on kelo.db is till 1; a till on a server
// is given one by the server when it first takes its copy), and counts its receipts itself, so
// that two tills, also selling offline, never give one number twice. Sales and returns share
// the count. Written "2-000145"; read back with or without the leading zeros.
struct SaleNumber {
    int till = 0;
    qint64 number = 0;
    bool operator==(const SaleNumber &) const = default;
    QString text() const;
    // "2-145", "2-000145" (blanks around it allowed); nullopt for anything else.
    static std::optional<SaleNumber> fromText(const QString &text);
};
