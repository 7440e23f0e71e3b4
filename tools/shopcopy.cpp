// Moves a shop's data between engines: copies a kelo.db into an empty PostgreSQL database, or
// a server database back into a new kelo.db.
//
//   tavo_tasi <from> <to>
//
// Each of <from> and <to> is the path of a kelo.db, or "postgresql:" followed by a libpq
// connection string ("postgresql:host=kasa-sunucu dbname=tavo user=kasa"; the password comes
// from ~/.pgpass). A missing kelo.db target is created. A target that holds any row is refused.
// Prints what was copied and exits 0, or names the problem and exits 1.

#include "data/database.h"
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
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 3) {
        std::fputs("usage: tavo_tasi <from: kelo.db | postgresql:connection> "
                   "<to: kelo.db | postgresql:connection>\n",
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
                " %lld deleted lines, %lld customers, %lld sales paid otherwise than in cash"
                " (%lld lines), %lld account payments\n",
                copied.products, copied.users, copied.saleLines, copied.sales, copied.deletedLines,
                copied.customers, copied.paidSales, copied.paidSaleLines, copied.accountPayments);
    return 0;
}
