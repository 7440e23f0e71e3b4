// The settings file: whatever a Tavo.dll holds, reading never fails, and writing one key
// leaves every other value as it read before and the written value readable at once.
#include "data/settingsfile.h"
#include "fuzzinput.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <array>

namespace {
struct Place {
    const char *section;
    const char *key;
};
constexpr std::array<Place, 5> places{{{"ayar", "tema"},
                                       {"ayar", "hizliurun0"},
                                       {"AYAR", "TEMA2"},
                                       {"diger", "tema"},
                                       {"ayar", "k"}}};

QString read(const Place &place, const QString &file)
{
    return ayaroku(QLatin1StringView(place.section), QLatin1StringView(place.key), file);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // In memory where the system offers it: every write waits for the disk otherwise.
    static const QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                                          ? QStringLiteral("/dev/shm/tavo-fuzz-XXXXXX")
                                          : QDir::tempPath() + QStringLiteral("/tavo-fuzz-XXXXXX"));
    const QString file = folder.filePath(QStringLiteral("Tavo.dll"));
    // The last line of the input is the value written; the rest is the file.
    QByteArray content = FuzzInput::bytes(data, size);
    const qsizetype cut = content.lastIndexOf('\n');
    // Printable ASCII only: any encoding of the file can hold it.
    QByteArray valueBytes = content.mid(cut + 1);
    valueBytes.removeIf([](char c) { return c < 0x20 || c > 0x7e; });
    const QString value = QString::fromLatin1(valueBytes).trimmed();
    content.truncate(std::max<qsizetype>(cut, 0));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size())
            return 0;
    }

    std::array<QString, places.size()> before;
    for (size_t i = 0; i < places.size(); ++i) {
        before[i] = read(places[i], file);
        if (before[i].size() > 254)
            FuzzInput::fail("a value reads back cut to 254 characters", before[i]);
    }
    const size_t written = size % places.size();
    ayaryaz(QLatin1StringView(places[written].section), QLatin1StringView(places[written].key),
            value, file);
    for (size_t i = 0; i < places.size(); ++i) {
        const bool sameKey = QByteArray(places[i].section).compare(places[written].section,
                                                                   Qt::CaseInsensitive) == 0
                             && QByteArray(places[i].key).compare(places[written].key,
                                                                  Qt::CaseInsensitive) == 0;
        const QString expected = sameKey ? value.left(254) : before[i];
        const QString after = read(places[i], file);
        if (after != expected)
            FuzzInput::fail(sameKey ? "the written value reads back"
                                    : "a write leaves the other values as they were",
                            QStringLiteral("%1/%2: '%3' instead of '%4'")
                                .arg(QLatin1StringView(places[i].section),
                                     QLatin1StringView(places[i].key), after, expected));
    }
    return 0;
}
