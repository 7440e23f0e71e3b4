#pragma once

#include "data/records.h"

#include <QString>

// A shop server whose tills cannot rewrite what was stored. The schema and its tables belong to
// an owner role that no till logs in as. The tills log in as a role that may read everything but
// the users' password hashes, sell, take payments received, and keep the catalogue and the
// customers; a sale line is deleted, a password checked and a user written only through the
// owner's functions (serverfunctions.h). That role may not drop, alter or empty a table, change
// or delete a stored sale, payment or deleted line, or write kullanici itself.
struct ServerRoles {
    QString owner;  // the schema is named after it
    QString till;
    // The KDV rate every product gets when the rates' table is made (the first set-up after the
    // program learnt rates).
    int defaultKdv = usualKdvRate;
};

// Sets a server up on `adminConnection` (a libpq connection string of a superuser, without
// "options"): the two roles where missing (the till's may log in, with a password given to it
// apart; the owner's may not), the owner's schema with the program's tables and functions made
// as the owner, the till's rights, and the till's search path in that database, so that a
// till's connection string names no schema. Run again on a server set up before, it makes what
// is missing and gives the rights afresh. Role names are lower-case letters, digits and "_".
// Empty on success, otherwise what stopped it.
QString setUpServer(const QString &adminConnection, const ServerRoles &roles);
