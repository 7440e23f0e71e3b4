#pragma once

#include <QTableWidget>

class CartCellDelegate;

// The text grid of the sales cart: cells addressed by row and column, row 0 being the fixed
// heading row inside the grid. Column widths are shares of the grid's width (zero hides a
// column) and follow it when the grid is resized. A tap on a cell makes it the current cell and
// emits cellTapped().
//
// The heading row stays in place above the lines when they scroll; it cannot be tapped, selected
// or made the current cell. Cells are read-only text.
class CartGrid : public QTableWidget {
    Q_OBJECT
public:
    struct Colours {  // Windows colour integers
        qint64 cellBack = 14737632;
        qint64 cellText = 0;
        qint64 gridLines = 12632256;
        qint64 fixedBack = 8421631;
        qint64 fixedText = 0;
        qint64 selectedBack = 14737632;
        qint64 selectedText = 0x8000000E;
        qint64 beyondCells = 14737632;
    };

    explicit CartGrid(QWidget *parent = nullptr);

    int rows() const { return rowCount(); }
    void setRows(int count);
    int cols() const { return columnCount(); }
    void setCols(int count);
    QString text(int row, int column) const;
    void setText(int row, int column, const QString &text);
    // Empties every cell.
    void clearCells();
    // share: the column's part of the grid's inner width, 0.17 for 17 %; 0 hides the column.
    // Columns without a share divide what the others leave equally among them.
    void setColumnShare(int column, double share);
    // Alignment of the texts of a column; without one, numbers are right-aligned and other
    // texts left-aligned. Heading texts are centred.
    void setColumnAlignment(int column, Qt::Alignment alignment);
    // Left edge and width in pixels of a column, in the grid's coordinates.
    int columnLeft(int column) const;
    int columnPixelWidth(int column) const;
    void setColours(const Colours &colours);
    Colours colours() const { return m_colours; }

Q_SIGNALS:
    void cellTapped(int row, int column);
    // The columns got new widths or places: the grid or its lines' area (a scroll bar came or
    // went) changed size.
    void columnsPlaced();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void updateGeometries() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    friend class CartHeadingStrip;
    void applyShares();
    void styleRow(int row);
    void keepHeadingInPlace();
    void updateRowHeight();
    int headingHeight() const;
    void paintHeading(QPainter &painter);
    QList<double> m_shares;
    Colours m_colours;
    CartCellDelegate *m_delegate;
    QWidget *m_headingStrip;
    QPersistentModelIndex m_pressedCell;
};
