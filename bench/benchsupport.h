#pragma once

// What every benchmark needs: the median of its timings, plain statements on the raw engine and
// the line that hands a goal figure to bench.sh.

#include "data/database.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <cstdio>
#include <QtGlobal>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <optional>
#include <sqlite3.h>
#include <vector>

// Both sides of one round, the first of them changing with every round, so that neither always
// meets the engine's caches as the other left them.
inline void inTurn(int round, const std::function<void()> &ours, const std::function<void()> &raw)
{
    if (round % 2 == 0) {
        ours();
        raw();
    } else {
        raw();
        ours();
    }
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A statement on the raw engine; any failure ends the benchmark.
inline void exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK)
        qFatal("%s: %s", sql, error);
}

// A count(*) on the raw engine, its parameters bound to `values` in order; any failure ends the
// benchmark.
inline qint64 rawCount(sqlite3 *db, const char *sql, std::initializer_list<QByteArray> values = {})
{
    sqlite3_stmt *query = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &query, nullptr) != SQLITE_OK)
        qFatal("%s: %s", sql, sqlite3_errmsg(db));
    int parameter = 0;
    for (const QByteArray &value : values)
        sqlite3_bind_text(query, ++parameter, value.constData(), int(value.size()),
                          SQLITE_TRANSIENT);
    if (sqlite3_step(query) != SQLITE_ROW)
        qFatal("%s: %s", sql, sqlite3_errmsg(db));
    const qint64 count = sqlite3_column_int64(query, 0);
    sqlite3_finalize(query);
    return count;
}

// A goal figure, printed beside the benchmark's own text as one tab-separated line that bench.sh
// gathers into its table:
//   FIGURE  name  ours  raw  ratio  goal  met|MISSED
// With a raw figure the goal is a ratio: ours at most `goal` times raw ("within 3"). Without one
// it is a limit in the figure's own unit ("under 20 ms"), and raw and ratio stay empty.
// Returns whether the goal was met; the benchmarks still end with 0 on a miss, since their exit
// status says whether the work ran, and bench.sh judges the goals.
// The engine alone working out a range's KDV as the reports show it: each receipt's lines summed
// per rate in whole kuruş by the engine, the KDV of each worked out once (halves away from
// zero) and added up; lines of no rate hold none. Milliseconds; `kdvKurus` the KDV.
inline double rawKdvMillis(sqlite3 *db, const QByteArray &from, const QByteArray &to,
                           qint64 &kdvKurus)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt *query = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT CASE WHEN k.kdv IS NULL THEN NULL"
                           " ELSE coalesce(k.sale_id, l.sale_id, 'line ' || s.no) END, k.kdv,"
                           " sum(round(round(s.toplam, 2) * 100))"
                           " FROM satislar s LEFT JOIN sale_kdv k ON k.line_no = s.no"
                           " LEFT JOIN sale_lines l ON l.line_no = s.no"
                           " WHERE s.tarih BETWEEN ?1 AND ?2 GROUP BY 1, 2 ORDER BY 1",
                           -1, &query, nullptr)
        != SQLITE_OK)
        qFatal("raw KDV not prepared: %s", sqlite3_errmsg(db));
    sqlite3_bind_text(query, 1, from.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(query, 2, to.constData(), -1, SQLITE_TRANSIENT);
    kdvKurus = 0;
    qint64 groups = 0;
    while (sqlite3_step(query) == SQLITE_ROW) {
        ++groups;
        if (sqlite3_column_type(query, 1) == SQLITE_NULL)
            continue;
        const qint64 rate = sqlite3_column_int64(query, 1);
        const qint64 share = sqlite3_column_int64(query, 2) * rate;
        const qint64 within = 100 + rate;
        const qint64 kdv = share / within;
        const qint64 left = share % within;
        kdvKurus += 2 * (left < 0 ? -left : left) >= within ? kdv + (share < 0 ? -1 : 1) : kdv;
    }
    sqlite3_finalize(query);
    if (groups == 0)
        qFatal("raw KDV found nothing");
    return timer.nsecsElapsed() / 1e6;
}

inline bool goalFigure(const char *name, double ours, const char *unit, double goal,
                       std::optional<double> raw = std::nullopt)
{
    const auto withUnit = [unit](const QByteArray &number) -> QByteArray {
        return *unit ? number + ' ' + unit : number;
    };
    const auto measured = [&](double value) {
        return withUnit(QByteArray::number(value, 'f', value < 10 ? 2 : 1));
    };
    const bool met = raw ? ours <= goal * *raw : ours < goal;
    const QByteArray goalText = raw ? QByteArray("within ") + QByteArray::number(goal)
                                    : QByteArray("under ") + withUnit(QByteArray::number(goal));
    printf("FIGURE\t%s\t%s\t%s\t%s\t%s\t%s\n", name, measured(ours).constData(),
           raw ? measured(*raw).constData() : "",
           raw ? QByteArray::number(ours / *raw, 'f', 2).constData() : "", goalText.constData(),
           met ? "met" : "MISSED");
    return met;
}

// `count` sale lines evenly spread from `first` to `last` (about a line a minute over two
// years), written straight into a new kelo.db in one transaction. Names come from a short
// list of Turkish products with a number, so that sorting and filtering by name has work.
inline void fillSales(const QString &file, int count, const QDateTime &first, const QDateTime &last)
{
    { Database create(QStringLiteral("create"), file); }
    sqlite3 *db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    exec(db, "BEGIN");
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO satislar(tarih, barkod, urun, adet, fiyat, alis, kar, toplam,"
                       " satis) VALUES(?,?,?,?,?,?,?,?,?)",
                       -1, &insert, nullptr);
    const char *const names[] = {"DOMATES", "ŞİŞE SU 1,5 LT", "ÇAY 1000 GR", "İNCİR",
                                 "BEYAZ PEYNİR", "ÖZEL KAHVE", "SÜT 1 LT", "ekmek"};
    const qint64 span = first.secsTo(last);
    for (int i = 0; i < count; ++i) {
        const QByteArray tarih =
            first.addSecs(span * i / count).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
        const QByteArray barcode = QByteArray::number(8690000000000LL + i % 5000);
        const QByteArray name = QByteArray(names[i % 8]) + ' ' + QByteArray::number(i % 5000);
        const double adet = 1 + i % 3;
        const double fiyat = 0.5 + (i % 400) * 0.37;
        sqlite3_bind_text(insert, 1, tarih.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, barcode.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 4, adet);
        sqlite3_bind_double(insert, 5, fiyat);
        sqlite3_bind_double(insert, 6, fiyat * 0.8);
        sqlite3_bind_double(insert, 7, adet * fiyat * 0.2);
        sqlite3_bind_double(insert, 8, adet * fiyat);
        sqlite3_bind_double(insert, 9, fiyat);
        if (sqlite3_step(insert) != SQLITE_DONE)
            qFatal("sale line not inserted");
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    exec(db, "COMMIT");
    sqlite3_close(db);
}

// The same, timed, with a line saying how long it took.
inline void fillSalesAndSay(const QString &file, int count, const QDateTime &first,
                            const QDateTime &last)
{
    QElapsedTimer timer;
    timer.start();
    fillSales(file, count, first, last);
    printf("%d sale lines from %s to %s written in %.1f s\n", count,
           qPrintable(first.toString(QStringLiteral("dd.MM.yyyy"))),
           qPrintable(last.toString(QStringLiteral("dd.MM.yyyy"))), timer.nsecsElapsed() / 1e9);
}
