#include "platform/cartgrid.h"

#include "common/colors.h"
#include "common/numbertext.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr double unsetShare = -1;
constexpr int rowPadding = 10;
constexpr int headingMargin = 4;  // the style's text margin inside a cell, with a pixel to spare
constexpr int smallestHeadingPoints = 8;

double luminance(const QColor &colour)
{
    auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF())
           + 0.0722 * channel(colour.blueF());
}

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
    if (contrast(text, background) >= 3)
        return text;
    return luminance(background) > 0.4 ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace

// Paints every cell in the grid's colours: the heading row bold and centred in the heading
// colours, the lines in the cell colours, and the grid lines on each cell's right and bottom
// edge (the styles pick their own grid line colour, so the view's grid is off). The colours
// live here, already converted, because painting asks for them for every visible cell.
class CartCellDelegate : public QStyledItemDelegate {
public:
    explicit CartCellDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

    void setColours(const CartGrid::Colours &colours)
    {
        m_cellBack = WinColor::toQColor(colours.cellBack);
        m_cellText = WinColor::toQColor(colours.cellText);
        m_fixedBack = WinColor::toQColor(colours.fixedBack);
        m_fixedText = WinColor::toQColor(colours.fixedText);
        m_selectedBack = WinColor::toQColor(colours.selectedBack);
        m_selectedText = readableOn(WinColor::toQColor(colours.selectedText), m_selectedBack);
        m_gridLines = WinColor::toQColor(colours.gridLines);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem inside = option;
        inside.rect.adjust(0, 0, -1, -1);
        QStyledItemDelegate::paint(painter, inside, index);
        const QRect cell = option.rect;
        painter->save();
        painter->setPen(m_gridLines);
        painter->drawLine(cell.topRight(), cell.bottomRight());
        painter->drawLine(cell.bottomLeft(), cell.bottomRight());
        painter->restore();
    }
    void setColumnAlignment(int column, Qt::Alignment alignment)
    {
        m_alignments.insert(column, alignment);
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const bool heading = index.row() == 0;
        option->backgroundBrush = heading ? m_fixedBack : m_cellBack;
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            option->palette.setColor(group, QPalette::Text, heading ? m_fixedText : m_cellText);
            option->palette.setColor(group, QPalette::Highlight, m_selectedBack);
            option->palette.setColor(group, QPalette::HighlightedText, m_selectedText);
        }
        if (heading) {
            option->font.setBold(true);
            option->displayAlignment = Qt::AlignCenter;
            // A heading is short and must be read whole: it shrinks rather than being cut.
            const int room = option->rect.width() - 2 * headingMargin;
            while (option->font.pointSize() > smallestHeadingPoints
                   && QFontMetrics(option->font).horizontalAdvance(option->text) > room)
                option->font.setPointSize(option->font.pointSize() - 1);
        } else if (m_alignments.contains(index.column())) {
            option->displayAlignment = m_alignments.value(index.column());
        } else {
            option->displayAlignment = NumberText::parse(option->text)
                                           ? Qt::AlignRight | Qt::AlignVCenter
                                           : Qt::AlignLeft | Qt::AlignVCenter;
        }
    }

private:
    QColor m_cellBack, m_cellText, m_fixedBack, m_fixedText, m_selectedBack, m_selectedText,
        m_gridLines;
    QHash<int, Qt::Alignment> m_alignments;
};

// The heading row, drawn above the scrolling lines so that it never scrolls away.
class CartHeadingStrip : public QWidget {
public:
    explicit CartHeadingStrip(CartGrid *grid) : QWidget(grid), m_grid(grid) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        m_grid->paintHeading(painter);
    }
    // Taps on the heading do nothing; they must not fall through to the window.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }

private:
    CartGrid *m_grid;
};

CartGrid::CartGrid(QWidget *parent)
    : QTableWidget(parent), m_delegate(new CartCellDelegate(this)),
      m_headingStrip(new CartHeadingStrip(this))
{
    setItemDelegate(m_delegate);
    horizontalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(0);  // a column may be a single pixel wide
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setShowGrid(false);
    // The barcode box keeps the keyboard focus while the cashier taps the cart.
    setFocusPolicy(Qt::NoFocus);

    QFont gridFont;
    gridFont.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                          QStringLiteral("Tinos"), QStringLiteral("DejaVu Serif")});
    gridFont.setStyleHint(QFont::Serif);
    gridFont.setPointSize(15);
    setFont(gridFont);
    updateRowHeight();
    setColours(m_colours);

    // Whatever moves row 0 (a removed or inserted first row, new columns), the heading follows.
    auto onRowsChanged = [this](const QModelIndex &, int first, int) {
        if (first == 0)
            keepHeadingInPlace();
    };
    connect(model(), &QAbstractItemModel::rowsInserted, this, onRowsChanged);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, onRowsChanged);
    connect(model(), &QAbstractItemModel::columnsInserted, this, [this] { styleRow(0); });
    connect(model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft) {
                if (topLeft.row() == 0)
                    m_headingStrip->update();
            });
    connect(horizontalHeader(), &QHeaderView::sectionResized, m_headingStrip,
            qOverload<>(&QWidget::update));
}

void CartGrid::setRows(int count)
{
    setRowCount(qMax(0, count));
}

void CartGrid::setCols(int count)
{
    setColumnCount(qMax(0, count));
    m_shares.resize(columnCount(), unsetShare);
    applyShares();
}

QString CartGrid::text(int row, int column) const
{
    const QTableWidgetItem *cell = item(row, column);
    return cell ? cell->text() : QString();
}

void CartGrid::setText(int row, int column, const QString &text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    if (QTableWidgetItem *cell = item(row, column)) {
        if (cell->text() != text)
            cell->setText(text);
        return;
    }
    auto *cell = new QTableWidgetItem(text);
    cell->setFlags(row == 0 ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    setItem(row, column, cell);
}

void CartGrid::clearCells()
{
    clearContents();
    styleRow(0);
    m_headingStrip->update();
}

void CartGrid::setColumnShare(int column, double share)
{
    if (column < 0 || column >= columnCount())
        return;
    m_shares.resize(columnCount(), unsetShare);
    m_shares[column] = qMax(0.0, share);
    applyShares();
}

void CartGrid::setColumnAlignment(int column, Qt::Alignment alignment)
{
    m_delegate->setColumnAlignment(column, alignment);
    viewport()->update();
}

int CartGrid::columnLeft(int column) const
{
    int left = viewport()->geometry().left() - horizontalOffset();
    for (int before = 0; before < column && before < columnCount(); ++before)
        left += columnWidth(before);
    return left;
}

int CartGrid::columnPixelWidth(int column) const
{
    return columnWidth(column);
}

void CartGrid::setColours(const Colours &colours)
{
    m_colours = colours;
    m_delegate->setColours(colours);
    // Base fills the viewport where there are no cells.
    QPalette gridPalette = palette();
    gridPalette.setColor(QPalette::Base, WinColor::toQColor(colours.beyondCells));
    setPalette(gridPalette);
    viewport()->update();
    m_headingStrip->update();
}

void CartGrid::applyShares()
{
    const int total = viewport()->width();
    double givenShares = 0;
    int columnsWithoutShare = 0;
    for (int column = 0; column < columnCount(); ++column) {
        const double share = m_shares.value(column, unsetShare);
        if (share < 0)
            ++columnsWithoutShare;
        else
            givenShares += share;
    }
    const double leftOver =
        columnsWithoutShare ? qMax(0.0, 1.0 - givenShares) / columnsWithoutShare : 0;

    // Edges are rounded from the running sum of shares, so that the columns fill the width
    // exactly and never drift by the rounding of each column.
    double runningShare = 0;
    int previousEdge = 0;
    for (int column = 0; column < columnCount(); ++column) {
        const double given = m_shares.value(column, unsetShare);
        const double share = given < 0 ? leftOver : given;
        runningShare += share;
        const int edge = qRound(runningShare * total);
        setColumnHidden(column, share <= 0);
        if (share > 0)
            setColumnWidth(column, qMax(1, edge - previousEdge));
        previousEdge = edge;
    }
    Q_EMIT columnsPlaced();
}

void CartGrid::styleRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    const Qt::ItemFlags flags =
        row == 0 ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    for (int column = 0; column < columnCount(); ++column) {
        QTableWidgetItem *cell = item(row, column);
        // Empty heading cells get an item too: a cell without one would be selectable.
        if (!cell && row == 0) {
            cell = new QTableWidgetItem;
            setItem(row, column, cell);
        }
        if (cell && cell->flags() != flags)
            cell->setFlags(flags);
    }
}

void CartGrid::keepHeadingInPlace()
{
    // Row 0 is drawn by the heading strip; inside the scrolling area it stays hidden.
    for (int row = 0; row < qMin(2, rowCount()); ++row) {
        setRowHidden(row, row == 0);
        styleRow(row);
    }
    updateGeometries();
    m_headingStrip->update();
}

void CartGrid::updateRowHeight()
{
    const int height = QFontMetrics(font()).height() + rowPadding;
    verticalHeader()->setDefaultSectionSize(height);
    updateGeometries();
}

int CartGrid::headingHeight() const
{
    return rowCount() > 0 ? verticalHeader()->defaultSectionSize() : 0;
}

void CartGrid::updateGeometries()
{
    QTableWidget::updateGeometries();
    // The table view resets the viewport margins for its (hidden) headers; the heading strip
    // takes the top margin instead.
    const int heading = headingHeight();
    setViewportMargins(0, heading, 0, 0);
    const QRect area = viewport()->geometry();
    m_headingStrip->setGeometry(area.left(), area.top() - heading, area.width(), heading);
    m_headingStrip->setVisible(heading > 0);
}

void CartGrid::paintHeading(QPainter &painter)
{
    const int height = m_headingStrip->height();
    painter.fillRect(m_headingStrip->rect(), WinColor::toQColor(m_colours.beyondCells));
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    for (int column = 0; column < columnCount(); ++column) {
        const int width = columnWidth(column);
        if (isColumnHidden(column) || width <= 0)
            continue;
        option.rect = QRect(columnViewportPosition(column), 0, width, height);
        m_delegate->paint(&painter, option, model()->index(0, column));
    }
}

void CartGrid::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    applyShares();
}

void CartGrid::changeEvent(QEvent *event)
{
    QTableWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateRowHeight();
}

void CartGrid::mousePressEvent(QMouseEvent *event)
{
    // A tap is handled here alone: no drag selection, no editor, no rubber band.
    event->accept();
    m_pressedCell = QPersistentModelIndex();
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex cell = indexAt(event->position().toPoint());
    if (!cell.isValid() || cell.row() == 0)
        return;
    m_pressedCell = cell;
    setCurrentCell(cell.row(), cell.column());
}

void CartGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() != Qt::NoButton) {
        event->accept();
        return;
    }
    QTableWidget::mouseMoveEvent(event);
}

void CartGrid::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !m_pressedCell.isValid())
        return;
    const QModelIndex cell = indexAt(event->position().toPoint());
    const QModelIndex pressed = m_pressedCell;
    m_pressedCell = QPersistentModelIndex();
    if (cell == pressed)
        Q_EMIT cellTapped(cell.row(), cell.column());
}

void CartGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A quick second tap is a tap like the first.
    mousePressEvent(event);
}
