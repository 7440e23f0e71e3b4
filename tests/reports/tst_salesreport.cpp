// The sales report as a manager uses it: ranges by date, by the hour and minute panels and by
// the quick buttons, the footers, the filter cells, header sorting, SİL, and the print and
// file outputs of the grid as shown.
#include "data/database.h"
#include "data/programfolder.h"
#include "data/settingsfile.h"
#include "data/settingskeys.h"
#include "datarows.h"
#include "finger.h"
#include "gridfinger.h"
#include "grids/datagrid.h"
#include "htmltable.h"
#include "kdvday.h"
#include "platform/reportpreview.h"
#include "recordedpages.h"
#include "reports/salesreportoutput.h"
#include "reports/satisraporlar.h"
#include "returnsday.h"
#include "session/sessionstate.h"
#include "session/windowregistry.h"
#include "testenvironment.h"
#include "widgets/gradientbutton.h"
#include "widgets/titledpanel.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QTableView>
#include <QTableWidget>
#include <QPageSize>
#include <QPdfWriter>
#include <QTest>

using namespace Qt::StringLiterals;
using DataRows::at;

namespace {

using Filters = QList<std::pair<int, QString>>;  // column, typed text

// The plain values serve as column numbers of the grid, as cells of a printed row and as cells of
// an exported one, so the order here has to be the grid's own. Tarih is 1 because NO takes 0, and
// Aciklama is 11, the last of twelve.
enum Column { No, Tarih, Barkod, Urun, Fiyat, Adet, Toplam, Kar, Odeme, KdvRate, Tur, Aciklama };

// Decodes as UTF-8, the charset the exported pages declare, so Turkish letters compare equal to
// the literals in this source.
QString fileText(const QString &path)
{
    return QString::fromUtf8(DataRows::readBytes(path));
}

}  // namespace

// Works the report through its controls by object name, against a real database file and a
// recording platform. A second connection writes the sales, open() brings the window up, and the
// tests tap, type and then read the grid, the footers, the messages and the files. Each test
// function and each data row runs between its own init() and cleanup(), so the line numbers start
// from 1 again. Sales that a test expects on opening have to be stored before open(), which reads
// today's range.
class SalesReportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup()
    {
        // The till's connection closes before endTest() takes the environment down. What endTest()
        // reports as left over fails the test, one item to a line in the message.
        till.reset();
        const QStringList looseEnds = endTest(env);
        QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
    }

    void opensOnTodayNewestFirst();
    void windowAsDesigned();
    // Qt Test pairs a slot with the slot of the same name plus _data, which fills the table first;
    // the test then runs once for each row.
    void barcodeShownWholeAtEverySize_data();
    void barcodeShownWholeAtEverySize();
    void datesCountOnceChosen();
    void emptyRangeFooters();
    void unreadRangeIsNoEmptyRange();
    void quickRanges_data();
    void quickRanges();
    void hourAndMinutePanels();
    void filters_data();
    void filters();
    void headerTapsAlternateAndARefreshListsNewestFirst();
    void deleteAsManager();
    void lineDeletedElsewhereIsReported();
    void arrowKeysChooseTheLineToDelete();
    void deleteWithoutTheDatabaseSaysSo();
    void noDeleteWithoutManager_data();
    void noDeleteWithoutManager();
    void openingRefreshKeepsTheFilterCellTyping();
    void exports_data();
    void exports();
    void exportFailureNamesTheFileAndTheReason();
    void exportsToTheFixedDrive_data();
    void exportsToTheFixedDrive();
    void printPreviewPages();
    void printOfAFilteredListHasItsRowsOnly();
    void realPreviewShowsAPageAtATime();
    void reopeningStartsAfresh();
    void kdvPerRateInTheWindowAndEveryOutput();
    void returnsAreLinesOfTheirOwn_data();
    void returnsAreLinesOfTheirOwn();
    void returnsGoOutInThePrintAndEveryFile_data();
    void returnsGoOutInThePrintAndEveryFile();
    void returnedLineIsNoLineToDelete();

private:
    // Returns whether the line was stored. Because of nodiscard a caller has to check it, so a
    // failed insert can't pass for a report that lists too little.
    [[nodiscard]] bool sell(const QString &moment, const QString &urun, double adet, double fiyat,
                            const QString &barkod = u"869"_s);
    void sellSampleDay();
    satisraporlar &open();
    [[nodiscard]] bool tapName(const QString &name);
    [[nodiscard]] bool tapRow(int shownRow);
    // Looked up afresh at each call, so it follows the window that open() set last and holds no
    // pointer to the grid of a closed one.
    DataGrid *grid() const { return control<DataGrid>(window.data(), u"TDBGrid1"_s); }
    QString text(const QString &box) const;
    // The NO of every shown row, top to bottom.
    QString shown() const;
    // In the order name, quantity, total, profit: footers().at(1) is the quantity.
    QStringList footers() const;
    // Every shown row from TARİH on, its cells joined by "|".
    QStringList shownCells() const;

    // Declared before till and window, so it is destroyed after them if a test object goes away
    // without cleanup().
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<Database> till;  // another connection, as the sales screen writes
    // Turns null by itself when the window is deleted, which reopeningStartsAfresh() uses to see
    // that closing really destroyed it.
    QPointer<satisraporlar> window;
};

void SalesReportTest::init()
{
    // The environment comes first: the database path, the settings and the session below are used
    // while it stands.
    env = std::make_unique<TestEnvironment>();
    // The tests' "today", a Friday. The opening range, the deletion time in deleted_sale_lines and
    // the date in the print's header follow from it. A test that needs another day sets it again
    // before open().
    env->platform.fixedNow = at(u"2024-12-13 18:30:00"_s);
    till = std::make_unique<Database>(u"till"_s, ProgramFolder::databaseFile());
    // A manager by default, since SİL and SİLİNENLER are hidden from others. The user name comes
    // back as deleted_by when a line is deleted.
    session().yoneticimi = 1;
    session().loggedInUser = u"Ayşe"_s;
    baglantiac();
}

bool SalesReportTest::sell(const QString &moment, const QString &urun, double adet, double fiyat,
                           const QString &barkod)
{
    // The cost is four fifths of the price, so the profit is a fifth of each total: 2 pieces at
    // 2.50 cost 2.00 each, total 5.00 and earn 1.00. The profit footers follow, such as 4,40 on
    // 22,00.
    const double alis = fiyat * 0.8;
    // The number is passed as 0 and the database gives the next one. In a fresh database the lines
    // are therefore numbered 1, 2, 3 in the order of the sell() calls, and the expected row lists
    // count on that.
    return till->insertSaleLine({0, at(moment), barkod, urun, adet, fiyat, alis,
                                 adet * (fiyat - alis), adet * fiyat, fiyat});
}

// Lines 1 to 6: one the day before, four on the 13th (midnight and the last second included),
// one the day after.
void SalesReportTest::sellSampleDay()
{
    QVERIFY(sell(u"2024-12-12 23:59:59"_s, u"DÜNDEN"_s, 1, 100));
    QVERIFY(sell(u"2024-12-13 00:00:00"_s, u"Elma Amasya"_s, 2, 2.5));
    // The one line with a 13-digit barcode, listed at row 2 because the newest comes first. Its
    // name is written with a comma and that of the next line with a point, which the name filters
    // tell apart.
    QVERIFY(sell(u"2024-12-13 09:15:00"_s, u"KOLA 1,5 LT"_s, 0.1, 10, u"8690000000134"_s));
    QVERIFY(sell(u"2024-12-13 12:40:10"_s, u"KOLA 1.5 LT"_s, 0.2, 20));
    QVERIFY(sell(u"2024-12-13 23:59:59"_s, u"ELMA SUYU"_s, 3, 4));
    QVERIFY(sell(u"2024-12-14 00:00:00"_s, u"YARINDAN"_s, 1, 700));
}

satisraporlar &SalesReportTest::open()
{
    // The registry hands out the window; keeping it in a QPointer lets the helpers reach it
    // without owning it.
    satisraporlar &report = windows().get<satisraporlar>();
    window = &report;
    // A maximized window would not keep the size set next, and the taps need a layout with room
    // for every control.
    report.setWindowState(Qt::WindowNoState);
    report.resize(1400, 900);
    showInFront(report);
    // The focus checks and typed keys need an active window. QVERIFY would leave with a bare
    // return, which a function returning a reference can't do, so the failure is recorded directly
    // and the function goes on to return the report.
    if (!QTest::qWaitForWindowActive(&report))
        QTest::qFail("the sales report did not come to the front", __FILE__, __LINE__);
    return report;
}

// False means the tap did not land, as on a hidden button; noDeleteWithoutManager() relies on
// that.
bool SalesReportTest::tapName(const QString &name)
{
    return tap(control(window.data(), name));
}

// Taps the middle of the name cell. A row the grid doesn't have gives an empty rectangle, and the
// answer is then false instead of a tap somewhere else.
bool SalesReportTest::tapRow(int shownRow)
{
    const QRect cell = grid()->visualRect(grid()->model()->index(shownRow, Urun));
    return cell.isValid() && tapAt(grid()->viewport(), cell.center());
}

QString SalesReportTest::text(const QString &box) const
{
    // The two dates are date pickers and the two times are plain line edits, so the picker is
    // tried first and its absence is no failure.
    if (QDateEdit *picker = window->findChild<QDateEdit *>(box))
        return picker->text();
    return control<QLineEdit>(window.data(), box)->text();
}

QString SalesReportTest::shown() const
{
    QStringList numbers;
    // Goes by the rows as shown, after filter and sort, so the joined string checks the order as
    // well as the content: "5,4,3,2" is the sample day newest first.
    for (int row = 0; row < grid()->shownRowCount(); ++row)
        numbers << grid()->shownText(row, No);
    return numbers.join(u',');
}

QStringList SalesReportTest::footers() const
{
    return {grid()->footerText(Urun), grid()->footerText(Adet), grid()->footerText(Toplam),
            grid()->footerText(Kar)};
}

QStringList SalesReportTest::shownCells() const
{
    QStringList rows;
    for (int row = 0; row < grid()->shownRowCount(); ++row) {
        QStringList cells;
        // Starts at TARİH and leaves NO out, so the expected rows of the returns day don't depend
        // on how the lines were numbered.
        for (int column = Tarih; column <= Aciklama; ++column)
            cells << grid()->shownText(row, column);
        rows << cells.join(u'|');
    }
    return rows;
}

void SalesReportTest::opensOnTodayNewestFirst()
{
    sellSampleDay();
    satisraporlar &report = open();
    QCOMPARE(report.windowTitle(), u"SATIŞ RAPORLARI"_s);
    QCOMPARE(control<TitledPanel>(&report, u"vkFrame1"_s)->caption(), u"SATIŞ RAPORU"_s);
    QCOMPARE(text(u"ilktarih1"_s), u"13.12.2024"_s);
    QCOMPARE(text(u"ilktarih2"_s), u"13.12.2024"_s);
    QCOMPARE(text(u"saat1"_s), u"00:00:00"_s);
    QCOMPARE(text(u"saat2"_s), u"23:59:59"_s);
    // The quick ranges, the hour panel and the minute panel stay closed until their buttons are
    // tapped.
    for (const QString &panel : {u"satislarim"_s, u"Picture1"_s, u"Picture2"_s})
        QVERIFY(!control(&report, panel)->isVisible());
    QVERIFY(control(&report, u"urunsil"_s)->isVisible());

    // 00:00:00 of the first day and 23:59:59 of the last are in, the seconds around them out.
    QCOMPARE(shown(), u"5,4,3,2"_s);
    QCOMPARE(grid()->shownText(0, Tarih), u"13.12.2024 23:59:59"_s);
    QCOMPARE(grid()->shownText(3, Tarih), u"13.12.2024 00:00:00"_s);
    // Money always has two decimals here and a quantity as many as it needs: 2.5 becomes "2,50
    // TL." and 0.2 stays "0,2".
    QCOMPARE(grid()->shownText(3, Fiyat), u"2,50 TL."_s);
    QCOMPARE(grid()->shownText(1, Adet), u"0,2"_s);
    // 0.1 + 0.2 + 2 + 3 at full precision, shown in the plain form.
    QCOMPARE(footers(), (QStringList{u"SATIŞ TOPLAMI"_s, u"5,3 Adet"_s, u"22,00 TL."_s,
                                     u"4,40 TL."_s}));
    QCOMPARE(QApplication::focusWidget(), grid());
}

void SalesReportTest::windowAsDesigned()
{
    satisraporlar &report = open();
    QVERIFY(report.windowFlags() & Qt::Tool);  // not in the task bar
    QVERIFY(!(report.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    const QList<std::pair<QString, QString>> captions{
        {u"Button_XP12"_s, u"SAAT"_s}, {u"Button_XP15"_s, u"DAK."_s},
        {u"Button_XP14"_s, u"SAAT"_s}, {u"vkToggleButton1"_s, u"DAK."_s},
        {u"bugunkusatis"_s, u"BUGÜNKÜ SATIŞLARIM"_s}, {u"dunkusatis"_s, u"DÜNKÜ SATIŞLARIM"_s},
        {u"haftaliksatis"_s, u"HAFTALIK SATIŞLARIM"_s}, {u"ayliksatis"_s, u"AYLIK SATIŞLARIM"_s},
        {u"urunsil"_s, u"SİL"_s}, {u"yazdir"_s, u"YAZDIR"_s},
        {u"excelekaydet"_s, u"EXCEL'E KAYDET"_s}, {u"vkCommand1"_s, u"WORD 'A KAYDET"_s},
        {u"htmlkaydet"_s, u"HTML  KAYDET"_s}, {u"vkCommand4"_s, u"KAPAT"_s},
        {u"saatkapat"_s, u"KAPAT"_s}, {u"dakikakapat"_s, u"KAPAT"_s}};
    // Captions are compared to the letter, spacing included, such as the two spaces in "HTML
    // KAYDET". The object names are the ones the other tests tap by.
    for (const auto &[name, caption] : captions)
        QCOMPARE(control<GradientButton>(&report, name)->caption(), caption);
    QCOMPARE(control<QLabel>(&report, u"Label1"_s)->text(), u"İKİ TARİH ARASI SATIŞ RAPORU"_s);
    QCOMPARE(control<QLabel>(&report, u"Label2"_s)->text(),
             u"KIRMIZI ALANLARDAN ARAMA YAPABİLİRSİNİZ"_s);
    QCOMPARE(control<TitledPanel>(&report, u"Picture2"_s)->caption(), u"DAKİKA SEÇİN"_s);
    QCOMPARE(grid()->model()->headerData(Kar, Qt::Horizontal).toString(), u"KAZANÇ"_s);
    // Hours 1 to 23 and 00, minutes 1 to 59 and 00.
    QCOMPARE(control<GradientButton>(&report, u"saatsecim_0"_s)->caption(), u"00"_s);
    QCOMPARE(control<GradientButton>(&report, u"saatsecim_23"_s)->caption(), u"23"_s);
    QCOMPARE(control<GradientButton>(&report, u"dakikasecim_59"_s)->caption(), u"59"_s);
    // The number in a cell's name is the value it stands for, 0 being "00", so the hours have to
    // end at 23.
    QVERIFY(!report.findChild<QWidget *>(u"saatsecim_24"_s));
}

void SalesReportTest::barcodeShownWholeAtEverySize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1024x768") << QSize(1024, 768);
    QTest::newRow("1280x1024") << QSize(1280, 1024);
    QTest::newRow("1920x1080") << QSize(1920, 1080);
}

// A 13-digit barcode is read whole at every screen size; the name column gives way for it.
void SalesReportTest::barcodeShownWholeAtEverySize()
{
    QFETCH(QSize, size);
    sellSampleDay();
    satisraporlar &report = open();
    report.setWindowState(Qt::WindowNoState);
    report.resize(size);
    // The new size reaches the columns through events; without this the widths measured below
    // could still be those of the 1400 pixel window.
    QApplication::processEvents();
    QCOMPARE(grid()->shownText(2, Barkod), u"8690000000134"_s);
    const int textWidth = grid()->fontMetrics().horizontalAdvance(u"8690000000134"_s);
    // The text's own width in the grid's font plus 8 pixels for the cell's edges. The message
    // names both widths, so a failure shows how much is lacking.
    QVERIFY2(grid()->columnWidth(Barkod) >= textWidth + 8,
             qPrintable(u"%1 for %2"_s.arg(grid()->columnWidth(Barkod)).arg(textWidth)));
    // The name column pays for the barcode, but not below 120 pixels.
    QVERIFY(grid()->columnWidth(Urun) >= 120);
}

void SalesReportTest::datesCountOnceChosen()
{
    sellSampleDay();
    open();
    QDateEdit *start = control<QDateEdit>(window.data(), u"ilktarih1"_s);

    // Typed: the focus stays in the date while it is typed, the range is read when it is done.
    QVERIFY(tap(start));
    // With the day section selected, the typed 12 replaces the 13 and leaves month and year alone.
    start->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(start, u"12"_s);
    QVERIFY(start->hasFocus());
    // Still the old range: reading at each key would query half-typed dates and could take the
    // focus away.
    QCOMPARE(shown(), u"5,4,3,2"_s);
    QTest::keyClick(start, Qt::Key_Return);
    QCOMPARE(text(u"ilktarih1"_s), u"12.12.2024"_s);
    QCOMPARE(shown(), u"5,4,3,2,1"_s);

    // From the calendar: a step back inside it reads nothing, its closing reads the range.
    QDateEdit *end = control<QDateEdit>(window.data(), u"ilktarih2"_s);
    QCalendarWidget *calendar = end->calendarWidget();
    // The tap goes 8 pixels in from the right edge, where the picker has its drop-down button; a
    // tap in the text would choose a section and open no calendar.
    QVERIFY(tapAt(end, QPoint(end->width() - 8, end->height() / 2)));
    QTRY_VERIFY(calendar->isVisible());
    // The calendar's days are an inner table view, and that is where keys have to go and where the
    // cell size is measured.
    auto *days = calendar->findChild<QTableView *>();
    QVERIFY(days);
    // A day a finger can hit.
    QVERIFY2(days->rowHeight(3) >= 40 && days->columnWidth(3) >= 40,
             qPrintable(u"%1x%2"_s.arg(days->columnWidth(3)).arg(days->rowHeight(3))));
    QTest::keyClick(days, Qt::Key_Right);
    QCOMPARE(shown(), u"5,4,3,2,1"_s);
    QTest::keyClick(days, Qt::Key_Return);
    QTRY_VERIFY(!calendar->isVisible());
    QCOMPARE(text(u"ilktarih2"_s), u"14.12.2024"_s);
    QCOMPARE(shown(), u"6,5,4,3,2,1"_s);
}

void SalesReportTest::emptyRangeFooters()
{
    // A sale on the day before keeps the table from being empty, so it is the range that leaves
    // nothing. The footers then show zeros, unlike the blank ones of a range that could not be
    // read.
    QVERIFY(sell(u"2024-12-12 10:00:00"_s, u"DÜNDEN"_s, 1, 100));
    open();
    QCOMPARE(grid()->shownRowCount(), 0);
    QCOMPARE(footers(),
             (QStringList{u"SATIŞ TOPLAMI"_s, u"0 Adet"_s, u"0,00 TL."_s, u"0,00 TL."_s}));
}

// A range that cannot be read lists nothing, shows no sums and says why; printing and the
// files refuse until a read succeeds again.
void SalesReportTest::unreadRangeIsNoEmptyRange()
{
    sellSampleDay();
    open();
    // With its table renamed, the report's query fails although the database file and both
    // connections are still there.
    QVERIFY(DataRows::exec(till->sql(), u"ALTER TABLE satislar RENAME TO satislar_elsewhere"_s));
    // The quick buttons sit in the panel that tarihlerarasi opens, so each fresh reading takes two
    // taps in this order.
    QVERIFY(tapName(u"tarihlerarasi"_s) && tapName(u"bugunkusatis"_s));
    const QString told = u"Veritabanı dosyası okunamadı (kilitli ya da bozuk olabilir):\n"_s
                         + QDir::toNativeSeparators(ProgramFolder::databaseFile())
                         + u"\nRapor rakamları okunamadı."_s;
    QCOMPARE(env->platform.lastMessage(), told);
    QCOMPARE(env->platform.messages.last().icon, Platform::Icon::Critical);
    QCOMPARE(grid()->shownRowCount(), 0);
    QCOMPARE(footers(), (QStringList{u"OKUNAMADI"_s, QString(), QString(), QString()}));
    // The three refusals repeat the same text, so the last message alone would not prove that each
    // button spoke. The count has to grow by exactly three.
    const qsizetype messages = env->platform.messages.size();
    for (const QString &output : {u"yazdir"_s, u"excelekaydet"_s, u"htmlkaydet"_s}) {
        QVERIFY(tapName(output));
        QCOMPARE(env->platform.lastMessage(), told);
    }
    QCOMPARE(env->platform.messages.size(), messages + 3);
    QVERIFY(env->platform.previewedReports.isEmpty());
    QVERIFY(!QFile::exists(env->filePath(u"Documents/Satış raporu.xls"_s)));

    QVERIFY(DataRows::exec(till->sql(), u"ALTER TABLE satislar_elsewhere RENAME TO satislar"_s));
    // The table is back, but the refusal is lifted by a new reading, not by the rename itself. The
    // four rows and the written file then show the report working as before.
    QVERIFY(tapName(u"tarihlerarasi"_s) && tapName(u"bugunkusatis"_s));
    QCOMPARE(grid()->shownRowCount(), 4);
    QCOMPARE(footers().first(), u"SATIŞ TOPLAMI"_s);
    QVERIFY(tapName(u"excelekaydet"_s));
    QVERIFY(QFile::exists(env->filePath(u"Documents/Satış raporu.xls"_s)));
}

void SalesReportTest::quickRanges_data()
{
    QTest::addColumn<QString>("today");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");

    QTest::newRow("today") << u"2024-12-13"_s << u"bugunkusatis"_s << u"13.12.2024"_s << u"13.12.2024"_s;
    // A plain step of one day back, here over the turn of the year; both ends of the range are
    // that day.
    QTest::newRow("yesterday across a year")
        << u"2025-01-01"_s << u"dunkusatis"_s << u"31.12.2024"_s << u"31.12.2024"_s;
    // A week is today less seven days with both ends counted: the 3rd to the 10th, eight calendar
    // days.
    QTest::newRow("week from the 10th") << u"2024-12-10"_s << u"haftaliksatis"_s << u"03.12.2024"_s << u"10.12.2024"_s;
    QTest::newRow("week across a month end")
        << u"2024-12-03"_s << u"haftaliksatis"_s << u"26.11.2024"_s << u"03.12.2024"_s;
    // A month is thirty days back, not the same day of the month before: 31 March gives 1 March,
    // and 1 March 2024 gives 31 January, as February had 29 days.
    QTest::newRow("month from 31 March") << u"2024-03-31"_s << u"ayliksatis"_s << u"01.03.2024"_s << u"31.03.2024"_s;
    QTest::newRow("month over a leap day")
        << u"2024-03-01"_s << u"ayliksatis"_s << u"31.01.2024"_s << u"01.03.2024"_s;
}

void SalesReportTest::quickRanges()
{
    QFETCH(QString, today);
    QFETCH(QString, button);
    QFETCH(QString, start);
    QFETCH(QString, end);
    // Set before open(), because the window and its quick buttons count from the platform's clock.
    env->platform.fixedNow = at(today + u" 12:00:00"_s);
    const QDate first = QDate::fromString(start, u"dd.MM.yyyy"_s);
    const QDate last = QDate::fromString(end, u"dd.MM.yyyy"_s);
    // The return type is spelled out because + on Qt strings can yield a builder that refers to
    // its operands; naming QString makes the text while the temporary from toString() still lives.
    const auto stored = [](const QDate &day, const char *time) -> QString {
        return day.toString(u"yyyy-MM-dd "_s) + QLatin1StringView(time);
    };
    QVERIFY(sell(stored(first.addDays(-1), "23:59:59"), u"ÖNCE"_s, 1, 1));
    QVERIFY(sell(stored(first, "00:00:00"), u"İLK"_s, 1, 1));
    QVERIFY(sell(stored(last, "23:59:59"), u"SON"_s, 1, 1));
    QVERIFY(sell(stored(last.addDays(1), "00:00:00"), u"SONRA"_s, 1, 1));
    open();
    // A time chosen in the panels is set back to the whole day.
    QVERIFY(tapName(u"Button_XP12"_s));
    QVERIFY(tapName(u"saatsecim_8"_s));

    QVERIFY(tapName(u"tarihlerarasi"_s));
    QVERIFY(control(window.data(), u"satislarim"_s)->isVisible());
    QCOMPARE(QApplication::focusWidget(), control(window.data(), u"bugunkusatis"_s));
    QVERIFY(tapName(button));
    QVERIFY(!control(window.data(), u"satislarim"_s)->isVisible());
    QCOMPARE(text(u"ilktarih1"_s), start);
    QCOMPARE(text(u"ilktarih2"_s), end);
    QCOMPARE(text(u"saat1"_s), u"00:00:00"_s);
    QCOMPARE(text(u"saat2"_s), u"23:59:59"_s);
    QCOMPARE(shown(), u"3,2"_s);
}

void SalesReportTest::hourAndMinutePanels()
{
    // Each pair of lines straddles a border by one second: 07:59:59 and 08:00:00 for the start,
    // 23:00:59 and 23:01:00 for the end.
    QVERIFY(sell(u"2024-12-13 07:59:59"_s, u"ERKEN"_s, 1, 1));
    QVERIFY(sell(u"2024-12-13 08:00:00"_s, u"SABAH"_s, 1, 1));
    QVERIFY(sell(u"2024-12-13 23:00:59"_s, u"GECE"_s, 1, 1));
    QVERIFY(sell(u"2024-12-13 23:01:00"_s, u"GEÇ"_s, 1, 1));
    open();
    QWidget *hours = control(window.data(), u"Picture1"_s);
    QWidget *minutes = control(window.data(), u"Picture2"_s);

    // SAAT beside the start time: hour 8 becomes 08.
    QVERIFY(tapName(u"Button_XP12"_s));
    QVERIFY(hours->isVisible());
    QCOMPARE(control<TitledPanel>(window.data(), u"Picture1"_s)->caption(), u"SAAT SEÇİN"_s);
    QVERIFY(tapName(u"saatsecim_8"_s));
    QVERIFY(!hours->isVisible());
    QCOMPARE(text(u"saat1"_s), u"08:00:00"_s);
    QCOMPARE(shown(), u"4,3,2"_s);

    // DAK. beside the end time: the cell "00" gives minute 00.
    QVERIFY(tapName(u"vkToggleButton1"_s));
    QVERIFY(minutes->isVisible());
    QVERIFY(tapName(u"dakikasecim_0"_s));
    QCOMPARE(text(u"saat2"_s), u"23:00:59"_s);
    QCOMPARE(shown(), u"3,2"_s);

    // A second tap on SAAT hides the panel; KAPAT closes it and rebuilds both boxes.
    QVERIFY(tapName(u"Button_XP14"_s));
    QVERIFY(tapName(u"Button_XP14"_s));
    QVERIFY(!hours->isVisible());
    QVERIFY(tapName(u"tarihlerarasi"_s));
    // The quick button puts the boxes back to the whole day but doesn't forget what was chosen in
    // the panels, as the KAPAT tap below shows.
    QVERIFY(tapName(u"bugunkusatis"_s));
    QCOMPARE(text(u"saat1"_s), u"00:00:00"_s);
    QCOMPARE(shown(), u"4,3,2,1"_s);
    QVERIFY(tapName(u"Button_XP15"_s));
    QVERIFY(tapName(u"dakikakapat"_s));
    QVERIFY(!minutes->isVisible());
    // Closing the minute panel builds both boxes from the remembered choices, hour 8 for the start
    // and minute 00 for the end, and reads the range again.
    QCOMPARE(text(u"saat1"_s), u"08:00:00"_s);
    QCOMPARE(text(u"saat2"_s), u"23:00:59"_s);
    QCOMPARE(shown(), u"3,2"_s);

    // The end hour 15 on the end side, minute 9 on the start side.
    QVERIFY(tapName(u"Button_XP14"_s));
    QVERIFY(tapName(u"saatsecim_15"_s));
    QVERIFY(tapName(u"Button_XP15"_s));
    QVERIFY(tapName(u"dakikasecim_9"_s));
    QCOMPARE(text(u"saat1"_s), u"08:09:00"_s);
    QCOMPARE(text(u"saat2"_s), u"15:00:59"_s);
    QCOMPARE(shown(), u""_s);
}

void SalesReportTest::filters_data()
{
    QTest::addColumn<Filters>("typed");
    // Shorter name for the rows below, each a list of column and text pairs.
    QTest::addColumn<QString>("rows");
    using Typed = Filters;

    // Number columns compare values: 2,5 finds the price shown as 2,50, and either a comma or a
    // point is taken as the decimal sign.
    QTest::newRow("price equals the number") << Typed{{Fiyat, u"2,5"_s}} << u"2"_s;
    QTest::newRow("price with a point") << Typed{{Fiyat, u"10.0"_s}} << u"3"_s;
    QTest::newRow("price is the whole value") << Typed{{Fiyat, u"2"_s}} << u""_s;
    QTest::newRow("quantity by value, not by its bits") << Typed{{Adet, u"0,1"_s}} << u"3"_s;
    QTest::newRow("total of 0.1 x 10") << Typed{{Toplam, u"1"_s}} << u"3"_s;
    QTest::newRow("not a number finds nothing") << Typed{{Adet, u"abc"_s}} << u""_s;
    QTest::newRow("name contains, letter case ignored") << Typed{{Urun, u"elma"_s}} << u"5,2"_s;
    QTest::newRow("capitals find mixed case") << Typed{{Urun, u"ELMA AMASYA"_s}} << u"2"_s;
    // In names a typed comma also finds a point, so "1,5" lists KOLA 1,5 LT and KOLA 1.5 LT, while
    // a typed point finds the point alone.
    QTest::newRow("name with a comma finds both spellings") << Typed{{Urun, u"1,5"_s}} << u"4,3"_s;
    QTest::newRow("name with a point finds its own") << Typed{{Urun, u"1.5"_s}} << u"4"_s;
    QTest::newRow("a quote is part of the text") << Typed{{Urun, u"'"_s}} << u""_s;
    QTest::newRow("number contains") << Typed{{No, u"3"_s}} << u"3"_s;
    QTest::newRow("barcode contains") << Typed{{Barkod, u"0134"_s}} << u"3"_s;
    QTest::newRow("date and time contain") << Typed{{Tarih, u"13.12.2024 12:"_s}} << u"4"_s;
    QTest::newRow("two columns must both hold")
        << Typed{{Urun, u"kola"_s}, {Adet, u"0,2"_s}} << u"4"_s;
    // Spaces alone count as no filter, though both names sought here contain single spaces.
    QTest::newRow("blank filter shows everything") << Typed{{Urun, u"  "_s}} << u"5,4,3,2"_s;
}

void SalesReportTest::filters()
{
    QFETCH(Filters, typed);
    QFETCH(QString, rows);
    sellSampleDay();
    open();
    // Taken before typing, so the comparison at the end shows that filtering leaves the sums
    // alone.
    const QStringList before = footers();
    for (const auto &[column, filter] : typed)
        QVERIFY(typeFilter(grid(), column, filter));
    QCOMPARE(shown(), rows);
    // The footers total the range, whatever the filter hides.
    QCOMPARE(footers(), before);
}

void SalesReportTest::headerTapsAlternateAndARefreshListsNewestFirst()
{
    sellSampleDay();
    open();
    QVERIFY(tapHeader(grid(), Fiyat));  // first tap: ascending
    QCOMPARE(shown(), u"2,5,3,4"_s);
    QVERIFY(tapHeader(grid(), Toplam));  // any column next: descending
    QCOMPARE(shown(), u"5,2,4,3"_s);
    QVERIFY(tapHeader(grid(), Toplam));
    QCOMPARE(shown(), u"3,4,2,5"_s);
    // A new reading of the range comes newest first again.
    QVERIFY(tapName(u"tarihlerarasi"_s));
    QVERIFY(tapName(u"bugunkusatis"_s));
    QCOMPARE(shown(), u"5,4,3,2"_s);
    QVERIFY(tapHeader(grid(), Urun));  // the direction is remembered: descending now
    // The two KOLA names differ in one sign, so their order is left open. Only the end of the list
    // is checked, where descending order puts the two ELMA lines.
    QVERIFY2(shown().endsWith(u",5,2"_s), qPrintable(shown()));  // ELMA SUYU, Elma Amasya
}

void SalesReportTest::deleteAsManager()
{
    // The goods have to be in stock before the deletion can give them back: 10 on the shelf plus
    // the 3 of the deleted line make the 13 checked below. The sell() calls don't lower the stock.
    QVERIFY(DataRows::exec(till->sql(), u"INSERT INTO urunler (barkod, urun, alis, satis, stok)"
                                        u" VALUES ('869', 'ELMA SUYU', 3, 4, 10)"_s));
    sellSampleDay();
    open();
    // Nothing touched yet: the newest line is not offered by accident.
    QVERIFY(tapName(u"urunsil"_s));
    QCOMPARE(env->platform.lastMessage(), u"Silmek istediğiniz SATIŞI seçin"_s);

    QVERIFY(tapRow(0));
    // Answers wait in a queue for the questions to come, so each is put in before the tap that
    // asks. No keeps the line.
    env->platform.answers.enqueue(Platform::Button::No);
    QVERIFY(tapName(u"urunsil"_s));
    const FakePlatform::Message question = env->platform.messages.last();
    QCOMPARE(question.text, u"   Silinsinmi  ?  "_s);
    QCOMPARE(question.title, u"Silme onayı"_s);
    QCOMPARE(question.icon, Platform::Icon::Warning);
    QCOMPARE(question.defaultButton, Platform::Button::No);
    QCOMPARE(shown(), u"5,4,3,2"_s);

    // A touched row hidden by a filter is not current any more.
    QVERIFY(typeFilter(grid(), Urun, u"kola"_s));
    // No answer is queued here: with the touched row hidden the button only tells the user to
    // choose a sale and asks nothing.
    QVERIFY(tapName(u"urunsil"_s));
    QCOMPARE(env->platform.lastMessage(), u"Silmek istediğiniz SATIŞI seçin"_s);
    QVERIFY(typeFilter(grid(), Urun, u""_s));

    env->platform.answers.enqueue(Platform::Button::Yes);
    QVERIFY(tapName(u"urunsil"_s));
    QCOMPARE(env->platform.lastMessage(), u"Silindi"_s);
    QCOMPARE(shown(), u"4,3,2"_s);
    // 5.3 pieces less the 3 deleted; the footers were read again along with the rows.
    QCOMPARE(footers().at(1), u"2,3 Adet"_s);
    // The rest of the sale stays; the goods are back on the shelf, and the line is kept with
    // who deleted it and when.
    QCOMPARE(DataRows::rows(*till, u"satislar"_s), 5);
    QCOMPARE(DataRows::stockOf(*till, u"869"_s), 13.0);
    // One string holds the goods, the quantity, the time and the user. The time is the platform's
    // fixed clock, not the sale's own 23:59:59, and the user is the one init() logged in.
    QCOMPARE(DataRows::scalar(*till, u"SELECT urun || ' ' || adet || ' ' || deleted_at || ' '"
                                     " || deleted_by FROM deleted_sale_lines"_s)
                 .toString(),
             u"ELMA SUYU 3.0 2024-12-13 18:30:00 Ayşe"_s);

    // SİLİNENLER lists the range's deleted lines with who deleted them, and when.
    QVERIFY(tapName(u"silinenler"_s));
    auto *deleted = control<DataGrid>(window.data(), u"silinenlerlistesi"_s);
    QVERIFY(deleted->isVisible());
    QCOMPARE(control<QLabel>(window.data(), u"aralik"_s)->text(),
             u"13.12.2024 00:00:00 – 13.12.2024 23:59:59"_s);
    QCOMPARE(deleted->shownRowCount(), 1);
    QStringList cells;
    // Columns 1 to 7; column 0 is left out, as in shownCells().
    for (int column = 1; column < 8; ++column)
        cells << deleted->shownText(0, column);
    QCOMPARE(cells, QStringList({u"13.12.2024 23:59:59"_s, u"869"_s, u"ELMA SUYU"_s, u"3"_s,
                                 u"12,00 TL."_s, u"13.12.2024 18:30:00"_s, u"Ayşe"_s}));
    QCOMPARE(deleted->footerText(5), u"12,00 TL."_s);
    QVERIFY(tap(control<GradientButton>(window.data(), u"kapat"_s)));
    // The list goes away through the event loop, so its absence is waited for and not checked at
    // once.
    QTRY_VERIFY(window->findChild<DataGrid *>(u"silinenlerlistesi"_s) == nullptr);
}

void SalesReportTest::lineDeletedElsewhereIsReported()
{
    sellSampleDay();
    open();
    QVERIFY(tapRow(1));
    QVERIFY(DataRows::exec(till->sql(), u"DELETE FROM satislar WHERE no = 4"_s));
    env->platform.answers.enqueue(Platform::Button::Yes);
    QVERIFY(tapName(u"urunsil"_s));
    QCOMPARE(env->platform.lastMessage(),
             u"Bu satış bulunamadı; başka bir yerden silinmiş olabilir."_s);
    QVERIFY(!env->platform.messageTexts().contains(u"Silindi"_s));
    // The failed deletion also reads the range again, and the stale row is gone.
    QCOMPARE(shown(), u"5,3,2"_s);
}

void SalesReportTest::arrowKeysChooseTheLineToDelete()
{
    sellSampleDay();
    open();
    // Nothing is highlighted before a row is touched.
    QVERIFY(grid()->selectionModel()->selectedRows().isEmpty());
    QVERIFY(tapRow(0));
    QTest::keyClick(grid(), Qt::Key_Down);
    QTest::keyClick(grid(), Qt::Key_Down);
    QCOMPARE(grid()->currentValue(No).toInt(), 3);
    env->platform.answers.enqueue(Platform::Button::Yes);
    QVERIFY(tapName(u"urunsil"_s));
    QCOMPARE(env->platform.lastMessage(), u"Silindi"_s);
    QCOMPARE(shown(), u"5,4,2"_s);
}

void SalesReportTest::deleteWithoutTheDatabaseSaysSo()
{
    sellSampleDay();
    open();
    QVERIFY(tapRow(0));
    // The till has its own connection and is not affected. The deletion fails after the question
    // was answered, and the row has to stay in the list because nothing was deleted.
    baglanti() = Database();  // the shared connection lost
    env->platform.answers.enqueue(Platform::Button::Yes);
    QVERIFY(tapName(u"urunsil"_s));
    QCOMPARE(env->platform.lastMessage(), u"Satış silinemedi: veritabanına ulaşılamadı."_s);
    QCOMPARE(shown(), u"5,4,3,2"_s);
}

void SalesReportTest::noDeleteWithoutManager_data()
{
    // Optional, because a cashier's 0 and no login at all are two states, and neither may see the
    // buttons.
    QTest::addColumn<std::optional<int>>("role");
    QTest::newRow("cashier") << std::optional<int>(0);
    QTest::newRow("nobody logged in") << std::optional<int>();
}

void SalesReportTest::noDeleteWithoutManager()
{
    QFETCH(std::optional<int>, role);
    // Set before open(), so the window meets this role from the start and not the manager of
    // init().
    session().yoneticimi = role;
    open();
    for (const QString &managersOnly : {u"urunsil"_s, u"silinenler"_s}) {
        QVERIFY(!control(window.data(), managersOnly)->isVisible());
        QVERIFY(!tapName(managersOnly));
    }
}

void SalesReportTest::openingRefreshKeepsTheFilterCellTyping()
{
    sellSampleDay();
    open();
    QVERIFY(typeFilter(grid(), Urun, u"el"_s));
    QCOMPARE(shown(), u"5,2"_s);
    // A till stores a line before the second reading, one second after opening.
    QVERIFY(sell(u"2024-12-13 18:29:00"_s, u"ELMA"_s, 1, 3));
    QLineEdit *cell = grid()->filterCell(Urun);
    // The reading comes a second after opening; three seconds leave room on a slow machine.
    QTRY_COMPARE_WITH_TIMEOUT(shown(), u"5,7,2"_s, 3000);
    QVERIFY(cell->hasFocus());
    // Typing has to go on where it stopped. Had the refresh emptied the cell, selected its text or
    // taken the focus, "ma s" would not complete "el" to "elma s".
    typeText(cell, u"ma s"_s);
    QCOMPARE(cell->text(), u"elma s"_s);
    QCOMPARE(shown(), u"5"_s);
    QCOMPARE(footers().at(1), u"6,3 Adet"_s);
}

void SalesReportTest::exports_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("file");  // in the test's Documents folder, or the program folder
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");

    const QString documents = u"Documents/"_s;
    QTest::newRow("EXCEL'E KAYDET")
        << u"excelekaydet"_s << documents + u"Satış raporu.xls"_s
        << u"Satış raporu   %1 klasörüne başarıyla aktarılmıştır."_s << u"  Kelo Pos"_s;
    QTest::newRow("WORD 'A KAYDET") << u"vkCommand1"_s << documents + u"SİTE.doc"_s
                                     << u"Satış raporu %1 klasörüne başarıyla aktarılmıştır."_s
                                     << u" "_s;
    QTest::newRow("HTML  KAYDET") << u"htmlkaydet"_s << u"Satış  raporu.html"_s << u""_s << u""_s;
}

void SalesReportTest::exports()
{
    QFETCH(QString, button);
    QFETCH(QString, file);
    QFETCH(QString, message);
    QFETCH(QString, title);
    sellSampleDay();
    QVERIFY(sell(u"2024-12-13 10:00:00"_s, u"<PEYNİR> & \"TAM\""_s, 1, 1, u"0012"_s));
    open();
    const QString path = env->filePath(file);

    // Filtered and sorted: the rows as shown, no footers.
    QVERIFY(typeFilter(grid(), Urun, u"e"_s));
    QVERIFY(tapHeader(grid(), Toplam));
    QVERIFY(tapName(button));
    QList<QStringList> rows = tableRows(fileText(path), u"td"_s);
    // Three lines and nothing more: while a filter is set, the footers are left out, since they
    // total the whole range and not these rows.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0),
             (QStringList{u"7"_s, u"13.12.2024 10:00:00"_s, u"0012"_s,
                          u"&lt;PEYNİR&gt; &amp; &quot;TAM&quot;"_s, u"1,00 TL."_s, u"1"_s,
                          u"1,00 TL."_s, u"0,20 TL."_s, u"NAKİT"_s, u""_s, u"SATIŞ"_s, u""_s}));
    QCOMPARE(rows.at(2).at(No), u"5"_s);
    const QString html = fileText(path);
    QVERIFY(html.contains(u"charset=utf-8"_s));
    QCOMPARE(tableRows(html, u"th"_s).value(0),
             (QStringList{u"NO"_s, u"TARİHİ ve SAAT"_s, u"BARKOD"_s, u"ÜRÜN ADI"_s, u"FİYAT"_s,
                          u"MİKTAR"_s, u"TOPLAM"_s, u"KAZANÇ"_s, u"ÖDEME"_s, u"KDV %"_s, u"TÜR"_s,
                          u"AÇIKLAMA"_s}));
    QVERIFY(html.contains(u"<td class=\"metin\">0012</td>"_s));
    QVERIFY(html.contains(u"<caption>SATIŞ RAPORU 13.12.2024 00:00:00 – 13.12.2024 23:59:59"
                          "</caption>"_s));
    // Of the three outputs, the web page alone stretches its table over the full width.
    QCOMPARE(html.contains(u"width=\"100%\""_s), button == u"htmlkaydet");

    // A second export replaces the first; without a filter the footers close the table, and
    // the range's KDV follows (ORAN YOK and the sums: these lines were sold without rates).
    QVERIFY(typeFilter(grid(), Urun, u""_s));
    QVERIFY(tapName(button));
    rows = tableRows(fileText(path), u"td"_s);
    // Five lines, one footer row and two KDV rows. Were the second export appended to the first,
    // the count would be higher.
    QCOMPARE(rows.size(), 5 + 1 + 2);
    QCOMPARE(rows.at(5), (QStringList{u""_s, u""_s, u""_s, u"SATIŞ TOPLAMI"_s, u""_s, u"6,3 Adet"_s,
                                      u"23,00 TL."_s, u"4,60 TL."_s, u""_s, u""_s, u""_s, u""_s}));

    // The web page reports success by opening, so its path is listed twice after two exports. The
    // other two tell where the file went and open nothing.
    if (message.isEmpty()) {
        QCOMPARE(env->platform.messages.size(), 0);
        QCOMPARE(env->platform.openedFiles, QStringList(2, path));
    } else {
        // The message names the folder in the system's own form with a closing separator, not the
        // file.
        const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath())
                               + QDir::separator();
        QCOMPARE(env->platform.messages.size(), 2);
        QCOMPARE(env->platform.lastMessage(), message.arg(folder));
        QCOMPARE(env->platform.messages.last().title, title);
        QCOMPARE(env->platform.messages.last().icon, Platform::Icon::Information);
        QVERIFY(env->platform.openedFiles.isEmpty());
    }
}

void SalesReportTest::exportFailureNamesTheFileAndTheReason()
{
    open();
    // A folder stands where each file should be.
    const QString spreadsheet = env->filePath(u"Documents/Satış raporu.xls"_s);
    const QString webPage = env->filePath(u"Satış  raporu.html"_s);
    // A file can't be opened for writing where a folder of the same name stands, so the writing
    // fails on every system.
    QVERIFY(QDir().mkpath(spreadsheet));
    QVERIFY(QDir().mkpath(webPage));

    QVERIFY(tapName(u"excelekaydet"_s));
    QVERIFY(tapName(u"htmlkaydet"_s));
    QCOMPARE(env->platform.messages.size(), 2);
    for (const auto &[message, path] : {std::pair{env->platform.messages.at(0), spreadsheet},
                                        {env->platform.messages.at(1), webPage}}) {
        QVERIFY2(message.text.startsWith(u"Satış raporu kaydedilemedi:\n"_s
                                         + QDir::toNativeSeparators(path) + u"\n"_s),
                 qPrintable(message.text));
        // The text is the sentence, the path and then the reason. Sections count from 0, so 2 is
        // what follows the second line break.
        QVERIFY(message.text.section(u'\n', 2).size() > 0);  // the system's reason
        QCOMPARE(message.icon, Platform::Icon::Warning);
    }
    QVERIFY(env->platform.openedFiles.isEmpty());

    // A written page the desktop cannot open is not reported.
    QVERIFY(QDir(webPage).removeRecursively());
    env->platform.urlHandlerAvailable = false;
    QVERIFY(tapName(u"htmlkaydet"_s));
    QVERIFY(QFileInfo(webPage).isFile());
    QCOMPARE(env->platform.messages.size(), 2);
}

void SalesReportTest::exportsToTheFixedDrive_data()
{
    // The kind travels as an int, which a test table can hold without registering the enum with
    // Qt's type system.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::newRow("spreadsheet") << int(SalesReportFile::Spreadsheet) << u"Satış raporu.xls"_s
                                 << u"Satış raporu   c:\\ sürücüsüne başarıyla aktarılmıştır."_s
                                 << u"  Kelo Pos"_s;
    QTest::newRow("word processor") << int(SalesReportFile::WordProcessor) << u"SİTE.doc"_s
                                    << u"Satış raporu c:\\ sürücüsüne başarıyla aktarılmıştır."_s
                                    << u" "_s;
}

void SalesReportTest::exportsToTheFixedDrive()
{
    QFETCH(int, kind);
    QFETCH(QString, file);
    QFETCH(QString, message);
    QFETCH(QString, title);
    sellSampleDay();
    open();
    const ExportFolders folders{env->filePath(u"C"_s), env->filePath(u"Documents"_s)};
    // Called directly with folders of its own, so the first one, which the tests through the
    // buttons don't write to, can be given. The message then speaks of the drive instead of a
    // folder.
    QVERIFY(exportSalesReport(*grid(), window->shownRange(), {}, SalesReportFile(kind), folders));
    // The lines, the footers and the KDV table's sums (no KDV figures given).
    QCOMPARE(tableRows(fileText(env->filePath(u"C/"_s + file)), u"td"_s).size(), 4 + 1 + 1);
    QCOMPARE(env->platform.lastMessage(), message);
    QCOMPARE(env->platform.messages.last().title, title);
}

void SalesReportTest::printPreviewPages()
{
    // Enough lines for three pages.
    QVERIFY(DataRows::exec(till->sql(), u"BEGIN"_s));
    for (int line = 0; line < 70; ++line)
        QVERIFY(sell(u"2024-12-13 10:%1:00"_s.arg(line % 60, 2, 10, QLatin1Char('0')),
                     u"ÜRÜN %1 ÇOK UZUN BİR ADI OLAN BİR ÜRÜN Kİ SÜTUNUNA SIĞMAZ"_s.arg(line), 1, 2));
    QVERIFY(DataRows::exec(till->sql(), u"COMMIT"_s));
    // Tabs divide the print's footer into its left, middle and right parts. One inside the shop's
    // name would push the page number out of place, so a space is expected in the printed text.
    Ayar::write(SettingKeys::dukkanadi, u"Yıldız Market\tMerkez"_s);
    open();
    QVERIFY(tapName(u"yazdir"_s));
    QCOMPARE(env->platform.previewedReports.size(), 1);
    const PrintedReport &report = env->platform.previewedReports.first();
    QCOMPARE(report.caption, u"Rapor"_s);
    QCOMPARE(report.header, u"Rapor13 Aralık 2024 Cuma"_s);
    QCOMPARE(report.headerFont.family(), u"Times New Roman"_s);
    QCOMPARE(report.headerFont.pointSize(), 14);
    QVERIFY(report.headerFont.bold() && report.headerFont.italic());
    QVERIFY(report.footerFont.italic());
    // The lines, the footers, then an empty row, the KDV headings, ORAN YOK and the sums.
    QCOMPARE(report.rows.size(), size_t(70 + 1 + 4));
    QCOMPARE(report.rows.at(70).at(Adet), u"70 Adet"_s);

    const QList<QStringList> pages = textsOnPages(report);
    // 75 rows take three pages, and each repeats the header, the range, the headings and the
    // footer.
    QCOMPARE(pages.size(), 3);
    for (int page = 0; page < 3; ++page) {
        const QStringList &texts = pages.at(page);
        QCOMPARE(texts.first(), u"Rapor13 Aralık 2024 Cuma"_s);
        QCOMPARE(texts.at(1), u"13.12.2024 00:00:00 – 13.12.2024 23:59:59"_s);  // the range
        for (const QString &heading : {u"NO"_s, u"TARİHİ ve SAAT"_s, u"KAZANÇ"_s})
            QVERIFY2(texts.contains(heading), qPrintable(heading));
        QVERIFY(texts.contains(u"Yıldız Market Merkez"_s));
        QCOMPARE(texts.last(), u"Page %1 of 3"_s.arg(page + 1));
    }
    // Long names are cut to their column.
    QVERIFY(std::any_of(pages.first().begin(), pages.first().end(), [](const QString &t) {
        return t.startsWith(u"ÜRÜN "_s) && t.endsWith(u'…');
    }));
    QVERIFY(pages.last().contains(u"SATIŞ TOPLAMI"_s));

    // The same pages on paper.
    const QString pdf = env->filePath(u"rapor.pdf"_s);
    QPdfWriter writer(pdf);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
    // Painted by the same page code on another device: A4 landscape without margins has to break
    // into as many pages as the preview.
    QVERIFY(ReportPages::printAll(report, writer));
    QCOMPARE(pdfPageCount(pdf), 3);
}

void SalesReportTest::printOfAFilteredListHasItsRowsOnly()
{
    sellSampleDay();
    open();
    QVERIFY(typeFilter(grid(), Urun, u"kola"_s));
    QVERIFY(tapName(u"yazdir"_s));
    // value() returns a copy, and binding it to a const reference keeps that copy alive to the end
    // of the function.
    const PrintedReport &report = env->platform.previewedReports.value(0);
    // The two matching lines alone: a filtered print has neither footers nor KDV rows, as with the
    // files.
    QCOMPARE(report.rows.size(), size_t(2));
    QCOMPARE(report.rows.at(0).at(No), u"4"_s);
    QCOMPARE(report.rows.at(1).at(Urun), u"KOLA 1,5 LT"_s);
    QCOMPARE(textsOnPages(report).size(), 1);
    // No shop name set: nothing at the footer's left.
    QCOMPARE(report.footer, u"\t\tPage \\p of \\P"_s);
}

void SalesReportTest::realPreviewShowsAPageAtATime()
{
    // Built by hand and given to the real preview window, since the platform of the other tests
    // only records its reports. 70 rows again make three pages.
    PrintedReport report;
    report.caption = u"Rapor"_s;
    report.headerFont = QFont(u"Times New Roman"_s, 14);
    report.footerFont = report.bodyFont = QFont(u"Times New Roman"_s, 10);
    report.headings = {u"NO"_s, u"ÜRÜN ADI"_s};
    report.widths = {1, 4};
    for (int row = 0; row < 70; ++row)
        report.rows.push_back({QString::number(row), u"ELMA"_s});
    ReportPreview preview(report);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QCOMPARE(preview.windowTitle(), u"Rapor"_s);
    QLabel *page = control<QLabel>(&preview, u"sayfa"_s);
    QCOMPARE(page->text(), u"Sayfa 1 / 3"_s);
    // The buttons stop at the ends: no way back from page 1 and none forward from page 3.
    QVERIFY(!control(&preview, u"oncekisayfa"_s)->isEnabled());
    QVERIFY(tap(control(&preview, u"sonrakisayfa"_s)));
    QVERIFY(tap(control(&preview, u"sonrakisayfa"_s)));
    QCOMPARE(page->text(), u"Sayfa 3 / 3"_s);
    QVERIFY(!control(&preview, u"sonrakisayfa"_s)->isEnabled());
    QVERIFY(tap(control(&preview, u"kapat"_s)));
    QVERIFY(!preview.isVisible());
}

void SalesReportTest::reopeningStartsAfresh()
{
    open();
    QVERIFY(typeFilter(grid(), Urun, u"x"_s));
    QVERIFY(tapName(u"Button_XP12"_s));
    QVERIFY(tapName(u"saatsecim_8"_s));
    QVERIFY(tapName(u"vkCommand4"_s));
    // The closed window is deleted later, not at once. Sending the pending deletions here destroys
    // it before the check, without waiting for the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
    open();
    QCOMPARE(grid()->filterText(Urun), u""_s);
    QCOMPARE(text(u"saat1"_s), u"00:00:00"_s);
    QVERIFY(tapName(u"Button_XP14"_s));
    // Closing an hour panel rebuilds the boxes from the remembered choices. The start staying at
    // 00:00:00 shows that the hour 8 chosen in the closed window was not carried over.
    QVERIFY(tapName(u"saatkapat"_s));
    QCOMPARE(text(u"saat1"_s), u"00:00:00"_s);
}

// The range's KDV per rate under the grid, in the print and in the files, each line's rate in
// its column; a line deleted with SİL takes its receipt's KDV with it.
void SalesReportTest::kdvPerRateInTheWindowAndEveryOutput()
{
    QVERIFY(KdvDay::store(*till));
    open();
    // Reads the table again at each call, so the same lambda serves before and after the deletion.
    const auto kdvShown = [this] {
        return KdvDay::rowsShownIn(*control<QTableWidget>(window.data(), u"kdvtablosu"_s));
    };
    QCOMPARE(kdvShown(), KdvDay::shownRows());
    QStringList rates;
    for (int row = 0; row < grid()->shownRowCount(); ++row)
        rates << grid()->shownText(row, KdvRate);
    // A line sold without a rate has a blank cell, while a rate of zero is shown as 0; the two
    // must not be mixed up.
    QCOMPARE(rates, (QStringList{u""_s, u"20"_s, u"10"_s, u"20"_s, u"0"_s, u"20"_s, u"20"_s,
                                 u"1"_s, u"20"_s}));

    QVERIFY(tapName(u"yazdir"_s));
    // A reference to a member of the copy that value() returns; it keeps the whole copy alive.
    const std::vector<QStringList> &printed = env->platform.previewedReports.value(0).rows;
    // Nine lines and the footers, then an empty row and the KDV headings at rows 10 and 11, and
    // the figures from row 12 on. They share the grid's columns and use 1 to 4.
    QCOMPARE(printed.size(), size_t(9 + 1 + 2) + KdvDay::shownRows().size());
    QCOMPARE(printed.at(10).join(QString()), QString());
    QCOMPARE(printed.at(11).mid(1, 4), (QStringList{u"KDV ORANI"_s, u"SATIŞ (KDV DAHİL)"_s,
                                                    u"MATRAH"_s, u"KDV"_s}));
    for (size_t row = 0; row < KdvDay::shownRows().size(); ++row)
        QCOMPARE(printed.at(12 + row).mid(1, 4), KdvDay::shownRows().at(row));

    QVERIFY(tapName(u"htmlkaydet"_s));
    const QString html = fileText(env->filePath(u"Satış  raporu.html"_s));
    const QList<QStringList> cells = tableRows(html, u"td"_s);
    // In the file the KDV is a table of its own with a caption. Its headings are not td cells and
    // no empty row is needed, so the figures follow straight after the ten rows.
    QCOMPARE(cells.size(), qsizetype(9 + 1) + qsizetype(KdvDay::shownRows().size()));
    QCOMPARE(std::vector<QStringList>(cells.begin() + 10, cells.end()), KdvDay::shownRows());
    QVERIFY(html.contains(u"<caption>KDV 13.12.2024 00:00:00 – 13.12.2024 23:59:59</caption>"_s));

    // Row 7 is the ÇAY line, the one at rate 1 in the list above.
    QVERIFY(tapRow(7));
    QCOMPARE(grid()->shownText(7, Urun), u"ÇAY"_s);
    env->platform.answers.enqueue(Platform::Button::Yes);
    QVERIFY(tapName(u"urunsil"_s));
    QCOMPARE(env->platform.lastMessage(), u"Silindi"_s);
    QCOMPARE(kdvShown(), KdvDay::shownRowsWithoutTea());
}

namespace {

// The day of ReturnsDay as the report lists it, newest first: a return's lines as they were
// given back (the slip's last line first, as the sale's), negative, refunded as they were.
const QStringList returnsDayRows{
    u"13.12.2024 17:00:00|8690000000011|ÇİKOLATA||-1|-7,77 TL.||NAKİT|20|İADE|İADE 1-000007, FİŞSİZ: KUSURLU"_s,
    u"13.12.2024 16:00:00|8690000000035|ŞEKER||-1|-30,00 TL.||VERESİYE|1|İADE|İADE 1-000006, FİŞ 1-000003"_s,
    u"13.12.2024 15:00:00|8690000000011|ÇİKOLATA||-3|-60,00 TL.||KREDİ KARTI|20|İADE|İADE 1-000005, FİŞ 1-000002"_s,
    u"13.12.2024 14:00:00|8690000000028|KİTAP||-1|-10,50 TL.||NAKİT|10|İADE|İADE 1-000004, FİŞ 1-000001"_s,
    u"13.12.2024 14:00:00|8690000000011|ÇİKOLATA||-1|-25,00 TL.||NAKİT|20|İADE|İADE 1-000004, FİŞ 1-000001"_s,
    u"13.12.2024 11:00:00|8690000000035|ŞEKER|30,00 TL.|1|30,00 TL.|15,00 TL.|VERESİYE|1|SATIŞ|"_s,
    u"13.12.2024 10:00:00|8690000000011|ÇİKOLATA|20,00 TL.|3|60,00 TL.|30,00 TL.|KREDİ KARTI|20|SATIŞ|"_s,
    u"13.12.2024 09:00:00|8690000000028|KİTAP|10,50 TL.|1|10,50 TL.|5,25 TL.|NAKİT|10|SATIŞ|"_s,
    u"13.12.2024 09:00:00|8690000000011|ÇİKOLATA|25,00 TL.|2|50,00 TL.|25,00 TL.|NAKİT|20|SATIŞ|"_s,
};

// Sold 7 pieces for 150,50 with 75,25 profit; 7 pieces for 133,27 came back.
const QStringList returnsDayFooters{u"NET TOPLAM"_s, u"0 Adet"_s, u"17,23 TL."_s, u"75,25 TL."_s};

}  // namespace

// A return is a line of its own beside the sale it came from, which stays as sold: the kind
// column tells them apart and filters like the others, the note names the return and its sale
// or says it came without a receipt and why, and the footers are what was sold less what came
// back. The returns of the days around are not listed.
void SalesReportTest::returnsAreLinesOfTheirOwn_data()
{
    QTest::addColumn<Filters>("typed");
    // Positions in returnsDayRows, so a wrong row shows up with its whole text.
    QTest::addColumn<QList<int>>("rows");  // of returnsDayRows
    QTest::newRow("everything") << Filters{} << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8};
    QTest::newRow("the returns") << Filters{{Tur, u"iade"_s}} << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("the sales") << Filters{{Tur, u"SATIŞ"_s}} << QList<int>{5, 6, 7, 8};
    QTest::newRow("without a receipt") << Filters{{Aciklama, u"fişsiz"_s}} << QList<int>{0};
    // One return of two lines: both carry the same note and have to be found together.
    QTest::newRow("of one receipt") << Filters{{Aciklama, u"FİŞ 1-000001"_s}} << QList<int>{3, 4};
    QTest::newRow("by the return's number") << Filters{{Aciklama, u"1-000005"_s}} << QList<int>{2};
    QTest::newRow("returned goods by name")
        << Filters{{Urun, u"çikolata"_s}, {Tur, u"İADE"_s}} << QList<int>{0, 2, 4};
}

void SalesReportTest::returnsAreLinesOfTheirOwn()
{
    QFETCH(Filters, typed);
    QFETCH(QList<int>, rows);
    QVERIFY(ReturnsDay::store(*till));
    open();
    // The pieces cancel out, 7 less 7, and 150.50 less 133.27 leaves 17.23. The profit stays at
    // the 75.25 of the sales, since the returned lines have no profit to take off.
    QCOMPARE(footers(), returnsDayFooters);
    for (const auto &[column, filter] : typed)
        QVERIFY(typeFilter(grid(), column, filter));
    QStringList expected;
    for (const int row : rows)
        expected << returnsDayRows.at(row);
    QCOMPARE(shownCells(), expected);
    QCOMPARE(footers(), returnsDayFooters);  // the range's, whatever the filter hides
}

void SalesReportTest::returnsGoOutInThePrintAndEveryFile_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("file");
    QTest::newRow("print") << u"yazdir"_s << QString();
    QTest::newRow("spreadsheet") << u"excelekaydet"_s << u"Documents/Satış raporu.xls"_s;
    QTest::newRow("word processor") << u"vkCommand1"_s << u"Documents/SİTE.doc"_s;
    QTest::newRow("web page") << u"htmlkaydet"_s << u"Satış  raporu.html"_s;
}

void SalesReportTest::returnsGoOutInThePrintAndEveryFile()
{
    QFETCH(QString, button);
    QFETCH(QString, file);
    QVERIFY(ReturnsDay::store(*till));
    open();
    QVERIFY(tapName(button));
    QList<QStringList> rows;
    // The print has no file name; its rows come from the recorded report, those of the others from
    // the table cells of the written file.
    if (file.isEmpty()) {
        QCOMPARE(env->platform.previewedReports.size(), 1);
        for (const QStringList &row : env->platform.previewedReports.first().rows)
            rows << row;
    } else {
        rows = tableRows(fileText(env->filePath(file)), u"td"_s);
    }
    // At least one row has to follow the lines, or the footer row taken below would be out of
    // range.
    QVERIFY(rows.size() > returnsDayRows.size());
    QStringList lines;
    // Dropping NO gives the same text that shownCells() builds, so the window, the print and the
    // files are held to one expected list.
    for (qsizetype row = 0; row < returnsDayRows.size(); ++row)
        lines << rows.at(row).mid(Tarih).join(u'|');
    QCOMPARE(lines, returnsDayRows);
    const QStringList foot = rows.at(returnsDayRows.size());
    QCOMPARE((QStringList{foot.at(Urun), foot.at(Adet), foot.at(Toplam), foot.at(Kar)}),
             returnsDayFooters);
}

// SİL deletes lines of satislar; a returned line is a record of its own and stays.
void SalesReportTest::returnedLineIsNoLineToDelete()
{
    QVERIFY(ReturnsDay::store(*till));
    open();
    // The newest row is a return: before a touch nothing is offered, as ever.
    QVERIFY(tapName(u"urunsil"_s));
    QCOMPARE(env->platform.lastMessage(), u"Silmek istediğiniz SATIŞI seçin"_s);
    QVERIFY(tapRow(0));
    // No answer is queued: the refusal has to come before any question is asked, which the empty
    // list of unexpected questions confirms.
    QVERIFY(tapName(u"urunsil"_s));
    QCOMPARE(env->platform.lastMessage(), u"İade satırı silinemez; iade kendi kaydıyla kalır."_s);
    QVERIFY(env->platform.unexpectedQuestions.isEmpty());
    // Seven records though five are listed: the other two belong to returns of the days around,
    // and the count shows that SİL removed none.
    QCOMPARE(DataRows::rows(*till, u"return_lines"_s), 7);
    QCOMPARE(shownCells(), returnsDayRows);
}

// Makes the QApplication that the widgets need and runs the slots. The moc file is included after
// it because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(SalesReportTest)
#include "tst_salesreport.moc"
