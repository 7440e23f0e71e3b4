#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Helpers shared by the fuzz targets: the input as text, and a failed property as a crash that
// libFuzzer keeps as a reproducer.
namespace FuzzInput {

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The input read as UTF-8 (invalid sequences become replacement characters), cut into parts at
// each line feed.
inline QStringList parts(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(bytes(data, size)).split(QLatin1Char('\n'));
}

[[noreturn]] inline void fail(const char *property, const QString &detail)
{
    std::fprintf(stderr, "property broken: %s\n%s\n", property, qPrintable(detail));
    std::abort();
}

}  // namespace FuzzInput
