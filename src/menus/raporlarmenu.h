#pragma once

#include <QPointer>
#include <QWidget>

class GradientButton;
class QLabel;
class TitledPanel;

// The reports menu: a small borderless window with the three reports and "KAPAT".
class raporlarmenu : public QWidget {
    Q_OBJECT
public:
    explicit raporlarmenu(QWidget *parent = nullptr);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void onOpenSalesReport();
    void onOpenStockReport();
    void onOpenZReport();
    // Shows a report window in front of this menu. A report that is still on screen when the
    // menu closes keeps the focus: the sales screen is not pulled over it.
    void showReport(QWidget &report);

    TitledPanel *frame;
    QLabel *picture;
    GradientButton *salesReportButton;
    GradientButton *stockReportButton;
    GradientButton *zReportButton;
    GradientButton *closeButton;
    QPointer<QWidget> m_lastReport;
};
