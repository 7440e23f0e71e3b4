#pragma once

#include "data/database.h"
#include "reports/zreporttext.h"

#include <QWidget>

class GradientButton;
class KdvSharesTable;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTimeEdit;
class QToolButton;
class TitledPanel;

// The Z report: the first and the last sale, the turnover, the number of sales and the lines
// deleted from them of a date-time range (today by default), the turnover by payment (cash,
// card, on account) with the payments received on accounts, the returns of the range (how many,
// how many without a receipt, and by how they were refunded), the cash the drawer should hold
// and the net turnover, the KDV per rate (turnover, base, KDV) of the sales and of the returns
// and the total KDV, computed whenever the window comes to the front or the range changes, and
// printed on a printer chosen in the printer dialog. It only reads. When the figures cannot be
// read the window says so in place of them and prints nothing.
class zparogu : public QWidget {
    Q_OBJECT
public:
    explicit zparogu(QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void onRangeChanged();
    void onDayBack();
    void onDayForward();
    void onPrint();
    void computeReport();
    void stepDays(int days);
    void showPaymentFigures();
    void sayWaitingSales();

    TitledPanel *frame;
    QDateEdit *tarih1;
    QTimeEdit *saat1;
    QDateEdit *Tarih2;
    QTimeEdit *saat2;
    QToolButton *dayBackButton;
    QToolButton *dayForwardButton;
    QLineEdit *toplam;
    QLineEdit *ilk;
    QLineEdit *son;
    QLineEdit *satissayisi;  // sales (receipts) in the range
    QLineEdit *silinenler;   // lines of those sales deleted since, and their turnover
    QLineEdit *bekleyenler;  // parked sales not taken back yet, and their total
    // The turnover by payment, the payments received on accounts, and the cash the drawer holds.
    QLineEdit *nakitsatis;
    QLineEdit *kartsatis;
    QLineEdit *veresiyesatis;
    QLineEdit *tahsilatnakit;
    QLineEdit *tahsilatkart;
    QLineEdit *kasadakinakit;
    // The returns: how many and what they came to, then by how they were refunded; the net.
    QLineEdit *iadeler;
    QLineEdit *iadenakit;
    QLineEdit *iadekart;
    QLineEdit *iadeveresiye;
    QLineEdit *netsatis;
    QLineEdit *toplamkdv;
    KdvSharesTable *kdvtablosu;      // per rate, as the receipts said it
    KdvSharesTable *iadekdvtablosu;  // the returns' per rate, as their İADE FİŞLERİ said it
    GradientButton *printButton;
    GradientButton *cmdClose;  // KAPAT
    QLabel *okumahatasi;       // why there are no figures; empty while they read

    Database m_connection;
    ZReportFigures m_figures;  // of the last computation, printed as shown
    bool m_figuresRead = false;
};
