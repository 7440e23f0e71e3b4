#pragma once

#include "data/database.h"
#include "reports/salesreportoutput.h"
#include "reports/salesreportrows.h"

#include <QWidget>
#include <vector>

class DataGrid;
class GradientButton;
class KdvSharesTable;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;
class TitledPanel;

// The sales report "SATIŞ RAPORLARI": the sale lines and the returned lines of a date-time
// range, newest first, with the range's totals of quantity, turnover (both net of the returns)
// and profit in the footers, the range's KDV per rate
// under the grid, red filter cells, header
// sorting, the quick ranges, the hour and minute panels, a manager's SİL (and the list of what
// was deleted) and the outputs. It
// reads through a connection of its own; the rows and the footers come from one
// reading, so they always agree.
class satisraporlar : public QWidget {
    Q_OBJECT
public:
    explicit satisraporlar(QWidget *parent = nullptr);

    // Reads the range again: the filter texts and the sort memory stay, the rows come newest
    // first. A read that fails leaves no row and no figure, and says why.
    void raporuyenile();
    // Text from an on-screen keyboard for the filter cell touched last.
    void setTypedFilter(const QString &text);
    // The range the dates and time boxes show; an end is invalid when its box holds no time.
    ReportRange shownRange() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The time of the range that the hour and minute panels edit.
    enum class RangeEnd { Start, End };
    // The hidden parts the two time boxes are built from; the seconds never change.
    struct TimeParts {
        QString startHour = QStringLiteral("00");
        QString startMinute = QStringLiteral("00");
        QString startSecond = QStringLiteral("00");
        QString endHour = QStringLiteral("23");
        QString endMinute = QStringLiteral("59");
        QString endSecond = QStringLiteral("59");
        RangeEnd edited = RangeEnd::End;
    };
    enum class QuickRange { Today, Yesterday, Week, Month };

    TitledPanel *makeTimePanel(const QString &name, const QString &title, int cells, int columns,
                               const QString &cellName, const QString &closeName);
    void onQuickRangesTapped();
    void onQuickRange(QuickRange range);
    // A SAAT or DAK. button beside the time box of `end`.
    void onTimePanelButton(TitledPanel *panel, RangeEnd end, QLineEdit *timeBox);
    void onHourCell(const QString &text);
    void onMinuteCell(const QString &text);
    void onTimePanelClosed(TitledPanel *panel);
    void onDelete();
    void onShowDeleted();
    void onOpeningRefresh();
    // Printing and the files refuse, saying why, while the range could not be read.
    bool refuseUnreadFigures();
    void loadRows(SalesReportRows rows);

    Database m_connection;
    bool m_figuresRead = true;
    std::vector<Kdv::Share> m_kdvShares;  // of the range as last read, for the outputs
    TimeParts m_parts;
    TitledPanel *frame;
    QLabel *heading;
    QLabel *filterHint;  // red: the filter cells are the red fields
    QDateEdit *ilktarih1;
    QLineEdit *saat1;
    GradientButton *startHourButton;
    GradientButton *startMinuteButton;
    QToolButton *tarihlerarasi;
    QDateEdit *ilktarih2;
    QLineEdit *saat2;
    GradientButton *endHourButton;
    GradientButton *endMinuteButton;
    TitledPanel *satislarim;
    GradientButton *bugunkusatis;
    GradientButton *dunkusatis;
    GradientButton *haftaliksatis;
    GradientButton *ayliksatis;
    TitledPanel *hourPanel;
    TitledPanel *minutePanel;
    DataGrid *saleLineGrid;
    KdvSharesTable *kdvtablosu;
    GradientButton *urunsil;
    GradientButton *silinenler;  // the range's deleted lines, for managers
    GradientButton *yazdir;
    GradientButton *excelekaydet;
    GradientButton *wordExportButton;
    GradientButton *htmlkaydet;
    GradientButton *closeButton;
    QTimer *acilis;
};
