// What a scanner, a keyboard or the clipboard may throw at the till: every input is refused or
// handled, nothing crashes, and a saved sale holds exactly the lines the cart showed.
#include "common/numbertext.h"
#include "sales/satisekrani.h"
#include "salesfixture.h"
#include "widgets/displaybutton.h"

#include <QApplication>
#include <QClipboard>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Each character (a whole emoji included) as one key press into whatever has the focus, as a
// scanner or a keyboard delivers it.
void typeIntoFocus(const QString &text)
{
    for (const char32_t c : text.toUcs4()) {
        QWidget *focus = QApplication::focusWidget();
        if (!focus)
            return;
        QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown,
                            QString::fromUcs4(&c, 1), Qt::NoModifier);
    }
}

void pasteIntoFocus(const QString &text)
{
    QApplication::clipboard()->setText(text);
    if (auto *box = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
        box->paste();
}

struct ShownLine {
    QString barkod;
    double adet = 0;
    double toplam = 0;
};

}  // namespace

class HostileTillInputTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void inputIsRefusedOrHandledAndSavedAsShown_data();
    void inputIsRefusedOrHandledAndSavedAsShown();

private:
    // The cart's lines as the cashier sees them, figures read from their cells.
    std::vector<ShownLine> shownLines() const;
    std::vector<ShownLine> storedLines();

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<SalesFixture> sales;
};

void HostileTillInputTest::init()
{
    env = std::make_unique<TestEnvironment>();
    sales = std::make_unique<SalesFixture>(*env);
    QVERIFY(sales->addProduct("869001", "SU 1 LT", 1.25, 0.8, 50));
}

void HostileTillInputTest::cleanup()
{
    sales.reset();
    const QStringList looseEnds = endTest(env);
    QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
}

std::vector<ShownLine> HostileTillInputTest::shownLines() const
{
    std::vector<ShownLine> lines;
    for (int row = 1; row < sales->rows() - 1; ++row)
        lines.push_back({sales->cell(row, 1),
                         NumberText::parse(sales->cell(row, 3)).value_or(-1),
                         NumberText::parse(sales->cell(row, 5)).value_or(-1)});
    return lines;
}

std::vector<ShownLine> HostileTillInputTest::storedLines()
{
    std::vector<ShownLine> lines;
    QSqlQuery query(sales->data.sql());
    query.exec(u"SELECT barkod, adet, toplam FROM satislar ORDER BY no"_s);
    while (query.next())
        lines.push_back({query.value(0).toString(), query.value(1).toDouble(),
                         query.value(2).toDouble()});
    return lines;
}

void HostileTillInputTest::inputIsRefusedOrHandledAndSavedAsShown_data()
{
    QTest::addColumn<QString>("box");       // where the input goes
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("pasted");       // from the clipboard instead of key by key
    QTest::addColumn<QString>("quantity");  // the line's quantity cell afterwards; empty: no line
    QTest::addColumn<QString>("message");   // the last message shown, if any

    const QString longScan(10'000, u'8');
    const QString thirtyNines(30, u'9');
    const QString adetTooLong = u"Adet mikarı 8 basamaktan fazla olamaz"_s;
    const QString totalTooLong = u"LÜTFEN DAHA AZ BASAMAKLI SAYI GİRİNİZ"_s;
    const QString controls = u"\x01" "8\x07" "6\x1b" "9\t0\x7f" "0"_s + QChar(0) + u"1\x1a"_s;

    // Barcode box, then Enter.
    QTest::newRow("10,000-character scan") << "barkod" << longScan << false << "" << "";
    QTest::newRow("10,000 characters pasted") << "barkod" << longScan << true << "" << "";
    QTest::newRow("control characters and NULs") << "barkod" << controls << false << "1" << "";
    QTest::newRow("control characters pasted") << "barkod" << controls << true << "" << "";
    QTest::newRow("right-to-left marks") << "barkod" << u"\u200F869\u202E001\u200E"_s << false
                                         << "1" << "";
    QTest::newRow("emoji") << "barkod" << u"😀869001🛒"_s << false << "1" << "";
    QTest::newRow("emoji pasted") << "barkod" << u"😀869001"_s << true << "" << "";
    QTest::newRow("letters of a price") << "barkod" << u"12,50 TL"_s << true << "" << "";

    // Quantity box, then the product is scanned.
    QTest::newRow("quantity 1e308") << "adet" << u"1e308"_s << false << "1308" << "";
    QTest::newRow("quantity 1e308 pasted") << "adet" << u"1e308"_s << true << "1" << "";
    QTest::newRow("quantity of 30 nines") << "adet" << thirtyNines << false << "" << adetTooLong;
    QTest::newRow("quantity of 30 nines pasted") << "adet" << thirtyNines << true << "1"
                                                 << adetTooLong;
    QTest::newRow("quantity of 8 nines pasted") << "adet" << QString(8, u'9') << true
                                                << "99999999" << "";
    QTest::newRow("quantity with letters pasted") << "adet" << u"2 adet"_s << true << "1" << "";
    QTest::newRow("quantity with emoji") << "adet" << u"2😀,5"_s << false << "2,5" << "";

    // Given amount, then Enter.
    QTest::newRow("given 1e308 pasted") << "ver2" << u"1e308"_s << true << "1" << "";
    QTest::newRow("given of 30 nines pasted") << "ver2" << thirtyNines << true << "1" << "";
    QTest::newRow("given with letters") << "ver2" << u"50 TL"_s << false << "1" << "";

    // The line editor's boxes, then TAMAM.
    // A total too long for the display discards the sale, as any such total does.
    QTest::newRow("edited quantity of 30 nines") << "adetdegis" << thirtyNines << false << ""
                                                 << totalTooLong;
    QTest::newRow("edited quantity 1e308 pasted") << "adetdegis" << u"1e308"_s << true << "1"
                                                  << "";
    QTest::newRow("edited price with letters pasted") << "fiyatdegis" << u"12,50 TL"_s << true
                                                      << "1" << "";
    QTest::newRow("edited price of 30 nines") << "fiyatdegis" << thirtyNines << false << ""
                                              << totalTooLong;
}

void HostileTillInputTest::inputIsRefusedOrHandledAndSavedAsShown()
{
    QFETCH(QString, box);
    QFETCH(QString, input);
    QFETCH(bool, pasted);
    QFETCH(QString, message);
    const bool editor = box == u"adetdegis" || box == u"fiyatdegis";
    if (box == u"ver2" || editor)
        QVERIFY(sales->scan("869001"));
    if (editor) {
        QVERIFY(sales->tapCell(1, 3));
        QVERIFY(sales->tap(box));
        sales->edit(box)->selectAll();
    } else {
        QVERIFY(sales->tap(box));
    }

    if (pasted)
        pasteIntoFocus(input);
    else
        typeIntoFocus(input);
    if (box == u"barkod" || box == u"ver2")
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    else if (box == u"adet") {
        sales->edit("barkod")->setFocus();
        QVERIFY(sales->scan("869001"));
    } else {
        QVERIFY(sales->tap("urunislemlerikapat"));
    }

    QTEST(sales->rows() > 2 ? sales->cell(1, 3) : QString(), "quantity");
    QCOMPARE(env->platform.lastMessage(), message);
    QVERIFY(sales->display("toplam")->caption().size() < 40);
    QVERIFY(NumberText::parseAmount(sales->caption("kalan")).has_value());

    // What is saved is what the cart shows.
    const std::vector<ShownLine> shown = shownLines();
    if (!shown.empty()) {
        sales->edit("barkod")->setFocus();
        QVERIFY(sales->tap("kaydet"));
    }
    const std::vector<ShownLine> stored = storedLines();
    QCOMPARE(stored.size(), shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        QCOMPARE(stored[i].barkod, shown[i].barkod);
        QCOMPARE(stored[i].adet, shown[i].adet);
        // The line total is stored exactly and shown to the cent.
        QCOMPARE(NumberText::ungrouped(stored[i].toplam), NumberText::ungrouped(shown[i].toplam));
    }
    const double sold = shown.empty() ? 0 : shown.front().adet;
    QCOMPARE(sales->stockOf("869001"), 50 - sold);
}

QTEST_MAIN(HostileTillInputTest)
#include "tst_hostiletillinput.moc"
