#include "data/settingsfile.h"

#include "common/windows1254.h"
#include "data/programfolder.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QRegularExpression>
#include <QStringDecoder>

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
        text = Windows1254::decode(bytes);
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
    QByteArray bytes = profile.utf8 ? text.toUtf8() : Windows1254::encode(text);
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

}  // namespace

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

}  // namespace Ayar
