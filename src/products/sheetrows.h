#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <vector>

// The bounds within which the readers keep a sheet: Excel's own, as a supplier's list comes out
// of a spreadsheet, and cells enough for any price list. A file past them is refused before it
// takes the till's memory.
namespace SheetLimits {
constexpr qsizetype rows = 1'048'576;
constexpr qsizetype columns = 16'384;
// Cells held, the empty ones before a filled cell included: 80 MB of cell ends.
constexpr qsizetype cells = 20'000'000;
// The cells' text in UTF-8, as much as the largest file holds (a workbook's shared strings can
// repeat one long text in every cell).
constexpr qsizetype textBytes = 200 * 1024 * 1024;
}  // namespace SheetLimits

// A supplier's spreadsheet as rows of cell texts, read from a CSV file or an .xlsx workbook:
// row(i) is the file's row i + 1, a cell's text as the file holds it (a workbook's number as
// its stored value, "3.75" or "8690000000011"), missing cells as empty texts.
// The cells are kept as one UTF-8 text and the end of each: a list of a million rows takes its
// own size and four bytes a cell, where a QString for each cell took a hundred bytes.
class SheetCells {
public:
    qsizetype rowCount() const { return qsizetype(m_rowStarts.size()); }
    qsizetype cellCount() const { return qsizetype(m_cellEnds.size()); }
    qsizetype textBytes() const { return m_text.size(); }
    // The cells of the longest row.
    qsizetype width() const { return m_width; }
    qsizetype cellsIn(qsizetype row) const;
    // Empty past the row's last cell or the last row.
    QString cell(qsizetype row, qsizetype column) const;
    QStringList row(qsizetype row) const;

    // Building, for the readers: a row, then its cells in order.
    void reserve(qsizetype rows, qsizetype cells, qsizetype textBytes);
    void addRow();
    void addCell(QByteArrayView utf8);
    void addCell(QStringView text);

private:
    QByteArrayView cellBytes(qsizetype index) const;

    QByteArray m_text;
    std::vector<quint32> m_cellEnds;   // where each cell's text ends in m_text
    std::vector<quint32> m_rowStarts;  // each row's first cell in m_cellEnds
    qsizetype m_width = 0;
};

struct SheetRows {
    SheetCells rows;
    QString problem;  // empty when the file was read
};

// Told how much of a long piece of work is done, from 0 to 1, now and then; returning false
// stops the work (the manager chose another file or closed the window).
using WorkProgress = std::function<bool(double done)>;
// The problem a reader gives when its WorkProgress stopped it.
QString readingStopped();
