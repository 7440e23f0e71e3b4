// Parked sales and the cart tabs: a customer who steps aside is parked (BEKLET) or left on a
// tab of their own while the next one is served, and taken back later (BEKLEYENLER).
#include "common/numbertext.h"
#include "platform/platform.h"
#include "sales/lineeditpanel.h"
#include "sales/parkedsalespanel.h"
#include "sales/satisekrani.h"
#include "sales/touchbuttons.h"
#include "session/sessionstate.h"
#include "till/salemessages.h"
#include "widgets/displaybutton.h"
#include "widgets/gradientbutton.h"

#include <QHBoxLayout>
#include <QKeyEvent>

namespace {

// The tab in front stands out in yellow; the others are grey (Windows colour integers).
constexpr qint64 frontTabColour = 65535;
constexpr qint64 tabColour = 14737632;

// Said first when the chosen sale did not come back: the cashier looks for the customer's cart
// that was on screen.
QString cartParkedFirst(const Recall &recalled)
{
    // The text ends in a newline so the caller's own sentence can follow it directly; with no cart
    // parked it is empty and adds nothing.
    return recalled.cartParked
               ? QStringLiteral("Ekrandaki satış bekletildi: BEKLEYENLER listesinde duruyor.\n")
               : QString();
}

}  // namespace

// Fills the row and also creates the parked sales panel and the cart connections, so m_till must
// be ready by then. It is meant to run once: a second run would append to sepet again, and the
// buttons beyond the first set would no longer match their tab numbers.
QWidget *satisekrani::buildCartTabs()
{
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("sepetsekmeleri"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    for (int tab = 0; tab < Till::cartTabs; ++tab) {
        auto *button =
            makeTouchButton(QStringLiteral("sepet_%1").arg(tab), QString::number(tab + 1), row);
        button->setToolTip(QStringLiteral("Ctrl+%1: bu sepete geçer").arg(tab + 1));
        m_fonts.add(button, 13);
        // The tab number is copied into the handler because the loop variable is gone by the time
        // of a tap.
        connect(button, &GradientButton::clicked, this, [this, tab] { onTabTapped(tab); });
        layout->addWidget(button, 2);
        // The position in sepet is the tab number; showCartTabs and onParkedKey both index by it.
        sepet.append(button);
    }
    beklet = makeTouchButton(QStringLiteral("beklet"), QStringLiteral("BEKLET"), row);
    beklet->setToolTip(QStringLiteral("Ctrl+F1: satışı bekletir, ekran sıradaki müşteriye açılır"));
    bekleyenler =
        makeTouchButton(QStringLiteral("bekleyenler"), QStringLiteral("BEKLEYENLER"), row);
    bekleyenler->setToolTip(QStringLiteral("Ctrl+F2: bekletilen satışlar"));
    for (GradientButton *button : {beklet, bekleyenler}) {
        m_fonts.add(button, 12);
        layout->addWidget(button, 3);
    }
    connect(beklet, &GradientButton::clicked, this, &satisekrani::onParkTapped);
    connect(bekleyenler, &GradientButton::clicked, this, &satisekrani::onParkedListTapped);

    m_parked = new ParkedSalesPanel(m_gridArea);
    connect(m_parked, &ParkedSalesPanel::parkWanted, this, &satisekrani::onParkWanted);
    connect(m_parked, &ParkedSalesPanel::recallWanted, this, &satisekrani::onRecallWanted);
    connect(m_parked, &ParkedSalesPanel::newPricesWanted, this, &satisekrani::onNewPricesWanted);
    connect(m_parked, &ParkedSalesPanel::clearingWanted, this, &satisekrani::onClearingWanted);
    connect(m_parked, &ParkedSalesPanel::closed, this, &satisekrani::focusBarcode);

    // Every change of the cart in front (a scan, the scale, an edit) shows on its tab.
    QAbstractItemModel *cart = m_till->cartModel();
    connect(cart, &QAbstractItemModel::modelReset, this, &satisekrani::showCartTabs);
    connect(cart, &QAbstractItemModel::rowsInserted, this, &satisekrani::showCartTabs);
    connect(cart, &QAbstractItemModel::rowsRemoved, this, &satisekrani::showCartTabs);
    connect(cart, &QAbstractItemModel::dataChanged, this, &satisekrani::showCartTabs);
    // The connections report later changes only, so the first captions and colours are set here.
    showCartTabs();
    return row;
}

// Returns true when the key was used here, false to let the caller go on with it. Keys click the
// buttons instead of calling the handlers, so both ways run the same checks.
bool satisekrani::onParkedKey(QKeyEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier))
        return false;
    // Qt numbers the digit keys in sequence: Ctrl+3 gives Key_3 - Key_1 = 2, so sepet[2], the
    // button captioned 3. A digit above the last tab is not taken.
    const int key = event->key();
    if (key == Qt::Key_F1)
        beklet->click();
    else if (key == Qt::Key_F2)
        bekleyenler->click();
    else if (key >= Qt::Key_1 && key < Qt::Key_1 + Till::cartTabs)
        sepet[key - Qt::Key_1]->click();
    else
        return false;
    return true;
}

void satisekrani::showCartTabs()
{
    for (int tab = 0; tab < sepet.size(); ++tab) {
        GradientButton *button = sepet[tab];
        const QString number = QString::number(tab + 1);
        // The test is on lines, not on the total, so a cart whose lines add up to zero still shows
        // its amount. An empty tab shows its number alone.
        button->setCaption(m_till->tabLines(tab) > 0
                               ? number + QStringLiteral("\n") + NumberText::grouped(m_till->tabTotal(tab))
                               : number);
        // Every tab is coloured again on each call, which is what turns the former front tab back
        // to grey.
        const qint64 colour = tab == m_till->frontTab() ? frontTabColour : tabColour;
        button->setBackcolor1(colour);
        button->setBackcolor2(colour);
    }
}

// Rebuilds the screen from whichever cart the till now has in front. Call it after the till has
// switched, recalled or repriced, since the totals, the given amount and the customer display are
// all read from the till here.
void satisekrani::showSaleInFront()
{
    // An open editor belongs to what was on screen before, so it is dropped before the new cart is
    // shown.
    m_lineEdit->abandon();
    subtractModeOff();
    barkod->clear();
    adet->clear();
    toplamhesapla();
    showGivenAndChange();
    ver2->setText(NumberText::grouped(m_till->tender().given()));
    showCartTabs();
    showCartOnDisplay();
    focusBarcode();
}

void satisekrani::onTabTapped(int tab)
{
    m_parked->hide();
    m_till->bringTabToFront(tab);
    showSaleInFront();
}

// Only opens the note; the sale is parked in onParkWanted, when the panel sends parkWanted. The
// second check is skipped if the first refuses, so the cashier gets one message, not two.
void satisekrani::onParkTapped()
{
    subtractModeOff();
    if (refuseEmptyCart() || refuseWhileCartLocked())
        return;
    m_parked->openNote();
}

// The till judges the cart again here, because it may have changed while the note was open.
void satisekrani::onParkWanted(const QString &note)
{
    const ParkOutcome outcome = m_till->park(session().loggedInUser, note);
    showTillState();
    switch (outcome) {
    case ParkOutcome::Parked:
        // The screen is cleared only once the sale is parked; with every other outcome the cart
        // stays as it was.
        satistemizle();
        showCartTabs();
        showCartOnDisplay();
        break;
    case ParkOutcome::EmptyCart: refuseEmptyCart(); break;
    case ParkOutcome::Locked: refuseWhileCartLocked(); break;
    case ParkOutcome::Failed:
        platform().information(QStringLiteral("Satış bekletilemedi: veritabanına yazılamadı. "
                                              "Satış ekranda duruyor."),
                               Platform::defaultTitle(), Platform::Icon::Critical);
        break;
    }
    focusBarcode();
}

void satisekrani::onParkedListTapped()
{
    subtractModeOff();
    // A failed read is told as an error, so it cannot be mistaken for a list with nothing parked.
    // Clearing also comes back through here to show the list afresh.
    const auto parked = m_till->parkedSales();
    showTillState();
    if (!parked.ok) {
        platform().information(QStringLiteral("Bekleyen satışlar okunamadı.\n")
                                   + m_till->connection().readFailure(),
                               Platform::defaultTitle(), Platform::Icon::Critical);
        focusBarcode();
        return;
    }
    m_parked->openList(parked.value, platform().now().date());
}

// The cart on screen may be parked before the chosen sale is fetched, so even a recall that fails
// can leave a different cart in front.
void satisekrani::onRecallWanted(const ParkedSale &sale)
{
    if (refuseWhileCartLocked())
        return;
    const Recall recalled = m_till->recall(sale, session().loggedInUser);
    showTillState();
    switch (recalled.kind) {
    case Recall::Kind::Recalled:
        showSaleInFront();
        // The sale is already on screen at this point; the panel only offers the new prices, and
        // they are taken in onNewPricesWanted after a manager's password.
        if (!recalled.repriced.isEmpty())
            m_parked->openNewPrices(recalled.repriced);
        // Returns here because the showSaleInFront at the end would move the focus from the panel
        // just opened to the barcode box.
        return;
    case Recall::Kind::Gone:
        platform().information(cartParkedFirst(recalled)
                               + QStringLiteral("Seçilen satış başka bir kasada geri alındı ya "
                                                "da temizlendi."));
        break;
    case Recall::Kind::CartNotParked:
        platform().information(QStringLiteral("Ekrandaki satış bekletilemedi; bekleyen satış "
                                              "geri alınmadı."),
                               Platform::defaultTitle(), Platform::Icon::Critical);
        break;
    case Recall::Kind::Failed:
        platform().information(cartParkedFirst(recalled)
                                   + QStringLiteral("Bekleyen satış geri alınamadı: veritabanına "
                                                    "ulaşılamadı."),
                               Platform::defaultTitle(), Platform::Icon::Critical);
        break;
    }
    // Focusing the barcode box would not be enough: with Gone or Failed the old cart may already
    // be parked, and the screen must stop showing it.
    showSaleInFront();
}

// Returns the manager's name, or an empty string after telling the cashier; callers take empty as
// a refusal. A failed query refuses just like a wrong password, and if several managers match, the
// first one counts.
QString satisekrani::managerOfPassword(const QString &typed)
{
    const DbResult<std::vector<User>> managers = m_till->connection().managersWithPassword(typed);
    if (managers.ok && !managers.value.empty())
        return managers.value.front().personeladi;
    platform().information(QStringLiteral("Kullanıcı Şifreniz Yanlıştır."));
    return QString();
}

// A refused password leaves the panel open and the prices untouched, so the cashier can try again.
void satisekrani::onNewPricesWanted(const QString &managerPassword)
{
    if (managerOfPassword(managerPassword).isEmpty())
        return;
    // The prices change before the screen is rebuilt, so the total shown is worked out from the
    // new ones.
    m_till->takeNewPrices();
    m_parked->hide();
    showSaleInFront();
}

void satisekrani::onClearingWanted(const std::vector<ParkedSale> &sales, const QString &reason,
                                   const QString &managerPassword)
{
    if (reason.isEmpty()) {
        platform().information(QStringLiteral("Temizleme nedenini yazın."));
        return;
    }
    const QString manager = managerOfPassword(managerPassword);
    if (manager.isEmpty())
        return;
    // One failure does not stop the rest: of five sales with two failing, three are cleared and a
    // single message reports two.
    int notCleared = 0;
    for (const ParkedSale &sale : sales)
        if (!m_till->clearParkedSale(sale, manager, reason).ok)
            ++notCleared;
    if (notCleared > 0)
        platform().information(QStringLiteral("%1 bekleyen satış temizlenemedi.").arg(notCleared),
                               Platform::defaultTitle(), Platform::Icon::Critical);
    // The list is read again rather than trimmed, so sales that could not be cleared stay in view.
    onParkedListTapped();
}

void satisekrani::setTypedParkedText(const QString &text)
{
    m_parked->setTypedText(text);
}

void satisekrani::setTypedParkedPassword(const QString &text)
{
    m_parked->setTypedPassword(text);
}
