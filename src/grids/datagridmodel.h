#pragma once

#include "grids/datagridcolumn.h"
#include "grids/turkishorder.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QVariant>
#include <optional>
#include <vector>

// The rows of a data grid, loaded once, and the index of the rows it shows. A load computes
// what filtering and sorting compare (Turkish-lowered texts, values); the filter and the sort
// then only rebuild the index. Model rows are shown rows; "loaded rows" count in the order the
// rows were given.
class DataGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataGridModel(QObject *parent = nullptr);

    void setColumns(std::vector<DataGridColumn> columns);
    const std::vector<DataGridColumn> &columns() const { return m_columns; }
    // The column whose value names a row (the table's key); it breaks ties in sorting.
    void setKeyColumn(int column) { m_keyColumn = column; }
    int keyColumn() const { return m_keyColumn; }

    // Replaces the rows, one value per column (QString, double or QDateTime by the column's
    // kind; anything else reads as empty). The rows show in the given order, through the
    // current filter.
    void setRows(std::vector<QVariantList> rows);
    // The same, column by column (one entry per column, all of one length): what a long list
    // loads without a QVariant per value.
    void setColumnValues(std::vector<DataGridColumnValues> columns);
    int loadedRowCount() const { return int(m_loadedRows); }

    // One text per column; blank-only texts set no condition. Rebuilds the shown rows.
    void setFilterTexts(const QStringList &texts);
    // Sorts every loaded row by a column (ties by the key column) or returns to the given order.
    void sortRows(int column, Qt::SortOrder order);
    void unsort();

    // Shown row <-> loaded row.
    int loadedRowAt(int shownRow) const { return m_shown.at(shownRow); }
    std::optional<int> shownRowOf(int loadedRow) const;
    std::optional<int> loadedRowWithKey(const QVariant &key) const;

    QVariant value(int loadedRow, int column) const;
    QString text(int loadedRow, int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    // What a load keeps per column; a vector holds one entry per loaded row where it is used.
    struct ColumnValues {
        std::vector<QString> texts;         // Text: the shown text
        std::vector<QDateTime> moments;     // DateTime: the moment, its text made when needed
        std::vector<QString> keys;          // Contains filter: the shown text, Turkish-lowered,
                                            // made at the column's first filtering
        std::vector<double> numbers;        // Number: the value; DateTime: ms since the epoch
        std::vector<QByteArray> quickKeys;  // Text: alphabet positions, made at the first sort
    };
    struct Condition;

    static QString cellText(const DataGridColumn &column, const ColumnValues &values, int row);
    std::vector<Condition> conditions() const;
    bool isShown(int loadedRow, const std::vector<Condition> &conditions) const;
    // Refills m_shown with the candidates that pass the filter, in their order; callers
    // announce the change to the views.
    void filterRows(const std::vector<int> &candidates);
    bool narrows(const QStringList &before, const QStringList &after) const;
    int compareRows(int column, int a, int b) const;
    int compareKeys(int a, int b) const;
    // Most loads are never filtered or sorted on most columns, so their keys wait for the first
    // filter or sort that needs them.
    void prepareSearchKeys(int column);
    void prepareQuickKeys(int column);

    std::vector<DataGridColumn> m_columns;
    int m_keyColumn = 0;
    size_t m_loadedRows = 0;
    std::vector<ColumnValues> m_values;
    QStringList m_filterTexts;
    std::vector<int> m_order;  // loaded rows in sort order
    std::vector<int> m_shown;  // m_order through the filter
    TurkishOrder m_turkishOrder;
};
