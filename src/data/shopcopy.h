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
    qint64 customers = 0;
    qint64 paidSales = 0;        // sales not paid in cash, with how they were paid
    qint64 linkedSaleLines = 0;  // sale lines linked to their sale
    qint64 accountPayments = 0;
    qint64 productRates = 0;
    qint64 productGroups = 0;  // products in a group
    qint64 kdvPlans = 0;
    qint64 ratedSaleLines = 0;  // sale lines with the rate they were sold at
    qint64 numberedSales = 0;   // sales with the number their receipt showed
    qint64 returns = 0;
    qint64 returnLines = 0;
    qint64 returnedSaleLines = 0;  // sale lines of which something came back
    qint64 refundedSales = 0;      // sales of which something was refunded
    qint64 parkedSales = 0;        // sales put aside at a till, open, taken back or cleared
    qint64 parkedLines = 0;
    qint64 campaigns = 0;
    qint64 campaignItems = 0;
};

// Copies the catalogue, the users (with their stored password hashes; a legacy plain password
// is hashed on its way to a server, which takes no other), the sale lines (with
// their numbers, their texts and their moments exactly as stored), the stored sales' identities,
// the deleted lines, the payments, the customers' accounts, the KDV rates, the products' groups and the returns from one
// database into an empty
// one, in one transaction, and carries each table's key counter over, so that numbers
// deleted before the move are not handed out again after it. A target that holds any row is
// refused and left as it was.
ShopCopyResult copyShop(Database &from, Database &to);
