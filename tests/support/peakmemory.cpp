#include "peakmemory.h"

#include <QFile>
#include <QRegularExpression>

namespace {
// A "VmXXX:   1234 kB" line of /proc/self/status, in bytes; -1 when it cannot be read.
qint64 statusSize(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpression line(QStringLiteral("^%1:\\s*(\\d+) kB$").arg(QLatin1String(field)),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch found = line.match(QString::fromLatin1(status.readAll()));
    return found.hasMatch() ? found.captured(1).toLongLong() * 1024 : -1;
}
}  // namespace

PeakMemory::PeakMemory()
{
    // "5" sets the peak resident size back to the current one (Linux 4.0 and later).
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1 && clearRefs.flush())
        m_start = statusSize("VmRSS");
}

qint64 PeakMemory::growth() const
{
    return statusSize("VmHWM") - m_start;
}
