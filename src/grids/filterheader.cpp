/*
 * Draws a horizontal header whose lower strip holds one line edit per visible column, for typing
 * filters under the labels. m_cells is indexed by logical column and holds null where a column has
 * no cell. labelHeight() divides the two parts: the size hint, the cells' position, the painting
 * and the mouse handling all use it. Whatever changes a section, the font or the strip's height
 * has to lead to placeFilterCells, since no layout manages the cells.
 */
#include "grids/filterheader.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

constexpr int labelPadding = 14;

void paintRed(QLineEdit *cell)
{
    QPalette red = cell->palette();
    // All three groups are set so that the cell keeps its colours when its window is inactive or
    // the cell is disabled.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        red.setColor(group, QPalette::Base, QColor(255, 0, 0));
        red.setColor(group, QPalette::Text, Qt::white);
    }
    cell->setPalette(red);
}

}  // namespace

FilterHeader::FilterHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setSectionsMovable(false);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Fixed);
    setDefaultAlignment(Qt::AlignCenter);
    // Fixed stops the user from dragging section borders, but a width set by code still sends
    // sectionResized, and the cells must follow it.
    connect(this, &QHeaderView::sectionResized, this, &FilterHeader::placeFilterCells);
}

void FilterHeader::setFilterRow(bool shown, const std::vector<bool> &hiddenColumns)
{
    // The former cells are deleted before the list is refilled, so no stale pointer stays in it;
    // deleting a null entry does nothing.
    for (QLineEdit *cell : m_cells)
        delete cell;
    m_cells.assign(hiddenColumns.size(), nullptr);
    m_touchedColumn = -1;
    m_filterRowShown = shown;
    if (shown) {
        for (size_t column = 0; column < hiddenColumns.size(); ++column) {
            if (hiddenColumns[column])
                continue;
            auto *cell = new QLineEdit(viewport());
            // The object name ends in the logical column number, so the third column's cell is
            // "filtre_2".
            cell->setObjectName(QStringLiteral("filtre_%1").arg(column));
            cell->setFrame(false);
            paintRed(cell);
            connect(cell, &QLineEdit::textChanged, this,
                    [this, column] { Q_EMIT filterTextChanged(int(column)); });
            m_cells[column] = cell;
            cell->installEventFilter(this);
            cell->show();
        }
    }
    // Tells the surrounding layout that sizeHint has changed with the strip.
    updateGeometry();
    placeFilterCells();
}

void FilterHeader::setFilterHeight(int height)
{
    m_filterHeight = height;
    updateGeometry();
    placeFilterCells();
}

bool FilterHeader::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // Notes which column's cell last got the focus and passes the event on, so the cell still
        // handles it.
        const auto touched = std::find(m_cells.begin(), m_cells.end(), watched);
        if (touched != m_cells.end())
            m_touchedColumn = int(touched - m_cells.begin());
    }
    return QHeaderView::eventFilter(watched, event);
}

QLineEdit *FilterHeader::filterCell(int column) const
{
    // Null for a column out of range, a hidden one or a header without its filter row; callers
    // must check.
    return column >= 0 && size_t(column) < m_cells.size() ? m_cells[column] : nullptr;
}

QString FilterHeader::filterText(int column) const
{
    const QLineEdit *cell = filterCell(column);
    return cell ? cell->text() : QString();
}

QStringList FilterHeader::filterTexts() const
{
    QStringList texts;
    // One entry per column, empty where there is no cell, so that positions still match the column
    // numbers.
    for (size_t column = 0; column < m_cells.size(); ++column)
        texts.append(filterText(int(column)));
    return texts;
}

void FilterHeader::placeFilterCells()
{
    const int top = labelHeight();
    for (size_t column = 0; column < m_cells.size(); ++column) {
        QLineEdit *cell = m_cells[column];
        if (!cell)
            continue;
        // Positions are in the viewport's coordinates, which are the cells' own as its children.
        const int logical = int(column);
        // One pixel of the header shows between neighbouring cells.
        cell->setGeometry(sectionViewportPosition(logical), top, sectionSize(logical) - 1,
                          m_filterHeight);
        cell->setVisible(!isSectionHidden(logical));
    }
}

QSize FilterHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    // With a font 16 pixels high the label takes 16 + 14 = 30, and a filter height of 20 makes 50.
    size.setHeight(labelHeight() + (m_filterRowShown ? m_filterHeight : 0));
    return size;
}

int FilterHeader::labelHeight() const
{
    return fontMetrics().height() + labelPadding;
}

void FilterHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    // The base class gets only the label's part of the section; with the full height it would
    // centre the text partly behind the filter cell.
    QHeaderView::paintSection(painter, QRect(rect.topLeft(), QSize(rect.width(), labelHeight())),
                              logicalIndex);
}

bool FilterHeader::onLabel(const QMouseEvent *event) const
{
    return event->position().y() < labelHeight();
}

void FilterHeader::mousePressEvent(QMouseEvent *event)
{
    // A press in the strip, such as on the gap between two cells, must not count as a click on the
    // section.
    if (onLabel(event))
        QHeaderView::mousePressEvent(event);
    else
        event->accept();
}

void FilterHeader::mouseReleaseEvent(QMouseEvent *event)
{
    if (onLabel(event))
        QHeaderView::mouseReleaseEvent(event);
    else
        event->accept();
}

void FilterHeader::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (onLabel(event))
        QHeaderView::mouseDoubleClickEvent(event);
    else
        event->accept();
}

void FilterHeader::updateGeometries()
{
    // The base class goes first, so the cells are placed by the updated sections.
    QHeaderView::updateGeometries();
    placeFilterCells();
}

void FilterHeader::changeEvent(QEvent *event)
{
    QHeaderView::changeEvent(event);
    // The label's height comes from the font, so both the size hint and the top of the cells move
    // with it.
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        placeFilterCells();
    }
}
