#include "platform/receiptdocument.h"

#include "platform/barcodeimage.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextOption>
#include <cmath>

namespace {

// A receipt laid out for one printer, and where its pages and its barcode fall. The barcode is
// painted beside the document rather than put in it: the document scales every picture from
// the screen's resolution to the printer's, and a bar one dot narrower than its neighbours may
// no longer scan.
class LaidOutReceipt {
public:
    LaidOutReceipt(const QString &text, const QString &barcode, QPrinter &printer)
        : m_barcode(barcode)
    {
        layOutReceipt(m_document, text, printer);
        m_pageHeight = m_document.pageSize().height();
        const QTextBlock last = m_document.lastBlock();
        m_textBottom = m_document.documentLayout()->blockBoundingRect(last).bottom();
        m_textPages = qMax(1, int(std::ceil(m_textBottom / m_pageHeight)));
        if (barcode.isEmpty())
            return;
        m_symbol = code128Image(barcode, printer.resolution(), width());
        m_font = QFont(m_document.defaultFont(), &printer);
        const QFontMetricsF metrics(m_font, &printer);
        m_lineHeight = metrics.height();
        // A line's gap above the bars, the number's line under them.
        const qreal needed = m_lineHeight + m_symbol.height() + m_lineHeight;
        m_symbolTop = m_textBottom - (m_textPages - 1) * m_pageHeight + m_lineHeight;
        m_symbolPage = m_textPages - 1;
        if (m_symbolTop - m_lineHeight + needed > m_pageHeight) {
            m_symbolPage = m_textPages;
            m_symbolTop = 0;
        }
    }

    int width() const { return int(m_document.pageSize().width()); }
    qreal pageHeight() const { return m_pageHeight; }
    int pageCount() const { return hasSymbol() ? m_symbolPage + 1 : m_textPages; }
    // The bottom of what is painted, counted from the top of the first page.
    qreal bottom() const
    {
        return hasSymbol()
                   ? m_symbolPage * m_pageHeight + m_symbolTop + m_symbol.height() + m_lineHeight
                   : m_textBottom;
    }

    // Paints page `page` (from 0) on a painter whose origin is that page's top left.
    void paintPage(QPainter &painter, int page) const
    {
        painter.save();
        painter.translate(0, -page * m_pageHeight);
        const QRectF view(0, page * m_pageHeight, width(), m_pageHeight);
        painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        context.palette.setColor(QPalette::Text, Qt::black);
        m_document.documentLayout()->draw(&painter, context);
        painter.restore();
        if (hasSymbol() && page == m_symbolPage)
            paintSymbol(painter);
    }

private:
    bool hasSymbol() const { return !m_symbol.isNull(); }

    void paintSymbol(QPainter &painter) const
    {
        // On a whole dot, so that each dot of the picture is one dot of the printer.
        const int top = int(std::ceil(m_symbolTop));
        painter.drawImage(QPoint(0, top), m_symbol);
        painter.setFont(m_font);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, top + m_symbol.height(), width(), m_lineHeight),
                         Qt::AlignHCenter | Qt::AlignVCenter, m_barcode);
    }

    QTextDocument m_document;
    QString m_barcode;
    QImage m_symbol;
    QFont m_font;
    qreal m_pageHeight = 0;
    qreal m_textBottom = 0;
    qreal m_lineHeight = 0;
    int m_textPages = 1;
    int m_symbolPage = 0;
    qreal m_symbolTop = 0;
};

}  // namespace

void layOutReceipt(QTextDocument &document, const QString &text, QPrinter &printer)
{
    // Measured on the printer itself, so that the lines wrap where they will on paper.
    document.documentLayout()->setPaintDevice(&printer);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(9.0);
    document.setDefaultFont(font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Tab stops every four characters; the layout scales them to the printer like the font.
    option.setTabStopDistance(4 * QFontMetricsF(font).horizontalAdvance(QLatin1Char(' ')));
    document.setDefaultTextOption(option);
    document.setDocumentMargin(0);
    document.setPlainText(text);
    document.setPageSize(printer.pageLayout().paintRectPixels(printer.resolution()).size());
}

void renderReceipt(QPrinter &printer, const QString &text, const QString &barcode)
{
    const LaidOutReceipt receipt(text, barcode, printer);
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    for (int page = 0; page < receipt.pageCount(); ++page) {
        if (page > 0 && !printer.newPage())
            return;
        receipt.paintPage(painter, page);
    }
    painter.end();
}

QImage receiptImage(QPrinter &printer, const QString &text, const QString &barcode)
{
    const LaidOutReceipt receipt(text, barcode, printer);
    QImage image(receipt.width(), int(std::ceil(receipt.bottom())), QImage::Format_RGB32);
    const int dotsPerMetre = qRound(printer.resolution() / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int page = 0; page < receipt.pageCount(); ++page) {
        painter.save();
        painter.translate(0, page * receipt.pageHeight());
        receipt.paintPage(painter, page);
        painter.restore();
    }
    return image;
}

bool printReceipt(QPrinter &printer, const QString &text, const QString &barcode)
{
    if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty())
        return false;
    renderReceipt(printer, text, barcode);
    return printer.printerState() != QPrinter::Error;
}
