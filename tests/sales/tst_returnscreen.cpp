// İADE by taps: the receipt's barcode read back from the printed page and scanned into the
// return window, lines taken back by touch, a return without a receipt behind the manager's
// password, and a cashier who may return goods only after a manager's password.
#include "barcodereader.h"
#include "datarows.h"
#include "finger.h"
#include "platform/receiptdocument.h"
#include "receiptroll.h"
#include "sales/iadeekrani.h"
#include "salesfixture.h"
#include "session/sessionstate.h"
#include "session/windowregistry.h"

#include <QApplication>
#include <QLabel>
#include <QPrinter>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QDateTime saleMoment(QDate(2024, 12, 13), QTime(14, 5, 9));

// Each stored return as "sale|reason|cash|card|account: barcode×quantity=refund ...".
QStringList storedReturns(Database &db)
{
    QSqlQuery query(db.sql());
    query.exec(u"SELECT r.sale_id IS NOT NULL, r.reason, r.cash, r.card, r.account, l.barkod,"
               " l.adet, l.toplam FROM returns r JOIN return_lines l ON l.return_id = r.return_id"
               " ORDER BY r.returned_at, r.rowid, l.no"_s);
    QStringList returns;
    QString head;
    while (query.next()) {
        const QString thisHead = u"%1|%2|%3|%4|%5:"_s.arg(
            query.value(0).toBool() ? u"fişli"_s : u"fişsiz"_s, query.value(1).toString(),
            query.value(2).toString(), query.value(3).toString(), query.value(4).toString());
        const QString line = u" %1×%2=%3"_s.arg(query.value(5).toString(),
                                                query.value(6).toString(),
                                                query.value(7).toString());
        if (thisHead != head || returns.isEmpty())
            returns.append(thisHead + line);
        else
            returns.last() += line;
        head = thisHead;
    }
    return returns;
}

}  // namespace

class ReturnScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void saleIsFoundByTheBarcodeOnItsReceiptAndTakenBackInTwoGoes();
    void returnWithoutAReceiptNeedsTheManagersPasswordAndAReason();
    void cashierReturnsGoodsOnlyAfterAManagersPassword();

private:
    iadeekrani *window() const { return windows().existing<iadeekrani>(); }
    [[nodiscard]] bool tapInWindow(QAnyStringView name) { return tap(control(window(), name)); }
    // Types into a box of the return window as a scanner or a finger does, then Enter.
    [[nodiscard]] bool enter(QAnyStringView box, const QString &text);
    QString cell(int row, int column) const;
    QString shownRefund() const { return control<QLabel>(window(), "iadetutari")->text(); }

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<SalesFixture> sales;
};

void ReturnScreenTest::init()
{
    env = std::make_unique<TestEnvironment>();
    env->platform.fixedNow = saleMoment;
    sales = std::make_unique<SalesFixture>(*env, 1024);
    session().yoneticimi = 1;
    session().loggedInUser = u"AYŞE"_s;
    QVERIFY(sales->addProduct("1", "SUT", 1.5, 1, 10));
    QVERIFY(sales->addProduct("2", "YOGURT", 12.3, 10, 10));
    QVERIFY(sales->data.insertUser(u"MÜDÜR"_s, u"1234"_s, roleManager, ActingManager{}));
}

void ReturnScreenTest::cleanup()
{
    sales.reset();
    const QStringList looseEnds = endTest(env);
    QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
}

bool ReturnScreenTest::enter(QAnyStringView box, const QString &text)
{
    auto *field = control<QLineEdit>(window(), box);
    if (!tap(field))
        return false;
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
    return true;
}

QString ReturnScreenTest::cell(int row, int column) const
{
    const QTableWidgetItem *item =
        control<QTableWidget>(window(), "iadesatirlari")->item(row, column);
    return item ? item->text() : QString();
}

// Three yoghurts sold with a printed receipt; the customer brings two back, then the third. The
// number comes from the barcode on the printed page as a scanner reads it; the window shows
// what is left of the line after each return, and refuses more than is left.
void ReturnScreenTest::saleIsFoundByTheBarcodeOnItsReceiptAndTakenBackInTwoGoes()
{
    for (int scan = 0; scan < 3; ++scan)
        QVERIFY(sales->scan("2"));
    QVERIFY(sales->tap("nakit"));
    QCOMPARE(env->platform.printedReceipts.size(), 1);
    QString problem;
    QPrinter roll;
    setUpRoll(roll, env->filePath(u"roll.pdf"_s));
    const QStringList read =
        readBarcodes(receiptImage(roll, env->platform.printedReceipts.first().text,
                                  env->platform.printedReceipts.first().barcode),
                     &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(read, (QStringList{u"CODE-128:1-000001"_s}));

    QVERIFY(sales->tap("iade"));
    QWidget *opened = window();
    QVERIFY(opened && opened->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(opened));
    QVERIFY(enter("iadefisno", read.first().section(u':', 1)));
    QCOMPARE(cell(0, 0), u"YOGURT"_s);
    QCOMPARE(cell(0, 3), u"3"_s);  // left to return
    QVERIFY(tapInWindow("artir"));
    QVERIFY(tapInWindow("artir"));
    QCOMPARE(cell(0, 4), u"2"_s);
    QCOMPARE(cell(0, 5), u"24,60"_s);
    QVERIFY2(shownRefund().contains(u"NAKİT 24,60"_s), qPrintable(shownRefund()));
    QVERIFY(tapInWindow("iadeet"));
    QVERIFY2(env->platform.lastMessage().startsWith(u"İade kaydedildi (İADE NO: 1-000002)"_s),
             qPrintable(env->platform.lastMessage()));
    QCOMPARE(storedReturns(sales->data), (QStringList{u"fişli||2460|0|0: 2×2=24.6"_s}));
    QCOMPARE(sales->stockOf("2"), 9.0);
    // The slip of the return went to the printer with its own number under it.
    QCOMPARE(env->platform.printedReceipts.size(), 2);
    QCOMPARE(env->platform.printedReceipts.last().barcode, u"1-000002"_s);
    QVERIFY(env->platform.printedReceipts.last().text.contains(u"İADE FİŞİ"_s));

    // A scan after taps on the window's buttons still reaches its number box, and nothing of it
    // reaches the sales screen behind.
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), u"iadefisno"_s);
    QTest::keyClicks(QApplication::focusWidget(), u"1-000001"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(sales->edit(u"barkod"_s)->text(), QString());
    QCOMPARE(sales->rows(), 2);  // the heading and the entry row: the cart is empty

    QCOMPARE(cell(0, 2), u"2"_s);
    QCOMPARE(cell(0, 3), u"1"_s);
    QVERIFY(tapInWindow("artir"));
    QVERIFY(tapInWindow("artir"));
    QVERIFY2(env->platform.lastMessage().contains(u"en çok 1"_s),
             qPrintable(env->platform.lastMessage()));
    QCOMPARE(cell(0, 4), u"1"_s);
    QVERIFY(tapInWindow("iadeet"));
    QCOMPARE(storedReturns(sales->data).size(), 2);
    QCOMPARE(sales->stockOf("2"), 10.0);
    QCOMPARE(cell(0, 3), u"0"_s);
    QVERIFY(!control(window(), "iadeet")->isEnabled());
    QVERIFY(tapInWindow("iadekapat"));
    QTRY_VERIFY(sales->barcodeHasFocus());
}

void ReturnScreenTest::returnWithoutAReceiptNeedsTheManagersPasswordAndAReason()
{
    QVERIFY(sales->tap("iade"));
    QVERIFY(tapInWindow("fissiz"));
    QVERIFY(enter("yoneticisifresi", u"yanlis"_s));
    QCOMPARE(env->platform.lastMessage(), u"Kullanıcı Şifreniz Yanlıştır."_s);
    QVERIFY(!control(window(), "neden_0")->isVisible());
    QVERIFY(enter("yoneticisifresi", u"1234"_s));
    QVERIFY(control(window(), "neden_0")->isVisible());

    QVERIFY(enter("iadefisno", u"1"_s));
    QVERIFY(enter("iadefisno", u"1"_s));
    QCOMPARE(cell(0, 4), u"2"_s);
    QCOMPARE(cell(0, 5), u"3,00"_s);
    QVERIFY(tapInWindow("iadeet"));
    QVERIFY2(env->platform.lastMessage().contains(u"neden"_s),
             qPrintable(env->platform.lastMessage()));
    QVERIFY(storedReturns(sales->data).isEmpty());
    QVERIFY(tapInWindow("neden_1"));
    QVERIFY(tapInWindow("iadeet"));
    QCOMPARE(storedReturns(sales->data),
             (QStringList{u"fişsiz|HASARLI ÜRÜN|300|0|0: 1×2=3"_s}));
    QCOMPARE(sales->stockOf("1"), 12.0);
    // The shop that pays a private person back makes out a gider pusulası of it.
    QVERIFY(tapInWindow("giderpusulasi"));
    QCOMPARE(env->platform.previewedReports.size(), 1);
    const PrintedReport &voucher = env->platform.previewedReports.first();
    QCOMPARE(voucher.header, u"GİDER PUSULASI"_s);
    QVERIFY(!voucher.rows.empty() && voucher.rows.front().join(u' ').contains(u"SUT"_s));
    QVERIFY(tapInWindow("iadekapat"));
}

void ReturnScreenTest::cashierReturnsGoodsOnlyAfterAManagersPassword()
{
    session().yoneticimi = 0;
    QVERIFY(sales->tap("iade"));
    QVERIFY(!control(window(), "iadefisno")->isEnabled());
    QVERIFY(!tapInWindow("fisbul"));
    QVERIFY(enter("yoneticisifresi", u"1234"_s));
    QVERIFY(control(window(), "iadefisno")->isEnabled());
    QVERIFY(!control(window(), "yoneticisifresi")->isVisible());
    QVERIFY(tapInWindow("iadekapat"));
}

QTEST_MAIN(ReturnScreenTest)
#include "tst_returnscreen.moc"
