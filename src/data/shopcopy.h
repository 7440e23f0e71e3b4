#pragma once

#include <QString>

class Database;

// What a copy of one shop's data into an empty database did.
struct ShopCopyResult {
    bool ok = false;
    QString problem;  // why nothing was copied, when not ok
    qint64 products = 0;
    qint64 users = 0;
    qint64 saleLines = 0;
    qint64 sales = 0;         // identities of stored sales
    qint64 deletedLines = 0;  // lines deleted from the sales report
};

// Copies the catalogue, the users (with their stored password hashes), the sale lines (with
// their numbers, their texts and their moments exactly as stored), the stored sales' identities
// and the deleted lines from one database into an empty one, in one transaction, and carries each table's key counter over, so that numbers
// deleted before the move are not handed out again after it. A target that holds any row is
// refused and left as it was.
ShopCopyResult copyShop(Database &from, Database &to);
