/*
 * Runs the product list export against a real grid and reads the resulting spreadsheet file back.
 * Before a test function or data row runs, a fresh environment is filled with five products, which
 * are read back from the database into a filterable, sortable grid. The tests then filter or sort
 * that grid, export it, parse the written HTML table into plain texts and compare those with what
 * the grid showed. They also check the messages recorded by the fake platform, both for the folder
 * that was chosen and for failures. The grid, window and environment are shared through members,
 * so they must be built and torn down in a fixed order.
 */
#include "data/database.h"
#include "data/programfolder.h"
#include "finger.h"
#include "gridfinger.h"
#include "grids/datagrid.h"
#include "products/productexport.h"
#include "testenvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Grid column indexes, in the order of listColumns(). NO takes index 0, so a column's header is
// listHeaders[index - 1]: Urun is 2 and its header is listHeaders[1].
enum Column { No, Barkod, Urun, Alis, Satis, Stok };

// Serves both as the grid's captions and as the expected first row of the exported table. The
// hidden NO column has no entry, so the comparisons also fail if that column reaches the file.
const QStringList listHeaders{QStringLiteral("BARKOD"), QStringLiteral("ÜRÜN ADI"),
                              QStringLiteral("ALIŞ FİYAT"), QStringLiteral("SATIŞ FİYATI"),
                              QStringLiteral("STOK")};

// The product list's columns.
std::vector<DataGridColumn> listColumns()
{
    using Form = DataGridColumn::NumberForm;
    // The order must match the Column enum and the values init() puts in each row. The Grouped
    // form is used for the two prices, which the tests expect with two decimals, while stock is
    // expected as plain "5" or "7,5".
    return {
        DataGridColumn::number(QStringLiteral("NO"), QStringLiteral("no"), 40).hiddenColumn(),
        DataGridColumn::text(listHeaders[0], QStringLiteral("barkod"), 170),
        DataGridColumn::text(listHeaders[1], QStringLiteral("urun"), 300),
        DataGridColumn::number(listHeaders[2], QStringLiteral("alis"), 110, Form::Grouped),
        DataGridColumn::number(listHeaders[3], QStringLiteral("satis"), 110, Form::Grouped),
        DataGridColumn::number(listHeaders[4], QStringLiteral("stok"), 90),
    };
}

// Each row of the file's table as the texts a spreadsheet shows, headers first.
QList<QStringList> tableOf(const QString &html)
{
    // The lazy match stops at the nearest closing tag, so two rows are not joined into one. Only a
    // bare <tr> is recognised; a row tag with attributes would be missed.
    static const QRegularExpression rowPattern(QStringLiteral("<tr>(.*?)</tr>"),
                                               QRegularExpression::DotMatchesEverythingOption);
    // Group 1 holds the h or d of the tag and is repeated in the closing tag, so header and data
    // cells are both matched. Group 2 is the content.
    static const QRegularExpression cellPattern(QStringLiteral("<t([hd])[^>]*>(.*?)</t\\1>"),
                                                QRegularExpression::DotMatchesEverythingOption);
    QList<QStringList> rows;
    for (const auto &row : rowPattern.globalMatch(html)) {
        QStringList cells;
        // Parsing the content as HTML turns entities back into characters, so "&lt;" is compared
        // as "<". A name written unescaped, such as <PEYNİR>, would be taken for a tag and lost.
        for (const auto &cell : cellPattern.globalMatch(row.captured(1)))
            cells << QTextDocumentFragment::fromHtml(cell.captured(2)).toPlainText();
        rows << cells;
    }
    return rows;
}

}  // namespace

// Qt Test runs init() and cleanup() around each test function, and around each data row of the
// functions that have a _data partner, so no row sees files or messages left by another.
class ProductExportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void fileHoldsTheShownRowsInTheirOrder();
    void secondExportReplacesTheFirstAndAnEmptyListKeepsTheHeader();
    void folderChoice_data();
    void folderChoice();
    void failureNamesTheFileAndTheReason_data();
    void failureNamesTheFileAndTheReason();

private:
    [[nodiscard]] bool exportTo(const ExportFolders &folders);
    // The file's text; its first bytes must be UTF-8's byte order mark.
    QString fileText(const QString &path) const;
    ExportFolders folders() const;

    // Declared before the window so that it is also destroyed after it if cleanup() did not run.
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<QWidget> window;
    // Owned by the window as its child; valid only from init() until cleanup() resets the window.
    DataGrid *grid = nullptr;
};

// A QVERIFY that fails here makes Qt Test skip the test body, so the tests can rely on the five
// rows and an active window.
void ProductExportTest::init()
{
    env = std::make_unique<TestEnvironment>();
    {
        // The inner block ends this connection before the second one is opened on the same
        // database file.
        Database db(QStringLiteral("products"), ProgramFolder::databaseFile());
        // The values are chosen for the tests: three names contain KOLA, one of them inside a
        // longer word; one barcode starts with zeros; one name holds characters special to HTML;
        // and stocks include a fraction and a negative number.
        const Product products[] = {
            {0, QStringLiteral("8690000000011"), QStringLiteral("KOLA 1 LT"), 2.5, 3.75, 5},
            {0, QStringLiteral("0012345678905"), QStringLiteral("ILIK SÜT"), 1234.5, 1500, 15},
            {0, QStringLiteral("8690000000073"),
             QStringLiteral("50% YAĞLI <PEYNİR> & \"TAM\" O'NEIL"), 80, 95.5, 3},
            {0, QStringLiteral("8690000000134"), QStringLiteral("KOLA ZERO"), 2.5, 3.5, 7.5},
            {0, QStringLiteral("8690000000141"), QStringLiteral("ÇOKOKOLA"), 5, 6, -2},
        };
        for (const Product &product : products)
            QVERIFY(db.insertProduct(product));
    }
    // The list as its window fills it: the products in stored order, one value per column.
    Database list(QStringLiteral("urunler"), ProgramFolder::databaseFile());
    const DbResult<std::vector<Product>> products = list.productList();
    QVERIFY(products.ok);
    std::vector<QVariantList> rows;
    // The values follow the Column order, number first, because the grid matches them to columns
    // by position.
    for (const Product &p : products.value)
        rows.push_back({double(p.no), p.barkod, p.urun, p.alis, p.satis, p.stok});

    window = std::make_unique<QWidget>();
    grid = new DataGrid(window.get());
    grid->setObjectName(QStringLiteral("TDBGrid1"));
    (new QVBoxLayout(window.get()))->addWidget(grid);
    grid->setColumns(listColumns());
    grid->setFilterRowShown(true);
    grid->setRows(std::move(rows));
    window->resize(1024, 768);
    window->show();
    QApplication::setActiveWindow(window.get());
    // The tests type into filters and tap headers, so they start only once the window is really
    // active.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

void ProductExportTest::cleanup()
{
    // The window goes first, taking the grid with it, while the environment it was filled from
    // still exists.
    window.reset();
    const QStringList looseEnds = endTest(env);
    QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
}

bool ProductExportTest::exportTo(const ExportFolders &folders)
{
    return exportProductList(*grid, folders);
}

QString ProductExportTest::fileText(const QString &path) const
{
    // A file that cannot be opened or lacks the mark gives an empty text. tableOf() then finds no
    // rows, so the caller's comparison fails instead of this helper.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return {};
    // The mark is three bytes long and is dropped before decoding.
    return QString::fromUtf8(bytes.mid(3));
}

ExportFolders ProductExportTest::folders() const
{
    // Both paths lie below the test's own folder, so the export does not touch the user's real
    // folders.
    return {env->filePath(QStringLiteral("C/dadezeder")), env->filePath(QStringLiteral("Belgeler"))};
}

void ProductExportTest::fileHoldsTheShownRowsInTheirOrder()
{
    QVERIFY(typeFilter(grid, Urun, QStringLiteral("kola")));
    QVERIFY(tapHeader(grid, Satis));
    // The first tap sorts ascending (3,50 then 3,75 then 6,00), the second turns it round. The
    // stored order would put KOLA 1 LT first, so the expected table proves that the file follows
    // the shown order.
    QVERIFY(tapHeader(grid, Satis));  // descending
    QVERIFY(exportTo(folders()));

    const QString html = fileText(QDir(folders().fixed).filePath(QStringLiteral("Ürün raporu.xls")));
    QVERIFY(html.contains(QStringLiteral("charset=utf-8")));
    const QList<QStringList> table = tableOf(html);
    const QList<QStringList> expected{
        listHeaders,
        {QStringLiteral("8690000000141"), QStringLiteral("ÇOKOKOLA"), QStringLiteral("5,00"),
         QStringLiteral("6,00"), QStringLiteral("-2")},
        {QStringLiteral("8690000000011"), QStringLiteral("KOLA 1 LT"), QStringLiteral("2,50"),
         QStringLiteral("3,75"), QStringLiteral("5")},
        {QStringLiteral("8690000000134"), QStringLiteral("KOLA ZERO"), QStringLiteral("2,50"),
         QStringLiteral("3,50"), QStringLiteral("7,5")},
    };
    QCOMPARE(table, expected);

    // Every cell escaped; barcodes stay text in a spreadsheet.
    QVERIFY(typeFilter(grid, Urun, QStringLiteral("<PEYNİR>")));
    QVERIFY(exportTo(folders()));
    const QString escaped =
        fileText(QDir(folders().fixed).filePath(QStringLiteral("Ürün raporu.xls")));
    // Row 0 is the header, so row 1 is the single match. value() gives an empty list if that row
    // is absent, which fails the comparison rather than stopping the program.
    QCOMPARE(tableOf(escaped).value(1),
             (QStringList{QStringLiteral("8690000000073"),
                          QStringLiteral("50% YAĞLI <PEYNİR> & \"TAM\" O'NEIL"),
                          QStringLiteral("80,00"), QStringLiteral("95,50"), QStringLiteral("3")}));
    // Checked in the raw text because tableOf() drops styles. This is the spreadsheet's text
    // format; without it 0012345678905 would be read as a number and lose its leading zeros.
    QVERIFY(escaped.contains(QStringLiteral("mso-number-format:\"\\@\"")));
    // The name filter is emptied so that the barcode filter alone picks the next row.
    QVERIFY(typeFilter(grid, Urun, QString()));
    QVERIFY(typeFilter(grid, Barkod, QStringLiteral("0012")));
    QVERIFY(exportTo(folders()));
    QVERIFY(fileText(QDir(folders().fixed).filePath(QStringLiteral("Ürün raporu.xls")))
                .contains(QStringLiteral("<td class=\"metin\">0012345678905</td>")));

    // Three exports ran in this test, each giving exactly one message.
    QCOMPARE(env->platform.messages.size(), 3);
    const FakePlatform::Message &told = env->platform.messages.first();
    QCOMPARE(told.title, QStringLiteral("  Kelo Pos"));
    QCOMPARE(told.icon, Platform::Icon::Information);
    QCOMPARE(told.text, QStringLiteral("Ürün raporu   %1 klasörüne aktarılmıştır.")
                            .arg(QDir::toNativeSeparators(folders().fixed) + QDir::separator()));
}

void ProductExportTest::secondExportReplacesTheFirstAndAnEmptyListKeepsTheHeader()
{
    const QString file = QDir(folders().fixed).filePath(QStringLiteral("Ürün raporu.xls"));
    QVERIFY(exportTo(folders()));
    QCOMPARE(tableOf(fileText(file)).size(), 1 + 5);
    QVERIFY(typeFilter(grid, Stok, QStringLiteral("15")));
    QVERIFY(exportTo(folders()));
    QCOMPARE(tableOf(fileText(file)).size(), 1 + 1);
    QVERIFY(typeFilter(grid, Urun, QStringLiteral("YOK BÖYLE")));
    // Makes sure the list is truly empty, so the header-only file below is not the result of a
    // filter that failed to apply.
    QCOMPARE(grid->shownRowCount(), 0);
    QVERIFY(exportTo(folders()));
    QCOMPARE(tableOf(fileText(file)), QList<QStringList>{listHeaders});
    // A single entry shows that the three exports wrote to the same name and left no numbered copy
    // or temporary file behind.
    QCOMPARE(QDir(folders().fixed).entryList(QDir::Files), QStringList{QStringLiteral("Ürün raporu.xls")});
}

void ProductExportTest::folderChoice_data()
{
    QTest::addColumn<QString>("fixed");
    QTest::addColumn<bool>("documentsFolderExists");
    QTest::addColumn<QString>("used");

    // "fixed" and "used" are below the test's folder; an empty fixed folder is a system
    // without one.
    QTest::newRow("fixed folder there") << "C/dadezeder" << false << "C/dadezeder";
    QTest::newRow("no fixed folder on this system") << "" << false << "Belgeler/dadezeder";
    // a-file is created as a regular file, so no folder can be made below it and the export has to
    // fall back to the documents folder.
    QTest::newRow("fixed folder on no drive")
        << "a-file/dadezeder" << false << "Belgeler/dadezeder";
    // A dadezeder folder that already exists must be used as it is, not treated as an error.
    QTest::newRow("documents folder made earlier") << "" << true << "Belgeler/dadezeder";
}

void ProductExportTest::folderChoice()
{
    QFETCH(QString, fixed);
    QFETCH(bool, documentsFolderExists);
    QFETCH(QString, used);
    QFile aFile(env->filePath(QStringLiteral("a-file")));
    QVERIFY(aFile.open(QIODevice::WriteOnly));
    aFile.close();
    if (documentsFolderExists)
        QVERIFY(QDir().mkpath(env->filePath(QStringLiteral("Belgeler/dadezeder"))));
    // An empty value is passed on as an empty string; joining it to the test's folder would turn
    // "no fixed folder" into a real path.
    const ExportFolders given{fixed.isEmpty() ? QString() : env->filePath(fixed),
                              env->filePath(QStringLiteral("Belgeler"))};

    QVERIFY(exportTo(given));
    const QString folder = env->filePath(used);
    QCOMPARE(tableOf(fileText(QDir(folder).filePath(QStringLiteral("Ürün raporu.xls")))).size(),
             1 + 5);
    QCOMPARE(env->platform.lastMessage(),
             QStringLiteral("Ürün raporu   %1 klasörüne aktarılmıştır.")
                 .arg(QDir::toNativeSeparators(folder) + QDir::separator()));
}

void ProductExportTest::failureNamesTheFileAndTheReason_data()
{
    QTest::addColumn<QString>("documents");
    QTest::addColumn<QString>("file");

    // A folder where the file should be; a regular file where the folder should be.
    QTest::newRow("file cannot be written")
        << QStringLiteral("Belgeler") << QStringLiteral("Belgeler/dadezeder/Ürün raporu.xls");
    // The parent is a regular file, so making dadezeder below it fails before any file is opened.
    QTest::newRow("folder cannot be made") << QStringLiteral("a-file") << QStringLiteral("a-file/dadezeder/Ürün raporu.xls");
}

void ProductExportTest::failureNamesTheFileAndTheReason()
{
    QFETCH(QString, documents);
    QFETCH(QString, file);
    QFile aFile(env->filePath(QStringLiteral("a-file")));
    QVERIFY(aFile.open(QIODevice::WriteOnly));
    aFile.close();
    // A folder bearing the report's own name blocks opening it for writing. It is made for both
    // rows, but matters only when Belgeler is the documents folder.
    QVERIFY(QDir().mkpath(env->filePath(QStringLiteral("Belgeler/dadezeder/Ürün raporu.xls"))));

    // With no fixed folder given, the documents folder is the only choice, so its failure must
    // reach the caller as false.
    QVERIFY(!exportTo({QString(), env->filePath(documents)}));
    QCOMPARE(env->platform.messages.size(), 1);
    const FakePlatform::Message &told = env->platform.messages.first();
    QCOMPARE(told.icon, Platform::Icon::Warning);
    QCOMPARE(told.title, QStringLiteral("  Kelo Pos"));
    const QStringList lines = told.text.split(u'\n');
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QStringLiteral("Ürün raporu kaydedilemedi:"));
    QCOMPARE(lines[1], QDir::toNativeSeparators(env->filePath(file)));
    // The wording of the reason depends on the system, so only its presence is checked.
    QVERIFY2(!lines[2].trimmed().isEmpty(), "the system's reason");
}

QTEST_MAIN(ProductExportTest)
#include "tst_productexport.moc"
