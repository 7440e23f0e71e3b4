// What a return gives back: a line's total shared out over its returns to the kuruş, and the
// refund going back the way the sale was paid.
#include "till/refundplan.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// For figures written in lira; the random test uses fromKurus where it draws whole kuruş.
Money tl(double lira)
{
    return Money::fromNumber(lira);
}

// Fills SaleLine by member order. The total comes from lineTotal and so is already rounded to the
// kuruş, and that rounded figure is what the returns must add up to. The closing 20 is the KDV
// rate the first test expects back on the return line.
SaleLine soldLine(qint64 no, double adet, double fiyat)
{
    const Money total = lineTotal(Quantity::fromNumber(adet), Money::fromNumber(fiyat));
    return {no, QDateTime(), u"B%1"_s.arg(no), u"ÜRÜN %1"_s.arg(no), adet, fiyat, 0, 0,
            total.toNumber(), 0, 20};
}

// What the sale looks like to the next return once `done` came back.
void recordReturned(SaleForReturn &sale, const Return &done)
{
    // Lines are matched by number and not by position, because a return need not hold every line
    // of the sale. The figures are added to what earlier returns left, so each return must be
    // recorded exactly once.
    for (const ReturnLine &line : done.lines)
        for (ReturnableLine &held : sale.lines)
            if (held.line.no == line.lineNo) {
                held.returned += line.quantity;
                held.refunded += line.refund;
            }
    sale.refunded.cash += done.refund.cash;
    sale.refunded.card += done.refund.card;
    sale.refunded.account += done.refund.account;
}

}  // namespace

class RefundPlanTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void splitSaleGoesBackCashFirstUnlessTheManagerSaysCard_data();
    void splitSaleGoesBackCashFirstUnlessTheManagerSaysCard();
    void returnsInPiecesAddUpToWhatWasPaid();
};

// Two of three items are worth 20,00. Cash first gives the whole 12,00 in cash and 8,00 to the
// card, leaving 10,00 of card for the last item. Card first gives 18,00 to the card and 2,00 in
// cash, leaving 10,00 of cash.
void RefundPlanTest::splitSaleGoesBackCashFirstUnlessTheManagerSaysCard_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<Money>("firstCash");
    QTest::addColumn<Money>("firstCard");
    QTest::addColumn<Money>("secondCash");
    QTest::addColumn<Money>("secondCard");
    // 3 × 10,00 paid 12,00 cash + 18,00 card; two of three back, then the last.
    QTest::newRow("cash first") << int(RefundOrder::CashFirst) << tl(12) << tl(8) << tl(0) << tl(10);
    QTest::newRow("card first") << int(RefundOrder::CardFirst) << tl(2) << tl(18) << tl(10) << tl(0);
}

void RefundPlanTest::splitSaleGoesBackCashFirstUnlessTheManagerSaysCard()
{
    QFETCH(int, order);
    QFETCH(Money, firstCash);
    QFETCH(Money, firstCard);
    QFETCH(Money, secondCash);
    QFETCH(Money, secondCard);
    SaleForReturn sale;
    sale.saleId = u"s"_s;
    // The two empty values say that nothing of this line has been returned or refunded yet. Number
    // 7 differs from the line's position 0, so the check on lineNo below would notice an index
    // used in its place.
    sale.lines.push_back({soldLine(7, 3, 10), Quantity(), Money()});
    sale.paid = {tl(12), tl(18), Money(), 0};
    // The wanted quantities run parallel to `sale.lines`, one for each line. The order travels
    // through the table as an int and is cast back here.
    const Return first = plannedReturn(sale, {Quantity::units(2)}, RefundOrder(order));
    QCOMPARE(first.lines.size(), size_t(1));
    QCOMPARE(first.lines[0].lineNo, 7);
    QCOMPARE(first.lines[0].kdv, std::optional<int>(20));
    QCOMPARE(first.refund.cash, firstCash);
    QCOMPARE(first.refund.card, firstCard);
    // The next plan depends on what is already returned and refunded, so this has to come before
    // it; otherwise all three items would still count as left.
    recordReturned(sale, first);
    // More than is left is cut to what is left.
    const Return second = plannedReturn(sale, {Quantity::units(5)}, RefundOrder(order));
    QCOMPARE(second.lines[0].quantity, Quantity::units(1));
    QCOMPARE(second.refund.cash, secondCash);
    QCOMPARE(second.refund.card, secondCard);
    recordReturned(sale, second);
    // With nothing left the plan has no lines at all, not a line with quantity zero.
    QVERIFY(plannedReturn(sale, {Quantity::units(1)}).lines.empty());
}

// Random sales (weighed and counted lines, cash, card, split, account) returned a random piece
// at a time until nothing is left: every line gets back exactly its total, each part of the
// payment exactly what was paid that way, and no return gives more than is left.
void RefundPlanTest::returnsInPiecesAddUpToWhatWasPaid()
{
    // Drawn anew on each run and shown when a check fails, so the same sales can be produced
    // again.
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    const QString context = u"seed %1"_s.arg(seed);
    for (int round = 0; round < 500; ++round) {
        SaleForReturn sale;
        Money total;
        const int lineCount = random.bounded(1, 5);
        for (int index = 0; index < lineCount; ++index) {
            const bool weighed = random.bounded(2) == 0;
            // Weighed lines get 0,001 to 4,999, counted ones 1 to 11. Odd weights times odd prices
            // are what make the pieces round unevenly.
            const double adet = weighed ? random.bounded(1, 5000) / 1000.0 : random.bounded(1, 12);
            const SaleLine line = soldLine(index + 1, adet, random.bounded(1, 100000) / 100.0);
            sale.lines.push_back({line, Quantity(), Money()});
            // Adds the rounded line totals, so the payment equals their sum to the kuruş. The
            // closing checks could not hold otherwise.
            total += Money::fromNumber(line.toplam);
        }
        // The + 1 lets the cash part reach the full total, so a split may also turn out all cash
        // or all card.
        const Money cash = Money::fromKurus(random.bounded(int(total.kurus()) + 1));
        switch (random.bounded(4)) {
        case 0: sale.paid = SalePayment::inCash(total); break;
        case 1: sale.paid = SalePayment::byCard(total); break;
        case 2: sale.paid = {cash, total - cash, Money(), 0}; break;
        default: sale.paid = SalePayment::onAccount(total, 9); break;
        }
        // Each piece takes from nothing up to all that is left of a line, so empty returns and
        // lines that are already finished come up too.
        for (int returns = 0; returns < 40; ++returns) {
            std::vector<Quantity> wanted;
            for (const ReturnableLine &line : sale.lines) {
                const Kurus left = line.left().thousandths();
                wanted.push_back(Quantity::fromThousandths(
                    left <= 0 ? 0 : random.bounded(qint64(left) + 1)));
            }
            // Random pieces may never use a line up, so the last round asks for all that remains
            // and the checks after the loop can expect exactly zero left.
            if (returns == 39)  // the rest of everything
                for (size_t index = 0; index < wanted.size(); ++index)
                    wanted[index] = sale.lines[index].left();
            const Return piece = plannedReturn(sale, wanted);
            Money lines;
            for (const ReturnLine &line : piece.lines)
                lines += line.refund;
            // The payment parts must add up to the refunds of the lines, so no kuruş appears or
            // disappears in dividing the money between cash, card and account.
            QVERIFY2(piece.refund.total() == lines, qPrintable(context));
            QVERIFY2(piece.refund.cash >= Money() && piece.refund.card >= Money(),
                     qPrintable(context));
            // Money going back to an account must carry the customer it belongs to, the 9 given to
            // onAccount above.
            QVERIFY2(piece.refund.account == Money() || piece.refund.customerNo == 9,
                     qPrintable(context));
            // Recorded before the comparisons, so these cover all returns so far including this
            // one.
            recordReturned(sale, piece);
            QVERIFY2(sale.refunded.cash <= sale.paid.cash, qPrintable(context));
            QVERIFY2(sale.refunded.card <= sale.paid.card, qPrintable(context));
            QVERIFY2(sale.refunded.account <= sale.paid.account, qPrintable(context));
        }
        for (const ReturnableLine &line : sale.lines) {
            QVERIFY2(line.left() == Quantity(), qPrintable(context));
            // Each piece was rounded on its own, yet together they must give the line's total: a
            // line of 10,00 returned in three parts may not end at 9,99.
            QVERIFY2(line.refunded == Money::fromNumber(line.line.toplam), qPrintable(context));
        }
        QVERIFY2(sale.refunded.cash == sale.paid.cash && sale.refunded.card == sale.paid.card
                     && sale.refunded.account == sale.paid.account,
                 qPrintable(context));
    }
}

QTEST_MAIN(RefundPlanTest)
#include "tst_refundplan.moc"
