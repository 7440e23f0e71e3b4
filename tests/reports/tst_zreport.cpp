// The Z report as a manager uses it: the range of today on opening, the one-day steps, the
// figures of the range and the printed text, through the printer dialog.
#include "data/database.h"
#include "data/programfolder.h"
#include "datarows.h"
#include "finger.h"
#include "kdvday.h"
#include "reports/zparogu.h"
#include "returnsday.h"
#include "session/windowregistry.h"
#include "testenvironment.h"
#include "widgets/gradientbutton.h"
#include "widgets/titledpanel.h"

#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;
using DataRows::at;

namespace {

// Compared as a whole, so trailing blanks and the \r\n line ends count too. A day without sales
// leaves the two receipt times blank but prints its amounts as 0,00, although the turnover box on
// screen shows a bare 0.
const QString emptyRangeText = u"\r\n"
                               u"13.12.2024 00:00:00 ile  13.12.2024 23:59:59 TARİH ARASINDA \r\n"
                               u" GENEL RAPOR\r\n"
                               u"\r\n\r\n\r\n\r\n"
                               u"  ÖZET  :\r\n"
                               u"İlk fiş Zamanı : \r\n"
                               u"Son fiş Zamanı : \r\n"
                               u"\r\n\r\n"
                               u"KASA BİLGİLERİ : \r\n"
                               u"Toplam satışı  : 0,00 TL.\r\n"
                               u"Satış sayısı   : 0\r\n"
                               u"Silinenler     : 0 satır, 0,00 TL.\r\n"
                               u"Bekleyenler    : 0 satış, 0,00 TL.\r\n"
                               u"\r\n"
                               u"Nakit satış    : 0,00 TL.\r\n"
                               u"Kredi kartı    : 0,00 TL.\r\n"
                               u"Veresiye satış : 0,00 TL.\r\n"
                               u"Tahsilat nakit : 0,00 TL.\r\n"
                               u"Tahsilat kart  : 0,00 TL.\r\n"
                               u"İadeler        : 0 iade (0 fişsiz), 0,00 TL.\r\n"
                               u"İade nakit     : 0,00 TL.\r\n"
                               u"İade kart      : 0,00 TL.\r\n"
                               u"İade veresiye  : 0,00 TL.\r\n"
                               u"Kasadaki nakit : 0,00 TL.\r\n"
                               u"Net satış      : 0,00 TL.\r\n"
                               u"\r\n"
                               u"KDV BİLGİLERİ  : \r\n"
                               u"TOPLAM KDV     : 0,00 TL.\r\n"
                               u"\r\n"
                               u"İADE KDV       : \r\n"
                               u"TOPLAM İADE KDV: 0,00 TL.\r\n"
                               u"NET KDV        : 0,00 TL.\r\n\r\n\r\n"_s;

// The day of the full range: four sales of one line, at midnight, three stored as 1,005 (a file
// written before line totals were stored to the kuruş), each counted as its receipt showed it,
// 1,01, and the last second of the day; the seconds around it lie outside.
const QString fullRangeText = u"\r\n"
                              u"13.12.2024 00:00:00 ile  13.12.2024 23:59:59 TARİH ARASINDA \r\n"
                              u" GENEL RAPOR\r\n"
                              u"\r\n\r\n\r\n\r\n"
                              u"  ÖZET  :\r\n"
                              u"İlk fiş Zamanı : 13.12.2024\r\n"
                              u"Son fiş Zamanı : 13.12.2024 23:59:59\r\n"
                              u"\r\n\r\n"
                              u"KASA BİLGİLERİ : \r\n"
                              u"Toplam satışı  : 1.233,03 TL.\r\n"
                              u"Satış sayısı   : 4\r\n"
                              u"Silinenler     : 0 satır, 0,00 TL.\r\n"
                              u"Bekleyenler    : 0 satış, 0,00 TL.\r\n"
                              u"\r\n"
                              u"Nakit satış    : 1.233,03 TL.\r\n"
                              u"Kredi kartı    : 0,00 TL.\r\n"
                              u"Veresiye satış : 0,00 TL.\r\n"
                              u"Tahsilat nakit : 0,00 TL.\r\n"
                              u"Tahsilat kart  : 0,00 TL.\r\n"
                              u"İadeler        : 0 iade (0 fişsiz), 0,00 TL.\r\n"
                              u"İade nakit     : 0,00 TL.\r\n"
                              u"İade kart      : 0,00 TL.\r\n"
                              u"İade veresiye  : 0,00 TL.\r\n"
                              u"Kasadaki nakit : 1.233,03 TL.\r\n"
                              u"Net satış      : 1.233,03 TL.\r\n"
                              u"\r\n"
                              u"KDV BİLGİLERİ  : \r\n"
                              // sold before rates were kept: no KDV is known in them
                              u"ORAN YOK       : 1.233,03 TL.\r\n"
                              u"  Matrah       : 1.233,03 TL.\r\n"
                              u"  KDV          : 0,00 TL.\r\n"
                              u"TOPLAM KDV     : 0,00 TL.\r\n"
                              u"\r\n"
                              u"İADE KDV       : \r\n"
                              u"TOPLAM İADE KDV: 0,00 TL.\r\n"
                              u"NET KDV        : 0,00 TL.\r\n\r\n\r\n"_s;

// The same day after the sales report deleted the line of 09:15: the sale still counts, its
// line is named among the deleted ones and left the takings.
const QString deletedLineText = u"\r\n"
                                u"13.12.2024 00:00:00 ile  13.12.2024 23:59:59 TARİH ARASINDA \r\n"
                                u" GENEL RAPOR\r\n"
                                u"\r\n\r\n\r\n\r\n"
                                u"  ÖZET  :\r\n"
                                u"İlk fiş Zamanı : 13.12.2024\r\n"
                                u"Son fiş Zamanı : 13.12.2024 23:59:59\r\n"
                                u"\r\n\r\n"
                                u"KASA BİLGİLERİ : \r\n"
                                u"Toplam satışı  : 1.232,02 TL.\r\n"
                                u"Satış sayısı   : 4\r\n"
                                u"Silinenler     : 1 satır, 1,01 TL.\r\n"
                                u"Bekleyenler    : 0 satış, 0,00 TL.\r\n"
                                u"\r\n"
                                u"Nakit satış    : 1.232,02 TL.\r\n"
                                u"Kredi kartı    : 0,00 TL.\r\n"
                                u"Veresiye satış : 0,00 TL.\r\n"
                                u"Tahsilat nakit : 0,00 TL.\r\n"
                                u"Tahsilat kart  : 0,00 TL.\r\n"
                                u"İadeler        : 0 iade (0 fişsiz), 0,00 TL.\r\n"
                                u"İade nakit     : 0,00 TL.\r\n"
                                u"İade kart      : 0,00 TL.\r\n"
                                u"İade veresiye  : 0,00 TL.\r\n"
                                u"Kasadaki nakit : 1.232,02 TL.\r\n"
                                u"Net satış      : 1.232,02 TL.\r\n"
                                u"\r\n"
                                u"KDV BİLGİLERİ  : \r\n"
                                // sold before rates were kept: no KDV is known in them
                                u"ORAN YOK       : 1.232,02 TL.\r\n"
                                u"  Matrah       : 1.232,02 TL.\r\n"
                                u"  KDV          : 0,00 TL.\r\n"
                                u"TOPLAM KDV     : 0,00 TL.\r\n"
                                u"\r\n"
                                u"İADE KDV       : \r\n"
                                u"TOPLAM İADE KDV: 0,00 TL.\r\n"
                                u"NET KDV        : 0,00 TL.\r\n\r\n\r\n"_s;

}  // namespace

// Tests store their sales through till, then open() shows the report, and text(), print() and
// kdvRows() read or work the window it remembered. Data stored after open() needs a new reading: a
// step of the day, a changed time or the window coming back to the front.
class ZReportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup()
    {
        // Closes the test's own connection before endTest() takes the environment that the
        // database file belongs to.
        till.reset();
        const QStringList looseEnds = endTest(env);
        QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
    }

    void opensOnTodayWithItsFigures();
    void printedTextByteForByte_data();
    void printedTextByteForByte();
    void cancelledDialogPrintsNothing();
    void eachPrintGoesToThePrinterChosenForIt();
    void dayStepsMoveBothDates_data();
    void dayStepsMoveBothDates();
    void timeChangesRecompute();
    void salesStoredMeanwhileCountWhenTheReportComesBack();
    void unreadFiguresAreNoQuietDay();
    void kdvPerRateAsTheReceiptsSaidIt();
    void parkedSalesStillOpenAreNoTurnover();
    void returnsComeOffTheDrawerAndTheNet_data();
    void returnsComeOffTheDrawerAndTheNet();

private:
    // The result tells whether the sale was stored; a caller that ignored it would go on to
    // compare figures of a day that was never filled.
    [[nodiscard]] bool sell(const QString &moment, double toplam);
    void fillFullDay();
    zparogu &open();
    QString text(const char *box) const;
    // True means that the button took the tap, not that anything was printed: a cancelled dialog
    // and unread figures return true as well.
    [[nodiscard]] bool print();
    std::vector<QStringList> kdvRows() const;

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<Database> till;  // another connection, as the sales screen writes
    // Set by open() and null again once the window is destroyed; the helpers below need it set.
    QPointer<zparogu> window;
};

void ZReportTest::init()
{
    // The environment comes first, since the clock is set on its platform and the path of the
    // database file is asked for after it stands.
    env = std::make_unique<TestEnvironment>();
    // The clock stands at 18:30 on 13.12.2024, the day that the expected texts name. A test that
    // needs another today must change it before open().
    env->platform.fixedNow = at(u"2024-12-13 18:30:00"_s);
    till = std::make_unique<Database>(u"till"_s, ProgramFolder::databaseFile());
}

// Stores a cash sale of a single line, DOMATES, with toplam as its amount. The amount goes in as
// given, so 1.005 reaches the file unrounded.
bool ZReportTest::sell(const QString &moment, double toplam)
{
    return DataRows::storedInCash(
        *till, {{0, at(moment), u"1"_s, u"DOMATES"_s, 1, toplam, 0, 0, toplam, 0}});
}

// A failing QVERIFY returns from this helper alone: the test is marked as failed, but its caller
// carries on.
void ZReportTest::fillFullDay()
{
    // The 500 and the 700 lie one second outside the day on either side. Inside are 3 × 1,01 +
    // 1230 = 1233,03. Summing before rounding would give 3,015 + 1230, which is 1233,02 at most,
    // and 1.005 as a double lies just under 1,005, so plain binary rounding would make each of the
    // three 1,00.
    for (const auto &[moment, toplam] : {std::pair{u"2024-12-12 23:59:59"_s, 500.0},
                                         {u"2024-12-13 00:00:00"_s, 1.005},
                                         {u"2024-12-13 09:15:00"_s, 1.005},
                                         {u"2024-12-13 12:40:10"_s, 1.005},
                                         {u"2024-12-13 23:59:59"_s, 1230.0},
                                         {u"2024-12-14 00:00:00"_s, 700.0}})
        QVERIFY(sell(moment, toplam));
}

zparogu &ZReportTest::open()
{
    zparogu &report = windows().get<zparogu>();
    // Remembered before the window is shown, as text(), print() and kdvRows() find their controls
    // through it.
    window = &report;
    showInFront(report);
    // QVERIFY cannot be used here, because it returns without a value and this function must
    // return a reference. qFail() records the failure and the function still goes on to return the
    // report.
    if (!QTest::qWaitForWindowActive(&report))
        QTest::qFail("the Z report did not come to the front", __FILE__, __LINE__);
    return report;
}

// Looks the box up by its object name in the window of the last open(); calling it earlier would
// search under a null parent.
QString ZReportTest::text(const char *box) const
{
    return control<QLineEdit>(window.data(), QString::fromLatin1(box))->text();
}

bool ZReportTest::print()
{
    // The answer of the printer dialog must be queued before this call, because the dialog is
    // answered while the tap is handled.
    return tap(control<GradientButton>(window.data(), u"Command1"_s));
}

void ZReportTest::opensOnTodayWithItsFigures()
{
    // The sales are stored before the window opens, so the opening itself must read them; no step
    // or key follows.
    fillFullDay();
    zparogu &report = open();
    QCOMPARE(report.windowTitle(), u"Z RAPORU"_s);
    QCOMPARE(control<TitledPanel>(&report, u"vkFrame1"_s)->caption(), u"GENEL  SATIŞ RAPORU"_s);
    QCOMPARE(control<QDateEdit>(&report, u"tarih1"_s)->text(), u"13.12.2024"_s);
    QCOMPARE(control<QTimeEdit>(&report, u"saat1"_s)->text(), u"00:00:00"_s);
    QCOMPARE(control<QDateEdit>(&report, u"Tarih2"_s)->text(), u"13.12.2024"_s);
    // The range runs to the end of the day, not to the present moment: the clock says 18:30, yet
    // the sale of 23:59:59 is part of the turnover below.
    QCOMPARE(control<QTimeEdit>(&report, u"saat2"_s)->text(), u"23:59:59"_s);
    // The turnover is the sales report's total of the day, not a sum of rounded texts.
    QCOMPARE(text("toplam"), u"1.233,03 "_s);
    QCOMPARE(text("ilk"), u"13.12.2024"_s);  // midnight shows the date alone
    // The last second belongs to the range; the sale one second later, at midnight, would
    // otherwise show here as 14.12.2024.
    QCOMPARE(text("son"), u"13.12.2024 23:59:59"_s);
}

void ZReportTest::printedTextByteForByte_data()
{
    QTest::addColumn<bool>("withSales");
    QTest::addColumn<bool>("lineDeleted");
    // The columns toplam, satissayisi and silinenler hold what the boxes of those names show, and
    // printed is the complete paper, so a row ties screen and print to the same figures.
    QTest::addColumn<QString>("toplam");
    QTest::addColumn<QString>("satissayisi");
    QTest::addColumn<QString>("silinenler");
    QTest::addColumn<QString>("printed");
    QTest::newRow("no sales") << false << false << u"0"_s << u"0"_s << u"0 satır, 0,00 TL."_s
                              << emptyRangeText;
    // The turnover box ends in a blank when there are sales, which the expected text has to keep.
    QTest::newRow("a full day") << true << false << u"1.233,03 "_s << u"4"_s
                                << u"0 satır, 0,00 TL."_s << fullRangeText;
    // 1.233,03 - 1,01 = 1.232,02. The number of sales stays 4 although the deleted line was the
    // whole of its sale.
    QTest::newRow("a line deleted") << true << true << u"1.232,02 "_s << u"4"_s
                                    << u"1 satır, 1,01 TL."_s << deletedLineText;
}

void ZReportTest::printedTextByteForByte()
{
    QFETCH(bool, withSales);
    QFETCH(bool, lineDeleted);
    if (withSales)
        fillFullDay();
    // The deletion precedes open(), so the report meets it on its first reading. The line is found
    // by its time, which no other sale of the day shares.
    if (lineDeleted) {
        const qint64 no =
            DataRows::scalar(*till, u"SELECT no FROM satislar WHERE tarih = '2024-12-13 09:15:00'"_s)
                .toLongLong();
        // The value of the result is checked, since a deletion that did nothing would leave the
        // figures of the full day.
        QVERIFY(till->deleteSaleLine(no, u"Ayşe"_s).value);
    }
    open();
    QTEST(text("toplam"), "toplam");
    QTEST(text("satissayisi"), "satissayisi");
    QTEST(text("silinenler"), "silinenler");
    const Platform::PrinterChoice kasa{u"Kasa"_s, QString(), 1};
    // Queued ahead of the tap: it stands for the user's choice in the dialog.
    env->platform.printerAnswers.enqueue(kasa);
    QVERIFY(print());
    QCOMPARE(env->platform.printerDialogs, 1);
    // Exactly one job, so first() below is the paper of this tap and no earlier one.
    QCOMPARE(env->platform.printedOnChosenPrinter.size(), 1);
    QTEST(env->platform.printedOnChosenPrinter.first().text, "printed");
    QVERIFY(env->platform.printed.isEmpty());  // never the default printer behind the dialog
}

void ZReportTest::cancelledDialogPrintsNothing()
{
    fillFullDay();
    open();
    // An empty optional stands for a dialog closed without a choice.
    env->platform.printerAnswers.enqueue(std::nullopt);
    QVERIFY(print());
    // The dialog did come up, so the empty lists below are due to the cancelling and not to a tap
    // that had no effect.
    QCOMPARE(env->platform.printerDialogs, 1);
    QVERIFY(env->platform.printedOnChosenPrinter.isEmpty());
    QVERIFY(env->platform.printed.isEmpty());
}

void ZReportTest::eachPrintGoesToThePrinterChosenForIt()
{
    fillFullDay();
    open();
    const QString pdf = env->filePath(u"z.pdf"_s);
    // The answers are used in the order they are queued: the first tap gets the plain printer, the
    // second the PDF file with two copies.
    env->platform.printerAnswers.enqueue(Platform::PrinterChoice{u"Kasa"_s, QString(), 1});
    env->platform.printerAnswers.enqueue(Platform::PrinterChoice{u"Kasa"_s, pdf, 2});
    QVERIFY(print());
    QVERIFY(print());
    const QList<FakePlatform::PrintJob> &jobs = env->platform.printedOnChosenPrinter;
    // Two copies are still one job; their number travels with the printer choice instead of
    // printing the text twice.
    QCOMPARE(jobs.size(), 2);
    QCOMPARE(jobs[0].printer.printerName, u"Kasa"_s);
    // The first job must carry no file, or the two choices would have been mixed up.
    QVERIFY(jobs[0].printer.outputFile.isEmpty());
    QCOMPARE(jobs[1].printer.outputFile, pdf);
    QCOMPARE(jobs[1].printer.copies, 2);
    // The choice of the printer changes nothing in the text: both jobs carry the same full day.
    QCOMPARE(jobs[0].text, fullRangeText);
    QCOMPARE(jobs[1].text, fullRangeText);
}

void ZReportTest::dayStepsMoveBothDates_data()
{
    // today is written year first, as the clock setting needs it, and day in the form the date
    // boxes show.
    QTest::addColumn<QString>("today");
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<QString>("day");
    // Image1 steps forward and Image2 back. The 31st plus one day must roll over into the next
    // month.
    QTest::newRow("forward out of January") << u"2024-01-31"_s << u"Image1"_s << u"01.02.2024"_s;
    // 2024 is a leap year, so the day before 1 March is the 29th; the next row makes the same step
    // in 2023 and lands on the 28th.
    QTest::newRow("back onto a leap day") << u"2024-03-01"_s << u"Image2"_s << u"29.02.2024"_s;
    QTest::newRow("back out of March, no leap year")
        << u"2023-03-01"_s << u"Image2"_s << u"28.02.2023"_s;
    // Day, month and year change together in a single step.
    QTest::newRow("forward into a new year") << u"2024-12-31"_s << u"Image1"_s << u"01.01.2025"_s;
}

void ZReportTest::dayStepsMoveBothDates()
{
    QFETCH(QString, today);
    QFETCH(QString, arrow);
    QFETCH(QString, day);
    // Replaces the clock set by init() before the window opens, because the report takes its first
    // range from today.
    env->platform.fixedNow = at(today + u" 10:00:00"_s);
    // Turns the shown form into the stored one, for example 01.02.2024 into 2024-02-01.
    const QString stored = QDate::fromString(day, u"dd.MM.yyyy"_s).toString(u"yyyy-MM-dd"_s);
    // The one sale lies on the day the step should reach, so the turnover is 0 before the tap and
    // 5,00 after it. That proves the figures were read again and not just the dates changed.
    QVERIFY(sell(stored + u" 12:00:00"_s, 5));
    zparogu &report = open();
    QCOMPARE(text("toplam"), u"0"_s);
    QVERIFY(tap(control<QToolButton>(&report, arrow)));
    // Start and end must move together: if one stayed behind, the range would cover two days or
    // run backwards.
    QCOMPARE(control<QDateEdit>(&report, u"tarih1"_s)->text(), day);
    QCOMPARE(control<QDateEdit>(&report, u"Tarih2"_s)->text(), day);
    QCOMPARE(text("ilk"), day + u" 12:00:00"_s);
    QCOMPARE(text("toplam"), u"5,00 "_s);
}

void ZReportTest::timeChangesRecompute()
{
    // One sale on either side of noon, with different amounts, so that the total tells which of
    // them the range holds.
    QVERIFY(sell(u"2024-12-13 08:00:00"_s, 3));
    QVERIFY(sell(u"2024-12-13 13:00:00"_s, 4));
    zparogu &report = open();
    auto *saat1 = control<QTimeEdit>(&report, u"saat1"_s);
    // Coming in with Tab selects the hour, which the typed digits replace.
    const auto typeHour = [saat1](const char *hour) {
        // setFocus() does nothing on a box that already has the focus, so the second call of
        // typeHour would not select the hour again without this.
        saat1->clearFocus();
        saat1->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(saat1, QString::fromLatin1(hour));
    };
    // The range now starts at 12:00:00 and leaves out the sale of 08:00, so 4,00 remains. Typing
    // is enough; no button is pressed.
    typeHour("12");
    QCOMPARE(saat1->text(), u"12:00:00"_s);
    QCOMPARE(text("ilk"), u"13.12.2024 13:00:00"_s);
    QCOMPARE(text("toplam"), u"4,00 "_s);
    // Going back to midnight takes the morning sale in again: 3 + 4 = 7,00.
    typeHour("00");
    QCOMPARE(saat1->text(), u"00:00:00"_s);
    QCOMPARE(text("ilk"), u"13.12.2024 08:00:00"_s);
    QCOMPARE(text("toplam"), u"7,00 "_s);
}

void ZReportTest::salesStoredMeanwhileCountWhenTheReportComesBack()
{
    QVERIFY(sell(u"2024-12-13 08:00:00"_s, 3));
    zparogu &report = open();
    QCOMPARE(text("son"), u"13.12.2024 08:00:00"_s);
    // A second window takes the activation away, so that the report can later get it back.
    QWidget elsewhere;
    showInFront(elsewhere);
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    // Written through till while the report is in the background, as a sale at the counter would
    // be.
    QVERIFY(sell(u"2024-12-13 18:29:00"_s, 4));
    showInFront(report);
    // The activation has to arrive before the figures are compared, since it is the only thing
    // here that can prompt a new reading: no date or time is touched.
    QVERIFY(QTest::qWaitForWindowActive(&report));
    QCOMPARE(text("son"), u"13.12.2024 18:29:00"_s);
    QCOMPARE(text("toplam"), u"7,00 "_s);
}

// A report whose figures cannot be read shows none, says why and prints nothing, until a read
// succeeds again.
void ZReportTest::unreadFiguresAreNoQuietDay()
{
    fillFullDay();
    open();
    // One day back and one forward ends on the same range, but makes the report read its figures
    // anew on the way.
    const auto recompute = [this] {
        return tap(control<QToolButton>(window.data(), u"Image2"_s))
               && tap(control<QToolButton>(window.data(), u"Image1"_s));
    };
    // The label is empty as long as the figures could be read, and otherwise holds the reason.
    const auto problem = [this] { return control<QLabel>(window.data(), u"okumahatasi"_s)->text(); };
    QCOMPARE(problem(), QString());
    const Platform::PrinterChoice kasa{u"Kasa"_s, QString(), 1};

    // With the table under another name a query on satislar fails, while the file stays intact and
    // its rows are kept for the second half of the test.
    QVERIFY(DataRows::exec(till->sql(), u"ALTER TABLE satislar RENAME TO satislar_elsewhere"_s));
    QVERIFY(recompute());
    // The same text is expected in the label of the window and in the message that answers the
    // print button, with the path in the form of the platform.
    const QString told = u"Veritabanı dosyası okunamadı (kilitli ya da bozuk olabilir):\n"_s
                         + QDir::toNativeSeparators(ProgramFolder::databaseFile())
                         + u"\nRapor rakamları okunamadı."_s;
    QCOMPARE(problem(), told);
    // Empty, not 0: the zero of the turnover box is what a day without sales shows, and the two
    // must stay apart.
    for (const char *box : {"toplam", "satissayisi", "silinenler", "ilk"})
        QCOMPARE(text(box), QString());
    QCOMPARE(text("son"), QString());
    // Queued although no dialog may come up. The count of 0 below shows that it was not used, and
    // it is still waiting for the print at the end of the test.
    env->platform.printerAnswers.enqueue(kasa);
    QVERIFY(print());
    QCOMPARE(env->platform.printerDialogs, 0);
    QCOMPARE(env->platform.lastMessage(), told);
    QCOMPARE(env->platform.messages.last().icon, Platform::Icon::Critical);

    // The rows come back with the name, so the figures and the paper must again be those of the
    // full day.
    QVERIFY(DataRows::exec(till->sql(), u"ALTER TABLE satislar_elsewhere RENAME TO satislar"_s));
    QVERIFY(recompute());
    QCOMPARE(problem(), QString());
    QCOMPARE(text("toplam"), u"1.233,03 "_s);
    // Uses the answer queued before the refused print; the one job that follows shows that the
    // refusal left nothing behind on the printer.
    QVERIFY(print());
    QCOMPARE(env->platform.printedOnChosenPrinter.size(), 1);
    QCOMPARE(env->platform.printedOnChosenPrinter.first().text, fullRangeText);
}

// Needs the window of open(); the table is read through the same helper that the return table
// uses, so both are compared in one form.
std::vector<QStringList> ZReportTest::kdvRows() const
{
    return KdvDay::rowsShownIn(*control<QTableWidget>(window.data(), u"kdvtablosu"_s));
}

// The KDV of each rate is what the day's receipts said, added up; a deleted line takes its
// receipt's KDV with it.
void ZReportTest::kdvPerRateAsTheReceiptsSaidIt()
{
    // The receipts are stored first, so that the report finds them when it opens.
    QVERIFY(KdvDay::store(*till));
    open();
    QCOMPARE(kdvRows(), KdvDay::shownRows());
    // 0,50 + 1,00 + 50,04 = 51,54; the lines at %0 and those without a rate add nothing.
    QCOMPARE(text("toplamkdv"), u"51,54 TL."_s);
    // Together with the cash of 258,50 this makes the 371,70 of the net, which is also the sum of
    // the amounts by rate: 3,00 + 50,50 + 11,00 + 300,20 + 7,00.
    QCOMPARE(text("kartsatis"), u"113,20 TL."_s);
    env->platform.printerAnswers.enqueue(Platform::PrinterChoice{u"Kasa"_s, QString(), 1});
    QVERIFY(print());
    // Just the end of the paper is compared. The %20 block shows why receipts are added up: 300,20
    // × 20 / 120 would be 50,03, but the KDV rounded on the receipts comes to 50,04.
    QVERIFY(env->platform.printedOnChosenPrinter.first().text.endsWith(
        u"Kasadaki nakit : 258,50 TL.\r\n"
        u"Net satış      : 371,70 TL.\r\n"
        u"\r\n"
        u"KDV BİLGİLERİ  : \r\n"
        u"KDV %0         : 3,00 TL.\r\n"
        u"  Matrah       : 3,00 TL.\r\n"
        u"  KDV          : 0,00 TL.\r\n"
        u"KDV %1         : 50,50 TL.\r\n"
        u"  Matrah       : 50,00 TL.\r\n"
        u"  KDV          : 0,50 TL.\r\n"
        u"KDV %10        : 11,00 TL.\r\n"
        u"  Matrah       : 10,00 TL.\r\n"
        u"  KDV          : 1,00 TL.\r\n"
        u"KDV %20        : 300,20 TL.\r\n"
        u"  Matrah       : 250,16 TL.\r\n"
        u"  KDV          : 50,04 TL.\r\n"
        u"ORAN YOK       : 7,00 TL.\r\n"
        u"  Matrah       : 7,00 TL.\r\n"
        u"  KDV          : 0,00 TL.\r\n"
        u"TOPLAM KDV     : 51,54 TL.\r\n"
        u"\r\n"
        u"İADE KDV       : \r\n"
        u"TOPLAM İADE KDV: 0,00 TL.\r\n"
        u"NET KDV        : 51,54 TL.\r\n\r\n\r\n"_s));

    // Deleted while the report is already open, so the steps back and forward are needed to see
    // it. The KDV falls by 0,50, from 51,54 to 51,04.
    QVERIFY(till->deleteSaleLine(KdvDay::teaLine(*till), u"Ayşe"_s).value);
    QVERIFY(tap(control<QToolButton>(window.data(), u"Image2"_s)));
    QVERIFY(tap(control<QToolButton>(window.data(), u"Image1"_s)));
    QCOMPARE(kdvRows(), KdvDay::shownRowsWithoutTea());
    QCOMPARE(text("toplamkdv"), u"51,04 TL."_s);
}

// Two sales wait at the tills at day end, one was taken back and sold: the report counts the two
// and their total apart from the turnover, on screen and on paper.
void ZReportTest::parkedSalesStillOpenAreNoTurnover()
{
    // Builds a parked sale of one line with two units, so its total is twice the price given.
    const auto parked = [](const QString &id, double price) {
        return ParkedSale{id, id, u"kasa1"_s, u"AYŞE"_s, at(u"2024-12-13 10:00:00"_s), QString(),
                          Money(),
                          {ParkedLine{u"1"_s, u"DOMATES"_s, Quantity::units(2),
                                      Money::fromNumber(price), 1, Money(), 20}},
                          false};
    };
    // a comes to 2 × 4,00 = 8,00, b to 2 × 1,50 = 3,00 and c to 2 × 10,00 = 20,00.
    for (const auto &[id, price] : {std::pair{u"a"_s, 4.0}, {u"b"_s, 1.5}, {u"c"_s, 10.0}})
        QVERIFY(till->parkSale(parked(id, price)));
    // Taking c back ends its waiting; the sale stored next has the same total of 20,00 and stands
    // for its payment.
    QVERIFY(till->takeParkedSale(u"c"_s, u"kasa1"_s, at(u"2024-12-13 11:00:00"_s)).value);
    QVERIFY(sell(u"2024-12-13 11:00:00"_s, 20));
    open();
    // 8,00 + 3,00 = 11,00 without c, which would make it 31,00.
    QCOMPARE(text("bekleyenler"), u"2 satış, 11,00 TL."_s);
    // Only the paid 20,00 is turnover; the waiting 11,00 is not added to it.
    QCOMPARE(text("toplam"), u"20,00 "_s);
    env->platform.printerAnswers.enqueue(Platform::PrinterChoice{u"Kasa"_s, QString(), 1});
    QVERIFY(print());
    QCOMPARE(env->platform.printedOnChosenPrinter.size(), 1);
    QVERIFY(env->platform.printedOnChosenPrinter.first().text.contains(
        u"Bekleyenler    : 2 satış, 11,00 TL.\r\n"_s));
}

// The returns of the range by how they were refunded and rate by rate, each slip's KDV as it
// said it; the drawer loses only the cash handed back, the net every return. The day before
// has one return and no sale.
void ZReportTest::returnsComeOffTheDrawerAndTheNet_data()
{
    QTest::addColumn<bool>("dayBefore");
    QTest::addColumn<QStringList>("shown");  // iadeler, iadenakit, iadekart, iadeveresiye,
                                             // kasadakinakit, netsatis
    QTest::addColumn<std::vector<QStringList>>("returnKdv");
    // The end of the paper, not the whole of it: the first row begins at the collections, the
    // second at the drawer, and both run to the last line.
    QTest::addColumn<QString>("printed");
    // Sold 150,50 (cash 60,50); AYŞE paid 20,00 in cash. Returned 35,50 + 7,77 = 43,27 in cash,
    // 60,00 by card, 30,00 to the account: 133,27. Drawer 60,50 + 20,00 - 43,27 = 37,23;
    // net 150,50 - 133,27 = 17,23. KDV at %20: 4,17 + 10,00 + 1,30 = 15,47 on 25,00 + 60,00 +
    // 7,77 = 92,77; at %10 0,95 on 10,50; at %1 0,30 on 30,00. The sales' KDV: 8,33 + 10,00 at
    // %20, 0,95 at %10, 0,30 at %1 = 19,58; net 19,58 - 16,72 = 2,86.
    QTest::newRow("the day")
        << false
        << QStringList{u"4 iade (1 fişsiz), 133,27 TL."_s,
                       u"43,27 TL."_s,
                       u"60,00 TL."_s,
                       u"30,00 TL."_s,
                       u"37,23 TL."_s,
                       u"17,23 TL."_s}
        << std::vector<QStringList>{{u"%1"_s, u"30,00"_s, u"29,70"_s, u"0,30"_s},
                                    {u"%10"_s, u"10,50"_s, u"9,55"_s, u"0,95"_s},
                                    {u"%20"_s, u"92,77"_s, u"77,30"_s, u"15,47"_s},
                                    {u"TOPLAM"_s, u"133,27"_s, u"116,55"_s, u"16,72"_s}}
        << u"Tahsilat nakit : 20,00 TL.\r\n"
           u"Tahsilat kart  : 0,00 TL.\r\n"
           u"İadeler        : 4 iade (1 fişsiz), 133,27 TL.\r\n"
           u"İade nakit     : 43,27 TL.\r\n"
           u"İade kart      : 60,00 TL.\r\n"
           u"İade veresiye  : 30,00 TL.\r\n"
           u"Kasadaki nakit : 37,23 TL.\r\n"
           u"Net satış      : 17,23 TL.\r\n"
           u"\r\n"
           u"KDV BİLGİLERİ  : \r\n"
           u"KDV %1         : 30,00 TL.\r\n"
           u"  Matrah       : 29,70 TL.\r\n"
           u"  KDV          : 0,30 TL.\r\n"
           u"KDV %10        : 10,50 TL.\r\n"
           u"  Matrah       : 9,55 TL.\r\n"
           u"  KDV          : 0,95 TL.\r\n"
           u"KDV %20        : 110,00 TL.\r\n"
           u"  Matrah       : 91,67 TL.\r\n"
           u"  KDV          : 18,33 TL.\r\n"
           u"TOPLAM KDV     : 19,58 TL.\r\n"
           u"\r\n"
           u"İADE KDV       : \r\n"
           u"KDV %1         : 30,00 TL.\r\n"
           u"  Matrah       : 29,70 TL.\r\n"
           u"  KDV          : 0,30 TL.\r\n"
           u"KDV %10        : 10,50 TL.\r\n"
           u"  Matrah       : 9,55 TL.\r\n"
           u"  KDV          : 0,95 TL.\r\n"
           u"KDV %20        : 92,77 TL.\r\n"
           u"  Matrah       : 77,30 TL.\r\n"
           u"  KDV          : 15,47 TL.\r\n"
           u"TOPLAM İADE KDV: 16,72 TL.\r\n"
           u"NET KDV        : 2,86 TL.\r\n\r\n\r\n"_s;
    // 5,00 handed back at 23:59:59 with no sale: the drawer is short of it. KDV 5,00 × 20/120.
    QTest::newRow("the day before")
        << true
        << QStringList{u"1 iade (1 fişsiz), 5,00 TL."_s,
                       u"5,00 TL."_s,
                       u"0,00 TL."_s,
                       u"0,00 TL."_s,
                       u"-5,00 TL."_s,
                       u"-5,00 TL."_s}
        << std::vector<QStringList>{{u"%20"_s, u"5,00"_s, u"4,17"_s, u"0,83"_s},
                                    {u"TOPLAM"_s, u"5,00"_s, u"4,17"_s, u"0,83"_s}}
        << u"Kasadaki nakit : -5,00 TL.\r\n"
           u"Net satış      : -5,00 TL.\r\n"
           u"\r\n"
           u"KDV BİLGİLERİ  : \r\n"
           u"TOPLAM KDV     : 0,00 TL.\r\n"
           u"\r\n"
           u"İADE KDV       : \r\n"
           u"KDV %20        : 5,00 TL.\r\n"
           u"  Matrah       : 4,17 TL.\r\n"
           u"  KDV          : 0,83 TL.\r\n"
           u"TOPLAM İADE KDV: 0,83 TL.\r\n"
           u"NET KDV        : -0,83 TL.\r\n\r\n\r\n"_s;
}

void ZReportTest::returnsComeOffTheDrawerAndTheNet()
{
    QFETCH(bool, dayBefore);
    QFETCH(QStringList, shown);
    QFETCH(std::vector<QStringList>, returnKdv);
    QFETCH(QString, printed);
    // Both rows store the same two days; they differ in the day they look at.
    QVERIFY(ReturnsDay::store(*till));
    open();
    // The report opens on today, so one step back reaches the day before.
    if (dayBefore)
        QVERIFY(tap(control<QToolButton>(window.data(), u"Image2"_s)));
    QStringList boxes;
    // The order of the names must match that of the shown column, as the lists are compared place
    // by place.
    for (const char *box :
         {"iadeler", "iadenakit", "iadekart", "iadeveresiye", "kasadakinakit", "netsatis"})
        boxes << text(box);
    QCOMPARE(boxes, shown);
    // The returns have a table of their own, closed by a TOPLAM row, so they are checked apart
    // from the KDV of the sales.
    QCOMPARE(KdvDay::rowsShownIn(*control<QTableWidget>(window.data(), u"iadekdvtablosu"_s)),
             returnKdv);
    env->platform.printerAnswers.enqueue(Platform::PrinterChoice{u"Kasa"_s, QString(), 1});
    QVERIFY(print());
    QCOMPARE(env->platform.printedOnChosenPrinter.size(), 1);
    // A reference into the list of jobs, good as long as nothing more is printed.
    const QString &paper = env->platform.printedOnChosenPrinter.first().text;
    // On a failure the whole paper is written out, since endsWith() alone would not tell where the
    // texts part.
    QVERIFY2(paper.endsWith(printed), qPrintable(paper));
}

// Supplies main() with the application object that the windows need. The .moc include after it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(ZReportTest)
#include "tst_zreport.moc"
