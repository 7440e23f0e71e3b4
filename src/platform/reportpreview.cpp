/*
 * Shows a report page by page on the screen and prints it on request. The constructor builds the
 * window and the page layout; the arrow buttons and resizeEvent go through showPage, which keeps
 * the page number in range and redraws the page to fit its label. onPrint does not reuse that
 * layout: it hands the report to ReportPages::printAll, which lays it out again for the chosen
 * printer and paper.
 */
#include "platform/reportpreview.h"

#include "platform/touchdialog.h"
#include "widgets/gradientbutton.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>

namespace {

QPageLayout paper()
{
    // Zero margins, because ReportPages leaves its own half inch inside the full sheet.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF());
}

GradientButton *previewButton(const QString &caption, QWidget *parent)
{
    auto *button = new GradientButton(caption, parent);
    button->setFontSize(14);
    button->setMinimumSize(140, 56);
    return button;
}

}  // namespace

// The page layout refers to the caller's report, which must therefore live as long as the dialog.
ReportPreview::ReportPreview(const PrintedReport &report, QWidget *parent)
    : QDialog(parent), m_report(report),
      m_pages(report, paper().fullRectPoints().size()), m_picture(new QLabel(this)),
      m_pageNumber(new QLabel(this)), m_previous(previewButton(QStringLiteral("◀"), this)),
      m_next(previewButton(QStringLiteral("▶"), this))
{
    setWindowTitle(report.caption);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setMinimumSize(400, 280);
    // The label takes its size from the window's layout, not from its pixmap: showPage sizes the
    // pixmap from the label, and the two would otherwise feed each other.
    m_picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_pageNumber->setAlignment(Qt::AlignCenter);
    QFont numberFont = m_pageNumber->font();
    numberFont.setPointSize(14);
    m_pageNumber->setFont(numberFont);
    GradientButton *print = previewButton(QStringLiteral("YAZDIR"), this);
    GradientButton *close = previewButton(QStringLiteral("KAPAT"), this);
    print->setObjectName(QStringLiteral("yazdir"));
    close->setObjectName(QStringLiteral("kapat"));
    m_previous->setObjectName(QStringLiteral("oncekisayfa"));
    m_next->setObjectName(QStringLiteral("sonrakisayfa"));
    m_pageNumber->setObjectName(QStringLiteral("sayfa"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_previous);
    buttons->addWidget(m_pageNumber, 1);
    buttons->addWidget(m_next);
    buttons->addSpacing(24);
    buttons->addWidget(print);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_picture, 1);
    layout->addLayout(buttons);

    connect(m_previous, &GradientButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &GradientButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(print, &GradientButton::clicked, this, &ReportPreview::onPrint);
    connect(close, &GradientButton::clicked, this, &QDialog::reject);
    resize(1100, 820);
    showPage(0);
}

void ReportPreview::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    showPage(m_page);
}

void ReportPreview::showPage(int page)
{
    // pageCount is at least 1, so this range holds even for a report without rows.
    m_page = qBound(0, page, m_pages.pageCount() - 1);
    m_pageNumber->setText(QStringLiteral("Sayfa %1 / %2").arg(m_page + 1).arg(m_pages.pageCount()));
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < m_pages.pageCount());

    // The page drawn at the resolution that fits it into the picture's place.
    const QSizeF points = paper().fullRectPoints().size();
    // The smaller factor keeps the whole sheet visible. A4 landscape is 842 by 595 points: a label
    // of 421 by 400 gives a scale of 0.5, and a device pixel ratio of 2 then makes the image 842
    // by 595 pixels.
    const qreal scale = qMin(m_picture->width() / points.width(),
                             m_picture->height() / points.height());
    const qreal ratio = devicePixelRatioF();
    QImage image((points * scale * ratio).toSize(), QImage::Format_RGB32);
    if (image.isNull())
        return;  // not laid out yet
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    m_pages.paintPage(painter, m_page);
    painter.end();
    m_picture->setPixmap(QPixmap::fromImage(image));
}

void ReportPreview::onPrint()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(paper());
    // Makes the printer's area the whole sheet, as in the preview; otherwise the half-inch margins
    // would be counted from the edge of the printable area.
    printer.setFullPage(true);
    QPrintDialog dialog(&printer, this);
    makeTouchSized(dialog);
    if (dialog.exec() == QDialog::Accepted)
        ReportPages::printAll(m_report, printer);
}
