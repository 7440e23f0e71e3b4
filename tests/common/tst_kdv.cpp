// The KDV in a price that includes it, per receipt and per day, to the kuruş.
#include "common/kdv.h"

#include <QTest>

namespace {
Money kurus(qint64 amount)
{
    return Money::fromKurus(amount);
}
}  // namespace

class KdvTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void includedIsRoundedOnce_data();
    void includedIsRoundedOnce();
    void receiptSumsEachRateBeforeItsKdv();
    void dayAddsTheReceiptsAsTheySaidIt();
};

void KdvTest::includedIsRoundedOnce_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("rate");
    QTest::addColumn<qint64>("kdv");

    QTest::newRow("1 % of 125,00") << qint64(12500) << 1 << qint64(124);  // 123,76 + 1,24
    QTest::newRow("20 % of 120,00") << qint64(12000) << 20 << qint64(2000);
    QTest::newRow("10 % of 0,05") << qint64(5) << 10 << qint64(0);          // 0,45 kuruş
    QTest::newRow("half a kuruş goes up") << qint64(3) << 20 << qint64(1);  // 3 / 6
    QTest::newRow("and a return's down") << qint64(-3) << 20 << qint64(-1);
    QTest::newRow("exempt") << qint64(99999) << 0 << qint64(0);
    QTest::newRow("the largest total") << qint64(999999999999) << 99 << qint64(497487437185);
}

void KdvTest::includedIsRoundedOnce()
{
    QFETCH(qint64, total);
    QFETCH(int, rate);
    QFETCH(qint64, kdv);
    QCOMPARE(Kdv::included(kurus(total), rate), kurus(kdv));
    QCOMPARE(Kdv::included(kurus(total), std::nullopt), Money());
}

// Three lines at 1 % of 0,50 each: 1,50 holds 0,01 of KDV, though each line alone holds none.
void KdvTest::receiptSumsEachRateBeforeItsKdv()
{
    const std::vector<Kdv::Share> shares = Kdv::ofReceipt({{20, kurus(1200)},
                                                           {1, kurus(50)},
                                                           {std::nullopt, kurus(700)},
                                                           {1, kurus(50)},
                                                           {1, kurus(50)}});
    const std::vector<Kdv::Share> expected{{1, kurus(150), kurus(149), kurus(1)},
                                           {20, kurus(1200), kurus(1000), kurus(200)},
                                           {std::nullopt, kurus(700), kurus(700), Money()}};
    QCOMPARE(shares, expected);
}

// Two receipts of 0,50 at 1 % say no KDV each; the day says none either, though 1,00 would hold
// 0,01: the day is what its receipts said.
void KdvTest::dayAddsTheReceiptsAsTheySaidIt()
{
    const auto receipt = Kdv::ofReceipt({{1, kurus(50)}, {10, kurus(110)}});
    const std::vector<Kdv::Share> day = Kdv::summed({receipt, receipt});
    const std::vector<Kdv::Share> expected{{1, kurus(100), kurus(100), Money()},
                                           {10, kurus(220), kurus(200), kurus(20)}};
    QCOMPARE(day, expected);
}

QTEST_MAIN(KdvTest)
#include "tst_kdv.moc"
