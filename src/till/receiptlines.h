#pragma once

#include "common/kdv.h"
#include "common/money.h"

#include <QString>
#include <QStringList>
#include <vector>

// The lines the sale receipt and the return slip lay out alike.
namespace ReceiptLines {

// A label and its figure as the total lines lay them out: the label from the first tab stop, 15
// characters wide, the figure from the third, so that the figures stand under one another on the
// page printer and on a 32-column roll alike.
QString total(const QString &label, Money figure);

// Per rate the base and the KDV, two lines (one line would not fit a 58 mm roll once a base
// reaches four figures), then the KDV in all, worked out as one receipt. Lines of no known rate
// say nothing; none at all: no lines.
QStringList kdv(const std::vector<Kdv::RateTotal> &lines);

// A free text (a name, a reason) on lines of at most `width` characters, broken between words
// where it can, so that a narrow roll does not cut a word where its own line ends.
QStringList wrapped(const QString &text, int width);

}  // namespace ReceiptLines
