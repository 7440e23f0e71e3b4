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
} // namespace

raporlarmenu::raporlarmenu(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint),
      vkFrame1(new TitledPanel(QStringLiteral("RAPORLAR"), this)),
      picture(new QLabel(vkFrame1)),
      fiyatgor(reportButton(QStringLiteral("fiyatgor"), QStringLiteral("SATIŞ RAPORU"), vkFrame1)),
      vkCommand1(reportButton(QStringLiteral("vkCommand1"), QStringLiteral("STOK RAPORU"), vkFrame1)),
      vkCommand2(reportButton(QStringLiteral("vkCommand2"), QStringLiteral("Z RAPORU"), vkFrame1)),
      vkCommand3(reportButton(QStringLiteral("vkCommand3"), QStringLiteral("KAPAT"), vkFrame1))
{
    setObjectName(QStringLiteral("raporlarmenu"));
    vkFrame1->setObjectName(QStringLiteral("vkFrame1"));
    QFont titleFont = vkFrame1->font();
    titleFont.setPointSize(14);
    vkFrame1->setFont(titleFont);
    picture->setPixmap(Pictures::reports(QSize(120, 84)));
    picture->setAlignment(Qt::AlignCenter);

    auto *panelLayout = new QVBoxLayout(vkFrame1);
    panelLayout->setSpacing(12);
    panelLayout->addWidget(picture);
    panelLayout->addWidget(fiyatgor);
    panelLayout->addWidget(vkCommand1);
    panelLayout->addWidget(vkCommand2);
    panelLayout->addWidget(vkCommand3);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(vkFrame1);
    centreOnScreen(*this);

    connect(fiyatgor, &GradientButton::clicked, this, &raporlarmenu::onOpenSalesReport);
    connect(vkCommand1, &GradientButton::clicked, this, &raporlarmenu::onOpenStockReport);
    connect(vkCommand2, &GradientButton::clicked, this, &raporlarmenu::onOpenZReport);
    connect(vkCommand3, &GradientButton::clicked, this, &QWidget::close);
}

void raporlarmenu::onOpenSalesReport()
{
    // The sales report fills the screen: the menu does not wait behind it.
    showReport(windows().get<satisraporlar>());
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
    m_lastReport = &report;
    showInFront(report);
}

void raporlarmenu::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (QWidget *report = m_lastReport.data(); report && report->isVisible()) {
        report->activateWindow();
        return;
    }
    focusSalesBarcode();
}
