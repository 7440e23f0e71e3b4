#include "data/settingsfile.h"

#include "data/programfolder.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <array>

namespace {

constexpr int maxValueLength = 254;
// The program's settings take a few kilobytes.
constexpr qint64 maxFileSize = 1024 * 1024;

// Whether the settings file may be read and written: missing, or a regular file of a settings
// file's size. Anything else in its place (a folder, a device, a pipe whose read would block, a
// file of megabytes that every read would parse again) is left alone: it reads as empty and a
// write to it is lost, as to a file that cannot be written.
bool isUsable(const QString &file)
{
    const QFileInfo info(file);
    return !info.exists() || (info.isFile() && info.size() <= maxFileSize);
}

// Windows-1254 (Turkish) bytes 0x80-0xFF. Written out because Qt's codecs only know it when
// built with ICU; the rest of the range equals Latin-1.
constexpr std::array<char16_t, 128> cp1254High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x008E, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178, 0x00A0,
    0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6,
    0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0, 0x00C1,
    0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC,
    0x00CD, 0x00CE, 0x00CF, 0x011E, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x0130, 0x015E, 0x00DF, 0x00E0, 0x00E1, 0x00E2,
    0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED,
    0x00EE, 0x00EF, 0x011F, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7, 0x00F8,
    0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0131, 0x015F, 0x00FF};

QString decode1254(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        text.append(b < 0x80 ? QChar(char16_t(b)) : QChar(cp1254High[b - 0x80]));
    }
    return text;
}

QByteArray encode1254(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() < 0x80) {
            bytes.append(char(c.unicode()));
            continue;
        }
        const auto found = std::find(cp1254High.begin(), cp1254High.end(), c.unicode());
        bytes.append(found == cp1254High.end() ? '?' : char(0x80 + (found - cp1254High.begin())));
    }
    return bytes;
}

// The settings file as lines of text, with what a write needs to put it back as it was.
struct ProfileText {
    QStringList lines;
    bool utf8 = true;
    bool byteOrderMark = false;
    QString lineEnd = QStringLiteral("\r\n");
    bool endsWithLineEnd = true;
};

ProfileText load(const QString &file)
{
    ProfileText profile;
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        return profile;
    QByteArray bytes = input.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        profile.byteOrderMark = true;
        bytes.remove(0, 3);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        profile.utf8 = false;
        text = decode1254(bytes);
    }
    if (!text.contains(QLatin1String("\r\n")) && text.contains(QLatin1Char('\n')))
        profile.lineEnd = QStringLiteral("\n");
    profile.endsWithLineEnd = text.isEmpty() || text.endsWith(QLatin1Char('\n'));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    profile.lines = text.split(QLatin1Char('\n'));
    if (profile.endsWithLineEnd)
        profile.lines.removeLast();
    return profile;
}

bool save(const QString &file, const ProfileText &profile)
{
    QString text = profile.lines.join(profile.lineEnd);
    if (profile.endsWithLineEnd)
        text += profile.lineEnd;
    QByteArray bytes = profile.utf8 ? text.toUtf8() : encode1254(text);
    // Windows-1254 bytes that happen to form valid UTF-8 (once the write took away the bytes
    // that did not) would be read back as UTF-8, and other values would change: such a file is
    // written as UTF-8, in which every value reads the same (plain ASCII is the same bytes).
    if (!profile.utf8) {
        QStringDecoder check(QStringDecoder::Utf8);
        const QString asUtf8 = check.decode(bytes);  // decoding happens on conversion
        if (!check.hasError())
            bytes = text.toUtf8();
    }
    if (profile.byteOrderMark)
        bytes.prepend("\xEF\xBB\xBF");
    QSaveFile output(file);
    if (!output.open(QIODevice::WriteOnly))
        return false;
    // QSaveFile::commit() replaces the file even when its own final flush failed (a full disk
    // takes only part of the text), so the flush is checked first; the temporary file goes
    // with `output`.
    if (output.write(bytes) != bytes.size() || !output.flush())
        return false;
    return output.commit();
}

// The section name of a "[name]" line, or nullopt for any other line.
std::optional<QString> sectionOf(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const int close = trimmed.indexOf(QLatin1Char(']'));
    if (close < 0)
        return std::nullopt;
    return trimmed.mid(1, close - 1).trimmed();
}

// Key and value of a "key=value" line; nullopt for comments and lines without "=".
std::optional<std::pair<QString, QString>> entryOf(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(QLatin1Char(';')))
        return std::nullopt;
    const int equals = trimmed.indexOf(QLatin1Char('='));
    if (equals <= 0)
        return std::nullopt;
    return std::make_pair(trimmed.left(equals).trimmed(), trimmed.mid(equals + 1).trimmed());
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

struct Location {
    int sectionLine = -1;  // index of the [section] line, -1 when missing
    int keyLine = -1;      // index of the first key=value line of the key, -1 when missing
    int lastEntryLine = -1;  // last non-blank line of the section
};

Location locate(const QStringList &lines, const QString &section, const QString &key)
{
    Location where;
    bool inSection = false;
    for (int i = 0; i < lines.size(); ++i) {
        if (const auto name = sectionOf(lines[i])) {
            if (where.sectionLine >= 0 && inSection)
                break;  // the section ended; later sections of the same name are ignored
            inSection = sameName(*name, section);
            if (inSection) {
                where.sectionLine = i;
                where.lastEntryLine = i;
            }
            continue;
        }
        if (!inSection)
            continue;
        if (!lines[i].trimmed().isEmpty())
            where.lastEntryLine = i;
        const auto entry = entryOf(lines[i]);
        if (entry && where.keyLine < 0 && sameName(entry->first, key))
            where.keyLine = i;
    }
    return where;
}

} // namespace

QString ayaroku(const QString &section, const QString &key, const QString &file)
{
    if (!isUsable(file))
        return QString();
    const ProfileText profile = load(file);
    const Location where = locate(profile.lines, section, key);
    if (where.keyLine < 0)
        return QString();
    return entryOf(profile.lines[where.keyLine])->second.left(maxValueLength);
}

void ayaryaz(const QString &section, const QString &key, const QString &value, const QString &file)
{
    // The file holds one line per key: a value ends at its first line break.
    const QString oneLine = value.section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0);
    const QString entry = key + QLatin1Char('=') + oneLine.trimmed();
    if (!isUsable(file))
        return;
    ProfileText profile = load(file);
    const Location where = locate(profile.lines, section, key);
    if (where.keyLine >= 0) {
        profile.lines[where.keyLine] = entry;
    } else if (where.sectionLine >= 0) {
        profile.lines.insert(where.lastEntryLine + 1, entry);
    } else {
        profile.lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        profile.lines.append(entry);
    }
    profile.endsWithLineEnd = true;
    save(file, profile);  // a value that cannot be written is lost; the old file stays whole
}

namespace Ayar {

QString read(const SettingKey &key)
{
    const QString value = ayaroku(QStringLiteral("ayar"), key.name, ProgramFolder::settingsFile());
    return value.isEmpty() ? key.fallback : value;
}

void write(const SettingKey &key, const QString &value)
{
    ayaryaz(QStringLiteral("ayar"), key.name, value, ProgramFolder::settingsFile());
}

} // namespace Ayar
