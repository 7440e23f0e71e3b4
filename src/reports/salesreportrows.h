#pragma once

#include "common/money.h"
#include "data/payments.h"
#include "data/records.h"
#include "data/returns.h"

#include <QDateTime>
#include <QString>
#include <map>
#include <vector>

// The sales report's rows as the grid's columns: the range's sale lines and returned lines,
// newest first, read straight into them, with the footers' sums of the very rows the grid
// shows. A returned line is a row of its own with its quantity and amount negative, so that
// the sums are what was sold less what came back; a return never changes its sale.
class SalesReportRows {
public:
    // "SATIŞ", "İADE": the kind column's texts.
    static QString saleKind();
    static QString returnKind();

    // The range's returned lines, newest first, read before the sale lines: each is placed
    // among them by its moment.
    void expectReturns(std::vector<ReturnedLine> returned);
    // The next sale line, in the order the database gives them (newest first).
    void add(SaleLine &line);
    // After the last sale line: the returns older than every sale, and the payment of every
    // sale row (the lines not named in `paidBy` were paid in cash).
    void finish(const std::map<qint64, PaymentKind> &paidBy);

    bool hasReturns() const { return !m_returns.empty(); }
    // Each stored figure counts as the receipt showed it: to the kuruş, to the thousandth.
    Quantity adetSum() const { return m_adetSum; }
    Money toplamSum() const { return m_toplamSum; }
    Money karSum() const { return m_karSum; }

    // The columns, in the order of the report's grid, once: the rows move out with them.
    // `key` names each row: a sale line by its satislar key, a returned line by minus its
    // place among the returned lines (no key of satislar, so SİL never takes it).
    std::vector<double> no, fiyat, adet, toplam, kar, kdv, key;
    std::vector<QDateTime> tarih;
    std::vector<QString> barkod, urun, odeme, tur, aciklama;

private:
    void addReturnsNewerThan(const QDateTime &moment);
    void addReturn(const ReturnedLine &line);

    std::vector<ReturnedLine> m_returns;
    size_t m_nextReturn = 0;
    Quantity m_adetSum;
    Money m_toplamSum, m_karSum;
};
