#pragma once

#include "common/money.h"
#include "data/parkedsales.h"
#include "data/records.h"
#include "till/cartcolumns.h"
#include "till/promotions.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QHash>
#include <functional>
#include <optional>
#include <vector>

// One sale line: what was sold, how much and at what price. The cells' texts are made from these
// figures when the grid asks for them.
struct CartLine {
    QString barcode;  // the product's barcode as the look-up found it, trimmed
    QString name;
    Quantity quantity;
    Money price;                  // unit sale price
    Money lineTotal;              // quantity × price to the kuruş
    Money purchase;               // unit purchase price
    double purchaseAsStored = 0;  // the catalogue's figure, kept as the file holds it
    Money profitWhenAdded;        // the line's profit when it was made; a later change leaves it
    int kdv = usualKdvRate;       // the product's rate when the line was made, whole percent
    QString group;                // the product's group (reyon), which campaigns may cover
    LineSaving saving;            // what the campaigns take off the line, worked out by the cart
    QString campaignName;         // of the campaign that gave the saving

    // What the customer pays for the line: its total less its saving.
    Money paid() const { return lineTotal - saving.amount; }
    QString text(Cart::Column column) const;
};

// The sale in progress: the lines, then always one empty entry row into which the next product
// goes. Keeps the sale total up to date line by line and finds a line by its barcode at once, so
// that a scan costs the same however long the cart is. Rows are model rows: line i is row i, the
// entry row is row lineCount().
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

    // A new line from the catalogue.
    void add(const Product &product, Quantity quantity);
    // A repeated scan: the quantity grows, the profit figure stays as the line was made.
    void raiseQuantity(int row, Quantity by);
    // The line editor: what is given replaces the line's figure; the profit figure stays.
    void edit(int row, std::optional<Quantity> quantity, std::optional<Money> price);
    void removeLine(int row);
    void clear();
    // The lines handed over whole (the cart is empty after it), and a cart made of lines handed
    // over earlier: a sale moved to a tab behind and brought to the front again.
    std::vector<CartLine> takeLines();
    void setLines(std::vector<CartLine> lines);
    // The lines as a parked sale keeps them, and a cart made of a parked sale's lines again:
    // the prices, quantities and profit figures as they were scanned.
    std::vector<ParkedLine> linesToPark() const;
    void setParkedLines(const std::vector<ParkedLine> &lines);

    // What the customer pays: the lines' totals less the savings.
    Money total() const { return lineTotals() - m_savings; }
    Money lineTotals() const { return m_runningTotals.empty() ? Money() : m_runningTotals.back(); }
    Money savings() const { return m_savings; }

    // The campaigns the cart's savings are worked out with, at the moments `now` reads: after
    // every change of the lines, as savings() does over the whole cart.
    void setCampaigns(std::vector<Campaign> campaigns, std::function<QDateTime()> now);

    // The rows to store, in cart order, all stamped with one reading of `now`, with the line
    // total the cart shows, the profit to the kuruş and the KDV rate each line was sold at.
    std::vector<SaleLine> linesForSale(const std::function<QDateTime()> &now) const;

private:
    void recomputeLine(int row);
    // The sale total is summed from the top, line after line, exactly as a sum of the whole
    // cart would; a change redoes the running sums from the changed line down only.
    void sumFrom(int row);
    void announce(int row);
    void announce(const std::vector<int> &rows);
    void reindexBarcodes();
    // The campaigns pool the items of several lines: a change of one line can change the
    // saving of every other, so the savings are worked out over the whole cart each time,
    // before the change is announced; the rows whose saving changed, to announce after it.
    std::vector<int> workOutSavings();

    std::vector<CartLine> m_lines;
    std::vector<Money> m_runningTotals;  // sum of the line totals up to and including each line
    QHash<QString, int> m_rowOfBarcode;  // the first line of each barcode
    std::vector<Campaign> m_campaigns;
    std::function<QDateTime()> m_now;
    Money m_savings;  // the sum of the lines' savings
};
