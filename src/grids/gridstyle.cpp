#include "grids/gridstyle.h"

#include "common/colors.h"

#include <QApplication>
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

// Filled rather than drawn with a pen: the same pixels, in a fraction of the time at every cell.
void drawGridLines(QPainter *painter, const QRect &cell, const QColor &colour)
{
    painter->fillRect(QRect(cell.right(), cell.top(), 1, cell.height()), colour);
    painter->fillRect(QRect(cell.left(), cell.bottom(), cell.width(), 1), colour);
}

}  // namespace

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
    const bool selected = option.state & QStyle::State_Selected;
    const bool enabled = option.state & QStyle::State_Enabled;
    const QRect inside = option.rect.adjusted(0, 0, -1, -1);
    // A disabled grid keeps its cells' background and greys its texts and selection, as the
    // style does.
    if (selected)
        painter->fillRect(inside, enabled ? m_palette.selectedBack
                                          : option.palette.color(QPalette::Disabled,
                                                                 QPalette::Highlight));
    else
        painter->fillRect(inside, m_palette.cellBack);

    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty()) {
        const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
        // The style's own margin beside a cell's text.
        const int margin =
            style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
        const QRect room = inside.adjusted(margin, 0, -margin, 0);
        const CellTexts::Laid &laid =
            m_texts.laidOut(text, room.width(), option.font, option.textElideMode);
        const Qt::Alignment alignment = m_alignments.value(
            index.column(), laid.isNumber ? Qt::AlignRight | Qt::AlignVCenter
                                          : Qt::AlignLeft | Qt::AlignVCenter);
        const QRect at = QStyle::alignedRect(option.direction, alignment, laid.size, room);
        QColor ink = selected ? m_palette.selectedText : m_palette.cellText;
        if (!enabled)
            ink = option.palette.color(QPalette::Disabled,
                                       selected ? QPalette::HighlightedText : QPalette::Text);
        painter->setFont(option.font);
        painter->setPen(ink);
        // Even the ellipsis may not fit a very narrow column: the text stays in its cell.
        const bool overflows = at.width() > room.width();
        if (overflows) {
            painter->save();
            painter->setClipRect(inside);
        }
        painter->drawStaticText(at.topLeft(), laid.text);
        if (overflows)
            painter->restore();
    }
    drawGridLines(painter, option.rect, m_palette.gridLines);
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
