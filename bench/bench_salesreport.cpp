// Sales report benchmarks at 1,000,000 sale lines over two years, beside the raw SQLite engine
// reading the same rows in the same run:
//  - opening a 30-day range (read, footers, KDV per rate, first paint), goal within 3 of the raw
//    read with the same KDV;
//  - one filter keystroke (goal under 30 ms median) and sorts (goal under 200 ms);
//  - the first page of the print preview (goal under 1 s) and the HTML export;
//  - the memory the loaded range takes.
// The filter's rows and the sorts' order are checked after each timed step, so a figure never
// comes from work that did not happen.
#include "benchsupport.h"
#include "common/turkish.h"
#include "data/programfolder.h"
#include "gridchecks.h"
#include "grids/datagrid.h"
#include "platform/reportpages.h"
#include "reports/salesreportoutput.h"
#include "reports/satisraporlar.h"
#include "session/sessionstate.h"
#include "testenvironment.h"
#include "widgets/gradientbutton.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <functional>
#include <unistd.h>

namespace {

constexpr int lineCount = 1000000;
const QDateTime firstMoment(QDate(2023, 1, 1), QTime(0, 0));
const QDateTime lastMoment(QDate(2024, 12, 31), QTime(23, 59, 59));
const QDate today(2024, 6, 30);  // AYLIK: 31.05.2024 00:00:00 to 30.06.2024 23:59:59
constexpr int nameColumn = 3;

double millisSince(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// The engine alone: every column of the range's rows, newest first, each value read.
double rawReadMillis(sqlite3 *db, qint64 &rows)
{
    sqlite3_stmt *query = nullptr;
    QElapsedTimer timer;
    timer.start();
    sqlite3_prepare_v2(db,
                       "SELECT no, tarih, barkod, urun, adet, fiyat, alis, kar, toplam, satis, kdv"
                       " FROM satislar LEFT JOIN sale_kdv ON line_no = no"
                       " WHERE tarih BETWEEN ? AND ? ORDER BY tarih DESC, no DESC",
                       -1, &query, nullptr);
    sqlite3_bind_text(query, 1, "2024-05-31 00:00:00", -1, SQLITE_STATIC);
    sqlite3_bind_text(query, 2, "2024-06-30 23:59:59", -1, SQLITE_STATIC);
    rows = 0;
    size_t bytes = 0;
    double sum = 0;
    while (sqlite3_step(query) == SQLITE_ROW) {
        ++rows;
        sum += double(sqlite3_column_int64(query, 0));
        for (int column = 1; column <= 3; ++column)
            bytes += size_t(sqlite3_column_bytes(query, column));
        for (int column = 4; column <= 9; ++column)
            sum += sqlite3_column_double(query, column);
        sum += double(sqlite3_column_int(query, 10));  // the line's KDV rate
    }
    sqlite3_finalize(query);
    const double millis = millisSince(timer);
    if (rows == 0 || bytes == 0 || sum == 0)
        qFatal("raw read found nothing");
    return millis;
}

// The range's lines whose name holds the typed text, counted by the raw engine: every name is
// either all capitals or all small letters, so it holds the text when it holds the text's
// Turkish capitals or its small letters.
qint64 rawNamedCount(sqlite3 *db, const QString &typed)
{
    return rawCount(db,
                    "SELECT count(*) FROM satislar WHERE tarih BETWEEN ? AND ?"
                    " AND (instr(urun, ?) > 0 OR instr(urun, ?) > 0)",
                    {"2024-05-31 00:00:00", "2024-06-30 23:59:59", turkishUpper(typed).toUtf8(),
                     turkishLower(typed).toUtf8()});
}

double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    TestEnvironment environment;  // temporary program folder, recording platform, fresh session
    const QString file = ProgramFolder::databaseFile();
    fillSalesAndSay(file, lineCount, firstMoment, lastMoment);

    sqlite3 *raw = nullptr;
    sqlite3_open(file.toUtf8().constData(), &raw);
    environment.platform.fixedNow = QDateTime(today, QTime(12, 0));
    session().yoneticimi = 1;
    baglantiac();

    // Each round opens the report afresh on today and taps AYLIK SATIŞLARIM.
    // The report shows the range's KDV per rate too: the engine works it out beside its read.
    std::vector<double> rawTimes, openTimes;
    qint64 rows = 0;
    double before = 0, after = 0;
    for (int round = 0; round < 5; ++round) {
        qint64 rawKdv = 0;
        rawTimes.push_back(rawReadMillis(raw, rows)
                           + rawKdvMillis(raw, "2024-05-31 00:00:00", "2024-06-30 23:59:59",
                                          rawKdv));
        auto report = std::make_unique<satisraporlar>();
        report->setWindowState(Qt::WindowNoState);
        report->resize(1280, 800);
        report->show();
        QApplication::processEvents();
        before = residentMegabytes();
        QElapsedTimer timer;
        timer.start();
        report->findChild<GradientButton *>(QStringLiteral("ayliksatis"))->click();
        report->repaint();
        openTimes.push_back(millisSince(timer));
        after = residentMegabytes();
        DataGrid *grid = report->findChild<DataGrid *>(QStringLiteral("TDBGrid1"));
        if (grid->shownRowCount() != rows)
            qFatal("the report shows %d rows, the engine read %lld", grid->shownRowCount(), rows);
        if (round < 4)
            continue;

        printf("30-day range (%lld lines): raw SQLite read and KDV %.1f ms; report read + footers + "
               "paint %.1f ms, ratio %.2f (goal: within 3)\n",
               rows, median(rawTimes), median(openTimes), median(openTimes) / median(rawTimes));
        goalFigure("30-day range", median(openTimes), "ms", 3, median(rawTimes));
        printf("memory of the loaded range: %.1f MB resident more than the empty report\n",
               after - before);

        // Keystrokes in the name's filter cell, each followed by the repaint a user sees, then
        // by a look at the rows the grid shows.
        QLineEdit *nameFilter = grid->filterCell(nameColumn);
        nameFilter->setFocus();
        std::vector<double> keyTimes;
        const auto timeKey = [&](const std::function<void()> &press) {
            QElapsedTimer key;
            key.start();
            press();
            report->repaint();
            keyTimes.push_back(millisSince(key));
            requireShownRows(*grid, rawNamedCount(raw, nameFilter->text()), "filter keystroke");
        };
        for (const char *typed : {"ş", "i", "ş", "e"})
            timeKey([&] {
                QTest::sendKeyEvent(QTest::Click, nameFilter, Qt::Key_unknown,
                                    QString::fromUtf8(typed), Qt::NoModifier);
            });
        for (int erase = 0; erase < 4; ++erase)
            timeKey([&] { QTest::keyClick(nameFilter, Qt::Key_Backspace); });
        printf("filter keystroke: median %.2f ms, slowest %.2f ms (goal: median under 30)\n",
               median(keyTimes), *std::max_element(keyTimes.begin(), keyTimes.end()));
        goalFigure("filter keystroke", median(keyTimes), "ms", 30);

        const struct {
            int column;
            const char *name;
            CellOrder order;
        } sorts[] = {{nameColumn, "name (Turkish order)", byTurkishText},
                     {6, "total", byNumber},
                     {1, "date and time", byMoment}};
        for (const auto &[column, name, order] : sorts) {
            QElapsedTimer sort;
            sort.start();
            grid->sortRows(column, Qt::AscendingOrder);
            report->repaint();
            const double sortMillis = millisSince(sort);
            requireSorted(*grid, column, Qt::AscendingOrder, order, "sort");
            printf("sort by %s: %.1f ms (goal: under 200)\n", name, sortMillis);
            goalFigure(QByteArray("sort by ").append(name).constData(), sortMillis, "ms", 200);
        }

        QElapsedTimer preview;
        preview.start();
        const ReportRange range = report->shownRange();
        const std::vector<Kdv::Share> kdv = baglanti().kdvSharesInRange(range.from, range.to).value;
        const PrintedReport printed = salesReportPrint(*grid, range, kdv, today);
        const ReportPages pages(printed, QSizeF(842, 595));
        QImage page(1123, 794, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        ReportPages::scaleToPoints(painter);
        pages.paintPage(painter, 0);
        painter.end();
        const double previewMillis = millisSince(preview);
        printf("first preview page of %d: %.1f ms (goal: under 1000)\n", pages.pageCount(),
               previewMillis);
        goalFigure("first preview page", previewMillis, "ms", 1000);

        QElapsedTimer html;
        html.start();
        if (!exportSalesReport(*grid, range, kdv, SalesReportFile::WebPage))
            qFatal("HTML export failed");
        const double htmlMillis = millisSince(html);
        printf("HTML export of the range: %.1f ms, %.2f times the raw read\n", htmlMillis,
               htmlMillis / median(rawTimes));
    }
    sqlite3_close(raw);
    return 0;
}
