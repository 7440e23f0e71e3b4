/*
 * Sets a printer up to write a PDF on roll pages 200 mm long.
 */
#include "receiptroll.h"

#include <QPageLayout>
#include <QPrinter>

void setUpRoll(QPrinter &printer, const QString &file)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    // ExactMatch keeps this custom size from being replaced by a similar standard one.
    printer.setPageSize(QPageSize(QSizeF(rollWidthMm, 200), QPageSize::Millimeter,
                                  QStringLiteral("roll"), QPageSize::ExactMatch));
    printer.setPageMargins(QMarginsF(rollMarginMm, rollMarginMm, rollMarginMm, rollMarginMm),
                           QPageLayout::Millimeter);
}
