// grids/: the cart grid and the data grid of the lists, with their model, columns, filter
// header, look and Turkish order.
#pragma once

#include "grids/datagridcolumn.h"

#include <QTableView>
#include <optional>
#include <vector>

class DataGridModel;
class FilterHeader;
class QLineEdit;
struct PrintedReport;

// The read-only list of the product, finder, users and report screens. Screens give it columns
// and rows; it filters (red cells under the headers), sorts (a header tap), keeps a current row
// and the row the user last touched, shows footers and writes its shown rows as an HTML table.
//
// Rows: every filter change, sort and load rebuilds the shown rows. Afterwards the current row
// is the touched row when it is shown (a sort keeps the current row instead), otherwise the
// first shown row; with no shown rows there is no current row.
//
// Header taps alternate the direction with every tap on any column, starting ascending; a load
// returns to the given order without forgetting the direction.
//
// Widths: each column is designed at a width; when the grid is wider or narrower than the
// designed sum, column 0 keeps its width and the other shown columns share the difference.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);

    void setColumns(std::vector<DataGridColumn> columns);
    // The column that names a row (default 0); touches record its value.
    void setKeyColumn(int column);
    // Off (the default): after a load or a filter change the first shown row is highlighted
    // when no touched row is shown, and only taps record a row. On, for a list whose commands act
    // on the highlighted row: the highlighted row is always the recorded one, so none is
    // highlighted until a tap, and moving with the arrow keys records the row moved to.
    void setHighlightIsTheTouchedRow(bool on) { m_highlightIsTheTouchedRow = on; }
    void setFilterRowShown(bool shown);
    void setFootersShown(bool shown);
    void setFooterText(int column, const QString &text);
    QString footerText(int column) const;

    // Replaces the rows (one value per column); they show in this order through the filter.
    void setRows(std::vector<QVariantList> rows);
    // The same, column by column: one entry per column, each with a value for every row.
    void setColumnValues(std::vector<DataGridColumnValues> columns);
    int shownRowCount() const;
    // The text a shown cell displays.
    QString shownText(int shownRow, int column) const;
    // The value a shown cell holds (what a command acting on the shown rows reads).
    QVariant shownValue(int shownRow, int column) const;

    QString filterText(int column) const;
    QLineEdit *filterCell(int column) const;
    // The filter cell an on-screen keyboard types into: the one touched last, before any the
    // first text column's; -1 without a filter row.
    int keyboardFilterColumn() const;
    bool isNumberColumn(int column) const;
    // Replaces a filter cell's text as typing it would, and leaves the cell in editing.
    void typeIntoFilter(int column, const QString &text);
    // Whether a filter text hides rows now (a blank-only text sets no condition).
    bool filterActive() const;

    // Sorts without touching the header-tap alternation.
    void sortRows(int column, Qt::SortOrder order);
    // Back to the order the rows were given in, as a load does, without reading them again.
    void showGivenOrder();
    std::optional<Qt::SortOrder> lastTapDirection() const { return m_lastTapDirection; }

    bool hasCurrentRow() const;
    // A value of the current row; invalid when there is none.
    QVariant currentValue(int column) const;
    // The key of the row the user last touched; invalid when none was touched.
    QVariant recordedKey() const { return m_recordedKey; }
    // Whether the row the user last touched is among the shown rows.
    bool recordedRowShown() const;
    void clearRecordedKey();

    // What leaves the program, in exports and on paper, is the shown columns and rows, and the
    // footers when they are shown and no filter is active (they total every loaded row, so
    // under filtered rows they would contradict them).
    // The shown rows and columns as an HTML document; a caption names the table above it, and
    // `afterTable` (HTML, escaped by the caller) follows it in the document's body.
    QString htmlTable(const QString &tableWidth = {}, const QString &caption = {},
                      const QString &afterTable = {}) const;
    // The same into a report's table: headings, relative widths, alignments and cell texts.
    void fillPrintedTable(PrintedReport &report) const;

Q_SIGNALS:
    void rowTouched();       // a tap or double tap recorded the row under it
    void rowDoubleTapped();  // a double tap on a shown row, which is now the current row
    void headerTapped(int column);
    void filterChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent *event) override;

private:
    friend class FooterStrip;
    void onHeaderTapped(int column);
    void onFilterTextChanged();
    // Makes a loaded row current (or the first shown row), keeping the current column.
    void restoreCurrentRow(std::optional<int> preferredLoadedRow, int column);
    std::optional<int> currentLoadedRow() const;
    std::optional<int> recordedLoadedRow() const;
    bool recordTouch(const QPoint &position);
    void applyDesignWidths();
    void updateTouchSizes();
    int footerHeight() const;
    bool footersLeaveTheGrid() const;
    void paintFooters(QPainter &painter);

    DataGridModel *m_model;
    FilterHeader *m_header;
    QWidget *m_footerStrip;
    bool m_footersShown = false;
    QStringList m_footerTexts;
    std::optional<Qt::SortOrder> m_lastTapDirection;
    QVariant m_recordedKey;
    int m_widthsAppliedFor = -1;
    bool m_highlightIsTheTouchedRow = false;
};
