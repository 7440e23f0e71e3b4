// A supplier's CSV file: whatever the bytes, reading never fails, and the rows read, written
// back with every field quoted, read back as the same rows (nothing lost or shifted between
// fields, rows and line breaks inside quotes).
#include "fuzzinput.h"
#include "products/csvreader.h"

namespace {
QList<QStringList> rowsOf(const SheetCells &sheet)
{
    QList<QStringList> rows;
    for (qsizetype row = 0; row < sheet.rowCount(); ++row)
        rows << sheet.row(row);
    return rows;
}

QByteArray quotedCsv(const QList<QStringList> &rows)
{
    QString text;
    for (const QStringList &row : rows) {
        QStringList fields;
        for (const QString &field : row)
            fields << QLatin1Char('"') + QString(field).replace(QLatin1String("\""), QLatin1String("\"\""))
                          + QLatin1Char('"');
        text += fields.join(QLatin1Char(';')) + QLatin1String("\r\n");
    }
    return text.toUtf8();
}

QString shown(const QList<QStringList> &rows)
{
    QStringList lines;
    for (const QStringList &row : rows)
        lines << QLatin1Char('[') + row.join(QLatin1String("|")) + QLatin1Char(']');
    return lines.join(QLatin1Char('\n'));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const SheetRows read = parseCsv(FuzzInput::bytes(data, size));
    if (!read.problem.isEmpty())
        return 0;
    const QList<QStringList> rows = rowsOf(read.rows);
    const SheetRows again = parseCsv(quotedCsv(rows));
    const QList<QStringList> rowsAgain = rowsOf(again.rows);
    if (!again.problem.isEmpty() || rowsAgain != rows)
        FuzzInput::fail("rows written back read the same",
                        shown(rows) + QLatin1String("\n---\n") + shown(rowsAgain) + again.problem);
    return 0;
}
