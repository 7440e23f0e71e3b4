#pragma once

#include "data/database.h"
#include "data/tillstore.h"
#include "hardware/tillhardware.h"
#include "till/salecart.h"
#include "till/tender.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>

// What a scan did to the sale.
struct ScanResult {
    enum class Kind {
        Added,    // a new line, or the quantity of the product's line raised: `row`
        Unknown,  // not in the catalogue: `barcode` and `quantity` wait for a quick add
        Failed,   // the catalogue could not be read: the cart is as it was
        Locked,   // the outcome of the sale's last store is unknown: the cart may not change
        Nothing,  // no barcode, or a zero: nothing to look up
    };
    Kind kind = Kind::Nothing;
    int row = -1;
    QString barcode;
    Quantity quantity;
};

// How an attempt to complete the sale ended.
struct Completion {
    SaleStoreOutcome outcome = SaleStoreOutcome::Failed;
    // Not tried: the outcome of the sale's last store is unknown and this one was paid
    // otherwise (stored under the same identity it would count as the sale the server may hold).
    bool locked = false;
    // Not stored, and the server may hold it all the same (its answer was lost): the cart stays
    // locked until a store paid the same way tells.
    bool outcomeUnknown = false;
    // The number the stored sale's receipt shows (none when no number could be counted).
    std::optional<SaleNumber> number;
    // After a stored sale: what the devices could not do (the receipt, the drawer, the customer
    // display), each said once.
    QStringList deviceProblems;
    bool stored() const { return outcome == SaleStoreOutcome::Stored; }
};

// How an attempt to park the sale on screen ended.
enum class ParkOutcome {
    Parked,     // stored with its lines; the cart is empty for the next customer
    EmptyCart,  // nothing to park
    Locked,     // the outcome of the sale's last store is unknown: it may be stored already
    Failed,     // neither the server nor the till's copy took it: the cart is as it was
};

// How an attempt to take a parked sale back ended.
struct Recall {
    enum class Kind {
        Recalled,       // the sale is in the cart
        Gone,           // another till took it back first, or a manager cleared it
        CartNotParked,  // the cart on screen could not be parked first: nothing changed
        Failed,         // the database failed: nothing changed
    };
    Kind kind = Kind::Failed;
    // The cart on screen was parked first: when the sale chosen does not come back, the cart
    // is in the list of parked sales, not lost.
    bool cartParked = false;
    // The lines whose catalogue price is no longer the one they were scanned at (they keep it).
    QStringList repriced;
};

// How an attempt to store a return ended.
struct ReturnCompletion {
    ReturnOutcome outcome = ReturnOutcome::Failed;
    // Not stored, and the server may hold it all the same (its answer was lost): try the same
    // return again, under its identity, once the server answers.
    bool outcomeUnknown = false;
    // After a stored return: what the devices could not do (the slip, the drawer).
    QStringList deviceProblems;
    bool stored() const { return outcome == ReturnOutcome::Stored; }
};

// Whether the till is selling without the shop's server, and what waits for it.
struct TillState {
    bool offline = false;
    int waitingSales = 0;
    bool serverRefusedAWaitingSale = false;
    int waitingReturns = 0;  // returns without a receipt made offline
};

// One sale at the till, from its first scan to the stored sale with its receipt and the drawer,
// without a widget: the sales screen turns taps into these calls and shows what comes back,
// tavo_till drives it from a plan. The till reads products and stores sales through its own
// connection and store (which keeps sales while a shop's server is away); the devices are
// optional.
class Till : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    enum class Receipt { Printed, NotPrinted };

    // `connection`: the till's own connection to the shop's database; `copyFile`: its copy for
    // selling offline (used on a server only); `now`: the clock sales are stamped with.
    Till(Database connection, const QString &copyFile, Clock now,
         std::unique_ptr<TillHardware> hardware = nullptr);
    ~Till() override;

    const SaleCart &cart() const { return *m_cart; }
    // The cart as a view shows it (a view needs a model it may connect to).
    QAbstractItemModel *cartModel() { return m_cart; }
    Tender &tender() { return m_tender; }
    const Tender &tender() const { return m_tender; }
    Database &connection() { return m_connection; }
    TillState state() const;
    bool copyUnusable() const { return m_store->copyUnusable(); }

    // A barcode as the scanner reads it: a scale's barcode carries its product and the weight,
    // which replaces `typed`. Otherwise as sell().
    ScanResult scan(const QString &barcode, std::optional<Quantity> typed);
    // A barcode sold in the quantity typed (none: one), as a quick button or the finder does:
    // the product's line, when the cart has one, sells that much more.
    ScanResult sell(const QString &barcode, std::optional<Quantity> typed);
    // A look-up that changes nothing (the price check).
    DbResult<std::optional<Product>> lookUp(const QString &barcode);

    // The line editor's changes: the figures given replace the line's; false (nothing changed)
    // while the cart is locked.
    bool editLine(int row, std::optional<Quantity> quantity, std::optional<Money> price);
    bool removeLine(int row);

    // The sale's total reaches the limit above which the shop must make out an invoice
    // (faturalimiti, in lira; a value that is no positive amount counts as the usual limit).
    bool needsInvoice() const;

    // While the outcome of the sale's last store is unknown the cart may not change.
    bool cartLocked() const { return m_paymentOfUnknownOutcome.has_value(); }
    // Every change of the cart counts; a hand-over that showed a total (the customer choice)
    // compares the count to know the cart is the one it showed.
    quint64 cartChanges() const { return m_cartChanges; }
    // The line the customer display names: the one scanned last.
    int lastScannedRow() const { return m_lastScannedRow; }

    // Stores the sale paid by `payment`, whole, once whatever is retried (the sale keeps its
    // identity until it is cleared), then clears it, shows it on the customer display, prints
    // its receipt when `receipt` says so and opens the drawer when cash was handed over. A sale
    // not stored stays as it is.
    Completion complete(const SalePayment &payment, Receipt receipt,
                        LimitApproval approval = LimitApproval::NotGiven);
    // A new sale: the cart and the money given emptied, a new identity at the next store.
    void clearSale();

    // The till's name, which marks the sales it parks: the machine's name unless told.
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    // BEKLET: the sale on screen is put aside, with its lines as scanned, the cashier, the
    // moment and the note, and the cart is emptied for the next customer.
    ParkOutcome park(const QString &cashier, const QString &note);
    // The parked sales this till may take back, newest first (see TillStore::parkedSales).
    DbResult<std::vector<ParkedSale>> parkedSales();
    // Takes `parked` back into the cart, once whatever other tills do; a cart with lines is
    // parked first (by `cashier`). The lines keep their prices; those the catalogue prices
    // otherwise now are named, and takeNewPrices() gives them the catalogue's.
    Recall recall(const ParkedSale &parked, const QString &cashier);
    // Lines of a taken-back sale whose catalogue price changed, by name.
    QStringList repricedLines() const;
    void takeNewPrices();
    // A manager clears a sale parked before today that nobody came back for, saying why.
    DbResult<bool> clearParkedSale(const ParkedSale &parked, const QString &manager,
                                   const QString &reason);

    // Several customers at once: each cart tab holds a sale of its own (lines, money given,
    // identity); the one in front is the cart every call above works on.
    static constexpr int cartTabs = 4;
    int frontTab() const { return m_front; }
    void bringTabToFront(int tab);
    Money tabTotal(int tab) const;
    int tabLines(int tab) const;

    // Returns (in till_returns.cpp). The sale a receipt shows, by the number on it or its
    // identity; offline not ok (only the server knows the sales).
    DbResult<std::optional<SaleForReturn>> saleForReturn(const SaleNumber &number);
    DbResult<std::optional<SaleForReturn>> saleForReturn(const QString &saleId);
    // The sales of `day` with a line whose barcode or name holds `productText`, newest first.
    DbResult<std::vector<SaleFound>> salesForReturn(const QDate &day, const QString &productText);
    // Stores `toStore` once however often it is tried: the first try gives it its identity,
    // number and moment, which it keeps (try the same object again after an unknown outcome).
    // A stored return prints its slip (naming the sale by `saleNumber`, the number its receipt
    // showed) when `receipt` says so and opens the drawer when cash goes back.
    ReturnCompletion completeReturn(Return &toStore, const std::optional<SaleNumber> &saleNumber,
                                    Receipt receipt);

    // Sends up to `most` waiting sales; true when the server answered.
    bool catchUp(int most);
    // A new copy of the catalogue when it changed on the server, and the campaigns read again
    // (from the till's copy while offline), between sales only.
    void refreshCatalogueBetweenSales();

    // The devices, outside a sale: each returns what to say when one could not be reached (the
    // first time), else nothing.
    QString openDrawer();
    // The product scanned last with its price and the total, or a greeting on an empty cart.
    QString showCartOnDisplay();

private:
    void readCampaigns();
    // A sale was stored since the campaigns were read: the next sale's first scan reads them.
    bool m_campaignsToRead = false;
    ScanResult addToCart(const QString &barcode, Quantity quantity);
    QString receiptFor(const std::vector<SaleLine> &lines, const QDateTime &moment,
                       const SalePayment &payment, const std::optional<SaleNumber> &number);
    QString printReceipt(const QString &text, const std::optional<SaleNumber> &number,
                         bool openDrawerWithIt);
    // The İADE FİŞİ of a stored return, with the drawer opened after it when cash goes back.
    QStringList printReturnSlip(const Return &stored, const std::optional<SaleNumber> &saleNumber,
                                bool openDrawerWithIt);
    QString showSaleOnDisplay(Money total, Money change);
    // A catalogue price that differs from the one a taken-back line keeps.
    struct NewPrice {
        QString barcode;
        QString name;
        Money price;
    };
    std::vector<NewPrice> newPricesOf(const std::vector<ParkedLine> &lines);

    // A sale on a tab behind the one in front, as it was left there.
    struct TabSale {
        std::vector<CartLine> lines;
        Tender tender;
        QString saleId;
        std::optional<SaleNumber> saleNumber;
        std::optional<SalePayment> paymentOfUnknownOutcome;
        int lastScannedRow = -1;
        std::vector<NewPrice> newPrices;
    };

    Database m_connection;
    std::unique_ptr<TillStore> m_store;
    std::unique_ptr<TillHardware> m_hardware;
    Clock m_now;
    SaleCart *m_cart;
    Tender m_tender;
    // The identity of the sale, made at its first store and kept until it is cleared: a store
    // after one whose outcome was unknown (a server reply lost) cannot store the sale twice.
    QString m_saleId;
    // The receipt's number, made at the sale's first store (a parked sale brings its identity
    // but no number) and kept with the identity.
    std::optional<SaleNumber> m_saleNumber;
    // How the sale was paid at a store whose outcome is unknown: the server may hold it under
    // m_saleId. Until a store with that identity tells, the cart cannot change and the sale is
    // stored only as it was then.
    std::optional<SalePayment> m_paymentOfUnknownOutcome;
    quint64 m_cartChanges = 0;
    int m_lastScannedRow = -1;
    std::vector<NewPrice> m_newPrices;  // of the sale in front
    // The identities of takings of parked sales that failed, by parkId: the server may have
    // committed one and lost the answer, giving the sale to that identity and to nobody else.
    QHash<QString, QString> m_takesOfUnknownOutcome;
    QString m_name;
    std::array<TabSale, cartTabs> m_tabs;  // the front tab's place stays empty
    int m_front = 0;
};

// The till this program sells at, for the windows that show its state (the Z report): set by
// the sales screen while it exists.
const Till *runningTill();
void setRunningTill(const Till *till);
