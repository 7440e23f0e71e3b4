#pragma once

#include <QString>

class Database;
class QWidget;

// Says that a back-office window's list could not be read (a server that cannot be reached, a
// locked file), naming the database or the server. Said once the window's own building is done,
// so that no message box runs while the window is still being made.
void sayListUnread(QWidget &window, const Database &connection, const QString &list);
