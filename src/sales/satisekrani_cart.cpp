// The cart: preparing the grid, recomputing the figures, clearing the sale and adding products.
#include "common/numbertext.h"
#include "grids/cartgrid.h"
#include "platform/platform.h"
#include "sales/keyfilters.h"
#include "sales/lineeditpanel.h"
#include "sales/notfoundpanel.h"
#include "sales/satisekrani.h"
#include "sales/totalfont.h"
#include "session/sessionstate.h"
#include "till/cartcolumns.h"
#include "till/scalebarcode.h"
#include "utility/displaylist.h"
#include "widgets/displaybutton.h"

namespace {

constexpr double columnShares[Cart::ColumnCount] = {0.0, 0.17, 0.47, 0.09, 0.09, 0.14, 0.0, 0.0};

}  // namespace

void satisekrani::listehazirla()
{
    for (int column = 0; column < Cart::ColumnCount; ++column)
        satisekrani1->setColumnShare(column, columnShares[column]);
    // The spacer column is a single pixel wide; barcodes read best left-aligned, like names.
    satisekrani1->setColumnWidth(Cart::Spacer, 1);
    satisekrani1->setColumnAlignment(Cart::Barcode, Qt::AlignLeft | Qt::AlignVCenter);
}

void satisekrani::setTotalFontSize(std::optional<int> points)
{
    if (!points)
        return;
    toplam->setFontSize(*points);
    toplam->update();
}

void satisekrani::toEntryRow()
{
    satisekrani1->setCurrentCell(m_till->cart().entryRow(), Cart::Barcode);
}

void satisekrani::toplamhesapla()
{
    // The cart keeps its lines and its total up to date as they change; here the screen shows
    // them and fits the total's font.
    toplam->setCaption(NumberText::ungrouped(m_till->cart().total()));

    enumerateDisplays(this);
    const TotalFont::Fit fit =
        TotalFont::forTotal(session().ekrangenisligi, int(toplam->caption().size()));
    if (fit.overflow) {
        // A total too long for the display: the sale is discarded.
        satistemizle();
        setTotalFontSize(fit.size);
        platform().information(QStringLiteral("LÜTFEN DAHA AZ BASAMAKLI SAYI GİRİNİZ"));
        toplam->setCaption(QStringLiteral("0,00"));
    } else {
        setTotalFontSize(fit.size);
    }
    toplam->update();

    showGivenAndChange();
    showCartOnDisplay();
    focusBarcode();
}

void satisekrani::showGivenAndChange()
{
    const Tender &tender = m_till->tender();
    verilen->setCaption(NumberText::grouped(tender.given()));
    kalan->setCaption(NumberText::grouped(tender.change(m_till->cart().total())));
}

void satisekrani::satistemizle()
{
    m_till->clearSale();
    toplam->setCaption(QStringLiteral("0,00"));
    barkod->clear();
    adet->clear();
    verilen->setCaption(QStringLiteral("0,00"));
    ver2->setText(verilen->caption());
    kalan->setCaption(QStringLiteral("0,00"));
    listehazirla();
    // An open line editor belongs to the sale that is gone.
    m_lineEdit->abandon();
    subtractModeOff();
    setTotalFontSize(TotalFont::afterClear(session().ekrangenisligi));
    toplam->update();
    focusBarcode();
}

void satisekrani::barkodekle(bool scanned)
{
    const QString barcode = barkod->text();
    if (barcode.isEmpty() && scanned)
        return;
    const std::optional<Quantity> typed = NumberText::parseQuantity(adet->text());
    toEntryRow();
    showScan(scanned ? m_till->scan(barcode, typed) : m_till->sell(barcode, typed));
}

void satisekrani::showScan(const ScanResult &scan)
{
    showTillState();
    switch (scan.kind) {
    case ScanResult::Kind::Locked:
        refuseWhileCartLocked();
        barkod->clear();
        adet->clear();
        return;
    case ScanResult::Kind::Failed:
        // The barcode and the quantity stay for Enter to try again.
        if (!NumberText::parseQuantity(adet->text()))
            adet->setText(QStringLiteral("1"));
        refuseFailedLookUp();
        return;
    case ScanResult::Kind::Added:
    case ScanResult::Kind::Nothing:
        barkod->clear();
        adet->clear();
        toplamhesapla();
        toEntryRow();
        return;
    case ScanResult::Kind::Unknown:
        barkod->clear();
        adet->clear();
        toplamhesapla();
        m_notFound->open(scan.barcode, scan.quantity);
        return;
    }
}

// A product that could not be looked up may well exist: nothing is offered to add it again.
// The barcode and the quantity stay, selected, so that Enter tries again and the next scan
// replaces them.
void satisekrani::refuseFailedLookUp()
{
    platform().information(m_till->connection().readFailure()
                               + QStringLiteral("\n\nÜrün aranamadı. Satış listesi olduğu gibi "
                                                "duruyor: bağlantı düzelince barkodu yeniden "
                                                "okutun."),
                           Platform::defaultTitle(), Platform::Icon::Critical);
    focusBarcode();
    barkod->selectAll();
}

void satisekrani::sellBarcode(const QString &barcode)
{
    barkod->setText(barcode);
    barkodekle();
}

void satisekrani::sellPickedBarcode(const QString &barcode)
{
    barkod->setText(barcode);
    kontorsat->start(100);
}

void satisekrani::scanBarcode(const QString &barcode)
{
    barkod->setText(barcode);
    barkodekle(true);
}

void satisekrani::onQuantityKey(const QString &caption)
{
    if (caption == QLatin1String("Sil")) {
        adet->clear();
        focusBarcode();
        return;
    }
    adet->setFocus(Qt::OtherFocusReason);
    if (adet->text().size() >= quantityLength) {
        refuseLongQuantity();
        return;
    }
    adet->setText(adet->text() + caption);
    focusBarcode();
}

void satisekrani::onAdetKeyPress(QKeyEvent *event, bool &consumed)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        onAdetEnter();
        consumed = true;
        return;
    }
    const QString text = event->text();
    if (text.isEmpty() || !text.at(0).isPrint() || !amountCharacters.contains(text.at(0)))
        return;  // control keys pass; other characters are dropped by the key filter
    if (adet->text().size() >= quantityLength) {
        refuseLongQuantity();
        consumed = true;
    }
}

void satisekrani::refuseLongQuantity()
{
    platform().information(QStringLiteral("Adet mikarı 8 basamaktan fazla olamaz"));
    adet->clear();
    focusBarcode();
}

void satisekrani::onAdetEnter()
{
    // The quantity is typed first and the product scanned after it; Enter here hands over to
    // the barcode box, adding the product already waiting there with the typed quantity.
    if (barkod->text().isEmpty()) {
        focusBarcode();
        return;
    }
    barkodekle(true);
    focusBarcode();
}

void satisekrani::onCellTapped(int row, int column)
{
    // Only the quantity and price cells of a line open the line editor.
    if ((column == Cart::Quantity || column == Cart::Price) && m_till->cart().isLine(row)
        && !refuseWhileCartLocked())
        m_lineEdit->open(row);
}

void satisekrani::onLineEdited()
{
    toplamhesapla();
    barkod->clear();
    toEntryRow();
    focusBarcode();
}

void satisekrani::onLineRemoved(bool removed)
{
    if (removed) {
        toplamhesapla();
        toEntryRow();
    }
    focusBarcode();
    barkod->clear();
    adet->clear();
    toplam->update();
}

void satisekrani::onNotFoundStored(const QString &barcode, Quantity quantity)
{
    // A quantity typed while the panel was open wins over the one the barcode came with.
    const std::optional<Quantity> typed = NumberText::parseQuantity(adet->text());
    barkod->setText(barcode);  // kept for Enter to try again should the look-up fail
    focusBarcode();
    toEntryRow();
    showScan(m_till->sell(barcode, typed.value_or(quantity)));
}

void satisekrani::onNotFoundAbandoned()
{
    barkod->clear();
    focusBarcode();
}
