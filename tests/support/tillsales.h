#pragma once

#include "data/records.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

class Database;

// Sales that several till processes store at the same time, and the check that the database
// holds exactly what they reported. Every sale is planned from (seed, till, sale number) alone,
// so the checker knows each sale's lines without asking the tills, and every line of a sale
// carries the sale's own moment, so a sale can be found whole (or not at all) afterwards.
namespace TillSales {

struct PlannedLine {
    int product = 0;  // index into the catalogue
    int quantity = 0;
};

inline constexpr double startingStock = 100000;

// Products "T00000".."T<count-1>" with prices and the starting stock.
std::vector<Product> catalogue(int count);
QString barcode(int product);
std::vector<PlannedLine> plannedSale(quint32 seed, int till, int sale, int catalogueSize);

// Till t's sale s is stamped 2020-01-01 00:00:00 + t·10,000,000 + s seconds.
QDateTime saleMoment(int till, int sale);
// The range of moments that belong to one till.
QDateTime firstMoment(int till);
QDateTime lastMoment(int till);

// How many sales of this till are stored (0 when the database cannot be read).
int storedSales(Database &database, int till);

// What the database holds that the tills' plan does not explain: a till's stored sales must be
// its sales 0..n-1, each with exactly its planned lines, and every product's stock must be the
// starting stock less every stored quantity. `minimumSales[t]` is the number of sales till t
// reported stored. Empty when everything agrees.
QStringList violations(Database &database, quint32 seed, const std::vector<int> &minimumSales,
                       int catalogueSize);

}  // namespace TillSales
