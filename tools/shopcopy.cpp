// Moves a shop's data between engines: copies a kelo.db into an empty PostgreSQL database, or
// a server database back into a new kelo.db; and sets a shop server up for its tills.
//
//   tavo_tasi <from> <to>
//   tavo_tasi kur <admin connection> <owner role> <till role> [KDV rate]
//
// Each of <from> and <to> is the path of a kelo.db, or "postgresql:" followed by a libpq
// connection string ("postgresql:host=kasa-sunucu dbname=tavo user=kasa"; the password comes
// from ~/.pgpass). A missing kelo.db target is created. A target that holds any row is refused.
// Prints what was copied and exits 0, or names the problem and exits 1.
//
// "kur" sets the server up as serversetup.h says, through a superuser's libpq connection string
// ("dbname=tavo" run as the postgres user): the tables in a schema of the owner role, which
// nobody logs in as, and the rights of the role the tills log in as. The KDV rate (a whole
// percent, 20 when none is given) is what every product gets when the rates' table is made.

#include "common/kdv.h"
#include "data/database.h"
#include "data/serversetup.h"
#include "data/shopcopy.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

namespace {
DatabasePlace placeOf(const QString &argument)
{
    const QString server = QStringLiteral("postgresql:");
    if (argument.startsWith(server))
        return DatabasePlace::server(argument.mid(server.size()));
    return DatabasePlace::sqliteFile(argument);
}

int setUp(const QStringList &arguments)
{
    ServerRoles roles{arguments[3], arguments[4]};
    if (arguments.size() == 6) {
        bool whole = false;
        roles.defaultKdv = arguments[5].toInt(&whole);
        if (!whole || !Kdv::isRate(roles.defaultKdv)) {
            std::fprintf(stderr, "not a KDV rate (a whole percent, 0 to 99): %s\n",
                         qPrintable(arguments[5]));
            return 2;
        }
    }
    const QString problem = setUpServer(arguments[2], roles);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "server not set up: %s\n", qPrintable(problem));
        return 1;
    }
    std::printf("set up: the tables belong to %s, in its schema; the tills log in as %s\n",
                qPrintable(arguments[3]), qPrintable(arguments[4]));
    return 0;
}
}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if ((arguments.size() == 5 || arguments.size() == 6) && arguments[1] == u"kur")
        return setUp(arguments);
    if (arguments.size() != 3) {
        std::fputs("usage: tavo_tasi <from: kelo.db | postgresql:connection> "
                   "<to: kelo.db | postgresql:connection>\n"
                   "       tavo_tasi kur <admin connection> <owner role> <till role>"
                   " [KDV rate]\n",
                   stderr);
        return 2;
    }
    const DatabasePlace source = placeOf(arguments[1]);
    if (source.kind == DatabasePlace::Kind::SQLiteFile && !QFileInfo::exists(source.file)) {
        std::fprintf(stderr, "no such file: %s\n", qPrintable(source.file));
        return 1;
    }
    Database from(QStringLiteral("from"), source);
    if (from.outcome() != OpenOutcome::Opened) {
        std::fprintf(stderr, "%s\n",
                     from.outcome() == OpenOutcome::Created
                         ? "the source held no database of this program"
                         : qPrintable(from.problemMessage()));
        return 1;
    }
    Database to(QStringLiteral("to"), placeOf(arguments[2]));
    const ShopCopyResult copied = copyShop(from, to);
    if (!copied.ok) {
        std::fprintf(stderr, "nothing copied: %s\n", qPrintable(copied.problem));
        return 1;
    }
    std::printf("copied %lld products, %lld users, %lld sale lines, %lld sale identities,"
                " %lld deleted lines, %lld customers, %lld sales paid otherwise than in cash,"
                " %lld sale lines linked to their sales, %lld account payments,"
                " %lld returns (%lld lines), %lld parked sales\n",
                copied.products, copied.users, copied.saleLines, copied.sales, copied.deletedLines,
                copied.customers, copied.paidSales, copied.linkedSaleLines,
                copied.accountPayments, copied.returns, copied.returnLines, copied.parkedSales);
    return 0;
}
