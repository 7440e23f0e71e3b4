/*
 * Holds the lines of the current sale as a table model, with one blank entry row below them. A
 * line is kept as the texts the table shows, and its figures are parsed back from those texts when
 * needed. Three vectors run in step: the lines, their totals as numbers, and the running totals up
 * to each line; add(), removeLine() and clear() change all three together. When a line changes,
 * recomputeLine() must run before sumFrom(), and the views are told last.
 */
#include "sales/salecart.h"

#include "common/numbertext.h"

namespace {

using namespace Cart;

// headerData() checks the section only against ColumnCount before indexing this list, so it needs
// one entry per column, in column order.
const QStringList headings{QString(), QStringLiteral("BARKOD"), QStringLiteral("ÜRÜN ADI"),
                           QStringLiteral("MİK."), QStringLiteral("FİY."), QStringLiteral("TOP."),
                           QStringLiteral("ALIŞ"), QStringLiteral("KAR")};

} // namespace

QString CartLine::text(Column column) const
{
    switch (column) {
    case Barcode: return barkod;
    case Name: return urun;
    case Quantity: return adet;
    case Price: return fiyat;
    case LineTotal: return toplam;
    case Purchase: return alis;
    case Profit: return kar;
    default: return QString();
    }
}

SaleCart::SaleCart(QObject *parent) : QAbstractTableModel(parent) {}

// The extra row is the entry row: three lines give four rows, an empty cart one. Cells have no
// children, so a valid parent gets 0.
int SaleCart::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : lineCount() + 1;
}

int SaleCart::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SaleCart::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || !isLine(index.row()))
        return QVariant();
    return line(index.row()).text(Column(index.column()));
}

QVariant SaleCart::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= ColumnCount)
        return QVariant();
    return headings[section];
}

Qt::ItemFlags SaleCart::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// Compares the whole text and returns the first match. add() stores barcodes trimmed, so one
// passed with blanks around it finds nothing.
std::optional<int> SaleCart::lineWithBarcode(const QString &barcode) const
{
    for (int row = 0; row < lineCount(); ++row)
        if (line(row).barkod == barcode)
            return row;
    return std::nullopt;
}

// Appends a line. With quantity 3, price 10 and purchase price 7, toplam is 30 and kar is 9. A
// quantity that is not a number counts as 1 here; recomputeLine() then leaves toplam as set below.
void SaleCart::add(const Product &product, const QString &quantity)
{
    // Every figure is worked out from the texts the line shows, as the cashier reads them.
    const double count = NumberText::parse(quantity).value_or(1);
    CartLine added;
    added.barkod = product.barkod.trimmed();
    added.urun = product.urun.trimmed();
    added.adet = quantity;
    added.fiyat = NumberText::grouped(product.satis);
    added.alis = NumberText::plain(product.alis);
    const double price = NumberText::parse(added.fiyat).value_or(0);
    const double purchase = NumberText::parse(added.alis).value_or(0);
    added.toplam = NumberText::grouped(count * price);
    added.kar = NumberText::grouped(count * price - count * purchase);

    const int row = lineCount();
    beginInsertRows(QModelIndex(), row, row);
    m_lines.push_back(added);
    // The zeros make room, as recomputeLine() and sumFrom() write by index. Both run before
    // endInsertRows(), so a view told of the new row reads finished figures.
    m_lineTotals.push_back(0);
    m_runningTotals.push_back(0);
    recomputeLine(row);
    sumFrom(row);
    endInsertRows();
}

// Adds to the quantity shown: 2 raised by 1 becomes 3. A quantity that is not a number counts as
// 0, so it becomes just the amount added.
void SaleCart::raiseQuantity(int row, double by)
{
    if (!isLine(row))
        return;
    CartLine &raised = m_lines[size_t(row)];
    raised.adet = NumberText::plain(NumberText::parse(raised.adet).value_or(0) + by);
    recomputeLine(row);
    sumFrom(row);
    announce(row);
}

void SaleCart::edit(int row, const QString &quantity, const QString &price)
{
    if (!isLine(row))
        return;
    CartLine &edited = m_lines[size_t(row)];
    // Each figure is taken only if it parses; otherwise the line keeps the one it had. The
    // quantity stays as typed, while the price is formatted anew.
    if (NumberText::parse(quantity))
        edited.adet = quantity;
    if (const auto newPrice = NumberText::parse(price))
        edited.fiyat = NumberText::grouped(*newPrice);
    edited.toplam = NumberText::grouped(NumberText::parse(edited.fiyat).value_or(0)
                                        * NumberText::parse(edited.adet).value_or(0));
    recomputeLine(row);
    sumFrom(row);
    announce(row);
}

void SaleCart::removeLine(int row)
{
    if (!isLine(row))
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_lines.erase(m_lines.begin() + row);
    m_lineTotals.erase(m_lineTotals.begin() + row);
    m_runningTotals.erase(m_runningTotals.begin() + row);
    // The lines below have moved up, so their running totals are stale from this row on. If the
    // last line was removed, the loop in sumFrom() has nothing to do.
    sumFrom(row);
    endRemoveRows();
}

void SaleCart::clear()
{
    beginResetModel();
    m_lines.clear();
    m_lineTotals.clear();
    m_runningTotals.clear();
    endResetModel();
}

QString SaleCart::totalText() const
{
    return NumberText::ungrouped(sum());
}

// Parses the displayed text instead of returning the raw sum, so the figure used is the one the
// cashier sees.
double SaleCart::total() const
{
    return NumberText::parse(totalText()).value_or(0.0);
}

// Turns the cart into records to store, leaving out lines without a barcode. It can change the
// cart: a quantity that is not a number becomes "1" in the line itself, so table and record agree.
std::vector<SaleLine> SaleCart::linesForSale(const std::function<QDateTime()> &now)
{
    std::vector<SaleLine> lines;
    lines.reserve(m_lines.size());
    for (int row = 0; row < lineCount(); ++row) {
        CartLine &sold = m_lines[size_t(row)];
        if (sold.barkod.isEmpty())
            continue;
        if (!NumberText::parse(sold.adet)) {
            sold.adet = QStringLiteral("1");
            announce(row);
        }
        SaleLine stored;
        stored.tarih = now();
        stored.barkod = sold.barkod;
        stored.urun = sold.urun;
        stored.adet = NumberText::parse(sold.adet).value_or(1);
        stored.fiyat = NumberText::parse(sold.fiyat).value_or(0);
        stored.alis = NumberText::parse(sold.alis).value_or(0);
        // Worked out from the present quantity and prices, since the kar text dates from add(). A
        // line added with 1 and raised to 3, at price 10 and purchase price 7, stores a profit of
        // 9.
        stored.kar = stored.adet * stored.fiyat - stored.adet * stored.alis;
        stored.toplam = stored.adet * stored.fiyat;
        stored.satis = NumberText::parse(sold.kar).value_or(0);
        lines.push_back(stored);
    }
    return lines;
}

QList<ReceiptRow> SaleCart::receiptRows() const
{
    QList<ReceiptRow> rows;
    rows.reserve(lineCount() + 1);
    for (const CartLine &sold : m_lines)
        rows.append({sold.urun, sold.adet, sold.fiyat, sold.toplam});
    rows.append(ReceiptRow{});  // the entry row
    return rows;
}

// Refreshes the line total as text and as number; the row must be a line, as it is not checked
// here. If quantity or price is not a number, the text stays and is parsed as it is.
void SaleCart::recomputeLine(int row)
{
    CartLine &changed = m_lines[size_t(row)];
    const auto quantity = NumberText::parse(changed.adet);
    const auto price = NumberText::parse(changed.fiyat);
    if (quantity && price)
        changed.toplam = NumberText::ungrouped(*quantity * *price);
    // Adding nothing for a line total that is not a number keeps the sum exact.
    m_lineTotals[size_t(row)] = NumberText::parse(changed.toplam).value_or(0.0);
}

// Rebuilds the running totals from this row down, trusting the one just above. Line totals 10, 20,
// 5 run 10, 30, 35; with the middle line removed, the sum restarts from 10 and the last becomes
// 15.
void SaleCart::sumFrom(int row)
{
    double sum = row > 0 ? m_runningTotals[size_t(row - 1)] : 0.0;
    for (size_t at = size_t(qMax(0, row)); at < m_lines.size(); ++at) {
        sum += m_lineTotals[at];
        m_runningTotals[at] = sum;
    }
}

void SaleCart::announce(int row)
{
    Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1), {Qt::DisplayRole});
}
