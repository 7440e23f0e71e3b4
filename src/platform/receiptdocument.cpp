#include "platform/receiptdocument.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QPrinter>
#include <QTextDocument>
#include <QTextOption>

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

void renderReceipt(QPrinter &printer, const QString &text)
{
    QTextDocument document;
    layOutReceipt(document, text, printer);
    document.print(&printer);
}

bool printReceipt(QPrinter &printer, const QString &text)
{
    if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty())
        return false;
    renderReceipt(printer, text);
    return printer.printerState() != QPrinter::Error;
}
