#pragma once

#include "customers/accountsale.h"
#include "data/serverprobe.h"
#include "sales/fontscaler.h"
#include "session/windowregistry.h"
#include "till/till.h"
#include "widgets/touchcolours.h"

#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>
#include <optional>

class CartGrid;
class DisplayButton;
class GradientButton;
class MoneyPicture;
class TitledPanel;
class NotFoundPanel;
class LineEditPanel;
class PriceCheckPanel;
class QuickButtonPanel;
class ParkedSalesPanel;

// The sales screen: the program's main window while somebody is logged in. It holds the cart,
// the tender, the panels that open over the cart and the bottom row that leads everywhere else.
// Every routine leaves the keyboard focus in the barcode box, where the scanner types.
class satisekrani : public QWidget, private AccountSale {
    Q_OBJECT
public:
    explicit satisekrani(QWidget *parent = nullptr);
    ~satisekrani() override;

    // What other windows (and the tests, the benchmarks and the screenshot tool) may ask of the
    // sales screen. Everything else happens by taps and keys.
    // Adds a product by its barcode with the quantity waiting in `adet`, as a quick button does.
    void sellBarcode(const QString &barcode);
    // A pick in the product finder: the barcode goes into `barkod` and is sold a moment later,
    // once the finder has closed.
    void sellPickedBarcode(const QString &barcode);
    // A barcode typed into `barkod` and Enter, as a scanner does (scale barcodes included).
    void scanBarcode(const QString &barcode);
    // The product finder's hand-over to the quick-button panel.
    void fillQuickButtonPanel(const QString &barcode, const QString &name);
    // The quick buttons' captions from the settings file.
    void kisayolyukle();
    // A cashier may neither open the product list nor change a line's unit price.
    void applyRole(bool manager);
    void setTotalFontSize(std::optional<int> points);
    void focusBarcode();
    // Text from the numeric on-screen keyboard for ver2, taken as if typed there: a text that is
    // no amount changes nothing. Leaves the focus in ver2.
    void setGivenText(const QString &text);
    // Text from the alphanumeric on-screen keyboard for the parked sales' panel: the note of a
    // sale being parked or the reason of a clearing; and a manager's password there.
    void setTypedParkedText(const QString &text);
    void setTypedParkedPassword(const QString &text);
    // The sale on screen, as data.
    Till &till() { return *m_till; }
    const Till &till() const { return *m_till; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The cart and its figures.
    void listehazirla();
    // Shows the total (fitting its font), the given amount and the change.
    void toplamhesapla();
    void satistemizle();
    // Adds the product in `barkod` with the quantity in `adet` (empty: 1); `scanned`: read as
    // a scanner's barcode, a scale's weight included.
    void barkodekle(bool scanned = false);
    // What the screen does after a scan, a sale or a refusal.
    void showScan(const ScanResult &scan);

    // Tender.
    void paraislem(double value);
    void subtractModeOff();
    void paraeksiltrenkleri();
    // The given amount typed in ver2 (by the user or an on-screen keyboard).
    void givenAmountChanged();

    // Completing a sale. Each returns whether the sale was stored.
    bool kaydet();
    bool kaydetVeYazdir();
    void satisIptal();
    // KREDİ KARTI (F11): the whole sale by card.
    bool payByCard();
    // NAKİT + KART (Shift+F11): the money given (verilen) in cash, the rest by card.
    bool payCashAndCard();
    // VERESİYE (F12): opens the choice of the customer whose account takes the sale, where a
    // payment on an account is also taken (so also with an empty cart).
    void payOnAccount();
    // The customer choice's hand-over: the sale on screen goes on `customer`'s account ("Önce
    // satış yapın" when the cart is empty). A cart changed since the choice was opened is
    // refused with a word (Failed): the choice showed, and a manager approved, another total.
    SaleStoreOutcome putOnAccount(const Customer &customer, LimitApproval approval) override;
    // Stores the sale on screen as paid by `payment` and says what went wrong: a sale not
    // stored stays on the screen; the customer choice speaks of the account's refusals.
    SaleStoreOutcome completeSale(const SalePayment &payment, Till::Receipt receipt,
                                  LimitApproval approval = LimitApproval::NotGiven);
    // Before a sale is stored: tells the cashier, once per sale, when it needs an invoice.
    void tellWhenAnInvoiceIsNeeded();
    void buildTopLeft(QWidget *area);
    QWidget *buildKeys();
    QWidget *buildMoneyPanel();
    QWidget *buildRightStrip();
    QWidget *buildBottomRow();
    QWidget *buildPaymentRow();
    // The customer choice while it is on screen for the sale (opened by VERESİYE), or nullptr.
    QWidget *openCustomerChoice() const;
    void onReceiptChoiceTapped();
    void showReceiptChoice();
    // While the outcome of the sale's last store is unknown: refuses a change of the cart, with
    // a word. true: refused.
    bool refuseWhileCartLocked();

    // İADE (Shift+F3): goods brought back, in a window of its own over the till.
    void openReturns();
    // Ctrl+F12: a manager opens the drawer without a sale.
    void onDrawerKey();
    void showCartOnDisplay();
    void sayDeviceProblem(const QString &message);

    // Selling without the server: the strip over the cart's foot that says the till is offline
    // and how many sales wait, and the way back once the server answers.
    void startTillStore();
    void buildTillStateStrip(QWidget *area);
    void showTillState();
    // While the till is offline or sales wait: asks the server, without holding the screen,
    // whether it answers again; when it does, the waiting sales are sent.
    void onCatchUpTick();
    void onServerAnswered(bool reachable);
    void buildGridArea(QWidget *area);
    // Parked sales and the cart tabs (satisekrani_parked.cpp): the row of tabs over the cart
    // with BEKLET and BEKLEYENLER, and their panel over the cart.
    QWidget *buildCartTabs();
    bool onParkedKey(QKeyEvent *event);
    void onParkTapped();
    void onParkWanted(const QString &note);
    void onParkedListTapped();
    void onRecallWanted(const ParkedSale &sale);
    void onNewPricesWanted(const QString &managerPassword);
    void onClearingWanted(const std::vector<ParkedSale> &sales, const QString &reason,
                          const QString &managerPassword);
    void onTabTapped(int tab);
    // The captions of the tabs: each one's number, and its total while it has lines.
    void showCartTabs();
    // After the cart on screen was replaced whole (another tab, a sale taken back).
    void showSaleInFront();
    // The name of the manager whose password was typed; empty (after a word) when none.
    QString managerOfPassword(const QString &typed);
    void placeOverlays();
    void placeShields();
    void runCreationSteps();

    void onQuantityKey(const QString &caption);
    void onAdetKeyPress(QKeyEvent *event, bool &consumed);
    bool onBarcodeKey(QKeyEvent *event);
    void onAdetEnter();
    // "Adet mikarı 8 basamaktan fazla olamaz": the quantity box takes at most this many
    // characters.
    static constexpr int quantityLength = 8;
    void refuseLongQuantity();
    void onCellTapped(int row, int column);
    void onLineEdited();
    void onLineRemoved(bool removed);
    void onNotFoundStored(const QString &barcode, Quantity quantity);
    void onNotFoundAbandoned();
    void connectQuickButtons();
    void onQuickButtonTapped(int index);
    void onSubtractClicked();
    void onTakeQuantityAsGiven();
    void onClearGiven();
    void onGivenDisplayTapped();
    void onCloseRequested();
    void onClockTick();
    void minimise();
    // RAPORLAR, ÜRÜNLER, MENÜ and Tavo: the subtract mode ends and the window comes to the front.
    template <class Window> void openInFront()
    {
        subtractModeOff();
        showInFront(windows().get<Window>());
    }
    bool focusIsInOpenPanel() const;
    void sizeTotalAfterSave();
    void applyRestColoursToSubtract();
    void showSubtractModeOff();
    // verilen and kalan in the grouped form, from the tender and the cart's total.
    void showGivenAndChange();
    void toEntryRow();
    // Says that the database could not be read when a product was looked up.
    void refuseFailedLookUp();
    // "Önce satış yapın" when the cart has no line.
    bool refuseEmptyCart();

    std::unique_ptr<Till> m_till;
    std::unique_ptr<ServerProbe> m_probe;  // on a server only
    QTimer *m_catchUpTimer = nullptr;
    QTimer *m_catalogueTimer = nullptr;
    QLabel *cevrimdisi = nullptr;  // the offline strip
    // The cart's change count when the customer choice was opened for the sale: the account
    // takes only the sale whose total the choice showed and a manager may have approved.
    quint64 m_cartChangesOfferedOnAccount = 0;
    // The cart's change count when the cashier was last told that the sale needs an invoice: a
    // store of the same sale tried again (a manager's approval, a retry) tells no more.
    std::optional<quint64> m_cartChangesToldInvoice;
    FontScaler m_fonts;

    QLineEdit *barkod = nullptr;
    QLineEdit *adet = nullptr;
    CartGrid *satisekrani1 = nullptr;
    DisplayButton *toplam = nullptr;
    DisplayButton *verilen = nullptr;
    DisplayButton *kalan = nullptr;
    QLineEdit *ver2 = nullptr;
    QTimer *kontorsat = nullptr;

    QWidget *m_gridArea = nullptr;
    QWidget *m_moneyPanel = nullptr;
    QWidget *korumaresmi = nullptr;
    QWidget *korumaresmi2 = nullptr;
    QWidget *subtractFrame = nullptr;  // round the money pictures in subtract mode
    QList<GradientButton *> tus;
    QList<MoneyPicture *> m_money;
    GradientButton *subtractButton = nullptr;  // "Para eksilt"
    GradientButton *ver3 = nullptr;
    GradientButton *vsil = nullptr;
    GradientButton *urunbulmak = nullptr;
    GradientButton *kaydetButton = nullptr;
    GradientButton *nakit = nullptr;
    GradientButton *satisiptal = nullptr;
    GradientButton *fiyatgor = nullptr;
    GradientButton *reportsButton = nullptr;
    GradientButton *productsButton = nullptr;
    GradientButton *menuButton = nullptr;
    GradientButton *supportButton = nullptr;
    GradientButton *kapat = nullptr;
    GradientButton *kredikarti = nullptr;
    GradientButton *nakitkart = nullptr;
    GradientButton *veresiye = nullptr;
    GradientButton *iade = nullptr;
    GradientButton *fisyazdir = nullptr;  // whether card and account sales print a receipt
    QLabel *saat = nullptr;
    QLabel *tarih = nullptr;
    QLabel *keyboardPictureLabel = nullptr;
    QTimer *clockTimer = nullptr;
    QList<GradientButton *> kisayol;

    NotFoundPanel *m_notFound = nullptr;
    LineEditPanel *m_lineEdit = nullptr;
    PriceCheckPanel *m_priceCheck = nullptr;
    QuickButtonPanel *m_quickPanel = nullptr;
    ParkedSalesPanel *m_parked = nullptr;
    QList<GradientButton *> sepet;  // the cart tabs
    GradientButton *beklet = nullptr;
    GradientButton *bekleyenler = nullptr;
};
