/*
 * Shows the sales, payments, returns, parked sales and KDV of a date-time range, and prints them.
 * computeReport() is the centre: it runs when the window becomes active, when a date or time
 * changes and after a day step, and it fills both the boxes and m_figures from five reads on the
 * window's own connection. onPrint() relies on m_figures and m_figuresRead as the last computation
 * left them. The constructor reads nothing itself, so the first figures come with the first
 * activation.
 */
#include "reports/zparogu.h"

#include "common/datetimes.h"
#include "common/numbertext.h"
#include "platform/platform.h"
#include "reports/kdvfigures.h"
#include "reports/kdvsharestable.h"
#include "reports/unreadfigures.h"
#include "reports/zreporttext.h"
#include "session/focushandover.h"
#include "session/windowplacement.h"
#include "session/windowregistry.h"
#include "till/till.h"
#include "widgets/fonts.h"
#include "widgets/gradientbutton.h"
#include "widgets/pictures.h"
#include "widgets/titledpanel.h"
#include "widgets/touchcalendar.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel *captionLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(sizedFont(parent->font(), 13, true));
    return label;
}

// The box takes no focus, so the Tab key goes from the pickers to the buttons without stopping at
// the figures.
QLineEdit *figureBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setFont(sizedFont(parent->font(), 14));
    return box;
}

QToolButton *dayStepButton(const QString &name, bool forward, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIconSize(QSize(56, 56));
    button->setIcon(Pictures::dayStep(QSize(56, 56), forward));
    return button;
}

// QDateTimeEdit is the base of both QDateEdit and QTimeEdit, so one helper serves all four
// pickers.
void setUpPicker(QDateTimeEdit *picker, const QString &name, const QString &format)
{
    picker->setObjectName(name);
    picker->setDisplayFormat(format);
    picker->setFont(sizedFont(picker->font(), 16));
    picker->setMinimumHeight(48);
}

}  // namespace

// Members are initialised in the order of their declaration, so frame has to be declared before
// the widgets that take it as parent.
zparogu::zparogu(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      frame(new TitledPanel(QStringLiteral("GENEL  SATIŞ RAPORU"), this)),
      tarih1(new QDateEdit(frame)),
      saat1(new QTimeEdit(frame)),
      Tarih2(new QDateEdit(frame)),
      saat2(new QTimeEdit(frame)),
      dayBackButton(dayStepButton(QStringLiteral("Image2"), false, frame)),
      dayForwardButton(dayStepButton(QStringLiteral("Image1"), true, frame)),
      toplam(figureBox(QStringLiteral("toplam"), frame)),
      ilk(figureBox(QStringLiteral("ilk"), frame)),
      son(figureBox(QStringLiteral("son"), frame)),
      satissayisi(figureBox(QStringLiteral("satissayisi"), frame)),
      silinenler(figureBox(QStringLiteral("silinenler"), frame)),
      bekleyenler(figureBox(QStringLiteral("bekleyenler"), frame)),
      nakitsatis(figureBox(QStringLiteral("nakitsatis"), frame)),
      kartsatis(figureBox(QStringLiteral("kartsatis"), frame)),
      veresiyesatis(figureBox(QStringLiteral("veresiyesatis"), frame)),
      tahsilatnakit(figureBox(QStringLiteral("tahsilatnakit"), frame)),
      tahsilatkart(figureBox(QStringLiteral("tahsilatkart"), frame)),
      kasadakinakit(figureBox(QStringLiteral("kasadakinakit"), frame)),
      iadeler(figureBox(QStringLiteral("iadeler"), frame)),
      iadenakit(figureBox(QStringLiteral("iadenakit"), frame)),
      iadekart(figureBox(QStringLiteral("iadekart"), frame)),
      iadeveresiye(figureBox(QStringLiteral("iadeveresiye"), frame)),
      netsatis(figureBox(QStringLiteral("netsatis"), frame)),
      toplamkdv(figureBox(QStringLiteral("toplamkdv"), frame)),
      kdvtablosu(new KdvSharesTable(QStringLiteral("kdvtablosu"), 12, frame)),
      iadekdvtablosu(new KdvSharesTable(QStringLiteral("iadekdvtablosu"), 12, frame)),
      printButton(new GradientButton(QStringLiteral("RAPOR YAZDIR"), frame)),
      cmdClose(new GradientButton(QStringLiteral("KAPAT"), frame)),
      okumahatasi(new QLabel(frame)),
      m_connection(QStringLiteral("zparogu"))
{
    setObjectName(QStringLiteral("zparogu"));
    setWindowTitle(QStringLiteral("Z RAPORU"));
    frame->setObjectName(QStringLiteral("vkFrame1"));
    frame->setFont(sizedFont(frame->font(), 14));
    printButton->setObjectName(QStringLiteral("Command1"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    for (GradientButton *button : {printButton, cmdClose}) {
        button->setFontSize(16);
        button->setMinimumSize(220, 56);
    }

    // The day is asked for once. A window left open past midnight keeps its dates until someone
    // changes them or steps a day.
    const QDate today = platform().now().date();
    setUpPicker(tarih1, QStringLiteral("tarih1"), QStringLiteral("dd.MM.yyyy"));
    setUpPicker(Tarih2, QStringLiteral("Tarih2"), QStringLiteral("dd.MM.yyyy"));
    setUpPicker(saat1, QStringLiteral("saat1"), QStringLiteral("HH:mm:ss"));
    setUpPicker(saat2, QStringLiteral("saat2"), QStringLiteral("HH:mm:ss"));
    for (QDateEdit *picker : {tarih1, Tarih2}) {
        // QDateTimeEdit hands out a calendar widget only while its popup is enabled, so this comes
        // before the calendar is sized.
        picker->setCalendarPopup(true);
        makeCalendarTouchSized(*picker);
        picker->setDate(today);
    }
    // The range starts as the whole day, from 00:00:00 to 23:59:59.
    saat1->setTime(QTime(0, 0, 0));
    saat2->setTime(QTime(23, 59, 59));

    toplam->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    toplam->setFont(sizedFont(toplam->font(), 20, true));
    toplam->setText(QStringLiteral("0,00"));
    okumahatasi->setObjectName(QStringLiteral("okumahatasi"));
    okumahatasi->setFont(sizedFont(okumahatasi->font(), 14, true));
    okumahatasi->setStyleSheet(QStringLiteral("color: #b00000;"));
    okumahatasi->setWordWrap(true);
    // Room for a line about the sales still waiting for the server; the reason why nothing was
    // read, with the file's or server's name, takes the KDV table's room as well.
    okumahatasi->setMinimumHeight(okumahatasi->fontMetrics().lineSpacing());
    iadekdvtablosu->setTurnoverHeading(QStringLiteral("İADE (KDV DAHİL)"));

    // Each end's date and time side by side, so that the window fits a 768-pixel screen.
    auto *range = new QGridLayout;
    range->setHorizontalSpacing(12);
    range->addWidget(dayBackButton, 0, 0, 2, 1, Qt::AlignVCenter);
    range->addWidget(captionLabel(QStringLiteral("İlk satış"), frame), 0, 1, 1, 2);
    range->addWidget(tarih1, 1, 1);
    range->addWidget(saat1, 1, 2);
    range->addWidget(captionLabel(QStringLiteral("Son satış"), frame), 0, 3, 1, 2);
    range->addWidget(Tarih2, 1, 3);
    range->addWidget(saat2, 1, 4);
    range->addWidget(dayForwardButton, 0, 5, 2, 1, Qt::AlignVCenter);

    // Nine lines a side: tight enough that the window with both KDV tables fits 768 pixels.
    auto *figures = new QGridLayout;
    figures->setHorizontalSpacing(12);
    figures->setVerticalSpacing(1);
    // The payment lines beside the figures, so that the window still fits a 768-pixel screen.
    struct FigureLine {
        QString caption;
        QLineEdit *box;
    };
    // These lines fill grid columns 0 and 1 and the payment lines columns 2 and 3. Both lists
    // start at row 0, so entries with the same position stand side by side; a longer list makes
    // the window taller.
    const FigureLine figureLines[] = {
        {QStringLiteral(" TOPLAM SATIŞ"), toplam},
        {QStringLiteral("İLK SATIŞ TARİHİ"), ilk},
        {QStringLiteral("SON SATIŞ TARİHİ"), son},
        {QStringLiteral("SATIŞ SAYISI"), satissayisi},
        {QStringLiteral("SİLİNEN SATIRLAR"), silinenler},
        {QStringLiteral("TOPLAM KDV"), toplamkdv},
        {QStringLiteral("BEKLEYEN SATIŞLAR"), bekleyenler},
        {QStringLiteral("İADELER"), iadeler},
        {QStringLiteral("NET SATIŞ"), netsatis},
    };
    const FigureLine paymentLines[] = {
        {QStringLiteral("NAKİT SATIŞ"), nakitsatis},
        {QStringLiteral("KREDİ KARTI SATIŞ"), kartsatis},
        {QStringLiteral("VERESİYE SATIŞ"), veresiyesatis},
        {QStringLiteral("TAHSİLAT NAKİT"), tahsilatnakit},  // paid on accounts
        {QStringLiteral("TAHSİLAT KART"), tahsilatkart},
        {QStringLiteral("İADE NAKİT"), iadenakit},  // handed back out of the drawer
        {QStringLiteral("İADE KART"), iadekart},
        {QStringLiteral("İADE VERESİYE"), iadeveresiye},  // credited to accounts
        {QStringLiteral("KASADAKİ NAKİT"), kasadakinakit},
    };
    int line = 0;
    for (const FigureLine &figure : figureLines) {
        figures->addWidget(captionLabel(figure.caption, frame), line, 0);
        // The increment sits in the second call, so that a caption and its box share one row.
        figures->addWidget(figure.box, line++, 1);
    }
    line = 0;
    for (const FigureLine &payment : paymentLines) {
        figures->addWidget(captionLabel(payment.caption, frame), line, 2);
        figures->addWidget(payment.box, line++, 3);
        payment.box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    for (QLineEdit *box : {toplamkdv, netsatis})
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    netsatis->setFont(sizedFont(netsatis->font(), 14, true));
    kasadakinakit->setFont(sizedFont(kasadakinakit->font(), 14, true));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(printButton);
    buttons->addWidget(cmdClose);

    auto *panelLayout = new QVBoxLayout(frame);
    panelLayout->setSpacing(6);
    panelLayout->addLayout(range);
    panelLayout->addLayout(figures);
    panelLayout->addWidget(kdvtablosu);
    panelLayout->addWidget(iadekdvtablosu);
    // The stretch gives this label the spare height. When a failed read hides both KDV tables,
    // their room goes to the reason.
    panelLayout->addWidget(okumahatasi, 1);
    panelLayout->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    // As wide as a 1024-pixel screen allows, for the payment lines beside the figures.
    setFixedSize(QSize(1000, sizeHint().height()));
    centreOnScreen(*this);

    // The signals are connected only after the starting dates and times are set, so setting those
    // does not trigger four computations.
    connect(tarih1, &QDateEdit::dateChanged, this, &zparogu::onRangeChanged);
    connect(Tarih2, &QDateEdit::dateChanged, this, &zparogu::onRangeChanged);
    connect(saat1, &QTimeEdit::timeChanged, this, &zparogu::onRangeChanged);
    connect(saat2, &QTimeEdit::timeChanged, this, &zparogu::onRangeChanged);
    connect(dayBackButton, &QToolButton::clicked, this, &zparogu::onDayBack);
    connect(dayForwardButton, &QToolButton::clicked, this, &zparogu::onDayForward);
    connect(printButton, &GradientButton::clicked, this, &zparogu::onPrint);
    connect(cmdClose, &GradientButton::clicked, this, &QWidget::close);
}

void zparogu::changeEvent(QEvent *event)
{
    // ActivationChange arrives both when the window gains activation and when it loses it;
    // isActiveWindow() below lets only the gain through. Closing a dialog that stood over the
    // window can also bring it, and then the figures are read again.
    QWidget::changeEvent(event);
    // Sales made while the report stood behind another window count when it comes back.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        computeReport();
}

// Reads everything first and shows it afterwards. There are three ways out: a failed read leaves
// the boxes empty, a range without remaining lines shows all but turnover and first and last sale,
// and any other range shows everything.
void zparogu::computeReport()
{
    // Starting from fresh figures keeps the turnover and the first and last sale of the previous
    // range out of the printout when this range has none.
    m_figures = ZReportFigures();
    // This 0 remains on screen when the range has no remaining lines. The first and last sale are
    // emptied here for every outcome, which is why the failure branch does not list them.
    toplam->setText(QStringLiteral("0"));
    ilk->clear();
    son->clear();
    const QDateTime from(tarih1->date(), saat1->time());
    const QDateTime to(Tarih2->date(), saat2->time());
    const DbResult<SaleSummary> range = m_connection.saleSummaryForZReport(from, to);
    const DbResult<PaymentFigures> payments = m_connection.paymentFiguresInRange(from, to);
    const DbResult<std::vector<Kdv::Share>> kdv = m_connection.kdvSharesInRange(from, to);
    // The parked sales take no range: they are the ones open at this moment, whichever days are
    // chosen.
    const DbResult<ParkedFigures> parked = m_connection.openParkedFigures();
    const DbResult<ReturnFigures> returned = m_connection.returnFiguresInRange(from, to);
    // One failed read is enough to withhold everything, so sales never stand beside returns or
    // payments that are missing.
    m_figuresRead = range.ok && payments.ok && kdv.ok && parked.ok && returned.ok;
    // A failed read is no quiet day: no figure is shown, and the window says why. (A message
    // box would come back at every activation, which this very read follows.)
    okumahatasi->clear();
    if (!m_figuresRead) {
        for (QLineEdit *box : {toplam, satissayisi, silinenler, bekleyenler, nakitsatis, kartsatis,
                               veresiyesatis, tahsilatnakit, tahsilatkart, iadeler, iadenakit,
                               iadekart, iadeveresiye, kasadakinakit, netsatis, toplamkdv})
            box->clear();
        for (KdvSharesTable *table : {kdvtablosu, iadekdvtablosu}) {
            table->clearShares();
            table->hide();
        }
        okumahatasi->setText(unreadFigures(m_connection));
        return;
    }
    // An earlier failed read may have hidden the tables.
    kdvtablosu->show();
    iadekdvtablosu->show();
    // This writes to the label that was cleared above, and it runs only after successful reads, so
    // it cannot replace the reason for a failure.
    sayWaitingSales();
    // A range whose every line was deleted still shows its sales and what was deleted.
    m_figures.sales = range.value.sales;
    m_figures.deletedLines = range.value.deletedLines;
    m_figures.deletedTurnover = Money::fromNumber(range.value.deletedToplam);
    m_figures.cardSales = payments.value.card;
    m_figures.accountSales = payments.value.account;
    m_figures.receivedCash = payments.value.receivedCash;
    m_figures.receivedCard = payments.value.receivedCard;
    // The shares are kept in m_figures as well as shown, so the printout has the same ones as the
    // table.
    m_figures.kdvShares = kdv.value;
    kdvtablosu->showShares(m_figures.kdvShares);
    m_figures.returns = returned.value;
    iadekdvtablosu->showShares(m_figures.returns.kdv);
    // returnsText() works from m_figures, so the returns have to be stored first. The same order
    // holds for the deleted lines and the parked sales below.
    iadeler->setText(returnsText(m_figures));
    toplamkdv->setText(inLira(KdvFigures::totalKdv(m_figures.kdvShares)));
    satissayisi->setText(QString::number(m_figures.sales));
    silinenler->setText(deletedLinesText(m_figures));
    m_figures.parkedSales = parked.value.count;
    m_figures.parkedTotal = parked.value.total;
    bekleyenler->setText(parkedSalesText(m_figures));
    // The turnover is set before showPaymentFigures(), which derives amounts from m_figures. With
    // no remaining lines it keeps its starting value.
    if (range.value.count > 0)
        m_figures.turnover = Money::fromNumber(range.value.toplam);  // each line to the kuruş
    // A day without sales may still have payments received on accounts.
    showPaymentFigures();
    // With a count of 0 there is no first or last sale to show, so those two boxes stay empty.
    if (range.value.count == 0)
        return;
    toplam->setText(NumberText::grouped(m_figures.turnover) + QLatin1Char(' '));
    ilk->setText(DateTimes::dateWithTime(range.value.first));
    son->setText(DateTimes::dateWithTime(range.value.last));
    // The texts are taken from the boxes, so paper and screen show the same moments.
    m_figures.firstSale = ilk->text();
    m_figures.lastSale = son->text();
}

// Sales this till kept while the server was away are on the server only once they are sent.
void zparogu::sayWaitingSales()
{
    // There may be no running till; that counts as 0 waiting sales and leaves the label empty.
    const Till *till = runningTill();
    if (const int waiting = till ? till->state().waitingSales : 0; waiting > 0)
        okumahatasi->setText(QStringLiteral("Bu kasada sunucuya gönderilmeyi bekleyen %1 satış "
                                            "var; bu rakamlarda yer almıyor.")
                                 .arg(waiting));
}

// Cash sales, drawer cash and net turnover are worked out from m_figures at this point rather than
// read, so the other fields must be complete before the call.
void zparogu::showPaymentFigures()
{
    nakitsatis->setText(inLira(m_figures.cashSales()));
    kartsatis->setText(inLira(m_figures.cardSales));
    veresiyesatis->setText(inLira(m_figures.accountSales));
    tahsilatnakit->setText(inLira(m_figures.receivedCash));
    tahsilatkart->setText(inLira(m_figures.receivedCard));
    iadenakit->setText(inLira(m_figures.returns.cash));
    iadekart->setText(inLira(m_figures.returns.card));
    iadeveresiye->setText(inLira(m_figures.returns.account));
    kasadakinakit->setText(inLira(m_figures.drawerCash()));
    netsatis->setText(inLira(m_figures.netTurnover()));
}

// The changed value is not needed, since computeReport() takes all four pickers afresh. By Qt's
// default the edits also signal while someone is typing, so one typed date can cause several
// computations.
void zparogu::onRangeChanged()
{
    computeReport();
}

void zparogu::onDayBack()
{
    stepDays(-1);
}

void zparogu::onDayForward()
{
    stepDays(1);
}

// Moves both ends by the same number of days and leaves the times alone, so the range keeps its
// length: the 3rd to the 5th becomes the 4th to the 6th.
void zparogu::stepDays(int days)
{
    {
        // Both dates move before the one computation of the new range.
        const QSignalBlocker blockStart(tarih1);
        // Without the blockers, stepping a one-day range forward would first compute a range that
        // starts a day after it ends. Both are released at the end of this block, so later changes
        // by hand signal again.
        const QSignalBlocker blockEnd(Tarih2);
        tarih1->setDate(tarih1->date().addDays(days));
        Tarih2->setDate(Tarih2->date().addDays(days));
    }
    computeReport();
}

void zparogu::onPrint()
{
    // Figures that could not be read are not printed as zeros. A message box does no harm here,
    // because it answers a tap and not an activation.
    if (!m_figuresRead) {
        sayFiguresUnread(m_connection);
        return;
    }
    // The figures as last computed and shown; nothing is read again.
    const QString text = zReportText(QDateTime(tarih1->date(), saat1->time()),
                                     QDateTime(Tarih2->date(), saat2->time()), m_figures);
    // The text is composed before the printer is chosen, so a new computation when the window
    // becomes active again cannot change what is printed. Without a choice nothing is printed.
    if (const std::optional<Platform::PrinterChoice> printer = platform().choosePrinter())
        platform().printTextOn(*printer, text);
}

void zparogu::closeEvent(QCloseEvent *event)
{
    // The base class handles the event first; the focus is handed on afterwards.
    QWidget::closeEvent(event);
    focusAfterReport();
}
