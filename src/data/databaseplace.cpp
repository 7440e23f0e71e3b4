/*
 * Builds the description of where the data lives: each factory fills only its own engine's field,
 * and configured() picks one from the settings.
 */
#include "data/databaseplace.h"

#include "data/programfolder.h"
#include "data/settingsfile.h"

DatabasePlace DatabasePlace::sqliteFile(const QString &file)
{
    return {Kind::SQLiteFile, file, {}};
}

DatabasePlace DatabasePlace::server(const QString &connection)
{
    return {Kind::PostgreSQL, {}, connection};
}

DatabasePlace DatabasePlace::configured()
{
    const QString engine = Ayar::read(SettingKeys::veritabani).trimmed();
    // Any other value, even "postgres", falls through to the SQLite file without an error.
    if (engine.compare(QLatin1StringView("PostgreSQL"), Qt::CaseInsensitive) == 0)
        return server(Ayar::read(SettingKeys::sunucu).trimmed());
    return sqliteFile(ProgramFolder::databaseFile());
}
