#pragma once

#include "common/kdv.h"

#include <QTableWidget>
#include <vector>

// The reports' small table of the range's KDV: a column per rate and one of the sums, each
// with the turnover (KDV included), the base and the KDV, so that it stays three rows tall
// however many rates were sold. Read-only and out of the focus chain.
class KdvSharesTable : public QTableWidget {
    Q_OBJECT
public:
    KdvSharesTable(const QString &name, int points, QWidget *parent);

    // The first row's heading, "SATIŞ (KDV DAHİL)" unless a table of other figures says what
    // its totals are.
    void setTurnoverHeading(const QString &heading);
    void showShares(const std::vector<Kdv::Share> &shares);
    // No figures (a range that could not be read): only the row headings stay.
    void clearShares();
};
