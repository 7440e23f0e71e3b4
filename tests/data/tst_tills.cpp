#include "data/database.h"
#include "tillsales.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
constexpr int catalogueSize = 200;
constexpr quint32 seed = 20261214;

// Starts one till process storing `sales` sales into the program folder.
std::unique_ptr<QProcess> startTill(const QString &folder, int till, int sales)
{
    auto process = std::make_unique<QProcess>();
    process->setProgram(QStringLiteral(TAVO_TILL_DRIVER));
    process->setArguments({folder, QString::number(till), QString::number(sales),
                           QString::number(seed)});
    process->start();
    return process;
}
} // namespace

// Several tills selling from one catalogue at the same time.
class TillsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void concurrentTillsStoreEverySaleExactly_data();
    void concurrentTillsStoreEverySaleExactly();
};

void TillsTest::concurrentTillsStoreEverySaleExactly_data()
{
    QTest::addColumn<int>("tills");
    QTest::addColumn<int>("salesPerTill");
    QTest::newRow("one SQLite file, 4 tills x 500 sales") << 4 << 500;
}

void TillsTest::concurrentTillsStoreEverySaleExactly()
{
    QFETCH(int, tills);
    QFETCH(int, salesPerTill);
    QTemporaryDir folder;
    {
        Database database(u"catalogue"_s, folder.filePath(u"kelo.db"_s));
        QVERIFY(database.isOpen());
        for (const Product &product : TillSales::catalogue(catalogueSize))
            QVERIFY(database.insertProduct(product));
    }

    std::vector<std::unique_ptr<QProcess>> processes;
    for (int till = 0; till < tills; ++till)
        processes.push_back(startTill(folder.path(), till, salesPerTill));
    for (int till = 0; till < tills; ++till) {
        QProcess &process = *processes[size_t(till)];
        QVERIFY2(process.waitForFinished(240'000), qPrintable(process.errorString()));
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                 process.readAllStandardError().constData());
    }

    Database database(u"check"_s, folder.filePath(u"kelo.db"_s));
    const QStringList found = TillSales::violations(
        database, seed, std::vector<int>(size_t(tills), salesPerTill), catalogueSize);
    QVERIFY2(found.isEmpty(), qPrintable(found.mid(0, 20).join(u'\n')));
    for (int till = 0; till < tills; ++till)
        QCOMPARE(TillSales::storedSales(database, till), salesPerTill);
}

QTEST_GUILESS_MAIN(TillsTest)
#include "tst_tills.moc"
