#include "platform/barcodeimage.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <memory>
#include <zint.h>

namespace {

constexpr double millimetresPerInch = 25.4;
constexpr double narrowestModuleMm = 0.25;
constexpr double barHeightMm = 10;
constexpr int quietZoneModules = 10;  // on each side, as Code 128 asks

struct SymbolDeleter {
    void operator()(zint_symbol *symbol) const { ZBarcode_Delete(symbol); }
};

int dotsFor(double millimetres, int dotsPerInch)
{
    return int(std::ceil(millimetres * dotsPerInch / millimetresPerInch - 1e-9));
}

}  // namespace

QImage code128Image(const QString &payload, int dotsPerInch, int width)
{
    // Printable ASCII only: toLatin1 would make any other letter a "?" the scanner reads back.
    const bool printable = std::all_of(payload.begin(), payload.end(), [](QChar c) {
        return c.unicode() >= 0x20 && c.unicode() < 0x7f;
    });
    if (payload.isEmpty() || !printable)
        return {};
    const QByteArray data = payload.toLatin1();
    const std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        return {};
    symbol->symbology = BARCODE_CODE128;
    symbol->show_hrt = 0;  // the number is printed under the bars in the receipt's own font
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()),
                        int(data.size()))
            >= ZINT_ERROR
        || ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector
        || symbol->width <= 0)
        return {};

    // The vector's bars come in zint's own units; a module is the symbol's width over its count
    // of modules. Each bar is redrawn in whole modules of whole dots, so that no bar comes out a
    // dot narrower than its neighbours on a printer of few dots per millimetre.
    const double unitsPerModule = double(symbol->vector->width) / symbol->width;
    const int module = qMax(1, dotsFor(narrowestModuleMm, dotsPerInch));
    const int symbolWidth = (symbol->width + 2 * quietZoneModules) * module;
    const int barHeight = dotsFor(barHeightMm, dotsPerInch);
    QImage image(qMax(width, symbolWidth), barHeight, QImage::Format_RGB32);
    const int dotsPerMetre = qRound(dotsPerInch * 1000 / millimetresPerInch);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    const int left = (image.width() - symbol->width * module) / 2;
    for (const zint_vector_rect *bar = symbol->vector->rectangles; bar; bar = bar->next) {
        const int first = int(std::lround(bar->x / unitsPerModule));
        const int modules = int(std::lround(bar->width / unitsPerModule));
        painter.fillRect(left + first * module, 0, modules * module, barHeight, Qt::black);
    }
    return image;
}
