/*
 * Makes the description of where the data lives, as a file or a server connection, with the other
 * text left empty. configured() takes the server only when the engine setting reads PostgreSQL, in
 * capitals or not; with other values, an empty one included, it takes the SQLite file.
 */
#include "data/databaseplace.h"

#include "data/programfolder.h"
#include "data/settingsfile.h"

#include "common/kdv.h"

DatabasePlace DatabasePlace::sqliteFile(const QString &file)
{
    return {Kind::SQLiteFile, file, {}, usualKdvRate};
}

DatabasePlace DatabasePlace::server(const QString &connection)
{
    return {Kind::PostgreSQL, {}, connection, usualKdvRate};
}

DatabasePlace DatabasePlace::configured()
{
    const QString engine = Ayar::read(SettingKeys::veritabani).trimmed();
    DatabasePlace place =
        engine.compare(QLatin1StringView("PostgreSQL"), Qt::CaseInsensitive) == 0
            ? server(Ayar::read(SettingKeys::sunucu).trimmed())
            : sqliteFile(ProgramFolder::databaseFile());
    bool isNumber = false;
    // Text that is no whole number gives 0 with isNumber false, so it is not taken for a rate of
    // 0.
    const int rate = Ayar::read(SettingKeys::kdvorani).trimmed().toInt(&isNumber);
    // A value that is no rate leaves the usual one.
    if (isNumber && Kdv::isRate(rate))
        place.defaultKdv = rate;
    return place;
}
