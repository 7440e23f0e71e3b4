/*
 * Checks the registry returned by windows(): get builds a window on first request and hands back
 * the same one afterwards, while existing only looks and never builds. A window whose constructor
 * leads back to itself must make get throw std::logic_error and leave no entry behind. The tests
 * share that one registry, so cleanup empties it after each of them.
 */
#include "session/windowregistry.h"

#include <QTest>

namespace {

// A window that asks for itself while it is being built (directly, or through a partner).
class SelfAsking : public QWidget {
public:
    SelfAsking() { windows().get<SelfAsking>(); }
};

class AskingPartner;
class AskingFirst : public QWidget {
public:
    // Defined below AskingPartner, because get must construct that class and so needs its full
    // definition.
    AskingFirst();
};
class AskingPartner : public QWidget {
public:
    AskingPartner() { windows().get<AskingFirst>(); }
};
AskingFirst::AskingFirst() { windows().get<AskingPartner>(); }

class Plain : public QWidget {};

}  // namespace

class WindowRegistryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        windows().closeAll();
        // Deletions posted with deleteLater wait for an event loop, and none runs between tests,
        // so they are delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void createsOnFirstTouchOnly()
    {
        QVERIFY(!windows().existing<Plain>());
        Plain &first = windows().get<Plain>();
        QCOMPARE(&windows().get<Plain>(), &first);
        QVERIFY(!first.isVisible());
        QCOMPARE(windows().existing<Plain>(), &first);
    }

    void closedWindowIsNotRecreatedByExisting()
    {
        windows().get<Plain>().close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!windows().existing<Plain>());
        QCOMPARE(windows().count(), 0);
    }

    void windowAskingForItselfFailsLoudly()
    {
        QVERIFY_THROWS_EXCEPTION(std::logic_error, windows().get<SelfAsking>());
        QVERIFY(!windows().existing<SelfAsking>());
        // AskingFirst asks for AskingPartner, which asks for AskingFirst again; the exception
        // passes through both constructors, so neither may stay registered.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, windows().get<AskingFirst>());
        QVERIFY(!windows().existing<AskingFirst>());
        QVERIFY(!windows().existing<AskingPartner>());
        // The failed attempt leaves nothing behind: an ordinary window is still created.
        const int before = windows().count();
        Plain &plain = windows().get<Plain>();
        QCOMPARE(windows().existing<Plain>(), &plain);
        QCOMPARE(windows().count(), before + 1);
    }
};

QTEST_MAIN(WindowRegistryTest)
#include "tst_windowregistry.moc"
