/*
 * Stores a fixed day of five receipts and holds the KDV table a report must show for it. The
 * expected figures are literals, not calculated, so a rounding error in the program cannot slip
 * into both sides. A test calls store() first; if it then deletes the line whose key teaLine()
 * gives, the expected table changes from shownRows() to shownRowsWithoutTea().
 */
#include "kdvday.h"

#include "datarows.h"

using namespace Qt::StringLiterals;

namespace KdvDay {

namespace {

// A nullopt `kdv` makes a line without a rate, which the report counts under ORAN YOK.
SaleLine line(const QString &moment, const QString &urun, double toplam, std::optional<int> kdv)
{
    return {0, DataRows::at(moment), u"869"_s, urun, 1, toplam, 0, toplam, toplam, toplam, kdv};
}

// Each call takes a new sale id, so its lines form a receipt of their own.
bool stored(Database &db, const std::vector<SaleLine> &lines, const SalePayment &payment)
{
    return db.storeSale(lines, newSaleId(), payment) == SaleStoreOutcome::Stored;
}

}  // namespace

bool store(Database &db)
{
    const QString a = u"2024-12-13 10:00:00"_s, b = u"2024-12-13 11:00:00"_s,
                  c = u"2024-12-13 12:00:00"_s, d = u"2024-12-13 12:30:00"_s,
                  e = u"2024-12-13 13:00:00"_s;
    // The chain stops at the first receipt that is not stored. Payments equal their lines: 1 +
    // 2,20 covers 0,10 + 0,10 + 3, and the card's 111 covers 100 + 11.
    return DataRows::storedInCash(db, {line(a, u"PEYNİR"_s, 100, 20), line(a, u"ÇAY"_s, 50.5, 1)})
           && stored(db,
                     {line(b, u"ŞEKER"_s, 0.1, 20), line(b, u"ŞEKER"_s, 0.1, 20),
                      line(b, u"EKMEK"_s, 3, 0)},
                     {Money::fromNumber(1), Money::fromNumber(2.2), Money(), 0})
           && stored(db, {line(c, u"PEYNİR"_s, 100, 20), line(c, u"KİTAP"_s, 11, 10)},
                     SalePayment::byCard(Money::fromNumber(111)))
           && DataRows::storedInCash(db, {line(d, u"PEYNİR"_s, 100, 20)})
           && DataRows::storedInCash(db, {line(e, u"ESKİ"_s, 7, std::nullopt)});
}

// Relies on the day having a single ÇAY line.
qint64 teaLine(Database &db)
{
    return DataRows::scalar(db, u"SELECT no FROM satislar WHERE urun = 'ÇAY'"_s).toLongLong();
}

const std::vector<QStringList> &shownRows()
{
    // Base is turnover less KDV: 300,20 - 50,04 = 250,16 at %20.
    static const std::vector<QStringList> rows{
        {u"%0"_s, u"3,00"_s, u"3,00"_s, u"0,00"_s},
        {u"%1"_s, u"50,50"_s, u"50,00"_s, u"0,50"_s},
        {u"%10"_s, u"11,00"_s, u"10,00"_s, u"1,00"_s},
        {u"%20"_s, u"300,20"_s, u"250,16"_s, u"50,04"_s},
        {u"ORAN YOK"_s, u"7,00"_s, u"7,00"_s, u"0,00"_s},
        {u"TOPLAM"_s, u"371,70"_s, u"320,16"_s, u"51,54"_s},
    };
    return rows;
}

const std::vector<QStringList> &shownRowsWithoutTea()
{
    // The %1 row disappears, and the sums drop by its 50,50, 50,00 and 0,50.
    static const std::vector<QStringList> rows{
        {u"%0"_s, u"3,00"_s, u"3,00"_s, u"0,00"_s},
        {u"%10"_s, u"11,00"_s, u"10,00"_s, u"1,00"_s},
        {u"%20"_s, u"300,20"_s, u"250,16"_s, u"50,04"_s},
        {u"ORAN YOK"_s, u"7,00"_s, u"7,00"_s, u"0,00"_s},
        {u"TOPLAM"_s, u"321,20"_s, u"270,16"_s, u"51,04"_s},
    };
    return rows;
}

}  // namespace KdvDay

#include <QTableWidget>

namespace KdvDay {

// Turns the table on its side: each column becomes a row led by its header text. Every header and
// cell must have an item.
std::vector<QStringList> rowsShownIn(const QTableWidget &table)
{
    std::vector<QStringList> rows;
    for (int column = 0; column < table.columnCount(); ++column) {
        QStringList figures{table.horizontalHeaderItem(column)->text()};
        for (int row = 0; row < table.rowCount(); ++row)
            figures << table.item(row, column)->text();
        rows.push_back(figures);
    }
    return rows;
}

}  // namespace KdvDay
