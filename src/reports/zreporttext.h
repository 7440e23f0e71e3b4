#pragma once

#include "common/money.h"

#include <QDate>
#include <QString>

// The printed Z report: the range's dates, the first and the last sale as the window shows
// them and the turnover, in the plain-text lines the shop's printers have always printed
// (CR LF line ends, three blank lines to feed the paper out).
QString zReportText(const QDate &from, const QDate &to, const QString &firstSale,
                    const QString &lastSale, Money turnover);
