/*
 * Turns KDV shares into text for display and export. rows() formats the shares and closes with
 * their sums, and htmlTable() wraps those same rows in markup, so both forms carry identical
 * figures. No state is kept between calls.
 */
#include "reports/kdvfigures.h"

#include "common/numbertext.h"

namespace KdvFigures {

QString rateText(const std::optional<int> &rate)
{
    // The test is for a rate being present, not for its value, so a rate of 0 gives "%0".
    return rate ? QStringLiteral("%") + QString::number(*rate) : QStringLiteral("ORAN YOK");
}

Money totalKdv(const std::vector<Kdv::Share> &shares)
{
    Money sum;
    for (const Kdv::Share &share : shares)
        sum += share.kdv;
    return sum;
}

QStringList headings()
{
    return {QStringLiteral("KDV ORANI"), QStringLiteral("SATIŞ (KDV DAHİL)"),
            QStringLiteral("MATRAH"), QStringLiteral("KDV")};
}

// Cells follow the order of headings(), since htmlTable() and KdvSharesTable match the two by
// position; a change to one needs the other.
std::vector<QStringList> rows(const std::vector<Kdv::Share> &shares)
{
    std::vector<QStringList> table;
    table.reserve(shares.size() + 1);
    Kdv::Share sum;
    for (const Kdv::Share &share : shares) {
        table.push_back({rateText(share.rate), NumberText::grouped(share.total),
                         NumberText::grouped(share.base), NumberText::grouped(share.kdv)});
        sum.total += share.total;
        sum.base += share.base;
        sum.kdv += share.kdv;
    }
    // Added even when there are no shares, so the table has at least this row.
    table.push_back({QStringLiteral("TOPLAM"), NumberText::grouped(sum.total),
                     NumberText::grouped(sum.base), NumberText::grouped(sum.kdv)});
    return table;
}

QString htmlTable(const std::vector<Kdv::Share> &shares, const QString &caption)
{
    QString html = QStringLiteral("<table border=\"1\">\n<caption>") + caption.toHtmlEscaped()
                   + QStringLiteral("</caption>\n<thead>\n<tr>");
    for (const QString &heading : headings())
        html += QStringLiteral("<th>") + heading.toHtmlEscaped() + QStringLiteral("</th>");
    html += QStringLiteral("</tr>\n</thead>\n<tbody>\n");
    for (const QStringList &row : rows(shares)) {
        html += QStringLiteral("<tr><td class=\"metin\">") + row.first().toHtmlEscaped()
                + QStringLiteral("</td>");
        // Starts at 1 because cell 0, the rate label, is already written above.
        for (qsizetype cell = 1; cell < row.size(); ++cell)
            html += QStringLiteral("<td class=\"sayi\">") + row.at(cell).toHtmlEscaped()
                    + QStringLiteral("</td>");
        html += QStringLiteral("</tr>\n");
    }
    return html + QStringLiteral("</tbody>\n</table>\n");
}

}  // namespace KdvFigures
