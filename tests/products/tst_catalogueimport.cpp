// A supplier's spreadsheet brought into the catalogue: the files a shop gets (both Turkish
// encodings, every separator, a workbook written by a real spreadsheet writer) read into new
// products, updates of the products the till sells for their barcodes, or refused rows with
// their reasons, and the import window used by touch behind the manager's password.
#include "buildtree.h"
#include "data/database.h"
#include "data/programfolder.h"
#include "finger.h"
#include "peakmemory.h"
#include "productlistfixture.h"
#include "spreadsheetwriter.h"
#include "sqliteshell.h"
#include "products/catalogueimport.h"
#include "products/csvreader.h"
#include "products/urunaktar.h"
#include "session/sessionstate.h"
#include "testenvironment.h"
#include "usersfixture.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace CatalogueImport;

namespace {
const QString managerPassword = u"Müdür 1"_s;

// Puts a product on one line for comparing, in the order barcode, name, purchase price, selling
// price, stock. Numbers are written with a point and without trailing zeros whatever the machine's
// locale: 25,50 in a file is expected here as 25.5 and 40 as 40.
QString describe(const Product &product)
{
    return u"%1|%2|%3|%4|%5"_s.arg(product.barkod, product.urun).arg(product.alis).arg(product.satis).arg(product.stok);
}

// "no: name|purchase|sale|stock", a value the update leaves alone as "-".
QString describe(const ProductUpdate &update)
{
    const auto number = [](std::optional<double> value) {
        return value ? QString::number(*value) : u"-"_s;
    };
    const ProductChange &change = update.change;
    return u"%1: %2|%3|%4|%5"_s.arg(update.no)
        .arg(change.urun.value_or(u"-"_s), number(change.alis), number(change.satis), number(change.stok));
}

// Writes `content` or, with `workbook` set, runs openpyxl on those Python lines (they fill the
// sheet `ws`) to write an .xlsx file. Returns the path, empty when it could not be made.
QString makeFile(const QTemporaryDir &folder, const QByteArray &content, const QString &workbook)
{
    if (workbook.isEmpty()) {
        const QString path = folder.filePath(u"urunler.csv"_s);
        QFile file(path);
        // A short write gives an empty path just as a failed open does. The file is closed when
        // the function returns, so its content is on disk before the caller reads it.
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() ? path : QString();
    }
    const QString path = folder.filePath(u"tedarikci.xlsx"_s);
    const QString python = pythonWithOpenpyxl();
    // Without openpyxl the empty path makes the workbook row fail in the test rather than be
    // skipped, and the warning says what to install.
    if (python.isEmpty()) {
        qWarning("no python3 with openpyxl: install the Debian package python3-openpyxl");
        return {};
    }
    // The caller's lines run between creating the workbook and saving it, so they can use ws but
    // must not save. The path goes in as an argument instead of being pasted into the script,
    // which spares it any Python quoting.
    const QString failure = runPython(python, u"import sys, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\n"_s
                                                  + workbook + u"\nwb.save(sys.argv[1])\n"_s,
                                      path);
    if (!failure.isEmpty()) {
        qWarning("openpyxl could not write the workbook: %s", qPrintable(failure));
        return {};
    }
    return path;
}

QByteArray windows1254(const QString &text)
{
    QStringEncoder encoder("windows-1254");
    return encoder(text);
}
}  // namespace

class CatalogueImportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void filesBecomeProductsOrRefusedRows_data();
    void filesBecomeProductsOrRefusedRows();
    void kdvColumnGivesTheRate_data();
    void kdvColumnGivesTheRate();
    void groupColumnGivesTheGroup_data();
    void groupColumnGivesTheGroup();
    void filesThatAreNoSpreadsheet_data();
    void filesThatAreNoSpreadsheet();
    void theProgramsOwnDatabaseIsNoSupplierList();
    void barcodesMeetTheCatalogueAsTheTillFindsThem_data();
    void barcodesMeetTheCatalogueAsTheTillFindsThem();
    void oneBarcodeOnEveryRowKeepsThePlanSmall();
    void refusedRowsFileShowsCellsAsText_data();
    void refusedRowsFileShowsCellsAsText();
    void managerImportsByTouch();
    void longListIsReadOffTheScreensThread();
    void importIsAllOrNothingWhenTheCatalogueMovedMeanwhile();
    void importUpdatesTheProductTheTillSells();

private:
    // The import window opened from the product list by a manager who typed the password.
    [[nodiscard]] bool openImportWindow();
    [[nodiscard]] bool chooseColumn(Field field, int column);
    // Waits for the plan the last tap started, worked out off the screen's thread.
    [[nodiscard]] bool waitForPlan();
    // The refused rows the window lists, as "row: reason".
    QStringList refusedRows() const;
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<UsersFixture> users;
    std::unique_ptr<ProductListFixture> products;
    urunaktar *window = nullptr;
};

// The environment comes first because the users fixture is built on it, and the manager must exist
// before logging in. The password is kept in managerPassword because openImportWindow() types it
// again at the prompt.
void CatalogueImportTest::init()
{
    env = std::make_unique<TestEnvironment>();
    users = std::make_unique<UsersFixture>(*env);
    const qint64 manager = users->addUser(u"Müdür"_s, managerPassword, roleManager);
    QVERIFY(manager > 0);
    users->logInAsManager(manager, managerPassword);
    storeSetting(u"sifresor1"_s, u"0"_s);  // the product list asks for the password
}

// Takes things down in the reverse order of building: both fixtures refer to the environment, so
// they go before endTest() ends it. Whatever endTest() reports as left over fails the test that
// caused it.
void CatalogueImportTest::cleanup()
{
    window = nullptr;
    products.reset();
    users.reset();
    const QStringList looseEnds = endTest(env);
    QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
}

void CatalogueImportTest::filesBecomeProductsOrRefusedRows_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("workbook");  // openpyxl lines; empty for a CSV file
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("refused");

    // The point groups thousands and the comma marks decimals, so 1.080,10 must be read as 1080.1.
    // The barcode has to stay text, or 0086900001 would lose its zeros.
    QTest::newRow("UTF-8, semicolons, decimal comma, leading zeros")
        << "Barkod;Ürün Adı;Alış Fiyatı;Satış Fiyatı;Stok\r\n0086900001;ŞEKER 1 KG;25,50;32,75;40\r\n"
           "8690000000011;ÇAY 1000 GR;1.080,10;1.299,90;12,5\r\n"_ba
        << QString()
        << QStringList{u"0086900001|ŞEKER 1 KG|25.5|32.75|40"_s, u"8690000000011|ÇAY 1000 GR|1080.1|1299.9|12.5"_s}
        << QStringList();
    // The literal is split after \xBF because the b and a of barcode are hexadecimal digits and
    // would be taken into the escape. Inside the quoted field the comma belongs to the name and a
    // doubled quote stands for one.
    QTest::newRow("UTF-8 with its mark, commas, decimal point, quoted comma")
        << "\xEF\xBB\xBF" "barcode,name,cost,price,stock\n8690000000028,\"İNCİR, KURU \"\"ÖZEL\"\"\",80.10,99.90,3\n"_ba
        << QString() << QStringList{u"8690000000028|İNCİR, KURU \"ÖZEL\"|80.1|99.9|3"_s} << QStringList();
    // Purchase price and stock have no column here and come out as 0 instead of causing a refusal.
    QTest::newRow("Windows-1254, tabs, only barcode, name and price")
        << windows1254(u"BARKOD\tÜRÜN\tFİYAT\n8690000000035\tĞÖÜŞİ ıçğ\t7,5\n"_s) << QString()
        << QStringList{u"8690000000035|ĞÖÜŞİ ıçğ|0|7.5|0"_s} << QStringList();
    // Row numbers count from the header as row 1, so the first product row is 2. The blank row 5
    // is neither added nor refused but still counts. Both rows with barcode 111 are refused, not
    // just the second, and each names 4 and 6. The long name has 13 characters before its 39
    // digits, 52 in all, which is over the limit of 50.
    QTest::newRow("refused rows, each with its reason")
        << "Barkod;Ürün;Satış\n"
           ";BARKODSUZ;5\n"
           "8,69E+12;KAYAN BARKOD;5\n"
           "111;İKİ KEZ;5\n"
           ";;\n"
           "111;İKİ KEZ YİNE;6\n"
           "222;FİYATSIZ;\n"
           "333;HARFLİ FİYAT;beş lira\n"
           "444;EKSİ FİYAT;-5\n"
           "555;ADI ÇOK UZUN 123456789012345678901234567890123456789;5\n"
           "666;;5\n"
           "777;DOĞRU SATIR;5\n"_ba
        << QString() << QStringList{u"777|DOĞRU SATIR|0|5|0"_s}
        << QStringList{u"2: barkod yok"_s,
                       u"3: barkod sayıya çevrilmiş (8,69E+12): barkod sütununu metin olarak kaydedin"_s,
                       u"4: barkod dosyada birden çok kez var (satır 4, 6)"_s,
                       u"6: barkod dosyada birden çok kez var (satır 4, 6)"_s,
                       u"7: satış fiyatı yok"_s,
                       u"8: satış fiyatı sayı değil: beş lira"_s,
                       u"9: satış fiyatı sayı değil: -5"_s,
                       u"10: ürün adı 50 karakterden uzun"_s,
                       u"11: ürün adı yok"_s};
    // A barcode stored as text keeps its zeros, and one stored as a number must come out as plain
    // digits without an exponent. The row of None is passed over but keeps its place, so YUMURTA
    // is refused as row 5.
    QTest::newRow("workbook from a spreadsheet writer")
        << QByteArray()
        << u"ws.append(['Barkod', 'Ürün Adı', 'Alış Fiyatı', 'Satış Fiyatı', 'Stok'])\n"
           "ws.append(['0012345', 'SÜT 1 LT', 20.5, 27.75, 100])\n"
           "ws.append([8690000000042, 'PEYNİR ŞİRİN', 150, 199.9, 3.5])\n"
           "ws.append([None, None, None, None, None])\n"
           "ws.append(['8690000000059', 'YUMURTA', None, 'otuz', 1])"_s
        << QStringList{u"0012345|SÜT 1 LT|20.5|27.75|100"_s, u"8690000000042|PEYNİR ŞİRİN|150|199.9|3.5"_s}
        << QStringList{u"5: satış fiyatı sayı değil: otuz"_s};
}

void CatalogueImportTest::filesBecomeProductsOrRefusedRows()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, workbook);
    QFETCH(QStringList, added);
    QFETCH(QStringList, refused);
    QTemporaryDir folder;
    const QString path = makeFile(folder, content, workbook);
    QVERIFY(!path.isEmpty());
    const SheetRows sheet = readSpreadsheet(path);
    QCOMPARE(sheet.problem, QString());
    QVERIFY(isHeader(sheet.rows.row(0)));
    const Plan result = plan(sheet.rows, guessColumns(sheet.rows.row(0)), true, {}, Existing::Update);
    QStringList foundAdded, foundRefused;
    for (const Product &product : result.added)
        foundAdded << describe(product);
    for (const RefusedRow &row : result.refused)
        foundRefused << u"%1: %2"_s.arg(row.row).arg(row.reason);
    QCOMPARE(foundAdded, added);
    QCOMPARE(foundRefused, refused);
}

// A column headed as shops head their tax rate is read as each product's KDV rate; a product
// of a file without one gets the shop's rate, and a cell that is no whole percent refuses its row.
void CatalogueImportTest::kdvColumnGivesTheRate_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("workbook");
    QTest::addColumn<QStringList>("added");    // "barcode:rate"
    QTest::addColumn<QStringList>("updated");  // "no:rate", the existing product 9 is no 7
    QTest::addColumn<QStringList>("refused");
    QTest::newRow("no rate column: the shop's rate")
        << "Barkod;Urun;Satis\r\n1;SU;2\r\n9;VAR;3\r\n"_ba << QString()
        << QStringList{u"1:10"_s} << QStringList{} << QStringList{};
    QTest::newRow("KDV %, every form of a whole percent")
        << QStringLiteral("Barkod;Ürün;Satış;KDV %\r\n1;SU;2;%1\r\n2;ÇAY;3;20\r\n"
                          "3;UN;4;18,0\r\n4;TUZ;5; 10 %\r\n5;PİL;6;\r\n9;VAR;3;1\r\n")
               .toUtf8()
        << QString() << QStringList{u"1:1"_s, u"2:20"_s, u"3:18"_s, u"4:10"_s, u"5:10"_s}
        << QStringList{u"7:1"_s} << QStringList{};
    QTest::newRow("Vergi Oranı in other letters, bad rates refused")
        << QStringLiteral("barkod;urun;satis;VERGİ ORANI\r\n1;SU;2;0,18\r\n2;ÇAY;3;100\r\n"
                          "3;UN;4;-1\r\n4;TUZ;5;on\r\n5;PİL;6;8,5\r\n6;SÜT;7;0\r\n")
               .toUtf8()
        << QString() << QStringList{u"6:0"_s} << QStringList{}
        << QStringList{u"2: KDV oranı 0 ile 99 arası tam sayı değil: 0,18"_s,
                       u"3: KDV oranı 0 ile 99 arası tam sayı değil: 100"_s,
                       u"4: KDV oranı 0 ile 99 arası tam sayı değil: -1"_s,
                       u"5: KDV oranı 0 ile 99 arası tam sayı değil: on"_s,
                       u"6: KDV oranı 0 ile 99 arası tam sayı değil: 8,5"_s};
    QTest::newRow("workbook with Vergi %")
        << QByteArray()
        << u"ws.append(['Barkod', 'Ürün Adı', 'Satış Fiyatı', 'Vergi %'])\n"
           "ws.append(['1', 'SU', 2, 1])\n"
           "ws.append(['2', 'ÇAY', 3, '%20'])\n"
           "ws.append(['9', 'VAR', 3, 10])\n"
           "ws.append(['3', 'UN', 4, 0.18])"_s
        << QStringList{u"1:1"_s, u"2:20"_s} << QStringList{u"7:10"_s}
        << QStringList{u"5: KDV oranı 0 ile 99 arası tam sayı değil: 0.18"_s};
}

void CatalogueImportTest::kdvColumnGivesTheRate()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, workbook);
    QTemporaryDir folder;
    const QString path = makeFile(folder, content, workbook);
    QVERIFY(!path.isEmpty());
    const SheetRows sheet = readSpreadsheet(path);
    QCOMPARE(sheet.problem, QString());
    const std::vector<Product> catalogue{{7, u"9"_s, u"VAR"_s, 1, 2, 3, 20}};
    const Plan result =
        plan(sheet.rows, guessColumns(sheet.rows.row(0)), true, catalogue, Existing::Update, 10);
    QStringList added, updated, refused;
    for (const Product &product : result.added)
        added << u"%1:%2"_s.arg(product.barkod).arg(product.kdv);
    for (const ProductUpdate &update : result.updated)
        if (update.change.kdv)
            updated << u"%1:%2"_s.arg(update.no).arg(*update.change.kdv);
    for (const RefusedRow &row : result.refused)
        refused << u"%1: %2"_s.arg(row.row).arg(row.reason);
    QTEST(added, "added");
    QTEST(updated, "updated");
    QTEST(refused, "refused");
}

void CatalogueImportTest::groupColumnGivesTheGroup_data()
{
    QTest::addColumn<QString>("heading");
    QTest::newRow("Reyon") << u"Reyon"_s;
    QTest::newRow("KATEGORİ") << u"KATEGORİ"_s;
    QTest::newRow("kategori") << u"kategori"_s;
    QTest::newRow("Grup") << u"Grup"_s;
    QTest::newRow("Ürün Grubu") << u"Ürün Grubu"_s;
    QTest::newRow("ÜRÜN GRUBU") << u"ÜRÜN GRUBU"_s;
    QTest::newRow("ürün grubu") << u"ürün grubu"_s;
}

// The group column, under any of its names: a new product gets the group, an existing one is
// moved to it, and an empty cell keeps the product's group.
void CatalogueImportTest::groupColumnGivesTheGroup()
{
    QFETCH(QString, heading);
    QTemporaryDir folder;
    const QString path = makeFile(folder,
                                  (u"Barkod;Ürün;Satış;"_s + heading
                                   + u"\r\n1;SU;2;İÇECEK\r\n2;ÇAY;3;\r\n9;VAR;3;TEMİZLİK\r\n"
                                     "8;YOK;3;\r\n7;UZUN;3;"_s
                                   + QString(51, u'R') + u"\r\n"_s)
                                      .toUtf8(),
                                  QString());
    QVERIFY(!path.isEmpty());
    const SheetRows sheet = readSpreadsheet(path);
    QCOMPARE(sheet.problem, QString());
    const Columns columns = guessColumns(sheet.rows.row(0));
    QCOMPARE(columns[Group], 3);
    const std::vector<Product> catalogue{{7, u"9"_s, u"VAR"_s, 1, 2, 3, 20, u"MANAV"_s},
                                         {6, u"8"_s, u"YOK"_s, 1, 2, 3, 20, u"MANAV"_s}};
    const Plan result = plan(sheet.rows, columns, true, catalogue, Existing::Update, 10);
    QStringList added, updated, refused;
    for (const Product &product : result.added)
        added << u"%1:%2"_s.arg(product.barkod, product.grup);
    for (const ProductUpdate &update : result.updated)
        updated << u"%1:%2"_s.arg(update.no).arg(update.change.grup.value_or(u"(aynı)"_s));
    for (const RefusedRow &row : result.refused)
        refused << u"%1: %2"_s.arg(row.row).arg(row.reason);
    QCOMPARE(added, (QStringList{u"1:İÇECEK"_s, u"2:"_s}));
    QCOMPARE(updated, (QStringList{u"7:TEMİZLİK"_s, u"6:(aynı)"_s}));
    QCOMPARE(refused, (QStringList{u"6: reyon 50 karakterden uzun"_s}));
}

// The program's own kelo.db (or its log) chosen as a supplier list, as "Bütün dosyalar" allows:
// refused without being opened, so the program keeps its locks on it and another program that
// closes the file leaves the log the program writes into alone.
void CatalogueImportTest::theProgramsOwnDatabaseIsNoSupplierList()
{
    const QString file = ProgramFolder::databaseFile();
    Database till(u"satisbaglantisi"_s, file);
    QVERIFY(till.insertProduct({0, u"1"_s, u"SU"_s, 1, 2, 3}));
    for (const QString &part : QStringList{file, file + u"-wal"_s})
        QCOMPARE(readSpreadsheet(part).problem,
                 u"Bu dosya programın kendi veritabanı; ürün listesi olarak okunamaz."_s);
    QCOMPARE(sqliteShell(file, u"INSERT INTO urunler (barkod, urun, alis, satis, stok)"
                               " VALUES ('2', 'ÇAY', 1, 2, 5); SELECT changes()"_s),
             u"1"_s);
    QVERIFY(till.insertProduct({0, u"3"_s, u"SU"_s, 1, 2, 3}));
    QCOMPARE(sqliteShell(file, u"SELECT count(*) FROM urunler"_s), u"3"_s);
}

void CatalogueImportTest::filesThatAreNoSpreadsheet_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("problem");
    QTest::newRow("empty") << QByteArray() << u"Dosya boş."_s;
    QTest::newRow("only blanks") << " \r\n\r\n"_ba << u"Dosya boş."_s;
    QTest::newRow("a picture") << "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"_ba
                               << u"Dosya bir CSV ya da Excel dosyası değil."_s;
    // One line of a UTF-8 file saved by another program: read as Windows-1254, every Turkish
    // letter of the file would turn into two wrong ones ("Şeker" -> "Åeker").
    const QString notUtf8 = u"Dosya UTF-8 olarak yazılmış, ama UTF-8 olmayan bir bayt içeriyor "
                            "(satır %1). Türkçe harfler bozuk okunacağından dosya alınmadı; "
                            "dosyayı UTF-8 olarak yeniden kaydedin."_s;
    QTest::newRow("UTF-8 with a Windows-1254 line")
        << (u"Barkod;Ürün;Satış\n1;Şeker;5\n2;Un;5\n3;Tuz;5\n4;Pirinç;5\n5;Çay;5\n"_s.toUtf8()
            + "6;" + windows1254(u"Şeker"_s) + ";5\n7;Su;5\n")
        << notUtf8.arg(7);
    QTest::newRow("a byte-order mark and one bad byte")
        << "\xEF\xBB\xBF" "Barkod;Urun;Satis\n1;Su;5\n2;Tuz\xFE;5\n"_ba << notUtf8.arg(3);
    QTest::newRow("the row as the sheet counts it, a quoted line break before")
        << (u"Barkod;Ürün;Satış\n1;\"Şeker\n1 kg\";5\n2;"_s.toUtf8() + windows1254(u"Çay"_s) + ";5\n")
        << notUtf8.arg(3);
    // Past what a spreadsheet holds, refused before the rows are kept.
    QTest::newRow("more rows than Excel's") << "1\n"_ba.repeated(1'048'577)
                                            << u"Dosyada Excel'in sınırından fazla satır var (en çok 1.048.576)."_s;
    QTest::newRow("a row wider than Excel's")
        << "Barkod;Ad\n"_ba + QByteArray(16'384, ';') + "\n"
        << u"Dosyada Excel'in sınırından fazla sütunu olan bir satır var (en çok 16.384)."_s;
    QTest::newRow("more cells than a sheet may hold")
        << QByteArray(19, ';').append('\n').repeated(1'000'001) << u"Dosya okunamayacak kadar büyük."_s;
}

void CatalogueImportTest::filesThatAreNoSpreadsheet()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, problem);
    QTemporaryDir folder;
    const QString path = makeFile(folder, content, {});
    QCOMPARE(readSpreadsheet(path).problem, problem);
}

void CatalogueImportTest::barcodesMeetTheCatalogueAsTheTillFindsThem_data()
{
    QTest::addColumn<QStringList>("catalogue");  // barcodes of "ESKİ" products, keys from 1
    QTest::addColumn<QString>("rows");           // under the header Barkod;Ürün;Satış;Stok
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("updated");
    QTest::addColumn<QStringList>("refused");

    const QStringList none;
    QTest::newRow("the same letters") << QStringList{u"X9"_s} << u"X9;YENİ;5;3"_s << none
                                      << QStringList{u"1: YENİ|-|5|3"_s} << none;
    QTest::newRow("ASCII letters in the other case")
        << QStringList{u"ABC1"_s} << u"abc1;YENİ;5;3"_s << none << QStringList{u"1: YENİ|-|5|3"_s} << none;
    QTest::newRow("blanks around the cell")
        << QStringList{u"ABC1"_s} << u" abc1 ;YENİ;5;3"_s << none << QStringList{u"1: YENİ|-|5|3"_s} << none;
    QTest::newRow("twice in the catalogue: the first row is sold")
        << QStringList{u"8690"_s, u"8690"_s} << u"8690;YENİ;5;3"_s << none
        << QStringList{u"1: YENİ|-|5|3"_s} << none;
    QTest::newRow("twice in the catalogue in two cases: the first row is sold")
        << QStringList{u"ab1"_s, u"AB1"_s} << u"AB1;YENİ;5;3"_s << none
        << QStringList{u"1: YENİ|-|5|3"_s} << none;
    QTest::newRow("Turkish İ and ı are letters of their own")
        << QStringList{u"İ1"_s, u"I2"_s} << u"i1;A;5;3\nı2;B;6;4"_s << QStringList{u"i1"_s, u"ı2"_s}
        << none << none;
    QTest::newRow("twice in the sheet in two cases")
        << none << u"abc1;A;5;3\nABC1;B;6;4\nabd1;C;7;5"_s << QStringList{u"abd1"_s} << none
        << QStringList{u"2: barkod dosyada birden çok kez var (satır 2, 3)"_s,
                       u"3: barkod dosyada birden çok kez var (satır 2, 3)"_s};
    const QString fiveTimes = u"barkod dosyada birden çok kez var (satır 2, 3, 5 ve 2 satır daha)"_s;
    QTest::newRow("many times in the sheet: the first three rows and how many more")
        << none << u"7;A;5;3\n7;B;5;3\n8;C;5;3\n7;D;5;3\n7;E;5;3\n7;F;5;3"_s << QStringList{u"8"_s} << none
        << QStringList{u"2: "_s + fiveTimes, u"3: "_s + fiveTimes, u"5: "_s + fiveTimes,
                       u"6: "_s + fiveTimes, u"7: "_s + fiveTimes};
    QTest::newRow("an empty stock cell leaves the stock alone")
        << QStringList{u"X9"_s} << u"X9;;5;"_s << none << QStringList{u"1: -|-|5|-"_s} << none;
}

void CatalogueImportTest::barcodesMeetTheCatalogueAsTheTillFindsThem()
{
    QFETCH(QStringList, catalogue);
    QFETCH(QString, rows);
    Database till(u"satisbaglantisi"_s);
    for (const QString &barcode : std::as_const(catalogue))
        QVERIFY(till.insertProduct({0, barcode, u"ESKİ"_s, 1, 2, 10}));
    const DbResult<std::vector<Product>> stored = till.productList();
    QVERIFY(stored.ok);
    const SheetRows sheet = parseCsv((u"Barkod;Ürün;Satış;Stok\n"_s + rows).toUtf8());
    const Plan result = plan(sheet.rows, guessColumns(sheet.rows.row(0)), true, stored.value, Existing::Update);
    QStringList added, updated, refused;
    QList<int> refusedRows;
    for (const Product &product : result.added)
        added << product.barkod;
    for (const ProductUpdate &update : result.updated)
        updated << describe(update);
    for (const RefusedRow &row : result.refused) {
        refused << u"%1: %2"_s.arg(row.row).arg(row.reason);
        refusedRows << row.row;
    }
    QTEST(added, "added");
    QTEST(updated, "updated");
    QTEST(refused, "refused");

    // The till agrees: a row updates the product the till sells for its barcode, and adds one
    // where the till finds none.
    for (int row = 1; row < sheet.rows.rowCount(); ++row) {
        if (refusedRows.contains(row + 1))
            continue;
        const QString barcode = sheet.rows.cell(row, 0).trimmed();
        const DbResult<std::optional<Product>> sold = till.productByBarcode(barcode);
        QVERIFY(sold.ok);
        const auto updatesSold = [&sold](const ProductUpdate &update) { return update.no == sold.value->no; };
        QVERIFY2(sold.value ? std::any_of(result.updated.begin(), result.updated.end(), updatesSold)
                            : added.contains(barcode),
                 qPrintable(barcode));
    }
}

// A supplier's list with 0 in every barcode cell. Each reason once named every row with the
// barcode: 10,000 rows took 2.9 GB and ended in std::bad_alloc, the till's screen frozen first.
void CatalogueImportTest::oneBarcodeOnEveryRowKeepsThePlanSmall()
{
    constexpr int rows = 10'000;
    QByteArray list = "Barkod;Ürün;Satış\n";
    for (int row = 0; row < rows; ++row)
        list += "0;ÜRÜN " + QByteArray::number(row) + ";5\n";
    const SheetRows sheet = parseCsv(list);
    QCOMPARE(sheet.problem, QString());

    const PeakMemory memory;
    QVERIFY(memory.isMeasuring());
    const Plan result = plan(sheet.rows, guessColumns(sheet.rows.row(0)), true, {}, Existing::Update);
    const QByteArray refusedFile = refusedRowsCsv(result.refused, sheet.rows, sheet.rows.row(0));
    const qint64 needed = memory.growth();

    // The rows' cells and a short reason each: well under a megabyte of text. The sanitizers
    // keep freed memory aside on purpose, so the peak means nothing there.
    if (!underSanitizers())
        QVERIFY2(needed < 50 * 1024 * 1024, qPrintable(u"%1 MB"_s.arg(needed / 1024 / 1024)));
    QVERIFY2(refusedFile.size() < 1024 * 1024, qPrintable(u"%1 bytes"_s.arg(refusedFile.size())));
    QCOMPARE(result.refused.size(), size_t(rows));
    const QString reason = u"barkod dosyada birden çok kez var (satır 2, 3, 4 ve 9.997 satır daha)"_s;
    QCOMPARE(result.refused.front().reason, reason);
    QCOMPARE(result.refused.back().reason, reason);
}

void CatalogueImportTest::refusedRowsFileShowsCellsAsText_data()
{
    QTest::addColumn<QString>("cell");     // the name cell, as the supplier's file writes it
    QTest::addColumn<QString>("written");  // in the refused-rows file
    QTest::addColumn<QString>("name");     // imported again from that file

    // A spreadsheet opening the file would run these as formulas (=HYPERLINK, =cmd|...).
    QTest::newRow("equals sign") << u"=1+1"_s << u"'=1+1"_s << u"=1+1"_s;
    QTest::newRow("a link formula") << u"\"=HYPERLINK(\"\"http://x\"\";\"\"TIKLA\"\")\""_s
                                    << u"\"'=HYPERLINK(\"\"http://x\"\";\"\"TIKLA\"\")\""_s
                                    << u"=HYPERLINK(\"http://x\";\"TIKLA\")"_s;
    QTest::newRow("plus sign") << u"+90 555 1234"_s << u"'+90 555 1234"_s << u"+90 555 1234"_s;
    QTest::newRow("minus sign") << u"-İNDİRİM-"_s << u"'-İNDİRİM-"_s << u"-İNDİRİM-"_s;
    QTest::newRow("at sign") << u"@SUM(A1)"_s << u"'@SUM(A1)"_s << u"@SUM(A1)"_s;
    QTest::newRow("tab first") << u"\"\tSU\""_s << u"'\tSU"_s << u"SU"_s;
    QTest::newRow("carriage return first") << u"\"\rSU\""_s << u"\"'\rSU\""_s << u"SU"_s;
    // Numbers stay numbers; other texts stay as they were.
    QTest::newRow("negative number") << u"-5,00"_s << u"-5,00"_s << u"-5,00"_s;
    QTest::newRow("negative whole number") << u"-12"_s << u"-12"_s << u"-12"_s;
    QTest::newRow("plain name") << u"ŞEKER 1 KG"_s << u"ŞEKER 1 KG"_s << u"ŞEKER 1 KG"_s;
    QTest::newRow("an apostrophe of its own") << u"'80'LER"_s << u"'80'LER"_s << u"'80'LER"_s;
}

// The refused-rows file is opened in a spreadsheet to be fixed: a cell that would start a
// formula there is written behind an apostrophe, as a spreadsheet marks a text, and reads back
// without it when the fixed file is imported again.
void CatalogueImportTest::refusedRowsFileShowsCellsAsText()
{
    QFETCH(QString, cell);
    QFETCH(QString, written);
    QFETCH(QString, name);
    const SheetRows sheet = parseCsv((u"Barkod;Ürün;Satış\n8690000000011;"_s + cell + u";\n"_s).toUtf8());
    QCOMPARE(sheet.problem, QString());
    const Plan refused = plan(sheet.rows, guessColumns(sheet.rows.row(0)), true, {}, Existing::Update);
    QCOMPARE(refused.refused.size(), size_t(1));
    const QByteArray file = refusedRowsCsv(refused.refused, sheet.rows, sheet.rows.row(0));
    const QString line = u"8690000000011;"_s + written + u";;satış fiyatı yok\r\n"_s;
    QVERIFY(file.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(QString::fromUtf8(file.sliced(3)), u"Barkod;Ürün;Satış;NEDEN\r\n"_s + line);

    // The manager fills in the price and imports the file again.
    const SheetRows fixed = parseCsv(QString(u"Barkod;Ürün;Satış\r\n"_s + line).replace(u";;"_s, u";5;"_s).toUtf8());
    const Plan imported = plan(fixed.rows, guessColumns(fixed.rows.row(0)), true, {}, Existing::Update);
    QCOMPARE(imported.refused.size(), size_t(0));
    QCOMPARE(imported.added.size(), size_t(1));
    QCOMPARE(imported.added.front().urun, name);
}

bool CatalogueImportTest::openImportWindow()
{
    products = std::make_unique<ProductListFixture>(*env);
    if (!products->sales.addProduct(u"8690000000011"_s, u"KOLA"_s, 3.75, 2, 10) || !products->open()
        || !products->tap(u"aktar2"_s) || !users->confirmPrompt(managerPassword))
        return false;
    window = windows().existing<urunaktar>();
    if (!window || !window->isVisible())
        return false;
    window->setWindowState(Qt::WindowNoState);  // the offscreen platform does not maximise
    window->resize(1024, 768);
    new QAbstractItemModelTester(control<QTableView>(window, u"reddedilenler"_s)->model(),
                                 QAbstractItemModelTester::FailureReportingMode::QtTest, window);
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

bool CatalogueImportTest::waitForPlan()
{
    // The plan reaches the window through its event loop, which no tap runs: the spy is in
    // time however fast the work was.
    QSignalSpy shown(window, &urunaktar::planShown);
    return shown.wait(30'000);
}

QStringList CatalogueImportTest::refusedRows() const
{
    const QAbstractItemModel *rows = control<QTableView>(window, u"reddedilenler"_s)->model();
    QStringList found;
    for (int row = 0; row < rows->rowCount(); ++row)
        found << rows->index(row, 0).data().toString() + u": "_s + rows->index(row, 1).data().toString();
    return found;
}

// Opens the column list of the field and taps the column's entry.
bool CatalogueImportTest::chooseColumn(Field field, int column)
{
    auto *choice = control<QComboBox>(window, u"sutun_%1"_s.arg(int(field)));
    if (!tap(choice))
        return false;
    QAbstractItemView *list = choice->view();
    if (!QTest::qWaitForWindowExposed(list->window()))
        return false;
    const QModelIndex entry = list->model()->index(choice->findData(column), 0);
    // The entry must be in view before its rectangle is taken, because visualRect() is measured in
    // the viewport as scrolled. The click goes to the viewport for the same reason.
    list->scrollTo(entry);
    // The list ignores a lift for a double-click's time after it opens, so that the tap that
    // opened it does not choose an entry as well.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(entry).center());
    // Reads the choice back from the box, so a tap that missed the entry is reported as a failure.
    return choice->currentData().toInt() == column;
}

void CatalogueImportTest::managerImportsByTouch()
{
    QVERIFY(openImportWindow());
    QTemporaryDir folder;
    // The name is in the third column under a header no guess knows; KOLA is on the list.
    const QString path = makeFile(folder,
                                  "Barkod;Fiyat;Tanım;Stok\n8690000000011;4,25;KOLA 1 LT;50\n"
                                  "8690000000066;12,00;MAKARNA;20\n8690000000073;;PİRİNÇ;5\n"_ba,
                                  {});
    env->platform.fileAnswers.enqueue(path);
    QVERIFY(tap(control(window, u"dosyasec"_s)));
    QVERIFY(waitForPlan());
    auto *summary = control<QLabel>(window, u"ozet"_s);
    // Without a name column the new products are refused; the known barcode is an update.
    QCOMPARE(summary->text(), u"0 yeni ürün, 1 güncellenecek ürün, 0 dokunulmayacak ürün, 2 reddedilen satır"_s);
    QCOMPARE(control<QTableWidget>(window, u"onizleme"_s)->item(1, 2)->text(), u"MAKARNA"_s);

    QVERIFY(chooseColumn(Name, 2));
    QVERIFY(waitForPlan());
    QCOMPARE(summary->text(), u"1 yeni ürün, 1 güncellenecek ürün, 0 dokunulmayacak ürün, 1 reddedilen satır"_s);
    QCOMPARE(refusedRows(), QStringList{u"4: satış fiyatı yok"_s});
    QVERIFY(tap(control(window, u"atla"_s)));
    QVERIFY(waitForPlan());
    QCOMPARE(summary->text(), u"1 yeni ürün, 0 güncellenecek ürün, 1 dokunulmayacak ürün, 1 reddedilen satır"_s);
    QVERIFY(tap(control(window, u"guncelle"_s)));
    QVERIFY(waitForPlan());

    env->platform.answers.enqueue(Platform::Button::Yes);
    QVERIFY(tap(control(window, u"aktar"_s)));
    QVERIFY(waitForPlan());  // what the file would do now
    QCOMPARE(env->platform.messageTexts().mid(0, 2),
             (QStringList{u"1 yeni ürün eklenecek, 1 ürün güncellenecek. Devam edilsin mi?"_s,
                          u"1 ürün eklendi, 1 ürün güncellendi."_s}));
    QStringList stored;
    for (const Product &product : products->products())
        stored << describe(product);
    QCOMPARE(stored, (QStringList{u"8690000000011|KOLA 1 LT|2|4.25|50"_s, u"8690000000066|MAKARNA|0|12|20"_s}));
    QCOMPARE(products->shownNumbers(), u"1,2"_s);  // the list behind shows the new product

    QVERIFY(tap(control(window, u"kaydet"_s)));
    QFile saved(folder.filePath(u"urunler-reddedilenler.csv"_s));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), "\xEF\xBB\xBF" "Barkod;Fiyat;Tanım;Stok;NEDEN\r\n8690000000073;;PİRİNÇ;5;satış fiyatı yok\r\n"_ba);
    QVERIFY(env->platform.lastMessage().startsWith(u"Reddedilen satırlar kaydedildi:"_s));
}

// A list of ten thousand rows is read and planned off the screen's thread, under a progress
// bar: AKTAR and REDDEDİLENLERİ KAYDET wait for the plan, and a file chosen while one is read
// replaces it. The plan once ran on the screen's thread and froze the till.
void CatalogueImportTest::longListIsReadOffTheScreensThread()
{
    QVERIFY(openImportWindow());
    QTemporaryDir longFolder, shortFolder;
    QByteArray list = "Barkod;Ürün;Satış\n";
    for (int row = 0; row < 10'000; ++row)
        list += "0;ÜRÜN " + QByteArray::number(row) + ";5\n";
    const QString longList = makeFile(longFolder, list, {});
    const QString shortList = makeFile(shortFolder, "Barkod;Ürün;Satış\n8690000000066;MAKARNA;12\n"_ba, {});
    auto *summary = control<QLabel>(window, u"ozet"_s);
    auto *progress = control<QProgressBar>(window, u"ilerleme"_s);
    auto *aktar = control(window, u"aktar"_s);
    auto *kaydet = control(window, u"kaydet"_s);

    env->platform.fileAnswers.enqueue(longList);
    QVERIFY(tap(control(window, u"dosyasec"_s)));
    QVERIFY(progress->isVisible());
    QCOMPARE(summary->text(), u"Dosya okunuyor..."_s);
    QVERIFY(!kaydet->isEnabled());
    QVERIFY(waitForPlan());
    QVERIFY(!progress->isVisible());
    QCOMPARE(summary->text(), u"0 yeni ürün, 0 güncellenecek ürün, 0 dokunulmayacak ürün, 10.000 reddedilen satır"_s);
    const QStringList refused = refusedRows();
    QCOMPARE(refused.size(), 10'000);
    QCOMPARE(refused.last(), u"10.001: barkod dosyada birden çok kez var (satır 2, 3, 4 ve 9.997 satır daha)"_s);
    QVERIFY(kaydet->isEnabled());

    QSignalSpy shown(window, &urunaktar::planShown);
    env->platform.fileAnswers.enqueue(longList);
    QVERIFY(tap(control(window, u"dosyasec"_s)));
    QVERIFY(progress->isVisible());
    QVERIFY(!kaydet->isEnabled());
    QCOMPARE(refusedRows(), QStringList());
    env->platform.fileAnswers.enqueue(shortList);
    QVERIFY(tap(control(window, u"dosyasec"_s)));
    QVERIFY(shown.wait(30'000));
    QCOMPARE(shown.count(), 1);  // the first file's plan was dropped with it
    QCOMPARE(control<QLabel>(window, u"dosya"_s)->text(), QDir::toNativeSeparators(shortList));
    QCOMPARE(summary->text(), u"1 yeni ürün, 0 güncellenecek ürün, 0 dokunulmayacak ürün, 0 reddedilen satır"_s);
    QVERIFY(aktar->isEnabled());

    // A new choice makes a new plan: AKTAR waits for it.
    QVERIFY(tap(control(window, u"atla"_s)));
    QVERIFY(!aktar->isEnabled());
    QVERIFY(waitForPlan());
    QVERIFY(aktar->isEnabled());
}

// A sale lowers KOLA's stock between the preview and AKTAR: nothing is stored, not even the
// new product, and the manager is told.
void CatalogueImportTest::importIsAllOrNothingWhenTheCatalogueMovedMeanwhile()
{
    QVERIFY(openImportWindow());
    QTemporaryDir folder;
    env->platform.fileAnswers.enqueue(makeFile(
        folder, "Barkod;Ürün;Satış;Stok\n8690000000066;MAKARNA;12;20\n8690000000011;KOLA;4;50\n"_ba, {}));
    QVERIFY(tap(control(window, u"dosyasec"_s)));
    QVERIFY(waitForPlan());
    {
        Database till(u"till"_s, DatabasePlace::configured());
        QVERIFY(till.lowerStock(u"8690000000011"_s, 2));
    }
    env->platform.answers.enqueue(Platform::Button::Yes);
    QVERIFY(tap(control(window, u"aktar"_s)));
    QVERIFY(waitForPlan());
    QVERIFY(env->platform.lastMessage().startsWith(u"Ürünler bu arada değişti"_s));
    QStringList stored;
    for (const Product &product : products->products())
        stored << describe(product);
    QCOMPARE(stored, QStringList{u"8690000000011|KOLA|2|3.75|8"_s});
}

// The catalogue holds TR-AB1 twice (the second in small letters, as it was once typed); the
// supplier writes Tr-Ab1 and leaves the stock cell empty. The import renames and reprices the
// product the till sells, the first, and leaves its stock and the second row alone.
void CatalogueImportTest::importUpdatesTheProductTheTillSells()
{
    QVERIFY(openImportWindow());
    QVERIFY(products->sales.addProduct(u"TR-AB1"_s, u"ÇAY A"_s, 25, 20, 5));
    QVERIFY(products->sales.addProduct(u"tr-ab1"_s, u"ÇAY B"_s, 26, 21, 7));
    QTemporaryDir folder;
    env->platform.fileAnswers.enqueue(
        makeFile(folder, (u"Barkod;Ürün;Satış;Stok\nTr-Ab1;ÇAY 1 KG;30;\n"_s).toUtf8(), {}));
    QVERIFY(tap(control(window, u"dosyasec"_s)));
    QVERIFY(waitForPlan());
    QCOMPARE(control<QLabel>(window, u"ozet"_s)->text(),
             u"0 yeni ürün, 1 güncellenecek ürün, 0 dokunulmayacak ürün, 0 reddedilen satır"_s);
    env->platform.answers.enqueue(Platform::Button::Yes);
    QVERIFY(tap(control(window, u"aktar"_s)));
    QVERIFY(waitForPlan());
    QCOMPARE(env->platform.lastMessage(), u"0 ürün eklendi, 1 ürün güncellendi."_s);
    QStringList stored;
    for (const Product &product : products->products())
        stored << describe(product);
    QCOMPARE(stored, (QStringList{u"8690000000011|KOLA|2|3.75|10"_s, u"TR-AB1|ÇAY 1 KG|20|30|5"_s,
                                  u"tr-ab1|ÇAY B|21|26|7"_s}));
}

QTEST_MAIN(CatalogueImportTest)
#include "tst_catalogueimport.moc"
