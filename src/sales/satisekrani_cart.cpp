// The cart: preparing the grid, recomputing the figures, clearing the sale and adding products.
#include "common/numbertext.h"
#include "platform/cartgrid.h"
#include "platform/displaybutton.h"
#include "platform/platform.h"
#include "sales/cartcolumns.h"
#include "sales/keyfilters.h"
#include "sales/salespanels.h"
#include "sales/satisekrani.h"
#include "sales/scalebarcode.h"
#include "sales/totalfont.h"
#include "session/sessionstate.h"
#include "utility/displaylist.h"

namespace {

using namespace Cart;

const QStringList headings{QString(), "BARKOD", "ÜRÜN ADI", "MİK.", "FİY.", "TOP.", "ALIŞ", "KAR"};
constexpr double columnShares[ColumnCount] = {0.0, 0.17, 0.47, 0.09, 0.09, 0.14, 0.0, 0.0};

} // namespace

int satisekrani::lineCount() const
{
    return satisekrani1->rows() - 2;
}

void satisekrani::listehazirla()
{
    CartGrid &grid = *satisekrani1;
    grid.clearCells();
    grid.setRows(2);
    grid.setCols(ColumnCount);
    for (int column = 0; column < ColumnCount; ++column) {
        grid.setColumnShare(column, columnShares[column]);
        grid.setText(0, column, headings[column]);
    }
    // The spacer column is a single pixel wide; barcodes read best left-aligned, like names.
    grid.setColumnWidth(Spacer, 1);
    grid.setColumnAlignment(Barcode, Qt::AlignLeft | Qt::AlignVCenter);
}

double satisekrani::totalValue() const
{
    return NumberText::parseAmount(toplam->caption()).value_or(0.0);
}

void satisekrani::setTotalFontSize(std::optional<int> points)
{
    if (points)
        toplam->setFontSize(*points);
}

void satisekrani::toplamhesapla()
{
    CartGrid &grid = *satisekrani1;
    toplam->setCaption(QStringLiteral("0,00"));
    double total = 0;
    for (int row = 1; row < grid.rows(); ++row) {
        const auto quantity = NumberText::parse(grid.text(row, Quantity));
        const auto price = NumberText::parse(grid.text(row, Price));
        if (quantity && price)
            grid.setText(row, LineTotal, NumberText::ungrouped(*quantity * *price));
        if (const auto lineTotal = NumberText::parse(grid.text(row, LineTotal))) {
            total += *lineTotal;
            toplam->setCaption(NumberText::ungrouped(total));
        }
    }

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

    const double given = NumberText::parseAmount(verilen->caption()).value_or(0.0);
    setGivenAndChange(given, totalValue());
    focusBarcode();
}

void satisekrani::setGivenAndChange(double given, double total)
{
    verilen->setCaption(NumberText::grouped(given));
    kalan->setCaption(NumberText::grouped(given - total));
}

void satisekrani::satistemizle()
{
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

void satisekrani::barcodeEntered()
{
    if (barkod->text().isEmpty())
        return;
    if (const auto scale = readScaleBarcode(barkod->text())) {
        adet->setText(NumberText::plain(scale->quantity));
        barkod->setText(scale->productBarcode);
    }
    barkodekle();
}

void satisekrani::barkodekle()
{
    CartGrid &grid = *satisekrani1;
    const auto toEntryRow = [&grid] { grid.setCurrentCell(grid.rows() - 1, Barcode); };
    toEntryRow();
    if (!NumberText::parse(adet->text()))
        adet->setText(QStringLiteral("1"));

    const auto found = m_satisbaglantisi.productByBarcode(barkod->text().trimmed());
    const std::optional<Product> product = found.ok ? found.value : std::nullopt;

    if (product && lineCount() > 0) {
        for (int row = 1; row < grid.rows() - 1; ++row) {
            if (grid.text(row, Barcode) != barkod->text())
                continue;
            // A repeated scan raises the quantity of the line; its profit figure stays.
            const double quantity = NumberText::parse(grid.text(row, Quantity)).value_or(0)
                                    + NumberText::parse(adet->text()).value_or(0);
            grid.setText(row, Quantity, NumberText::plain(quantity));
            barkod->clear();
            adet->clear();
            toplamhesapla();
            toEntryRow();
            return;
        }
    }

    if (product) {
        const int row = grid.rows() - 1;
        const double quantity = NumberText::parse(adet->text()).value_or(1);
        const QString priceText = NumberText::grouped(product->satis);
        const double price = NumberText::parse(priceText).value_or(0);
        const QString purchaseText = NumberText::plain(product->alis);
        const double purchase = NumberText::parse(purchaseText).value_or(0);
        grid.setText(row, Barcode, product->barkod.trimmed());
        grid.setText(row, Name, product->urun.trimmed());
        grid.setText(row, Quantity, adet->text());
        grid.setText(row, Price, priceText);
        grid.setText(row, LineTotal, NumberText::grouped(quantity * price));
        grid.setText(row, Purchase, purchaseText);
        grid.setText(row, Profit, NumberText::grouped(quantity * price - quantity * purchase));
        grid.setRows(grid.rows() + 1);
        toEntryRow();
        barkod->clear();
        toplamhesapla();
        adet->clear();
        focusBarcode();
        return;
    }

    const QString text = barkod->text();
    const auto asNumber = NumberText::parse(text);
    if (text.isEmpty() || (asNumber && *asNumber == 0)) {
        barkod->clear();
        adet->clear();
        toplamhesapla();
        toEntryRow();
        return;
    }
    const QString quantity = adet->text();
    barkod->clear();
    adet->clear();
    toplamhesapla();
    m_notFound->open(text, quantity);
}

void satisekrani::onQuantityKey(const QString &caption)
{
    if (caption == QLatin1String("Sil")) {
        adet->clear();
        focusBarcode();
        return;
    }
    adet->setFocus(Qt::OtherFocusReason);
    if (adet->text().size() >= adet->maxLength()) {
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
    if (adet->text().size() >= adet->maxLength()) {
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
    barcodeEntered();
    focusBarcode();
}

void satisekrani::onCellTapped(int row, int column)
{
    // Only the quantity and price cells of a line open the line editor.
    if ((column == Quantity || column == Price) && lineCount() > 0 && row > 0
        && row < satisekrani1->rows() - 1 && !satisekrani1->text(row, Barcode).isEmpty())
        m_lineEdit->open(row);
}
