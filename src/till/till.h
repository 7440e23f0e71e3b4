#pragma once

#include "data/database.h"
#include "data/tillstore.h"
#include "hardware/tillhardware.h"
#include "till/salecart.h"
#include "till/tender.h"

#include <QObject>
#include <QStringList>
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

// Whether the till is selling without the shop's server, and what waits for it.
struct TillState {
    bool offline = false;
    int waitingSales = 0;
    bool serverRefusedAWaitingSale = false;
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

    // Sends up to `most` waiting sales; true when the server answered.
    bool catchUp(int most);
    // A new copy of the catalogue when it changed on the server, between sales only.
    void refreshCatalogueBetweenSales();

    // The devices, outside a sale: each returns what to say when one could not be reached (the
    // first time), else nothing.
    QString openDrawer();
    // The product scanned last with its price and the total, or a greeting on an empty cart.
    QString showCartOnDisplay();

private:
    ScanResult addToCart(const QString &barcode, Quantity quantity);
    QString receiptFor(const std::vector<SaleLine> &lines, const QDateTime &moment,
                       const SalePayment &payment);
    QString printReceipt(const QString &text, bool openDrawerWithIt);
    QString showSaleOnDisplay(Money total, Money change);

    Database m_connection;
    std::unique_ptr<TillStore> m_store;
    std::unique_ptr<TillHardware> m_hardware;
    Clock m_now;
    SaleCart *m_cart;
    Tender m_tender;
    // The identity of the sale, made at its first store and kept until it is cleared: a store
    // after one whose outcome was unknown (a server reply lost) cannot store the sale twice.
    QString m_saleId;
    std::optional<SaleNumber> m_saleNumber;  // made with the identity, kept with it
    // How the sale was paid at a store whose outcome is unknown: the server may hold it under
    // m_saleId. Until a store with that identity tells, the cart cannot change and the sale is
    // stored only as it was then.
    std::optional<SalePayment> m_paymentOfUnknownOutcome;
    quint64 m_cartChanges = 0;
    int m_lastScannedRow = -1;
};

// The till this program sells at, for the windows that show its state (the Z report): set by
// the sales screen while it exists.
const Till *runningTill();
void setRunningTill(const Till *till);
