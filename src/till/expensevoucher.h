#pragma once

#include "data/returns.h"
#include "platform/reportpages.h"

#include <QString>

// The private person a shop pays back for goods returned, as the gider pusulası names them.
// What is not known at the till stays a row of dots, filled in by hand on the printed page.
struct VoucherSeller {
    QString name;
    QString address;
    QString idNumber;  // the TC kimlik no
};

// The gider pusulası of the return `given`, a page for Platform::printPreview: the shop (the
// dukkanadi setting) as the one who makes it out, the date, the goods with their quantity and
// amount, the total, the base and KDV of each rate worked out as one receipt, the seller's name,
// address and TC no, and a box for each side's signature.
PrintedReport expenseVoucher(const Return &given, const VoucherSeller &seller);
