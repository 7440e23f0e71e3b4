/*
 * Shows the sale and returned lines between two moments, and lets the user narrow, delete, print
 * and export them. The range lives in the two date pickers and the two time boxes. Date pickers,
 * quick ranges and time panels all end in raporuyenile, which reads the database into
 * SalesReportRows, moves the columns into the grid and fills the KDV table. It also leaves behind
 * m_figuresRead and m_kdvShares; printing and exporting depend on both, so they work from the last
 * refresh and refuse when it failed.
 */
#include "reports/satisraporlar.h"

#include "common/numbertext.h"
#include "grids/datagrid.h"
#include "keyboards/filterkeyboard.h"
#include "platform/platform.h"
#include "reports/kdvsharestable.h"
#include "reports/salesreportoutput.h"
#include "reports/silinensatirlar.h"
#include "reports/unreadfigures.h"
#include "session/focushandover.h"
#include "session/sessionstate.h"
#include "widgets/fonts.h"
#include "widgets/gradientbutton.h"
#include "widgets/pictures.h"
#include "widgets/titledpanel.h"
#include "widgets/touchcalendar.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The target code of this list's filter row for the on-screen keyboards.
constexpr int filterKeyboardCode = 42;

// Positions in the grid. reportColumns and loadRows list their columns in this same order, and
// footers and the key column are addressed by these values, so a new column has to be added at the
// same place in all three.
enum Column {
    No,
    Tarih,
    Barkod,
    Urun,
    Fiyat,
    Adet,
    Toplam,
    Kar,
    Odeme,
    KdvRate,
    Tur,
    Aciklama,
    Key
};

const QString title = QStringLiteral("SATIŞ RAPORLARI");
const QString startOfDay = QStringLiteral("00:00:00");
const QString endOfDay = QStringLiteral("23:59:59");

// The definitions follow the order of the Column enum. The last one is hidden: it only carries the
// row's key for onDelete.
std::vector<DataGridColumn> reportColumns()
{
    using Filter = DataGridColumn::Filter;
    return {
        DataGridColumn::number(QStringLiteral("NO"), QStringLiteral("no"), 60).filteredByText(),
        DataGridColumn::dateTime(QStringLiteral("TARİHİ ve SAAT"), QStringLiteral("tarih"), 230),
        DataGridColumn::text(QStringLiteral("BARKOD"), QStringLiteral("barkod"), 140)
            .wideEnoughFor(QStringLiteral("8690000000000")),
        DataGridColumn::text(QStringLiteral("ÜRÜN ADI"), QStringLiteral("urun"), 240)
            .filteredBy(Filter::ContainsCommaAsPoint)
            .givingWay(),
        DataGridColumn::number(QStringLiteral("FİYAT"), QStringLiteral("fiyat"), 130,
                               DataGridColumn::NumberForm::Grouped, QStringLiteral(" TL.")),
        DataGridColumn::number(QStringLiteral("MİKTAR"), QStringLiteral("adet"), 110),
        // Money reads as the price does: two decimals, grouped, never the shortest form.
        DataGridColumn::number(QStringLiteral("TOPLAM"), QStringLiteral("toplam"), 155,
                               DataGridColumn::NumberForm::Grouped, QStringLiteral(" TL.")),
        DataGridColumn::number(QStringLiteral("KAZANÇ"), QStringLiteral("kar"), 155,
                               DataGridColumn::NumberForm::Grouped, QStringLiteral(" TL.")),
        // How the line's sale was paid; its filter cell finds "KART" in card and split sales.
        DataGridColumn::text(QStringLiteral("ÖDEME"), QStringLiteral("odeme"), 150),
        // The rate in force when the line was sold; empty for lines sold before rates were kept.
        DataGridColumn::number(QStringLiteral("KDV %"), QStringLiteral("kdv"), 80),
        // SATIŞ or İADE: a returned line is a row of its own, its quantity and amount negative.
        DataGridColumn::text(QStringLiteral("TÜR"), QStringLiteral("tur"), 70)
            .wideEnoughFor(QStringLiteral("SATIŞ")),
        // Of a return: its number and its sale's, or FİŞSİZ and why. Narrow as designed, so that
        // a 1024-pixel screen still shows the names; any room beyond the design is its own.
        DataGridColumn::text(QStringLiteral("AÇIKLAMA"), QStringLiteral("aciklama"), 60)
            .takingRoom(),
        // What SİL goes by: a sale line's key, a returned line's below zero.
        DataGridColumn::number(QStringLiteral("KEY"), QStringLiteral("key"), 0).hiddenColumn(),
    };
}

const ButtonColours plainColours{16514043, 16776960, 14737632, 12632064, 0};
const ButtonColours redColours{16514043, 8421631, 14737632, 255, 0};
const ButtonColours greenColours{16514043, 8454016, 14737632, 49152, 0};

// Read-only and without focus: the text is set by code alone, from the quick ranges and the time
// panels, which keeps it in the form that rangeBound parses.
QLineEdit *timeBox(const QString &name, const QString &time, QWidget *parent)
{
    auto *box = new QLineEdit(time, parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(Qt::AlignCenter);
    box->setFont(sizedFont(box->font(), 16, true));
    box->setMinimumHeight(48);
    box->setFixedWidth(130);
    return box;
}

QDateEdit *datePicker(const QString &name, const QDate &today, QWidget *parent)
{
    auto *picker = new QDateEdit(today, parent);
    picker->setObjectName(name);
    picker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    // The popup has to be on before the constructor asks for calendarWidget(), which returns null
    // for a picker without one.
    picker->setCalendarPopup(true);
    makeCalendarTouchSized(*picker);
    picker->setFont(sizedFont(picker->font(), 16));
    picker->setMinimumHeight(48);
    picker->setMinimumWidth(190);
    return picker;
}

// A range bound: the picker's date at the time box's "HH:MM:SS"; invalid when the box holds no
// time.
QDateTime rangeBound(const QDate &date, const QString &time)
{
    // An invalid bound is how callers learn that there is no range: raporuyenile then lists
    // nothing and onShowDeleted opens nothing.
    const QTime parsed = QTime::fromString(time, QStringLiteral("HH:mm:ss"));
    return parsed.isValid() ? QDateTime(date, parsed) : QDateTime();
}

// A panel cell's text as a time part: 1 to 9 become "01" to "09"; "00" and 10 to 59 stay.
QString timePart(const QString &cell)
{
    return cell.size() == 1 ? QStringLiteral("0") + cell : cell;
}

void say(const QString &text)
{
    platform().information(text);
}

}  // namespace

// The initialisers run in the order in which the class declares its members, so frame and
// satislarim must be declared before the controls that take them as parent. makeTimePanel is
// called while the window is still under construction; it uses `this` only as parent and as
// receiver of signals, and reaches for other members first when a cell is tapped.
satisraporlar::satisraporlar(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      m_connection(QStringLiteral("satisraporlar")),
      frame(new TitledPanel(QStringLiteral("SATIŞ RAPORU"), this)),
      heading(new QLabel(QStringLiteral("İKİ TARİH ARASI SATIŞ RAPORU"), frame)),
      filterHint(new QLabel(QStringLiteral("KIRMIZI ALANLARDAN ARAMA YAPABİLİRSİNİZ"), frame)),
      ilktarih1(datePicker(QStringLiteral("ilktarih1"), platform().now().date(), frame)),
      saat1(timeBox(QStringLiteral("saat1"), startOfDay, frame)),
      startHourButton(
          touchButton(QStringLiteral("Button_XP12"), QStringLiteral("SAAT"), plainColours, frame)),
      startMinuteButton(
          touchButton(QStringLiteral("Button_XP15"), QStringLiteral("DAK."), plainColours, frame)),
      tarihlerarasi(new QToolButton(frame)),
      ilktarih2(datePicker(QStringLiteral("ilktarih2"), platform().now().date(), frame)),
      saat2(timeBox(QStringLiteral("saat2"), endOfDay, frame)),
      endHourButton(
          touchButton(QStringLiteral("Button_XP14"), QStringLiteral("SAAT"), plainColours, frame)),
      endMinuteButton(touchButton(QStringLiteral("vkToggleButton1"), QStringLiteral("DAK."),
                                  plainColours, frame)),
      satislarim(new TitledPanel(QString(), this)),
      bugunkusatis(touchButton(QStringLiteral("bugunkusatis"),
                               QStringLiteral("BUGÜNKÜ SATIŞLARIM"), greenColours, satislarim)),
      dunkusatis(touchButton(QStringLiteral("dunkusatis"), QStringLiteral("DÜNKÜ SATIŞLARIM"),
                             greenColours, satislarim)),
      haftaliksatis(touchButton(QStringLiteral("haftaliksatis"),
                                QStringLiteral("HAFTALIK SATIŞLARIM"), greenColours, satislarim)),
      ayliksatis(touchButton(QStringLiteral("ayliksatis"), QStringLiteral("AYLIK SATIŞLARIM"),
                             greenColours, satislarim)),
      hourPanel(makeTimePanel(QStringLiteral("Picture1"), QStringLiteral("SAAT SEÇİN"), 24, 6,
                              QStringLiteral("saatsecim"), QStringLiteral("saatkapat"))),
      minutePanel(makeTimePanel(QStringLiteral("Picture2"), QStringLiteral("DAKİKA SEÇİN"), 60, 10,
                                QStringLiteral("dakikasecim"), QStringLiteral("dakikakapat"))),
      saleLineGrid(new DataGrid(frame)),
      kdvtablosu(new KdvSharesTable(QStringLiteral("kdvtablosu"), 12, frame)),
      urunsil(touchButton(QStringLiteral("urunsil"), QStringLiteral("SİL"), redColours, frame)),
      silinenler(touchButton(QStringLiteral("silinenler"), QStringLiteral("SİLİNENLER"),
                             plainColours, frame)),
      yazdir(touchButton(QStringLiteral("yazdir"), QStringLiteral("YAZDIR"), plainColours, frame)),
      excelekaydet(touchButton(QStringLiteral("excelekaydet"), QStringLiteral("EXCEL'E KAYDET"),
                               greenColours, frame)),
      wordExportButton(touchButton(QStringLiteral("vkCommand1"), QStringLiteral("WORD 'A KAYDET"),
                                   plainColours, frame)),
      htmlkaydet(touchButton(QStringLiteral("htmlkaydet"), QStringLiteral("HTML  KAYDET"),
                             plainColours, frame)),
      closeButton(
          touchButton(QStringLiteral("vkCommand4"), QStringLiteral("KAPAT"), redColours, frame)),
      acilis(new QTimer(this))
{
    setObjectName(QStringLiteral("satisraporlar"));
    setWindowTitle(title);
    frame->setObjectName(QStringLiteral("vkFrame1"));
    frame->setFont(sizedFont(frame->font(), 14));
    heading->setObjectName(QStringLiteral("Label1"));
    heading->setFont(sizedFont(heading->font(), 16, true));
    filterHint->setObjectName(QStringLiteral("Label2"));
    filterHint->setAlignment(Qt::AlignCenter);
    filterHint->setFont(sizedFont(filterHint->font(), 14, true));
    QPalette red = filterHint->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    filterHint->setPalette(red);
    for (GradientButton *button :
         {startHourButton, startMinuteButton, endHourButton, endMinuteButton})
        button->setFixedWidth(90);

    tarihlerarasi->setObjectName(QStringLiteral("tarihlerarasi"));
    tarihlerarasi->setAutoRaise(true);
    tarihlerarasi->setIconSize(QSize(56, 56));
    tarihlerarasi->setIcon(Pictures::calendar(QSize(56, 56)));

    satislarim->setObjectName(QStringLiteral("satislarim"));
    satislarim->setFont(sizedFont(satislarim->font(), 14));
    auto *quickLayout = new QVBoxLayout(satislarim);
    for (GradientButton *button : {bugunkusatis, dunkusatis, haftaliksatis, ayliksatis}) {
        button->setMinimumWidth(320);
        quickLayout->addWidget(button);
    }
    // The panel is in no layout of the window, so it gets its size here. onQuickRangesTapped needs
    // the width before the panel is shown for the first time.
    satislarim->adjustSize();
    satislarim->hide();

    saleLineGrid->setObjectName(QStringLiteral("TDBGrid1"));
    saleLineGrid->setFont(sizedFont(saleLineGrid->font(), 13));
    saleLineGrid->setColumns(reportColumns());
    saleLineGrid->setKeyColumn(Key);
    saleLineGrid->setFilterRowShown(true);
    saleLineGrid->setFootersShown(true);
    saleLineGrid->setHighlightIsTheTouchedRow(true);
    // Decided once, when the window is built; a change of the session while it is open does not
    // bring the two buttons back or take them away.
    urunsil->setVisible(!session().isCashierOrUnset());
    silinenler->setVisible(!session().isCashierOrUnset());

    auto *range = new QHBoxLayout;
    range->setSpacing(8);
    range->addWidget(ilktarih1);
    range->addWidget(saat1);
    range->addWidget(startHourButton);
    range->addWidget(startMinuteButton);
    range->addSpacing(12);
    range->addWidget(tarihlerarasi);
    range->addSpacing(12);
    range->addWidget(ilktarih2);
    range->addWidget(saat2);
    range->addWidget(endHourButton);
    range->addWidget(endMinuteButton);
    range->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    for (GradientButton *button :
         {urunsil, silinenler, yazdir, excelekaydet, wordExportButton, htmlkaydet, closeButton})
        buttons->addWidget(button);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(heading);
    frameLayout->addLayout(range);
    frameLayout->addLayout(besideFilterLabel(
        filterHint, filterKeyboardPicture(*saleLineGrid, filterKeyboardCode, frame)));
    // The grid alone has a stretch factor, so it takes the height that is left over while the KDV
    // table and the buttons keep theirs.
    frameLayout->addWidget(saleLineGrid, 1);
    frameLayout->addWidget(kdvtablosu);
    frameLayout->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);

    // A date counts once it is chosen: when the calendar closes or a typed date is finished,
    // not at every step through the calendar or every digit typed.
    for (QDateEdit *picker : {ilktarih1, ilktarih2}) {
        // The calendar sits in a popup window of its own, and it is that window's Hide event that
        // eventFilter waits for.
        picker->calendarWidget()->window()->installEventFilter(this);
        // Qt sends this on Return and also when the field loses the focus, so the same range can
        // be read again without a change.
        connect(picker, &QDateEdit::editingFinished, this, &satisraporlar::raporuyenile);
    }
    // Two panels serve four buttons. Each button passes the panel, the end of the range it sets
    // and the box to open the panel under.
    connect(startHourButton, &GradientButton::clicked, this,
            [this] { onTimePanelButton(hourPanel, RangeEnd::Start, saat1); });
    connect(startMinuteButton, &GradientButton::clicked, this,
            [this] { onTimePanelButton(minutePanel, RangeEnd::Start, saat1); });
    connect(endHourButton, &GradientButton::clicked, this,
            [this] { onTimePanelButton(hourPanel, RangeEnd::End, saat2); });
    connect(endMinuteButton, &GradientButton::clicked, this,
            [this] { onTimePanelButton(minutePanel, RangeEnd::End, saat2); });
    connect(tarihlerarasi, &QToolButton::clicked, this, &satisraporlar::onQuickRangesTapped);
    connect(bugunkusatis, &GradientButton::clicked, this,
            [this] { onQuickRange(QuickRange::Today); });
    connect(dunkusatis, &GradientButton::clicked, this,
            [this] { onQuickRange(QuickRange::Yesterday); });
    connect(haftaliksatis, &GradientButton::clicked, this,
            [this] { onQuickRange(QuickRange::Week); });
    connect(ayliksatis, &GradientButton::clicked, this,
            [this] { onQuickRange(QuickRange::Month); });
    connect(urunsil, &GradientButton::clicked, this, &satisraporlar::onDelete);
    connect(silinenler, &GradientButton::clicked, this, &satisraporlar::onShowDeleted);
    connect(yazdir, &GradientButton::clicked, this,
            [this] {
                if (!refuseUnreadFigures())
                    printSalesReport(*saleLineGrid, shownRange(), m_kdvShares,
                                     platform().now().date());
            });
    // Copied into the three lambdas below, which is cheap because it holds only `this`. The result
    // of the export is not needed here: exportSalesReport tells the user itself whether the file
    // was written.
    const auto exportTo = [this](SalesReportFile kind) {
        if (!refuseUnreadFigures())
            exportSalesReport(*saleLineGrid, shownRange(), m_kdvShares, kind);
    };
    connect(excelekaydet, &GradientButton::clicked, this,
            [exportTo] { exportTo(SalesReportFile::Spreadsheet); });
    connect(wordExportButton, &GradientButton::clicked, this,
            [exportTo] { exportTo(SalesReportFile::WordProcessor); });
    connect(htmlkaydet, &GradientButton::clicked, this,
            [exportTo] { exportTo(SalesReportFile::WebPage); });
    connect(closeButton, &GradientButton::clicked, this, &QWidget::close);

    // The first read comes once columns, key column and connections are in place, because it fills
    // the grid and the KDV table and may move the focus.
    raporuyenile();
    // Sales stored while the window was opening count too.
    acilis->setObjectName(QStringLiteral("acilis"));
    acilis->setSingleShot(true);
    connect(acilis, &QTimer::timeout, this, &satisraporlar::onOpeningRefresh);
    // One second after opening; onOpeningRefresh starts the same timer again when it has to wait.
    acilis->start(1000);
    // The size for when the window leaves the maximized state set on the next line.
    resize(1024, 768);
    setWindowState(Qt::WindowMaximized);
}

// Builds the hour panel and the minute panel alike: a grid of cells with a close button below. The
// panel is a child of the window and not of the frame, so that it can be placed over everything
// else; it is returned hidden.
TitledPanel *satisraporlar::makeTimePanel(const QString &name, const QString &panelTitle,
                                          int cells, int columns, const QString &cellName,
                                          const QString &closeName)
{
    auto *panel = new TitledPanel(panelTitle, this);
    panel->setObjectName(name);
    panel->setFont(sizedFont(panel->font(), 14));
    auto *grid = new QGridLayout(panel);
    grid->setSpacing(4);
    // The number of cells alone tells the two panels apart, so a panel with 24 cells reports to
    // onHourCell and one with another number to onMinuteCell.
    const bool hours = cells == 24;
    // Cells read "1" up to the last value, then "00".
    for (int index = 0; index < cells; ++index) {
        // Shifts the values by one: for 24 cells index 0 gives 1, index 22 gives 23 and index 23
        // wraps round to 0, which is shown as "00".
        const int value = (index + 1) % cells;
        const QString text = value == 0 ? QStringLiteral("00") : QString::number(value);
        auto *cell = new GradientButton(text, panel);
        cell->setObjectName(cellName + QLatin1Char('_') + QString::number(value));
        cell->setFontSize(14);
        cell->setFixedSize(56, 48);
        // Filled row by row: with 6 columns, index 13 goes to row 2, column 1.
        grid->addWidget(cell, index / columns, index % columns);
        // The text is captured by value, since the local variable is gone by the time a cell is
        // tapped.
        connect(cell, &GradientButton::clicked, this, [this, hours, text] {
            hours ? onHourCell(text) : onMinuteCell(text);
        });
    }
    auto *close = new GradientButton(QStringLiteral("KAPAT"), panel);
    close->setObjectName(closeName);
    close->setColours(redColours);
    close->setFontSize(14);
    close->setMinimumHeight(48);
    // Rounds up to the first free row: (24 + 5) / 6 is 4, below the hour rows 0 to 3, and (60 + 9)
    // / 10 is 6, below the minute rows 0 to 5. The button spans the full width.
    grid->addWidget(close, (cells + columns - 1) / columns, 0, 1, columns);
    connect(close, &GradientButton::clicked, this, [this, panel] { onTimePanelClosed(panel); });
    // Sized before it is hidden, because onTimePanelButton uses width and height to place the
    // panel before showing it.
    panel->adjustSize();
    panel->hide();
    return panel;
}

// The grid knows which filter column the keyboard writes to, so the caller hands over only the
// text.
void satisraporlar::setTypedFilter(const QString &text)
{
    saleLineGrid->typeIntoFilter(saleLineGrid->keyboardFilterColumn(), text);
}

// Built afresh from the widgets at each call, so it follows them at once. Either bound can be
// invalid, and callers that read the database test for that.
ReportRange satisraporlar::shownRange() const
{
    return {rangeBound(ilktarih1->date(), saat1->text()),
            rangeBound(ilktarih2->date(), saat2->text())};
}

// Reads the whole range again and replaces everything shown: rows, footers and KDV table. Changes
// to the range and a delete both come through here, so what belongs to the range should be
// refreshed in this method.
void satisraporlar::raporuyenile()
{
    const auto [from, to] = shownRange();
    SalesReportRows rows;
    // A range whose time does not read lists nothing; a read that fails is no empty range.
    // The returns are read first and placed among the lines by their moment. The payments are
    // read after the lines: a sale stored in between is not listed yet, and every listed line's
    // payment was committed with it.
    // The KDV is read last, so that it covers every listed line (and perhaps one stored since).
    DbResult<std::map<qint64, PaymentKind>> payments;
    DbResult<std::vector<Kdv::Share>> kdv;
    // The reads are chained so that the first one to fail ends the rest; the lambda returns true
    // only when all four succeeded.
    const auto readRange = [&] {
        DbResult<std::vector<ReturnedLine>> returned = m_connection.returnedLinesInRange(from, to);
        if (!returned.ok)
            return false;
        rows.expectReturns(std::move(returned.value));
        // The rows are added while the database delivers them, without a list in between. A
        // failure halfway therefore leaves rows that are incomplete.
        return m_connection.eachSaleLineInRange(from, to,
                                                [&rows](SaleLine &&line) { rows.add(line); })
               && (payments = m_connection.paymentKindsOfLinesInRange(from, to)).ok
               && (kdv = m_connection.kdvSharesInRange(from, to)).ok;
    };
    // With an invalid bound readRange is not called at all. That counts as read: the list is
    // empty, but printing and exporting are not refused.
    m_figuresRead = !from.isValid() || !to.isValid() || readRange();
    rows.finish(payments.value);
    // Rows collected before a failure are dropped, as a partial list with its sums would look like
    // a complete report.
    if (!m_figuresRead)
        rows = SalesReportRows();
    loadRows(std::move(rows));
    // Kept for printing and exporting, which must give the same KDV figures as the table on
    // screen.
    m_kdvShares = kdv.value;
    if (m_figuresRead)
        kdvtablosu->showShares(m_kdvShares);
    else
        kdvtablosu->clearShares();
    // This has to follow loadRows, which has just written the sums of an empty list into the
    // footers. Without blanking them, a failed read would look like a range with no turnover.
    if (!m_figuresRead) {
        for (const Column column : {Adet, Toplam, Kar})
            saleLineGrid->setFooterText(column, QString());
        saleLineGrid->setFooterText(Urun, QStringLiteral("OKUNAMADI"));
        sayFiguresUnread(m_connection);
    }
    // A filter cell or a date being typed in keeps the focus.
    QWidget *focused = QApplication::focusWidget();
    // Nothing may have the focus at this point; isAncestorOf answers false for a null widget, so
    // the grid then takes it.
    const auto typingIn = [focused](QWidget *box) {
        return focused == box || box->isAncestorOf(focused);
    };
    // The grid itself is left out, since only the editors inside it count as typing.
    const bool inFilterCell = focused != saleLineGrid && saleLineGrid->isAncestorOf(focused);
    if (!inFilterCell && !typingIn(ilktarih1) && !typingIn(ilktarih2))
        saleLineGrid->setFocus();
}

// Takes the rows by value and moves the columns out of them. The sums and the list of returns are
// separate members, so the footers can still be built from `rows` afterwards.
void satisraporlar::loadRows(SalesReportRows rows)
{
    std::vector<DataGridColumnValues> columns;
    columns.reserve(13);
    // The order is that of the Column enum, and the compiler does not check it: most columns are
    // plain numbers or texts, and two that changed places would appear under each other's
    // headings.
    columns.emplace_back(std::move(rows.no));
    columns.emplace_back(std::move(rows.tarih));
    columns.emplace_back(std::move(rows.barkod));
    columns.emplace_back(std::move(rows.urun));
    columns.emplace_back(std::move(rows.fiyat));
    columns.emplace_back(std::move(rows.adet));
    columns.emplace_back(std::move(rows.toplam));
    columns.emplace_back(std::move(rows.kar));
    columns.emplace_back(std::move(rows.odeme));
    columns.emplace_back(std::move(rows.kdv));
    columns.emplace_back(std::move(rows.tur));
    columns.emplace_back(std::move(rows.aciklama));
    columns.emplace_back(std::move(rows.key));
    saleLineGrid->setColumnValues(std::move(columns));

    const QString tl = QStringLiteral(" TL.");
    // With returns in the range the quantity and the turnover are what was sold less what
    // came back; the profit is the sales' (a return keeps no cost).
    saleLineGrid->setFooterText(Urun, rows.hasReturns() ? QStringLiteral("NET TOPLAM")
                                                        : QStringLiteral("SATIŞ TOPLAMI"));
    saleLineGrid->setFooterText(Adet, NumberText::plain(rows.adetSum()) + QStringLiteral(" Adet"));
    saleLineGrid->setFooterText(Toplam, NumberText::grouped(rows.toplamSum()) + tl);
    saleLineGrid->setFooterText(Kar, NumberText::grouped(rows.karSum()) + tl);
}

// Returns true when the caller has to stop. The flag belongs to the last refresh, so the next one
// that succeeds lifts the refusal.
bool satisraporlar::refuseUnreadFigures()
{
    if (m_figuresRead)
        return false;
    sayFiguresUnread(m_connection);
    return true;
}

void satisraporlar::onOpeningRefresh()
{
    // Not under an open message box or preview: the refresh waits until it is closed.
    if (QApplication::activeModalWidget() != nullptr) {
        // The timer is single-shot, so it has to be started again; it looks every 200 ms until no
        // modal window is open.
        acilis->start(200);
        return;
    }
    raporuyenile();
}

// Works as a switch: a second tap on the calendar button closes the panel without touching the
// range.
void satisraporlar::onQuickRangesTapped()
{
    if (satislarim->isVisible()) {
        satislarim->hide();
        return;
    }
    // The button lies in the frame and the panel in the window, so the point just below the button
    // is converted to the window's coordinates.
    const QPoint below = tarihlerarasi->mapTo(this, QPoint(0, tarihlerarasi->height()));
    // Keeps the panel within the right edge: in a window 1024 wide, a panel of 340 below a button
    // at 700 moves to 684. The inner qMax keeps the upper limit from falling below 0 when the
    // window is narrower than the panel.
    satislarim->move(qBound(0, below.x(), qMax(0, width() - satislarim->width())), below.y());
    satislarim->show();
    satislarim->raise();
    bugunkusatis->setFocus();
}

// Sets both dates and whole-day times, refreshes once and closes the panel.
void satisraporlar::onQuickRange(QuickRange range)
{
    // Read once, so that both ends are counted from the same day even around midnight.
    const QDate today = platform().now().date();
    const auto [start, end] = [&]() -> std::pair<QDate, QDate> {
        switch (range) {
        case QuickRange::Yesterday:
            return {today.addDays(-1), today.addDays(-1)};
        case QuickRange::Week:
            // Seven days back with today included: on 15 May the range runs from 8 May to 15 May.
            return {today.addDays(-7), today};
        case QuickRange::Month:
            // Thirty days back and not a calendar month: on 31 March the range starts on 1 March.
            return {today.addDays(-30), today};
        case QuickRange::Today:
            break;
        }
        return {today, today};
    }();
    {
        // Both dates change before the one refresh of the new range.
        const QSignalBlocker blockStart(ilktarih1);
        const QSignalBlocker blockEnd(ilktarih2);
        ilktarih1->setDate(start);
        ilktarih2->setDate(end);
    }
    // Only the boxes: the time parts stay, and the next panel tap builds the boxes from them.
    saat1->setText(startOfDay);
    saat2->setText(endOfDay);
    raporuyenile();
    satislarim->hide();
}

void satisraporlar::onTimePanelButton(TitledPanel *panel, RangeEnd end, QLineEdit *box)
{
    // Recorded even when this tap only closes the panel. Both panels share the one value, so the
    // button tapped last decides which end a cell sets.
    m_parts.edited = end;
    if (panel->isVisible()) {
        // Closing by the button leaves the boxes as they are and reads nothing, unlike closing
        // through onTimePanelClosed.
        panel->hide();
        return;
    }
    const QPoint below = box->mapTo(this, QPoint(0, box->height()));
    // Bounded in both directions, because a panel with several rows of cells could also reach
    // below the window.
    panel->move(qBound(0, below.x(), qMax(0, width() - panel->width())),
                qBound(0, below.y(), qMax(0, height() - panel->height())));
    panel->show();
    panel->raise();
}

// Stores the hour for the end that was tapped last and leaves the rest to onTimePanelClosed. With
// the start being edited, cell "8" is stored as "08", and saat1 then begins with "08:".
void satisraporlar::onHourCell(const QString &text)
{
    (m_parts.edited == RangeEnd::Start ? m_parts.startHour : m_parts.endHour) = timePart(text);
    onTimePanelClosed(hourPanel);
}

// The counterpart for the minutes: the hour chosen earlier for that end stays, since each part is
// stored on its own.
void satisraporlar::onMinuteCell(const QString &text)
{
    (m_parts.edited == RangeEnd::Start ? m_parts.startMinute : m_parts.endMinute) = timePart(text);
    onTimePanelClosed(minutePanel);
}

// Runs after a cell was chosen and also for the panel's own close button, so closing without a
// choice reads the range again too.
void satisraporlar::onTimePanelClosed(TitledPanel *panel)
{
    panel->hide();
    const QString colon = QStringLiteral(":");
    // Both boxes are rebuilt, not just the edited one. If 08:30 was picked as the start and a
    // quick range then put 00:00:00 in the box, choosing an end hour brings 08:30 back. The cells
    // do not set the seconds.
    saat1->setText(m_parts.startHour + colon + m_parts.startMinute + colon + m_parts.startSecond);
    saat2->setText(m_parts.endHour + colon + m_parts.endMinute + colon + m_parts.endSecond);
    raporuyenile();
}

void satisraporlar::onDelete()
{
    // Only a row the user touched, and only while it is listed: never the newest line by
    // accident.
    if (!saleLineGrid->recordedRowShown()) {
        say(QStringLiteral("Silmek istediğiniz SATIŞI seçin"));
        return;
    }
    // The grid gives the key back as a floating-point number. Sale lines carry their satislar key
    // here, returned lines a value below zero.
    const qint64 no = qint64(saleLineGrid->recordedKey().toDouble());
    // A returned line is a record of its own, not a line of satislar.
    if (no < 0) {
        say(QStringLiteral("İade satırı silinemez; iade kendi kaydıyla kalır."));
        return;
    }
    // The question comes after the checks on the row, so the user is not asked to confirm
    // something that would be turned down anyway.
    if (!platform().askYesNo(QStringLiteral("   Silinsinmi  ?  "), QStringLiteral("Silme onayı"),
                             Platform::Icon::Warning, Platform::Button::No))
        return;
    // The delete goes through baglanti() and not through the window's own connection, which serves
    // the report's reads. The user and the moment are passed along with the key.
    const DbResult<bool> deleted =
        baglanti().deleteSaleLine(no, session().loggedInUser, platform().now());
    // A failed call and a call that deleted nothing are different answers. Only in the second case
    // is the database asked about returns, to tell a line that is held by a return from one that
    // is no longer there.
    if (!deleted.ok)
        say(QStringLiteral("Satış silinemedi: veritabanına ulaşılamadı."));
    else if (!deleted.value && baglanti().lineHasReturns(no).value)
        say(QStringLiteral("Bu satırın iadesi var: silinemez. Geri gelen mal iade olarak"
                           " kayıtlı kalır."));
    else if (!deleted.value)
        say(QStringLiteral("Bu satış bulunamadı; başka bir yerden silinmiş olabilir."));
    else
        say(QStringLiteral("Silindi"));
    // Done whatever the outcome was, so that a line deleted elsewhere also leaves the list.
    raporuyenile();
}

void satisraporlar::onShowDeleted()
{
    const auto [from, to] = shownRange();
    if (!from.isValid() || !to.isValid())
        return;
    // The window is the list's parent, so the list goes at the latest when the window is
    // destroyed. It gets the range as it is now, and each tap creates a new list.
    auto *list = new silinensatirlar(from, to, this);
    list->show();
    list->raise();
}

// Refreshes when either picker's calendar disappears, whether or not another date was chosen in
// it.
bool satisraporlar::eventFilter(QObject *watched, QEvent *event)
{
    // The calendar of a date picker closed.
    if (event->type() == QEvent::Hide
        && (watched == ilktarih1->calendarWidget()->window()
            || watched == ilktarih2->calendarWidget()->window()))
        raporuyenile();
    // The event is passed on after the refresh, so the popup still handles its own hiding.
    return QWidget::eventFilter(watched, event);
}

// The close button and the title bar both arrive here, so the focus is handed over in either case.
// The base class deals with the event first.
void satisraporlar::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    focusAfterReport();
}
