// A till without its screen: sells planned sales through the same Till as the sales screen,
// scan by scan and KAYDET (or VERESİYE), for tests that run several tills at once or kill one
// mid-sale.
//
//   tavo_till <program folder> <till number> <sales> <seed> [account <customer number>]
//
// Continues after the sales the database already holds for this till, prints "stored <n>" once
// sale n is committed (or, on a server that cannot be reached, kept in the till's own copy as
// the sales screen keeps it), and exits 0 when every sale was stored, 1 when one could not be.
// A till on a server sends its kept sales when the server answers again, also those kept by an
// earlier run that was killed, and ends only once none waits (or exits 1 when the server does
// not come back within a minute). With an account, every sale goes on that customer's account
// (VERESİYE): a sale the account's limit refuses prints "refused <n>" and the till goes on with
// the next.

#include "tillsales.h"

#include "data/database.h"
#include "data/programfolder.h"
#include "till/till.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>
#include <cstdio>
#include <limits>

namespace {
// How often a till that lost its server asks it again.
constexpr int catchUpIntervalMs = 100;
constexpr int serverReturnMs = 60'000;
}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const bool onAccount = arguments.size() == 7 && arguments[5] == QLatin1String("account");
    if (arguments.size() != 5 && !onAccount) {
        std::fputs("usage: tavo_till <program folder> <till> <sales> <seed>"
                   " [account <customer>]\n",
                   stderr);
        return 2;
    }
    const qint64 customer = onAccount ? arguments[6].toLongLong() : 0;
    ProgramFolder::set(arguments[1]);
    const int tillNo = arguments[2].toInt();
    const int sales = arguments[3].toInt();
    const quint32 seed = arguments[4].toUInt();

    QDateTime saleMoment;
    // Sends what an earlier run kept, when the server answers.
    Till till(Database(QStringLiteral("satisbaglantisi")), ProgramFolder::tillCopyFile(),
              [&saleMoment] { return saleMoment; });
    Database &database = till.connection();
    const auto products = database.productList();
    if (!database.isOpen() || !products.ok || products.value.empty()) {
        std::fprintf(stderr, "till %d: no catalogue: %s\n", tillNo,
                     qPrintable(database.problemMessage()));
        return 1;
    }
    QElapsedTimer sinceCatchUp;
    sinceCatchUp.start();
    for (int sale = TillSales::storedSales(database, tillNo); sale < sales; ++sale) {
        for (const TillSales::PlannedLine &line :
             TillSales::plannedSale(seed, tillNo, sale, int(products.value.size()))) {
            // Each line is scanned as at the till: the product is looked up by its barcode.
            const ScanResult scan =
                till.sell(TillSales::barcode(line.product), Quantity::units(line.quantity));
            if (scan.kind != ScanResult::Kind::Added) {
                std::fprintf(stderr, "till %d: product %d not found\n", tillNo, line.product);
                return 1;
            }
        }
        saleMoment = TillSales::saleMoment(tillNo, sale);
        // One KAYDET: the data layer itself waits for a busy file and retries a conflicting
        // sale on a server, so a failure here is one the cashier would see.
        const Money total = till.cart().total();
        const Completion completion =
            till.complete(onAccount ? SalePayment::onAccount(total, customer)
                                    : SalePayment::inCash(total),
                          Till::Receipt::NotPrinted);
        if (completion.outcome == SaleStoreOutcome::OverLimit) {
            std::printf("refused %d\n", sale);
            std::fflush(stdout);
            till.clearSale();
            continue;
        }
        if (!completion.stored()) {
            std::fprintf(stderr, "till %d: sale %d could not be stored\n", tillNo, sale);
            return 1;
        }
        std::printf("stored %d\n", sale);
        std::fflush(stdout);
        if (till.state().offline && sinceCatchUp.hasExpired(catchUpIntervalMs)) {
            till.catchUp(std::numeric_limits<int>::max());
            sinceCatchUp.restart();
        }
    }
    const QDeadlineTimer serverBack(serverReturnMs);
    while (till.state().waitingSales > 0 && !serverBack.hasExpired()) {
        till.catchUp(std::numeric_limits<int>::max());
        if (till.state().waitingSales > 0)
            QThread::msleep(catchUpIntervalMs);
    }
    if (till.state().waitingSales > 0) {
        std::fprintf(stderr, "till %d: %d sales still wait for the server\n", tillNo,
                     till.state().waitingSales);
        return 1;
    }
    return 0;
}
