#pragma once

#include "common/kdv.h"
#include "common/money.h"
#include "data/returns.h"

#include <QDateTime>
#include <QString>

// The figures of one computation of the Z report, as the window shows them.
struct ZReportFigures {
    QString firstSale;
    QString lastSale;
    Money turnover;
    qint64 sales = 0;
    qint64 deletedLines = 0;  // of the range's sales, deleted from the sales report since
    Money deletedTurnover;
    // How the turnover was paid, and what customers paid on their accounts.
    Money cardSales;
    Money accountSales;
    Money receivedCash;
    Money receivedCard;
    // The range's KDV per rate: each receipt's as it said it, added up (deleted lines left out).
    std::vector<Kdv::Share> kdvShares;
    // Sales parked and not taken back yet, as the report is made (not turnover).
    qint64 parkedSales = 0;
    Money parkedTotal;
    // Goods taken back in the range, by how they were refunded, with their KDV per rate as
    // their İADE FİŞLERİ said it. A return never changes its sale, so the turnover above still
    // holds what was sold; the returns come off it only in the net figures.
    ReturnFigures returns;

    // The turnover not paid by card or on account.
    Money cashSales() const { return turnover - cardSales - accountSales; }
    // What the drawer holds beyond its float: cash sales and cash paid on accounts, less the
    // cash handed back for returns.
    Money drawerCash() const { return cashSales() + receivedCash - returns.cash; }
    // What was sold less what came back.
    Money netTurnover() const { return turnover - returns.total; }
};

// "1.234,50 TL.": an amount as the window's payment lines and the printout show it.
QString inLira(Money amount);

// "1 satır, 1,01 TL.": the deleted lines of the range, as the window and the printout say it.
QString deletedLinesText(const ZReportFigures &figures);

// "2 satış, 16,00 TL.": the parked sales still open, as the window and the printout say it.
QString parkedSalesText(const ZReportFigures &figures);

// "3 iade (1 fişsiz), 45,00 TL.": the range's returns, as the window and the printout say it.
QString returnsText(const ZReportFigures &figures);

// The printed Z report: the range with its times, the first and the last sale, the turnover,
// the number of sales, the deleted lines, the turnover by payment, the returns by how they were
// refunded, the cash the drawer should hold and the net turnover, the KDV per rate (turnover,
// base, KDV) of the sales and of the returns with their totals and the net KDV, in the
// plain-text lines the shop's printers have always printed (CR LF line ends, three blank lines
// to feed the paper out).
QString zReportText(const QDateTime &from, const QDateTime &to, const ZReportFigures &figures);
