#pragma once

#include <QString>

class Database;

// What a report says when its figures cannot be read: the database's or the server's own
// reason, naming it, then that the report has no figures.
QString unreadFigures(const Database &connection);
// The same in a message box, as an error.
void sayFiguresUnread(const Database &connection);
