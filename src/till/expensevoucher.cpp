/*
 * Turns a return into a printable voucher, built as rows of three text cells from top to bottom.
 * The goods come first, and the same pass over them adds up the refunds and collects them with
 * their rates for the KDV rows. After the totals come the two parties and the room for their
 * signatures. The rows print in the order they are pushed, so moving a block moves it on the page.
 */
#include "till/expensevoucher.h"

#include "common/datetimes.h"
#include "common/kdv.h"
#include "common/numbertext.h"
#include "common/oneline.h"
#include "data/settingsfile.h"
#include "data/settingskeys.h"

namespace {

// Columns, last in the list, equals the number of real columns, 3. row makes that many cells, and
// widths and alignments need one entry for each.
enum Column { Goods, Count, Amount, Columns };

QFont voucherFont(int points, bool bold)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

// A blank to fill in by hand, or what is known.
QString filledOrBlank(const QString &label, const QString &known)
{
    // Trimmed before the test, so spaces alone count as unknown: ADRESİ with such an address gives
    // the label, a colon and 40 dots.
    const QString given = onOneLine(known).trimmed();
    return label + QStringLiteral(": ") + (given.isEmpty() ? QString(40, u'.') : given);
}

QStringList row(const QString &goods, const QString &quantity, const QString &amount)
{
    QStringList cells(Columns);
    cells[Goods] = goods;
    cells[Count] = quantity;
    cells[Amount] = amount;
    return cells;
}

}  // namespace

PrintedReport expenseVoucher(const Return &given, const VoucherSeller &seller)
{
    PrintedReport voucher;
    voucher.caption = QStringLiteral("Gider Pusulası");
    voucher.header = QStringLiteral("GİDER PUSULASI");
    voucher.headerRight = QStringLiteral("TARİH: ") + DateTimes::shortDate(given.moment.date());
    voucher.headerFont = voucherFont(16, true);
    voucher.bodyFont = voucherFont(10, false);
    voucher.footerFont = voucherFont(9, false);
    // On one line: a tab would also move the name into the footer's other parts.
    const QString shop = onOneLine(Ayar::read(SettingKeys::dukkanadi)).trimmed();
    voucher.footer = shop + QStringLiteral("\t\tSayfa \\p / \\P");
    voucher.headings = row(QStringLiteral("MALIN / İŞİN CİNSİ"), QStringLiteral("MİKTARI"),
                           QStringLiteral("TUTARI"));
    voucher.widths = {4, 2, 4};
    voucher.alignments = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight};

    Money total;
    std::vector<Kdv::RateTotal> rateTotals;
    for (const ReturnLine &line : given.lines) {
        voucher.rows.push_back(row(onOneLine(line.urun), NumberText::plain(line.quantity),
                                   NumberText::grouped(line.refund)));
        total += line.refund;
        // One entry per returned line, even where lines share a rate; Kdv::ofReceipt gets them all
        // together after the loop, so KDV isn't worked out line by line.
        rateTotals.push_back({line.kdv, line.refund});
    }
    voucher.rows.push_back(row(QString(), QString(), QString()));
    voucher.rows.push_back(row(QStringLiteral("TOPLAM"), QString(), NumberText::grouped(total)));
    Money kdvInAll;
    bool anyRate = false;
    for (const Kdv::Share &share : Kdv::ofReceipt(rateTotals)) {
        // A share without a rate gets no rows and adds nothing to the KDV total, though its
        // refunds are already in TOPLAM.
        if (!share.rate)
            continue;
        const QString rate = QStringLiteral("KDV %") + QString::number(*share.rate);
        voucher.rows.push_back(
            row(rate + QStringLiteral(" MATRAH"), QString(), NumberText::grouped(share.base)));
        voucher.rows.push_back(row(rate, QString(), NumberText::grouped(share.kdv)));
        kdvInAll += share.kdv;
        anyRate = true;
    }
    // When no share has a rate, the row is left out instead of showing a zero.
    if (anyRate)
        voucher.rows.push_back(
            row(QStringLiteral("TOPLAM KDV"), QString(), NumberText::grouped(kdvInAll)));

    // The one who makes the voucher out and the one paid back, then a box under each side's
    // name to sign in (the amounts' column is right-aligned: the seller's lines go at the left).
    voucher.rows.push_back(row(QString(), QString(), QString()));
    voucher.rows.push_back(row(QStringLiteral("DÜZENLEYEN: ") + shop, QString(), QString()));
    voucher.rows.push_back(row(QStringLiteral("SATICI (PARAYI ALAN)"), QString(), QString()));
    voucher.rows.push_back(
        row(filledOrBlank(QStringLiteral("ADI SOYADI"), seller.name), QString(), QString()));
    voucher.rows.push_back(
        row(filledOrBlank(QStringLiteral("ADRESİ"), seller.address), QString(), QString()));
    voucher.rows.push_back(row(filledOrBlank(QStringLiteral("T.C. KİMLİK NO"), seller.idNumber),
                               QString(), QString()));
    voucher.rows.push_back(row(QString(), QString(), QString()));
    voucher.rows.push_back(
        row(QStringLiteral("DÜZENLEYEN İMZA / KAŞE"), QString(), QStringLiteral("SATICI İMZA")));
    // Four empty rows keep space under the two headings for signature and stamp.
    for (int line = 0; line < 4; ++line)
        voucher.rows.push_back(row(QString(), QString(), QString()));
    return voucher;
}
