#pragma once

#include "data/returns.h"
#include "platform/platform.h"
#include "till/refundplan.h"
#include "till/till.h"

#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

class GradientButton;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QStackedWidget;
class QTableWidget;
class TitledPanel;

// İADE: goods a customer brings back. With the receipt, the sale is found by the number on it
// (typed, or its barcode read by the scanner into the number box) or by day and product; its
// lines show what is left to return, the cashier picks quantities by touch and the refund goes
// back the way the sale was paid. Without a receipt (FİŞSİZ İADE) a manager's password and a
// reason let products be scanned back, refunded in cash or to a customer's account. A cashier
// makes returns only when the shop allows it (kasiyeriade), otherwise after a manager's
// password. Each return is stored once, also when its answer was lost and İADE ET is tapped
// again.
class iadeekrani : public QWidget {
    Q_OBJECT
public:
    explicit iadeekrani(QWidget *parent = nullptr);

    // Opens afresh in front, for returns at `till` (the sales screen's).
    void openFor(Till &till);

    // Texts from the on-screen keyboards.
    void setTypedPassword(const QString &text);
    void setTypedProduct(const QString &text);
    void setTypedReason(const QString &text);

    static constexpr int passwordKeyboardCode = 46;
    static constexpr int productKeyboardCode = 47;
    static constexpr int reasonKeyboardCode = 48;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    enum class Mode { WithReceipt, WithoutReceipt };
    // What waits for the manager's password.
    enum class Waiting { Nothing, Returns, WithoutReceipt, CardFirst };

    QWidget *buildFinder();
    QWidget *buildLines();
    QWidget *buildKeypad();
    QWidget *buildPassword();
    QWidget *buildWithoutReceipt();

    void clearAll();
    void askPassword(Waiting what, const QString &why);
    void onPasswordConfirmed();
    void allowReturns(bool allowed);

    // The number box: a receipt's number (with a receipt), a product's barcode (without).
    void onNumberEntered();
    void findByNumber(const QString &text);
    void onSearchDay();
    void onFoundSaleTapped();
    void showSale(const DbResult<std::optional<SaleForReturn>> &found);
    void addWithoutReceipt(const QString &barcode);

    void changeQuantity(int row, Quantity quantity);
    void onMore();
    void onLess();
    void onAllOfLine();
    void onAllLines();
    void onTypedQuantity();
    void onKeypad(const QString &key);
    void onCardFirst();
    void onReturn();
    void onWithoutReceipt();
    // The gider pusulası of the return stored last, for a shop that pays a private person back.
    void onExpenseVoucher();

    // The lines and the refund as the cashier sees them now.
    void showLines();
    int selectedRow() const;
    Quantity leftOf(int row) const;
    std::optional<Return> plannedNow() const;
    QString refundText(const SalePayment &refund) const;
    void say(const QString &text, Platform::Icon icon = Platform::Icon::Warning) const;
    // Says so and returns true while a return that may be stored waits for its answer.
    bool refuseWhileUnresolved() const;

    QPointer<Till> m_till;
    Mode m_mode = Mode::WithReceipt;
    Waiting m_waiting = Waiting::Nothing;
    RefundOrder m_order = RefundOrder::CashFirst;
    std::optional<SaleForReturn> m_sale;
    std::vector<Quantity> m_chosen;            // per line of m_sale or of m_withoutReceipt
    std::vector<ReturnLine> m_withoutReceipt;  // a line per product, the unit price in refund
    std::vector<SaleFound> m_found;
    // A return tried and not known to be stored: tried again as it is, under its identity.
    std::optional<Return> m_pending;
    // The last try of m_pending failed without the database's word (a lost answer): it may be
    // stored, and only a try under its identity tells.
    bool m_pendingMayBeStored = false;
    std::optional<Return> m_lastStored;
    QString m_lastCustomer;  // whose account the last stored return went to

    TitledPanel *m_frame;
    QLineEdit *iadefisno;
    GradientButton *fisbul;
    QDateEdit *iadegunu;
    QLineEdit *iadeurun;
    GradientButton *satisara;
    QListWidget *bulunansatislar;
    QStackedWidget *m_linesOrSales;
    QLabel *satisbilgisi;
    QTableWidget *iadesatirlari;
    GradientButton *artir;
    GradientButton *azalt;
    GradientButton *tumu;
    GradientButton *hepsi;
    QLineEdit *miktar;
    GradientButton *miktaryaz;
    QLabel *iadetutari;
    GradientButton *kartonce;
    GradientButton *iadeet;
    GradientButton *fissiz;
    GradientButton *giderpusulasi;
    GradientButton *iadekapat;
    QWidget *m_passwordStrip;
    QLabel *sifreneden;
    QLineEdit *yoneticisifresi;
    GradientButton *sifreonay;
    QWidget *m_withoutReceiptStrip;
    QList<GradientButton *> neden;
    QLineEdit *iadenedeni;
    QComboBox *iademusteri;
    QWidget *m_lineControls;
};
