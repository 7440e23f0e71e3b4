/*
 * Turns a table into pages, first by arithmetic and then by painting. The constructor fixes the
 * column edges, the rows per page and the page count; paintPage then draws one page from them,
 * taking its rows from rowsOn and its footer from footerParts. Coordinates are in points, so the
 * painter must be scaled before paintPage is called. printAll runs the whole path for a paged
 * device.
 */
#include "platform/reportpages.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <numeric>

namespace {

constexpr qreal pointsPerInch = 72;
constexpr qreal cellPadding = 3;  // points on each side of a cell's text

// The font with its size in layout units: a unit is a point, whatever the device.
QFont inPoints(const QFont &font)
{
    QFont sized = font;
    // A point size would be converted by the device's resolution and then scaled again by the
    // painter; a pixel size follows the painter alone. pointSizeF is -1 for a font set in pixels,
    // which then keeps its pixel size.
    sized.setPixelSize(qMax(1, qRound(font.pointSizeF() > 0 ? font.pointSizeF()
                                                             : font.pixelSize())));
    return sized;
}

QString withPageCodes(QString text, int page, int pageCount)
{
    return text.replace(QStringLiteral("\\P"), QString::number(pageCount))
        .replace(QStringLiteral("\\p"), QString::number(page));
}

}  // namespace

// Keeps a reference to the report, not a copy: the report must outlive the layout and keep its
// rows, or the page count no longer fits.
ReportPages::ReportPages(const PrintedReport &report, QSizeF pageInPoints)
    : m_report(report), m_headerFont(inPoints(report.headerFont)),
      m_footerFont(inPoints(report.footerFont)), m_bodyFont(inPoints(report.bodyFont))
{
    m_margin = pointsPerInch / 2;
    m_left = m_margin;
    m_top = m_margin;
    m_right = pageInPoints.width() - m_margin;
    m_bottom = pageInPoints.height() - m_margin;

    m_headerHeight = QFontMetricsF(m_headerFont).height() * 1.6;
    m_footerHeight = QFontMetricsF(m_footerFont).height() * 1.6;
    m_rowHeight = QFontMetricsF(m_bodyFont).height() * 1.3;

    const int columns = int(report.headings.size());
    const qreal totalWidth = std::accumulate(report.widths.begin(), report.widths.end(), 0.0);
    m_columnLefts.push_back(m_left);
    for (int column = 0; column < columns; ++column) {
        // With widths 1 and 3 on 770 usable points the columns get 192.5 and 577.5; when the
        // widths add up to zero the columns are equal.
        const qreal share = totalWidth > 0 && column < int(report.widths.size())
                                ? report.widths[column] / totalWidth
                                : 1.0 / columns;
        m_columnLefts.push_back(m_columnLefts.back() + share * (m_right - m_left));
    }

    // The headings take one row on every page.
    const qreal rowsArea = (m_bottom - m_footerHeight) - (m_top + m_headerHeight) - m_rowHeight;
    // At least one row, even on paper too low for it, because the next step divides by this.
    m_rowsPerPage = qMax(1, int(rowsArea / m_rowHeight));
    const int rows = int(report.rows.size());
    // Rounded up: 45 rows at 20 a page make (45 + 19) / 20 = 3 pages. An empty report still gets
    // one page, with its headings and footer.
    m_pageCount = qMax(1, (rows + m_rowsPerPage - 1) / m_rowsPerPage);
}

QSizeF ReportPages::pageInPoints(const QPaintDevice &device)
{
    return {device.width() * pointsPerInch / device.logicalDpiX(),
            device.height() * pointsPerInch / device.logicalDpiY()};
}

void ReportPages::scaleToPoints(QPainter &painter)
{
    const QPaintDevice *device = painter.device();
    painter.scale(device->logicalDpiX() / pointsPerInch, device->logicalDpiY() / pointsPerInch);
}

std::pair<int, int> ReportPages::rowsOn(int page) const
{
    const int rows = int(m_report.rows.size());
    // Clamped, so that a page past the end gives an empty range: with 45 rows at 20 a page, page 2
    // gives 40 to 45 and page 3 gives 45 to 45.
    const int first = qBound(0, page * m_rowsPerPage, rows);
    return {first, qMin(rows, first + m_rowsPerPage)};
}

QStringList ReportPages::footerParts(int page) const
{
    QStringList parts = withPageCodes(m_report.footer, page + 1, m_pageCount).split(u'\t');
    // paintPage reads parts 0 to 2 without checking, so a footer with fewer tabs is padded; parts
    // past the third are not drawn.
    while (parts.size() < 3)
        parts.append(QString());
    return parts;
}

void ReportPages::paintPage(QPainter &painter, int page) const
{
    painter.save();
    painter.setPen(QPen(Qt::black, 0.5));

    painter.setFont(m_headerFont);
    const QRectF header(m_left, m_top, m_right - m_left, m_headerHeight);
    painter.drawText(header, Qt::AlignLeft | Qt::AlignVCenter, m_report.header);
    painter.setFont(m_bodyFont);
    painter.drawText(header, Qt::AlignRight | Qt::AlignVCenter, m_report.headerRight);

    qreal top = m_top + m_headerHeight;
    paintRow(painter, m_report.headings, top, true);
    const auto [first, end] = rowsOn(page);
    for (int row = first; row < end; ++row) {
        top += m_rowHeight;
        paintRow(painter, m_report.rows[row], top, false);
    }

    painter.setFont(m_footerFont);
    const QRectF footer(m_left, m_bottom - m_footerHeight, m_right - m_left, m_footerHeight);
    const QStringList parts = footerParts(page);
    painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter, parts.at(0));
    painter.drawText(footer, Qt::AlignHCenter | Qt::AlignVCenter, parts.at(1));
    painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter, parts.at(2));
    painter.restore();
}

void ReportPages::paintRow(QPainter &painter, const QStringList &cells, qreal top,
                           bool heading) const
{
    QFont font = m_bodyFont;
    font.setBold(heading);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    if (heading)
        painter.fillRect(QRectF(m_left, top, m_right - m_left, m_rowHeight), QColor(230, 230, 230));
    // There is one edge more than there are columns, so the last edge only closes a cell. A row
    // with too few texts gets empty cells, since value() returns an empty string there.
    for (int column = 0; column + 1 < int(m_columnLefts.size()); ++column) {
        const QRectF cell(m_columnLefts[column], top,
                          m_columnLefts[column + 1] - m_columnLefts[column], m_rowHeight);
        const Qt::Alignment alignment =
            heading ? Qt::AlignHCenter
                    : m_report.alignments.size() > size_t(column) ? m_report.alignments[column]
                                                                   : Qt::AlignLeft;
        const QRectF inner = cell.adjusted(cellPadding, 0, -cellPadding, 0);
        const QString text = cells.value(column);
        const qreal needed = metrics.horizontalAdvance(text);
        if (alignment & Qt::AlignRight && needed > inner.width() && inner.width() > 0) {
            // A number is drawn smaller, never cut: a missing digit would print another amount.
            QFont smaller = font;
            // Rounded down, towards fitting: a 10-unit font whose text needs 80 points in a
            // 60-point cell becomes 7. At least 1, since 0 is no valid pixel size.
            smaller.setPixelSize(qMax(1, int(font.pixelSize() * inner.width() / needed)));
            painter.setFont(smaller);
            painter.drawText(inner, int(alignment | Qt::AlignVCenter), text);
            painter.setFont(font);
        } else {
            painter.drawText(inner, int(alignment | Qt::AlignVCenter),
                             metrics.elidedText(text, Qt::ElideRight, inner.width()));
        }
        painter.drawRect(cell);
    }
}

bool ReportPages::printAll(const PrintedReport &report, QPagedPaintDevice &device)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const ReportPages pages(report, pageInPoints(device));
    for (int page = 0; page < pages.pageCount(); ++page) {
        if (page > 0 && !device.newPage())
            return false;
        // Saved and restored around each page; otherwise the scale would multiply from one page to
        // the next.
        painter.save();
        scaleToPoints(painter);
        pages.paintPage(painter, page);
        painter.restore();
    }
    return painter.end();
}
