/*
 * Joins the failure text held by a connection to a fixed sentence, so pass the connection whose
 * read has just failed.
 */
#include "reports/unreadfigures.h"

#include "data/database.h"
#include "platform/platform.h"

QString unreadFigures(const Database &connection)
{
    return connection.readFailure() + QStringLiteral("\nRapor rakamları okunamadı.");
}

void sayFiguresUnread(const Database &connection)
{
    platform().information(unreadFigures(connection), Platform::defaultTitle(),
                           Platform::Icon::Critical);
}
