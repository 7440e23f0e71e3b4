#include "till/till.h"

#include "common/numbertext.h"
#include "data/settingsfile.h"
#include "hardware/escpos.h"
#include "platform/platform.h"
#include "till/receipt.h"
#include "till/salemessages.h"
#include "till/scalebarcode.h"

#include <QSysInfo>
#include <algorithm>

namespace {

const Till *theRunningTill = nullptr;

// "ÇAY 1000 GR   239,00": a label and a figure on one line of the customer display, the label
// cut where they would meet.
QString displayLine(const QString &label, const QString &figure)
{
    const int room = std::max(0, int(EscPos::displayWidth - figure.size() - 1));
    return label.left(room).leftJustified(room, u' ') + u' ' + figure;
}

// A sale on a customer's account, also one of 0,00 (whose account part is nothing).
bool onAccount(const SalePayment &payment)
{
    return payment.kind() == PaymentKind::Account || payment.customerNo != 0;
}

// Cash changes hands: the drawer opens and the display shows the change. A cash sale of nothing
// (every line at 0,00) still opens the drawer, as KAYDET always has.
bool handsCashOver(const SalePayment &payment)
{
    return payment.cash > Money() || (payment.kind() == PaymentKind::Cash && !onAccount(payment));
}

Money invoiceLimit()
{
    const std::optional<Money> set = NumberText::parseMoney(Ayar::read(SettingKeys::faturalimiti));
    if (set && *set > Money())
        return *set;
    return NumberText::parseMoney(SettingKeys::faturalimiti.fallback).value_or(Money());
}

void addProblem(QStringList &problems, const QString &problem)
{
    if (!problem.isEmpty())
        problems.append(problem);
}

}  // namespace

const Till *runningTill()
{
    return theRunningTill;
}

void setRunningTill(const Till *till)
{
    theRunningTill = till;
}

Till::Till(Database connection, const QString &copyFile, Clock now,
           std::unique_ptr<TillHardware> hardware)
    : m_connection(std::move(connection)),
      m_store(std::make_unique<TillStore>(m_connection, copyFile)),
      m_hardware(std::move(hardware)),
      m_now(std::move(now)),
      m_cart(new SaleCart(this)),
      m_name(QSysInfo::machineHostName())
{
    // A product's KDV rate is the one in force on the till's day: a rate planned for tomorrow
    // comes with the first scan after midnight.
    m_connection.setToday([this] { return m_now().date(); });
    const auto countChange = [this] { ++m_cartChanges; };
    connect(m_cart, &SaleCart::dataChanged, this, countChange);
    connect(m_cart, &SaleCart::rowsInserted, this, countChange);
    connect(m_cart, &SaleCart::rowsRemoved, this, countChange);
    connect(m_cart, &SaleCart::modelReset, this, countChange);
    readCampaigns();
}

Till::~Till()
{
    if (theRunningTill == this)
        theRunningTill = nullptr;
}

TillState Till::state() const
{
    return {m_store->isOffline(), m_store->waitingSales(), m_store->serverRefusedAWaitingSale(),
            m_store->waitingReturns()};
}

bool Till::needsInvoice() const
{
    return m_cart->lineCount() > 0 && m_cart->total() >= invoiceLimit();
}

ScanResult Till::scan(const QString &barcode, std::optional<Quantity> typed)
{
    if (const auto scale = readScaleBarcode(barcode))
        return sell(scale->productBarcode, scale->quantity);
    return sell(barcode, typed);
}

ScanResult Till::sell(const QString &barcode, std::optional<Quantity> typed)
{
    if (cartLocked())
        return {ScanResult::Kind::Locked, -1, barcode, typed.value_or(Quantity::units(1))};
    return addToCart(barcode, typed.value_or(Quantity::units(1)));
}

bool Till::editLine(int row, std::optional<Quantity> quantity, std::optional<Money> price)
{
    if (cartLocked() || !m_cart->isLine(row))
        return false;
    m_cart->edit(row, quantity, price);
    return true;
}

bool Till::removeLine(int row)
{
    if (cartLocked() || !m_cart->isLine(row))
        return false;
    m_cart->removeLine(row);
    return true;
}

DbResult<std::optional<Product>> Till::lookUp(const QString &barcode)
{
    return m_store->productByBarcode(barcode.trimmed());
}

ScanResult Till::addToCart(const QString &barcode, Quantity quantity)
{
    // A product stored without a barcode is no line: it could not be stored with the sale.
    const QString key = barcode.trimmed();
    if (key.isEmpty())
        return {ScanResult::Kind::Nothing, -1, barcode, quantity};
    if (m_campaignsToRead && m_cart->lineCount() == 0) {
        readCampaigns();
        m_campaignsToRead = false;
    }
    const auto found = m_store->productByBarcode(key);
    if (!found.ok)
        return {ScanResult::Kind::Failed, -1, barcode, quantity};
    if (const std::optional<Product> &product = found.value) {
        // The line holds the product's barcode as stored, trimmed: the one the look-up found,
        // however the barcode was written (blanks around it, letters in the other case).
        if (const auto row = m_cart->lineWithBarcode(product->barkod.trimmed())) {
            // A repeated scan raises the quantity of the line; its profit figure stays.
            m_cart->raiseQuantity(*row, quantity);
            m_lastScannedRow = *row;
        } else {
            m_cart->add(*product, quantity);
            m_lastScannedRow = m_cart->lineCount() - 1;
        }
        return {ScanResult::Kind::Added, m_lastScannedRow, product->barkod.trimmed(), quantity};
    }
    // A zero that is no product is a slip of the finger, not a product to add.
    if (const auto asNumber = NumberText::parse(key); asNumber && *asNumber == 0)
        return {ScanResult::Kind::Nothing, -1, barcode, quantity};
    return {ScanResult::Kind::Unknown, -1, barcode, quantity};
}

Completion Till::complete(const SalePayment &payment, Receipt receipt, LimitApproval approval)
{
    Completion completion;
    if (m_paymentOfUnknownOutcome && payment != *m_paymentOfUnknownOutcome) {
        completion.locked = true;
        return completion;
    }
    // The sale is stored whole (every line and every stock change) or not at all; a sale that
    // could not be stored stays as it is.
    const QDateTime moment = m_now();
    if (m_saleId.isEmpty())
        m_saleId = newSaleId();
    if (!m_saleNumber)
        m_saleNumber = m_store->newSaleNumber(moment);
    const std::vector<SaleLine> lines = m_cart->linesForSale([&moment] { return moment; });
    const Money total = m_cart->total();
    const Money change = m_tender.change(total);
    completion.outcome = m_store->storeSale(lines, {m_saleId, m_saleNumber}, payment, approval);
    if (!completion.stored()) {
        switch (m_store->whyNotStored()) {
        case TillStore::NotStored::OutcomeUnknown: m_paymentOfUnknownOutcome = payment; break;
        case TillStore::NotStored::Refused:
            // The server had its say: nothing is stored under the identity, so the cart is free.
            m_paymentOfUnknownOutcome.reset();
            break;
        case TillStore::NotStored::NotSent: break;  // nothing learnt
        }
        completion.outcomeUnknown = m_paymentOfUnknownOutcome.has_value();
        return completion;
    }
    completion.number = m_saleNumber;
    clearSale();
    // Between sales: a campaign a manager added or removed meanwhile counts from the next one,
    // read at its first scan (not here, where the cashier waits for the drawer).
    m_campaignsToRead = true;
    const bool cash = handsCashOver(payment);
    addProblem(completion.deviceProblems, showSaleOnDisplay(total, cash ? change : Money()));
    if (receipt == Receipt::Printed)
        addProblem(completion.deviceProblems,
                   printReceipt(receiptFor(lines, moment, payment, completion.number),
                                completion.number, cash));
    else if (cash)
        addProblem(completion.deviceProblems, openDrawer());
    return completion;
}

QString Till::receiptFor(const std::vector<SaleLine> &lines, const QDateTime &moment,
                         const SalePayment &payment, const std::optional<SaleNumber> &number)
{
    const Money total = totalOf(lines);
    const QString slipNote = Ayar::read(SettingKeys::malideger).trimmed();
    if (payment.kind() == PaymentKind::Cash && !onAccount(payment))
        return buildReceipt(moment, number, lines, total, slipNote);
    ReceiptPayment paid{payment, QString(), Money()};
    if (onAccount(payment)) {
        // What the customer owes after this sale, as the server now holds it.
        const Customer customer =
            m_connection.customerByNo(payment.customerNo).value.value_or(Customer{});
        paid.customer = customer.name;
        paid.balance = customer.balance;
    }
    return buildReceipt(moment, number, lines, total, slipNote, paid);
}

void Till::clearSale()
{
    m_saleId.clear();
    m_saleNumber.reset();
    m_paymentOfUnknownOutcome.reset();
    m_tender.clearGiven();
    m_lastScannedRow = -1;
    m_newPrices.clear();
    m_cart->clear();
}

bool Till::catchUp(int most)
{
    return m_store->catchUp(most);
}

void Till::refreshCatalogueBetweenSales()
{
    // Not in the middle of a sale: a new copy of a large catalogue takes a moment, and the
    // savings of a cart do not change under the cashier's eyes.
    if (m_cart->lineCount() != 0)
        return;
    if (!m_store->isOffline())
        m_store->refreshCatalogue();
    readCampaigns();
}

void Till::readCampaigns()
{
    // A campaign added or ended reaches the till with the catalogue, between sales; a read
    // that fails keeps the campaigns the till had.
    DbResult<std::vector<Campaign>> read = m_store->campaigns();
    if (read.ok)
        m_cart->setCampaigns(std::move(read.value), m_now);
}

QString Till::printReceipt(const QString &text, const std::optional<SaleNumber> &number,
                           bool openDrawerWithIt)
{
    // The number goes under the text as a barcode, which the scanner reads back for a return.
    const QString barcode = number ? number->text() : QString();
    if (m_hardware && m_hardware->printsEscPos())
        return m_hardware->printReceipt(text, barcode, openDrawerWithIt);
    // The cashier who asked for a receipt hears when none came out; the sale stands.
    const bool printed =
        barcode.isEmpty() ? platform().printText(text) : platform().printReceipt(text, barcode);
    return printed ? QString() : SaleMessages::receiptNotPrinted;
}

QString Till::openDrawer()
{
    return m_hardware ? m_hardware->openDrawer() : QString();
}

QString Till::showCartOnDisplay()
{
    if (!m_hardware || !m_hardware->hasDisplay())
        return QString();
    if (m_cart->lineCount() == 0) {
        const QString shop = Ayar::read(SettingKeys::dukkanadi).trimmed();
        return m_hardware->showOnDisplay(QStringLiteral("HOŞ GELDİNİZ"), shop);
    }
    const int row = m_cart->isLine(m_lastScannedRow) ? m_lastScannedRow : m_cart->lineCount() - 1;
    const CartLine &line = m_cart->line(row);
    return m_hardware->showOnDisplay(displayLine(line.name, NumberText::grouped(line.price)),
                                     displayLine(QStringLiteral("TOPLAM"),
                                                 NumberText::grouped(m_cart->total())));
}

QString Till::showSaleOnDisplay(Money total, Money change)
{
    if (!m_hardware || !m_hardware->hasDisplay())
        return QString();
    return m_hardware->showOnDisplay(displayLine(QStringLiteral("TOPLAM"),
                                                 NumberText::grouped(total)),
                                     change > Money() ? displayLine(QStringLiteral("PARA ÜSTÜ"),
                                                                    NumberText::grouped(change))
                                                      : QStringLiteral("TEŞEKKÜR EDERİZ"));
}
