#pragma once

#include "customers/accountsale.h"
#include "data/database.h"
#include "data/serverprobe.h"
#include "data/tillstore.h"
#include "hardware/tillhardware.h"
#include "sales/fontscaler.h"
#include "till/salecart.h"
#include "till/tender.h"
#include "session/windowregistry.h"
#include "widgets/touchcolours.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QList>
#include <QTimer>
#include <QWidget>

class CartGrid;
class DisplayButton;
class GradientButton;
class MoneyPicture;
class TitledPanel;
class NotFoundPanel;
class LineEditPanel;
class PriceCheckPanel;
class QuickButtonPanel;

// The sales screen: the program's main window while somebody is logged in. It holds the cart,
// the tender, the panels that open over the cart and the bottom row that leads everywhere else.
// Every routine leaves the keyboard focus in the barcode box, where the scanner types.
class satisekrani : public QWidget, private AccountSale {
    Q_OBJECT
public:
    explicit satisekrani(QWidget *parent = nullptr);
    ~satisekrani() override;

    // What other windows may ask of the sales screen.
    // Adds a product by its barcode with the quantity waiting in `adet`, as a quick button does.
    void sellBarcode(const QString &barcode);
    // A pick in the product finder: the barcode goes into `barkod` and is sold a moment later,
    // once the finder has closed.
    void sellPickedBarcode(const QString &barcode);
    // A barcode typed into `barkod` and Enter, as a scanner does (scale barcodes included).
    void scanBarcode(const QString &barcode);
    // The product finder's hand-over to the quick-button panel.
    void fillQuickButtonPanel(const QString &barcode, const QString &name);
    // A cashier may neither open the product list nor change a line's unit price.
    void applyRole(bool manager);
    void setTotalFontSize(std::optional<int> points);
    void focusBarcode();
    const SaleCart &cart() const { return *m_cart; }
    const Tender &tender() const { return m_tender; }

    // The cart and its figures.
    void listehazirla();
    void toplamhesapla();
    void satistemizle();
    // Adds the product in `barkod` with the quantity in `adet` (empty: 1).
    void barkodekle();
    // Enter in the barcode box: scale barcodes first, then barkodekle.
    void barcodeEntered();

    // Tender.
    void paraislem(double value);
    void subtractModeOff();
    void paraeksiltrenkleri();
    // The given amount typed in ver2 (by the user or an on-screen keyboard).
    void givenAmountChanged();
    // Text from the numeric on-screen keyboard for ver2, taken as if typed there: a text that is
    // no amount changes nothing. Leaves the focus in ver2.
    void setGivenText(const QString &text);

    // Completing a sale. Each returns whether the sale was stored.
    bool kaydet();
    bool kaydetVeYazdir();
    void satisIptal();
    QString receiptText() const;

    // Paying otherwise than in cash; each returns whether the sale was stored.
    // KREDİ KARTI (F11): the whole sale by card.
    bool payByCard();
    // NAKİT + KART (Shift+F11): the money given (verilen) in cash, the rest by card.
    bool payCashAndCard();
    // VERESİYE (F12): opens the choice of the customer whose account takes the sale, where a
    // payment on an account is also taken (so also with an empty cart).
    void payOnAccount();

    void kisayolyukle();

    // The connection the screen reads products and writes sales through.
    Database &satisbaglantisi() { return m_satisbaglantisi; }
    // Whether a till on a server is selling without it, and how many sales wait for it.
    bool isOffline() const { return m_store && m_store->isOffline(); }
    int waitingSales() const { return m_store ? m_store->waitingSales() : 0; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The customer choice's hand-over: the sale on screen goes on `customer`'s account ("Önce
    // satış yapın" when the cart is empty). A cart changed since the choice was opened is
    // refused with a word (Failed): the choice showed, and a manager approved, another total.
    SaleStoreOutcome putOnAccount(const Customer &customer, LimitApproval approval) override;
    void buildTopLeft(QWidget *area);
    QWidget *buildKeys();
    QWidget *buildMoneyPanel();
    QWidget *buildRightStrip();
    QWidget *buildBottomRow();
    QWidget *buildPaymentRow();
    // Stores the sale on screen as paid by `payment` and prints its receipt when the payment
    // row asks for one. A sale not stored stays on the screen; only a failed database is said
    // here (the customer choice speaks of the account's refusals).
    SaleStoreOutcome storePaid(const SalePayment &payment, LimitApproval approval,
                               const QString &customerName);
    // The customer choice while it is on screen for the sale (opened by VERESİYE), or nullptr.
    QWidget *openCustomerChoice() const;
    void onReceiptChoiceTapped();
    void showReceiptChoice();
    // Storing a cash sale, as KAYDET and KAYDET VE YAZDIR both do, without the drawer.
    bool storeCashSale();
    // While the outcome of the sale's last store is unknown: refuses, with a word, a change of
    // the cart (no `payment`) or a store paid otherwise than that one was. true: refused.
    bool refuseWhileOutcomeUnknown(const std::optional<SalePayment> &payment = std::nullopt);
    // After a store that did not store the sale paid by `payment`: whether the server may hold
    // it.
    void noteNotStored(const SalePayment &payment);

    // The till's devices.
    // A receipt on the ESC/POS printer when there is one, else on the page printer; the drawer
    // opens with it on the ESC/POS printer when `openDrawer`.
    void printReceiptText(const QString &text, bool openDrawer);
    void openDrawer();
    // Ctrl+F12: a manager opens the drawer without a sale.
    void onDrawerKey();
    // The product scanned last with its price and the total, or a greeting on an empty cart.
    void showCartOnDisplay();
    // After a sale: its total and the change.
    void showSaleOnDisplay(Money total, Money change);
    void sayDeviceProblem(const QString &message);

    // Selling without the server.
    // The till's own copy and store (on a server) and the strip over the cart's foot that says
    // the till is offline and how many sales wait.
    void startTillStore();
    void buildTillStateStrip(QWidget *area);
    void showTillState();
    // While the till is offline or sales wait: asks the server, without holding the screen,
    // whether it answers again; when it does, the waiting sales are sent.
    void onCatchUpTick();
    void onServerAnswered(bool reachable);
    // Now and then, between sales: a new copy of the catalogue when it changed on the server.
    void onCatalogueTick();
    void buildGridArea(QWidget *area);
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
    void onNotFoundStored(const QString &barcode, const QString &quantity);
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
    template <class Window>
    void openInFront()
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

    Database m_satisbaglantisi;
    std::unique_ptr<TillStore> m_store;
    std::unique_ptr<ServerProbe> m_probe;  // on a server only
    QTimer *m_catchUpTimer = nullptr;
    QTimer *m_catalogueTimer = nullptr;
    QLabel *cevrimdisi = nullptr;  // the offline strip
    std::unique_ptr<TillHardware> m_hardware;
    int m_lastScannedRow = -1;  // the cart line the customer display names
    // The identity of the sale on screen, made at its first KAYDET and kept until the cart is
    // cleared: a KAYDET after one whose outcome was unknown (a server reply lost) then cannot
    // store the sale twice.
    QString m_saleId;
    // How the sale was paid at a store whose outcome is unknown (the server's answer lost): the
    // server may hold it under m_saleId. Until a store with that identity tells, the cart cannot
    // change and the sale is stored only as it was then, since a changed sale under the same
    // identity would count as the one the server holds.
    std::optional<SalePayment> m_paymentOfUnknownOutcome;
    // Every change of the cart (a line added, changed or removed, the cart cleared) counts here,
    // and the count when the customer choice was opened for the sale: the account takes only
    // the sale whose total the choice showed and a manager may have approved.
    quint64 m_cartChanges = 0;
    quint64 m_cartChangesOfferedOnAccount = 0;
    FontScaler m_fonts;
    SaleCart *m_cart;
    Tender m_tender;

    QLineEdit *barkod = nullptr;
    QLineEdit *adet = nullptr;
    CartGrid *satisekrani1 = nullptr;
    DisplayButton *toplam = nullptr;
    DisplayButton *verilen = nullptr;
    DisplayButton *kalan = nullptr;
    QLineEdit *ver2 = nullptr;
    GradientButton *vkCommand3 = nullptr;  // ÜRÜNLER
    QTimer *kontorsat = nullptr;

    QWidget *m_gridArea = nullptr;
    QWidget *m_moneyPanel = nullptr;
    QWidget *korumaresmi = nullptr;
    QWidget *korumaresmi2 = nullptr;
    QWidget *Shape1 = nullptr;  // a FrameLine
    QList<GradientButton *> tus;
    QList<MoneyPicture *> m_money;
    GradientButton *vkCommand5 = nullptr;  // Para eksilt
    GradientButton *ver3 = nullptr;
    GradientButton *vsil = nullptr;
    GradientButton *urunbulmak = nullptr;
    GradientButton *kaydetButton = nullptr;
    GradientButton *nakit = nullptr;
    GradientButton *satisiptal = nullptr;
    GradientButton *fiyatgor = nullptr;
    GradientButton *vkCommand2 = nullptr;
    GradientButton *vkCommand1 = nullptr;
    GradientButton *vkCommand4 = nullptr;
    GradientButton *kapat = nullptr;
    GradientButton *kredikarti = nullptr;
    GradientButton *nakitkart = nullptr;
    GradientButton *veresiye = nullptr;
    GradientButton *fisyazdir = nullptr;  // whether card and account sales print a receipt
    QLabel *saat = nullptr;
    QLabel *tarih = nullptr;
    QLabel *Image4 = nullptr;
    QTimer *Timer1 = nullptr;
    QList<GradientButton *> kisayol;

    NotFoundPanel *m_notFound = nullptr;
    LineEditPanel *m_lineEdit = nullptr;
    PriceCheckPanel *m_priceCheck = nullptr;
    QuickButtonPanel *m_quickPanel = nullptr;
};
