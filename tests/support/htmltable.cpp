/*
 * Cuts HTML into rows and cells with two regular expressions, the second applied to what the first
 * captured.
 */
#include "htmltable.h"

#include <QRegularExpression>

QList<QStringList> tableRows(const QString &html, const QString &cellTag)
{
    static const QRegularExpression rowPattern(QStringLiteral("<tr>(.*?)</tr>"));
    // The lazy group stops at the nearest closing tag, so neighbouring cells stay apart.
    // Attributes in the opening tag are allowed.
    const QRegularExpression cellPattern(QStringLiteral("<%1[^>]*>(.*?)</%1>").arg(cellTag));
    QList<QStringList> rows;
    for (const QRegularExpressionMatch &row : rowPattern.globalMatch(html)) {
        QStringList cells;
        for (const QRegularExpressionMatch &cell : cellPattern.globalMatch(row.captured(1)))
            cells << cell.captured(1);
        if (!cells.isEmpty())
            rows << cells;
    }
    return rows;
}
