#include "common/datetimes.h"
#include "data/database.h"
#include "data/passwords.h"
#include "data/programfolder.h"
#include "testenvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QScopeGuard>
#include <csignal>
#include <ctime>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

[[nodiscard]] bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QVariant scalar(Database &db, const QString &sql)
{
    QSqlQuery query(db.sql());
    if (!query.exec(sql) || !query.next())
        return {};
    return query.value(0);
}

bool exec(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    return query.exec(sql);
}

int rows(Database &db, const QString &table)
{
    return scalar(db, QStringLiteral("SELECT count(*) FROM ") + table).toInt();
}

QStringList columnsOf(Database &db, const QString &table)
{
    QSqlQuery query(db.sql());
    query.exec(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table));
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

QDateTime at(const QString &stored)
{
    return DateTimes::fromStored(stored);
}

Product product(const QString &barkod, const QString &urun = QStringLiteral("SU 1 LT"),
                double stok = 10)
{
    return {0, barkod, urun, 2.5, 4.0, stok};
}

SaleLine saleLine(const QString &barkod, double adet,
                  const QDateTime &tarih = at(QStringLiteral("2024-12-13 14:05:09")))
{
    const double fiyat = 4.0;
    const double alis = 2.5;
    return {0, tarih, barkod, QStringLiteral("SU 1 LT"), adet, fiyat, alis,
            adet * fiyat - adet * alis, adet * fiyat, 1.5};
}

double stockOf(Database &db, const QString &barkod)
{
    return db.productByBarcode(barkod).value.value_or(Product{}).stok;
}

// Another program holding the write lock of the file.
class LockHolder {
public:
    explicit LockHolder(const QString &file)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name());
        db.setDatabaseName(file);
        m_locked = db.open() && exec(db, QStringLiteral("BEGIN EXCLUSIVE"));
    }
    ~LockHolder()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(name(), false);
            exec(db, QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(name());
    }
    LockHolder(const LockHolder &) = delete;
    LockHolder &operator=(const LockHolder &) = delete;
    bool locked() const { return m_locked; }

private:
    static QString name() { return QStringLiteral("holder"); }
    bool m_locked = false;
};

} // namespace

class DatabaseTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup()
    {
        const QStringList looseEnds = endTest(env);
        QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
    }

    void missingOrEmptyFileIsCreatedWithTheThreeTables_data();
    void missingOrEmptyFileIsCreatedWithTheThreeTables();
    void productOperations();
    void duplicateBarcodesActOnTheFirstRow();
    void textIsStoredAndFoundAsTyped_data();
    void textIsStoredAndFoundAsTyped();
    void barcodesMatchWithoutRegardToLetterCase_data();
    void barcodesMatchWithoutRegardToLetterCase();
    void barcodesAndNamesAreCutTo50Characters();
    void rowWrittenThroughOneConnectionIsSeenThroughAnother();
    void rangesIncludeBothEnds();
    void emptyRangeHasEmptyTotals();
    void momentsReadBackAcrossSummerTimeChanges();
    void storeSaleWritesLinesAndLowersStock();
    void storeSaleIsAllOrNothing_data();
    void storeSaleIsAllOrNothing();
    void users();
    void legacyPlainPasswordLogsInThenIsHashed();
    void foreignFileIsNeverTouched_data();
    void foreignFileIsNeverTouched();
    void unusableFolderFails();
    void writesFailWhileLockedOrReadOnly_data();
    void writesFailWhileLockedOrReadOnly();
    void fullDiskLeavesNoHalfSale();
    void copyOfOpenFilesHoldsCommittedSale();
    void saleCommittedBeforeProcessIsKilledIsKept();
    void reopeningByNameClosesTheEarlierConnection();
    void sharedConnection();

private:
    QString file() const { return env->filePath(QStringLiteral("kelo.db")); }
    std::unique_ptr<TestEnvironment> env;
};

void DatabaseTest::init()
{
    env = std::make_unique<TestEnvironment>();
    // A connection left in use or replaced behind its owner's back is a leak.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("still in use|duplicate connection")));
}

void DatabaseTest::missingOrEmptyFileIsCreatedWithTheThreeTables_data()
{
    QTest::addColumn<bool>("emptyFileFirst");
    QTest::newRow("missing file") << false;
    QTest::newRow("empty file") << true;
}

void DatabaseTest::missingOrEmptyFileIsCreatedWithTheThreeTables()
{
    QFETCH(bool, emptyFileFirst);
    if (emptyFileFirst)
        QVERIFY(writeBytes(file(), {}));
    {
        Database db(QStringLiteral("t"), file());
        QCOMPARE(db.outcome(), OpenOutcome::Created);
        QVERIFY(db.isOpen());
        QVERIFY(db.problemMessage().isEmpty());
        QCOMPARE(scalar(db, QStringLiteral("SELECT group_concat(name) FROM (SELECT name FROM"
                                           " sqlite_master WHERE type = 'table' AND name NOT"
                                           " LIKE 'sqlite%' ORDER BY name)"))
                     .toString(),
                 QStringLiteral("kullanici,satislar,urunler"));
        QCOMPARE(columnsOf(db, QStringLiteral("urunler")),
                 QStringList({u"no"_s, u"barkod"_s, u"urun"_s, u"alis"_s, u"satis"_s, u"stok"_s}));
        QCOMPARE(columnsOf(db, QStringLiteral("satislar")),
                 QStringList({u"no"_s, u"tarih"_s, u"barkod"_s, u"urun"_s, u"adet"_s, u"fiyat"_s, u"alis"_s, u"kar"_s,
                              u"toplam"_s, u"satis"_s}));
        QCOMPARE(columnsOf(db, QStringLiteral("kullanici")),
                 QStringList({u"id"_s, u"personeladi"_s, u"sifre"_s, u"yetki"_s}));
        QCOMPARE(scalar(db, QStringLiteral("PRAGMA journal_mode")).toString(),
                 QStringLiteral("wal"));
        QCOMPARE(scalar(db, QStringLiteral("PRAGMA synchronous")).toInt(), 2);  // FULL
        QVERIFY(scalar(db, QStringLiteral("PRAGMA busy_timeout")).toInt() >= 2000);
        QVERIFY(db.insertProduct(product(QStringLiteral("1"))));
    }
    Database again(QStringLiteral("t"), file());
    QCOMPARE(again.outcome(), OpenOutcome::Opened);
    QCOMPARE(scalar(again, QStringLiteral("PRAGMA synchronous")).toInt(), 2);
    QCOMPARE(rows(again, QStringLiteral("urunler")), 1);
}

void DatabaseTest::productOperations()
{
    Database db(QStringLiteral("t"), file());
    QVERIFY(db.insertProduct({0, QStringLiteral("8690000000011"), QStringLiteral("ÇAY 1 KG"),
                              80.5, 99.9, 12}));
    QVERIFY(db.insertProduct(product(QStringLiteral("8690000000028"))));

    const auto found = db.productByBarcode(QStringLiteral("8690000000011"));
    QVERIFY(found.ok);
    QVERIFY(found.value.has_value());
    QCOMPARE(found.value->no, 1);
    QCOMPARE(found.value->urun, QStringLiteral("ÇAY 1 KG"));
    QCOMPARE(found.value->alis, 80.5);
    QCOMPARE(found.value->satis, 99.9);
    QCOMPARE(found.value->stok, 12.0);

    const auto missing = db.productByBarcode(QStringLiteral("123"));
    QVERIFY(missing.ok);
    QVERIFY(!missing.value.has_value());
    QCOMPARE(db.barcodeTaken(QStringLiteral("8690000000028")).value, true);
    QCOMPARE(db.barcodeTaken(QStringLiteral("123")).value, false);
    QVERIFY(db.barcodeTaken(QStringLiteral("123")).ok);

    QVERIFY(db.updateProduct(QStringLiteral("8690000000011"),
                             {0, QStringLiteral("111"), QStringLiteral("ÇAY 500 G"), 40, 50, 3}));
    QVERIFY(!db.productByBarcode(QStringLiteral("8690000000011")).value);
    const Product updated = *db.productByBarcode(QStringLiteral("111")).value;
    QCOMPARE(updated.no, 1);
    QCOMPARE(updated.urun, QStringLiteral("ÇAY 500 G"));
    QCOMPARE(updated.satis, 50.0);
    QVERIFY2(!db.updateProduct(QStringLiteral("123"), product(QStringLiteral("5"))),
             "nothing was saved");

    QVERIFY(db.lowerStock(QStringLiteral("111"), 1.5));
    QCOMPARE(stockOf(db, QStringLiteral("111")), 1.5);
    QVERIFY(db.lowerStock(QStringLiteral("111"), 4));
    QCOMPARE(stockOf(db, QStringLiteral("111")), -2.5);  // nothing stops negative stock
    QVERIFY2(db.lowerStock(QStringLiteral("123"), 1), "no such product is no failure");

    const auto list = db.productList();
    QVERIFY(list.ok);
    QCOMPARE(list.value.size(), 2u);
    QCOMPARE(list.value[0].barkod, QStringLiteral("111"));
    QCOMPARE(list.value[1].barkod, QStringLiteral("8690000000028"));
    const auto figures = db.stockFigures();
    QVERIFY(figures.ok);
    QCOMPARE(figures.value.size(), 2u);
    QCOMPARE(figures.value[0].stok, -2.5);
    QCOMPARE(figures.value[1].satis, 4.0);
    QCOMPARE(figures.value[1].alis, 2.5);

    QVERIFY(db.deleteProduct(1).value);
    QCOMPARE(db.productList().value.size(), 1u);
    const auto again = db.deleteProduct(1);
    QVERIFY2(again.ok && !again.value, "nothing left to delete is no failure");
    QVERIFY(db.insertProduct(product(QStringLiteral("9"))));
    QCOMPARE(db.productByBarcode(QStringLiteral("9")).value->no, 3);  // numbers are not reused
}

void DatabaseTest::duplicateBarcodesActOnTheFirstRow()
{
    Database db(QStringLiteral("t"), file());
    QVERIFY(db.insertProduct(product(QStringLiteral("5"), QStringLiteral("first"), 10)));
    QVERIFY(db.insertProduct(product(QStringLiteral("5"), QStringLiteral("second"), 10)));
    QVERIFY(db.insertProduct(product(QStringLiteral("5"), QStringLiteral("third"), 10)));
    QVERIFY(db.deleteProduct(1).value);  // the first is now the one with the lowest remaining key

    QCOMPARE(db.productByBarcode(QStringLiteral("5")).value->urun, QStringLiteral("second"));
    QVERIFY(db.lowerStock(QStringLiteral("5"), 4));
    QVERIFY(db.updateProduct(QStringLiteral("5"), product(QStringLiteral("5"),
                                                          QStringLiteral("renamed"), 6)));
    const auto list = db.productList().value;
    QCOMPARE(list.size(), 2u);
    QCOMPARE(list[0].urun, QStringLiteral("renamed"));
    QCOMPARE(list[0].stok, 6.0);
    QCOMPARE(list[1].urun, QStringLiteral("third"));
    QCOMPARE(list[1].stok, 10.0);

    // By its key the second row of a shared barcode is reached, and nothing else changes.
    const auto byNo = db.updateProductByNo(3, product(QStringLiteral("5"), QStringLiteral("by no"), 7));
    QVERIFY(byNo.ok && byNo.value);
    const auto after = db.productList().value;
    QCOMPARE(after[0].urun, QStringLiteral("renamed"));
    QCOMPARE(after[1].urun, QStringLiteral("by no"));
    QCOMPARE(after[1].stok, 7.0);
    const auto missing = db.updateProductByNo(1, product(QStringLiteral("5")));
    QVERIFY2(missing.ok && !missing.value, "a deleted key is written nowhere");
}

void DatabaseTest::textIsStoredAndFoundAsTyped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lookalike");  // stored too; must not be found for `text`
    QTest::newRow("quote") << "12'3" << "123";
    QTest::newRow("double quote and semicolon") << "1\";DROP TABLE urunler;--" << "1";
    QTest::newRow("percent") << "1%" << "12";
    QTest::newRow("underscore") << "1_3" << "123";
    QTest::newRow("backslash") << "1\\3" << "13";
    QTest::newRow("Turkish letters") << "ŞEKER İçli ğüöı" << "SEKER Icli guoi";
    QTest::newRow("blanks kept") << " 77 " << "77";
}

void DatabaseTest::textIsStoredAndFoundAsTyped()
{
    QFETCH(QString, text);
    QFETCH(QString, lookalike);
    Database db(QStringLiteral("t"), file());
    QVERIFY(db.insertProduct(product(lookalike, QStringLiteral("lookalike"))));
    QVERIFY(db.insertProduct(product(text, text)));
    const auto found = db.productByBarcode(text);
    QVERIFY(found.ok);
    QVERIFY(found.value.has_value());
    QCOMPARE(found.value->barkod, text);
    QCOMPARE(found.value->urun, text);
    QVERIFY(db.updateProduct(text, product(text, QStringLiteral("changed"))));
    QCOMPARE(db.productByBarcode(lookalike).value->urun, QStringLiteral("lookalike"));

    QVERIFY(db.insertUser(text, QString(), roleCashier));
    QCOMPARE(db.userList().value.at(0).personeladi, text);
    QCOMPARE(rows(db, QStringLiteral("urunler")), 2);
}

void DatabaseTest::barcodesMatchWithoutRegardToLetterCase_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("asked");
    QTest::newRow("lower case asked") << "ABC-1" << "abc-1";
    QTest::newRow("upper case asked") << "abc-1" << "ABC-1";
    QTest::newRow("mixed") << "Kod7x" << "kOD7X";
}

void DatabaseTest::barcodesMatchWithoutRegardToLetterCase()
{
    QFETCH(QString, stored);
    QFETCH(QString, asked);
    Database db(QStringLiteral("t"), file());
    QVERIFY(db.insertProduct(product(stored)));
    const auto found = db.productByBarcode(asked);
    QVERIFY(found.ok);
    QVERIFY(found.value.has_value());
    QCOMPARE(found.value->barkod, stored);
    QCOMPARE(db.barcodeTaken(asked).value, true);
    QVERIFY(db.storeSale({saleLine(asked, 3)}));
    QCOMPARE(stockOf(db, stored), 7.0);
    QVERIFY(db.lowerStock(asked, 2));
    QCOMPARE(stockOf(db, stored), 5.0);
    QVERIFY(db.updateProduct(asked, product(stored, QStringLiteral("renamed"), 1)));
    QCOMPARE(db.productList().value.at(0).urun, QStringLiteral("renamed"));
    QCOMPARE(rows(db, QStringLiteral("urunler")), 1);
}

void DatabaseTest::barcodesAndNamesAreCutTo50Characters()
{
    Database db(QStringLiteral("t"), file());
    const QString longBarcode = QString(50, QLatin1Char('1')) + QStringLiteral("23456789");
    const QString longName = QString(49, QLatin1Char('A')) + QStringLiteral("ĞĞĞ");
    QVERIFY(db.insertProduct(product(longBarcode, longName)));
    const Product stored = db.productList().value.at(0);
    QCOMPARE(stored.barkod, longBarcode.left(50));
    QCOMPARE(stored.urun, longName.left(50));
    QVERIFY2(db.productByBarcode(longBarcode).value.has_value(), "found as typed");
    QVERIFY(db.productByBarcode(longBarcode.left(50)).value.has_value());
    QCOMPARE(db.barcodeTaken(longBarcode).value, true);

    QVERIFY(db.storeSale({saleLine(longBarcode, 2)}));
    QCOMPARE(db.productList().value.at(0).stok, 8.0);
    const auto lines = db.saleLinesInRange(at(QStringLiteral("2024-12-13 00:00:00")),
                                           at(QStringLiteral("2024-12-13 23:59:59")));
    QCOMPARE(lines.value.at(0).barkod, longBarcode.left(50));

    QVERIFY(db.insertUser(longName + longName, QStringLiteral("1"), roleManager));
    QCOMPARE(db.userList().value.at(0).personeladi, longName.left(50));
}

void DatabaseTest::rowWrittenThroughOneConnectionIsSeenThroughAnother()
{
    Database shared(QStringLiteral("baglanti"), file());
    Database sales(QStringLiteral("satisbaglantisi"), file());
    QCOMPARE(sales.outcome(), OpenOutcome::Opened);
    // Each reads first, so a statement kept from that read would show an old snapshot.
    QVERIFY(!shared.productByBarcode(QStringLiteral("1")).value);
    QVERIFY(!shared.saleTotalsInRange(at(QStringLiteral("2024-12-13 00:00:00")),
                                      at(QStringLiteral("2024-12-13 23:59:59")))
                 .value.toplam);
    QVERIFY(sales.productList().value.empty());

    QVERIFY(sales.insertProduct(product(QStringLiteral("1"))));
    QVERIFY(shared.productByBarcode(QStringLiteral("1")).value.has_value());
    QVERIFY(sales.insertSaleLine(saleLine(QStringLiteral("1"), 2)));
    QCOMPARE(shared.saleTotalsInRange(at(QStringLiteral("2024-12-13 00:00:00")),
                                      at(QStringLiteral("2024-12-13 23:59:59")))
                 .value.toplam,
             8.0);
    QVERIFY(shared.lowerStock(QStringLiteral("1"), 2));
    QCOMPARE(sales.productList().value.at(0).stok, 8.0);
}

void DatabaseTest::rangesIncludeBothEnds()
{
    Database db(QStringLiteral("t"), file());
    QVERIFY(db.insertSaleLine(saleLine(QStringLiteral("1"), 1, at(u"2024-12-12 23:59:59"_s))));
    QVERIFY(db.insertSaleLine(saleLine(QStringLiteral("2"), 2, at(u"2024-12-13 00:00:00"_s))));
    QVERIFY(db.insertSaleLine(saleLine(QStringLiteral("3"), 3, at(u"2024-12-13 12:00:00"_s))));
    QVERIFY(db.insertSaleLine(saleLine(QStringLiteral("4"), 4, at(u"2024-12-13 23:59:59"_s))));
    QVERIFY(db.insertSaleLine(saleLine(QStringLiteral("5"), 5, at(u"2024-12-14 00:00:00"_s))));
    QVERIFY(db.insertSaleLine(saleLine(QStringLiteral("6"), 6, at(u"2024-12-13 12:00:00"_s))));
    const QDateTime from = at(u"2024-12-13 00:00:00"_s);
    const QDateTime to = at(u"2024-12-13 23:59:59"_s);

    const auto newestFirst = db.saleLinesInRange(from, to);
    QVERIFY(newestFirst.ok);
    QStringList barcodes;
    for (const SaleLine &line : newestFirst.value)
        barcodes << line.barkod;
    QCOMPARE(barcodes, QStringList({u"4"_s, u"6"_s, u"3"_s, u"2"_s}));
    const SaleLine &last = newestFirst.value.front();
    QCOMPARE(last.tarih, at(u"2024-12-13 23:59:59"_s));
    QCOMPARE(last.urun, QStringLiteral("SU 1 LT"));
    QCOMPARE(last.adet, 4.0);
    QCOMPARE(last.fiyat, 4.0);
    QCOMPARE(last.alis, 2.5);
    QCOMPARE(last.kar, 6.0);
    QCOMPARE(last.toplam, 16.0);
    QCOMPARE(last.satis, 1.5);

    const auto oldestFirst = db.saleLinesForZReport(from, to);
    QVERIFY(oldestFirst.ok);
    barcodes.clear();
    for (const SaleLine &line : oldestFirst.value)
        barcodes << line.barkod;
    QCOMPARE(barcodes, QStringList({u"2"_s, u"3"_s, u"6"_s, u"4"_s}));

    const auto summary = db.saleSummaryForZReport(from, to);
    QVERIFY(summary.ok);
    QCOMPARE(summary.value.count, 4);
    QCOMPARE(summary.value.first, from);
    QCOMPARE(summary.value.last, to);
    QCOMPARE(summary.value.toplam, 60.0);

    const auto totals = db.saleTotalsInRange(from, to);
    QVERIFY(totals.ok);
    QCOMPARE(totals.value.adet, 15.0);
    QCOMPARE(totals.value.toplam, 60.0);
    QCOMPARE(totals.value.kar, 22.5);

    QVERIFY(db.deleteSaleLine(newestFirst.value.front().no));
    QCOMPARE(db.saleTotalsInRange(from, to).value.adet, 11.0);
}

void DatabaseTest::emptyRangeHasEmptyTotals()
{
    Database db(QStringLiteral("t"), file());
    QVERIFY(db.insertSaleLine(saleLine(QStringLiteral("1"), 1, at(u"2024-12-14 00:00:00"_s))));
    const auto totals =
        db.saleTotalsInRange(at(u"2024-12-13 00:00:00"_s), at(u"2024-12-13 23:59:59"_s));
    QVERIFY(totals.ok);
    QVERIFY(!totals.value.adet.has_value());
    QVERIFY(!totals.value.toplam.has_value());
    QVERIFY(!totals.value.kar.has_value());
    const auto lines = db.saleLinesInRange(at(u"2024-12-13 00:00:00"_s), at(u"2024-12-13 23:59:59"_s));
    QVERIFY(lines.ok);
    QVERIFY(lines.value.empty());
    const auto summary =
        db.saleSummaryForZReport(at(u"2024-12-13 00:00:00"_s), at(u"2024-12-13 23:59:59"_s));
    QVERIFY(summary.ok);
    QCOMPARE(summary.value.count, 0);
    QVERIFY(!summary.value.first.isValid());
    QVERIFY(!summary.value.last.isValid());
    QCOMPARE(summary.value.toplam, 0.0);
}

void DatabaseTest::momentsReadBackAcrossSummerTimeChanges()
{
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    const auto restoreZone = qScopeGuard([&zone] {
        qputenv("TZ", zone);
        tzset();
    });
    const QStringList moments = {u"2024-03-31 01:59:59"_s, u"2024-03-31 03:00:00"_s,
                                 u"2024-03-31 03:30:00"_s, u"2024-10-27 01:30:00"_s,
                                 u"2024-10-27 03:30:00"_s, u"2024-10-27 23:59:59"_s};
    Database db(QStringLiteral("t"), file());
    for (const QString &moment : moments)
        QVERIFY(db.insertSaleLine(saleLine(QStringLiteral("1"), 1, at(moment))));

    const auto lines = db.saleLinesForZReport(at(u"2024-01-01 00:00:00"_s), at(u"2024-12-31 23:59:59"_s));
    QCOMPARE(lines.value.size(), size_t(moments.size()));
    for (qsizetype i = 0; i < moments.size(); ++i) {
        const QDateTime &read = lines.value[size_t(i)].tarih;
        QCOMPARE(read, at(moments[i]));
        QCOMPARE(read.date(), at(moments[i]).date());
        QCOMPARE(read.time(), at(moments[i]).time());
        QCOMPARE(DateTimes::stored(read), moments[i]);
    }
}

void DatabaseTest::storeSaleWritesLinesAndLowersStock()
{
    Database db(QStringLiteral("t"), file());
    QVERIFY(db.insertProduct(product(QStringLiteral("1"), QStringLiteral("SU"), 10)));
    QVERIFY(db.insertProduct(product(QStringLiteral("2"), QStringLiteral("ÇAY"), 1)));
    QVERIFY(db.storeSale({saleLine(QStringLiteral("1"), 1.5), saleLine(QStringLiteral("2"), 3),
                          saleLine(QStringLiteral("1"), 2),
                          saleLine(QStringLiteral("404"), 1)}));
    QCOMPARE(rows(db, QStringLiteral("satislar")), 4);
    QCOMPARE(stockOf(db, QStringLiteral("1")), 6.5);
    QCOMPARE(stockOf(db, QStringLiteral("2")), -2.0);
    QCOMPARE(rows(db, QStringLiteral("urunler")), 2);  // the unknown product changed nothing
    QVERIFY(db.storeSale({}));
}

void DatabaseTest::storeSaleIsAllOrNothing_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::newRow("third line cannot be written")
        << "CREATE TRIGGER fault BEFORE INSERT ON satislar WHEN NEW.barkod = '3'"
           " BEGIN SELECT RAISE(ABORT, 'disk fault'); END";
    QTest::newRow("stock of the third product cannot be lowered")
        << "CREATE TRIGGER fault BEFORE UPDATE ON urunler WHEN OLD.barkod = '3'"
           " BEGIN SELECT RAISE(ABORT, 'disk fault'); END";
}

void DatabaseTest::storeSaleIsAllOrNothing()
{
    QFETCH(QString, trigger);
    Database db(QStringLiteral("t"), file());
    for (const char *barkod : {"1", "2", "3", "4"})
        QVERIFY(db.insertProduct(product(QString::fromLatin1(barkod))));
    QVERIFY(exec(db.sql(), trigger));
    const std::vector<SaleLine> sale = {
        saleLine(QStringLiteral("1"), 1), saleLine(QStringLiteral("2"), 2),
        saleLine(QStringLiteral("3"), 3), saleLine(QStringLiteral("4"), 4)};

    QVERIFY(!db.storeSale(sale));
    QCOMPARE(rows(db, QStringLiteral("satislar")), 0);
    for (const Product &row : db.productList().value)
        QCOMPARE(row.stok, 10.0);

    QVERIFY(exec(db.sql(), QStringLiteral("DROP TRIGGER fault")));
    QVERIFY2(db.storeSale(sale), "no transaction was left open");
    QCOMPARE(rows(db, QStringLiteral("satislar")), 4);
    QCOMPARE(stockOf(db, QStringLiteral("4")), 6.0);
}

void DatabaseTest::users()
{
    Database db(QStringLiteral("t"), file());
    QVERIFY(db.insertUser(QStringLiteral("Ayşe"), QStringLiteral("Gizli1"), roleManager));
    QVERIFY(db.insertUser(QStringLiteral("Ali"), QString(), roleCashier));
    QVERIFY(db.insertUser(QStringLiteral("Veli"), QStringLiteral("Gizli1"), roleManager));
    QCOMPARE(db.managerCount().value, 2);

    const auto list = db.userList();
    QVERIFY(list.ok);
    QCOMPARE(list.value.size(), 3u);
    QCOMPARE(list.value[0].personeladi, QStringLiteral("Ayşe"));
    QCOMPARE(list.value[1].yetki, roleCashier);
    for (const User &user : list.value)
        QVERIFY2(Passwords::isHashed(user.sifre), qPrintable(user.sifre));
    QVERIFY(list.value[0].sifre != list.value[2].sifre);  // salted

    const User ayse = list.value[0];
    QVERIFY(db.checkUserPassword(ayse.id, ayse.sifre, QStringLiteral("Gizli1")));
    QVERIFY(!db.checkUserPassword(ayse.id, ayse.sifre, QStringLiteral("gizli1")));
    QVERIFY(!db.checkUserPassword(ayse.id, ayse.sifre, QStringLiteral("Gizli1 ")));
    QVERIFY(db.checkUserPassword(list.value[1].id, list.value[1].sifre, QString()));

    QVERIFY(db.updateUser(ayse.id, QStringLiteral("Ayşe K."), std::nullopt, roleManager));
    User kept = db.userList().value.at(0);
    QCOMPARE(kept.personeladi, QStringLiteral("Ayşe K."));
    QCOMPARE(kept.sifre, ayse.sifre);
    QVERIFY(db.updateUser(ayse.id, QStringLiteral("Ayşe K."), QStringLiteral("Yeni"),
                          roleCashier));
    User changed = db.userList().value.at(0);
    QVERIFY(db.checkUserPassword(changed.id, changed.sifre, QStringLiteral("Yeni")));
    QCOMPARE(changed.yetki, roleCashier);
    QVERIFY(!db.updateUser(99, QStringLiteral("x"), std::nullopt, roleCashier));

    QVERIFY(db.insertUser(QStringLiteral("Zeki"), QStringLiteral("Başka"), roleManager));
    const auto managers = db.managersWithPassword(QStringLiteral("Gizli1"));
    QVERIFY(managers.ok);
    QCOMPARE(managers.value.size(), 1u);
    QCOMPARE(managers.value[0].personeladi, QStringLiteral("Veli"));

    QVERIFY(db.deleteUser(managers.value[0].id));
    QCOMPARE(db.managerCount().value, 1);
    QVERIFY(db.managersWithPassword(QStringLiteral("Gizli1")).value.empty());
}

void DatabaseTest::legacyPlainPasswordLogsInThenIsHashed()
{
    Database db(QStringLiteral("t"), file());
    QVERIFY(exec(db.sql(), QStringLiteral("INSERT INTO kullanici (personeladi, sifre, yetki)"
                                          " VALUES ('Eski', 'Şifre1', 'Kasiyer'),"
                                          " ('Müdür', 'abc', 'Yönetici')")));
    User old = db.userList().value.at(0);
    QVERIFY(!db.checkUserPassword(old.id, old.sifre, QStringLiteral("şifre1")));
    QCOMPARE(db.userList().value.at(0).sifre, QStringLiteral("Şifre1"));

    QVERIFY(db.checkUserPassword(old.id, old.sifre, QStringLiteral("Şifre1")));
    const User rehashed = db.userList().value.at(0);
    QVERIFY(Passwords::isHashed(rehashed.sifre));
    QVERIFY(db.checkUserPassword(rehashed.id, rehashed.sifre, QStringLiteral("Şifre1")));

    QCOMPARE(db.managersWithPassword(QStringLiteral("abc")).value.size(), 1u);
    QVERIFY(Passwords::isHashed(db.userList().value.at(1).sifre));
    QCOMPARE(db.managersWithPassword(QStringLiteral("abc")).value.size(), 1u);
}

void DatabaseTest::foreignFileIsNeverTouched_data()
{
    QTest::addColumn<QByteArray>("content");
    const QTemporaryDir scratch;

    QByteArray random(64 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(20241213);
    generator.fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
    QTest::newRow("random bytes") << random;
    QTest::newRow("text") << QByteArray("[ayar]\r\ntema=1\r\n");
    QTest::newRow("SQLite header followed by random bytes")
        << QByteArray("SQLite format 3\0", 16) + random;

    const QString source = scratch.filePath(QStringLiteral("source.db"));
    {
        Database full(QStringLiteral("source"), source);
        QVERIFY(exec(full.sql(), QStringLiteral("BEGIN")));
        for (int i = 0; i < 2000; ++i)
            QVERIFY(full.insertProduct(product(QString::number(i), QString(40, u'x'))));
        QVERIFY(exec(full.sql(), QStringLiteral("COMMIT")));
    }
    const QByteArray whole = readBytes(source);
    QVERIFY(whole.size() > 32 * 1024);
    QTest::newRow("database cut short") << whole.left(whole.size() / 2);

    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                       QStringLiteral("other"));
        other.setDatabaseName(scratch.filePath(QStringLiteral("other.db")));
        QVERIFY(other.open());
        QVERIFY(exec(other, QStringLiteral("CREATE TABLE notlar (metin TEXT)")));
        QVERIFY(exec(other, QStringLiteral("CREATE TABLE urunler (no INTEGER, barkod TEXT)")));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    QTest::newRow("database of another program")
        << readBytes(scratch.filePath(QStringLiteral("other.db")));
}

void DatabaseTest::foreignFileIsNeverTouched()
{
    QFETCH(QByteArray, content);
    QVERIFY(writeBytes(file(), content));

    Database db(QStringLiteral("t"), file());
    QCOMPARE(db.outcome(), OpenOutcome::NotDatabase);
    QVERIFY(!db.isOpen());
    QVERIFY(db.problemMessage().startsWith(QStringLiteral("Veritabanı dosyası açılamadı:\n")
                                           + QDir::toNativeSeparators(file()) + u'\n'));

    QVERIFY(!db.productByBarcode(QStringLiteral("1")).ok);
    QVERIFY(!db.productList().ok);
    QVERIFY(!db.userList().ok);
    QVERIFY(!db.saleTotalsInRange(at(u"2024-01-01 00:00:00"_s), at(u"2025-01-01 00:00:00"_s)).ok);
    QVERIFY(!db.insertProduct(product(QStringLiteral("1"))));
    QVERIFY(!db.lowerStock(QStringLiteral("1"), 1));
    QVERIFY(!db.storeSale({saleLine(QStringLiteral("1"), 1)}));
    QVERIFY(!db.insertUser(QStringLiteral("a"), QStringLiteral("b"), roleManager));
    QVERIFY(!db.deleteSaleLine(1));

    Database again(QStringLiteral("t"), file());
    QCOMPARE(again.outcome(), OpenOutcome::NotDatabase);
    QCOMPARE(readBytes(file()), content);
    QVERIFY(!QFile::exists(file() + QStringLiteral("-journal")));
}

void DatabaseTest::unusableFolderFails()
{
    const QString nowhere = env->filePath(QStringLiteral("missing/kelo.db"));
    Database db(QStringLiteral("t"), nowhere);
    QCOMPARE(db.outcome(), OpenOutcome::Failed);
    QVERIFY(!db.isOpen());
    QVERIFY(db.problemMessage().contains(QDir::toNativeSeparators(nowhere)));
    QVERIFY(!db.insertProduct(product(QStringLiteral("1"))));
    QVERIFY(!db.managerCount().ok);
    QVERIFY(!QFile::exists(nowhere));
}

void DatabaseTest::writesFailWhileLockedOrReadOnly_data()
{
    QTest::addColumn<bool>("locked");
    QTest::newRow("locked by another program") << true;
    QTest::newRow("read-only") << false;
}

void DatabaseTest::writesFailWhileLockedOrReadOnly()
{
    QFETCH(bool, locked);
    Database db(QStringLiteral("t"), file());
    QVERIFY(db.insertProduct(product(QStringLiteral("1"))));
    QVERIFY(db.insertSaleLine(saleLine(QStringLiteral("1"), 1)));
    QVERIFY(db.insertUser(QStringLiteral("Ayşe"), QStringLiteral("1"), roleManager));
    const qint64 userId = db.userList().value.at(0).id;
    QVERIFY(exec(db.sql(), QStringLiteral("PRAGMA busy_timeout=100")));  // keeps the test fast

    {
        std::unique_ptr<LockHolder> holder;
        if (locked) {
            holder = std::make_unique<LockHolder>(file());
            QVERIFY(holder->locked());
        } else {
            QVERIFY(exec(db.sql(), QStringLiteral("PRAGMA query_only=1")));
        }
        QVERIFY(!db.storeSale(
            {saleLine(QStringLiteral("1"), 1), saleLine(QStringLiteral("1"), 2)}));
        QVERIFY(!db.insertSaleLine(saleLine(QStringLiteral("1"), 1)));
        QVERIFY(!db.insertProduct(product(QStringLiteral("2"))));
        QVERIFY(!db.updateProduct(QStringLiteral("1"), product(QStringLiteral("3"))));
        QVERIFY(!db.lowerStock(QStringLiteral("1"), 1));
        QVERIFY(!db.updateProductByNo(1, product(QStringLiteral("3"))).ok);
        QVERIFY(!db.deleteProduct(1).ok);
        QVERIFY(!db.deleteSaleLine(1));
        QVERIFY(!db.updateUser(userId, QStringLiteral("Veli"), std::nullopt, roleManager));
        QVERIFY(!db.deleteUser(userId));
        // Readers are not blocked by a writer.
        QCOMPARE(stockOf(db, QStringLiteral("1")), 10.0);
        QVERIFY(db.userList().ok);
        if (!locked)
            QVERIFY(exec(db.sql(), QStringLiteral("PRAGMA query_only=0")));
    }

    QCOMPARE(rows(db, QStringLiteral("satislar")), 1);
    QCOMPARE(rows(db, QStringLiteral("urunler")), 1);
    QCOMPARE(db.userList().value.at(0).personeladi, QStringLiteral("Ayşe"));
    QVERIFY(db.storeSale({saleLine(QStringLiteral("1"), 1), saleLine(QStringLiteral("1"), 2)}));
    QCOMPARE(stockOf(db, QStringLiteral("1")), 7.0);
    QVERIFY(db.insertProduct(product(QStringLiteral("2"))));
    QVERIFY(db.updateUser(userId, QStringLiteral("Veli"), std::nullopt, roleManager));
    QVERIFY(db.deleteSaleLine(1));
    QCOMPARE(rows(db, QStringLiteral("satislar")), 2);
}

void DatabaseTest::fullDiskLeavesNoHalfSale()
{
    Database db(QStringLiteral("t"), file());
    QVERIFY(db.insertProduct(product(QStringLiteral("1"))));
    const int pages = scalar(db, QStringLiteral("PRAGMA page_count")).toInt();
    QVERIFY(exec(db.sql(), QStringLiteral("PRAGMA max_page_count=%1").arg(pages)));

    std::vector<SaleLine> bigSale(300, saleLine(QStringLiteral("1"), 1));
    for (SaleLine &line : bigSale)
        line.urun = QString(50, u'Ü');
    QVERIFY(!db.storeSale(bigSale));
    QCOMPARE(rows(db, QStringLiteral("satislar")), 0);
    QCOMPARE(stockOf(db, QStringLiteral("1")), 10.0);

    QVERIFY(exec(db.sql(), QStringLiteral("PRAGMA max_page_count=1000000")));
    QVERIFY(db.storeSale(bigSale));
    QCOMPARE(rows(db, QStringLiteral("satislar")), 300);
    QCOMPARE(stockOf(db, QStringLiteral("1")), -290.0);
}

void DatabaseTest::copyOfOpenFilesHoldsCommittedSale()
{
    const QTemporaryDir backup;
    const QString copy = backup.filePath(QStringLiteral("kelo.db"));
    {
        Database db(QStringLiteral("t"), file());
        QVERIFY(db.insertProduct(product(QStringLiteral("1"))));
        QVERIFY(db.storeSale({saleLine(QStringLiteral("1"), 2)}));
        // A copy of the folder taken while the program runs: the sale is still only in the
        // write-ahead log beside the database file.
        QVERIFY(QFileInfo(file() + QStringLiteral("-wal")).size() > 0);
        QVERIFY(QFile::copy(file(), copy));
        QVERIFY(QFile::copy(file() + QStringLiteral("-wal"), copy + QStringLiteral("-wal")));
    }
    Database db(QStringLiteral("t"), copy);
    QCOMPARE(db.outcome(), OpenOutcome::Opened);
    QCOMPARE(rows(db, QStringLiteral("satislar")), 1);
    QCOMPARE(stockOf(db, QStringLiteral("1")), 8.0);
}

void DatabaseTest::saleCommittedBeforeProcessIsKilledIsKept()
{
    {
        Database db(QStringLiteral("t"), file());
        QVERIFY(db.insertProduct(product(QStringLiteral("1"))));
    }
    const pid_t till = fork();
    QVERIFY(till >= 0);
    if (till == 0) {
        // The till: stores a sale and is killed the moment the store returns, before any
        // connection is closed or the log is folded into the database file.
        Database db(QStringLiteral("till"), file());
        if (db.storeSale({saleLine(QStringLiteral("1"), 2)}))
            kill(getpid(), SIGKILL);
        _exit(1);
    }
    int status = 0;
    QCOMPARE(waitpid(till, &status, 0), till);
    QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, "the sale was not stored");
    Database db(QStringLiteral("t"), file());
    QCOMPARE(db.outcome(), OpenOutcome::Opened);
    QCOMPARE(rows(db, QStringLiteral("satislar")), 1);
    QCOMPARE(stockOf(db, QStringLiteral("1")), 8.0);
}

void DatabaseTest::reopeningByNameClosesTheEarlierConnection()
{
    Database first(QStringLiteral("satisbaglantisi"), file());
    QVERIFY(first.insertProduct(product(QStringLiteral("1"))));
    auto second = std::make_unique<Database>(QStringLiteral("satisbaglantisi"), file());
    QVERIFY(!first.isOpen());
    QVERIFY(!first.productByBarcode(QStringLiteral("1")).ok);
    QVERIFY(second->productByBarcode(QStringLiteral("1")).value.has_value());

    Database moved = std::move(*second);
    second.reset();
    QVERIFY2(moved.productByBarcode(QStringLiteral("1")).value.has_value(),
             "the moved-from object gave its connection away");
    first = Database();
    QVERIFY(moved.isOpen());
    QVERIFY(QSqlDatabase::contains(QStringLiteral("satisbaglantisi")));
}

void DatabaseTest::sharedConnection()
{
    QCOMPARE(ProgramFolder::databaseFile(), file());
    baglantiac();
    QCOMPARE(baglanti().outcome(), OpenOutcome::Created);
    QCOMPARE(baglanti().connectionName(), QStringLiteral("baglanti"));
    QVERIFY(baglanti().insertProduct(product(QStringLiteral("1"))));
    baglantiac();
    QCOMPARE(baglanti().outcome(), OpenOutcome::Opened);
    QVERIFY(baglanti().productByBarcode(QStringLiteral("1")).value.has_value());

    baglanti() = Database();
    const QByteArray random = QByteArray(4096, '\x5a');
    QVERIFY(writeBytes(file(), random));
    baglantiac();
    QCOMPARE(baglanti().outcome(), OpenOutcome::NotDatabase);
    QVERIFY(!baglanti().isOpen());
    QVERIFY(!baglanti().productList().ok);
    QCOMPARE(readBytes(file()), random);
}

QTEST_MAIN(DatabaseTest)
#include "tst_database.moc"
