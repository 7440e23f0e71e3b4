#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

// The program's three tables and their columns, the same on every engine.
struct TableColumns {
    QString table;
    QStringList columns;
};

const std::array<TableColumns, 3> &ourTables();

// Whether every table of ours is there with at least its columns; `columnsOf` lists a table's
// columns in lower case (empty when the table is missing or cannot be read).
bool holdsOurTables(const std::function<QStringList(const QString &table)> &columnsOf);
