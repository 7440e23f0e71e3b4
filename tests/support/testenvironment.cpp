#include "testenvironment.h"

#include "data/database.h"
#include "data/programfolder.h"
#include "session/sessionstate.h"
#include "session/windowregistry.h"

#include <QCoreApplication>
#include <QTest>

TestEnvironment::TestEnvironment()
{
    Q_ASSERT(m_folder.isValid());
    ProgramFolder::set(m_folder.path());
    setPlatform(&platform);
    resetSession();
}

TestEnvironment::~TestEnvironment()
{
    windows().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    baglanti() = Database();
    setPlatform(nullptr);
}

void typeText(QWidget *widget, const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() < 128 && c.isPrint())
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
