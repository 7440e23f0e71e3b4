#pragma once

#include "platform/gridstyle.h"

#include <QTableView>

// The grid of the sales cart: a view over the cart's model, with the model's header texts as a
// heading that stays in place above the lines when they scroll. Column widths are shares of the
// grid's width (zero hides a column) and follow it when the grid is resized. A tap on a cell
// makes it the current cell and emits cellTapped(); nothing is edited in the grid itself.
class CartGrid : public QTableView {
    Q_OBJECT
public:
    using Colours = GridColours;

    explicit CartGrid(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    // share: the column's part of the grid's inner width, 0.17 for 17 %; 0 hides the column.
    // Columns without a share divide what the others leave equally among them.
    void setColumnShare(int column, double share);
    // Alignment of the texts of a column; without one, numbers are right-aligned and other
    // texts left-aligned. Heading texts are centred.
    void setColumnAlignment(int column, Qt::Alignment alignment);
    // Left edge and width in pixels of a column, in the grid's coordinates.
    int columnLeft(int column) const;
    int columnPixelWidth(int column) const;
    void setCurrentCell(int row, int column);
    void setColours(const Colours &colours);
    Colours colours() const { return m_colours; }

Q_SIGNALS:
    void cellTapped(int row, int column);
    // The columns got new widths or places: the grid or its lines' area (a scroll bar came or
    // went) changed size.
    void columnsPlaced();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void applyShares();
    void updateRowHeight();
    QList<double> m_shares;
    Colours m_colours;
    GridCellDelegate *m_delegate;
    GridHeader *m_heading;
    QPersistentModelIndex m_pressedCell;
};
