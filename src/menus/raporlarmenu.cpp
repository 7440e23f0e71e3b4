/*
 * Offers the three reports and a close button in a borderless tool window, and decides where the
 * focus goes when that window closes. Each report slot fetches its window from the window registry
 * and passes it to one shared helper, which remembers it and brings it to the front. The close
 * handler then reads that remembered window to choose between the report and the sales screen's
 * barcode box.
 */
#include "menus/raporlarmenu.h"

#include "reports/satisraporlar.h"
#include "reports/stokraporu.h"
#include "reports/zparogu.h"
#include "session/focushandover.h"
#include "session/windowplacement.h"
#include "session/windowregistry.h"
#include "widgets/gradientbutton.h"
#include "widgets/pictures.h"
#include "widgets/titledpanel.h"

#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
GradientButton *reportButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new GradientButton(caption, parent);
    button->setObjectName(name);
    button->setFontSize(18);
    button->setMinimumSize(340, 70);
    return button;
}
}  // namespace

// The frame is declared first in the class and so is built first; the picture and the buttons take
// it as their parent and must stay declared after it.
raporlarmenu::raporlarmenu(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint),
      frame(new TitledPanel(QStringLiteral("RAPORLAR"), this)),
      picture(new QLabel(frame)),
      salesReportButton(
          reportButton(QStringLiteral("fiyatgor"), QStringLiteral("SATIŞ RAPORU"), frame)),
      stockReportButton(
          reportButton(QStringLiteral("vkCommand1"), QStringLiteral("STOK RAPORU"), frame)),
      zReportButton(reportButton(QStringLiteral("vkCommand2"), QStringLiteral("Z RAPORU"), frame)),
      closeButton(reportButton(QStringLiteral("vkCommand3"), QStringLiteral("KAPAT"), frame))
{
    setObjectName(QStringLiteral("raporlarmenu"));
    frame->setObjectName(QStringLiteral("vkFrame1"));
    QFont titleFont = frame->font();
    titleFont.setPointSize(14);
    frame->setFont(titleFont);
    picture->setPixmap(Pictures::reports(QSize(120, 84)));
    picture->setAlignment(Qt::AlignCenter);

    auto *panelLayout = new QVBoxLayout(frame);
    panelLayout->setSpacing(12);
    panelLayout->addWidget(picture);
    panelLayout->addWidget(salesReportButton);
    panelLayout->addWidget(stockReportButton);
    panelLayout->addWidget(zReportButton);
    panelLayout->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    centreOnScreen(*this);

    connect(salesReportButton, &GradientButton::clicked, this, &raporlarmenu::onOpenSalesReport);
    connect(stockReportButton, &GradientButton::clicked, this, &raporlarmenu::onOpenStockReport);
    connect(zReportButton, &GradientButton::clicked, this, &raporlarmenu::onOpenZReport);
    connect(closeButton, &GradientButton::clicked, this, &QWidget::close);
}

void raporlarmenu::onOpenSalesReport()
{
    // The sales report fills the screen: the menu does not wait behind it.
    showReport(windows().get<satisraporlar>());
    // Must come after showReport(): closeEvent() then finds the sales report remembered and
    // visible, and activates it instead of the barcode box.
    close();
}

void raporlarmenu::onOpenStockReport()
{
    showReport(windows().get<stokraporu>());
}

void raporlarmenu::onOpenZReport()
{
    showReport(windows().get<zparogu>());
}

void raporlarmenu::showReport(QWidget &report)
{
    // Opening a second report replaces the first here, so closeEvent() considers the latest one
    // alone.
    m_lastReport = &report;
    showInFront(report);
}

void raporlarmenu::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // The QPointer turns null when the report is destroyed, and a report that was merely closed is
    // no longer visible; both cases fall through to the barcode box, as does a menu from which no
    // report was opened.
    if (QWidget *report = m_lastReport.data(); report && report->isVisible()) {
        report->activateWindow();
        return;
    }
    focusSalesBarcode();
}
