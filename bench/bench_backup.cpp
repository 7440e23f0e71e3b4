// A backup taken while the cashier sells, at 1,000,000 sale lines: the same number of sales is
// stored through the data layer while Backups::take copies the file on a thread of idle
// priority, as the program's start does, and then with no backup running. The figure is the
// longest a sale took during the backup against the longest without one (goal: within 2), the
// median of three rounds. Each backup is checked to hold every sale stored before it began.
#include "benchsupport.h"
#include "data/backups.h"
#include "data/database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>

namespace {
constexpr int lineCount = 1000000;
const QDateTime firstMoment(QDate(2023, 1, 1), QTime(0, 0));
const QDateTime lastMoment(QDate(2024, 12, 31), QTime(23, 59, 59));

std::vector<SaleLine> threeLines(int sale)
{
    std::vector<SaleLine> lines;
    const QDateTime moment = QDateTime(QDate(2025, 1, 1), QTime(9, 0)).addSecs(sale);
    for (int line = 0; line < 3; ++line) {
        const double quantity = 1 + line;
        lines.push_back({0, moment, QStringLiteral("869000000%1").arg(line, 4, 10, QLatin1Char('0')),
                         QStringLiteral("ÇAY 1000 GR"), quantity, 12.5, 10, 2.5 * quantity,
                         12.5 * quantity, 12.5});
    }
    return lines;
}

struct Pauses {
    double longest = 0;
    double median = 0;
    int sales = 0;
};

// Stores sales until `keepGoing` turns false (at least `atLeast` of them) and times each.
Pauses storeSales(Database &database, int &nextSale, int atLeast, const std::atomic<bool> &keepGoing)
{
    std::vector<double> millis;
    while (int(millis.size()) < atLeast || keepGoing) {
        QElapsedTimer timer;
        timer.start();
        const std::vector<SaleLine> lines = threeLines(nextSale++);
        if (database.storeSale(lines, newSaleId(), SalePayment::inCash(totalOf(lines)))
            != SaleStoreOutcome::Stored)
            qFatal("sale not stored");
        millis.push_back(timer.nsecsElapsed() / 1e6);
    }
    return {*std::max_element(millis.begin(), millis.end()), median(millis), int(millis.size())};
}

qint64 lineCountIn(const QString &file)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const qint64 count = rawCount(db, "SELECT count(*) FROM satislar");
    sqlite3_close(db);
    return count;
}
}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("kelo.db"));
    fillSalesAndSay(file, lineCount, firstMoment, lastMoment);
    Database database(QStringLiteral("till"), file);
    int nextSale = 0;
    const std::atomic<bool> never = false;
    storeSales(database, nextSale, 50, never);  // warm

    // The longest of a few thousand sales is a noisy figure: the median of three rounds.
    constexpr int rounds = 3;
    std::vector<double> longestDuring, longestAlone;
    for (int round = 0; round < rounds; ++round) {
        std::atomic<bool> backingUp = true;
        Backups::Outcome backup;
        double backupSeconds = 0;
        const qint64 linesBefore = lineCountIn(file);
        std::unique_ptr<QThread> backupThread(QThread::create([&] {
            QElapsedTimer timer;
            timer.start();
            backup = Backups::take(file, QDateTime(QDate(2025, 1, 1), QTime(9, round)));
            backupSeconds = timer.nsecsElapsed() / 1e9;
            backingUp = false;
        }));
        backupThread->start(QThread::IdlePriority);
        const Pauses during = storeSales(database, nextSale, 1, backingUp);
        backupThread->wait();
        const Pauses alone = storeSales(database, nextSale, during.sales, never);

        if (!backup.ok)
            qFatal("backup failed: %s", qPrintable(backup.problem));
        const qint64 linesInBackup = lineCountIn(backup.file);
        if (linesInBackup < linesBefore || linesInBackup > linesBefore + 3 * during.sales)
            qFatal("the backup holds %lld lines, %lld were stored before it began", linesInBackup,
                   linesBefore);
        printf("backup of %.0f MB in %.2f s; %d sales stored meanwhile (median %.2f ms, longest"
               " %.2f ms), %d without a backup (median %.2f ms, longest %.2f ms)\n",
               QFileInfo(backup.file).size() / 1e6, backupSeconds, during.sales, during.median,
               during.longest, alone.sales, alone.median, alone.longest);
        longestDuring.push_back(during.longest);
        longestAlone.push_back(alone.longest);
    }
    goalFigure("longest sale during a backup of 1,000,000 lines", median(longestDuring), "ms", 2,
               median(longestAlone));
    return 0;
}
