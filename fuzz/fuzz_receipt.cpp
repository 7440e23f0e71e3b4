// The receipt of random carts: products with any names and prices, sold in any quantities,
// edited and removed as the line editor does; the lines stored are the lines shown, and their
// receipt always has its frame, two lines per line and the entry row, and the sale's total.
#include "fuzzinput.h"
#include "till/receipt.h"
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

// A quantity as the screen hands it over: a typed number, or none.
std::optional<Quantity> quantity(Decisions &input)
{
    return NumberText::parseQuantity(input.text());
}
}  // namespace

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
            product.kdv = input.byte() % 100;
            cart.add(product, quantity(input).value_or(Quantity::units(1)));
            break;
        }
        case 1:
            if (cart.lineCount() > 0)
                cart.raiseQuantity(row, quantity(input).value_or(Quantity::units(1)));
            break;
        case 2:
            if (cart.lineCount() > 0)
                cart.edit(row, quantity(input), NumberText::parseMoney(input.text()));
            break;
        default:
            if (cart.lineCount() > 0)
                cart.removeLine(row);
        }
    }

    const QDateTime moment(QDate(2024, 12, 13), QTime(14, 5, 9));
    const std::vector<SaleLine> stored = cart.linesForSale([&moment] { return moment; });
    const QString receipt =
        buildReceipt(moment, std::nullopt, stored, cart.total(), QStringLiteral("NOT"));
    const QStringList lines = receipt.split(QStringLiteral("\r\n"));
    // The head, two lines per line and the entry row's two, then the total.
    const qsizetype totalAt = 5 + 2 * (cart.lineCount() + 1) + 1;
    if (lines.size() <= totalAt + 2 || lines.last() != QStringLiteral("\tNOT")
        || lines[lines.size() - 2] != QStringLiteral("\tTEŞEKKÜR EDERİZ")
        || lines[totalAt]
               != QStringLiteral("\tTOPLAM TUTAR  :\t") + NumberText::ungrouped(cart.total()))
        FuzzInput::fail("the receipt has its frame and two lines per row", receipt);
    if (int(stored.size()) != cart.lineCount())
        FuzzInput::fail("every line is stored", receipt);
    for (size_t i = 0; i < stored.size(); ++i) {
        const CartLine &shown = cart.line(int(i));
        if (stored[i].barkod != shown.barcode || stored[i].urun != shown.name
            || stored[i].adet != shown.quantity.toNumber())
            FuzzInput::fail("the lines stored are the lines shown", receipt);
    }
    return 0;
}
