#include "platform/receiptdocument.h"

#include <QFont>
#include <QTextDocument>
#include <QTextOption>

void layOutReceipt(QTextDocument &document, const QString &text, int printableWidthPixels,
                   int dotsPerInch)
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(9.0);
    document.setDefaultFont(font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(dotsPerInch / 2.0);
    document.setDefaultTextOption(option);
    document.setDocumentMargin(0);
    document.setPlainText(text);
    if (printableWidthPixels > 0)
        document.setTextWidth(printableWidthPixels);
}
