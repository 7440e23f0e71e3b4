#pragma once

#include <QTableWidget>

// The text grid of the sales cart: cells addressed by row and column, row 0 being the fixed
// heading row inside the grid. Column widths are shares of the grid's width (zero hides a
// column) and follow it when the grid is resized. A tap on a cell makes it the current cell and
// emits cellTapped().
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
    void setColumnShare(int column, double share);
    // Left edge and width in pixels of a column, in the grid's coordinates.
    int columnLeft(int column) const;
    int columnPixelWidth(int column) const;
    void setColours(const Colours &colours);
    Colours colours() const { return m_colours; }

Q_SIGNALS:
    void cellTapped(int row, int column);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyShares();
    void styleRow(int row);
    QList<double> m_shares;
    Colours m_colours;
};
