/*
 * Holds the lines of the sale being rung up and shows them as a table with one extra row for the
 * next entry. A change to a line's figures runs through the same steps: its total, the running
 * totals from that row down, the savings of the whole cart, and then the signals to the views.
 * m_lines and m_runningTotals go by the same row and must keep the same length, and m_rowOfBarcode
 * must point to the first line of each barcode. The cart can be emptied, parked, filled again or
 * turned into the lines a sale stores.
 */
#include "till/salecart.h"

#include "common/numbertext.h"

namespace {

// headerData indexes this list by column number, so it needs an entry for each column, in the
// order of Cart::Column.
const QStringList headings{QString(),
                           QStringLiteral("BARKOD"),
                           QStringLiteral("ÜRÜN ADI"),
                           QStringLiteral("MİK."),
                           QStringLiteral("FİY."),
                           QStringLiteral("TOP."),
                           QStringLiteral("ALIŞ"),
                           QStringLiteral("KAR")};

}  // namespace

QString CartLine::text(Cart::Column column) const
{
    switch (column) {
    case Cart::Barcode: return barcode;
    case Cart::Name:
        // The saving stands beside the name, where the cashier reads the line.
        if (saving.amount > Money())
            return name + QStringLiteral("   KAMPANYA: ") + campaignName + QStringLiteral("  -")
                   + NumberText::grouped(saving.amount);
        return name;
    case Cart::Quantity: return NumberText::plain(quantity);
    case Cart::Price: return NumberText::grouped(price);
    case Cart::LineTotal: return NumberText::ungrouped(lineTotal);
    case Cart::Purchase: return NumberText::plain(purchase);
    case Cart::Profit: return NumberText::grouped(profitWhenAdded);
    default: return QString();
    }
}

SaleCart::SaleCart(QObject *parent) : QAbstractTableModel(parent) {}

int SaleCart::rowCount(const QModelIndex &parent) const
{
    // The extra row is the empty entry row. A valid parent has no children, as the model is a flat
    // table.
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
    // No editable flag: figures change through edit(), which keeps the totals and savings in step.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

std::optional<int> SaleCart::lineWithBarcode(const QString &barcode) const
{
    // Looks for the exact text, while add() stores barcodes trimmed. With several lines of one
    // barcode it finds the topmost.
    const auto found = m_rowOfBarcode.constFind(barcode);
    if (found == m_rowOfBarcode.constEnd())
        return std::nullopt;
    return *found;
}

void SaleCart::add(const Product &product, Quantity quantity)
{
    CartLine added;
    added.barcode = product.barkod.trimmed();
    added.name = product.urun.trimmed();
    added.quantity = quantity;
    added.price = Money::fromNumber(product.satis);
    added.purchase = Money::fromNumber(product.alis);
    added.purchaseAsStored = product.alis;
    added.lineTotal = lineTotal(quantity, added.price);
    // Fixed from here on: later changes of quantity or price leave it alone. Two items at 5,00
    // bought at 3,00 give 4,00, and it stays 4,00 when a third is added.
    added.profitWhenAdded = added.lineTotal - lineTotal(quantity, added.purchase);
    added.kdv = product.kdv;
    added.group = product.grup;

    const int row = lineCount();
    // The new line goes in just above the entry row, and views must be told before m_lines grows.
    beginInsertRows(QModelIndex(), row, row);
    m_lines.push_back(added);
    // sumFrom writes by index, so the line's slot must exist first.
    m_runningTotals.emplace_back();
    if (!m_rowOfBarcode.contains(added.barcode))  // an earlier line of the barcode stays first
        m_rowOfBarcode.insert(added.barcode, row);
    sumFrom(row);
    // A new line can change the savings of others that share a campaign with it. They are worked
    // out before the insertion ends, so views read finished figures, but announced after it, when
    // the row numbers hold for the views too.
    const std::vector<int> resaved = workOutSavings();
    endInsertRows();
    announce(resaved);
}

void SaleCart::raiseQuantity(int row, Quantity by)
{
    if (!isLine(row))
        return;
    m_lines[size_t(row)].quantity += by;
    recomputeLine(row);
    sumFrom(row);
    // The savings first: whoever hears of the change reads the new total.
    const std::vector<int> resaved = workOutSavings();
    announce(row);
    announce(resaved);
}

void SaleCart::edit(int row, std::optional<Quantity> quantity, std::optional<Money> price)
{
    if (!isLine(row))
        return;
    // A value not given keeps what the line has. The barcode index needs no update, as no row
    // moves.
    CartLine &edited = m_lines[size_t(row)];
    if (quantity)
        edited.quantity = *quantity;
    if (price)
        edited.price = *price;
    recomputeLine(row);
    sumFrom(row);
    // The savings first: whoever hears of the change reads the new total.
    const std::vector<int> resaved = workOutSavings();
    announce(row);
    announce(resaved);
}

void SaleCart::removeLine(int row)
{
    if (!isLine(row))
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_lines.erase(m_lines.begin() + row);
    m_runningTotals.erase(m_runningTotals.begin() + row);
    // The rows above keep their sums; the ones that moved up need theirs without the removed line.
    sumFrom(row);
    // Later lines have moved up one row, and another line of the removed barcode may now be its
    // first.
    reindexBarcodes();
    const std::vector<int> resaved = workOutSavings();
    endRemoveRows();
    announce(resaved);
}

void SaleCart::clear()
{
    // The campaigns and the clock stay, ready for the next sale.
    beginResetModel();
    m_lines.clear();
    m_runningTotals.clear();
    m_rowOfBarcode.clear();
    m_savings = Money();
    endResetModel();
}

// Hands the lines over with their savings and campaign names, and leaves the cart as clear() does.
std::vector<CartLine> SaleCart::takeLines()
{
    beginResetModel();
    std::vector<CartLine> taken = std::move(m_lines);
    m_lines.clear();
    m_runningTotals.clear();
    m_rowOfBarcode.clear();
    m_savings = Money();
    endResetModel();
    return taken;
}

void SaleCart::setLines(std::vector<CartLine> lines)
{
    beginResetModel();
    m_lines = std::move(lines);
    m_runningTotals.assign(m_lines.size(), Money());
    sumFrom(0);
    reindexBarcodes();
    // The changed rows need no signal of their own: the end of the reset makes views read
    // everything again.
    workOutSavings();
    endResetModel();
}

std::vector<ParkedLine> SaleCart::linesToPark() const
{
    std::vector<ParkedLine> parked;
    parked.reserve(m_lines.size());
    for (const CartLine &line : m_lines)
        parked.push_back({line.barcode, line.name, line.quantity, line.price,
                          line.purchaseAsStored, line.profitWhenAdded, line.kdv});
    return parked;
}

void SaleCart::setParkedLines(const std::vector<ParkedLine> &parked)
{
    std::vector<CartLine> lines;
    lines.reserve(parked.size());
    for (const ParkedLine &from : parked) {
        CartLine line;
        line.barcode = from.barkod;
        line.name = from.urun;
        line.quantity = from.adet;
        line.price = from.fiyat;
        // The total follows from quantity and price, but profitWhenAdded is carried over below,
        // because it cannot be worked out again once the line has been edited.
        line.lineTotal = lineTotal(from.adet, from.fiyat);
        line.purchase = Money::fromNumber(from.alis);
        line.purchaseAsStored = from.alis;
        line.profitWhenAdded = from.profitWhenAdded;
        line.kdv = from.kdv;
        lines.push_back(line);
    }
    setLines(std::move(lines));
}

std::vector<SaleLine> SaleCart::linesForSale(const std::function<QDateTime()> &now) const
{
    std::vector<SaleLine> lines;
    lines.reserve(m_lines.size());
    // One reading for the whole sale: a sale made across midnight counts on one day, with its
    // payment and its identity.
    const QDateTime moment = now();
    for (const CartLine &sold : m_lines) {
        SaleLine stored;
        stored.tarih = moment;
        stored.barkod = sold.barcode;
        stored.urun = sold.name;
        stored.adet = sold.quantity.toNumber();
        stored.fiyat = sold.price.toNumber();
        stored.alis = sold.purchaseAsStored;
        // What the customer pays for the line, after its saving, so that the receipt and the
        // reports add up the same figures.
        stored.toplam = sold.paid().toNumber();
        // The profit as the customer's figure less what the goods cost, each to the kuruş.
        stored.kar = (sold.paid() - lineTotal(sold.quantity, sold.purchase)).toNumber();
        // Despite its name, satis takes the profit from when the line was added; the price is in
        // fiyat. For 2 items at 10,00 bought at 6,00 with 3,00 saved, toplam is 17,00, kar 5,00
        // and satis 8,00.
        stored.satis = sold.profitWhenAdded.toNumber();
        stored.kdv = sold.kdv;
        // Otherwise `saving` stays empty, which is how the receipt knows to print no saving line.
        if (sold.saving.amount > Money())
            stored.saving =
                SaleSaving{sold.saving.campaignNo, sold.campaignName, sold.saving.amount};
        lines.push_back(stored);
    }
    return lines;
}

void SaleCart::setCampaigns(std::vector<Campaign> campaigns, std::function<QDateTime()> now)
{
    m_campaigns = std::move(campaigns);
    m_now = std::move(now);
    // New campaigns apply at once to what is already in the cart.
    announce(workOutSavings());
}

// Works out the whole cart, since campaigns pool items across lines, and returns the rows whose
// saving changed. It sends no signal itself: callers in the middle of an insertion or removal must
// finish that first.
std::vector<int> SaleCart::workOutSavings()
{
    // Starts as no saving for each line, so without campaigns, a clock or lines the old savings
    // are wiped rather than kept.
    std::vector<LineSaving> worked(m_lines.size());
    if (!m_campaigns.empty() && m_now && !m_lines.empty()) {
        std::vector<CampaignLine> asSeen;
        asSeen.reserve(m_lines.size());
        // Kept in row order, because the answer comes back in the order asked and is matched by
        // row below.
        for (const CartLine &line : m_lines)
            asSeen.push_back({line.barcode, line.group, line.quantity, line.price});
        worked = savingsByCampaign(asSeen, m_campaigns, m_now());
    }
    m_savings = Money();
    std::vector<int> changed;
    for (size_t row = 0; row < m_lines.size(); ++row) {
        CartLine &line = m_lines[row];
        m_savings += worked[row].amount;
        if (line.saving == worked[row])
            continue;
        line.saving = worked[row];
        // Cleared first, so that a line which lost its saving does not keep the old campaign's
        // name.
        line.campaignName.clear();
        for (const Campaign &campaign : m_campaigns)
            if (campaign.no == line.saving.campaignNo)
                line.campaignName = campaign.name;
        changed.push_back(int(row));
    }
    return changed;
}

void SaleCart::announce(const std::vector<int> &rows)
{
    for (int row : rows)
        announce(row);
}

// Covers only the line's own total; the caller must follow with sumFrom and workOutSavings.
void SaleCart::recomputeLine(int row)
{
    CartLine &changed = m_lines[size_t(row)];
    changed.lineTotal = lineTotal(changed.quantity, changed.price);
}

void SaleCart::sumFrom(int row)
{
    // Takes up the sum of the row above. With totals 5,00, 3,00 and 2,00, changing the second to
    // 4,00 starts from 5,00 and writes 9,00 and 11,00. These sums are before savings.
    Money sum = row > 0 ? m_runningTotals[size_t(row - 1)] : Money();
    for (size_t at = size_t(qMax(0, row)); at < m_lines.size(); ++at) {
        sum += m_lines[at].lineTotal;
        m_runningTotals[at] = sum;
    }
}

void SaleCart::reindexBarcodes()
{
    m_rowOfBarcode.clear();
    // Goes from the bottom up because insert replaces an earlier entry, which leaves the topmost
    // line of each barcode, as add() does.
    for (int row = lineCount() - 1; row >= 0; --row)
        m_rowOfBarcode.insert(m_lines[size_t(row)].barcode, row);
}

void SaleCart::announce(int row)
{
    // The whole row is announced, as one change can touch the quantity, the total and the saving
    // shown beside the name.
    Q_EMIT dataChanged(index(row, 0), index(row, Cart::ColumnCount - 1), {Qt::DisplayRole});
}
