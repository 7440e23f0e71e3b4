#include "till/salecart.h"

#include "common/numbertext.h"

namespace {

const QStringList headings{QString(), QStringLiteral("BARKOD"), QStringLiteral("ÜRÜN ADI"),
                           QStringLiteral("MİK."), QStringLiteral("FİY."), QStringLiteral("TOP."),
                           QStringLiteral("ALIŞ"), QStringLiteral("KAR")};

} // namespace

QString CartLine::text(Cart::Column column) const
{
    switch (column) {
    case Cart::Barcode: return barkod;
    case Cart::Name: return urun;
    case Cart::Quantity: return adet;
    case Cart::Price: return fiyat;
    case Cart::LineTotal: return toplam;
    case Cart::Purchase: return alis;
    case Cart::Profit: return kar;
    default: return QString();
    }
}

SaleCart::SaleCart(QObject *parent) : QAbstractTableModel(parent) {}

int SaleCart::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : lineCount() + 1;
}

int SaleCart::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Cart::ColumnCount;
}

QVariant SaleCart::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || !isLine(index.row()))
        return QVariant();
    return line(index.row()).text(Cart::Column(index.column()));
}

QVariant SaleCart::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= Cart::ColumnCount)
        return QVariant();
    return headings[section];
}

Qt::ItemFlags SaleCart::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

std::optional<int> SaleCart::lineWithBarcode(const QString &barcode) const
{
    for (int row = 0; row < lineCount(); ++row)
        if (line(row).barkod == barcode)
            return row;
    return std::nullopt;
}

void SaleCart::add(const Product &product, const QString &quantity)
{
    // Every figure is worked out from the texts the line shows, as the cashier reads them.
    const Quantity count = NumberText::parseQuantity(quantity).value_or(Quantity::units(1));
    CartLine added;
    added.barkod = product.barkod.trimmed();
    added.urun = product.urun.trimmed();
    added.adet = quantity;
    added.fiyat = NumberText::grouped(product.satis);
    added.alis = NumberText::plain(product.alis);
    const Money price = NumberText::parseMoney(added.fiyat).value_or(Money());
    const Money purchase = NumberText::parseMoney(added.alis).value_or(Money());
    const Money total = lineTotal(count, price);
    added.toplam = NumberText::grouped(total);
    added.kar = NumberText::grouped(total - lineTotal(count, purchase));

    const int row = lineCount();
    beginInsertRows(QModelIndex(), row, row);
    m_lines.push_back(added);
    m_lineTotals.emplace_back();
    m_runningTotals.emplace_back();
    recomputeLine(row);
    sumFrom(row);
    endInsertRows();
}

void SaleCart::raiseQuantity(int row, Quantity by)
{
    if (!isLine(row))
        return;
    CartLine &raised = m_lines[size_t(row)];
    raised.adet = NumberText::plain(NumberText::parseQuantity(raised.adet).value_or(Quantity()) + by);
    recomputeLine(row);
    sumFrom(row);
    announce(row);
}

void SaleCart::edit(int row, const QString &quantity, const QString &price)
{
    if (!isLine(row))
        return;
    CartLine &edited = m_lines[size_t(row)];
    if (NumberText::parseQuantity(quantity))
        edited.adet = quantity;
    if (const auto newPrice = NumberText::parseMoney(price))
        edited.fiyat = NumberText::grouped(*newPrice);
    edited.toplam =
        NumberText::grouped(lineTotal(NumberText::parseQuantity(edited.adet).value_or(Quantity()),
                                      NumberText::parseMoney(edited.fiyat).value_or(Money())));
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

std::vector<SaleLine> SaleCart::linesForSale(const std::function<QDateTime()> &now)
{
    std::vector<SaleLine> lines;
    lines.reserve(m_lines.size());
    // One reading for the whole sale: a sale made across midnight counts on one day, with its
    // payment and its identity.
    const QDateTime moment = now();
    for (int row = 0; row < lineCount(); ++row) {
        CartLine &sold = m_lines[size_t(row)];
        if (sold.barkod.isEmpty())
            continue;
        if (!NumberText::parseQuantity(sold.adet)) {
            sold.adet = QStringLiteral("1");
            recomputeLine(row);
            sumFrom(row);
            announce(row);
        }
        const Quantity quantity = NumberText::parseQuantity(sold.adet).value_or(Quantity::units(1));
        const Money price = NumberText::parseMoney(sold.fiyat).value_or(Money());
        const Money lineTotalShown = m_lineTotals[size_t(row)];
        SaleLine stored;
        stored.tarih = moment;
        stored.barkod = sold.barkod;
        stored.urun = sold.urun;
        stored.adet = quantity.toNumber();
        stored.fiyat = price.toNumber();
        stored.alis = NumberText::parse(sold.alis).value_or(0);
        stored.toplam = lineTotalShown.toNumber();
        // The profit as the customer's figure less what the goods cost, each to the kuruş.
        const Money cost =
            lineTotal(quantity, NumberText::parseMoney(sold.alis).value_or(Money()));
        stored.kar = (lineTotalShown - cost).toNumber();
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

void SaleCart::recomputeLine(int row)
{
    CartLine &changed = m_lines[size_t(row)];
    const auto quantity = NumberText::parseQuantity(changed.adet);
    const auto price = NumberText::parseMoney(changed.fiyat);
    if (quantity && price)
        changed.toplam = NumberText::ungrouped(lineTotal(*quantity, *price));
    // Adding nothing for a line total that is not a number keeps the sum exact.
    m_lineTotals[size_t(row)] = NumberText::parseMoney(changed.toplam).value_or(Money());
}

void SaleCart::sumFrom(int row)
{
    Money sum = row > 0 ? m_runningTotals[size_t(row - 1)] : Money();
    for (size_t at = size_t(qMax(0, row)); at < m_lines.size(); ++at) {
        sum += m_lineTotals[at];
        m_runningTotals[at] = sum;
    }
}

void SaleCart::announce(int row)
{
    Q_EMIT dataChanged(index(row, 0), index(row, Cart::ColumnCount - 1), {Qt::DisplayRole});
}
