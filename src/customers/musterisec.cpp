/*
 * Lets the cashier choose a customer and put the current sale on that account. The sale stays with
 * its caller: openForSale() keeps a pointer to it, and onPutOnAccount() calls putOnAccount() on it
 * and acts on the outcome. An over-limit answer brings up the approval row, and the next attempt
 * then needs a manager's password. The visibility of the password field is the only record of that
 * state, so hideApproval() also withdraws the request.
 */
#include "customers/musterisec.h"

#include "common/numbertext.h"
#include "customers/customergrid.h"
#include "customers/customerlist.h"
#include "customers/tahsilatpaneli.h"
#include "data/passwords.h"
#include "keyboards/openkeyboard.h"
#include "platform/platform.h"
#include "session/focushandover.h"
#include "session/windowregistry.h"
#include "widgets/fonts.h"
#include "widgets/gradientbutton.h"
#include "widgets/pictures.h"
#include "widgets/taps.h"
#include "widgets/titledpanel.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// Where a panel over the customer list begins: under its red label, header and filter row.
constexpr int overlayTop = 150;
constexpr ButtonColours accountColours{14745599, 4227327, 14745599, 33023, 0};
constexpr ButtonColours paymentColours{16776176, 16744448, 16776176, 12582912, 0};
constexpr ButtonColours closeColours{12640511, 255, 12640511, 255, 0};
}  // namespace

musterisec::musterisec(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      m_connection(QStringLiteral("musterisec")),
      m_saleTotal(new QLabel(this)),
      m_list(new CustomerList(m_connection, filterKeyboardCode, this)),
      limituyarisi(new QLabel(this)),
      yoneticisifresi(new QLineEdit(this)),
      m_passwordKeyboard(new QLabel(this)),
      veresiyeyaz(touchButton(QStringLiteral("veresiyeyaz"), QStringLiteral("VERESİYEYE YAZ"),
                              accountColours, this)),
      tahsilat(touchButton(QStringLiteral("tahsilat"), QStringLiteral("TAHSİLAT"), paymentColours,
                           this)),
      vazgec(touchButton(QStringLiteral("vazgec"), QStringLiteral("VAZGEÇ"), closeColours, this)),
      m_payment(new tahsilatpaneli(m_connection, amountKeyboardCode, this))
{
    setObjectName(QStringLiteral("musterisec"));
    setWindowTitle(QStringLiteral("Veresiye satış"));
    setWindowState(Qt::WindowMaximized);
    auto *frame = new TitledPanel(QStringLiteral("VERESİYE SATIŞ: MÜŞTERİ SEÇİN"), this);
    frame->setFont(sizedFont(frame->font(), 14, true));
    m_saleTotal->setObjectName(QStringLiteral("satistutari"));
    QFont large = m_saleTotal->font();
    large.setPointSize(22);
    large.setBold(true);
    m_saleTotal->setFont(large);
    limituyarisi->setObjectName(QStringLiteral("limituyarisi"));
    limituyarisi->setWordWrap(true);
    limituyarisi->setStyleSheet(QStringLiteral("color: #b00000;"));
    limituyarisi->setFont(sizedFont(limituyarisi->font(), 14, true));
    yoneticisifresi->setObjectName(QStringLiteral("yoneticisifresi"));
    yoneticisifresi->setEchoMode(QLineEdit::Password);
    yoneticisifresi->setMaxLength(Passwords::typedLength);
    yoneticisifresi->setPlaceholderText(QStringLiteral("Yönetici şifresi"));
    yoneticisifresi->setFont(large);
    yoneticisifresi->setMinimumHeight(56);
    m_passwordKeyboard->setObjectName(QStringLiteral("sifreklavye"));
    m_passwordKeyboard->setPixmap(Pictures::keyboard(QSize(76, 56)));
    // No capture is needed, since the keyboard code is a static constant.
    whenTapped(m_passwordKeyboard,
               [] { openKeyboard(KeyboardKind::Alphanumeric, passwordKeyboardCode); });

    auto *approval = new QHBoxLayout;
    approval->addWidget(limituyarisi, 3);
    approval->addWidget(yoneticisifresi, 2);
    approval->addWidget(m_passwordKeyboard);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(veresiyeyaz);
    buttons->addWidget(tahsilat);
    buttons->addStretch();
    buttons->addWidget(vazgec);
    auto *inner = new QVBoxLayout(frame);
    inner->addWidget(m_saleTotal);
    inner->addWidget(m_list, 1);
    inner->addLayout(approval);
    inner->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);

    connect(veresiyeyaz, &GradientButton::clicked, this, &musterisec::onPutOnAccount);
    // Enter in the password field runs the same path as the button, so an approval is never
    // accepted without a new attempt to store the sale.
    connect(yoneticisifresi, &QLineEdit::returnPressed, this, &musterisec::onPutOnAccount);
    connect(tahsilat, &GradientButton::clicked, this, &musterisec::onTakePayment);
    connect(vazgec, &GradientButton::clicked, this, &QWidget::close);
    connect(m_list, &CustomerList::chosenChanged, this, &musterisec::onChosenChanged);
    // A payment lowers what the customer owes, so the balances are read again before the sale is
    // tried.
    connect(m_payment, &tahsilatpaneli::received, this, [this] { m_list->reload(); });
    // The approval row belongs to the layout from the start but must stay out of sight until a
    // sale is refused.
    hideApproval();
}

// The sale is kept by address, so the caller's object has to stay alive for as long as this window
// can call it. An approval row and a payment panel left from an earlier sale are put away first.
// If the list cannot be read the window still opens, after the message.
void musterisec::openForSale(Money total, AccountSale &sale)
{
    m_total = total;
    m_sale = &sale;
    m_saleTotal->setText(QStringLiteral("SATIŞ TUTARI: %1").arg(NumberText::grouped(total)));
    hideApproval();
    m_payment->hide();
    if (!m_list->reload())
        platform().information(m_connection.readFailure());
    showInFront(*this);
}

void musterisec::setTypedFilter(const QString &text)
{
    m_list->setTypedFilter(text);
}

// Only fills the field; the password is checked when the cashier presses the button or Enter.
void musterisec::setTypedManagerPassword(const QString &text)
{
    yoneticisifresi->setText(text);
    yoneticisifresi->setFocus(Qt::OtherFocusReason);
}

void musterisec::setTypedPaymentAmount(const QString &text)
{
    m_payment->setTypedAmount(text);
}

// Every way of closing passes here: the stored sale, the cancel button and the title bar. The
// password is wiped and the focus goes back to the sales screen, ready for the next barcode.
void musterisec::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    hideApproval();
    focusSalesBarcode();
}

std::optional<Customer> musterisec::chosenOrSay()
{
    std::optional<Customer> customer = m_list->chosen();
    if (!customer)
        platform().information(QStringLiteral("Önce listeden müşteriyi seçin."));
    return customer;
}

void musterisec::onChosenChanged()
{
    // An approval holds for the customer it was asked for.
    hideApproval();
}

// Clearing matters as much as hiding: a password left in the field would be there again when the
// row is shown for another customer.
void musterisec::hideApproval()
{
    yoneticisifresi->clear();
    // The casts give the list one element type; with a QLabel and a QLineEdit pointer side by side
    // the loop would not compile.
    for (QWidget *part : {static_cast<QWidget *>(limituyarisi),
                          static_cast<QWidget *>(yoneticisifresi),
                          static_cast<QWidget *>(m_passwordKeyboard)})
        part->hide();
}

// With a limit of 500, a debt of 450 and a sale of 100 the balance would reach 550, and the text
// names all three amounts. It is given in the box and also stays on the label, where the hint
// about the password is added.
void musterisec::askForApproval(const Customer &customer)
{
    const QString why = QStringLiteral("LİMİT AŞILIYOR: %1 limiti %2, borcu %3, bu satış %4.")
                            .arg(customer.name, CustomerGrid::limitText(customer.limit),
                                 NumberText::grouped(customer.balance),
                                 NumberText::grouped(m_total));
    limituyarisi->setText(why + QStringLiteral(" Yönetici şifresi ile onaylanabilir."));
    for (QWidget *part : {static_cast<QWidget *>(limituyarisi),
                          static_cast<QWidget *>(yoneticisifresi),
                          static_cast<QWidget *>(m_passwordKeyboard)})
        part->show();
    platform().information(why, Platform::defaultTitle(), Platform::Icon::Warning);
    // Set after the box has been answered, so that the manager can type at once.
    yoneticisifresi->setFocus(Qt::OtherFocusReason);
}

// Runs once for an ordinary sale and twice for one over the limit. The first attempt goes without
// approval; if it is refused, the password field becomes visible and the next call checks it
// before trying again with ManagerApproved.
void musterisec::onPutOnAccount()
{
    const std::optional<Customer> customer = chosenOrSay();
    // m_sale is null until openForSale() has been called for the first time.
    if (!customer || !m_sale)
        return;
    LimitApproval approval = LimitApproval::NotGiven;
    if (yoneticisifresi->isVisible()) {
        // Any manager's password will do: the cashier calls whoever is in the shop.
        const DbResult<std::vector<User>> managers =
            baglanti().managersWithPassword(yoneticisifresi->text());
        // Emptied whatever the result, so each further attempt needs the password typed again.
        yoneticisifresi->clear();
        // A lookup that failed counts as no match: without at least one manager found, the sale is
        // not attempted and the row stays open for another try.
        if (!managers.ok || managers.value.empty()) {
            platform().information(QStringLiteral("Kullanıcı Şifreniz Yanlıştır."));
            yoneticisifresi->setFocus(Qt::OtherFocusReason);
            return;
        }
        approval = LimitApproval::ManagerApproved;
    }
    // The limit is not judged here; the outcome decides, so the balance shown in the list need not
    // be current.
    switch (m_sale->putOnAccount(*customer, approval)) {
    case SaleStoreOutcome::Stored:
        // closeEvent() does the tidying up, so nothing is reset here.
        close();
        return;
    case SaleStoreOutcome::OverLimit:
        m_list->reload();  // the balance another till may have raised meanwhile
        // The reloaded row gives the message its current balance. If the customer is no longer
        // chosen after the reload, the copy taken at the start is used. Asking comes after the
        // reload because a change of choice during it would hide the row again.
        askForApproval(m_list->chosen().value_or(*customer));
        return;
    case SaleStoreOutcome::NoCustomer:
        platform().information(QStringLiteral("Bu müşteri artık kayıtlı değil."));
        // Reading again brings the list in line with what is stored, so the cashier chooses among
        // customers that still exist.
        m_list->reload();
        return;
    case SaleStoreOutcome::Failed:
        return;  // the sales screen said so; the sale stays on it
    }
}

void musterisec::onTakePayment()
{
    // The list lies inside the frame, so its position counts from there and is converted to this
    // window's coordinates. With the list at 120 the panel starts at 270; in a window 1600 wide it
    // begins at 200 and is 1200 wide. It is placed anew at each opening, as no layout holds it.
    if (const std::optional<Customer> customer = chosenOrSay()) {
        // Over the list's rows, leaving its filter row, the sale's total and the buttons in
        // sight.
        const QPoint listTop = m_list->parentWidget()->mapTo(this, m_list->pos());
        m_payment->setGeometry(width() / 8, listTop.y() + overlayTop, width() * 3 / 4,
                               m_payment->sizeHint().height());
        m_payment->openFor(*customer);
    }
}
