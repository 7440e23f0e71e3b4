#pragma once

#include "common/kdv.h"
#include "data/databaseplace.h"
#include "data/engine.h"
#include "data/kdvrates.h"
#include "data/parkedsales.h"
#include "data/payments.h"
#include "data/records.h"
#include "data/returns.h"
#include "till/promotions.h"

#include <QByteArrayView>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// Where urunler stood at a moment, for a reader that wants to know later whether to read it
// again. Two versions differ when a product was written through any connection of this program
// or another connection or program committed to the database in between (a sale lowers stock,
// so it counts as a change).
struct ProductsVersion {
    quint64 writesHere = 0;  // product writes of this program
    QString committed;       // the engine's stamp of what other connections committed
    bool operator==(const ProductsVersion &) const = default;
};

// A change of one product made in the product editor: only the fields the manager changed are
// given, so that a sale or another till's edit of the other fields in the meantime stays. A new
// stock figure is written only while the stored stock is still the figure the manager saw. A new
// rate is set today, with the other fields or not at all.
struct ProductChange {
    std::optional<QString> urun;
    std::optional<double> alis;
    std::optional<double> satis;
    std::optional<double> stok;
    double stockSeen = 0;
    std::optional<int> kdv;
    std::optional<QString> grup = std::nullopt;  // an empty text takes the product out of its group
};

// A change of the product with key `no`, as changeProduct() writes it.
struct ProductUpdate {
    qint64 no = 0;
    ProductChange change;
};

struct ProductChangeResult {
    enum class Outcome { Written, StockMoved, Gone } outcome = Outcome::Gone;
    double storedStock = 0;  // with StockMoved: the stock as it is now
};

// The identity of one write a user asked for (a sale, a payment received, an import, a deleted
// line, a new customer or user): 128 random bits, made where the user acted. A write that carries
// one is stored once however often it is run: a run after a commit whose answer was lost finds
// its identity claimed and counts as stored.
QString newWriteId();
// A sale's identity, made at the till when the sale is first saved.
inline QString newSaleId()
{
    return newWriteId();
}

// Who asks for a change of the users: a manager, with the password they were let in with. A
// server checks it before it writes; kelo.db has nobody to ask and does not look at it.
struct ActingManager {
    qint64 id = 0;            // 0: nobody (the shop's first user, made at the login)
    QByteArrayView password;  // UTF-8, not copied
};

// One named connection to the shop's database: kelo.db through SQLite, or a PostgreSQL server
// shared by several tills. The named operations are written once, in SQL both engines accept;
// what each engine does its own way is its Engine. Every value reaches SQL as a bound value.
// "First" means the row with the lowest key. Barcodes and names are cut to 50 characters before
// they are stored, and a barcode looked up is cut the same way; barcodes compare without regard
// to the case of ASCII letters. The connection keeps its statements prepared between calls; a
// server connection that was lost is opened again by the next operation.
class Database {
public:
    Database();  // closed
    // Opens (or reopens, closing an earlier one of the same name) the connection `name` on the
    // place Tavo.dll names (kelo.db in the program folder unless it names a server).
    explicit Database(const QString &name);
    Database(const QString &name, const DatabasePlace &place);
    // The SQLite file `file`, created with the three tables when missing.
    Database(const QString &name, const QString &file);
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;
    Database(Database &&other) noexcept;
    Database &operator=(Database &&other) noexcept;
    ~Database();

    bool isOpen() const;
    OpenOutcome outcome() const { return m_outcome; }
    QString connectionName() const { return m_name; }
    // The text the user is shown when the database could not be used (names the file or the
    // server).
    QString problemMessage() const;
    // The first line of a message about a read that failed: names the file or the server.
    QString readFailure() const;
    // The server's connection went away and could not be made again yet: the last operation
    // failed because the server cannot be reached, not because it refused.
    bool connectionLost() const { return m_lost; }
    // Opens the connection again when it was lost or never opened (a server that was down when
    // the till started); true when it is open.
    bool connectAgain();
    Engine *engine() const { return m_engine.get(); }

    // The day whose rates the product reads give (today unless told otherwise): the clock of
    // the till that owns the connection.
    void setToday(std::function<QDate()> today) { m_today = std::move(today); }
    QDate today() const;

    // urunler. Every product read gives the rate in force today in Product::kdv (a product
    // stored by another program without a rate: the place's default rate).
    DbResult<std::optional<Product>> productByBarcode(const QString &barkod);
    DbResult<bool> barcodeTaken(const QString &barkod);
    // no is assigned by the engine; the product's rate is set today.
    bool insertProduct(const Product &product);
    // Sets barkod, urun, satis, alis, stok and the rate (set today) of the first row whose
    // barkod is `oldBarkod`; false also when there is no such row (nothing was saved).
    bool updateProduct(const QString &oldBarkod, const Product &product);
    // Writes the given fields of the row with key `no` and its rate in one transaction: nothing
    // is written when the row is gone, when a new stock figure is given and the stored one has
    // moved, or when the rate lies outside 0-99 (not ok then).
    DbResult<ProductChangeResult> changeProduct(qint64 no, const ProductChange &change);
    DbResult<std::optional<Product>> productByNo(qint64 no);
    // A catalogue brought in from a spreadsheet, all or nothing: the new products, and the
    // changes of existing ones, each written only while its product is there with the stock
    // the preview saw (CatalogueChanged otherwise, and nothing is stored).
    enum class ImportOutcome { Stored, CatalogueChanged, Failed };
    ImportOutcome importProducts(const std::vector<Product> &added,
                                 const std::vector<ProductUpdate> &updated,
                                 const QString &importId = newWriteId());
    // stok -= quantity on the first row with this barcode; no row: nothing happens (still ok).
    bool lowerStock(const QString &barkod, double quantity);
    // value: a row with this key was there and is deleted.
    DbResult<bool> deleteProduct(qint64 no);
    DbResult<std::vector<Product>> productList();
    // Taken before a read of urunler and compared with a later one: equal versions mean the
    // rows read are still the table's rows.
    DbResult<ProductsVersion> productsVersion();
    DbResult<std::vector<StockFigures>> stockFigures();
    // A count that moves whenever a product is added, deleted, renamed or repriced, or a rate,
    // a plan of rates, a group or a campaign is written (not when only its stock changes),
    // however and wherever it was written.
    DbResult<qint64> catalogueVersion();
    // Groups (reyon). The group of the products with these keys, in one transaction (keys of
    // products that are gone are passed over; an empty text takes them out of their group).
    bool setGroupOfProducts(const std::vector<qint64> &productNos, const QString &grup);
    // Every group some product is in, each once, in no order (the screens sort them in Turkish
    // order).
    DbResult<std::vector<QString>> productGroups();

    // KDV rates (in kdvrates.cpp). The rates of the products with these keys, set today in one
    // transaction (keys of products that are gone are passed over); false: nothing was written
    // (also a rate outside 0-99, or on a server a `by` that is no manager's).
    bool setKdvOfProducts(const std::vector<qint64> &productNos, int rate, const ActingManager &by);
    // From `from` on, the products at `fromRate` are at `toRate`. false: not stored (a day that
    // is not after today, a rate outside 0-99, on a server a `by` that is no manager's).
    bool planKdvChange(const QDate &from, int fromRate, int toRate, const ActingManager &by);
    // Every plan, in date order.
    DbResult<std::vector<KdvPlan>> kdvPlans();
    // Takes the plan `no` away while its day is still to come; value: it was removed.
    DbResult<bool> removeKdvPlan(qint64 no, const ActingManager &by);
    // Campaigns (in campaigns.cpp), written by managers: on a server only through the owner's
    // functions with the manager's password; each write moves the catalogue's count, so that
    // the tills take them into their copies. Every campaign, in number order.
    DbResult<std::vector<Campaign>> campaigns();
    // false: not stored (not Campaign::isComplete(), or on a server a `by` that is no
    // manager's). The campaign gets a number of its own; campaign.no is not read.
    bool addCampaign(const Campaign &campaign, const ActingManager &by);
    // value: the campaign was there and is gone.
    DbResult<bool> removeCampaign(qint64 no, const ActingManager &by);
    // A till's copy only (not on a server): its campaigns become `campaigns`, their numbers
    // kept, in the open transaction or one of its own.
    bool keepCampaigns(const std::vector<Campaign> &campaigns);
    // Every product's rate as stored (the default where none is), key order: what a till's copy
    // keeps, with the plans, to give the rates in force on the day it sells.
    DbResult<std::vector<ProductRate>> productRates();
    // The KDV of the receipts sold in the range, both ends included: each receipt's (the lines
    // of one sale; a line stored without its sale's identity is a receipt of its own) worked out
    // from its total per rate, then added up rate by rate. Deleted lines are not in it.
    DbResult<std::vector<Kdv::Share>> kdvSharesInRange(const QDateTime &from, const QDateTime &to);

    // satislar
    bool insertSaleLine(const SaleLine &line);
    // Stores every line, lowers the stock of each line's product and keeps how the sale was
    // paid, in one transaction: the whole sale is stored, or nothing of it. The parts of
    // `payment` add up to the lines' total. A cash sale leaves no payment row (a sale without
    // one was paid in cash); a sale on account raises the customer's balance, and is refused
    // when the balance would pass the customer's limit unless a manager approved. A
    // transaction that lost to another till's (deadlock, serialization failure) is tried again
    // a few times, and one whose connection was lost (a server that restarted, a reply that
    // never came) once more on a new connection. The sale's identity is stored with it: a sale
    // whose identity is stored already (its commit went through though the answer was lost) is
    // not stored again, and counts as stored.
    // The sale's number (when it has one) is stored with it, in the same transaction.
    SaleStoreOutcome storeSale(const std::vector<SaleLine> &lines, const SaleIdentity &sale,
                               const SalePayment &payment,
                               LimitApproval approval = LimitApproval::NotGiven);

    // Receipt numbers (in salenumbers.cpp). A number of its own for a till that has none yet
    // (a till on a server, the first time it counts): never one given before.
    DbResult<int> claimTillNumber(const QDateTime &at);
    // The next number of till `till`'s receipts, counted in a transaction of its own: two
    // connections never get the same one. Not ok also when the till has no number here.
    DbResult<SaleNumber> nextSaleNumber(int till);
    // The identity of the sale whose receipt showed `number`; none: no such sale.
    DbResult<std::optional<QString>> saleIdOfNumber(const SaleNumber &number);

    // Both ends included; newest first.
    DbResult<std::vector<SaleLine>> saleLinesInRange(const QDateTime &from, const QDateTime &to);
    // The same lines, each handed to `take` as it is read, so a reader that keeps them its own
    // way never holds them twice; false: the reading failed part way.
    bool eachSaleLineInRange(const QDateTime &from, const QDateTime &to,
                             const std::function<void(SaleLine &&)> &take);
    DbResult<SaleTotals> saleTotalsInRange(const QDateTime &from, const QDateTime &to);
    // Both ends included; oldest first.
    DbResult<std::vector<SaleLine>> saleLinesForZReport(const QDateTime &from, const QDateTime &to);
    // The same range as one aggregate, read in one step however many lines it holds.
    DbResult<SaleSummary> saleSummaryForZReport(const QDateTime &from, const QDateTime &to);
    // Deletes the line with key `no` in one transaction: it is kept in deleted_sale_lines with
    // the moment and the user, and its quantity goes back on its product's stock. value: this
    // deletion removed the line (false: no such line, another till deleted it first).
    DbResult<bool> deleteSaleLine(qint64 no, const QString &deletedBy = QString(),
                                  const QDateTime &deletedAt = QDateTime::currentDateTime(),
                                  const QString &deletionId = newWriteId());
    // A line some of whose goods came back in a return is not deleted (value false): the
    // return stands on it. This says whether that is why.
    DbResult<bool> lineHasReturns(qint64 no);
    // The deleted lines whose sale moment lies in the range, both ends included; newest first.
    DbResult<std::vector<DeletedSaleLine>> deletedSaleLinesInRange(const QDateTime &from,
                                                                   const QDateTime &to);

    // Payments and customer accounts (the amounts are whole kuruş in the file).
    // How the lines of the range that were not paid in cash were paid, by line key.
    DbResult<std::map<qint64, PaymentKind>> paymentKindsOfLinesInRange(const QDateTime &from,
                                                                     const QDateTime &to);
    // Card and account parts of the sales paid in the range (by the moment of the sale's first
    // line), and the payments received on accounts in it.
    DbResult<PaymentFigures> paymentFiguresInRange(const QDateTime &from, const QDateTime &to);
    DbResult<std::vector<Customer>> customerList();  // key order
    DbResult<std::optional<Customer>> customerByNo(qint64 no);
    // Name, phone and limit; the balance starts at nothing.
    bool insertCustomer(const Customer &customer, const QString &writeId = newWriteId());
    // Name, phone and limit of the customer with key customer.no; the balance stays as it is.
    // false also when there is no such customer.
    bool updateCustomer(const Customer &customer);
    // A payment received on the account: the balance goes down by cash + card. false: nothing
    // was stored (the customer is gone, or the database failed).
    bool receiveAccountPayment(qint64 customerNo, Money cash, Money card, const QDateTime &moment,
                               const QString &takenBy, const QString &paymentId = newWriteId());
    // Every sale on the account, every payment received and every return credited to it,
    // oldest first, with the balance after each.
    DbResult<std::vector<AccountMovement>> accountStatement(qint64 customerNo);

    // Parked sales (in parkedsales.cpp).
    // Stores the sale with its lines once, under its parkId (a run after a lost answer finds it
    // stored and counts as stored).
    bool parkSale(const ParkedSale &sale);
    // The parked sales nobody took back or cleared, newest first, without their lines: of the
    // till `till`, or of every till when it is empty.
    DbResult<std::vector<ParkedSale>> openParkedSales(const QString &till = QString());
    // Takes the parked sale back, whole, for the till `till`: in one statement that takes it
    // only while nobody else did, so that of two tills taking it at once one gets it. `takeId`
    // identifies this taking: run again after a lost answer it gets the sale again. value:
    // nullopt when it is gone (taken by another, cleared).
    DbResult<std::optional<ParkedSale>> takeParkedSale(const QString &parkId, const QString &till,
                                                       const QDateTime &moment,
                                                       const QString &takeId = newWriteId());
    // The lines of the parked sale, in cart order (taken or not).
    DbResult<std::vector<ParkedLine>> parkedLines(const QString &parkId);
    // A manager clears a parked sale nobody came back for, parked before `parkedBefore`: it is
    // kept, with who cleared it, when and why. value: this clearing cleared it.
    DbResult<bool> clearParkedSale(const QString &parkId, const QDateTime &parkedBefore,
                                   const QString &clearedBy, const QString &reason,
                                   const QDateTime &moment, const QString &clearId = newWriteId());
    DbResult<ParkedFigures> openParkedFigures();

    // Returns (in returnsdata.cpp): records of their own; the sale and its lines stay as sold.
    // The stored sale with this identity or receipt number as a return sees it (nullopt: no
    // such sale). Its lines are those still in satislar (a deleted line is not returnable).
    DbResult<std::optional<SaleForReturn>> saleForReturn(const QString &saleId);
    DbResult<std::optional<SaleForReturn>> saleForReturn(const SaleNumber &number);
    // The sales of `day`, newest first, with a line whose barcode or name holds `productText`
    // (Turkish letters matched without regard to case; empty: every sale of the day).
    DbResult<std::vector<SaleFound>> salesForReturn(const QDate &day, const QString &productText);
    // Stores the return once (by its id: a run after a lost answer finds it stored) in one
    // transaction: its lines, the goods back on the stock, what came back of each sold line and
    // of the sale's payment, the account part off the customer's balance. Refused, with
    // nothing stored: a line would get back more than is left of it in quantity or money, or a
    // part of the refund more than was paid that way (MoreThanLeft); the sale or a line of it
    // is not there (SaleGone); the customer is not there (NoCustomer). Failed also for a
    // return that does not hold together: no lines, a quantity that is not positive, parts
    // that do not add up to the lines' refunds, an account part for another customer than the
    // sale's, and without a receipt a line of a sale, no reason or a card part.
    ReturnOutcome storeReturn(const Return &itemReturn);
    // The returns of the range (by their moment), both ends included.
    DbResult<ReturnFigures> returnFiguresInRange(const QDateTime &from, const QDateTime &to);
    // Their lines, newest first.
    DbResult<std::vector<ReturnedLine>> returnedLinesInRange(const QDateTime &from,
                                                            const QDateTime &to);

    // kullanici
    // Key order. Each user's sifre is the stored value on kelo.db; on a server only what
    // Engine::storedPassword() reads, which checkUserPassword() takes as well.
    DbResult<std::vector<User>> userList();
    // Managers whose password matches `password`.
    DbResult<std::vector<User>> managersWithPassword(const QString &password);
    // Whether user `id` is a manager and no other manager is there: the one whose role and row
    // the users window may not take away (the writes below refuse it themselves, whatever
    // another till does meanwhile; this is for saying so before asking anything).
    DbResult<bool> isLastManager(qint64 id);
    // The writes of the users screen, done on a server only when `by` is a manager with that
    // manager's password (a new user also while there are no users). The password is stored
    // hashed.
    bool insertUser(const QString &personeladi, const QString &password, const QString &yetki,
                    const ActingManager &by, const QString &writeId = newWriteId());
    // No password (std::nullopt) keeps the stored one; false also when there is no such row.
    // Neither takes the last manager away (made a cashier or deleted): checked in the write's
    // own transaction, so two tills cannot each take "the other" manager (false then).
    bool updateUser(qint64 id, const QString &personeladi, const std::optional<QString> &password,
                    const QString &yetki, const ActingManager &by);
    // true also when the user is gone already.
    bool deleteUser(qint64 id, const ActingManager &by);
    // Checks a typed password against the stored value of user `id` (exact, case-sensitive), as
    // userList() read it. In a file a legacy plain value that matches is replaced by its hash;
    // on a server the server compares, and only a hash is ever a password there.
    bool checkUserPassword(qint64 id, const QString &storedValue, const QString &typed);
    bool checkUserPassword(qint64 id, const QString &storedValue, QByteArrayView typedUtf8);

    QSqlDatabase &sql() { return m_db; }

private:
    enum class Attempt { Stored, Conflict, Lost, Failed };
    // What a write transaction does inside it; false: stopped at a failure. It sets
    // `nothingToCommit` when it found its work done already (nothing is committed then).
    using TransactionBody = std::function<bool(bool &nothingToCommit)>;
    void open();
    void close();
    // Runs `body` in a write transaction: tried again a few times when it lost to another
    // till's, and once more on a new connection when the connection was lost.
    bool writeTransaction(const TransactionBody &body);
    Attempt tryTransaction(const TransactionBody &body);
    // Runs `body` in a write transaction that first claims `writeId` (at `moment`): a run that
    // finds the identity claimed by an earlier run that committed writes nothing, counts as
    // stored and sets `storedEarlier`.
    bool writeOnce(const QString &writeId, const QDateTime &moment, const TransactionBody &body,
                   bool *storedEarlier = nullptr);
    // Takes the line out of satislar, keeps it in deleted_sale_lines and puts its goods back, in
    // the open transaction; `found` when this statement removed the line.
    bool moveSaleLineToDeleted(qint64 no, const QString &deletedBy, const QDateTime &deletedAt,
                               bool &found);
    // In the deletion's transaction: holds line `no`'s sum of returns; `noneReturned` when
    // nothing of it came back (it may be deleted).
    bool holdLineWithoutReturns(qint64 no, bool &noneReturned);
    // The figures of the Z report beside the lines': sales counted, lines deleted.
    bool addSalesAndDeletions(SaleSummary &summary, const QDateTime &from, const QDateTime &to);
    // The sale's lines and stock changes, inside the open transaction; false: stopped at a
    // failure. `alreadyStored` when the identity was stored before.
    bool writeSale(const std::vector<SaleLine> &lines, const SaleIdentity &sale,
                   bool &alreadyStored);
    // A sale not paid in cash, inside the open transaction: its lines (each linked to the sale),
    // how it was paid, the account's charge, the stock. false with `refusal` set when the
    // account refused the charge.
    bool writePaidSale(const std::vector<SaleLine> &lines, const QString &saleId,
                       const SalePayment &payment, LimitApproval approval,
                       SaleStoreOutcome &refusal);
    // Raises the customer's balance by `amount` unless that passes the limit without approval.
    bool chargeAccount(qint64 customerNo, Money amount, LimitApproval approval,
                       SaleStoreOutcome &refusal);
    // Inside the transaction that deletes line `no`, whose turnover was `toplam`: it comes off
    // how its sale was paid (the account part first, then cash, then card). A line of a cash
    // sale changes nothing.
    bool takeDeletedLineOffPayment(qint64 no, Money toplam);
    // The claim of the sale's identity; `alreadyStored` when it was claimed before.
    bool claimSaleId(const std::vector<SaleLine> &lines, const SaleIdentity &sale,
                     bool &alreadyStored);
    // The number the sale's receipt shows, in the open transaction that claimed its identity.
    bool writeSaleNumber(const SaleIdentity &sale);
    bool lowerStockOfLines(const std::vector<SaleLine> &lines);
    // The parts of storeReturn(), inside its transaction; false with `refusal` set when the
    // return is refused.
    bool writeReturn(const Return &itemReturn, ReturnOutcome &refusal);
    // What came back of the sale's lines and payment raised by the return's, each within
    // what was sold and paid.
    bool raiseReturnedSums(const Return &itemReturn, ReturnOutcome &refusal);
    bool raiseStockOfReturned(const std::vector<ReturnLine> &lines);
    // One line of the sale `saleId`, with its rate, in the open transaction; its key, or
    // nullopt on failure.
    std::optional<qint64> writeSaleLine(const SaleLine &line, const QString &saleId);
    // Products as read, with the plans applied for today.
    static DbResult<std::vector<Product>> inForceToday(DbResult<std::vector<RatedProduct>> &&read,
                                                       const std::vector<KdvPlan> &plans,
                                                       const QDate &day);
    // The plans as this connection last read them, read again only when `stored` (their mark,
    // as a look-up found it) differs; nullptr when they could not be read.
    const std::vector<KdvPlan> *plansMarked(const KdvPlansMark &stored);
    DbResult<std::optional<Product>> oneProduct(QSqlQuery *query, std::initializer_list<QVariant> values);
    // The product's rate, set today, in the open transaction.
    bool writeRate(qint64 productNo, int rate);
    // The product's group in the open transaction (an empty text: none).
    bool writeGroup(qint64 productNo, const QString &grup);
    // Runs `body` in a write transaction of its own, or in the one open already.
    bool inTransaction(const std::function<bool()> &body);
    // The statement for `sql`, prepared once per connection; nullptr when the connection is
    // closed (and cannot be opened again) or the text does not prepare.
    QSqlQuery *statement(const QString &sql);
    // Binds the values in order and runs the statement; a failure is noted for the retry and
    // reconnection rules.
    bool run(QSqlQuery *query, std::initializer_list<QVariant> values);
    // The product change of changeProduct() and importProducts(), in the open transaction;
    // `found` when the row was there with the stock the change expects (and so was written).
    bool writeChange(qint64 no, const ProductChange &change, bool &found);
    bool execute(const QString &sql);
    void noteFailure(const QSqlError &error);
    bool reconnectIfLost();
    QString barcodeCondition() const;
    // The key of the first row with the barcode of the one placeholder.
    QString firstWithBarcode() const;
    // A condition on the kullanici row being changed, for SQLite: the change leaves a manager
    // (its placeholders: any given by `orFirst`, then the manager role twice).
    static QString lastManagerStays(const QString &orFirst);
    bool replaceLegacyPassword(qint64 id, const QString &plain);
    // What only a server does, through its owner's functions (serverfunctions.h), in
    // ownercalls.cpp.
    bool moveSaleLineThroughOwner(qint64 no, const QString &deletedBy, const QDateTime &deletedAt,
                                  bool &found);
    // The hash `typed` has under user `id`'s stored cost and salt; empty when the user has no
    // stored hash (or the server could not be asked).
    QString hashOnServer(qint64 id, QByteArrayView typed);
    bool passwordMatchesOnServer(qint64 id, QByteArrayView typed);
    bool insertUserThroughOwner(const QString &personeladi, const QString &hashed,
                                const QString &yetki, const ActingManager &by);
    bool updateUserThroughOwner(qint64 id, const QString &personeladi, const QString &hashed,
                                const QString &yetki, const ActingManager &by);
    bool deleteUserThroughOwner(qint64 id, const ActingManager &by);
    bool setKdvThroughOwner(const std::vector<qint64> &productNos, int rate,
                            const ActingManager &by);
    bool planKdvThroughOwner(const QDate &from, int fromRate, int toRate, const ActingManager &by);
    DbResult<bool> removeKdvPlanThroughOwner(qint64 no, const ActingManager &by);
    bool addCampaignThroughOwner(const Campaign &campaign, const ActingManager &by);
    DbResult<bool> removeCampaignThroughOwner(qint64 no, const ActingManager &by);
    // The campaign's row and its products in the open transaction; `no`: the number it keeps
    // (nullopt: a new one).
    bool writeCampaign(const Campaign &campaign, std::optional<qint64> no);
    // Runs a call of one of the owner's functions that answers yes or no; false also on failure.
    bool ownerSays(QSqlQuery *call, std::initializer_list<QVariant> values);
    template <class Row, class Reader>
    DbResult<std::vector<Row>> readRows(QSqlQuery *query, std::initializer_list<QVariant> values,
                                        Reader &&read);

    QString m_name;
    std::unique_ptr<Engine> m_engine;
    QSqlDatabase m_db;
    OpenOutcome m_outcome = OpenOutcome::Failed;
    std::map<QString, QSqlQuery> m_statements;
    QSqlError m_lastError;
    bool m_lost = false;
    int m_defaultKdv = usualKdvRate;
    std::function<QDate()> m_today;
    // Every product read needs the plans: kept, so that a look-up is one query.
    std::optional<std::vector<KdvPlan>> m_keptPlans;
    // Whether satislar may give a deleted line's key again (a kelo.db whose table another tool
    // made without AUTOINCREMENT); read once.
    std::optional<bool> m_lineKeysRepeat;
    bool lineKeysRepeat();
};

// The shared connection "baglanti" on the configured database.
Database &baglanti();
// Opens baglanti afresh, replacing an earlier one. Failure leaves it closed.
void baglantiac();
