/*
 * Shows a model's rows in a touch-sized table, with filter cells in the header and a strip of
 * footers below. Loads, sorts and filter changes take one path: the current column is noted, the
 * model rebuilds its shown rows, and restoreCurrentRow() picks the row to highlight. Shown row
 * numbers change with each of these steps, so rows are remembered by their loaded row within a
 * step and by their key value across loads. Margins, column widths, footers and filter cells are
 * all placed from updateGeometries(). Columns must be set before footer texts, because
 * setColumns() makes the list that holds them.
 */
#include "grids/datagrid.h"

#include "grids/datagridmodel.h"
#include "grids/filterheader.h"
#include "platform/reportpages.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScroller>
#include <algorithm>

namespace {

constexpr int smallestFingerRow = 40;  // pixels; a row a fingertip hits without its neighbours
constexpr int rowPadding = 16;
// The floor for a column in applyDesignWidths(), both when a shortage is shared out and when one
// column gives way to another.
constexpr int smallestColumn = 24;
// What a cell adds around its text: the style's margins on both sides and the grid line.
constexpr int cellMargins = 12;

// Quotes are escaped as well as angle brackets and ampersands, so the result also fits inside a
// quoted attribute, as the table's width needs.
QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

}  // namespace

// The footers, drawn in a strip under the rows and kept under their columns.
class FooterStrip : public QWidget {
public:
    explicit FooterStrip(DataGrid *grid) : QWidget(grid), m_grid(grid) {}

protected:
    // The grid does the drawing, since the column positions, footer texts and palette are its own;
    // the strip only supplies the surface.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        m_grid->paintFooters(painter);
    }

private:
    DataGrid *m_grid;
};

// All three helpers exist before the body runs, because the calls in it can already reach the
// updateGeometries() override, which uses each of them.
DataGrid::DataGrid(QWidget *parent)
    : QTableView(parent), m_model(new DataGridModel(this)), m_header(new FilterHeader(this)),
      m_footerStrip(new FooterStrip(this))
{
    setHorizontalHeader(m_header);
    setModel(m_model);
    verticalHeader()->hide();
    // With fixed sections neither the user nor the contents change a row's height, so the default
    // section size set in updateTouchSizes() holds for every row.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Tab moves the focus out of the grid instead of from cell to cell.
    setTabKeyNavigation(false);
    // Dragging with a finger needs pixel steps; item steps would make the list jump by whole rows
    // and columns.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_footerStrip->hide();

    // A finger drags the list; a tap still selects.
    QScroller::grabGesture(viewport(), QScroller::LeftMouseButtonGesture);

    connect(m_header, &QHeaderView::sectionClicked, this, &DataGrid::onHeaderTapped);
    connect(m_header, &FilterHeader::filterTextChanged, this, &DataGrid::onFilterTextChanged);
    updateTouchSizes();
}

void DataGrid::setColumns(std::vector<DataGridColumn> columns)
{
    // The hidden flags are copied out first, because the columns are moved into the model and
    // can't be read here afterwards.
    std::vector<bool> hidden;
    for (const DataGridColumn &column : columns)
        hidden.push_back(column.hidden);
    m_model->setColumns(std::move(columns));
    for (size_t column = 0; column < hidden.size(); ++column)
        setColumnHidden(int(column), hidden[column]);
    m_header->setFilterRow(m_header->filterRowShown(), hidden);
    // One empty text per column, hidden ones included, so that a footer is found by the same
    // number as its column.
    m_footerTexts = QStringList(qsizetype(hidden.size()));
    // The key was a value from the old columns and names no row of the new ones.
    m_recordedKey = QVariant();
    // The grid may be exactly as wide as before, and applyDesignWidths() would then return without
    // giving the new columns their widths; -1 matches no real width.
    m_widthsAppliedFor = -1;
    applyDesignWidths();
}

// Belongs before the first touch: a key is stored as the value this column had at that moment and
// is not converted when the column changes.
void DataGrid::setKeyColumn(int column)
{
    m_model->setKeyColumn(column);
}

void DataGrid::setFilterRowShown(bool shown)
{
    std::vector<bool> hidden;
    for (const DataGridColumn &column : m_model->columns())
        hidden.push_back(column.hidden);
    m_header->setFilterRow(shown, hidden);
    // The header changes height with its filter row, so the rows' area, the footers and the filter
    // cells need new places.
    updateGeometries();
}

void DataGrid::setFootersShown(bool shown)
{
    // The flag comes before updateGeometries(), which reads it through footerHeight() to reserve
    // or give back the room under the rows.
    m_footersShown = shown;
    m_footerStrip->setVisible(shown);
    updateGeometries();
}

// A column outside the list made by setColumns() is ignored. A repaint is enough, as a long text
// shrinks to its column and never changes the layout.
void DataGrid::setFooterText(int column, const QString &text)
{
    if (column < 0 || column >= m_footerTexts.size())
        return;
    m_footerTexts[column] = text;
    m_footerStrip->update();
}

QString DataGrid::footerText(int column) const
{
    return m_footerTexts.value(column);
}

void DataGrid::setRows(std::vector<QVariantList> rows)
{
    // Read before the load, which may leave no valid current index. The touched row is looked up
    // after it, so a key that stood in loaded row 5 and now stands in row 2 is found in row 2.
    const int column = currentIndex().isValid() ? currentIndex().column() : -1;
    m_model->setRows(std::move(rows));
    restoreCurrentRow(recordedLoadedRow(), column);
}

void DataGrid::setColumnValues(std::vector<DataGridColumnValues> columns)
{
    const int column = currentIndex().isValid() ? currentIndex().column() : -1;
    m_model->setColumnValues(std::move(columns));
    restoreCurrentRow(recordedLoadedRow(), column);
}

int DataGrid::shownRowCount() const
{
    return m_model->rowCount();
}

QString DataGrid::shownText(int shownRow, int column) const
{
    // Shown rows count what is left after filtering, in sorted order, while the model's texts are
    // addressed by loaded row; loadedRowAt() translates between the two and needs a number in
    // range.
    if (shownRow < 0 || shownRow >= m_model->rowCount())
        return {};
    return m_model->text(m_model->loadedRowAt(shownRow), column);
}

QVariant DataGrid::shownValue(int shownRow, int column) const
{
    if (shownRow < 0 || shownRow >= m_model->rowCount())
        return {};
    return m_model->value(m_model->loadedRowAt(shownRow), column);
}

QString DataGrid::filterText(int column) const
{
    return m_header->filterText(column);
}

QLineEdit *DataGrid::filterCell(int column) const
{
    return m_header->filterCell(column);
}

// The touched column wins while it has a filter cell, then the first text column with one, then
// the first column with one. With cells on a number column 0 and a text column 1, and none
// touched, the answer is 1; without the text column it is 0.
int DataGrid::keyboardFilterColumn() const
{
    if (filterCell(m_header->touchedColumn()))
        return m_header->touchedColumn();
    const std::vector<DataGridColumn> &columns = m_model->columns();
    int first = -1;
    for (int column = 0; column < int(columns.size()); ++column) {
        if (!filterCell(column))
            continue;
        if (columns[size_t(column)].kind == DataGridColumn::Kind::Text)
            return column;
        if (first < 0)
            first = column;
    }
    return first;
}

bool DataGrid::isNumberColumn(int column) const
{
    const std::vector<DataGridColumn> &columns = m_model->columns();
    // The sign is checked before the cast, which would turn -1 into a huge index.
    return column >= 0 && size_t(column) < columns.size()
           && columns[size_t(column)].kind == DataGridColumn::Kind::Number;
}

void DataGrid::typeIntoFilter(int column, const QString &text)
{
    QLineEdit *cell = filterCell(column);
    if (!cell)
        return;
    cell->setText(text);
    cell->setFocus(Qt::OtherFocusReason);
    // Puts the cursor behind the text without selecting it, so the next character typed is
    // appended instead of replacing everything.
    cell->end(false);
}

void DataGrid::sortRows(int column, Qt::SortOrder order)
{
    const int currentColumn = currentIndex().isValid() ? currentIndex().column() : -1;
    // The current row is taken as a loaded row before sorting, since its shown number is about to
    // change: loaded row 7 may move from shown row 3 to shown row 0 and is still found. Without a
    // current row the touched one is used.
    const std::optional<int> current = currentLoadedRow();
    m_model->sortRows(column, order);
    restoreCurrentRow(current ? current : recordedLoadedRow(), currentColumn);
}

// Prefers the touched row to the current one, as a load does, and leaves the direction of the last
// header tap as it is.
void DataGrid::showGivenOrder()
{
    const int column = currentIndex().isValid() ? currentIndex().column() : -1;
    m_model->unsort();
    restoreCurrentRow(recordedLoadedRow(), column);
}

bool DataGrid::filterActive() const
{
    const QStringList texts = m_header->filterTexts();
    return std::any_of(texts.begin(), texts.end(),
                       [](const QString &text) { return !text.trimmed().isEmpty(); });
}

bool DataGrid::recordedRowShown() const
{
    // Two lookups, because the row can be missing in two ways: its key is no longer among the
    // loaded rows, or the row is loaded but filtered out.
    const std::optional<int> row = recordedLoadedRow();
    return row && m_model->shownRowOf(*row).has_value();
}

bool DataGrid::hasCurrentRow() const
{
    return currentLoadedRow().has_value();
}

QVariant DataGrid::currentValue(int column) const
{
    const std::optional<int> row = currentLoadedRow();
    return row ? m_model->value(*row, column) : QVariant();
}

// The highlight stays where it is; the effect comes with the next load or filter change, when no
// touched row is there to return to.
void DataGrid::clearRecordedKey()
{
    m_recordedKey = QVariant();
}

QString DataGrid::htmlTable(const QString &tableWidth, const QString &caption,
                            const QString &afterTable) const
{
    const std::vector<DataGridColumn> &columns = m_model->columns();
    std::vector<int> shown;
    for (int column = 0; column < int(columns.size()); ++column)
        if (!columns[column].hidden)
            shown.push_back(column);

    QString html;
    // Only an estimate to save reallocations: 100 rows of 5 columns reserve 32,128 characters, and
    // longer texts still fit because the string grows.
    html.reserve(128 + 64 * m_model->rowCount() * int(shown.size()));
    // Text cells are marked as text, so that a spreadsheet keeps a barcode's leading zeros and
    // every digit instead of reading it as a number.
    html += QStringLiteral(
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n"
        "<style>td.metin { mso-number-format:\"\\@\"; } td.sayi { text-align: right; }</style>\n"
        "</head>\n<body>\n<table border=\"1\"");
    if (!tableWidth.isEmpty())
        html += QStringLiteral(" width=\"%1\"").arg(escaped(tableWidth));
    html += QStringLiteral(">\n");
    if (!caption.isEmpty())
        html += QStringLiteral("<caption>") + escaped(caption) + QStringLiteral("</caption>\n");
    html += QStringLiteral("<thead>\n<tr>");
    for (const int column : shown)
        html += QStringLiteral("<th>") + escaped(columns[column].header) + QStringLiteral("</th>");
    html += QStringLiteral("</tr>\n</thead>\n<tbody>\n");
    // The class names must match the style rules written above; without the match a text cell
    // loses its text format and a number its right alignment.
    const QString textCell = QStringLiteral("<td class=\"metin\">");
    const QString numberCell = QStringLiteral("<td class=\"sayi\">");
    const QString plainCell = QStringLiteral("<td>");
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const int loaded = m_model->loadedRowAt(row);
        html += QStringLiteral("<tr>");
        for (const int column : shown) {
            const DataGridColumn::Kind kind = columns[column].kind;
            html += kind == DataGridColumn::Kind::Text     ? textCell
                    : kind == DataGridColumn::Kind::Number ? numberCell
                                                           : plainCell;
            html += escaped(m_model->text(loaded, column));
            html += QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</tbody>\n");
    if (footersLeaveTheGrid()) {
        html += QStringLiteral("<tfoot>\n<tr>");
        for (const int column : shown)
            html += QStringLiteral("<td>") + escaped(m_footerTexts.value(column))
                    + QStringLiteral("</td>");
        html += QStringLiteral("</tr>\n</tfoot>\n");
    }
    html += QStringLiteral("</table>\n") + afterTable + QStringLiteral("</body>\n</html>\n");
    return html;
}

// Appends to the report's lists without clearing them, so the report should arrive with an empty
// table. Headings, widths, alignments and the cells of each row follow the same order of shown
// columns and match by position.
void DataGrid::fillPrintedTable(PrintedReport &report) const
{
    const std::vector<DataGridColumn> &columns = m_model->columns();
    std::vector<int> shown;
    for (int column = 0; column < int(columns.size()); ++column) {
        if (columns[column].hidden)
            continue;
        shown.push_back(column);
        report.headings.append(columns[column].header);
        // The width on screen now, after spreading, so the columns keep the proportions the user
        // sees.
        report.widths.push_back(columnWidth(column));
        report.alignments.push_back(columns[column].kind == DataGridColumn::Kind::Number
                                        ? Qt::AlignRight
                                        : Qt::AlignLeft);
    }
    // One more than the shown rows, for the footers, which go in as an ordinary last row.
    report.rows.reserve(size_t(m_model->rowCount()) + 1);
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const int loaded = m_model->loadedRowAt(row);
        QStringList cells;
        cells.reserve(qsizetype(shown.size()));
        for (const int column : shown)
            cells.append(m_model->text(loaded, column));
        report.rows.push_back(std::move(cells));
    }
    if (footersLeaveTheGrid()) {
        QStringList cells;
        for (const int column : shown)
            cells.append(m_footerTexts.value(column));
        report.rows.push_back(std::move(cells));
    }
}

bool DataGrid::footersLeaveTheGrid() const
{
    return m_footersShown && !filterActive();
}

void DataGrid::onHeaderTapped(int column)
{
    setFocus(Qt::MouseFocusReason);
    // Before the first tap there is no direction, which differs from ascending, so the first tap
    // sorts ascending. A second tap sorts descending even on another column.
    const Qt::SortOrder direction = m_lastTapDirection == Qt::AscendingOrder
                                        ? Qt::DescendingOrder
                                        : Qt::AscendingOrder;
    sortRows(column, direction);
    m_lastTapDirection = direction;
    // As the Right-arrow key would, the current cell moves one column on.
    if (currentIndex().isValid()) {
        // The cursor is moved directly, not through keyPressEvent(), so this step records no key
        // and emits no rowTouched().
        const QModelIndex next = moveCursor(QAbstractItemView::MoveRight, Qt::NoModifier);
        if (next.isValid())
            selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect
                                                        | QItemSelectionModel::Rows);
    }
    Q_EMIT headerTapped(column);
}

void DataGrid::onFilterTextChanged()
{
    const int column = currentIndex().isValid() ? currentIndex().column() : -1;
    m_model->setFilterTexts(m_header->filterTexts());
    // The recorded key outlives the filter: a touched row that one text hides becomes current
    // again once a later text shows it.
    restoreCurrentRow(recordedLoadedRow(), column);
    Q_EMIT filterChanged();
}

void DataGrid::restoreCurrentRow(std::optional<int> preferredLoadedRow, int column)
{
    if (m_model->rowCount() == 0) {
        selectionModel()->clear();
        return;
    }
    std::optional<int> row;
    if (preferredLoadedRow)
        row = m_model->shownRowOf(*preferredLoadedRow);
    // The preferred row is unknown or filtered out. When commands act on the highlighted row,
    // falling back to the first row would offer them one the user never chose, so nothing is
    // highlighted.
    if (!row && m_highlightIsTheTouchedRow) {
        selectionModel()->clear();
        return;
    }
    // A hidden or missing column is replaced by the first shown one: with columns 0 and 1 of 4
    // hidden, that is 2. The loop stops at the last column, so the index stays in range even when
    // all are hidden.
    if (column < 0 || isColumnHidden(column)) {
        column = 0;
        while (column < m_model->columnCount() - 1 && isColumnHidden(column))
            ++column;
    }
    const QModelIndex index = m_model->index(row.value_or(0), column);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect
                                                 | QItemSelectionModel::Rows);
    scrollTo(index);
}

std::optional<int> DataGrid::currentLoadedRow() const
{
    const QModelIndex index = currentIndex();
    // The range check covers a current index whose row lies beyond the rows now shown, which
    // loadedRowAt() must not be asked for.
    if (!index.isValid() || index.row() >= m_model->rowCount())
        return std::nullopt;
    return m_model->loadedRowAt(index.row());
}

// Searched anew at each call, because a load can put the same key in another row or drop it.
std::optional<int> DataGrid::recordedLoadedRow() const
{
    return m_model->loadedRowWithKey(m_recordedKey);
}

// A tap beside or below the rows returns false and keeps the earlier key. The key is stored before
// the signal, so a receiver can already read it.
bool DataGrid::recordTouch(const QPoint &position)
{
    const QModelIndex index = indexAt(position);
    if (!index.isValid())
        return false;
    m_recordedKey = m_model->value(m_model->loadedRowAt(index.row()), m_model->keyColumn());
    Q_EMIT rowTouched();
    return true;
}

void DataGrid::mousePressEvent(QMouseEvent *event)
{
    // The base class goes first, so the tapped row is normally current by the time rowTouched() is
    // emitted.
    QTableView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        recordTouch(event->position().toPoint());
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    // Receivers of rowDoubleTapped() act on the current row, so it must be the one under the
    // finger. When the row is already current nothing is set, and the current column stays.
    if (index.isValid() && currentIndex().row() != index.row())
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect
                                                     | QItemSelectionModel::Rows);
    if (recordTouch(event->position().toPoint()))
        Q_EMIT rowDoubleTapped();
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    const std::optional<int> before = currentLoadedRow();
    QTableView::keyPressEvent(event);
    const std::optional<int> after = currentLoadedRow();
    // Only a real change of row counts: moving sideways, or pressing Up in the first row, leaves
    // the key alone and emits nothing.
    if (m_highlightIsTheTouchedRow && after && after != before) {
        m_recordedKey = m_model->value(*after, m_model->keyColumn());
        Q_EMIT rowTouched();
    }
}

void DataGrid::updateGeometries()
{
    QTableView::updateGeometries();
    // The table view sets the margins for its headers; the footers take the bottom margin.
    const QMargins margins = viewportMargins();
    const int footer = footerHeight();
    if (margins.bottom() != footer)
        setViewportMargins(margins.left(), margins.top(), margins.right(), footer);
    // Read after the margins are set, as they move the viewport. A QRect's bottom is its last
    // pixel row: an area from 40 with height 300 ends at 339, and the strip starts at 340.
    const QRect area = viewport()->geometry();
    m_footerStrip->setGeometry(area.left(), area.bottom() + 1, area.width(), footer);
    applyDesignWidths();
    // Comes after the widths, since the filter cells stand over the columns.
    m_header->placeFilterCells();
}

void DataGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // Only sideways scrolling moves the columns; the filter cells and footers stay put when the
    // rows scroll up or down.
    if (dx != 0) {
        m_header->placeFilterCells();
        m_footerStrip->update();
    }
}

void DataGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The header gets the font before the sizes are worked out, so both are laid out for the
        // same font.
        m_header->setFont(font());
        updateTouchSizes();
    }
}

// Starts from the design widths, spreads the difference to the grid's width, applies the floor,
// then lets one column give way to those that must show their widest text. Designs of 100, 200 and
// 300 in a grid of 800 leave 200 to spread, giving 100, 300 and 400.
void DataGrid::applyDesignWidths()
{
    const int available = viewport()->width();
    if (available == m_widthsAppliedFor)
        return;
    // Noted before any width is set: new column widths make the view update its geometries, which
    // leads back here, and the check above then ends the round.
    m_widthsAppliedFor = available;
    const std::vector<DataGridColumn> &columns = m_model->columns();
    int designed = 0;
    int sharing = 0;
    for (size_t column = 0; column < columns.size(); ++column) {
        if (columns[column].hidden)
            continue;
        designed += columns[column].width;
        // Column 0 keeps its design width, so it isn't counted among the sharers.
        if (column > 0)
            ++sharing;
    }
    // The difference is spread by running sums, so that the shown columns fill the grid exactly;
    // room to spare goes whole to a column that takes it.
    const int difference = available - designed;
    const auto takingRoom =
        std::find_if(columns.begin(), columns.end(),
                     [](const DataGridColumn &c) { return c.takesRoom && !c.hidden; });
    // Only spare room goes to one column; a shortage is always shared, even when a column takes
    // room.
    const bool roomForOne = difference > 0 && takingRoom != columns.end();
    int given = 0;
    int sharer = 0;
    std::vector<int> widths(columns.size());
    for (size_t column = 0; column < columns.size(); ++column) {
        int width = columns[column].width;
        if (roomForOne) {
            if (column == size_t(takingRoom - columns.begin()))
                width += difference;
        } else if (column > 0 && !columns[column].hidden && sharing > 0) {
            ++sharer;
            // Each share is the running total so far less what was already given, so rounding
            // loses no pixel: 100 over three columns gives 33, 33 and 34, where plain division
            // would leave one over. The 64-bit product can't overflow.
            const int share = int(qint64(difference) * sharer / sharing) - given;
            given += share;
            width += share;
        }
        // The floor can make the columns together wider than the grid, which then scrolls
        // sideways.
        widths[column] = qMax(smallestColumn, width);
    }
    // A column that must show its widest text whole takes what it lacks from the one that
    // gives way (the name, which a reader still recognises when cut).
    const auto givingWay = std::find_if(columns.begin(), columns.end(),
                                        [](const DataGridColumn &c) { return c.givesWay; });
    for (size_t column = 0; column < columns.size(); ++column) {
        if (columns[column].widestText.isEmpty() || givingWay == columns.end())
            continue;
        const int needed = fontMetrics().horizontalAdvance(columns[column].widestText) + cellMargins;
        int &spare = widths[size_t(givingWay - columns.begin())];
        // Takes what is lacking, but never pushes the giver below the floor: a column of 90 that
        // needs 110 takes 20 from a giver of 200, but only 6 from one of 30. The giver is already
        // at least at the floor, so the upper bound is never negative. As a reference, it shows
        // the next column what is left.
        const int taken = qBound(0, needed - widths[column], spare - smallestColumn);
        widths[column] += taken;
        spare -= taken;
    }
    for (size_t column = 0; column < columns.size(); ++column)
        setColumnWidth(int(column), widths[column]);
}

void DataGrid::updateTouchSizes()
{
    // A font 20 pixels high gives 36 and is raised to 40; one 30 pixels high gives 46.
    const int rowHeight = qMax(smallestFingerRow, fontMetrics().height() + rowPadding);
    // A minimum of 1 keeps the style's own minimum from interfering, so the size set next decides
    // the row height.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    m_header->setFilterHeight(rowHeight);
    // Last, because the footers' height is read from the row height set above.
    updateGeometries();
}

// Footers are as tall as a row; 0 when they are off gives the bottom margin back to the rows.
int DataGrid::footerHeight() const
{
    return m_footersShown ? verticalHeader()->defaultSectionSize() : 0;
}

void DataGrid::paintFooters(QPainter &painter)
{
    const QRect strip = m_footerStrip->rect();
    painter.fillRect(strip, palette().button());
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(palette().buttonText().color());
    const std::vector<DataGridColumn> &columns = m_model->columns();
    for (int column = 0; column < int(columns.size()); ++column) {
        if (isColumnHidden(column))
            continue;
        // The strip has the viewport's left edge and width, so a column's position in the viewport
        // is also its position here, sideways scrolling included.
        const QRect cell(columnViewportPosition(column), 0, columnWidth(column), strip.height());
        const Qt::Alignment alignment = columns[column].kind == DataGridColumn::Kind::Number
                                            ? Qt::AlignRight | Qt::AlignVCenter
                                            : Qt::AlignLeft | Qt::AlignVCenter;
        // A total too long for its column is drawn smaller, never cut: a cut-off leading
        // digit would show another amount.
        const QRect inner = cell.adjusted(4, 0, -4, 0);
        const QString text = m_footerTexts.value(column);
        QFont fitting = bold;
        const int needed = QFontMetrics(bold).horizontalAdvance(text);
        // The size shrinks in proportion: a 12-point total that needs 120 pixels and has 80 is
        // drawn at 8 points. It never goes below 5.
        if (needed > inner.width() && inner.width() > 0)
            fitting.setPointSizeF(qMax(5.0, bold.pointSizeF() * inner.width() / needed));
        // Set for every cell, so that a font shrunk for one total doesn't carry over to the next.
        painter.setFont(fitting);
        painter.drawText(inner, int(alignment), text);
        // The pen changes for the line at the column's right edge and back again, as the next text
        // is drawn with the same painter.
        painter.setPen(palette().mid().color());
        painter.drawLine(cell.topRight(), cell.bottomRight());
        painter.setPen(palette().buttonText().color());
    }
}
