// A supplier's list of 50,000 products brought in, beside the raw SQLite engine inserting the
// same rows in one transaction in the same run:
//  - the preview: reading the CSV file and working out the plan against the catalogue (goal:
//    under 1 s);
//  - the import: the plan stored through the data layer in one transaction (goal: under 3 s).
// Both are also printed as ratios to the raw insert. The catalogue is checked to hold every row
// afterwards, so a figure never comes from work that did not happen.
// Then the memory the preview of the largest list takes at its peak: a file close to 200 MB, the
// import's limit, with a million rows of twenty columns (goal: under 600 MB; such a file took
// 2.2 GB when every cell was a QString).
#include "benchsupport.h"
#include "data/database.h"
#include "peakmemory.h"
#include "products/catalogueimport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace CatalogueImport;

namespace {
constexpr int rowCount = 50000;

// Builds the list with ';' between fields, so the decimal commas in prices and in "1,5 LT" don't
// split a field. Row 501 becomes 8690000000501;ÇAY 1000 GR 501;1,25;4,90;11. Barcodes rise by one
// per row, so none repeats and each row can count as a new product.
QByteArray supplierList()
{
    QByteArray list = "Barkod;Ürün Adı;Alış Fiyatı;Satış Fiyatı;Stok\r\n";
    const char *const names[] = {"ŞİŞE SU 1,5 LT", "ÇAY 1000 GR", "İNCİR", "BEYAZ PEYNİR"};
    for (int row = 0; row < rowCount; ++row)
        list += QByteArray::number(8690000000000LL + row) + ';' + names[row % 4] + ' '
                + QByteArray::number(row) + ';' + QByteArray::number(row % 500) + ",25;"
                + QByteArray::number(row % 500 + 3) + ",90;" + QByteArray::number(row % 70) + "\r\n";
    return list;
}

// Close to 200 MB: a million rows of a barcode, a name, prices, stock and fifteen columns of
// descriptions.
QByteArray largestList()
{
    QByteArray list = "Barkod;Ürün Adı;Alış Fiyatı;Satış Fiyatı;Stok";
    for (int column = 1; column <= 15; ++column)
        list += ";Açıklama " + QByteArray::number(column);
    list += "\r\n";
    const QByteArray descriptions = QByteArray(";UZUN AÇIKLAMA").repeated(15).left(140);
    for (int row = 0; row < 1'000'000; ++row)
        list += QByteArray::number(8691000000000LL + row) + ";ŞİŞE SU 1,5 LT " + QByteArray::number(row)
                + ';' + QByteArray::number(row % 500) + ",25;" + QByteArray::number(row % 500 + 3)
                + ",90;" + QByteArray::number(row % 70) + descriptions + "\r\n";
    return list;
}

double rawInsertMillis(const QString &file, const Plan &plan)
{
    sqlite3 *db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    exec(db, "PRAGMA journal_mode=WAL");
    exec(db, "PRAGMA synchronous=FULL");
    exec(db, "CREATE TABLE urunler (no INTEGER PRIMARY KEY AUTOINCREMENT, barkod TEXT(50),"
             " urun TEXT(50), alis REAL, satis REAL, stok REAL)");
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO urunler (barkod, urun, alis, satis, stok) VALUES (?,?,?,?,?)",
                       -1, &insert, nullptr);
    QElapsedTimer timer;
    timer.start();
    exec(db, "BEGIN IMMEDIATE");
    for (const Product &product : plan.added) {
        const QByteArray barkod = product.barkod.toUtf8();
        const QByteArray urun = product.urun.toUtf8();
        sqlite3_bind_text(insert, 1, barkod.constData(), int(barkod.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, urun.constData(), int(urun.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 3, product.alis);
        sqlite3_bind_double(insert, 4, product.satis);
        sqlite3_bind_double(insert, 5, product.stok);
        if (sqlite3_step(insert) != SQLITE_DONE)
            qFatal("raw insert failed");
        sqlite3_reset(insert);
    }
    exec(db, "COMMIT");
    const double millis = timer.nsecsElapsed() / 1e6;
    sqlite3_finalize(insert);
    if (rawCount(db, "SELECT count(*) FROM urunler") != rowCount)
        qFatal("raw insert lost rows");
    sqlite3_close(db);
    return millis;
}
}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const QString listFile = folder.filePath(QStringLiteral("liste.csv"));
    {
        QFile list(listFile);
        if (!list.open(QIODevice::WriteOnly) || list.write(supplierList()) < 0)
            qFatal("list not written");
    }
    Database database(QStringLiteral("shop"), folder.filePath(QStringLiteral("kelo.db")));
    const DbResult<std::vector<Product>> catalogue = database.productList();
    if (!catalogue.ok)
        qFatal("catalogue not read");

    QElapsedTimer timer;
    timer.start();
    const SheetRows sheet = readSpreadsheet(listFile);
    const Plan plan = CatalogueImport::plan(sheet.rows, guessColumns(sheet.rows.row(0)), true,
                                            catalogue.value, Existing::Update);
    const double previewMillis = timer.nsecsElapsed() / 1e6;
    if (int(plan.added.size()) != rowCount || !plan.refused.empty())
        qFatal("the preview planned %d new products and refused %d rows", int(plan.added.size()),
               int(plan.refused.size()));

    timer.restart();
    if (database.importProducts(plan.added, plan.updated) != Database::ImportOutcome::Stored)
        qFatal("import failed");
    const double importMillis = timer.nsecsElapsed() / 1e6;
    const DbResult<std::vector<Product>> imported = database.productList();
    if (!imported.ok || int(imported.value.size()) != rowCount)
        qFatal("the catalogue does not hold every row");

    const double rawMillis = rawInsertMillis(folder.filePath(QStringLiteral("raw.db")), plan);
    printf("%d rows: preview %.0f ms (%.2f x the raw insert), import %.0f ms (%.2f x), raw insert %.0f ms\n",
           rowCount, previewMillis, previewMillis / rawMillis, importMillis, importMillis / rawMillis,
           rawMillis);
    goalFigure("preview of 50,000 rows", previewMillis, "ms", 1000);
    goalFigure("import of 50,000 rows", importMillis, "ms", 3000);

    const QString largestFile = folder.filePath(QStringLiteral("en-buyuk.csv"));
    {
        QFile list(largestFile);
        if (!list.open(QIODevice::WriteOnly) || list.write(largestList()) < 0)
            qFatal("largest list not written");
    }
    const PeakMemory memory;
    if (!memory.isMeasuring())
        qFatal("the process's peak memory cannot be measured here");
    timer.restart();
    const SheetRows largest = readSpreadsheet(largestFile);
    const Plan largestPlan = CatalogueImport::plan(largest.rows, guessColumns(largest.rows.row(0)), true,
                                                   imported.value, Existing::Update);
    const double largestMillis = timer.nsecsElapsed() / 1e6;
    const double peakMegabytes = double(memory.growth()) / 1024 / 1024;
    if (!largest.problem.isEmpty() || largestPlan.added.size() != 1'000'000)
        qFatal("the largest list was not planned: %s", qPrintable(largest.problem));
    printf("a %lld MB list of 1,000,000 rows: preview %.0f ms, peak memory %.0f MB\n",
           QFileInfo(largestFile).size() / 1024 / 1024, largestMillis, peakMegabytes);
    goalFigure("peak memory of the preview of a 200 MB list", peakMegabytes, "MB", 600);
    return 0;
}
