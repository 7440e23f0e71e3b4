#pragma once

#include "common/kdv.h"

#include <QString>
#include <QStringList>
#include <vector>

// The KDV of a range, rate by rate, as the reports show, print and export it: a row per rate
// (turnover with KDV, base, KDV), then the sums.
namespace KdvFigures {

// "%20"; lines sold before rates were kept have no rate: "ORAN YOK".
QString rateText(const std::optional<int> &rate);
// The KDV of every rate added up.
Money totalKdv(const std::vector<Kdv::Share> &shares);
// The table's headings, and its rows: one per share in the order given, then "TOPLAM".
QStringList headings();
std::vector<QStringList> rows(const std::vector<Kdv::Share> &shares);
// The same table as HTML, for the files the reports write: cells escaped, figures right-aligned.
QString htmlTable(const std::vector<Kdv::Share> &shares, const QString &caption);

}  // namespace KdvFigures
