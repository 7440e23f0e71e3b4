#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Windows-1254, the Turkish code page of the earlier Windows program's settings file and of
// older spreadsheet programs' CSV files. Written out as one table because Qt's codecs only know
// it when built with ICU.
namespace Windows1254 {

QString decode(QByteArrayView bytes);
// Characters the code page lacks become '?'.
QByteArray encode(QStringView text);

}  // namespace Windows1254
