/*
 * Shows the KDV table turned on its side: each row from KdvFigures::rows() becomes a column headed
 * by its first cell, with the sums last. The constructor sets the height once; showShares() and
 * clearShares() then change only columns, so the widget keeps its height.
 */
#include "reports/kdvsharestable.h"

#include "reports/kdvfigures.h"
#include "widgets/fonts.h"

#include <QHeaderView>

KdvSharesTable::KdvSharesTable(const QString &name, int points, QWidget *parent)
    : QTableWidget(int(KdvFigures::headings().size()) - 1, 0, parent)
{
    setObjectName(name);
    setFont(sizedFont(font(), points));
    // The figures' headings name the rows; the first heading (the rate) heads the columns.
    setVerticalHeaderLabels(KdvFigures::headings().mid(1));
    for (QHeaderView *header : {horizontalHeader(), verticalHeader()})
        header->setFont(sizedFont(font(), points, true));
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Rows must not grow later: the widget's height is computed once from them and the scroll bars
    // are off.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // No shares still give the TOPLAM column, so the header has a section to measure.
    showShares({});
    // Measured with a column in place: an empty header has no height of its own.
    setFixedHeight(horizontalHeader()->sizeHint().height() + verticalHeader()->length()
                   + 2 * frameWidth());
}

void KdvSharesTable::setTurnoverHeading(const QString &heading)
{
    setVerticalHeaderItem(0, new QTableWidgetItem(heading));
}

void KdvSharesTable::showShares(const std::vector<Kdv::Share> &shares)
{
    const std::vector<QStringList> perRate = KdvFigures::rows(shares);
    // Two rates give three columns; columns left over from a longer list go, with their cells.
    setColumnCount(int(perRate.size()));
    for (int column = 0; column < int(perRate.size()); ++column) {
        const QStringList &figures = perRate[size_t(column)];
        const bool sums = column == int(perRate.size()) - 1;
        setHorizontalHeaderItem(column, new QTableWidgetItem(figures.first()));
        for (int row = 0; row < rowCount(); ++row) {
            // figures.at(0) is the column heading, so row 0 takes figures.at(1), the turnover.
            auto *cell = new QTableWidgetItem(figures.at(row + 1));
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (sums)
                cell->setFont(sizedFont(font(), font().pointSizeF(), true));
            setItem(row, column, cell);
        }
    }
}

void KdvSharesTable::clearShares()
{
    // Unlike showShares({}), this leaves no TOPLAM column either; the row headings stay.
    setColumnCount(0);
}
