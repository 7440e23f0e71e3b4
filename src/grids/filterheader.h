#pragma once

#include <QHeaderView>
#include <vector>

class QLineEdit;

// Column headers with a row of red filter cells under them, each kept aligned with its column.
// Taps on a header's label report the column (sectionClicked); the filter cells are editors of
// their own, so typing into them never touches the grid's rows. Hidden columns get no cell.
class FilterHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit FilterHeader(QWidget *parent = nullptr);

    // Creates one cell per shown column (named filtre_<column>); none when the row is off.
    void setFilterRow(bool shown, const std::vector<bool> &hiddenColumns);
    bool filterRowShown() const { return m_filterRowShown; }
    void setFilterHeight(int height);
    QLineEdit *filterCell(int column) const;
    QString filterText(int column) const;
    QStringList filterTexts() const;
    // Puts the cells where their columns are now.
    void placeFilterCells();

    QSize sizeHint() const override;
    // The column of the filter cell that had the focus last; -1 before any.
    int touchedColumn() const { return m_touchedColumn; }

Q_SIGNALS:
    void filterTextChanged(int column);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void updateGeometries() override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int labelHeight() const;
    bool onLabel(const QMouseEvent *event) const;

    bool m_filterRowShown = false;
    int m_filterHeight = 40;
    std::vector<QLineEdit *> m_cells;  // by column; nullptr where a column has none
    int m_touchedColumn = -1;
};
