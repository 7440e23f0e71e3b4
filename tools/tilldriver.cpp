// A till without its screen: stores planned sales through the cart and the same store call as
// the sales screen's KAYDET, for tests that run several tills at once or kill one mid-sale.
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
#include "data/tillstore.h"
#include "till/salecart.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>
#include <cstdio>

namespace {
// How often a till that lost its server asks it again.
constexpr int catchUpIntervalMs = 100;
constexpr int serverReturnMs = 60'000;
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const bool onAccount = arguments.size() == 7 && arguments[5] == QLatin1String("account");
    if (arguments.size() != 5 && !onAccount) {
        std::fputs("usage: tavo_till <program folder> <till> <sales> <seed>"
                   " [account <customer>]\n", stderr);
        return 2;
    }
    const qint64 customer = onAccount ? arguments[6].toLongLong() : 0;
    ProgramFolder::set(arguments[1]);
    const int till = arguments[2].toInt();
    const int sales = arguments[3].toInt();
    const quint32 seed = arguments[4].toUInt();

    Database database(QStringLiteral("satisbaglantisi"));
    // Sends what an earlier run kept, when the server answers.
    TillStore store(database, ProgramFolder::tillCopyFile());
    const auto products = database.productList();
    if (!database.isOpen() || !products.ok || products.value.empty()) {
        std::fprintf(stderr, "till %d: no catalogue: %s\n", till,
                     qPrintable(database.problemMessage()));
        return 1;
    }
    QElapsedTimer sinceCatchUp;
    sinceCatchUp.start();
    for (int sale = TillSales::storedSales(database, till); sale < sales; ++sale) {
        SaleCart cart;
        for (const TillSales::PlannedLine &line :
             TillSales::plannedSale(seed, till, sale, int(products.value.size()))) {
            // Each line is scanned as at the till: the product is looked up by its barcode.
            const auto product = store.productByBarcode(TillSales::barcode(line.product));
            if (!product.ok || !product.value) {
                std::fprintf(stderr, "till %d: product %d not found\n", till, line.product);
                return 1;
            }
            cart.add(*product.value, QString::number(line.quantity));
        }
        const QDateTime moment = TillSales::saleMoment(till, sale);
        const std::vector<SaleLine> lines = cart.linesForSale([&moment] { return moment; });
        // One KAYDET: the data layer itself waits for a busy file and retries a conflicting
        // sale on a server, so a failure here is one the cashier would see.
        const SalePayment payment = onAccount ? SalePayment::onAccount(cart.total(), customer)
                                              : SalePayment::inCash(cart.total());
        const SaleStoreOutcome outcome = store.storeSale(lines, newSaleId(), payment);
        if (outcome == SaleStoreOutcome::OverLimit) {
            std::printf("refused %d\n", sale);
            std::fflush(stdout);
            continue;
        }
        if (outcome != SaleStoreOutcome::Stored) {
            std::fprintf(stderr, "till %d: sale %d could not be stored\n", till, sale);
            return 1;
        }
        std::printf("stored %d\n", sale);
        std::fflush(stdout);
        if (store.isOffline() && sinceCatchUp.hasExpired(catchUpIntervalMs)) {
            store.catchUp();
            sinceCatchUp.restart();
        }
    }
    const QDeadlineTimer serverBack(serverReturnMs);
    while (store.waitingSales() > 0 && !serverBack.hasExpired()) {
        store.catchUp();
        if (store.waitingSales() > 0)
            QThread::msleep(catchUpIntervalMs);
    }
    if (store.waitingSales() > 0) {
        std::fprintf(stderr, "till %d: %d sales still wait for the server\n", till,
                     store.waitingSales());
        return 1;
    }
    return 0;
}
