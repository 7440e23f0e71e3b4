// Z report benchmarks at 1,000,000 sale lines over two years, beside the raw SQLite engine in
// the same run:
//  - the summary (count, first, last, sum, sales, deleted lines) of a month and of the whole two
//    years through the data layer, against raw SQLite running the same aggregates (goal: within 2);
//  - the Z report window computing the same ranges when it comes to the front, beside the same
//    aggregates and the KDV per rate worked out by the engine;
//  - for reference, reading the month's lines one by one, as a report that sums row by row would.
// The data layer's count and the window's figures are checked against the raw aggregate after
// every timed step, so a figure never comes from work that did not happen.
#include "benchsupport.h"
#include "common/datetimes.h"
#include "common/numbertext.h"
#include "data/database.h"
#include "data/programfolder.h"
#include "reports/zparogu.h"
#include "testenvironment.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimeEdit>
#include <algorithm>
#include <sqlite3.h>

namespace {

constexpr int lineCount = 1000000;
const QDateTime firstMoment(QDate(2023, 1, 1), QTime(0, 0));
const QDateTime lastMoment(QDate(2024, 12, 31), QTime(23, 59, 59));

struct Range {
    const char *name;
    QDateTime from;
    QDateTime to;
};

struct RawSummary {
    qint64 count = 0;
    QString first, last;
    double sum = 0;
    qint64 sales = 0;
};

// The engine's own statements for the figures the data layer gives, prepared once.
struct RawStatements {
    sqlite3_stmt *lines = nullptr;      // count, first, last and the kuruş sum of the lines
    sqlite3_stmt *salesAndDeleted = nullptr;
};

// The engine alone: the same aggregates, run and read.
double rawSummaryMillis(const RawStatements &raw, const Range &range, RawSummary &summary)
{
    const QByteArray from = range.from.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
    const QByteArray to = range.to.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt *query = raw.lines;
    for (sqlite3_stmt *statement : {raw.lines, raw.salesAndDeleted}) {
        sqlite3_bind_text(statement, 1, from.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 2, to.constData(), -1, SQLITE_TRANSIENT);
    }
    if (sqlite3_step(query) != SQLITE_ROW || sqlite3_step(raw.salesAndDeleted) != SQLITE_ROW)
        qFatal("raw summary failed");
    const auto text = [query](int column) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(query, column)));
    };
    summary.count = sqlite3_column_int64(query, 0);
    summary.first = text(1);
    summary.last = text(2);
    summary.sum = sqlite3_column_double(query, 3) / 100;
    summary.sales = std::max(sqlite3_column_int64(raw.salesAndDeleted, 0),
                             sqlite3_column_int64(raw.salesAndDeleted, 1));
    sqlite3_reset(query);
    sqlite3_reset(raw.salesAndDeleted);
    const double millis = timer.nsecsElapsed() / 1e6;
    if (summary.first.isEmpty() || summary.last.isEmpty() || summary.sum == 0)
        qFatal("nothing summed");
    return millis;
}

double layerSummaryMillis(Database &database, const Range &range, const RawSummary &expected)
{
    QElapsedTimer timer;
    timer.start();
    const DbResult<SaleSummary> summary = database.saleSummaryForZReport(range.from, range.to);
    const double millis = timer.nsecsElapsed() / 1e6;
    if (!summary.ok || summary.value.count != expected.count || summary.value.sales != expected.sales)
        qFatal("summary through the data layer differs from the engine's");
    return millis;
}

// The time from a tap elsewhere until the report has computed its range again and is painted.
// Its figure boxes are blanked first, so that only a new computation can fill them with what the
// raw aggregate gives.
double windowMillis(zparogu &report, QWidget &elsewhere, const RawSummary &expected)
{
    const auto box = [&report](const char *name) {
        return report.findChild<QLineEdit *>(QLatin1String(name));
    };
    for (const char *name : {"toplam", "ilk", "son", "satissayisi"})
        box(name)->clear();
    QApplication::setActiveWindow(&elsewhere);
    QElapsedTimer timer;
    timer.start();
    QApplication::setActiveWindow(&report);
    report.repaint();
    const double millis = timer.nsecsElapsed() / 1e6;
    if (box("toplam")->text() != NumberText::grouped(expected.sum) + QLatin1Char(' ')
        || box("ilk")->text() != DateTimes::dateWithTime(DateTimes::fromStored(expected.first))
        || box("son")->text() != DateTimes::dateWithTime(DateTimes::fromStored(expected.last))
        || box("satissayisi")->text() != QString::number(expected.sales))
        qFatal("the Z report window shows %s from %s to %s, not the raw aggregate's figures",
               qPrintable(box("toplam")->text()), qPrintable(box("ilk")->text()),
               qPrintable(box("son")->text()));
    return millis;
}

void setRange(zparogu &report, const Range &range)
{
    report.findChild<QDateEdit *>(QStringLiteral("tarih1"))->setDate(range.from.date());
    report.findChild<QTimeEdit *>(QStringLiteral("saat1"))->setTime(range.from.time());
    report.findChild<QDateEdit *>(QStringLiteral("Tarih2"))->setDate(range.to.date());
    report.findChild<QTimeEdit *>(QStringLiteral("saat2"))->setTime(range.to.time());
}

}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    TestEnvironment environment;  // temporary program folder, recording platform, fresh session
    const QString file = ProgramFolder::databaseFile();
    fillSalesAndSay(file, lineCount, firstMoment, lastMoment);

    // The program's connection first: it gives an older file the tables the figures read.
    Database database(QStringLiteral("bench"), file);
    sqlite3 *raw = nullptr;
    sqlite3_open(file.toUtf8().constData(), &raw);
    RawStatements rawQuery;
    if (sqlite3_prepare_v2(raw,
                           "SELECT count(*), min(tarih), max(tarih), sum(round(round(toplam, 2) * 100))"
                           " FROM satislar WHERE tarih BETWEEN ?1 AND ?2",
                           -1, &rawQuery.lines, nullptr)
            != SQLITE_OK
        || sqlite3_prepare_v2(raw,
                              "SELECT (SELECT count(*) FROM stored_sales WHERE stored_at BETWEEN ?1"
                              " AND ?2), (SELECT count(DISTINCT tarih) FROM satislar WHERE tarih"
                              " BETWEEN ?1 AND ?2), count(*), sum(round(round(toplam, 2) * 100))"
                              " FROM deleted_sale_lines WHERE tarih BETWEEN ?1 AND ?2",
                              -1, &rawQuery.salesAndDeleted, nullptr)
               != SQLITE_OK)
        qFatal("raw summary not prepared");
    environment.platform.fixedNow = QDateTime(QDate(2024, 6, 15), QTime(12, 0));
    zparogu report;
    report.show();
    QWidget elsewhere;
    elsewhere.show();
    QApplication::processEvents();

    const Range ranges[] = {
        {"a month (June 2024)", QDateTime(QDate(2024, 6, 1), QTime(0, 0)),
         QDateTime(QDate(2024, 6, 30), QTime(23, 59, 59))},
        {"two whole years", firstMoment, lastMoment},
    };
    for (const Range &range : ranges) {
        std::vector<double> rawTimes, rawKdvTimes, layerTimes, windowTimes;
        RawSummary summary;
        setRange(report, range);
        const QByteArray from = DateTimes::stored(range.from).toLatin1();
        const QByteArray to = DateTimes::stored(range.to).toLatin1();
        for (int round = 0; round < 7; ++round) {
            rawTimes.push_back(rawSummaryMillis(rawQuery, range, summary));
            qint64 kdv = 0;
            rawKdvTimes.push_back(rawKdvMillis(raw, from, to, kdv));
            layerTimes.push_back(layerSummaryMillis(database, range, summary));
            windowTimes.push_back(windowMillis(report, elsewhere, summary));
        }
        // The window shows the KDV per rate too: beside it, the engine does that work as well.
        const double rawWindow = median(rawTimes) + median(rawKdvTimes);
        printf("Z report of %s (%lld lines): raw SQLite %.2f ms (+ %.2f ms of KDV); data layer "
               "%.2f ms, ratio %.2f; window computing and painting %.2f ms, ratio %.2f (goal: "
               "within 2)\n",
               range.name, summary.count, median(rawTimes), median(rawKdvTimes),
               median(layerTimes), median(layerTimes) / median(rawTimes), median(windowTimes),
               median(windowTimes) / rawWindow);
        goalFigure(QByteArray("data layer, ").append(range.name).constData(), median(layerTimes),
                   "ms", 2, median(rawTimes));
        goalFigure(QByteArray("window, ").append(range.name).constData(), median(windowTimes),
                   "ms", 2, rawWindow);
    }

    QElapsedTimer timer;
    timer.start();
    const auto lines = database.saleLinesForZReport(ranges[0].from, ranges[0].to);
    const double rowByRow = timer.nsecsElapsed() / 1e6;
    double sum = 0;
    for (const SaleLine &line : lines.value)
        sum += line.toplam;
    printf("for reference, the month's %zu lines read one by one and summed: %.1f ms (sum %.2f)\n",
           lines.value.size(), rowByRow, sum);
    sqlite3_finalize(rawQuery.lines);
    sqlite3_finalize(rawQuery.salesAndDeleted);
    sqlite3_close(raw);
    return 0;
}
