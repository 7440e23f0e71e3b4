/*
 * Reads the connection's failure at once but shows it from the event loop; a window destroyed
 * before then cancels the message.
 */
#include "session/unreadlist.h"

#include "data/database.h"
#include "platform/platform.h"

#include <QTimer>
#include <QWidget>

void sayListUnread(QWidget &window, const Database &connection, const QString &list)
{
    const QString message = connection.readFailure() + QStringLiteral("\n\n%1 okunamadı.").arg(list);
    QTimer::singleShot(0, &window, [message] {
        platform().information(message, Platform::defaultTitle(), Platform::Icon::Critical);
    });
}
