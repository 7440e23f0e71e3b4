/*
 * Describes the three main tables in one place, for recognising a database by its columns and for
 * copying its rows.
 */
#include "data/tables.h"

#include <algorithm>

// Callers rely on the order: each table's first column is its key, by which copyShop sorts and
// finds the highest number.
const std::array<TableColumns, 3> &ourTables()
{
    static const std::array<TableColumns, 3> tables = {{
        {QStringLiteral("urunler"),
         {QStringLiteral("no"), QStringLiteral("barkod"), QStringLiteral("urun"),
          QStringLiteral("alis"), QStringLiteral("satis"), QStringLiteral("stok")}},
        {QStringLiteral("satislar"),
         {QStringLiteral("no"), QStringLiteral("tarih"), QStringLiteral("barkod"),
          QStringLiteral("urun"), QStringLiteral("adet"), QStringLiteral("fiyat"),
          QStringLiteral("alis"), QStringLiteral("kar"), QStringLiteral("toplam"),
          QStringLiteral("satis")}},
        {QStringLiteral("kullanici"),
         {QStringLiteral("id"), QStringLiteral("personeladi"), QStringLiteral("sifre"),
          QStringLiteral("yetki")}},
    }};
    return tables;
}

bool holdsOurTables(const std::function<QStringList(const QString &table)> &columnsOf)
{
    return std::all_of(ourTables().begin(), ourTables().end(), [&columnsOf](const TableColumns &wanted) {
        const QStringList found = columnsOf(wanted.table);
        // Extra columns are accepted, a missing one is not; an empty list, as for an absent table,
        // therefore fails. The comparison is case-sensitive, so columnsOf has to deliver
        // lower-case names.
        return std::all_of(wanted.columns.begin(), wanted.columns.end(),
                           [&found](const QString &column) { return found.contains(column); });
    });
}
