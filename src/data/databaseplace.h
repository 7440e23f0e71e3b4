#pragma once

#include "data/records.h"

#include <QString>

// Where the shop's data lives: the SQLite file kelo.db beside the program (the default), or a
// PostgreSQL server that several tills share. Chosen in Tavo.dll, section "ayar":
//   veritabani=PostgreSQL
//   sunucu=host=kasa-sunucu dbname=tavo user=kasa      (a libpq connection string)
// The server's password never stands in Tavo.dll: libpq reads it from the user's password file
// (~/.pgpass) or service file, or the server trusts the till by its certificate.
struct DatabasePlace {
    enum class Kind { SQLiteFile, PostgreSQL };
    Kind kind = Kind::SQLiteFile;
    QString file;        // SQLiteFile: the database file
    QString connection;  // PostgreSQL: libpq "keyword=value" connection string
    // The shop's KDV rate for a product nobody chose one for (kdvorani): what every product
    // gets when rates are first kept, and what a product added by another program reads.
    int defaultKdv = usualKdvRate;

    static DatabasePlace sqliteFile(const QString &file);
    static DatabasePlace server(const QString &connection);
    // The place Tavo.dll in the program folder names, with its default rate.
    static DatabasePlace configured();
};
