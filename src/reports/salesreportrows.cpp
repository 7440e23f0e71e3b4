/*
 * Merges a range's returned lines into its sale lines by time and stores the result column by
 * column, adding up quantity, turnover and profit on the way. The calls have an order:
 * expectReturns first, then add for each sale from newest to oldest, then finish once. A single
 * index into the waiting returns moves forward through all of these calls. Every row adds one
 * entry to each column, which keeps the columns equally long.
 */
#include "reports/salesreportrows.h"

#include <QtNumeric>
#include <array>

QString SalesReportRows::saleKind()
{
    return QStringLiteral("SATIŞ");
}

QString SalesReportRows::returnKind()
{
    return QStringLiteral("İADE");
}

// Takes over the list and starts again at its first entry; rows and sums already collected are not
// reset.
void SalesReportRows::expectReturns(std::vector<ReturnedLine> returned)
{
    m_returns = std::move(returned);
    m_nextReturn = 0;
}

// The line's texts and moment are moved out, so the caller must not use them afterwards. With
// returns at 15:00 and 12:00 and sales at 14:00 and 11:00, the first call adds 15:00 and 14:00,
// the second 12:00 and 11:00.
void SalesReportRows::add(SaleLine &line)
{
    // This has to run before the moment is moved into its column below.
    addReturnsNewerThan(line.tarih);
    // Shared texts, not one per row.
    static const QString sale = saleKind();
    key.push_back(double(line.no));
    no.push_back(double(line.no));
    tarih.push_back(std::move(line.tarih));
    barkod.push_back(std::move(line.barkod));
    urun.push_back(std::move(line.urun));
    fiyat.push_back(line.fiyat);
    adet.push_back(line.adet);
    toplam.push_back(line.toplam);
    kar.push_back(line.kar);
    kdv.push_back(line.kdv ? double(*line.kdv) : qQNaN());  // sold before rates were kept
    odeme.emplace_back();  // named in finish(), once the payments are read
    tur.push_back(sale);
    aciklama.emplace_back();
    m_adetSum += Quantity::fromNumber(line.adet);
    m_toplamSum += Money::fromNumber(line.toplam);
    m_karSum += Money::fromNumber(line.kar);
}

void SalesReportRows::finish(const std::map<qint64, PaymentKind> &paidBy)
{
    addReturnsNewerThan(QDateTime());
    // Indexed by the enum's value, so the entries must keep the order of PaymentKind.
    static const std::array<QString, 4> paymentTexts = {paymentKindText(PaymentKind::Cash),
                                                        paymentKindText(PaymentKind::Card),
                                                        paymentKindText(PaymentKind::Split),
                                                        paymentKindText(PaymentKind::Account)};
    for (size_t row = 0; row < key.size(); ++row) {
        // Negative keys are returned lines; addReturn has already filled in how they were
        // refunded.
        if (key[row] < 0)
            continue;
        const auto paid = paidBy.find(qint64(key[row]));
        odeme[row] = paymentTexts[size_t(paid == paidBy.end() ? PaymentKind::Cash : paid->second)];
    }
}

// An invalid moment takes every return still to come.
void SalesReportRows::addReturnsNewerThan(const QDateTime &moment)
{
    // The comparison is strict: a return with the very moment of a sale comes below that sale. The
    // bound is tested before the element is read.
    while (m_nextReturn < m_returns.size()
           && (!moment.isValid() || m_returns[m_nextReturn].moment > moment))
        addReturn(m_returns[m_nextReturn++]);
}

void SalesReportRows::addReturn(const ReturnedLine &line)
{
    static const QString returned = returnKind();
    // "İADE 1-000004, FİŞ 1-000001"; without a receipt "İADE 1-000007, FİŞSİZ: KUSURLU".
    QString note = line.returnNumber ? returned + u' ' + line.returnNumber->text() : returned;
    if (line.saleNumber)
        note += QStringLiteral(", FİŞ ") + line.saleNumber->text();
    else
        note += QStringLiteral(", FİŞSİZ: ") + line.reason;
    // The caller advances the index before this runs, so the keys are -1, -2 and so on. A key of 0
    // would not be below zero, and finish would then treat the row as a sale.
    key.push_back(-double(m_nextReturn));  // counted already: 1 for the first
    no.push_back(qQNaN());                 // no line of satislar
    tarih.push_back(line.moment);
    barkod.push_back(line.barkod);
    urun.push_back(line.urun);
    fiyat.push_back(qQNaN());
    // Two pieces refunded with 30 TL become -2 and -30 here, and the sums below go down by the
    // same figures. The profit sum is left alone.
    adet.push_back(-line.quantity.toNumber());
    toplam.push_back(-line.refund.toNumber());
    kar.push_back(qQNaN());  // what the goods cost is not kept with a return
    kdv.push_back(line.kdv ? double(*line.kdv) : qQNaN());
    odeme.push_back(paymentKindText(line.refundedAs));
    tur.push_back(returned);
    aciklama.push_back(std::move(note));
    m_adetSum = m_adetSum - line.quantity;
    m_toplamSum -= line.refund;
}
