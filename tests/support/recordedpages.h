#pragma once

#include "platform/reportpages.h"

#include <QStringList>

// The texts painted on each page of a report laid out on an A4 landscape sheet, in the order
// they were drawn: what a reader of the printed page would see.
QList<QStringList> textsOnPages(const PrintedReport &report);

// The number of pages of a PDF file (the printed pages, counted in the file's page objects).
int pdfPageCount(const QString &path);
