#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

// A table as it goes on paper: what the grid shows, with a page header and footer.
struct PrintedReport {
    QString caption;  // the preview window's
    QString header;
    QString headerRight;  // on the header's line, at the right margin, in the body font
    QFont headerFont;
    // Three parts split by tabs: left, centre, right. "\p" becomes the page number and "\P" the
    // page count.
    QString footer;
    QFont footerFont;
    QFont bodyFont;
    QStringList headings;
    std::vector<int> widths;  // relative: the columns share the page's width in this proportion
    std::vector<Qt::Alignment> alignments;
    std::vector<QStringList> rows;  // the cell texts of each row, one per heading
};

// A report laid out on pages. Counting the pages is arithmetic, and a page is painted only when
// asked for, so a preview of a 40,000-line range shows its first page at once. Every page has
// the header at the top, the column headings under it and the footer at the bottom, inside
// margins of half an inch; cells too long for their column are cut with "…".
//
// The layout is in points (1/72 inch) with fonts sized in points, so that the preview on the
// screen and the printer at its own resolution break the pages at the same rows.
class ReportPages {
public:
    ReportPages(const PrintedReport &report, QSizeF pageInPoints);
    // A page filling the whole device.
    static QSizeF pageInPoints(const QPaintDevice &device);
    // Makes one unit of the painter one point on its device.
    static void scaleToPoints(QPainter &painter);

    int pageCount() const { return m_pageCount; }
    // The first row on `page` (from 0) and the row after its last.
    std::pair<int, int> rowsOn(int page) const;
    // The footer's left, centre and right parts on `page` (from 0).
    QStringList footerParts(int page) const;
    // Paints `page` on a painter scaled to points, on a device of the size this layout was made
    // for.
    void paintPage(QPainter &painter, int page) const;

    // Prints every page, from the first, on a printer or a PDF file. False when the device
    // could not be painted on.
    static bool printAll(const PrintedReport &report, QPagedPaintDevice &device);

private:
    void paintRow(QPainter &painter, const QStringList &cells, qreal top, bool heading) const;

    const PrintedReport &m_report;
    QFont m_headerFont, m_footerFont, m_bodyFont;
    qreal m_margin = 0;
    qreal m_left = 0, m_right = 0, m_top = 0, m_bottom = 0;
    qreal m_headerHeight = 0;
    qreal m_rowHeight = 0;
    qreal m_footerHeight = 0;
    std::vector<qreal> m_columnLefts;  // one more than there are columns: the right edge last
    int m_rowsPerPage = 1;
    int m_pageCount = 1;
};
