/*
 * Draws the grids' cells and heading from one palette, converted once from Windows colour
 * integers. When a view paints a cell, paint hands a rectangle one pixel smaller to the base
 * delegate, which calls back initStyleOption for colours and alignment; the grid lines then go on
 * the pixels left over. The heading paints its own viewport and swallows mouse events. Delegate
 * and heading each hold a palette of their own, so new colours must be given to both.
 */
#include "grids/gridstyle.h"

#include "common/colors.h"
#include "common/numbertext.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace {

constexpr int headingMargin = 4;  // the style's text margin inside a cell, with a pixel to spare
constexpr int smallestHeadingPoints = 8;

// Relative luminance from 0 (black) to 1 (white): each channel is made linear before weighting,
// because stored values do not grow in step with light.
double luminance(const QColor &colour)
{
    auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF())
           + 0.0722 * channel(colour.blueF());
}

// Ratio from 1 (same lightness) to 21 (black and white), whichever colour comes first; the added
// 0.05 also keeps the divisor above zero for black.
double contrast(const QColor &first, const QColor &second)
{
    const double a = luminance(first);
    const double b = luminance(second);
    return (qMax(a, b) + 0.05) / (qMin(a, b) + 0.05);
}

// Some themes pair the selection's background with a text colour of nearly the same lightness
// (white on light grey); the selected cell's text must stay readable all the same.
QColor readableOn(const QColor &text, const QColor &background)
{
    // White on (224, 224, 224) has luminances 1 and about 0.75, so the ratio is 1.05 / 0.80, about
    // 1.3: below 3, and as 0.75 is above 0.4 the text becomes black.
    if (contrast(text, background) >= 3)
        return text;
    return luminance(background) > 0.4 ? QColor(Qt::black) : QColor(Qt::white);
}

// The lines lie on the last pixel column and row inside the cell, so neighbouring cells do not
// draw over each other's lines.
void drawGridLines(QPainter *painter, const QRect &cell, const QColor &colour)
{
    painter->save();
    painter->setPen(colour);
    painter->drawLine(cell.topRight(), cell.bottomRight());
    painter->drawLine(cell.bottomLeft(), cell.bottomRight());
    painter->restore();
}

} // namespace

// Members are initialised in the order of their declaration: selectedBack must stay declared
// before selectedText, which reads it here.
GridPalette::GridPalette(const GridColours &colours)
    : cellBack(WinColor::toQColor(colours.cellBack)),
      cellText(WinColor::toQColor(colours.cellText)),
      gridLines(WinColor::toQColor(colours.gridLines)),
      fixedBack(WinColor::toQColor(colours.fixedBack)),
      fixedText(WinColor::toQColor(colours.fixedText)),
      selectedBack(WinColor::toQColor(colours.selectedBack)),
      selectedText(readableOn(WinColor::toQColor(colours.selectedText), selectedBack)),
      beyondCells(WinColor::toQColor(colours.beyondCells))
{
}

GridCellDelegate::GridCellDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

void GridCellDelegate::setColumnAlignment(int column, Qt::Alignment alignment)
{
    m_alignments.insert(column, alignment);
}

void GridCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    QStyleOptionViewItem inside = option;
    // Keeps the background and the selection off the pixels where the grid lines go.
    inside.rect.adjust(0, 0, -1, -1);
    QStyledItemDelegate::paint(painter, inside, index);
    drawGridLines(painter, option.rect, m_palette.gridLines);
}

void GridCellDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // The base call comes first: it fills in the text that the alignment below looks at, and would
    // overwrite colours set before it.
    QStyledItemDelegate::initStyleOption(option, index);
    option->backgroundBrush = m_palette.cellBack;
    // Both groups get the same colours, so a selection looks the same when its window loses the
    // focus.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        option->palette.setColor(group, QPalette::Text, m_palette.cellText);
        option->palette.setColor(group, QPalette::Highlight, m_palette.selectedBack);
        option->palette.setColor(group, QPalette::HighlightedText, m_palette.selectedText);
    }
    // An alignment set for the column wins over the one chosen from the text.
    if (m_alignments.contains(index.column()))
        option->displayAlignment = m_alignments.value(index.column());
    else
        option->displayAlignment = NumberText::parse(option->text)
                                       ? Qt::AlignRight | Qt::AlignVCenter
                                       : Qt::AlignLeft | Qt::AlignVCenter;
}

GridHeader::GridHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(false);
    setSectionsMovable(false);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Fixed);
    setMinimumSectionSize(0);  // a column may be a single pixel wide
}

void GridHeader::setColours(const GridColours &colours)
{
    m_palette = GridPalette(colours);
    viewport()->update();
}

void GridHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    // The whole viewport is filled first, which colours the part to the right of the last column.
    painter.fillRect(viewport()->rect(), m_palette.beyondCells);
    for (int section = 0; section < count(); ++section) {
        const int width = sectionSize(section);
        if (isSectionHidden(section) || width <= 0)
            continue;
        paintSection(&painter, QRect(sectionViewportPosition(section), 0, width, height()),
                     section);
    }
}

void GridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    painter->save();
    painter->fillRect(rect.adjusted(0, 0, -1, -1), m_palette.fixedBack);
    const QString text = model() ? model()->headerData(logicalIndex, orientation()).toString()
                                 : QString();
    QFont font = this->font();
    font.setBold(true);
    // A heading is short and must be read whole: it shrinks rather than being cut.
    const int room = rect.width() - 2 * headingMargin;
    // A column 60 pixels wide leaves 52 for the text. The size drops a point at a time down to 8;
    // a font set in pixels reports -1 points and keeps its size.
    while (font.pointSize() > smallestHeadingPoints
           && QFontMetrics(font).horizontalAdvance(text) > room)
        font.setPointSize(font.pointSize() - 1);
    painter->setFont(font);
    painter->setPen(m_palette.fixedText);
    painter->drawText(rect.adjusted(headingMargin, 0, -headingMargin, -1), Qt::AlignCenter, text);
    painter->restore();
    drawGridLines(painter, rect, m_palette.gridLines);
}

// Accepting without calling the base class keeps QHeaderView's own mouse handling from starting;
// the three handlers below do the same.
void GridHeader::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void GridHeader::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

void GridHeader::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void GridHeader::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}
