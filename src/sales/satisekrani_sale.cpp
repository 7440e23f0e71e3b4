// Completing a sale: storing it, printing its receipt, or cancelling it.
#include "common/numbertext.h"
#include "platform/cartgrid.h"
#include "platform/displaybutton.h"
#include "platform/platform.h"
#include "sales/cartcolumns.h"
#include "sales/receipt.h"
#include "sales/satisekrani.h"
#include "sales/totalfont.h"
#include "session/sessionstate.h"
#include "utility/displaylist.h"

namespace {
using namespace Cart;

const QString notSavedMessage = QStringLiteral(
    "SATIŞ KAYDEDİLEMEDİ!\n\nVeritabanına yazılamadı; satış listesi olduğu gibi duruyor.\n"
    "Sorunu giderip tekrar KAYDET'e basın.");
const QString receiptNotPrintedMessage =
    QStringLiteral("Satış kaydedildi, ancak fiş yazdırılamadı.");
} // namespace

bool satisekrani::refuseEmptyCart()
{
    if (lineCount() > 0)
        return false;
    platform().information(QStringLiteral("Önce satış yapın"));
    focusBarcode();
    return true;
}

std::vector<SaleLine> satisekrani::cartLinesForSale()
{
    CartGrid &grid = *satisekrani1;
    std::vector<SaleLine> lines;
    for (int row = 1; row < grid.rows() - 1; ++row) {
        // Every line with a barcode is sold, whatever its barcode looks like.
        if (grid.text(row, Barcode).isEmpty())
            continue;
        if (!NumberText::parse(grid.text(row, Quantity)))
            grid.setText(row, Quantity, QStringLiteral("1"));
        SaleLine line;
        line.tarih = platform().now();
        line.barkod = grid.text(row, Barcode);
        line.urun = grid.text(row, Name);
        line.adet = NumberText::parse(grid.text(row, Quantity)).value_or(1);
        line.fiyat = NumberText::parse(grid.text(row, Price)).value_or(0);
        line.alis = NumberText::parse(grid.text(row, Purchase)).value_or(0);
        line.kar = line.adet * line.fiyat - line.adet * line.alis;
        line.toplam = line.adet * line.fiyat;
        line.satis = NumberText::parse(grid.text(row, Profit)).value_or(0);
        lines.push_back(line);
    }
    return lines;
}

bool satisekrani::kaydet()
{
    subtractModeOff();
    if (refuseEmptyCart())
        return false;
    // The sale is stored whole (every line and every stock change) or not at all; a sale
    // that could not be stored stays on the screen.
    if (!m_satisbaglantisi.storeSale(cartLinesForSale())) {
        platform().information(notSavedMessage, Platform::defaultTitle(), Platform::Icon::Critical);
        focusBarcode();
        return false;
    }
    satistemizle();
    focusBarcode();
    sizeTotalAfterSave();
    return true;
}

void satisekrani::sizeTotalAfterSave()
{
    enumerateDisplays(this);
    setTotalFontSize(TotalFont::afterSave(session().ekrangenisligi));
    toplam->update();
}

QString satisekrani::receiptText() const
{
    const CartGrid &grid = *satisekrani1;
    QList<ReceiptRow> rows;
    for (int row = 1; row < grid.rows(); ++row)
        rows.append({grid.text(row, Name), grid.text(row, Quantity), grid.text(row, Price),
                     grid.text(row, LineTotal)});
    return buildReceipt(platform().now(), rows, toplam->caption());
}

bool satisekrani::kaydetVeYazdir()
{
    subtractModeOff();
    if (refuseEmptyCart())
        return false;
    const QString receipt = receiptText();
    // Printed only once the sale is stored, so no receipt exists for a sale that does not.
    if (!kaydet())
        return false;
    // The cashier who asked for a receipt hears when none came out; the sale stands.
    if (!platform().printText(receipt))
        platform().information(receiptNotPrintedMessage, Platform::defaultTitle(),
                               Platform::Icon::Warning);
    return true;
}

void satisekrani::satisIptal()
{
    subtractModeOff();
    if (refuseEmptyCart())
        return;
    // No is the default: a scanner's Enter must not throw a sale away.
    if (!platform().askYesNo(QStringLiteral("  SATIŞ İPTAL EDİLSİNMİ  ?  "), Platform::defaultTitle(),
                             Platform::Icon::Warning, Platform::Button::No)) {
        focusBarcode();
        return;
    }
    satistemizle();
    focusBarcode();
}
