/*
 * Holds a sheet as one UTF-8 byte string with two index lists: where each cell's text ends and
 * which cell each row begins with. Readers call addRow() and then addCell() for its cells from
 * left to right; look-ups turn row and column into a cell number and cut out its bytes.
 */
#include "products/sheetrows.h"

#include <QStringDecoder>
#include <algorithm>

namespace {
// Every character, a leading U+FEFF too (QString::fromUtf8 drops it as a byte-order mark).
QString decoded(QByteArrayView utf8)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder(utf8);
}
}  // namespace

qsizetype SheetCells::cellsIn(qsizetype row) const
{
    if (row < 0 || row >= rowCount())
        return 0;
    // A row ends where the next one starts, the last row at the last cell: rows (a, bc) and (d)
    // start at cells 0 and 2, which gives 2 and 3 - 2 = 1 cells.
    const qsizetype end = row + 1 < rowCount() ? m_rowStarts[size_t(row + 1)] : cellCount();
    return end - m_rowStarts[size_t(row)];
}

QByteArrayView SheetCells::cellBytes(qsizetype index) const
{
    const qsizetype start = index > 0 ? m_cellEnds[size_t(index - 1)] : 0;
    return QByteArrayView(m_text).sliced(start, m_cellEnds[size_t(index)] - start);
}

QString SheetCells::cell(qsizetype row, qsizetype column) const
{
    if (column < 0 || column >= cellsIn(row))
        return {};
    return decoded(cellBytes(m_rowStarts[size_t(row)] + column));
}

QStringList SheetCells::row(qsizetype row) const
{
    QStringList cells;
    const qsizetype count = cellsIn(row);
    cells.reserve(count);
    for (qsizetype column = 0; column < count; ++column)
        cells << decoded(cellBytes(m_rowStarts[size_t(row)] + column));
    return cells;
}

void SheetCells::reserve(qsizetype rows, qsizetype cells, qsizetype textBytes)
{
    m_rowStarts.reserve(size_t(rows));
    m_cellEnds.reserve(size_t(cells));
    m_text.reserve(textBytes);
}

void SheetCells::addRow()
{
    m_rowStarts.push_back(quint32(cellCount()));
}

void SheetCells::addCell(QByteArrayView utf8)
{
    m_text.append(utf8);
    m_cellEnds.push_back(quint32(m_text.size()));
    // The new cell belongs to the last row, so only that row can raise the width.
    m_width = std::max(m_width, cellsIn(rowCount() - 1));
}

void SheetCells::addCell(QStringView text)
{
    addCell(text.toUtf8());
}

QString readingStopped()
{
    return QStringLiteral("Dosyanın okunması durduruldu.");
}
