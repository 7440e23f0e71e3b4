// The till's devices: the ESC/POS receipt printer with its cash drawer, the customer display.
#include "common/numbertext.h"
#include "data/settingsfile.h"
#include "hardware/escpos.h"
#include "platform/platform.h"
#include "sales/salemessages.h"
#include "sales/satisekrani.h"
#include "session/sessionstate.h"

#include <algorithm>

namespace {

// "ÇAY 1000 GR   239,00": a label and a figure on one line of the customer display, the label
// cut where they would meet.
QString displayLine(const QString &label, const QString &figure)
{
    const int room = std::max(0, int(EscPos::displayWidth - figure.size() - 1));
    return label.left(room).leftJustified(room, u' ') + u' ' + figure;
}

} // namespace

void satisekrani::sayDeviceProblem(const QString &message)
{
    if (!message.isEmpty())
        platform().information(message, Platform::defaultTitle(), Platform::Icon::Warning);
}

void satisekrani::printReceiptText(const QString &text, bool openDrawerWithIt)
{
    if (m_hardware && m_hardware->printsEscPos()) {
        sayDeviceProblem(m_hardware->printReceipt(text, openDrawerWithIt));
        return;
    }
    // The cashier who asked for a receipt hears when none came out; the sale stands.
    if (!platform().printText(text))
        platform().information(SaleMessages::receiptNotPrinted, Platform::defaultTitle(),
                               Platform::Icon::Warning);
}

void satisekrani::openDrawer()
{
    if (m_hardware)
        sayDeviceProblem(m_hardware->openDrawer());
}

void satisekrani::onDrawerKey()
{
    subtractModeOff();
    if (session().isManager())
        openDrawer();
    focusBarcode();
}

void satisekrani::showCartOnDisplay()
{
    if (!m_hardware || !m_hardware->hasDisplay())
        return;
    if (m_cart->lineCount() == 0) {
        const QString shop = Ayar::read(SettingKeys::dukkanadi).trimmed();
        sayDeviceProblem(m_hardware->showOnDisplay(QStringLiteral("HOŞ GELDİNİZ"), shop));
        return;
    }
    const int row = m_cart->isLine(m_lastScannedRow) ? m_lastScannedRow : m_cart->lineCount() - 1;
    const CartLine &line = m_cart->line(row);
    sayDeviceProblem(m_hardware->showOnDisplay(
        displayLine(line.urun, line.fiyat),
        displayLine(QStringLiteral("TOPLAM"), NumberText::grouped(m_cart->total()))));
}

void satisekrani::showSaleOnDisplay(Money total, Money change)
{
    if (!m_hardware || !m_hardware->hasDisplay())
        return;
    sayDeviceProblem(m_hardware->showOnDisplay(
        displayLine(QStringLiteral("TOPLAM"), NumberText::grouped(total)),
        change > Money() ? displayLine(QStringLiteral("PARA ÜSTÜ"), NumberText::grouped(change))
                         : QStringLiteral("TEŞEKKÜR EDERİZ")));
}
