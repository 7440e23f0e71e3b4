#pragma once

#include "common/money.h"

#include <QDateTime>
#include <QString>
#include <vector>

// One line of a sale put aside, as it was scanned: the product, the quantity and the price the
// customer was told, with the figures the sale is stored with once it is completed.
struct ParkedLine {
    QString barkod;
    QString urun;
    Quantity adet;
    Money fiyat;
    double alis = 0;        // the catalogue's purchase figure, as the file held it
    Money profitWhenAdded;  // the line's profit when it was scanned
    int kdv = 0;            // the rate the line was scanned at, whole percent
};

// A sale put aside at a till (BEKLET) for its customer to come back to. It is stored once (the
// parking's identity is claimed first) and taken back once: the sale then goes on under the
// identity it is stored with, so that however it was taken it is sold once.
struct ParkedSale {
    QString parkId;  // the identity of this parking
    QString saleId;  // the identity the sale is stored under once it is completed
    QString till;    // the till that parked it (its name)
    QString cashier;
    QDateTime parkedAt;
    QString note;  // the cashier's words, "mavi ceketli bey"
    Money total;
    std::vector<ParkedLine> lines;  // in cart order; empty in a list of parked sales
    bool keptAtTill = false;        // in the till's own copy, not yet on the server
};

// The parked sales nobody took back yet, for the Z report: not turnover.
struct ParkedFigures {
    qint64 count = 0;
    Money total;
};
