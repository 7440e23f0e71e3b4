#pragma once

#include "data/database.h"
#include "reports/salesreportoutput.h"

#include <QWidget>
#include <QtNumeric>
#include <array>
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

// The sales report "SATIŞ RAPORLARI": the sale lines of a date-time range, newest first, with
// the range's totals of quantity, turnover and profit in the footers, the range's KDV per rate
// under the grid, red filter cells, header
// sorting, the quick ranges, the hour and minute panels, a manager's SİL (and the list of what
// was deleted) and the outputs. It
// reads satislar through a connection of its own; the rows and the footers come from one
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
    // The range's lines as the grid's columns, read straight into them, with the footers'
    // sums of the very rows the grid shows, at full precision.
    struct ReportRows {
        std::vector<double> no, fiyat, adet, toplam, kar, kdv;
        std::vector<QDateTime> tarih;
        std::vector<QString> barkod, urun, odeme;
        // Each stored figure counts as the receipt showed it: to the kuruş, to the thousandth.
        Quantity adetSum;
        Money toplamSum, karSum;
        void add(SaleLine &line)
        {
            no.push_back(double(line.no));
            tarih.push_back(std::move(line.tarih));
            barkod.push_back(std::move(line.barkod));
            urun.push_back(std::move(line.urun));
            fiyat.push_back(line.fiyat);
            adet.push_back(line.adet);
            toplam.push_back(line.toplam);
            kar.push_back(line.kar);
            kdv.push_back(line.kdv ? double(*line.kdv) : qQNaN());  // sold before rates were kept
            adetSum += Quantity::fromNumber(line.adet);
            toplamSum += Money::fromNumber(line.toplam);
            karSum += Money::fromNumber(line.kar);
        }
        // The payment of every row: the lines not named in `paidBy` were paid in cash.
        void namePayments(const std::map<qint64, PaymentKind> &paidBy)
        {
            // Four texts shared by every row, not one per row.
            static const std::array<QString, 4> paymentTexts = {
                paymentKindText(PaymentKind::Cash), paymentKindText(PaymentKind::Card),
                paymentKindText(PaymentKind::Split), paymentKindText(PaymentKind::Account)};
            odeme.reserve(no.size());
            for (const double key : no) {
                const auto paid = paidBy.find(qint64(key));
                odeme.push_back(paymentTexts[size_t(paid == paidBy.end() ? PaymentKind::Cash
                                                                          : paid->second)]);
            }
        }
    };
    void loadRows(ReportRows rows);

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
