#pragma once

#include "grids/gridstyle.h"

#include <QHash>
#include <QTableView>

// The grid of the sales cart: a view over the cart's model, with the model's header texts as a
// heading that stays in place above the lines when they scroll. Column widths are shares of the
// grid's width (zero hides a column) and follow it when the grid is resized. A tap on a cell
// makes it the current cell and emits cellTapped(); nothing is edited in the grid itself.
class CartGrid : public QTableView {
    Q_OBJECT
    Q_PROPERTY(qint64 cellback READ cellback WRITE setCellback)
    Q_PROPERTY(qint64 celltext READ celltext WRITE setCelltext)
    Q_PROPERTY(qint64 gridlines READ gridlines WRITE setGridlines)
    Q_PROPERTY(qint64 fixedback READ fixedback WRITE setFixedback)
    Q_PROPERTY(qint64 fixedtext READ fixedtext WRITE setFixedtext)
    Q_PROPERTY(qint64 selectedback READ selectedback WRITE setSelectedback)
    Q_PROPERTY(qint64 selectedtext READ selectedtext WRITE setSelectedtext)
    Q_PROPERTY(qint64 beyondcells READ beyondcells WRITE setBeyondcells)
public:
    using Colours = GridColours;

    explicit CartGrid(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    // share: the column's part of the grid's inner width, 0.17 for 17 %; 0 hides the column.
    // Columns without a share divide what the others leave equally among them.
    void setColumnShare(int column, double share);
    // The column is never narrower than `sample` in the grid's font (a 13-digit barcode read
    // whole); what it lacks is taken from the column that gives way, which a reader still
    // recognises when cut.
    void setColumnWideEnoughFor(int column, const QString &sample);
    void setColumnGivingWay(int column);
    // Alignment of the texts of a column; without one, numbers are right-aligned and other
    // texts left-aligned. Heading texts are centred.
    void setColumnAlignment(int column, Qt::Alignment alignment);
    // Left edge and width in pixels of a column, in the grid's coordinates.
    int columnLeft(int column) const;
    int columnPixelWidth(int column) const;
    void setCurrentCell(int row, int column);
    void setColours(const Colours &colours);
    Colours colours() const { return m_colours; }
    qint64 cellback() const { return m_colours.cellBack; }
    qint64 celltext() const { return m_colours.cellText; }
    qint64 gridlines() const { return m_colours.gridLines; }
    qint64 fixedback() const { return m_colours.fixedBack; }
    qint64 fixedtext() const { return m_colours.fixedText; }
    qint64 selectedback() const { return m_colours.selectedBack; }
    qint64 selectedtext() const { return m_colours.selectedText; }
    qint64 beyondcells() const { return m_colours.beyondCells; }
    void setCellback(qint64 colour) { setColour(&Colours::cellBack, colour); }
    void setCelltext(qint64 colour) { setColour(&Colours::cellText, colour); }
    void setGridlines(qint64 colour) { setColour(&Colours::gridLines, colour); }
    void setFixedback(qint64 colour) { setColour(&Colours::fixedBack, colour); }
    void setFixedtext(qint64 colour) { setColour(&Colours::fixedText, colour); }
    void setSelectedback(qint64 colour) { setColour(&Colours::selectedBack, colour); }
    void setSelectedtext(qint64 colour) { setColour(&Colours::selectedText, colour); }
    void setBeyondcells(qint64 colour) { setColour(&Colours::beyondCells, colour); }

Q_SIGNALS:
    void cellTapped(int row, int column);
    // The columns got new widths or places: the grid or its lines' area (a scroll bar came or
    // went) changed size.
    void columnsPlaced();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void setColour(qint64 Colours::*role, qint64 colour);
    void applyShares();
    void updateRowHeight();
    // The part of the lines' area that the cells cover, in the viewport's coordinates.
    QRect cellArea() const;
    QList<double> m_shares;
    QHash<int, QString> m_widestTexts;
    int m_givingWay = -1;
    Colours m_colours;
    GridCellDelegate *m_delegate;
    GridHeader *m_heading;
    QPersistentModelIndex m_pressedCell;
};
