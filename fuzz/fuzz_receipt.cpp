// The receipt of random carts: products with any names and prices, sold in any quantities,
// edited and removed as the line editor does; the receipt always has its frame, two lines per
// cart row and the total the display shows, and the lines stored are the lines shown with a
// barcode.
#include "fuzzinput.h"
#include "till/salecart.h"

#include "common/numbertext.h"

#include <cstring>

namespace {
// Reads the input as a stream of small decisions; an exhausted stream reads zeros.
class Decisions {
public:
    Decisions(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    bool more() const { return m_at < m_size; }
    quint8 byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    double number()
    {
        double value = 0;
        quint8 raw[sizeof value] = {};
        for (quint8 &b : raw)
            b = byte();
        std::memcpy(&value, raw, sizeof value);
        return value;
    }
    // A text of up to 63 characters, UTF-8 or not.
    QString text()
    {
        const int length = byte() % 64;
        QByteArray bytes;
        for (int i = 0; i < length; ++i)
            bytes.append(char(byte()));
        return QString::fromUtf8(bytes);
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_at = 0;
};

// A quantity as the screen hands it over: a typed number, or 1 when the text was none.
QString quantity(Decisions &input)
{
    const QString typed = input.text();
    return NumberText::parseQuantity(typed) ? typed : QStringLiteral("1");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Decisions input(data, size);
    SaleCart cart;
    for (int step = 0; step < 64 && input.more(); ++step) {
        const int row = cart.lineCount() > 0 ? input.byte() % cart.lineCount() : 0;
        switch (input.byte() % 4) {
        case 0: {
            Product product;
            product.barkod = input.text();
            product.urun = input.text();
            product.satis = input.number();
            product.alis = input.number();
            cart.add(product, quantity(input));
            break;
        }
        case 1:
            if (cart.lineCount() > 0)
                cart.raiseQuantity(row, NumberText::parseQuantity(quantity(input))
                                            .value_or(Quantity::units(1)));
            break;
        case 2:
            if (cart.lineCount() > 0)
                cart.edit(row, input.text(), input.text());
            break;
        default:
            if (cart.lineCount() > 0)
                cart.removeLine(row);
        }
    }

    const QString total = cart.totalText();
    const QList<ReceiptRow> rows = cart.receiptRows();
    const QString receipt = buildReceipt(QDateTime(QDate(2024, 12, 13), QTime(14, 5, 9)), rows,
                                         total);
    const QStringList lines = receipt.split(QStringLiteral("\r\n"));
    if (rows.size() != cart.lineCount() + 1 || lines.size() != 5 + 2 * rows.size() + 4
        || lines.last() != QStringLiteral("\tTEŞEKKÜR EDERİZ")
        || lines[lines.size() - 3] != QStringLiteral("\tTOPLAM TUTAR  :\t") + total)
        FuzzInput::fail("the receipt has its frame and two lines per row", receipt);

    const std::vector<SaleLine> stored =
        cart.linesForSale([] { return QDateTime(QDate(2024, 12, 13), QTime(14, 5, 9)); });
    // A line takes part in the sale when it has a barcode.
    std::vector<CartLine> sold;
    for (int i = 0; i < cart.lineCount(); ++i)
        if (!cart.line(i).barkod.isEmpty())
            sold.push_back(cart.line(i));
    if (stored.size() != sold.size())
        FuzzInput::fail("every line with a barcode is stored", receipt);
    for (size_t i = 0; i < sold.size(); ++i)
        if (stored[i].barkod != sold[i].barkod || stored[i].urun != sold[i].urun
            || stored[i].adet
                   != NumberText::parseQuantity(sold[i].adet).value_or(Quantity::units(1)).toNumber())
            FuzzInput::fail("the lines stored are the lines shown", receipt);
    return 0;
}
