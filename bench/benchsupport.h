#pragma once

// What every benchmark needs: the median of its timings and plain statements on the raw engine.

#include <QtGlobal>
#include <algorithm>
#include <sqlite3.h>
#include <vector>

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
