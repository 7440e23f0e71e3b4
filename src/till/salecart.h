#pragma once

#include "common/money.h"
#include "data/records.h"
#include "till/cartcolumns.h"
#include "till/receipt.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <functional>
#include <optional>
#include <vector>

// One sale line as the cart shows it: every figure is kept as the text of its cell, because the
// cashier sees (and the receipt prints) exactly these texts.
struct CartLine {
    QString barkod;
    QString urun;
    QString adet;    // as typed, or in plain form after a repeated scan
    QString fiyat;   // unit sale price, grouped two-decimal form
    QString toplam;  // line total, ungrouped two-decimal form
    QString alis;    // unit purchase price, plain form
    QString kar;     // profit when the line was made, grouped form

    QString text(Cart::Column column) const;
};

// The sale in progress: the lines, then always one empty entry row into which the next product
// goes. Keeps the sale total up to date line by line, so that a change costs the same however
// long the cart is (appending a line adds one figure). Rows are model rows: line i is row i, the entry row is row lineCount().
class SaleCart : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SaleCart(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    int lineCount() const { return int(m_lines.size()); }
    int entryRow() const { return lineCount(); }
    bool isLine(int row) const { return row >= 0 && row < lineCount(); }
    const CartLine &line(int row) const { return m_lines[size_t(row)]; }
    // The first line holding exactly this barcode.
    std::optional<int> lineWithBarcode(const QString &barcode) const;

    // A new line from the catalogue, sold in the quantity typed (a number).
    void add(const Product &product, const QString &quantity);
    // A repeated scan: the quantity grows, the profit figure stays as the line was made.
    void raiseQuantity(int row, Quantity by);
    // The line editor: a quantity or price that is not a number leaves that field as it was;
    // the profit figure stays.
    void edit(int row, const QString &quantity, const QString &price);
    void removeLine(int row);
    void clear();

    // Sum of the line totals that are numbers (a line whose figures do not parse keeps its old
    // total, which still counts when it is a number), as the display shows it: ungrouped, two
    // decimals. The change is worked out from the figure shown.
    QString totalText() const;
    Money total() const { return sum(); }

    // The rows to store, in cart order, all stamped with one reading of `now`, with the line
    // total the cart shows and the profit to the kuruş. A quantity that is not a number is set
    // to 1 first, in the cart too.
    std::vector<SaleLine> linesForSale(const std::function<QDateTime()> &now);
    // Every row for the receipt, the empty entry row included.
    QList<ReceiptRow> receiptRows() const;

private:
    Money sum() const { return m_runningTotals.empty() ? Money() : m_runningTotals.back(); }
    // The line total from quantity × price, when both parse.
    void recomputeLine(int row);
    // The sale total is summed from the top, line after line, exactly as a recompute of the
    // whole cart would; a change redoes the running sums from the changed line down only.
    void sumFrom(int row);
    void announce(int row);

    std::vector<CartLine> m_lines;
    std::vector<Money> m_lineTotals;     // each line total (0 when its text is not a number)
    std::vector<Money> m_runningTotals;  // sum of the line totals up to and including each line
};
