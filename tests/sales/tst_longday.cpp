// A long day at one till: tens of thousands of sales through the real sales screen in one
// process. The memory the program holds and the time a sale takes must not grow with the day.
#include "buildtree.h"
#include "salesfixture.h"
#include "sales/satisekrani.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <algorithm>
#include <ctime>
#include <malloc.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
constexpr int catalogueSize = 500;

struct Memory {
    qint64 resident = 0;  // bytes of the process in memory
    qint64 inUse = 0;     // bytes the allocator handed out and got not back
};

Memory memoryNow()
{
    Memory memory;
    QFile statm(u"/proc/self/statm"_s);
    if (statm.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> fields = statm.readAll().split(' ');
        memory.resident = fields.value(1).toLongLong() * sysconf(_SC_PAGESIZE);
    }
    memory.inUse = qint64(mallinfo2().uordblks);
    return memory;
}

qint64 threadCpuNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

qint64 median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double megabytes(qint64 bytes)
{
    return double(bytes) / (1024 * 1024);
}
}  // namespace

class LongDayTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup()
    {
        const QStringList looseEnds = endTest(env);
        QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
    }

    void dayOfSalesKeepsMemoryAndPace();

private:
    std::unique_ptr<TestEnvironment> env;
};

void LongDayTest::dayOfSalesKeepsMemoryAndPace()
{
    // The sanitizers make each sale several times slower and keep freed memory aside on
    // purpose, so the day is shorter there and only the time is compared.
    const bool memoryIsMeasured = !underSanitizers();
    const int daySales = memoryIsMeasured ? 20'000 : 4'000;
    const int settledSales = daySales / 20;  // caches and the page cache are warm by then
    SalesFixture sales(*env);
    QVERIFY(sales.addCatalogue(catalogueSize));
    Memory settled;
    // The pace is the median of the sales' own processor time: other programs on the machine
    // and the disk's waits do not count, a cost that grew with the day does.
    std::vector<qint64> settledSaleTimes, lastSaleTimes;
    const int stretch = settledSales;
    int linesSold = 0;
    for (int sale = 0; sale < daySales; ++sale) {
        const qint64 started = threadCpuNanoseconds();
        // One to three products, the money handed over, KAYDET: as a cashier sells.
        for (int line = 0; line <= sale % 3; ++line, ++linesSold)
            QVERIFY(sales.scan(QString::number(100000 + (sale * 7 + line * 13) % catalogueSize)));
        QVERIFY(sales.tap("Resim3"));
        QVERIFY(sales.tap("kaydet"));
        QCoreApplication::processEvents();
        const qint64 spent = threadCpuNanoseconds() - started;
        if (sale >= settledSales && sale < settledSales + stretch)
            settledSaleTimes.push_back(spent);
        else if (sale >= daySales - stretch)
            lastSaleTimes.push_back(spent);
        if (sale == settledSales + stretch - 1)
            settled = memoryNow();
    }
    const qint64 settledPace = median(settledSaleTimes);
    const qint64 lastPace = median(lastSaleTimes);
    const Memory end = memoryNow();

    QCOMPARE(sales.rows(), 2);
    QVERIFY(env->platform.messages.isEmpty());
    QCOMPARE(sales.saleRowCount(), linesSold);
    qInfo("%d sales: %.3f ms processor time per sale after %d, %.3f ms at the end; resident %.1f MB"
          " after %d and %.1f MB at the end, allocated %.1f MB and %.1f MB",
          daySales, settledPace / 1e6, settledSales * 2, lastPace / 1e6,
          megabytes(settled.resident), settledSales * 2, megabytes(end.resident),
          megabytes(settled.inUse), megabytes(end.inUse));
    // A cost that grew with the day's sales would make the last sales many times slower; noise
    // stays well within twice.
    QVERIFY2(lastPace < 2 * settledPace, "a sale takes longer late in the day");
    // What the program holds may grow only by caches that stop at a size of their own (SQLite
    // keeps up to 2 MB of pages per connection while the file grows). The process's resident
    // size also keeps freed heap and the toolkit's caches, so it gets a wider bound.
    if (memoryIsMeasured) {
        QVERIFY2(end.inUse - settled.inUse < 4 * 1024 * 1024, "the program holds more memory");
        QVERIFY2(end.resident - settled.resident < 16 * 1024 * 1024, "the process grew");
    }
}

QTEST_MAIN(LongDayTest)
#include "tst_longday.moc"
