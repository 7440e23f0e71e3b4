/*
 * Reads barcodes by saving the picture as a PNG in a temporary folder and running zbarimg on it,
 * whose output holds one barcode per line.
 */
#include "barcodereader.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

QStringList readBarcodes(const QImage &image, QString *problem)
{
    problem->clear();
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (zbarimg.isEmpty()) {
        *problem = QStringLiteral("zbarimg is missing: install the Debian package zbar-tools");
        return {};
    }
    // Its destructor removes the folder and the picture on every return path.
    const QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("scanned.png"));
    if (!image.save(file)) {
        *problem = QStringLiteral("the picture could not be saved for zbarimg");
        return {};
    }
    QProcess scan;
    // The arguments go as a list without a shell, so a path with spaces stays one argument.
    scan.start(zbarimg, {QStringLiteral("--quiet"), QStringLiteral("--nodbus"), file});
    scan.waitForFinished(60000);
    // zbarimg ends with 4 when it found no barcode: an answer, not a failure.
    if (scan.exitStatus() != QProcess::NormalExit
        || (scan.exitCode() != 0 && scan.exitCode() != 4)) {
        *problem = QStringLiteral("zbarimg failed: ")
                   + QString::fromLocal8Bit(scan.readAllStandardError());
        return {};
    }
    // Skipping empty parts drops the entry that a final newline would add, and gives an empty list
    // for no output.
    return QString::fromUtf8(scan.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}
