#pragma once

#include "data/records.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <map>
#include <optional>
#include <vector>

// The result of a data operation: ok is false when the database failed (closed connection,
// locked or read-only file, full disk); value is meaningful only when ok is true.
template <class T>
struct DbResult {
    bool ok = false;
    T value{};
};

// Where urunler stood at a moment, for a reader that wants to know later whether to read it
// again. Two versions differ when a product was written through any connection of this program
// or another connection or program committed to the file in between (a sale lowers stock, so
// it counts as a change).
struct ProductsVersion {
    quint64 writesHere = 0;   // product writes of this program
    qint64 fileVersion = 0;   // SQLite's data_version as this connection sees it
    bool operator==(const ProductsVersion &) const = default;
};

// How opening the database file went.
enum class OpenOutcome {
    Opened,       // an existing database with the three tables
    Created,      // the file was missing and was created with the three tables
    NotDatabase,  // the file exists but is no readable database of ours; it was not touched
    Failed,       // the file could not be opened or created (folder missing, no rights)
};

// One named connection to kelo.db (SQLite through QtSql). Every value reaches SQL as a bound
// value. "First" means the row with the lowest key. Barcodes and names are cut to 50
// characters before they are stored, and a barcode looked up is cut the same way; barcodes
// compare without regard to the case of ASCII letters. The connection keeps its statements
// prepared between calls.
class Database {
public:
    Database() = default;  // closed
    // Opens (or reopens, closing an earlier one of the same name) the connection `name` on
    // `file`, creating a missing file with the three tables.
    Database(const QString &name, const QString &file);
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;
    Database(Database &&other) noexcept;
    Database &operator=(Database &&other) noexcept;
    ~Database();

    bool isOpen() const;
    OpenOutcome outcome() const { return m_outcome; }
    QString connectionName() const { return m_name; }
    // The text the user is shown when the file could not be used (names the file).
    QString problemMessage() const;

    // urunler
    DbResult<std::optional<Product>> productByBarcode(const QString &barkod);
    DbResult<bool> barcodeTaken(const QString &barkod);
    bool insertProduct(const Product &product);  // no is assigned by the engine
    // Sets barkod, urun, satis, alis, stok of the first row whose barkod is `oldBarkod`; false
    // also when there is no such row (nothing was saved).
    bool updateProduct(const QString &oldBarkod, const Product &product);
    // Sets barkod, urun, satis, alis, stok of the row with key `no`; value: a row was written.
    DbResult<bool> updateProductByNo(qint64 no, const Product &product);
    // stok -= quantity on the first row with this barcode; no row: nothing happens (still ok).
    bool lowerStock(const QString &barkod, double quantity);
    // value: a row with this key was there and is deleted.
    DbResult<bool> deleteProduct(qint64 no);
    DbResult<std::vector<Product>> productList();
    // Taken before a read of urunler and compared with a later one: equal versions mean the
    // rows read are still the table's rows.
    DbResult<ProductsVersion> productsVersion();
    DbResult<std::vector<StockFigures>> stockFigures();

    // satislar
    bool insertSaleLine(const SaleLine &line);
    // Stores every line and lowers the stock of each line's product in one transaction: the
    // whole sale is stored, or nothing of it.
    bool storeSale(const std::vector<SaleLine> &lines);
    // Both ends included; newest first.
    DbResult<std::vector<SaleLine>> saleLinesInRange(const QDateTime &from, const QDateTime &to);
    DbResult<SaleTotals> saleTotalsInRange(const QDateTime &from, const QDateTime &to);
    // Both ends included; oldest first.
    DbResult<std::vector<SaleLine>> saleLinesForZReport(const QDateTime &from, const QDateTime &to);
    // The same range as one aggregate, read in one step however many lines it holds.
    DbResult<SaleSummary> saleSummaryForZReport(const QDateTime &from, const QDateTime &to);
    bool deleteSaleLine(qint64 no);

    // kullanici
    DbResult<std::vector<User>> userList();  // key order
    // Managers whose password matches `password`.
    DbResult<std::vector<User>> managersWithPassword(const QString &password);
    DbResult<int> managerCount();
    // The password is stored hashed.
    bool insertUser(const QString &personeladi, const QString &password, const QString &yetki);
    // No password (std::nullopt) keeps the stored one; false also when there is no such row.
    bool updateUser(qint64 id, const QString &personeladi, const std::optional<QString> &password,
                    const QString &yetki);
    bool deleteUser(qint64 id);
    // Checks a typed password against the stored value of user `id` (exact, case-sensitive).
    // A legacy plain value that matches is replaced by its hash.
    bool checkUserPassword(qint64 id, const QString &storedValue, const QString &typed);

    QSqlDatabase &sql() { return m_db; }

private:
    void open();
    OpenOutcome createTables();
    void close();
    // The statement for `sql`, prepared once per connection; nullptr when the connection is
    // closed or the text does not prepare.
    QSqlQuery *statement(const QString &sql);
    bool execute(const QString &sql);
    bool replaceLegacyPassword(qint64 id, const QString &plain);

    QString m_name;
    QString m_file;
    QSqlDatabase m_db;
    OpenOutcome m_outcome = OpenOutcome::Failed;
    std::map<QString, QSqlQuery> m_statements;
};

// The shared connection "baglanti" on kelo.db in the program folder.
Database &baglanti();
// Opens baglanti afresh, replacing an earlier one. Failure leaves it closed.
void baglantiac();
