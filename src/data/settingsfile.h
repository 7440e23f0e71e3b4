#pragma once

#include "data/settingskeys.h"

#include <QString>

// The settings file: INI text with [section] lines and key=value lines. Section and key match
// without regard to case, blanks around a value do not count, the first of duplicate keys wins,
// a missing file, section or key reads as empty text and a value reads back cut to 254
// characters. Windows-1254 files (from the earlier Windows program) and UTF-8 files are read
// alike; a write keeps the file's encoding, its line ends and every line it does not touch, and
// replaces the file atomically. Anything but a small regular file in the file's place (a folder,
// a device, a pipe, megabytes of data) reads as empty and is never written.
QString ayaroku(const QString &section, const QString &key, const QString &file);
void ayaryaz(const QString &section, const QString &key, const QString &value, const QString &file);

// Every key of the program lies in section "ayar" of Tavo.dll in the program folder. A missing
// or empty value reads as the key's fallback.
namespace Ayar {
QString read(const SettingKey &key);
void write(const SettingKey &key, const QString &value);
}  // namespace Ayar
