/*
 * Fills a database with the fixed sales and returns that the reports are checked against. store()
 * adds products and the customer first, then the sales, the account payment and the returns; this
 * order is needed because a return reads its sale back by the identity sold() gave out, and an
 * account sale needs the customer's number. Each step reports whether it was stored, and store()
 * gives false if one was not.
 */
#include "returnsday.h"

#include "datarows.h"

using namespace Qt::StringLiterals;
using DataRows::at;

namespace ReturnsDay {

namespace {

const QString book = u"8690000000028"_s;
const QString sugar = u"8690000000035"_s;

SaleLine line(const QString &moment, const QString &barkod, const QString &urun, double adet,
              double fiyat, int kdv)
{
    // The total is worked out here, and the halves keep a fixed proportion to price and total: 2
    // at 25 gives 50, with 12.5 and 25 as the halves.
    const double toplam = adet * fiyat;
    return {0, at(moment), barkod, urun, adet, fiyat, fiyat / 2, toplam / 2, toplam, fiyat, kdv};
}

// The sale with this number, stored; its identity, or nothing when it was not stored.
QString sold(Database &db, qint64 number, const std::vector<SaleLine> &lines,
             const SalePayment &payment)
{
    // Made before storing because the caller needs it later to find the sale for a return; an
    // empty result is how store() notices a failure.
    const QString saleId = newSaleId();
    return db.storeSale(lines, SaleIdentity(saleId, SaleNumber{1, number}), payment)
                   == SaleStoreOutcome::Stored
               ? saleId
               : QString();
}

// Of the sale `saleId`, `quantity` of each line `index` for `refund`, refunded as `parts`.
struct Given {
    // Counts from 0 in the order in which saleForReturn() gives the sale's lines.
    size_t index;
    double quantity;
    double refund;
};

bool returned(Database &db, qint64 number, const QString &moment, const QString &saleId,
              const std::vector<Given> &given, const SalePayment &parts)
{
    const DbResult<std::optional<SaleForReturn>> sale = db.saleForReturn(saleId);
    // The query can succeed and still find no sale, so both are checked before the value is used.
    if (!sale.ok || !sale.value)
        return false;
    Return itemReturn{newWriteId(), saleId,  SaleNumber{1, number}, at(moment), {}, parts,
                      QString(),    u"Ali"_s};
    for (const Given &back : given) {
        // Number, barcode, name and tax rate come from the stored line; only the quantity and the
        // refund are the test's own.
        const SaleLine &soldLine = sale.value->lines.at(back.index).line;
        itemReturn.lines.push_back({soldLine.no, soldLine.barkod, soldLine.urun,
                                    Quantity::fromNumber(back.quantity),
                                    Money::fromNumber(back.refund), soldLine.kdv});
    }
    return db.storeReturn(itemReturn) == ReturnOutcome::Stored;
}

bool returnedWithoutReceipt(Database &db, qint64 number, const QString &moment, double refund,
                            const QString &reason)
{
    // One amount serves as both the line's refund and the cash paid out, so the two cannot differ.
    // There is no sale to read from, so the line is always one chocolate at 20.
    const Money amount = Money::fromNumber(refund);
    return db.storeReturn({newWriteId(),
                           std::nullopt,
                           SaleNumber{1, number},
                           at(moment),
                           {{0, chocolate, u"ÇİKOLATA"_s, Quantity::units(1), amount, 20}},
                           SalePayment::inCash(amount),
                           reason,
                           u"Ali"_s})
           == ReturnOutcome::Stored;
}

}  // namespace

bool store(Database &db)
{
    // Only the first entry spells out std::tuple: the list's type is deduced from it and the
    // others are converted to it. Each product has a tax rate of its own.
    for (const auto &[barkod, urun, kdv] : {std::tuple{chocolate, u"ÇİKOLATA"_s, 20},
                                            {book, u"KİTAP"_s, 10},
                                            {sugar, u"ŞEKER"_s, 1}}) {
        Product product = DataRows::product(barkod, urun, 10);
        product.kdv = kdv;
        if (!db.insertProduct(product))
            return false;
    }
    if (DataRows::addCustomer(db, u"AYŞE"_s) == 0)
        return false;
    // The payment matches the lines: 2 × 25 + 1 × 10.5 = 60.5.
    const QString a = sold(db, 1,
                           {line(u"2024-12-13 09:00:00"_s, chocolate, u"ÇİKOLATA"_s, 2, 25, 20),
                            line(u"2024-12-13 09:00:00"_s, book, u"KİTAP"_s, 1, 10.5, 10)},
                           SalePayment::inCash(Money::fromNumber(60.5)));
    const QString b =
        sold(db, 2, {line(u"2024-12-13 10:00:00"_s, chocolate, u"ÇİKOLATA"_s, 3, 20, 20)},
             SalePayment::byCard(Money::fromNumber(60)));
    const QString c = sold(db, 3, {line(u"2024-12-13 11:00:00"_s, sugar, u"ŞEKER"_s, 1, 30, 1)},
                           SalePayment::onAccount(Money::fromNumber(30), ayse(db)));
    // The chain runs from left to right and stops at the first failure. The two returns with the
    // reason "ESKİ" lie just outside the day: one in the last second before it, the other at the
    // midnight that ends it, so a report that counted that midnight would be 3 too high. Tax on
    // the day's returns at 20 is 4.17 + 10.00 + 1.30 = 15.47, while 92.77 × 20 / 120 rounds to
    // 15.46.
    return !a.isEmpty() && !b.isEmpty() && !c.isEmpty()
           && db.receiveAccountPayment(ayse(db), Money::fromNumber(20), Money(),
                                       at(u"2024-12-13 12:00:00"_s), u"Ali"_s)
           && returnedWithoutReceipt(db, 0, u"2024-12-12 23:59:59"_s, 5, u"ESKİ"_s)
           && returned(db, 4, u"2024-12-13 14:00:00"_s, a, {{0, 1, 25}, {1, 1, 10.5}},
                       SalePayment::inCash(Money::fromNumber(35.5)))
           && returned(db, 5, u"2024-12-13 15:00:00"_s, b, {{0, 3, 60}},
                       SalePayment::byCard(Money::fromNumber(60)))
           && returned(db, 6, u"2024-12-13 16:00:00"_s, c, {{0, 1, 30}},
                       SalePayment::onAccount(Money::fromNumber(30), ayse(db)))
           && returnedWithoutReceipt(db, 7, u"2024-12-13 17:00:00"_s, 7.77, u"KUSURLU"_s)
           && returnedWithoutReceipt(db, 8, u"2024-12-14 00:00:00"_s, 3, u"ESKİ"_s);
}

qint64 ayse(Database &db)
{
    // Looked up by name on each call, so nobody has to assume which number the database gave out.
    return DataRows::scalar(db, u"SELECT no FROM customers WHERE name = 'AYŞE'"_s).toLongLong();
}

}  // namespace ReturnsDay
