#pragma once

#include "data/returns.h"

#include <QString>
#include <optional>

// The İADE FİŞİ of the return `given` as the till prints it, on the page printer or on a roll of
// 32 columns without a line carried over: its title, date and time, its own number, the number of
// the sale it gives back from (`saleNumber`; for a return without a receipt "FİŞSİZ İADE" and the
// reason instead), each returned line (its name on lines of its own, quantity × price = refund),
// the refund in all and how it was paid back, part by part for a split, the base and KDV of each
// rate as the sale receipt works them out, and a line for the customer to sign. Lines end in
// CR LF, as the sale receipt's; its barcode, the return's number, travels beside it.
QString buildReturnReceipt(const Return &given, const std::optional<SaleNumber> &saleNumber);
