// The stock report as it opens: the value of the stock at purchase and at sale prices, the
// difference and the number of products, in the "###.00" form.
#include "data/database.h"
#include "data/programfolder.h"
#include "finger.h"
#include "reports/stokraporu.h"
#include "session/windowregistry.h"
#include "testenvironment.h"
#include "widgets/gradientbutton.h"
#include "widgets/titledpanel.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// One product: alis, satis, stok; an invalid QVariant stands for an empty (NULL) value.
using Catalogue = QList<QVariantList>;
}  // namespace

// Qt Test calls init() before and cleanup() after each data row, so a row never sees the products
// stored by another.
class StockReportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup()
    {
        const QStringList looseEnds = endTest(env);
        QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
    }

    void figures_data();
    void figures();
    void unreadableCatalogueShowsNoFigures();
    void windowAsDesigned();

private:
    // Opens the report on whatever the database file then holds and returns four texts: cost, sale
    // value, difference, count. The file must be filled or spoiled before the call.
    QStringList shownFigures();

    std::unique_ptr<TestEnvironment> env;
};

QStringList StockReportTest::shownFigures()
{
    baglantiac();
    stokraporu &report = windows().get<stokraporu>();
    showInFront(report);
    QStringList shown;
    for (const QString &box : {u"stokgelis"_s, u"stoksatis"_s, u"stokkar"_s, u"urunsayisi"_s})
        shown << control<QLineEdit>(&report, box)->text();
    return shown;
}

void StockReportTest::figures_data()
{
    QTest::addColumn<Catalogue>("products");
    QTest::addColumn<QStringList>("shown");  // cost, sale value, difference, count
    const QVariant empty;
    QTest::newRow("empty catalogue") << Catalogue{} << QStringList{u",00"_s, u",00"_s, u",00"_s, u"0"_s};
    // 2 × 0,5 = 1,00 and 3 × 0,5 = 1,50; the difference 0,50 shows without its leading zero.
    QTest::newRow("half a unit in stock")
        << Catalogue{{2, 3, 0.5}} << QStringList{u"1,00"_s, u"1,50"_s, u",50"_s, u"1"_s};
    // 5 × 0,5 = 2,50 against 4 × 0,5 = 2,00: the sign stands directly before the comma.
    QTest::newRow("selling below cost")
        << Catalogue{{5, 4, 0.5}} << QStringList{u"2,50"_s, u"2,00"_s, u"-,50"_s, u"1"_s};
    // 12,345 × 100 = 1234,50; a price rounded to 12,35 beforehand would give 1235,00.
    QTest::newRow("thousands without separator")
        << Catalogue{{10, 12.345, 100}} << QStringList{u"1000,00"_s, u"1234,50"_s, u"234,50"_s, u"1"_s};
    // Cost 2 × 10 + 1 × -4 = 16, sale value 3 × 10 + 2 × -4 = 22; the product with negative stock
    // still counts as one.
    QTest::newRow("negative stock lowers both sums")
        << Catalogue{{2, 3, 10}, {1, 2, -4}} << QStringList{u"16,00"_s, u"22,00"_s, u"6,00"_s, u"2"_s};
    // Cost 2 × 2 + 1 × 1 = 5, sale value 3 × 2 + 1 × 1 = 7. A missing price drops the product from
    // one sum, a missing stock from both, and the count stays 4.
    QTest::newRow("empty values add nothing to their own sum")
        << Catalogue{{empty, 3, 2}, {2, empty, 2}, {2, 3, empty}, {1, 1, 1}}
        << QStringList{u"5,00"_s, u"7,00"_s, u"2,00"_s, u"4"_s};
    // The cost is 3 × 0,005 = 0,015, shown as ,02; rounding each product first would give ,03. The
    // difference is 0,03 - 0,015 = 0,015, again ,02, where subtracting the shown texts would give
    // ,01.
    QTest::newRow("sums keep full precision")
        << Catalogue{{0.005, 0.01, 1}, {0.005, 0.01, 1}, {0.005, 0.01, 1}}
        << QStringList{u",02"_s, u",03"_s, u",02"_s, u"3"_s};
}

void StockReportTest::figures()
{
    QFETCH(Catalogue, products);
    {
        // The inner block ends this filling connection, and the query before it, ahead of the
        // report's own reading.
        Database db(u"fill"_s, ProgramFolder::databaseFile());
        QSqlQuery insert(db.sql());
        QVERIFY(insert.prepare(u"INSERT INTO urunler (barkod, urun, alis, satis, stok)"
                               u" VALUES ('1', 'DOMATES', ?, ?, ?)"_s));
        // The rows share one barkod and one name, so the expected counts are of rows, not of
        // distinct products.
        for (const QVariantList &product : products) {
            for (int i = 0; i < 3; ++i)
                insert.bindValue(i, product[i]);
            QVERIFY(insert.exec());
        }
    }
    QTEST(shownFigures(), "shown");
}

// A catalogue that cannot be read is no empty shop: no figure at all, and the reason, naming
// what could not be read.
void StockReportTest::unreadableCatalogueShowsNoFigures()
{
    QFile notADatabase(ProgramFolder::databaseFile());
    QVERIFY(notADatabase.open(QIODevice::WriteOnly));
    // Replaces the content of the database file before shownFigures() connects; close() makes sure
    // the bytes have left the buffer by then.
    notADatabase.write("not a database");
    notADatabase.close();
    // Empty boxes, unlike the ",00" and "0" of an empty catalogue.
    QCOMPARE(shownFigures(), (QStringList{QString(), QString(), QString(), QString()}));
    QCOMPARE(env->platform.lastMessage(),
             baglanti().readFailure() + u"\nRapor rakamları okunamadı."_s);
    QCOMPARE(env->platform.messages.last().icon, Platform::Icon::Critical);
    env->platform.messages.clear();  // the database's own notice about the file
}

void StockReportTest::windowAsDesigned()
{
    // Called for its effect of opening the window; the figures do not matter here.
    shownFigures();
    stokraporu *report = windows().existing<stokraporu>();
    QCOMPARE(report->windowTitle(), u" "_s);
    QCOMPARE(control<TitledPanel>(report, u"vkFrame1"_s)->caption(), u"STOK RAPORU"_s);
    QStringList labels;
    // Gathers the labels at any depth, so the check below depends on neither their order nor their
    // parent.
    for (const QLabel *label : report->findChildren<QLabel *>())
        labels << label->text();
    for (const QString &label : {u"STOKTAKİ ÜRÜNLERİN MALİYETİ"_s,
                                 u"STOĞUNDAKİ ÜRÜNLERİN SATIŞ TUTARI"_s,
                                 u"SATIŞLARDAN KAZANMAN GEREKEN TUTAR"_s, u"ÜRÜN ÇEŞİDİNİZ"_s,
                                 u"T.L."_s, u"ADET"_s})
        QVERIFY2(labels.contains(label), qPrintable(label));
    QVERIFY(control<QLineEdit>(report, u"stokgelis"_s)->isReadOnly());
    QVERIFY(control<QLineEdit>(report, u"stokgelis"_s)->alignment() & Qt::AlignRight);
    // The QPointer turns null when the window is destroyed, while the plain pointer would be left
    // dangling.
    QPointer<stokraporu> open = report;
    QVERIFY(tap(control<GradientButton>(report, u"vkCommand3"_s)));
    // A widget given to deleteLater() lives until its DeferredDelete event is delivered; sending
    // it here lets the next line see the result at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!open);
}

QTEST_MAIN(StockReportTest)
#include "tst_stockreport.moc"
