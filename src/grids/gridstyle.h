#pragma once

#include "grids/celltexts.h"

#include <QHash>
#include <QHeaderView>
#include <QStyledItemDelegate>

// The look the program's grids share: cells and heading in Windows colour integers, grid lines
// on each cell's right and bottom edge, numbers right-aligned and other texts left-aligned.
struct GridColours {  // Windows colour integers
    qint64 cellBack = 14737632;
    qint64 cellText = 0;
    qint64 gridLines = 12632256;
    qint64 fixedBack = 8421631;  // the heading
    qint64 fixedText = 0;
    qint64 selectedBack = 14737632;
    qint64 selectedText = 0x8000000E;
    qint64 beyondCells = 14737632;
};

// The colours converted once: painting asks for them for every visible cell.
struct GridPalette {
    explicit GridPalette(const GridColours &colours);
    QColor cellBack, cellText, gridLines, fixedBack, fixedText, selectedBack, selectedText,
        beyondCells;
};

// Paints the cells of a grid: the background, the text of the display role on one line, and
// the grid lines, which the delegate draws because the styles pick their own grid line colour
// (the view's own grid is off). Cells are drawn here rather than by the style, each text laid
// out once (CellTexts); the cart's grid never takes the keyboard focus, so no cell has a focus
// frame.
class GridCellDelegate : public QStyledItemDelegate {
public:
    explicit GridCellDelegate(QObject *parent);
    void setColours(const GridColours &colours) { m_palette = GridPalette(colours); }
    void setColumnAlignment(int column, Qt::Alignment alignment);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    GridPalette m_palette{GridColours{}};
    QHash<int, Qt::Alignment> m_alignments;
    mutable CellTexts m_texts;  // filled as the cells are painted
};

// The heading of a grid: the model's header texts, bold and centred in the heading colours,
// shrunk rather than cut when a column is narrow. It cannot be clicked, dragged or resized by
// hand, and taps on it go no further.
class GridHeader : public QHeaderView {
public:
    explicit GridHeader(QWidget *parent);
    void setColours(const GridColours &colours);

protected:
    void paintEvent(QPaintEvent *event) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    GridPalette m_palette{GridColours{}};
};
