#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The rows of the tables in an exported HTML file, each as the texts of its `cellTag` cells
// ("th" or "td"), as written; rows without such cells are left out.
QList<QStringList> tableRows(const QString &html, const QString &cellTag);
