#pragma once

#include "platform/reportpages.h"

#include <QDialog>

class GradientButton;
class QLabel;

// The print preview: one page of a report at a time, drawn when it is shown, with buttons for
// the pages before and after it, YAZDIR (the printer dialog, then every page on the chosen
// printer) and KAPAT. Pages are laid out on A4 landscape.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    ReportPreview(const PrintedReport &report, QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showPage(int page);
    void onPrint();

    const PrintedReport &m_report;
    ReportPages m_pages;
    int m_page = 0;
    QLabel *m_picture;
    QLabel *m_pageNumber;
    GradientButton *m_previous;
    GradientButton *m_next;
};
