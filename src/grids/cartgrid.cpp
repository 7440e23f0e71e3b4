#include "grids/cartgrid.h"

#include "common/colors.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <vector>

namespace {
constexpr double unsetShare = -1;
constexpr int rowPadding = 10;
// What a cell adds around its text: the style's margins on both sides and the grid line.
constexpr int cellMargins = 12;
constexpr int smallestColumn = 24;
}  // namespace

CartGrid::CartGrid(QWidget *parent)
    : QTableView(parent), m_delegate(new GridCellDelegate(this)), m_heading(new GridHeader(this))
{
    setItemDelegate(m_delegate);
    setHorizontalHeader(m_heading);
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
    // The cells cover nearly all of the lines' area, and filling all of it before them at every
    // repaint, as Qt does for a widget that fills its background, cost a tenth of the cart's
    // repaint: paintEvent() fills only what lies beyond the cells.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);

    QFont gridFont;
    gridFont.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                          QStringLiteral("Tinos"), QStringLiteral("DejaVu Serif")});
    gridFont.setStyleHint(QFont::Serif);
    gridFont.setPointSize(15);
    setFont(gridFont);
    updateRowHeight();
    setColours(m_colours);
}

void CartGrid::setModel(QAbstractItemModel *model)
{
    if (this->model())
        disconnect(this->model(), nullptr, this, nullptr);
    QTableView::setModel(model);
    if (!model)
        return;
    connect(model, &QAbstractItemModel::columnsInserted, this, &CartGrid::applyShares);
    connect(model, &QAbstractItemModel::columnsRemoved, this, &CartGrid::applyShares);
    connect(model, &QAbstractItemModel::modelReset, this, &CartGrid::applyShares);
    // The scroll bar comes as soon as the lines outgrow the view, not at the next layout pass,
    // so that whatever lies over the lines can follow at once.
    connect(model, &QAbstractItemModel::rowsInserted, this, &CartGrid::updateGeometries);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &CartGrid::updateGeometries);
    connect(model, &QAbstractItemModel::modelReset, this, &CartGrid::updateGeometries);
    applyShares();
}

void CartGrid::setColumnShare(int column, double share)
{
    if (column < 0)
        return;
    if (m_shares.size() <= column)
        m_shares.resize(column + 1, unsetShare);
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
    const int columns = model() ? model()->columnCount() : 0;
    int left = viewport()->geometry().left() - horizontalOffset();
    for (int before = 0; before < column && before < columns; ++before)
        left += columnWidth(before);
    return left;
}

int CartGrid::columnPixelWidth(int column) const
{
    return columnWidth(column);
}

void CartGrid::setCurrentCell(int row, int column)
{
    if (model())
        setCurrentIndex(model()->index(row, column));
}

void CartGrid::setColours(const Colours &colours)
{
    m_colours = colours;
    m_delegate->setColours(colours);
    m_heading->setColours(colours);
    // Base fills the viewport where there are no cells.
    QPalette gridPalette = palette();
    gridPalette.setColor(QPalette::Base, WinColor::toQColor(colours.beyondCells));
    setPalette(gridPalette);
    viewport()->update();
}

void CartGrid::setColour(qint64 Colours::*role, qint64 colour)
{
    Colours changed = m_colours;
    changed.*role = colour;
    setColours(changed);
}

void CartGrid::applyShares()
{
    const int columns = model() ? model()->columnCount() : 0;
    const int total = viewport()->width();
    double givenShares = 0;
    int columnsWithoutShare = 0;
    for (int column = 0; column < columns; ++column) {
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
    std::vector<int> widths(size_t(qMax(0, columns)), 0);
    for (int column = 0; column < columns; ++column) {
        const double given = m_shares.value(column, unsetShare);
        const double share = given < 0 ? leftOver : given;
        runningShare += share;
        const int edge = qRound(runningShare * total);
        setColumnHidden(column, share <= 0);
        if (share > 0)
            widths[size_t(column)] = qMax(1, edge - previousEdge);
        previousEdge = edge;
    }
    if (m_givingWay >= 0 && m_givingWay < columns) {
        for (auto sample = m_widestTexts.cbegin(); sample != m_widestTexts.cend(); ++sample) {
            const int column = sample.key();
            if (column >= columns || widths[size_t(column)] == 0)
                continue;
            const int needed = fontMetrics().horizontalAdvance(sample.value()) + cellMargins;
            int &spare = widths[size_t(m_givingWay)];
            int &width = widths[size_t(column)];
            const int taken = qBound(0, needed - width, spare - smallestColumn);
            width += taken;
            spare -= taken;
        }
    }
    for (int column = 0; column < columns; ++column)
        if (widths[size_t(column)] > 0)
            setColumnWidth(column, widths[size_t(column)]);
    Q_EMIT columnsPlaced();
}

void CartGrid::setColumnWideEnoughFor(int column, const QString &sample)
{
    m_widestTexts.insert(column, sample);
    applyShares();
}

void CartGrid::setColumnGivingWay(int column)
{
    m_givingWay = column;
    applyShares();
}

void CartGrid::updateRowHeight()
{
    const int height = QFontMetrics(font()).height() + rowPadding;
    verticalHeader()->setDefaultSectionSize(height);
    m_heading->setFixedHeight(height);
    updateGeometries();
}

void CartGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    applyShares();
}

QRect CartGrid::cellArea() const
{
    const int rows = model() ? model()->rowCount() : 0;
    int lastColumn = model() ? model()->columnCount() - 1 : -1;
    while (lastColumn >= 0 && isColumnHidden(lastColumn))
        --lastColumn;
    if (rows == 0 || lastColumn < 0)
        return QRect();
    return QRect(QPoint(0, 0),
                 QPoint(columnViewportPosition(lastColumn) + columnWidth(lastColumn) - 1,
                        rowViewportPosition(rows - 1) + rowHeight(rows - 1) - 1));
}

void CartGrid::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QBrush beyond = viewport()->palette().base();
    for (const QRect &part : event->region() - cellArea())
        painter.fillRect(part, beyond);
    painter.end();
    QTableView::paintEvent(event);
}

bool CartGrid::viewportEvent(QEvent *event)
{
    const bool handled = QTableView::viewportEvent(event);
    // A scroll bar that comes or goes changes the lines' width, not the grid's.
    if (event->type() == QEvent::Resize)
        applyShares();
    return handled;
}

void CartGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_heading->setFont(font());
        updateRowHeight();
        applyShares();  // a column that must show its sample whole needs a new width
    }
}

void CartGrid::mousePressEvent(QMouseEvent *event)
{
    // A tap is handled here alone: no drag selection, no editor, no rubber band.
    event->accept();
    m_pressedCell = QPersistentModelIndex();
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex cell = indexAt(event->position().toPoint());
    if (!cell.isValid())
        return;
    m_pressedCell = cell;
    setCurrentIndex(cell);
}

void CartGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() != Qt::NoButton) {
        event->accept();
        return;
    }
    QTableView::mouseMoveEvent(event);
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
